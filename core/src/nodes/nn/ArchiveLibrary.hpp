#pragma once

// The one boundary between the model archive reader and the archive library that unpacks archives
// (libvantrel-archive, over libarchive). libarchive and what it links (libxml2 with ICU's data, the compressors,
// nettle, ACLs) cost every process that imports the module a share of its start-up, though only opening an archive
// needs them: the archive library sits beside the core library and is loaded on first use.

#include <cstdint>
#include <string>
#include <vector>

#include "vantrel/nodes/nn/NNArchiveEntry.hpp"

namespace vnt::nn_archive {

/// What the archive library provides: the unpacking behind NNArchiveEntry.hpp's readArchive, for every compression
/// but RAW_FS (which the core reads itself). Each throws std::runtime_error as readArchive does.
class ArchiveLibrary {
   public:
    virtual ~ArchiveLibrary() = default;
    virtual ArchiveMembers readBytes(const std::vector<std::uint8_t>& bytes, NNArchiveEntry::Compression compression) = 0;
    /// `fd`: an open regular file, read from its start; `name` names it in errors.
    virtual ArchiveMembers readDescriptor(int fd, const std::string& name, NNArchiveEntry::Compression compression) = 0;
    virtual ArchiveMembers readSource(const ArchiveSource& source, NNArchiveEntry::Compression compression) = 0;
};

/// The archive library's file, in the directory of the core library.
inline constexpr const char* ARCHIVE_LIBRARY_FILE = "libvantrel-archive.so";
/// Its one exported function: `ArchiveLibrary& vantrelArchiveLibrary()`, valid while the process lives.
inline constexpr const char* ARCHIVE_LIBRARY_ENTRY = "vantrelArchiveLibrary";

/// The archive library beside the core library, loaded by the first call (once; it stays loaded).
/// @throws std::runtime_error naming the library and why when it cannot be loaded (every later call does too)
ArchiveLibrary& archiveLibrary();

/// A member's name as a key: without its leading "./" parts.
inline std::string memberKey(const char* name) {
    std::string key = name != nullptr ? name : "";
    while(key.rfind("./", 0) == 0) key.erase(0, 2);
    return key;
}

}  // namespace vnt::nn_archive
