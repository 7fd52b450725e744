#include "core/LibraryDirectory.hpp"

#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

#include <fmt/format.h>

#include "vantrel/core/CheckedArithmetic.hpp"

namespace vnt {

namespace {

// The loader names the core by the path it found it through, which is relative when that was a relative
// LD_LIBRARY_PATH entry: read after the process changed its directory, it would name another folder. Resolved to
// the real absolute path once, when the library is loaded.
std::string resolveCoreLibraryDirectory() {
    Dl_info info{};
    if(::dladdr(reinterpret_cast<void*>(&coreLibraryDirectory), &info) == 0 || info.dli_fname == nullptr) return {};
    const std::unique_ptr<char, decltype(&std::free)> real(::realpath(info.dli_fname, nullptr), &std::free);
    const std::string library = real != nullptr ? real.get() : info.dli_fname;
    const auto slash = library.rfind('/');
    return slash == std::string::npos ? std::string() : library.substr(0, slash + 1);
}

// Never destroyed: node threads still running while the process exits (a Display starting its window program) read
// it after static destructors have run.
const std::string& resolvedCoreLibraryDirectory() {
    static const std::string* const directory = new std::string(resolveCoreLibraryDirectory());
    return *directory;
}

[[maybe_unused]] const bool resolvedAtLoad = !resolvedCoreLibraryDirectory().empty();

}  // namespace

std::string coreLibraryDirectory() {
    return resolvedCoreLibraryDirectory();
}

namespace library_directory {

/// Where `count` records of `each` bytes from `offset` end; the largest value when that does not fit.
std::uint64_t extentEnd(std::uint64_t offset, std::uint64_t count, std::uint64_t each) {
    const auto bytes = checkedMul(count, each);
    return bytes ? checkedAdd(offset, *bytes).value_or(UINT64_MAX) : UINT64_MAX;
}

/// Why `file` is no library the loader may map, or nothing. The loader maps what the program headers describe
/// without comparing it with the file's size, so a file cut short fails with SIGBUS at the first touch of its
/// missing pages; and it opens a FIFO waiting for a writer, holding every other dlopen of the process meanwhile.
std::optional<std::string> damage(const std::string& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if(fd < 0) return std::nullopt;  // the loader says why it cannot open it
    struct CloseOnExit {
        int fd;
        ~CloseOnExit() { ::close(fd); }
    } closeOnExit{fd};
    struct stat status {};
    if(::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) return std::string("it is not a regular file");
    const auto size = static_cast<std::uint64_t>(status.st_size);
    const auto readAt = [&](void* out, std::size_t bytes, std::uint64_t offset) {
        return ::pread(fd, out, bytes, static_cast<off_t>(offset)) == static_cast<ssize_t>(bytes);
    };
    const auto cutShort = [&](std::uint64_t described) {
        return fmt::format("it is cut short (its headers describe {} bytes, the file has {})", described, size);
    };
    Elf64_Ehdr header{};
    if(!readAt(&header, sizeof(header), 0)) return cutShort(sizeof(header));
    // Anything but a 64-bit ELF file is left to the loader, which refuses it with its own words.
    if(std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_phentsize != sizeof(Elf64_Phdr)) {
        return std::nullopt;
    }
    const std::uint64_t segmentTableEnd = extentEnd(header.e_phoff, header.e_phnum, sizeof(Elf64_Phdr));
    if(segmentTableEnd > size) return cutShort(segmentTableEnd);
    std::uint64_t end = std::max(segmentTableEnd, extentEnd(header.e_shoff, header.e_shnum, header.e_shentsize));
    for(std::uint64_t index = 0; index < header.e_phnum; ++index) {
        Elf64_Phdr segment{};
        if(!readAt(&segment, sizeof(segment), header.e_phoff + index * sizeof(Elf64_Phdr))) return cutShort(segmentTableEnd);
        if(segment.p_type == PT_LOAD || segment.p_type == PT_DYNAMIC) end = std::max(end, checkedAdd(segment.p_offset, segment.p_filesz).value_or(UINT64_MAX));
    }
    if(end > size) return cutShort(end);
    return std::nullopt;
}

}  // namespace library_directory

void* loadLibraryEntry(const std::string& file, const char* entry, const char* what) {
    if(const auto damage = library_directory::damage(file)) throw std::runtime_error(fmt::format("Cannot load the {} {}: {}", what, file, *damage));
    void* handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if(handle == nullptr) {
        const char* why = ::dlerror();
        throw std::runtime_error(fmt::format("Cannot load the {} {}: {}", what, file, why != nullptr ? why : "unknown error"));
    }
    void* function = ::dlsym(handle, entry);
    if(function == nullptr) throw std::runtime_error(fmt::format("Cannot load the {} {}: it has no {}", what, file, entry));
    return function;
}

}  // namespace vnt
