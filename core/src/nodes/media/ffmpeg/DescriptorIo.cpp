/*
 * Lets FFmpeg read and write video files through descriptors the program holds. The input and
 * output classes each hand their own address to an AVIOContext as the opaque pointer, and the
 * static callbacks cast it back to reach the file. This is why neither class may be copied. The
 * callbacks report failures as FFmpeg's negative codes, and an output file gets its final name
 * only in finish().
 */
#include "nodes/media/ffmpeg/DescriptorIo.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>
#include <stdexcept>

#include <fmt/format.h>

extern "C" {
#include <libavutil/mem.h>
}

#include "nodes/media/ffmpeg/FfmpegCalls.hpp"

namespace vnt::media::ffmpeg {

namespace descriptor_io {

/// FFmpeg's seek (or, with AVSEEK_SIZE, size query) on a descriptor.
std::int64_t seekDescriptor(int fd, std::int64_t offset, int whence) {
    // A size query arrives through the seek callback but must not move the file position, so fstat
    // answers it.
    if((whence & AVSEEK_SIZE) != 0) {
        struct stat info {};
        return ::fstat(fd, &info) == 0 ? static_cast<std::int64_t>(info.st_size) : AVERROR(errno);
    }
    // AVSEEK_FORCE is FFmpeg's own flag, which lseek does not know.
    const off_t at = ::lseek(fd, static_cast<off_t>(offset), whence & ~AVSEEK_FORCE);
    return at < 0 ? AVERROR(errno) : static_cast<std::int64_t>(at);
}

}  // namespace descriptor_io

IoContext::IoContext(void* opaque, Read read, Write write, Seek seek) {
    // FFmpeg may free or replace this buffer itself, so it has to come from its own allocator.
    auto* buffer = static_cast<std::uint8_t*>(av_malloc(BUFFER_SIZE));
    if(buffer == nullptr) throw std::bad_alloc();
    context = avio_alloc_context(buffer, BUFFER_SIZE, write != nullptr ? 1 : 0, opaque, read, write, seek);
    if(context == nullptr) {
        // The destructor does not run for a constructor that throws, so the buffer is freed here.
        av_free(buffer);
        throw std::bad_alloc();
    }
}

IoContext::~IoContext() {
    // Taken from the context because FFmpeg may have replaced the original buffer;
    // avio_context_free does not free it.
    if(context != nullptr) av_freep(&context->buffer);
    avio_context_free(&context);
}

DescriptorOutput::DescriptorOutput(const std::filesystem::path& path)
    : file(path, NewFilePlacement::Replace, "Cannot open video file for writing"), context(this, nullptr, &DescriptorOutput::write, &DescriptorOutput::seek) {}

void DescriptorOutput::finish() {
    AVIOContext* io = context.get();
    // avio_flush returns nothing: a failed write, now or earlier, shows only in io->error, which
    // must be checked before the commit.
    avio_flush(io);
    if(io->error < 0) throw std::runtime_error(fmt::format("Cannot write video file '{}': {}", file.path().string(), avError(io->error)));
    file.commit();
}

int DescriptorOutput::write(void* opaque, IoContext::WrittenBytes from, int size) {
    auto* self = static_cast<DescriptorOutput*>(opaque);
    try {
        self->file.write(from, static_cast<std::size_t>(size));
    } catch(const std::runtime_error&) {
        // An exception must not unwind through FFmpeg's C code.
        return AVERROR(EIO);
    }
    return size;
}

std::int64_t DescriptorOutput::seek(void* opaque, std::int64_t offset, int whence) {
    return descriptor_io::seekDescriptor(static_cast<const DescriptorOutput*>(opaque)->file.fd(), offset, whence);
}

DescriptorInput::DescriptorInput(const std::filesystem::path& path) : file(path, "video file"), context(this, &DescriptorInput::read, nullptr, &DescriptorInput::seek) {}

int DescriptorInput::read(void* opaque, std::uint8_t* into, int size) {
    const auto* self = static_cast<DescriptorInput*>(opaque);
    for(;;) {
        const ssize_t got = ::read(self->file.fd(), into, static_cast<std::size_t>(size));
        if(got > 0) return static_cast<int>(got);
        // FFmpeg expects AVERROR_EOF at the end of the file, not a count of zero.
        if(got == 0) return AVERROR_EOF;
        if(errno != EINTR) return AVERROR(errno);
    }
}

std::int64_t DescriptorInput::seek(void* opaque, std::int64_t offset, int whence) {
    return descriptor_io::seekDescriptor(static_cast<const DescriptorInput*>(opaque)->file.fd(), offset, whence);
}

}  // namespace vnt::media::ffmpeg
