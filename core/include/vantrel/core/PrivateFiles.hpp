#pragma once

// Every file the library creates, and every folder it keeps files in, goes
// through here. A folder that another account may write (a shared /tmp, a
// group folder, a recording folder on a shared disk) lets that account plant a
// link at a name known in advance, so that opening the name with truncation
// overwrites whatever the link points at, or plant a folder the library would
// take for its own. So a new file is only ever created exclusively
// (O_CREAT|O_EXCL|O_NOFOLLOW, mode 0600), and a folder is used only once it is
// known to be this user's and closed to everyone else.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

namespace vnt {

/// How a new file reaches its name.
enum class NewFilePlacement {
    /// Created at the name itself; when the name is taken (a file, a planted link), at the name with a random part
    /// before its extension. For names the library makes up (crash dumps), which must never replace anything.
    Unique,
    /// Written as a temporary file beside the name and renamed onto it once complete: a file (or a link) already
    /// there is replaced, never written through. For names a caller chose (recordings, calibration files).
    Replace,
};

/**
 * A file being created, by descriptor. Nothing is ever written through a name
 * someone else made: the descriptor is of a file this call created. A file not
 * committed is removed when the object goes.
 */
class NewFile {
   public:
    /// @throws std::runtime_error "<what> '<path>': <reason>", e.g. "Cannot write crash dump"
    NewFile(const std::filesystem::path& path, NewFilePlacement placement, std::string_view what);
    ~NewFile();
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    int fd() const;
    /// The name the file has once committed (for Unique, the name it got).
    const std::filesystem::path& path() const;
    /// Writes all of `size` bytes at the file's position. @throws std::runtime_error
    void write(const void* data, std::size_t size);
    /// A buffered stream into the file, for writers that stream; flushed by commit().
    std::ostream& stream();
    /// Flushes, closes and (Replace) renames the file onto its name. @throws std::runtime_error
    void commit();

   private:
    struct State;
    std::unique_ptr<State> state;
};

/// Creates the file at `path` with `bytes` as a whole and returns the name it got. @throws std::runtime_error
std::filesystem::path writeNewFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes, NewFilePlacement placement, std::string_view what);
std::filesystem::path writeNewFile(const std::filesystem::path& path, std::string_view text, NewFilePlacement placement, std::string_view what);

/// A random lower-case hexadecimal text of `digits` digits from the system's random source.
std::string randomHex(std::size_t digits);

/**
 * Checks, and with `create` makes, a folder only this user can change: a
 * folder (not a link) owned by this user, with no permission bits for group
 * or others, inside a parent that no other account can rename it out of
 * (owned by this user or root, writable by others only with the sticky bit).
 * A folder made here gets mode 0700 (its missing parents too); an existing one
 * is never changed, only refused.
 *
 * Returns an empty text when the folder is fit, else why it is not (for a
 * message: "belongs to another user", "is open to other users (mode 0755)", …);
 * a folder that does not exist without `create` gives "does not exist".
 */
std::string checkPrivateFolder(const std::filesystem::path& folder, bool create);

/**
 * Checks that `folder` may hold a folder of the library's own: a folder owned
 * by this user or root that other accounts cannot write, or can only with the
 * sticky bit set (so they cannot rename or remove what it holds). Returns an
 * empty text when it may, else why not; the folder is never changed.
 */
std::string checkParentFolder(const std::filesystem::path& folder);

/// The name of the mark in a cache folder the library made (the cache directory tag backup tools know).
inline constexpr const char* CACHE_FOLDER_MARK = "CACHEDIR.TAG";

/**
 * The cache folder `cache`, a folder of the library's own: made private
 * (checkPrivateFolder) and marked with CACHE_FOLDER_MARK when it does not
 * exist and `create` is set; an existing one is used only when it is private
 * and carries the mark, so a folder of the user's (or another account's) that
 * happens to have the name is never taken, filled or emptied as a cache. Its
 * parent must pass checkParentFolder. Returns an empty text when it is fit,
 * else why not.
 */
std::string prepareCacheFolder(const std::filesystem::path& cache, bool create);

}  // namespace vnt
