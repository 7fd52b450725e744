/*
 * Stores messages in a recording file and reads them back. A 16-byte header is followed by
 * records, each made of two lengths and a body that is compressed with zlib unless the level is
 * NONE. The body starts with the message type, a form byte and a timestamp, followed by either the
 * serialized message or plain Buffer fields and data. The writer appends records to a new file
 * that takes its place on close(); the reader checks the header once, then returns one message per
 * next() call until the file ends.
 */
#include "vantrel/nodes/media/MessageFile.hpp"

#include <array>
#include <cstring>
#include <stdexcept>
#include <vector>

#include <fmt/format.h>
#include <zlib.h>

#include "vantrel/core/RegularFile.hpp"
#include "vantrel/messages/ImgAnnotations.hpp"
#include "vantrel/messages/image/EncodedFrame.hpp"
#include "vantrel/messages/image/ImgFrame.hpp"
#include "vantrel/messages/nn/ImgDetections.hpp"
#include "vantrel/messages/nn/NNData.hpp"
#include "vantrel/messages/other/PointCloudData.hpp"
#include "vantrel/messages/other/RGBDData.hpp"

namespace vnt::media {

namespace message_file {

constexpr std::array<char, 8> MAGIC{'V', 'N', 'T', 'R', 'E', 'C', 'M', 'S'};
// Both form values are stored in the records, so renumbering them would make existing recordings
// unreadable.
constexpr std::uint8_t FORM_SERIALIZED = 0;
constexpr std::uint8_t FORM_BUFFER = 1;

// Level 0 is not requested by write(), which stores NONE records without calling zlib. The return
// after the switch covers a value outside the enumerators.
int zlibLevel(RecordConfig::CompressionLevel level) {
    switch(level) {
        case RecordConfig::CompressionLevel::NONE: return 0;
        case RecordConfig::CompressionLevel::FASTEST: return 1;
        case RecordConfig::CompressionLevel::FAST: return 3;
        case RecordConfig::CompressionLevel::DEFAULT: return 6;
        case RecordConfig::CompressionLevel::SLOW: return 8;
        case RecordConfig::CompressionLevel::SLOWEST: return 9;
    }
    return 6;
}

// Appends the value with its lowest byte first, whatever the byte order of the machine: 0x01020304
// as 32 bits becomes 04 03 02 01. Callers name T explicitly because it fixes the width in the
// file.
template <class T>
void put(std::vector<std::uint8_t>& out, T value) {
    using U = std::make_unsigned_t<T>;
    const auto bits = static_cast<U>(value);
    for(std::size_t i = 0; i < sizeof(T); ++i) out.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
}

/// Reads little-endian values from a byte range, refusing to read past its end.
class ByteReader {
   public:
    ByteReader(const std::vector<std::uint8_t>& bytes, const std::filesystem::path& path) : bytes(bytes), path(path) {}
    template <class T>
    T get() {
        need(sizeof(T));
        using U = std::make_unsigned_t<T>;
        U value = 0;
        // The byte is widened before the shift: left as an int, it could not be shifted by the 56
        // bits that the last byte of a 64-bit value needs.
        for(std::size_t i = 0; i < sizeof(T); ++i) value |= static_cast<U>(static_cast<U>(bytes[at + i]) << (8 * i));
        at += sizeof(T);
        return static_cast<T>(value);
    }
    std::vector<std::uint8_t> rest() {
        std::vector<std::uint8_t> out(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.end());
        at = bytes.size();
        return out;
    }

