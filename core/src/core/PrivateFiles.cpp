/*
 * Creates files with mode 0600 and folders with mode 0700, and judges whether a folder is fit to
 * hold them. A NewFile makes its file in the constructor, takes bytes through write() or a
 * buffered stream over the same descriptor, and keeps the file only if commit() succeeds;
 * otherwise its destructor deletes it. writeNewFile() runs that sequence for content already in
 * memory. The folder checks return a phrase saying what is wrong, empty when the folder is fit,
 * while the file functions throw std::runtime_error.
 */
#include "vantrel/core/PrivateFiles.hpp"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <streambuf>
#include <utility>
#include <vector>

namespace vnt {

namespace private_files_detail {

// O_CREAT with O_EXCL fails with EEXIST when the name is taken, even by a dangling link, so an
// existing file is never written into. The NewFile constructor relies on that error to try another
// name.
constexpr int NEW_FILE_FLAGS = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY;
constexpr int NEW_FILE_ATTEMPTS = 16;
// The cache directory tag's signature, which backup and cleaning tools look for.
constexpr std::string_view CACHE_TAG_SIGNATURE = "Signature: 8a477f597d28d172789f06886806bc55";

[[noreturn]] void newFileError(std::string_view what, const std::filesystem::path& path, const std::string& reason) {
    throw std::runtime_error(std::string(what) + " '" + path.string() + "': " + reason);
}

std::string modeText(mode_t mode) {
    std::array<char, 8> text{};
    std::snprintf(text.data(), text.size(), "%04o", static_cast<unsigned>(mode & 07777));
    return text.data();
}

// A name beside `path` with a random part before its extension: "crashdump_x_1.tar" -> "crashdump_x_1_3f9a0c1d.tar".
std::filesystem::path withRandomPart(const std::filesystem::path& path) {
    return path.parent_path() / (path.stem().string() + "_" + randomHex(8) + path.extension().string());
}

// The hidden temporary name a Replace file is written under until it is complete.
std::filesystem::path temporaryBeside(const std::filesystem::path& path) {
    // It lies in the target's own folder because rename() replaces a file in one step only within
    // one filesystem.
    return path.parent_path() / ("." + path.filename().string() + "." + randomHex(12) + ".part");
}

// A buffered stream over the file's descriptor, for writers that stream (std::ofstream would open by name).
class DescriptorBuffer final : public std::streambuf {
   public:
    explicit DescriptorBuffer(NewFile& file) : file(file) {
        setp(buffer.data(), buffer.data() + buffer.size());
    }
    int sync() override {
        return drain() ? 0 : -1;
    }

