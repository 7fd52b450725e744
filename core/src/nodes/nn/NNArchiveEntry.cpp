/*
 * Reads archive members from bytes, a path or a set of callbacks, and supplies the size limit and
 * path check used around that. The three readArchive overloads share one pattern: RAW_FS input is
 * taken as the configuration itself and stored under "config.json", and other forms go to the
 * separately loaded archive library. Callers therefore receive the same kind of member map either
 * way.
 */
#include "vantrel/nodes/nn/NNArchiveEntry.hpp"

#include "vantrel/core/RegularFile.hpp"

#include <algorithm>
#include <stdexcept>

#include "core/LibraryDirectory.hpp"
#include "nodes/nn/ArchiveLibrary.hpp"

namespace vnt::nn_archive {

namespace archive_reading_detail {

constexpr std::uint64_t MIB = 1024ull * 1024ull;
constexpr std::uint64_t SIZE_FLOOR = 64 * MIB;
constexpr std::uint64_t SIZE_CEILING = 4096 * MIB;
constexpr std::uint64_t MAX_RATIO = 256;

std::vector<std::uint8_t> readWholeFile(const std::filesystem::path& path) {
    return readRegularFile(path, SIZE_CEILING, "Cannot open file");
}

}  // namespace archive_reading_detail

ArchiveLibrary& archiveLibrary() {
    return libraryBesideCore<ArchiveLibrary>(ARCHIVE_LIBRARY_FILE, ARCHIVE_LIBRARY_ENTRY, "archive library");
}

// The limit is 256 times the compressed size, held between 64 MiB and 4096 MiB. 100 KiB would give
// 25 MiB and is raised to 64 MiB; 1 MiB gives 256 MiB; from 16 MiB on the ceiling applies.
std::uint64_t decompressedSizeLimit(std::uint64_t compressedBytes) {
    using namespace archive_reading_detail;
    // Comparing against the quotient first keeps the multiplication from overflowing for huge
    // sizes.
    const auto byRatio = compressedBytes > SIZE_CEILING / MAX_RATIO ? SIZE_CEILING : compressedBytes * MAX_RATIO;
    return std::min(SIZE_CEILING, std::max(SIZE_FLOOR, byRatio));
}

ArchiveMembers readArchive(const std::vector<std::uint8_t>& bytes, NNArchiveEntry::Compression compression) {
    using namespace archive_reading_detail;
    if(compression == NNArchiveEntry::Compression::RAW_FS) return {{"config.json", bytes}};
    return archiveLibrary().readBytes(bytes, compression);
}

ArchiveMembers readArchive(const std::filesystem::path& path, NNArchiveEntry::Compression compression) {
    using namespace archive_reading_detail;
    if(compression == NNArchiveEntry::Compression::RAW_FS) return {{"config.json", readWholeFile(path)}};
    // The error_code form of status keeps a failed query from throwing a filesystem_error.
    std::error_code unknown;
    if(!std::filesystem::exists(std::filesystem::status(path, unknown))) {
        throw std::runtime_error("Cannot open model archive '" + path.string() + "': no such file");
    }
    // Opened as every file the library reads: a folder, a FIFO or a device is refused, naming what it is, and the
    // file checked is the one read.
    const RegularFile file(path, "model archive");
    // file must stay in scope until this call returns, since the descriptor comes from it.
    return archiveLibrary().readDescriptor(file.fd(), path.string(), compression);
}

ArchiveMembers readArchive(const ArchiveSource& source, NNArchiveEntry::Compression compression) {
    using namespace archive_reading_detail;
    if(compression == NNArchiveEntry::Compression::RAW_FS) {
        // The blocks are the configuration file itself.
        std::vector<std::uint8_t> bytes;
        if(source.open && source.open() != 0) throw std::runtime_error("Archive open function failed");
        while(true) {
            // A null pointer and an empty block both mean the end of the data.
            auto block = source.read();
            if(!block || block->empty()) break;
            // Tested before appending, so the buffer does not grow past the limit; exactly 64 MiB
            // still passes.
            if(bytes.size() + block->size() > SIZE_FLOOR) throw std::runtime_error("Configuration file is larger than 64 MiB");
            bytes.insert(bytes.end(), block->begin(), block->end());
        }
        if(source.close) source.close();
        return {{"config.json", std::move(bytes)}};
    }
    return archiveLibrary().readSource(source, compression);
}

std::string checkedMemberPath(const std::string& path) {
    using namespace archive_reading_detail;
    std::string key = memberKey(path.c_str());
    const std::filesystem::path parts(key);
    bool parent = false;
    // Compares whole components, so "a..b" is allowed while ".." as a component is refused.
    for(const auto& part : parts) parent = parent || part == "..";
    // The empty test must precede front(). The leading slash is tested separately because Windows
    // does not count "/x" as absolute.
    if(key.empty() || parts.is_absolute() || key.front() == '/' || parent || key.find('\0') != std::string::npos) {
        throw std::runtime_error("Model archive configuration names the model path '" + path
                                 + "', which is not a plain relative path inside the archive");
    }
    return key;
}

}  // namespace vnt::nn_archive