   private:
    // The position never passes the end, so the subtraction cannot wrap, while adding n to the
    // position could.
    void need(std::size_t n) const {
        if(bytes.size() - at < n) throw std::runtime_error(fmt::format("Recording '{}' has a damaged record", path.string()));
    }
    // Both members are references, so the bytes and the path must outlive the reader.
    const std::vector<std::uint8_t>& bytes;
    const std::filesystem::path& path;
    std::size_t at = 0;
};

std::int64_t nanos(Buffer::SteadyTimePoint t) {
    return t.time_since_epoch().count();
}

}  // namespace message_file

// Returns null for a type that cannot be rebuilt. The writer uses this to choose the form of a
// record and the reader to create the object, so removing a type here makes serialized records of
// it unreadable.
std::shared_ptr<Buffer> makeSerializableMessage(DatatypeEnum datatype) {
    switch(datatype) {
        case DatatypeEnum::ImgFrame: return std::make_shared<ImgFrame>();
        case DatatypeEnum::EncodedFrame: return std::make_shared<EncodedFrame>();
        case DatatypeEnum::NNData: return std::make_shared<NNData>();
        case DatatypeEnum::ImgDetections: return std::make_shared<ImgDetections>();
        case DatatypeEnum::ImgAnnotations: return std::make_shared<ImgAnnotations>();
        case DatatypeEnum::PointCloudData: return std::make_shared<PointCloudData>();
        case DatatypeEnum::RGBDData: return std::make_shared<RGBDData>();
        default: return nullptr;
    }
}

MessageFileWriter::MessageFileWriter(const std::filesystem::path& path, RecordConfig::CompressionLevel level)
    : path(path), file(std::make_unique<NewFile>(path, NewFilePlacement::Replace, "Cannot open recording")), level(level) {
    using namespace message_file;
    std::vector<std::uint8_t> header(MAGIC.begin(), MAGIC.end());
    put<std::uint32_t>(header, MESSAGE_FILE_VERSION);
    // The reader learns from this byte whether the records need decompressing.
    header.push_back(static_cast<std::uint8_t>(level));
    // Padding: 8 bytes of magic, 4 of version, 1 of level and these 3 make the 16 that the reader
    // takes in one go.
    header.insert(header.end(), 3, 0);
    auto& out = file->stream();
    out.write(reinterpret_cast<const char*>(header.data()), static_cast<std::streamsize>(header.size()));
    if(!out) throw std::runtime_error(fmt::format("Cannot write recording '{}'", path.string()));
}

// A writer dropped without close() still commits its recording, but a failure then goes unnoticed.
// Call close() to learn of it.
MessageFileWriter::~MessageFileWriter() {
    try {
        close();
    } catch(const std::runtime_error&) {
        // Nothing to tell from a destructor: the temporary file is removed with the object.
    }
}

// The whole record is built in memory first, so a message that fails to serialize, is too large or
// does not compress leaves the file ending at a record boundary.
void MessageFileWriter::write(const Buffer& message, bool metadataOnly) {
    using namespace message_file;
    std::vector<std::uint8_t> plain;
    const DatatypeEnum datatype = message.getDatatype();
    put<std::int32_t>(plain, static_cast<std::int32_t>(datatype));
    const auto* serializable = dynamic_cast<const ProtoSerializable*>(&message);
    // Being serializable is not enough: the reader must also be able to create the type. Otherwise
    // the message is stored as a plain Buffer and comes back as one.
    const bool restorable = serializable != nullptr && makeSerializableMessage(datatype) != nullptr;
    plain.push_back(restorable ? FORM_SERIALIZED : FORM_BUFFER);
    put<std::int64_t>(plain, nanos(message.getTimestamp()));
    if(restorable) {
        const std::vector<std::uint8_t> bytes = serializable->serializeProto(metadataOnly);
        plain.insert(plain.end(), bytes.begin(), bytes.end());
    } else {
        // Held until the data is copied, so that the fields and the bytes belong to the same state
        // of the message.
        const auto guard = message.lock();
        put<std::int64_t>(plain, message.sequenceNum);
        put<std::int64_t>(plain, nanos(message.ts));
        put<std::int64_t>(plain, nanos(message.tsDevice));
        plain.push_back(message.tsSystem ? 1 : 0);
        // A zero is written when there is no system time, which keeps the layout fixed: 13 bytes
        // of common fields and 33 here put the data at offset 46.
        put<std::int64_t>(plain, message.tsSystem ? message.tsSystem->time_since_epoch().count() : 0);
        if(!metadataOnly) {
            const auto bytes = message.getRecordData();
            plain.insert(plain.end(), bytes.begin(), bytes.end());
        }
    }
    // The reader refuses records above the same limit, so a larger one could be written but not
    // read back.
    if(plain.size() > MESSAGE_FILE_MAX_RECORD) {
        throw std::runtime_error(fmt::format("A message of {} bytes is too large to record (at most {})", plain.size(), MESSAGE_FILE_MAX_RECORD));
    }
    std::vector<std::uint8_t> stored;
    if(level == RecordConfig::CompressionLevel::NONE) {
        stored = std::move(plain);
        plain.clear();
    } else {
        // compressBound gives the worst case, which can exceed the input. compress2 then sets size
        // to the bytes really used, and the second resize cuts off the rest.
        uLongf size = compressBound(static_cast<uLong>(plain.size()));
        stored.resize(size);
        if(compress2(stored.data(), &size, plain.data(), static_cast<uLong>(plain.size()), zlibLevel(level)) != Z_OK) {
            throw std::runtime_error(fmt::format("Cannot compress a record of '{}'", path.string()));
        }
        stored.resize(size);
    }
    // Without compression the plain bytes were moved into stored, so their length has to be taken
    // from there.
    const std::size_t plainSize = level == RecordConfig::CompressionLevel::NONE ? stored.size() : plain.size();
    std::vector<std::uint8_t> head;
    put<std::uint32_t>(head, static_cast<std::uint32_t>(stored.size()));
    put<std::uint32_t>(head, static_cast<std::uint32_t>(plainSize));
    if(!file) throw std::runtime_error(fmt::format("Cannot write recording '{}': it is closed", path.string()));
    auto& out = file->stream();
    out.write(reinterpret_cast<const char*>(head.data()), static_cast<std::streamsize>(head.size()));
    out.write(reinterpret_cast<const char*>(stored.data()), static_cast<std::streamsize>(stored.size()));
    if(!out) throw std::runtime_error(fmt::format("Cannot write recording '{}'", path.string()));
    ++written;
}

void MessageFileWriter::close() {
    if(!file) return;
    // The file is taken out of the member before the commit, so a second close(), such as the
    // destructor's, does nothing even if this commit throws, and a later write() is refused.
    const auto closing = std::move(file);
    closing->commit();
}

MessageFileReader::MessageFileReader(const std::filesystem::path& path) : path(path) {
    using namespace message_file;
    RegularFile file(path, "recording");
    in.reset(::fdopen(file.fd(), "rb"));
    if(!in) throw std::runtime_error(fmt::format("Cannot open recording '{}'", path.string()));
    // Once fdopen succeeds the stream owns the descriptor, so it is given up here and not before:
    // a descriptor must have a single owner to close it.
    file.release();
    std::array<char, 16> header{};
    if(read(header.data(), header.size()) != header.size() || std::memcmp(header.data(), MAGIC.data(), MAGIC.size()) != 0) {
        throw std::runtime_error(fmt::format("'{}' is not a message recording", path.string()));
    }
    std::uint32_t version = 0;
    // The inner cast prevents sign extension: where char is signed, a byte of 0x80 would otherwise
    // become 0xFFFFFF80 and overwrite the higher bytes.
    for(int i = 0; i < 4; ++i) version |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(header[8 + i])) << (8 * i);
    if(version == 0 || version > MESSAGE_FILE_VERSION) {
        throw std::runtime_error(fmt::format("Recording '{}' has format version {}; this library reads up to {}", path.string(), version, MESSAGE_FILE_VERSION));
    }
    const auto stored = static_cast<std::uint8_t>(header[12]);
    if(stored > static_cast<std::uint8_t>(RecordConfig::CompressionLevel::SLOWEST)) {
        throw std::runtime_error(fmt::format("Recording '{}' names an unknown compression level {}", path.string(), stored));
    }
    level = static_cast<RecordConfig::CompressionLevel>(stored);
    firstRecord = std::ftell(in.get());
}