   protected:
    // Runs when the buffer is full. Draining empties it, so there is room for `c` afterwards; an
    // eof argument only drains.
    int_type overflow(int_type c) override {
        if(!drain()) return traits_type::eof();
        if(!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }

   private:
    // Turns the exception from NewFile::write() into false, so the stream goes bad and commit()
    // refuses to finish the file.
    bool drain() {
        const auto size = static_cast<std::size_t>(pptr() - pbase());
        if(size == 0) return true;
        try {
            file.write(pbase(), size);
        } catch(const std::runtime_error&) {
            return false;
        }
        setp(buffer.data(), buffer.data() + buffer.size());
        return true;
    }

    NewFile& file;
    std::array<char, 64 * 1024> buffer{};
};

struct FolderCheck {
    std::string reason;  // empty: fit
    // True only when this call's own mkdir() made the folder; prepareCacheFolder() marks no other.
    bool created = false;
};

// Makes the missing folders up to and including `folder`, each with mode 0700.
void makeFolders(const std::filesystem::path& folder) {
    // Collected from the deepest folder upwards and made in reverse, since a folder needs its
    // parent first: with only /a present, /a/b/c collects c then b, and makes b then c. Failures
    // of mkdir() are left for the caller's check of the parent folder to find.
    std::vector<std::filesystem::path> missing;
    struct stat info {};
    for(auto at = folder; !at.empty() && ::lstat(at.c_str(), &info) != 0 && errno == ENOENT; at = at.parent_path()) {
        missing.push_back(at);
        if(at == at.parent_path()) break;
    }
    for(auto it = missing.rbegin(); it != missing.rend(); ++it) ::mkdir(it->c_str(), 0700);
}

// Fit means a real folder of the effective user, with no permission bits for group or others,
// inside a parent that passes checkParentFolder(). lstat() shows a link as a link, so it is
// refused rather than followed.
FolderCheck privateFolder(const std::filesystem::path& folder, bool create) {
    FolderCheck check;
    struct stat info {};
    if(::lstat(folder.c_str(), &info) != 0) {
        if(errno != ENOENT) return {std::strerror(errno)};
        if(!create) return {"does not exist"};
        makeFolders(folder.parent_path());
        if(auto reason = checkParentFolder(folder.parent_path().empty() ? "." : folder.parent_path()); !reason.empty()) {
            return {"is inside a folder that " + reason};
        }
        if(::mkdir(folder.c_str(), 0700) == 0) {
            // EEXIST means the name appeared after the first lstat(); it then goes through the
            // same checks as a folder that was there from the start.
            check.created = true;
        } else if(errno != EEXIST) {
            return {std::string("cannot be made: ") + std::strerror(errno)};
        }
        if(::lstat(folder.c_str(), &info) != 0) return {std::strerror(errno)};
    }
    if(S_ISLNK(info.st_mode)) return {"is a link, not a folder"};
    if(!S_ISDIR(info.st_mode)) return {"is not a folder"};
    if(info.st_uid != ::geteuid()) return {"belongs to another user"};
    if((info.st_mode & 077) != 0) return {"is open to other users (mode " + modeText(info.st_mode) + ")"};
    if(!check.created) {
        if(auto reason = checkParentFolder(folder.parent_path().empty() ? "." : folder.parent_path()); !reason.empty()) {
            return {"is inside a folder that " + reason};
        }
    }
    return check;
}

// Whether `mark` is a cache directory tag this user wrote: a regular file (not a link) of ours with the signature.
bool markedByUs(const std::filesystem::path& mark) {
    // O_NONBLOCK keeps the open from hanging on a FIFO. Type and owner are read from the open
    // descriptor, so they describe the same file the signature is read from.
    const int fd = ::open(mark.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if(fd < 0) return false;
    struct stat info {};
    std::array<char, CACHE_TAG_SIGNATURE.size()> head{};
    const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid();
    const bool signed_ = regular && ::read(fd, head.data(), head.size()) == static_cast<ssize_t>(head.size());
    ::close(fd);
    return signed_ && std::string_view(head.data(), head.size()) == CACHE_TAG_SIGNATURE;
}

}  // namespace private_files_detail

struct NewFile::State {
    std::filesystem::path target;     // the name once committed
    std::filesystem::path temporary;  // Replace: the name written under until then
    std::string what;
    NewFilePlacement placement = NewFilePlacement::Unique;
    int fd = -1;
    bool committed = false;
    // Declared before `out`, so it is destroyed after the stream that points to it.
    std::unique_ptr<private_files_detail::DescriptorBuffer> buffer;
    std::unique_ptr<std::ostream> out;

