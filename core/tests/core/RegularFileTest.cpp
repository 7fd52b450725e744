/*
 * Checks that reading a file under a byte limit returns its content, or fails with an error naming
 * the path and the reason. Each test works in a folder made before it and removed after it, and
 * refusals are compared as whole messages.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "vantrel/core/RegularFile.hpp"

namespace {

namespace fs = std::filesystem;

// Returns "" when the read succeeds, so a refusal that fails to happen shows up as a text
// mismatch; exceptions not derived from runtime_error pass through to the test.
std::string regularFileFailure(const fs::path& path, std::uint64_t maxBytes) {
    try {
        vnt::readRegularFile(path, maxBytes, "Cannot read test file");
    } catch(const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

class RegularFile : public ::testing::Test {
   protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's folder.
        folder = fs::temp_directory_path() / ("vantrel-regular-file-" + std::to_string(::getpid()));
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    fs::path folder;
};

TEST_F(RegularFile, ReadsAFileUpToItsLimit) {
    std::ofstream(folder / "ten", std::ios::binary) << "0123456789";
    // The limit is inclusive: ten bytes pass with a limit of 10, while the eleven-byte file below
    // is refused.
    EXPECT_EQ(vnt::readRegularTextFile(folder / "ten", 10, "Cannot read test file"), "0123456789");
    EXPECT_EQ(vnt::readRegularFile(folder / "ten", 10, "Cannot read test file").size(), 10u);
}

// Each is refused before anything is read: a device would read forever, a FIFO
// without a writer would block the open, a large file would be allocated whole.
TEST_F(RegularFile, RefusesWhatIsNoRegularFileOrTooLarge) {
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
    std::ofstream(folder / "eleven", std::ios::binary) << "0123456789a";
    const struct {
        fs::path path;
        std::string reason;
    } cases[] = {
        {"/dev/zero", "a device, not a regular file"},
        {folder / "fifo", "a FIFO, not a regular file"},
        {folder, "a folder, not a regular file"},
        {folder / "eleven", "larger than 10 bytes (it holds 11)"},
        {folder / "missing", "No such file or directory"},
    };
    for(const auto& c : cases) {
        EXPECT_EQ(regularFileFailure(c.path, 10), "Cannot read test file '" + c.path.string() + "': " + c.reason) << c.path;
    }
}

}  // namespace
