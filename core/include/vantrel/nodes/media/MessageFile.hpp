#pragma once

// The file format of recorded message streams (RecordMetadataOnly, and the
// metadata file beside a recorded video). Little-endian throughout:
//
//   header   8 bytes "VNTRECMS", u32 format version (1), u8 compression level
//            (RecordConfig::CompressionLevel, 0 = none), 3 bytes zero
//   record   u32 stored length, u32 plain length, then the stored bytes: the
//            plain bytes, deflated (zlib) unless the level is NONE
//   plain    i32 datatype of the message, u8 form, i64 host timestamp (ns of
//            the steady clock), then
//            form 0: the message's serialised form (ProtoSerializable), which
//                    carries every field and, unless recorded as metadata
//                    only, the data bytes;
//            form 1: a message of any other Buffer type, kept as a Buffer:
//                    i64 sequence number, i64 timestamp, i64 device
//                    timestamp (ns), u8 has system timestamp, i64 system
//                    timestamp (us), then its data bytes.
//
// Readers refuse another magic or a newer version, bound every length before
// allocating (64 MiB plain bytes per record), and report a truncated or
// damaged record as an error naming the file.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>

#include "vantrel/core/PrivateFiles.hpp"
#include "vantrel/messages/Buffer.hpp"
#include "vantrel/pipeline/RecordReplay.hpp"

namespace vnt::media {

inline constexpr std::uint32_t MESSAGE_FILE_VERSION = 1;
inline constexpr std::uint32_t MESSAGE_FILE_MAX_RECORD = 64u * 1024u * 1024u;

/// A new message of `datatype` that can restore itself from its serialised form, or null.
std::shared_ptr<Buffer> makeSerializableMessage(DatatypeEnum datatype);

/// Writes a message stream file. Not thread-safe. The file is written under a temporary name beside `path` and
/// takes its name when closed (or destroyed), so a link found at the name is replaced, never written through.
class MessageFileWriter {
   public:
    /// @throws std::runtime_error when the file cannot be created
    MessageFileWriter(const std::filesystem::path& path, RecordConfig::CompressionLevel level);
    /// Closes the file, keeping what was recorded.
    ~MessageFileWriter();

    /// Appends one message; `metadataOnly` leaves a serialisable message's data bytes out.
    void write(const Buffer& message, bool metadataOnly = false);
    void close();
    std::int64_t count() const { return written; }

   private:
    std::filesystem::path path;
    std::unique_ptr<NewFile> file;
    RecordConfig::CompressionLevel level;
    std::int64_t written = 0;
};

/// One message read back, with the host timestamp it was recorded with.
struct RecordedMessage {
    std::shared_ptr<Buffer> message;
    DatatypeEnum recordedType = DatatypeEnum::Buffer;
    std::int64_t timestampNs = 0;
};

/// Reads a message stream file (a regular file only: anything else is refused without waiting on it). Not thread-safe.
class MessageFileReader {
   public:
    /// @throws std::runtime_error when the file cannot be opened or is no message stream of a known version
    explicit MessageFileReader(const std::filesystem::path& path);

    /// The next message; empty at the end. @throws std::runtime_error for a truncated or damaged record
    std::optional<RecordedMessage> next();
    /// Starts again from the first message.
    void rewind();
    RecordConfig::CompressionLevel compressionLevel() const { return level; }

   private:
    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    /// Reads exactly `size` bytes or as many as the file still has; returns how many.
    std::size_t read(void* into, std::size_t size);

    std::filesystem::path path;
    std::unique_ptr<std::FILE, FileCloser> in;
    RecordConfig::CompressionLevel level = RecordConfig::CompressionLevel::NONE;
    long firstRecord = 0;
};

}  // namespace vnt::media