std::size_t MessageFileReader::read(void* into, std::size_t size) {
    return std::fread(into, 1, size, in.get());
}

void MessageFileReader::rewind() {
    // Drops a read error as well as the end-of-file mark; fseek alone clears only the latter.
    std::clearerr(in.get());
    std::fseek(in.get(), firstRecord, SEEK_SET);
}

std::optional<RecordedMessage> MessageFileReader::next() {
    using namespace message_file;
    std::array<std::uint8_t, 8> head{};
    const std::size_t got = read(head.data(), head.size());
    // Ending exactly between two records is the normal end. With 1 to 7 bytes of a head, or none
    // because of a read error, the recording counts as damaged.
    if(got == 0 && std::feof(in.get()) != 0) return std::nullopt;
    const auto damaged = [&](const char* what) { return std::runtime_error(fmt::format("Recording '{}' is damaged: {}", path.string(), what)); };
    if(got != head.size()) throw damaged("it ends inside a record");
    std::uint32_t storedSize = 0;
    std::uint32_t plainSize = 0;
    for(int i = 0; i < 4; ++i) {
        storedSize |= static_cast<std::uint32_t>(head[static_cast<std::size_t>(i)]) << (8 * i);
        plainSize |= static_cast<std::uint32_t>(head[static_cast<std::size_t>(4 + i)]) << (8 * i);
    }
    // Data that does not compress grows slightly under zlib, so the stored limit is the bound for
    // the largest plain record, not that size itself.
    const std::uint32_t storedLimit = level == RecordConfig::CompressionLevel::NONE ? MESSAGE_FILE_MAX_RECORD : compressBound(MESSAGE_FILE_MAX_RECORD);
    if(storedSize > storedLimit || plainSize > MESSAGE_FILE_MAX_RECORD) throw damaged("a record is larger than any this library writes");
    if(level == RecordConfig::CompressionLevel::NONE && storedSize != plainSize) throw damaged("a record's lengths disagree");
    // Read in steps, so a length beyond the end of the file is found before much is allocated.
    std::vector<std::uint8_t> stored;
    while(stored.size() < storedSize) {
        // Steps of at most 1 MiB: a stored size of 2.5 MiB is read as 1, 1 and 0.5.
        const std::size_t step = std::min<std::size_t>(storedSize - stored.size(), 1u << 20);
        const std::size_t at = stored.size();
        stored.resize(at + step);
        if(read(stored.data() + at, step) != step) throw damaged("it ends inside a record");
    }
    std::vector<std::uint8_t> plain;
    if(level == RecordConfig::CompressionLevel::NONE) {
        plain = std::move(stored);
    } else {
        plain.resize(plainSize);
        uLongf size = plainSize;
        // A body longer than announced makes uncompress fail for lack of room; a shorter one
        // succeeds and is caught by comparing the sizes.
        if(uncompress(plain.data(), &size, stored.data(), storedSize) != Z_OK || size != plainSize) throw damaged("a record does not decompress");
    }
    // The reads below must keep the order and widths used by write(), since the fields carry no
    // names.
    ByteReader reader(plain, path);
    RecordedMessage out;
    out.recordedType = static_cast<DatatypeEnum>(reader.get<std::int32_t>());
    const auto form = reader.get<std::uint8_t>();
    out.timestampNs = reader.get<std::int64_t>();
    if(form == FORM_SERIALIZED) {
        std::shared_ptr<Buffer> message = makeSerializableMessage(out.recordedType);
        auto* serializable = dynamic_cast<ProtoSerializable*>(message.get());
        // Also covers a type number that matches no enumerator: the factory returns null, and the
        // cast of null is null.
        if(serializable == nullptr) throw damaged("a record names a message type that cannot be restored");
        try {
            serializable->deserializeProto(reader.rest());
        } catch(const std::exception& e) {
            throw std::runtime_error(fmt::format("Recording '{}' is damaged: {}", path.string(), e.what()));
        }
        out.message = std::move(message);
    } else if(form == FORM_BUFFER) {
        auto message = std::make_shared<Buffer>();
        message->sequenceNum = reader.get<std::int64_t>();
        message->ts = Buffer::SteadyTimePoint(std::chrono::nanoseconds(reader.get<std::int64_t>()));
        message->tsDevice = Buffer::SteadyTimePoint(std::chrono::nanoseconds(reader.get<std::int64_t>()));
        const bool hasSystem = reader.get<std::uint8_t>() != 0;
        // Read even when the flag is 0, because the 8 bytes are there either way and the data
        // starts after them.
        const auto system = reader.get<std::int64_t>();
        if(hasSystem) message->tsSystem = Buffer::SystemTimePoint(std::chrono::microseconds(system));
        // Empty for a record written with metadataOnly, which ends after the fixed fields.
        message->setData(reader.rest());
        out.message = std::move(message);
    } else {
        throw damaged("a record has an unknown form");
    }
    return out;
}

}  // namespace vnt::media
