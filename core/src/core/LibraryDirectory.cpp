#include "core/LibraryDirectory.hpp"

#include <dlfcn.h>
#include <stdlib.h>

#include <cstdlib>
#include <memory>

#include <fmt/format.h>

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

const std::string& resolvedCoreLibraryDirectory() {
    static const std::string directory = resolveCoreLibraryDirectory();
    return directory;
}

[[maybe_unused]] const bool resolvedAtLoad = !resolvedCoreLibraryDirectory().empty();

}  // namespace

std::string coreLibraryDirectory() {
    return resolvedCoreLibraryDirectory();
}

void* loadLibraryEntry(const std::string& file, const char* entry, const char* what) {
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
