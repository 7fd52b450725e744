// libvantrel-archive: the model archive reader's unpacking over libarchive, loaded by the core on first use
// (nodes/nn/ArchiveLibrary.hpp).

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <memory>
#include <stdexcept>

#include "nodes/nn/ArchiveLibrary.hpp"

namespace vnt::nn_archive {

namespace libarchive_detail {

constexpr std::uint64_t MIB = 1024ull * 1024ull;
// Counts every header, skipped links and directories included. The byte limit alone would not stop
// an archive made of countless empty members.
constexpr std::size_t MAX_MEMBERS = 100000;

// Owns one libarchive reader and frees it on every way out, exceptions included. Copying is
// deleted because two owners would free the same reader twice.
struct ArchiveHandle {
    archive* handle = archive_read_new();
    ~ArchiveHandle() { archive_read_free(handle); }
    ArchiveHandle() {
        if(handle == nullptr) throw std::bad_alloc();
    }
    ArchiveHandle(const ArchiveHandle&) = delete;
    ArchiveHandle& operator=(const ArchiveHandle&) = delete;
};

std::string errorText(archive* a) {
    // libarchive returns null when no error text is set, and a std::string must not be built from
    // null.
    const char* text = archive_error_string(a);
    return text != nullptr ? text : "unknown error";
}

// Has to run before the archive is opened, since libarchive picks among the formats and filters
// enabled by then. AUTO offers plain, gzip and xz; a named compression narrows the choice to its
// own filter.
void enableFormats(archive* a, NNArchiveEntry::Compression compression) {
    using C = NNArchiveEntry::Compression;
    archive_read_support_format_tar(a);
    archive_read_support_format_gnutar(a);
    switch(compression) {
        case C::AUTO:
            archive_read_support_filter_none(a);
            archive_read_support_filter_gzip(a);
            archive_read_support_filter_xz(a);
            break;
        case C::TAR:
            archive_read_support_filter_none(a);
            break;
        case C::TAR_GZ:
            archive_read_support_filter_gzip(a);
            break;
        case C::TAR_XZ:
            archive_read_support_filter_xz(a);
            break;
        case C::RAW_FS:
            break;
        default:
            throw std::invalid_argument("Unknown archive compression " + std::to_string(static_cast<int>(compression)));
    }
}

// Reads every member of an opened archive. `failure` holds an exception a
// source function threw; it wins over libarchive's own report of the failure.
ArchiveMembers readMembers(archive* a, const std::exception_ptr& failure) {
    auto fail = [&](const std::string& what) {
        if(failure) std::rethrow_exception(failure);
        throw std::runtime_error("Model archive is corrupt or not a supported archive (" + what + "): " + errorText(a));
    };
    ArchiveMembers members;
    std::size_t count = 0;
    std::uint64_t total = 0;
    archive_entry* entry = nullptr;
    while(true) {
        const int status = archive_read_next_header(a, &entry);
        if(status == ARCHIVE_EOF) break;
        // ARCHIVE_WARN still leaves a usable entry and passes; ARCHIVE_FAILED and ARCHIVE_FATAL
        // lie below it and end the reading.
        if(status < ARCHIVE_WARN) fail("reading a member header");
        if(++count > MAX_MEMBERS) throw std::runtime_error("Model archive has more than " + std::to_string(MAX_MEMBERS) + " members");
        // Links and anything but a regular file are never followed or read.
        const bool regular = archive_entry_filetype(entry) == AE_IFREG && archive_entry_hardlink(entry) == nullptr
                             && archive_entry_symlink(entry) == nullptr;
        const std::string key = memberKey(archive_entry_pathname(entry));
        if(!regular) {
            // The last member of a name wins, even when it is a link: a regular file read earlier
            // under this key is dropped, not kept in its place.
            members.erase(key);
            continue;
        }
        std::vector<std::uint8_t> data;
        std::uint8_t block[64 * 1024];
        while(true) {
            const la_ssize_t got = archive_read_data(a, block, sizeof(block));
            if(got == 0) break;
            if(got < 0) fail("reading member '" + key + "'");
            // The total runs over all members, so many small ones count together. It is tested
            // before the block is appended, so stored data never grows past the limit.
            total += static_cast<std::uint64_t>(got);
            // Filter -1 is the one nearest the source, so the limit follows the compressed bytes
            // actually consumed, not a size the archive claims. A negative count becomes 0 before
            // the unsigned cast, which would otherwise make it huge.
            const auto limit = decompressedSizeLimit(static_cast<std::uint64_t>(std::max<la_int64_t>(archive_filter_bytes(a, -1), 0)));
            if(total > limit) {
                throw std::runtime_error("Model archive expands past " + std::to_string(limit / MIB)
                                         + " MiB; refusing it (a damaged archive or a decompression bomb)");
            }
            data.insert(data.end(), block, block + got);
        }
        members[key] = std::move(data);
    }
    return members;
}

struct SourceState {
    const ArchiveSource* source;
    std::shared_ptr<std::vector<std::uint8_t>> block;
    std::exception_ptr failure;
};

// Keeps C++ exceptions from unwinding through libarchive's C code: the first one is stored for the
// caller to rethrow, and libarchive gets an error code. R is deduced from onError too, which is
// why callers cast ARCHIVE_FATAL to the wider type they return.
template <class F, class R>
R guarded(SourceState* state, archive* a, R onError, F&& f) {
    try {
        return f();
    } catch(...) {
        if(!state->failure) state->failure = std::current_exception();
        archive_set_error(a, -1, "archive reader function failed");
        return onError;
    }
}

int sourceOpen(archive* a, void* data) {
    auto* state = static_cast<SourceState*>(data);
    if(!state->source->open) return ARCHIVE_OK;
    return guarded(state, a, ARCHIVE_FATAL, [&] {
        // The source reports success as 0; any other number is put into the error text and stops
        // the opening.
        const int result = state->source->open();
        if(result != 0) archive_set_error(a, -1, "archive open function returned %d", result);
        return result == 0 ? ARCHIVE_OK : ARCHIVE_FATAL;
    });
}

la_ssize_t sourceRead(archive* a, void* data, const void** buffer) {
    auto* state = static_cast<SourceState*>(data);
    return guarded(state, a, static_cast<la_ssize_t>(ARCHIVE_FATAL), [&]() -> la_ssize_t {
        auto block = state->source->read();
        state->block = std::move(block);  // kept until the next read: libarchive reads from it
        // A null or empty block means the end of the input, which libarchive expects as a count of
        // 0.
        if(!state->block || state->block->empty()) {
            *buffer = nullptr;
            return 0;
        }
        *buffer = state->block->data();
        return static_cast<la_ssize_t>(state->block->size());
    });
}

la_int64_t sourceSkip(archive* a, void* data, la_int64_t request) {
    auto* state = static_cast<SourceState*>(data);
    return guarded(state, a, static_cast<la_int64_t>(ARCHIVE_FATAL), [&]() -> la_int64_t {
        const auto skipped = state->source->skip(request);
        // The answer is kept between 0 and the request. A source that returns -1 has skipped
        // nothing, and libarchive then reads over the bytes instead.
        return skipped < 0 ? 0 : std::min<la_int64_t>(skipped, request);
    });
}

la_int64_t sourceSeek(archive* a, void* data, la_int64_t offset, int whence) {
    auto* state = static_cast<SourceState*>(data);
    const auto origin = whence == SEEK_SET ? NNArchiveEntry::Seek::SET : whence == SEEK_CUR ? NNArchiveEntry::Seek::CUR
                                                                                            : NNArchiveEntry::Seek::END;
    return guarded(state, a, static_cast<la_int64_t>(ARCHIVE_FATAL), [&]() -> la_int64_t {
        const auto position = state->source->seek(offset, origin);
        return position < 0 ? static_cast<la_int64_t>(ARCHIVE_FATAL) : position;
    });
}

// The block is released first, as libarchive reads no more from it. A source without a close
// function counts as closed.
int sourceClose(archive* a, void* data) {
    auto* state = static_cast<SourceState*>(data);
    state->block.reset();
    if(!state->source->close) return ARCHIVE_OK;
    return guarded(state, a, ARCHIVE_FATAL, [&] { return state->source->close() == 0 ? ARCHIVE_OK : ARCHIVE_FATAL; });
}

class LibArchive final : public ArchiveLibrary {
   public:
    // libarchive reads straight from `bytes` without copying them, so they must stay unchanged
    // during the call. The members returned are copies.
    ArchiveMembers readBytes(const std::vector<std::uint8_t>& bytes, NNArchiveEntry::Compression compression) override {
        ArchiveHandle a;
        enableFormats(a.handle, compression);
        if(archive_read_open_memory(a.handle, bytes.data(), bytes.size()) != ARCHIVE_OK) {
            throw std::runtime_error("Model archive is corrupt or not a supported archive: " + errorText(a.handle));
        }
        return readMembers(a.handle, nullptr);
    }