    // The name that exists on disk before commit(), and so the one the destructor removes.
    const std::filesystem::path& created() const {
        return placement == NewFilePlacement::Replace ? temporary : target;
    }
};

// Unique tries `path` itself, then up to 15 names with a random part, and stores the one that
// worked as the target, so path() may differ from what was asked for. Replace leaves a file at
// `path` untouched until commit().
NewFile::NewFile(const std::filesystem::path& path, NewFilePlacement placement, std::string_view what) : state(std::make_unique<State>()) {
    using namespace private_files_detail;
    state->target = path;
    state->what = what;
    state->placement = placement;
    if(path.filename().empty()) newFileError(what, path, "no file name");
    for(int attempt = 0; attempt < NEW_FILE_ATTEMPTS; ++attempt) {
        std::filesystem::path candidate;
        if(placement == NewFilePlacement::Replace) {
            candidate = temporaryBeside(path);
        } else {
            candidate = attempt == 0 ? path : withRandomPart(path);
        }
        const int fd = ::open(candidate.c_str(), NEW_FILE_FLAGS, 0600);
        if(fd >= 0) {
            state->fd = fd;
            (placement == NewFilePlacement::Replace ? state->temporary : state->target) = candidate;
            return;
        }
        // Only a taken name is worth another try; other errors, such as a missing folder, end the
        // attempt at once.
        if(errno != EEXIST) newFileError(what, path, std::strerror(errno));
    }
    newFileError(what, path, "no free name beside it");
}

NewFile::~NewFile() {
    // Also runs after commit() threw. The descriptor is already -1 if commit() got as far as
    // closing it, so it is not closed twice, and the unfinished file still goes.
    if(state->committed) return;
    if(state->fd >= 0) ::close(state->fd);
    ::unlink(state->created().c_str());
}

int NewFile::fd() const {
    return state->fd;
}

const std::filesystem::path& NewFile::path() const {
    return state->target;
}

void NewFile::write(const void* data, std::size_t size) {
    using namespace private_files_detail;
    if(state->fd < 0) newFileError(state->what, state->target, "the file is closed");
    const auto* bytes = static_cast<const char*>(data);
    // The system may take fewer bytes than asked: if 4 of 10 are accepted, the next round offers
    // the other 6. These bytes go straight to the file, ahead of text still buffered in stream().
    while(size > 0) {
        const ssize_t n = ::write(state->fd, bytes, size);
        if(n < 0 && errno == EINTR) continue;
        if(n <= 0) newFileError(state->what, state->target, n < 0 ? std::strerror(errno) : "nothing written");
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
}

std::ostream& NewFile::stream() {
    using namespace private_files_detail;
    if(!state->out) {
        state->buffer = std::make_unique<DescriptorBuffer>(*this);
        state->out = std::make_unique<std::ostream>(state->buffer.get());
    }
    return *state->out;
}

// The order matters: buffered text is flushed while the descriptor is open, closing can still
// report an error, and only then does rename() replace the target. If a step fails, `committed`
// stays false and the destructor deletes the file.
void NewFile::commit() {
    using namespace private_files_detail;
    if(state->committed) return;
    if(state->out) {
        state->out->flush();
        if(!*state->out) newFileError(state->what, state->target, std::string("cannot write: ") + std::strerror(errno));
    }
    const int fd = std::exchange(state->fd, -1);
    if(::close(fd) != 0) newFileError(state->what, state->target, std::strerror(errno));
    if(state->placement == NewFilePlacement::Replace && ::rename(state->temporary.c_str(), state->target.c_str()) != 0) {
        newFileError(state->what, state->target, std::strerror(errno));
    }
    state->committed = true;
}

std::filesystem::path writeNewFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes, NewFilePlacement placement, std::string_view what) {
    NewFile file(path, placement, what);
    file.write(bytes.data(), bytes.size());
    file.commit();
    return file.path();
}

std::filesystem::path writeNewFile(const std::filesystem::path& path, std::string_view text, NewFilePlacement placement, std::string_view what) {
    return writeNewFile(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), placement, what);
}

std::string randomHex(std::size_t digits) {
    // Each byte gives two digits, so 5 digits take 3 bytes, become 6 characters and are cut to 5
    // at the end.
    std::vector<unsigned char> bytes((digits + 1) / 2);
    std::size_t filled = 0;
    while(filled < bytes.size()) {
        const ssize_t n = ::getrandom(bytes.data() + filled, bytes.size() - filled, 0);
        if(n < 0 && errno == EINTR) continue;
        if(n < 0) throw std::runtime_error(std::string("No random numbers from the system: ") + std::strerror(errno));
        filled += static_cast<std::size_t>(n);
    }
    static constexpr char HEX[] = "0123456789abcdef";
    std::string text;
    for(const auto byte : bytes) {
        text += HEX[byte >> 4];
        text += HEX[byte & 15];
    }
    text.resize(digits);
    return text;
}

std::string checkParentFolder(const std::filesystem::path& folder) {
    using namespace private_files_detail;
    struct stat info {};
    // stat() follows links, unlike the check in privateFolder(), so a linked parent is judged by
    // the folder it leads to.
    if(::stat(folder.c_str(), &info) != 0) return std::strerror(errno);
    if(!S_ISDIR(info.st_mode)) return "is not a folder";
    if(info.st_uid != ::geteuid() && info.st_uid != 0) return "belongs to another user";
    // Group write is taken as the user's own where the group is the user's own primary group (user private groups).
    const bool othersWrite = (info.st_mode & S_IWOTH) != 0 || ((info.st_mode & S_IWGRP) != 0 && info.st_gid != ::getegid());
    // In a sticky folder, other users cannot rename or delete an entry they do not own. A
    // root-owned folder with mode 1777 therefore passes, while 0777 is refused.
    if(othersWrite && (info.st_mode & S_ISVTX) == 0) return "other users may write (mode " + modeText(info.st_mode) + ", not sticky)";
    return {};
}

std::string checkPrivateFolder(const std::filesystem::path& folder, bool create) {
    using namespace private_files_detail;
    return privateFolder(folder, create).reason;
}

std::string prepareCacheFolder(const std::filesystem::path& cache, bool create) {
    using namespace private_files_detail;
    const auto check = privateFolder(cache, create);
    if(!check.reason.empty()) return check.reason;
    const auto mark = cache / CACHE_FOLDER_MARK;
    // Only a folder made just now gets the mark. One that was there before must already carry it,
    // so a folder with other contents is not taken for a cache.
    if(check.created) {
        const int fd = ::open(mark.c_str(), NEW_FILE_FLAGS, 0600);
        if(fd >= 0) {
            const std::string text = std::string(CACHE_TAG_SIGNATURE) + "\n# A cache folder of vantrel: what it holds may be removed at any time.\n";
            const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
            if(::close(fd) != 0 || !written) return "cannot be marked as a cache";
        }
    }
    if(!markedByUs(mark)) {
        return std::string("is not a cache folder vantrel made (it has no ") + CACHE_FOLDER_MARK + " of its own); remove it or choose another folder";
    }
    return {};
}

}  // namespace vnt
