#pragma once

// FFmpeg's input and output through descriptors the core opened itself, so that FFmpeg opens nothing by name.

#include <cstdint>
#include <filesystem>

extern "C" {
#include <libavformat/avio.h>
#include <libavformat/version.h>
}

#include "vantrel/core/PrivateFiles.hpp"
#include "vantrel/core/RegularFile.hpp"

namespace vnt::media::ffmpeg {

/// An FFmpeg I/O context over callbacks, with its buffer; both freed with it.
class IoContext {
   public:
#if LIBAVFORMAT_VERSION_MAJOR >= 61
    using WrittenBytes = const std::uint8_t*;
#else
    using WrittenBytes = std::uint8_t*;
#endif
    using Read = int (*)(void*, std::uint8_t*, int);
    using Write = int (*)(void*, WrittenBytes, int);
    using Seek = std::int64_t (*)(void*, std::int64_t, int);

    IoContext(void* opaque, Read read, Write write, Seek seek);
    ~IoContext();
    IoContext(const IoContext&) = delete;
    IoContext& operator=(const IoContext&) = delete;

    AVIOContext* get() const { return context; }

   private:
    static constexpr int BUFFER_SIZE = 1 << 16;

    AVIOContext* context = nullptr;
};

/// FFmpeg output into a new file made by the library (never a file opened by name, so never through a link someone
/// planted there): written under a temporary name beside the path, renamed onto it when finished.
class DescriptorOutput {
   public:
    explicit DescriptorOutput(const std::filesystem::path& path);
    DescriptorOutput(const DescriptorOutput&) = delete;
    DescriptorOutput& operator=(const DescriptorOutput&) = delete;

    AVIOContext* io() const { return context.get(); }

    /// Writes out what FFmpeg still buffers and gives the file its name.
    void finish();

   private:
    static int write(void* opaque, IoContext::WrittenBytes from, int size);
    static std::int64_t seek(void* opaque, std::int64_t offset, int whence);

    NewFile file;
    IoContext context;
};

/// FFmpeg input over the descriptor of a regular file.
class DescriptorInput {
   public:
    explicit DescriptorInput(const std::filesystem::path& path);
    DescriptorInput(const DescriptorInput&) = delete;
    DescriptorInput& operator=(const DescriptorInput&) = delete;

    AVIOContext* io() const { return context.get(); }

   private:
    static int read(void* opaque, std::uint8_t* into, int size);
    static std::int64_t seek(void* opaque, std::int64_t offset, int whence);

    RegularFile file;
    IoContext context;
};

}  // namespace vnt::media::ffmpeg
