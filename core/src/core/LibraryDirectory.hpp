#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace vnt {

/// The directory of the core library this code is in, with its final '/' (empty when it cannot be told): the
/// programs and libraries the core starts or loads on demand are installed beside it.
std::string coreLibraryDirectory();

/// Loads the library `file` (a path; never closed: what it made may outlive any one user) and returns its exported
/// function `entry`.
/// @throws std::runtime_error "Cannot load the <what> <file>: <why>" when it cannot be loaded or has no `entry`
void* loadLibraryEntry(const std::string& file, const char* entry, const char* what);

/// The library `L` of `fileName` beside the core library, whose exported `entry` is `L& entry()`: loaded by the
/// first call (once; it stays loaded). A library that cannot be loaded fails every call the same way.
/// @throws std::runtime_error as loadLibraryEntry
template <class L>
L& libraryBesideCore(const char* fileName, const char* entry, const char* what) {
    static const auto loaded = [&]() -> std::pair<L*, std::string> {
        try {
            auto function = reinterpret_cast<L& (*)()>(loadLibraryEntry(coreLibraryDirectory() + fileName, entry, what));
            return {&function(), {}};
        } catch(const std::exception& e) {
            return {nullptr, e.what()};
        }
    }();
    if(loaded.first == nullptr) throw std::runtime_error(loaded.second);
    return *loaded.first;
}

}  // namespace vnt
