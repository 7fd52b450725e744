/*
 * Checks the tar writer and reader against each other, against fixed header bytes and against
 * Python's tarfile module. Helpers build byte vectors and turn a reader exception into its
 * message, so a test can compare the exact wording. The in-memory tests write an archive,
 * sometimes damage it, and read it back. The Python tests pass archives and scripts through
 * temporary files, which have to be closed before the interpreter starts, and they are skipped
 * when python3 cannot import tarfile.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "vantrel/core/Tar.hpp"

namespace {

using vnt::utility::TarEntry;

std::vector<std::uint8_t> bytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

// Deterministic filler: byte i is (i * 131 + 7) mod 256, so it starts 7, 138, 13. The Python
// script in PythonTarfileReadsWhatWeWrite repeats this formula, so the two must change together.
std::vector<std::uint8_t> pattern(std::size_t size) {
    std::vector<std::uint8_t> data(size);
    for(std::size_t i = 0; i < size; ++i) data[i] = static_cast<std::uint8_t>((i * 131 + 7) & 0xff);
    return data;
}

// Returns the text of the std::runtime_error that readTar throws, or "(no error)" when the archive
// is accepted. An exception of an unrelated type is not caught here and fails the calling test.
std::string readMessage(const std::vector<std::uint8_t>& archive) {
    try {
        vnt::utility::readTar(archive);
    } catch(const std::runtime_error& e) {
        return e.what();
    }
    return "(no error)";
}

// The exit status is zero only if the shell finds python3 and the import works, so a missing
// interpreter and a missing module both lead to a skip.
bool havePython() {
    return std::system("python3 -c 'import tarfile' >/dev/null 2>&1") == 0;
}

// Builds a path without creating the file. The process id keeps test processes that run at the
// same time from overwriting each other's files.
std::filesystem::path tempPath(const std::string& name) {
    return std::filesystem::temp_directory_path() / ("vantrel-tar-test-" + std::to_string(::getpid()) + "-" + name);
}

// Binary mode keeps the bytes as they are. A file that cannot be opened yields an empty vector,
// not an exception.
std::vector<std::uint8_t> readFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST(Tar, RoundTripsFilesOfEverySizeInOrder) {
    std::vector<TarEntry> entries;
    // The sizes surround tar's 512-byte block: 0 has no data block, 511 needs one byte of padding,
    // 512 fills a block exactly and 513 spills into a second one.
    for(std::size_t size : {0u, 1u, 511u, 512u, 513u, 10000u}) entries.push_back({"file-" + std::to_string(size) + ".bin", pattern(size)});
    // 100 characters fill the header's name field completely, leaving no room for a terminating
    // NUL, so the reader must stop at the field's end.
    entries.push_back({std::string(100, 'n'), bytesOf("longest name")});
    entries.push_back({"dir/inside.json", bytesOf("{}")});

    const auto archive = vnt::utility::writeTar(entries);
    // Tar output is padded to whole records of 20 blocks, 20 * 512 = 10240 bytes.
    EXPECT_EQ(archive.size() % 10240, 0u);
    const auto back = vnt::utility::readTar(archive);
    // Fatal on purpose: the loop below indexes back with the positions of entries.
    ASSERT_EQ(back.size(), entries.size());
    for(std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(back[i].name, entries[i].name);
        EXPECT_EQ(back[i].data, entries[i].data);
    }
}

TEST(Tar, OutputDependsOnTheEntriesAlone) {
    const std::vector<TarEntry> entries{{"a.json", bytesOf("[1]")}, {"b.bin", pattern(700)}};
    const auto first = vnt::utility::writeTar(entries);
    EXPECT_EQ(first, vnt::utility::writeTar(entries));
    // ustar header: magic, version, mode, owner and a zero modification time.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&first[257]), 6), std::string("ustar\0", 6));
    // The two version digits directly follow the six magic bytes at 257 to 262 and have no
    // terminator.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&first[263]), 2), "00");
    // The mode field starts at byte 100 and holds seven octal digits. The byte after them is not
    // compared.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&first[100]), 7), "0000644");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&first[108]), 7), "0000000");
    // The modification time starts at byte 136. Eleven zero digits mean the clock does not leak
    // into the output, which the equality check above could miss when both writes fall within the
    // same second.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&first[136]), 11), "00000000000");
}

// Names the writer cannot represent raise std::invalid_argument, whereas a bad archive on the
// reading side raises std::runtime_error.
TEST(Tar, RefusesNamesItCannotStore) {
    EXPECT_THROW(vnt::utility::writeTar({{"", {}}}), std::invalid_argument);
    EXPECT_THROW(vnt::utility::writeTar({{std::string(101, 'x'), {}}}), std::invalid_argument);
    // The explicit length 3 keeps the embedded NUL in the string. In a header a NUL ends the name,
    // so this one would come back as "a".
    EXPECT_THROW(vnt::utility::writeTar({{std::string("a\0b", 3), {}}}), std::invalid_argument);
}

TEST(Tar, RejectsMalformedArchivesWithClearErrors) {
    // Layout used by the cases below: a 512-byte header at offset 0, then 1000 data bytes padded
    // to 1024, then zero blocks.
    const auto good = vnt::utility::writeTar({{"payload.bin", pattern(1000)}});

    auto badChecksum = good;
    // Byte 0 belongs to the name. Changing it alters the header's byte sum while the stored
    // checksum stays the same.
    badChecksum[0] = 'X';
    EXPECT_EQ(readMessage(badChecksum), "Malformed tar archive: header checksum mismatch at offset 0");

    // Keeps the whole header but only 600 of the 1000 data bytes, so the name and size are
    // readable and the message can name the entry.
    std::vector<std::uint8_t> truncated(good.begin(), good.begin() + 512 + 600);
    EXPECT_EQ(readMessage(truncated), "Malformed tar archive: entry 'payload.bin' at offset 0 is truncated");

    std::vector<std::uint8_t> shortHeader(good.begin(), good.begin() + 300);
    EXPECT_EQ(readMessage(shortHeader), "Malformed tar archive: truncated header at offset 0");

    EXPECT_EQ(readMessage({}), "Malformed tar archive: no entries");
    // Zero blocks mark the end of an archive, so this one ends before its first entry and gets the
    // same message as empty input.
    EXPECT_EQ(readMessage(std::vector<std::uint8_t>(10240, 0)), "Malformed tar archive: no entries");
    // The letter x is not an octal digit, so the checksum field fails to parse before any sums are
    // compared.
    EXPECT_EQ(readMessage(std::vector<std::uint8_t>(1024, 'x')), "Malformed tar archive: bad checksum field in the header at offset 0");
    // 0x1f 0x8b is the gzip signature. Four bytes are also too short for a header, so the
    // signature has to be tested before the length to give this message.
    EXPECT_EQ(readMessage({0x1f, 0x8b, 0x08, 0x00}), "Cannot read tar archive: the data is gzip-compressed; decompress it first");

    // The writer accepts both names because they differ as text. The reader drops the leading
    // "./", and then they collide.
    auto twice = vnt::utility::writeTar({{"same", bytesOf("1")}, {"./same", bytesOf("2")}});
    EXPECT_EQ(readMessage(twice), "Malformed tar archive: two entries are named 'same'");

    // A size field with a stray character (checksum fixed up, so only the size is wrong).
    auto badSize = good;
    // The size field starts at byte 124, so this replaces its fourth digit.
    badSize[124 + 3] = 'z';
    unsigned sum = 0;
    // The tar checksum adds up the 512 header bytes, counting its own eight bytes, 148 to 155, as
    // spaces.
    for(int i = 0; i < 512; ++i) sum += (i >= 148 && i < 156) ? ' ' : badSize[i];
    // Writes six octal digits and a NUL into bytes 148 to 154. Byte 155 keeps what the writer put
    // there.
    std::snprintf(reinterpret_cast<char*>(&badSize[148]), 7, "%06o", sum);
    EXPECT_EQ(readMessage(badSize), "Malformed tar archive: bad size field in the header at offset 0");
}

TEST(Tar, PythonTarfileReadsWhatWeWrite) {
    if(!havePython()) GTEST_SKIP() << "python3 is not available";
    const auto path = tempPath("ours.tar");
    const auto archive = vnt::utility::writeTar({{"metadata.json", bytesOf("{\"a\": 1}")}, {"big.bin", pattern(5000)}, {"empty", {}}});
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before Python opens it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(archive.data()), static_cast<std::streamsize>(archive.size()));
    // A failed assert ends Python with a non-zero exit status, which is how a mismatch reaches the
    // test.
    const std::string script =
        "import sys, tarfile\n"
        "with tarfile.open(sys.argv[1]) as t:\n"
        "    ms = t.getmembers()\n"
        "    assert [m.name for m in ms] == ['metadata.json', 'big.bin', 'empty'], ms\n"
        "    assert all(m.isfile() and m.mtime == 0 and m.uid == 0 and m.gid == 0 and m.mode == 0o644 for m in ms)\n"
        "    assert t.extractfile('metadata.json').read() == b'{\"a\": 1}'\n"
        "    data = t.extractfile('big.bin').read()\n"
        "    assert data == bytes(((i * 131 + 7) & 0xff) for i in range(5000))\n"
        "    assert t.extractfile('empty').read() == b''\n";
    const auto scriptPath = tempPath("check.py");
    std::ofstream(scriptPath) << script;
    EXPECT_EQ(std::system(("python3 " + scriptPath.string() + " " + path.string()).c_str()), 0);
    std::filesystem::remove(path);
    std::filesystem::remove(scriptPath);
}

TEST(Tar, ReadsPaxAndGnuArchivesOfPythonTarfile) {
    if(!havePython()) GTEST_SKIP() << "python3 is not available";
    // 124 characters without a slash: too long for the 100-byte name field, and with no place to
    // split it into ustar's prefix. PAX and GNU store such a name in an extra record, so the USTAR
    // run uses short.txt instead.
    const std::string longName = std::string(120, 'L') + ".txt";
    for(const char* format : {"PAX_FORMAT", "GNU_FORMAT", "USTAR_FORMAT"}) {
        const auto path = tempPath(std::string(format) + ".tar");
        const auto scriptPath = tempPath("make.py");
        std::ofstream(scriptPath) << "import io, sys, tarfile\n"
                                     "def add(t, name, data):\n"
                                     "    info = tarfile.TarInfo(name); info.size = len(data); t.addfile(info, io.BytesIO(data))\n"
                                     "long = sys.argv[3] if sys.argv[2] != 'USTAR_FORMAT' else 'short.txt'\n"
                                     "with tarfile.open(sys.argv[1], 'w', format=getattr(tarfile, sys.argv[2])) as t:\n"
                                     "    d = tarfile.TarInfo('adir'); d.type = tarfile.DIRTYPE; t.addfile(d)\n"
                                     "    add(t, './dotted.json', b'[1, 2]')\n"
                                     "    add(t, long, b'x' * 700)\n"
                                     "    add(t, 'caf\\u00e9.bin', b'\\x00\\xff')\n";
        ASSERT_EQ(std::system(("python3 " + scriptPath.string() + " " + path.string() + " " + format + " " + longName).c_str()), 0);
        const auto entries = vnt::utility::readTar(readFile(path));
        // The script adds four members, but the directory is not returned. The extra long-name
        // records must not appear as entries either.
        ASSERT_EQ(entries.size(), 3u) << format;
        EXPECT_EQ(entries[0].name, "dotted.json");
        EXPECT_EQ(entries[0].data, bytesOf("[1, 2]"));
        EXPECT_EQ(entries[1].name, std::string(format) == "USTAR_FORMAT" ? "short.txt" : longName) << format;
        EXPECT_EQ(entries[1].data, std::vector<std::uint8_t>(700, 'x'));
        // The UTF-8 bytes of the é that the Python script writes as an escape.
        EXPECT_EQ(entries[2].name, "caf\xc3\xa9.bin") << format;
        // The extra parentheses keep the preprocessor from splitting the macro argument at the
        // comma inside the braces.
        EXPECT_EQ(entries[2].data, (std::vector<std::uint8_t>{0x00, 0xff}));
        std::filesystem::remove(path);
        std::filesystem::remove(scriptPath);
    }
}

}  // namespace