    ArchiveMembers readDescriptor(int fd, const std::string& name, NNArchiveEntry::Compression compression) override {
        ArchiveHandle a;
        enableFormats(a.handle, compression);
        // Reading starts at the descriptor's current position. libarchive does not close a
        // descriptor opened this way, so it stays the caller's to close.
        if(archive_read_open_fd(a.handle, fd, 64 * 1024) != ARCHIVE_OK) {
            throw std::runtime_error("Model archive '" + name + "' is corrupt or not a supported archive: " + errorText(a.handle));
        }
        return readMembers(a.handle, nullptr);
    }

    ArchiveMembers readSource(const ArchiveSource& source, NNArchiveEntry::Compression compression) override {
        // Declared before the handle so that it is destroyed after it: freeing the reader can
        // still call sourceClose(), which uses this state.
        SourceState state{&source, nullptr, nullptr};
        ArchiveHandle a;
        enableFormats(a.handle, compression);
        archive_read_set_callback_data(a.handle, &state);
        archive_read_set_open_callback(a.handle, sourceOpen);
        archive_read_set_read_callback(a.handle, sourceRead);
        // Skip and seek are registered only when the source has them, since their callbacks call
        // the function without testing for it, unlike open and close. Without them libarchive
        // works by reading forward.
        if(source.skip) archive_read_set_skip_callback(a.handle, sourceSkip);
        if(source.seek) archive_read_set_seek_callback(a.handle, sourceSeek);
        archive_read_set_close_callback(a.handle, sourceClose);
        if(archive_read_open1(a.handle) != ARCHIVE_OK) {
            if(state.failure) std::rethrow_exception(state.failure);
            throw std::runtime_error("Model archive is corrupt or not a supported archive: " + errorText(a.handle));
        }
        // The failure is passed by reference, so an exception stored during the reading is seen
        // there.
        auto members = readMembers(a.handle, state.failure);
        // Closed by hand, not left to the destructor, so that an exception from the source's close
        // function is stored in time to be rethrown below.
        archive_read_close(a.handle);
        if(state.failure) std::rethrow_exception(state.failure);
        return members;
    }
};

}  // namespace libarchive_detail

}  // namespace vnt::nn_archive

// C linkage gives the symbol an unmangled name to look up, and default visibility exports it from
// the shared library. The one instance is built on the first call; it has no fields, as each read
// makes its own handle.
extern "C" __attribute__((visibility("default"))) vnt::nn_archive::ArchiveLibrary& vantrelArchiveLibrary() {
    static vnt::nn_archive::libarchive_detail::LibArchive library;
    return library;
}
