#include "core/LibraryDirectory.hpp"

#include <dlfcn.h>

#include <fmt/format.h>

namespace vnt {

std::string coreLibraryDirectory() {
    Dl_info info{};
    if(::dladdr(reinterpret_cast<void*>(&coreLibraryDirectory), &info) == 0 || info.dli_fname == nullptr) return {};
    const std::string library = info.dli_fname;
    const auto slash = library.rfind('/');
    return slash == std::string::npos ? std::string() : library.substr(0, slash + 1);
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
