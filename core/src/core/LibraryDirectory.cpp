#include "core/LibraryDirectory.hpp"

#include <dlfcn.h>

namespace vnt {

std::string coreLibraryDirectory() {
    Dl_info info{};
    if(::dladdr(reinterpret_cast<void*>(&coreLibraryDirectory), &info) == 0 || info.dli_fname == nullptr) return {};
    const std::string library = info.dli_fname;
    const auto slash = library.rfind('/');
    return slash == std::string::npos ? std::string() : library.substr(0, slash + 1);
}

}  // namespace vnt
