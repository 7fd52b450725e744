/*
 * Packs a message into one self-describing byte envelope, unpacks it again, and moves such
 * envelopes to and from files. The layout is the magic, the datatype, the metadata length, the
 * JSON metadata, a data flag and then the raw data up to the end. The encoder and decoder must
 * change together, since the decoder finds each part by its offset.
 */
#include "vantrel/messages/ProtoSerializable.hpp"

#include "vantrel/core/JsonDepth.hpp"
#include "vantrel/core/PrivateFiles.hpp"
#include "vantrel/core/RegularFile.hpp"

#include <cstring>
#include <iterator>
#include <stdexcept>
#include <string>

namespace vnt {

ProtoSerializable::~ProtoSerializable() = default;

namespace {

constexpr char kMagic[8] = {'V', 'N', 'T', 'M', 'S', 'G', '0', '1'};

// Writes the lowest byte first by shifting, so the result does not depend on the host's byte
// order: 300 becomes 2C 01 and six zero bytes. readU64 reverses this.
void appendU64(std::vector<std::uint8_t>& out, std::uint64_t value) {
    for(int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

std::uint64_t readU64(const std::uint8_t* p) {
    std::uint64_t value = 0;
    for(int i = 0; i < 8; ++i) value |= static_cast<std::uint64_t>(p[i]) << (8 * i);
    return value;
}

}  // namespace

std::vector<std::uint8_t> ProtoSerializable::encodeEnvelope(DatatypeEnum datatype, const nlohmann::json& metadata,
                                                            std::span<const std::uint8_t> data, bool metadataOnly) {
    const std::string text = metadata.dump();
    std::vector<std::uint8_t> out(std::begin(kMagic), std::end(kMagic));
    appendU64(out, static_cast<std::uint64_t>(static_cast<std::int64_t>(datatype)));
    appendU64(out, text.size());
    out.insert(out.end(), text.begin(), text.end());
    // The flag lets a reader tell an envelope saved without data from one whose data is empty.
    out.push_back(metadataOnly ? 0 : 1);
    if(!metadataOnly) out.insert(out.end(), data.begin(), data.end());
    return out;
}

ProtoSerializable::Envelope ProtoSerializable::decodeEnvelope(const std::vector<std::uint8_t>& bytes,
                                                              DatatypeEnum expected) {
    // The magic takes 8 bytes and the two integers 16, so the header is 24 bytes and the smallest
    // envelope, with its flag, is 25.
    constexpr std::size_t header = sizeof(kMagic) + 16;
    if(bytes.size() < header + 1 || std::memcmp(bytes.data(), kMagic, sizeof(kMagic)) != 0) {
        throw std::runtime_error("Not a serialized message");
    }
    Envelope envelope;
    envelope.datatype = static_cast<DatatypeEnum>(static_cast<std::int64_t>(readU64(bytes.data() + sizeof(kMagic))));
    if(envelope.datatype != expected) {
        throw std::runtime_error("Serialized message is of type " + std::to_string(static_cast<int>(envelope.datatype))
                                 + ", expected " + std::to_string(static_cast<int>(expected)));
    }
    const std::uint64_t length = readU64(bytes.data() + sizeof(kMagic) + 8);
    // Subtracting cannot wrap, since the size was checked above, whereas adding a huge length to
    // the header could. An input of 30 bytes allows at most 5 bytes of metadata.
    if(length > bytes.size() - header - 1) throw std::runtime_error("Serialized message is truncated");
    const auto* text = reinterpret_cast<const char*>(bytes.data() + header);
    try {
        envelope.metadata = parseJson(std::string_view(text, length), "The metadata of a serialized message");
    } catch(const nlohmann::json::parse_error&) {
        throw std::runtime_error("Serialized message has malformed metadata");
    }
    // With 10 bytes of metadata the flag is at offset 34 and the data starts at 35.
    const std::size_t flag = header + length;
    envelope.hasData = bytes[flag] != 0;
    envelope.data.assign(bytes.begin() + static_cast<std::ptrdiff_t>(flag + 1), bytes.end());
    return envelope;
}

void ProtoSerializable::save(const std::filesystem::path& path, bool metadataOnly) const {
    writeNewFile(path, serializeProto(metadataOnly), NewFilePlacement::Replace, "Cannot write");
}

// The size limit is handed to the reader, and the bytes then go to deserializeProto.
void ProtoSerializable::load(const std::filesystem::path& path) {
    deserializeProto(readRegularFile(path, MAX_DATA_FILE_BYTES, "Cannot open serialized message file"));
}

}  // namespace vnt
