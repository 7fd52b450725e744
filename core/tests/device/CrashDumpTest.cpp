/*
 * Checks that crash dumps survive being written to a tar archive and read back, and that damaged
 * archives are refused with an exact message. An archive holds metadata.json, extra.json and then
 * the payload of its platform: JSON reports for ZQV2, a binary file for ZQV4. The samples share
 * the fields set by fillBase(), and loading picks the class from the platform named in the
 * metadata. The malformed cases are put together member by member, so that each one fails at a
 * chosen step. The last two tests cover the limit on JSON nesting.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "JsonNesting.hpp"
#include "vantrel/core/JsonDepth.hpp"
#include "vantrel/core/Tar.hpp"
#include "vantrel/device/CrashDump.hpp"

namespace {

using json = nlohmann::json;
using vnt::CrashDump;
using vnt::CrashDumpZQV2;
using vnt::CrashDumpZQV4;
using vnt::utility::TarEntry;

std::vector<std::uint8_t> bytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

// The process id separates parallel runs, but tests within one run must choose different names.
std::filesystem::path tempPath(const std::string& name) {
    return std::filesystem::temp_directory_path() / ("vantrel-crashdump-test-" + std::to_string(::getpid()) + "-" + name);
}

// Gives the fields common to both platforms a value other than their default, so a field lost on
// the way shows up in expectSameBase(). A new common field has to be added in both places.
void fillBase(CrashDump& dump) {
    dump.vantrelVersion = "3.1.0-rc.2+abc";
    dump.vantrelVersionMajor = "3";
    dump.vantrelVersionMinor = "1";
    dump.vantrelVersionPatch = "0";
    dump.vantrelVersionPreReleaseType = "rc";
    dump.vantrelVersionPreReleaseVersion = "2";
    dump.vantrelVersionBuildInfo = "abc";
    dump.vantrelCommitHash = "0123456789abcdef";
    dump.vantrelCommitDatetime = "2026-01-02 03:04:05 +0000";
    dump.vantrelBuildDatetime = "2026-01-03 00:00:00 +0000";
    dump.vantrelDeviceVersion = "dev-1";
    dump.vantrelBootloaderVersion = "0.0.28";
    dump.vantrelDeviceZQV3Version = "zqv3-1";
    dump.vantrelDeviceZQV4Version = "zqv4-1";
    dump.osPlatform = "Linux";
    dump.crashdumpTimestamp = "2026-01-04T05:06:07Z";
    dump.deviceId = "EMULATED-0000000001";
    // The note is "café" in UTF-8, and the nested list mixes an integer, a fraction, null and a
    // boolean, so text encoding and value types are both put to the test.
    dump.extra = {{"note", "caf\xc3\xa9"}, {"count", 3}, {"nested", {{"list", {1, 2.5, nullptr, true}}}}};
}

// Compares the common fields only, so dumps of different platforms can be compared; callers check
// the payload themselves. EXPECT instead of ASSERT lists all differing fields in one run.
void expectSameBase(const CrashDump& a, const CrashDump& b) {
    EXPECT_EQ(a.vantrelVersion, b.vantrelVersion);
    EXPECT_EQ(a.vantrelVersionMajor, b.vantrelVersionMajor);
    EXPECT_EQ(a.vantrelVersionMinor, b.vantrelVersionMinor);
    EXPECT_EQ(a.vantrelVersionPatch, b.vantrelVersionPatch);
    EXPECT_EQ(a.vantrelVersionPreReleaseType, b.vantrelVersionPreReleaseType);
    EXPECT_EQ(a.vantrelVersionPreReleaseVersion, b.vantrelVersionPreReleaseVersion);
    EXPECT_EQ(a.vantrelVersionBuildInfo, b.vantrelVersionBuildInfo);
    EXPECT_EQ(a.vantrelCommitHash, b.vantrelCommitHash);
    EXPECT_EQ(a.vantrelCommitDatetime, b.vantrelCommitDatetime);
    EXPECT_EQ(a.vantrelBuildDatetime, b.vantrelBuildDatetime);
    EXPECT_EQ(a.vantrelDeviceVersion, b.vantrelDeviceVersion);
    EXPECT_EQ(a.vantrelBootloaderVersion, b.vantrelBootloaderVersion);
    EXPECT_EQ(a.vantrelDeviceZQV3Version, b.vantrelDeviceZQV3Version);
    EXPECT_EQ(a.vantrelDeviceZQV4Version, b.vantrelDeviceZQV4Version);
    EXPECT_EQ(a.osPlatform, b.osPlatform);
    EXPECT_EQ(a.crashdumpTimestamp, b.crashdumpTimestamp);
    EXPECT_EQ(a.deviceId, b.deviceId);
    EXPECT_EQ(a.extra, b.extra);
}

// A report with values at the integer limits, followed by an untouched one, so that full and
// default content are both stored.
CrashDumpZQV2 sampleZQV2() {
    CrashDumpZQV2 dump;
    fillBase(dump);
    CrashDumpZQV2::CrashReport report;
    report.processor = vnt::ProcessorType::LEON_MSS;
    report.errorSource = "assert";
    report.crashedThreadId = 7;
    // The largest unsigned 32-bit value. One more, 4294967296, is refused in the malformed cases
    // below.
    report.errorSourceInfo.assertContext = {"main.cpp", "run", 4294967295u};
    report.errorSourceInfo.trapContext = {13, 0xdeadbeef, "illegal instruction"};
    report.errorSourceInfo.errorId = 42;
    CrashDumpZQV2::CrashReport::ThreadCallstack thread;
    thread.threadId = 7;
    thread.threadName = "camera";
    thread.threadStatus = "running";
    thread.stackBottom = 0x1000;
    thread.stackTop = 0x2000;
    thread.stackPointer = 0x1800;
    thread.instructionPointer = 0x400000;
    thread.callStack = {{1, 2, 3, "frame one"}, {4, 5, 6, "frame two"}};
    // The second thread is default-constructed: empty names and an empty call stack must also come
    // back, and the order must hold.
    report.threadCallstack = {thread, {}};
    report.prints = {"line one", "line two"};
    report.uptimeNs = 18446744073709551615ull;
    report.timerRaw = 123456789012345ull;
    // Has the highest and the lowest of 64 bits set. A double keeps 53 significant bits and would
    // lose the lowest one.
    report.statusFlags = 0x8000000000000001ull;
    dump.crashReports.crashReports = {report, CrashDumpZQV2::CrashReport{}};
    dump.crashReports.vantrelCommitHash = "0123456789abcdef";
    dump.crashReports.deviceId = "EMULATED-0000000001";
    return dump;
}

CrashDumpZQV4 sampleZQV4(std::string filename = "core.1234.gz") {
    CrashDumpZQV4 dump;
    fillBase(dump);
    dump.filename = std::move(filename);
    // The factor 17 is odd, so the bytes run through all 256 values before repeating. 3000 is not
    // a multiple of tar's 512-byte blocks: the last block holds 440 bytes and 72 of padding, which
    // must not come back as data.
    for(int i = 0; i < 3000; ++i) dump.data.push_back(static_cast<std::uint8_t>(i * 17));
    return dump;
}

std::vector<TarEntry> membersOf(const CrashDump& dump) {
    return vnt::utility::readTar(dump.toBytes());
}

// Turns the outcome of a load into text. An archive that is wrongly accepted yields "(no error)",
// which matches no expected message and so fails the comparison.
std::string loadMessage(const std::vector<std::uint8_t>& bytes) {
    try {
        CrashDump::fromBytes(bytes);
    } catch(const std::exception& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(CrashDump, NewDumpsAreEmpty) {
    CrashDumpZQV2 zqv2;
    CrashDumpZQV4 zqv4;
    // The casts give the list a single element type, as the two pointers have different ones.
    for(const CrashDump* dump : {static_cast<const CrashDump*>(&zqv2), static_cast<const CrashDump*>(&zqv4)}) {
        expectSameBase(*dump, CrashDumpZQV4());
        // Extra data starts as an empty object and not as null, so keys can be added at once and
        // extra.json holds {}.
        EXPECT_EQ(dump->extra, json::object());
        EXPECT_EQ(dump->getCrashDumpVersion(), "1.0");
    }
    EXPECT_EQ(zqv2.getPlatform(), vnt::Platform::ZQV2);
    EXPECT_EQ(zqv4.getPlatform(), vnt::Platform::ZQV4);
    EXPECT_TRUE(zqv2.crashReports.crashReports.empty());
    EXPECT_EQ(CrashDumpZQV2::CrashReport{}.processor, vnt::ProcessorType::LEON_CSS);
    EXPECT_TRUE(zqv4.data.empty());
    EXPECT_EQ(zqv4.filename, "");
}

// Loads through the base class and compares the common fields, the reports, and finally the bytes
// of a second save, which would expose a change the field checks miss.
TEST(CrashDump, ZQV2RoundTripsThroughBytes) {
    const auto dump = sampleZQV2();
    auto loaded = CrashDump::fromBytes(dump.toBytes());
    ASSERT_NE(loaded, nullptr);
    auto* zqv2 = dynamic_cast<CrashDumpZQV2*>(loaded.get());
    ASSERT_NE(zqv2, nullptr);
    expectSameBase(*zqv2, dump);
    EXPECT_EQ(zqv2->crashReports, dump.crashReports);
    // Spelled out as a number, so the check does not depend on the comparison operator of the
    // reports.
    EXPECT_EQ(zqv2->crashReports.crashReports[0].uptimeNs, 18446744073709551615ull);
    EXPECT_EQ(zqv2->toBytes(), dump.toBytes());
}

TEST(CrashDump, ZQV4RoundTripsThroughBytes) {
    // The empty name is a case of its own: the payload needs some name in the archive and goes
    // under data.bin, yet the loaded dump must show an empty filename again.
    for(const std::string& filename : {std::string("core.1234.gz"), std::string()}) {
        const auto dump = sampleZQV4(filename);
        auto loaded = CrashDump::fromBytes(dump.toBytes());
        auto* zqv4 = dynamic_cast<CrashDumpZQV4*>(loaded.get());
        ASSERT_NE(zqv4, nullptr);
        expectSameBase(*zqv4, dump);
        EXPECT_EQ(zqv4->data, dump.data);
        EXPECT_EQ(zqv4->filename, filename);
        const auto members = membersOf(dump);
        // An assertion, since members[2] is read below.
        ASSERT_EQ(members.size(), 3u);
        EXPECT_EQ(members[2].name, filename.empty() ? "data.bin" : filename);
        EXPECT_EQ(members[2].data, dump.data);
    }
}

// Fixes the order and the names of the members, which other readers of the archive can rely on,
// and looks at the JSON directly instead of through the loader.
TEST(CrashDump, ArchiveHoldsMetadataExtraAndPlatformFilesInOrder) {
    const auto members = membersOf(sampleZQV2());
    ASSERT_EQ(members.size(), 3u);
    EXPECT_EQ(members[0].name, "metadata.json");
    EXPECT_EQ(members[1].name, "extra.json");
    EXPECT_EQ(members[2].name, "crash_reports.json");
    const auto metadata = json::parse(members[0].data);
    EXPECT_EQ(metadata["platform"], "ZQV2");
    EXPECT_EQ(metadata["crashdumpVersion"], "1.0");
    EXPECT_EQ(metadata["deviceId"], "EMULATED-0000000001");
    EXPECT_EQ(json::parse(members[1].data), sampleZQV2().extra);
}

TEST(CrashDump, SerialisationIsDeterministic) {
    const auto a = sampleZQV2();
    const auto b = sampleZQV2();
    // Saving twice must not differ, so nothing like the current time may enter the archive. The
    // next check asks the same of two objects built separately.
    EXPECT_EQ(a.toBytes(), a.toBytes());
    EXPECT_EQ(a.toBytes(), b.toBytes());

    const auto path = tempPath("det.tar");
    a.toTar(path);
    // Binary mode keeps line-end translation out of the comparison with toBytes().
    std::ifstream file(path, std::ios::binary);
    std::vector<std::uint8_t> onDisk{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    EXPECT_EQ(onDisk, a.toBytes());
    std::filesystem::remove(path);
}

TEST(CrashDump, LoadChoosesTheClassFromTheMetadata) {
    const auto zqv2Path = tempPath("zqv2.tar");
    const auto zqv4Path = tempPath("zqv4.tar");
    sampleZQV2().toTar(zqv2Path);
    sampleZQV4().toTar(zqv4Path);
    // The caller names no platform; load() reads it from the metadata and returns the matching
    // class.
    auto two = CrashDump::load(zqv2Path);
    auto four = CrashDump::load(zqv4Path);
    EXPECT_NE(dynamic_cast<CrashDumpZQV2*>(two.get()), nullptr);
    EXPECT_NE(dynamic_cast<CrashDumpZQV4*>(four.get()), nullptr);

    // The constructors taking a path are the other way in, for callers that already know the
    // platform.
    CrashDumpZQV2 fromCtor(zqv2Path);
    EXPECT_EQ(fromCtor.crashReports, sampleZQV2().crashReports);
    CrashDumpZQV4 fromCtor4(zqv4Path);
    EXPECT_EQ(fromCtor4.data, sampleZQV4().data);
    std::filesystem::remove(zqv2Path);
    std::filesystem::remove(zqv4Path);
}

// Loading into an existing dump either replaces its whole content or, on failure, leaves it as it
// was.
TEST(CrashDump, FromTarReplacesContentOrLeavesItUnchanged) {
    const auto zqv2Path = tempPath("in-place-zqv2.tar");
    const auto zqv4Path = tempPath("in-place-zqv4.tar");
    sampleZQV2().toTar(zqv2Path);
    sampleZQV4().toTar(zqv4Path);

    CrashDumpZQV2 dump;
    dump.deviceId = "before";
    // Extra data set before the load must vanish, not merge with what the file holds;
    // expectSameBase() would see the leftover key.
    dump.extra = {{"pending", 1}};
    dump.fromTar(zqv2Path);
    expectSameBase(dump, sampleZQV2());
    EXPECT_EQ(dump.crashReports, sampleZQV2().crashReports);

    CrashDumpZQV2 other;
    other.deviceId = "kept";
    try {
        // A valid archive of the wrong platform. The message names the file and both platforms,
        // and deviceId below shows that nothing was taken over before the refusal.
        other.fromTar(zqv4Path);
        FAIL() << "expected a failure";
    } catch(const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot load crash dump: '" + zqv4Path.string() + "' holds a ZQV4 crash dump, not a ZQV2 one");
    }
    EXPECT_EQ(other.deviceId, "kept");

    const auto missing = tempPath("missing.tar");
    try {
        other.fromTar(missing);
        FAIL() << "expected a failure";
    } catch(const std::runtime_error& e) {
        // The reason after the colon is the system's own text for a missing file.
        EXPECT_EQ(std::string(e.what()), "Cannot open crash dump file '" + missing.string() + "': No such file or directory");
    }
    EXPECT_THROW(CrashDump::load(missing), std::runtime_error);
    EXPECT_EQ(other.deviceId, "kept");
    std::filesystem::remove(zqv2Path);
    std::filesystem::remove(zqv4Path);
}

// Empty input means that there is no dump, which is not an error: the loaders return a null
// pointer, and callers must test for it.
TEST(CrashDump, EmptyInputIsNoDump) {
    EXPECT_EQ(CrashDump::fromBytes({}), nullptr);
    const auto path = tempPath("empty.tar");
    // Leaves a file of zero bytes, which is different from a missing file: load() throws for that.
    std::ofstream(path).close();
    EXPECT_EQ(CrashDump::load(path), nullptr);
    CrashDumpZQV2 dump;
    // Filling an existing object has no null to return, so here the same empty file is an error.
    EXPECT_THROW(dump.fromTar(path), std::runtime_error);
    std::filesystem::remove(path);
}

// Extra data need not be an object. Arrays, null and plain text must pass through both the getter
// and the archive unchanged.
TEST(CrashDump, ExtraKeepsAnyJsonValue) {
    CrashDumpZQV4 dump;
    for(const json& value : {json::array({1, "two"}), json(nullptr), json("text"), json::object()}) {
        dump.setExtra(value);
        EXPECT_EQ(dump.getExtra(), value);
        EXPECT_EQ(CrashDump::fromBytes(dump.toBytes())->extra, value);
    }
}

TEST(CrashDump, CopiesAreDeep) {
    auto original = sampleZQV2();
    CrashDumpZQV2 copy(original);
    // Changes the original after copying: had the two shared any storage, the copy would lose its
    // two reports or gain the new key.
    original.crashReports.crashReports.clear();
    original.extra["more"] = 1;
    EXPECT_EQ(copy.crashReports.crashReports.size(), 2u);
    EXPECT_FALSE(copy.extra.contains("more"));
    CrashDumpZQV4 four;
    four = sampleZQV4();
    EXPECT_EQ(four.data.size(), 3000u);
}

// A dump that could not be loaded again is refused on saving, while the data is still at hand.
TEST(CrashDump, RefusesToSaveWhatItCouldNotReadBack) {
    CrashDumpZQV2 badText;
    // The bytes 0xff and 0xfe occur nowhere in valid UTF-8, and JSON text must be UTF-8.
    badText.deviceId = "\xff\xfe";
    try {
        badText.toBytes();
        FAIL() << "expected a failure";
    } catch(const std::runtime_error& e) {
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix. The detail after the bracket comes from the JSON library.
        EXPECT_EQ(std::string(e.what()).rfind("Cannot save crash dump: metadata.json would hold text that is not valid UTF-8 (", 0), 0u) << e.what();
    }
    // The first four names would not stay a plain file in the directory where the archive is
    // unpacked; the last two would clash with the archive's own members.
    for(const char* name : {"../escape", "a/b", ".", "..", "metadata.json", "extra.json"}) {
        auto dump = sampleZQV4(name);
        EXPECT_THROW(dump.toBytes(), std::invalid_argument) << name;
    }
    // The name field of a tar header holds 100 bytes, so 101 characters no longer fit.
    EXPECT_THROW(sampleZQV4(std::string(101, 'f')).toBytes(), std::invalid_argument);
}

// One thread replaces the extra data while another saves and copies it. The reader must see one
// complete value at a time, not a mixture of two.
TEST(CrashDump, ExtraDataIsSafeToShareBetweenThreads) {
    auto dump = std::make_shared<CrashDumpZQV4>();
    std::atomic<bool> stop{false};
    std::atomic<int> bad{0};
    std::thread writer([&] {
        // The payload's length follows from i: for i = 123 it is 123 % 50 = 23. A value put
        // together from two writes would break this relation.
        for(int i = 0; i < 300; ++i) dump->setExtra({{"i", i}, {"payload", std::string(static_cast<std::size_t>(i % 50), 'x')}});
        stop = true;
    });
    std::thread reader([&] {
        while(!stop) {
            // Copies the extra data out, because the loaded dump is gone at the end of the
            // statement.
            const auto extra = CrashDump::fromBytes(dump->toBytes())->extra;
            // Empty is allowed, as the reader may get there before the first write. Failures are
            // counted and checked after joining, which keeps assertions out of the second thread.
            if(!(extra.empty() || (extra.contains("i") && extra["payload"].get<std::string>().size() == extra["i"].get<std::size_t>() % 50))) ++bad;
            const auto copy = dump->getExtra();
            if(!(copy.empty() || copy.contains("i"))) ++bad;
        }
    });
    // The writer sets stop after its last write, and that is what lets the reader finish.
    writer.join();
    reader.join();
    EXPECT_EQ(bad, 0);
    EXPECT_EQ(dump->getExtra()["i"], 299);
}

// Archives assembled member by member, each broken in one way.
json metadataFor(const std::string& platform) {
    // Just enough metadata to load; fields left out keep their defaults, and "X" is looked for by
    // a later test.
    return {{"platform", platform}, {"crashdumpVersion", "1.0"}, {"deviceId", "X"}};
}

// Puts the given metadata first and appends the other members. The default members complete a ZQV2
// archive, so a case that changes only the metadata fails there and not for want of a file.
// Passing a list replaces both defaults.
std::vector<std::uint8_t> archive(const json& metadata, const std::vector<TarEntry>& more = {{"extra.json", bytesOf("{}")}, {"crash_reports.json", bytesOf("{}")}}) {
    std::vector<TarEntry> entries{{"metadata.json", bytesOf(metadata.dump())}};
    entries.insert(entries.end(), more.begin(), more.end());
    return vnt::utility::writeTar(entries);
}

// An archive that is good except for the reports given, so an error must come from
// crash_reports.json.
std::vector<std::uint8_t> withReports(const json& reports) {
    return archive(metadataFor("ZQV2"), {{"extra.json", bytesOf("{}")}, {"crash_reports.json", bytesOf(reports.dump())}});
}

// The label in what is printed when a case fails; bytes is the complete input and message the
// expected text, which must not be empty because the test looks at its last character.
struct MalformedCase {
    const char* what;
    std::vector<std::uint8_t> bytes;
    std::string message;
};

class MalformedArchive : public ::testing::TestWithParam<MalformedCase> {};

// A message ending in "(" is a prefix: the JSON library's own detail follows it.
TEST_P(MalformedArchive, IsRejectedWithAClearError) {
    const auto& expected = GetParam().message;
    const auto message = loadMessage(GetParam().bytes);
    if(expected.back() == '(') {
        EXPECT_EQ(message.substr(0, expected.size()), expected) << GetParam().what;
    } else {
        EXPECT_EQ(message, expected) << GetParam().what;
    }
}

// Common start of the expected messages below. Errors from the tar reader arrive behind the same
// prefix as those of the loader itself.
const std::string ERR = "Cannot load crash dump: ";

// The cases follow the order of loading: the archive, the metadata, the platform, the version, the
// text fields, the extra data and then the payload. Messages for the reports give the path to the
// bad value, such as crashReports[0].prints[1] for the second print of the first report. The
// overflow case uses 4294967296, the first number that does not fit in 32 bits. In the brace lists
// a pair starting with a text becomes an object member, and a further pair of braces around an
// object makes a list of one.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    MalformedArchive,
    ::testing::Values(
        MalformedCase{"not a tar", bytesOf(std::string(600, 'x')), ERR + "Malformed tar archive: bad checksum field in the header at offset 0"},
        MalformedCase{"gzip", {0x1f, 0x8b, 8, 0}, ERR + "Cannot read tar archive: the data is gzip-compressed; decompress it first"},
        MalformedCase{"no metadata", vnt::utility::writeTar({{"extra.json", bytesOf("{}")}}), ERR + "the archive has no metadata.json"},
        MalformedCase{"metadata not json",
                      vnt::utility::writeTar({{"metadata.json", bytesOf("{nope")}}),
                      ERR + "metadata.json is not valid JSON ("},
        MalformedCase{"metadata not object", archive(json::array()), ERR + "metadata.json does not hold an object"},
        MalformedCase{"no platform", archive({{"crashdumpVersion", "1.0"}}), ERR + "metadata.json has no platform"},
        MalformedCase{"platform not text", archive({{"crashdumpVersion", "1.0"}, {"platform", 2}}), ERR + "metadata.json: platform is not a text"},
        MalformedCase{"unknown platform", archive(metadataFor("ZQV9")), ERR + "unknown platform 'ZQV9' in metadata.json"},
        MalformedCase{"ZQV3", archive(metadataFor("ZQV3")), ERR + "platform ZQV3 has no crash dump format"},
        MalformedCase{"no version", archive({{"platform", "ZQV2"}}), ERR + "metadata.json has no crashdumpVersion"},
        MalformedCase{"future version",
                      archive({{"platform", "ZQV2"}, {"crashdumpVersion", "2.0"}}),
                      ERR + "unsupported crash dump version '2.0' (this library reads version 1)"},
        MalformedCase{"field not text", archive({{"platform", "ZQV2"}, {"crashdumpVersion", "1.0"}, {"deviceId", 5}}), ERR + "metadata.json: deviceId is not a text"},
        MalformedCase{"no extra", archive(metadataFor("ZQV2"), {{"crash_reports.json", bytesOf("{}")}}), ERR + "the archive has no extra.json"},
        MalformedCase{"extra not json",
                      archive(metadataFor("ZQV2"), {{"extra.json", bytesOf("")}, {"crash_reports.json", bytesOf("{}")}}),
                      ERR + "extra.json is not valid JSON ("},
        MalformedCase{"no reports", archive(metadataFor("ZQV2"), {{"extra.json", bytesOf("{}")}}), ERR + "the archive has no crash_reports.json"},
        MalformedCase{"reports not object", withReports(json::array()), ERR + "crash_reports.json does not hold an object"},
        MalformedCase{"reports not list", withReports({{"crashReports", 1}}), ERR + "crash_reports.json: crashReports is not a list"},
        MalformedCase{"report not object", withReports({{"crashReports", {1}}}), ERR + "crash_reports.json: crashReports[0] is not an object"},
        MalformedCase{"32-bit overflow",
                      withReports({{"crashReports", {{{"errorSourceInfo", {{"assertContext", {{"line", 4294967296ull}}}}}}}}}),
                      ERR + "crash_reports.json: crashReports[0].errorSourceInfo.assertContext.line is not an unsigned 32-bit integer"},
        MalformedCase{"negative", withReports({{"crashReports", {{{"crashedThreadId", -1}}}}}), ERR + "crash_reports.json: crashReports[0].crashedThreadId is not an unsigned 32-bit integer"},
        MalformedCase{"float", withReports({{"crashReports", {{{"uptimeNs", 1.5}}}}}), ERR + "crash_reports.json: crashReports[0].uptimeNs is not an unsigned 64-bit integer"},
        MalformedCase{"call stack item",
                      withReports({{"crashReports", {{{"threadCallstack", {{{"callStack", {{{"context", 3}}}}}}}}}}}),
                      ERR + "crash_reports.json: crashReports[0].threadCallstack[0].callStack[0].context is not a text"},
        MalformedCase{"print not text", withReports({{"crashReports", {{{"prints", {"ok", 2}}}}}}), ERR + "crash_reports.json: crashReports[0].prints[1] is not a text"},
        MalformedCase{"processor", withReports({{"crashReports", {{{"processor", "CPU"}}}}}), ERR + "crash_reports.json: crashReports[0].processor is not a processor number"},
        MalformedCase{"zqv4 no payload", archive(metadataFor("ZQV4"), {{"extra.json", bytesOf("{}")}}), ERR + "the archive has no payload file 'data.bin'"},
        MalformedCase{"zqv4 unsafe filename",
                      archive({{"platform", "ZQV4"}, {"crashdumpVersion", "1.0"}, {"filename", "../../etc/passwd"}}, {{"extra.json", bytesOf("{}")}}),
                      ERR + "metadata.json names the payload file '../../etc/passwd', which is not a plain file name"}));

// Wrong types are refused, but absent fields are not: an empty report equals a default-constructed
// one, and osPlatform, which the metadata lacks, stays empty.
TEST(CrashDump, MissingFieldsKeepTheirDefaults) {
    auto loaded = CrashDump::fromBytes(withReports({{"crashReports", {json::object()}}}));
    auto* zqv2 = dynamic_cast<CrashDumpZQV2*>(loaded.get());
    ASSERT_NE(zqv2, nullptr);
    ASSERT_EQ(zqv2->crashReports.crashReports.size(), 1u);
    EXPECT_EQ(zqv2->crashReports.crashReports[0], CrashDumpZQV2::CrashReport{});
    EXPECT_EQ(zqv2->deviceId, "X");
    EXPECT_EQ(zqv2->osPlatform, "");
}

// Reads the archive with an independent implementation, since a writer and a reader with the same
// mistake would still agree with each other.
TEST(CrashDump, PythonTarfileReadsTheArchive) {
    // A non-zero exit status means that Python or its module is missing; the test is then skipped,
    // not failed.
    if(std::system("python3 -c 'import tarfile' >/dev/null 2>&1") != 0) GTEST_SKIP() << "python3 is not available";
    const auto path = tempPath("python.tar");
    sampleZQV4().toTar(path);
    const auto scriptPath = tempPath("check.py");
    // The unnamed stream is closed at the end of this statement, so the script is completely on
    // disk before Python starts. Its assertions repeat the member order, the note and the byte
    // pattern i * 17 of sampleZQV4().
    std::ofstream(scriptPath) << "import json, sys, tarfile\n"
                                 "with tarfile.open(sys.argv[1]) as t:\n"
                                 "    assert t.getnames() == ['metadata.json', 'extra.json', 'core.1234.gz'], t.getnames()\n"
                                 "    meta = json.load(t.extractfile('metadata.json'))\n"
                                 "    assert meta['platform'] == 'ZQV4' and meta['filename'] == 'core.1234.gz', meta\n"
                                 "    assert json.load(t.extractfile('extra.json'))['note'] == 'caf\\u00e9'\n"
                                 "    assert t.extractfile('core.1234.gz').read() == bytes((i * 17) & 0xff for i in range(3000))\n";
    // A failed Python assertion ends the script with a non-zero status, which fails this check.
    EXPECT_EQ(std::system(("python3 " + scriptPath.string() + " " + path.string()).c_str()), 0);
    std::filesystem::remove(path);
    std::filesystem::remove(scriptPath);
}

}  // namespace

// Covers both sides of the limit: a value at exactly MAX_JSON_DEPTH can be set and saved, and one
// level more is refused.
TEST(CrashDump, DeepExtraDataIsRefused) {
    vnt::CrashDumpZQV2 dump;
    EXPECT_EQ(vnt::testing::invalidArgumentText([&] { dump.setExtra(vnt::testing::nestedValue(100'000)); }),
              "The extra data of a crash dump nests arrays and objects deeper than 256 levels");
    // The refused value was not stored, not even in part.
    EXPECT_TRUE(dump.getExtra().empty());
    dump.setExtra(vnt::testing::nestedValue(vnt::MAX_JSON_DEPTH));
    EXPECT_NO_THROW(dump.toBytes());
    // Set around setExtra: refused when saved.
    dump.extra = vnt::testing::nestedValue(vnt::MAX_JSON_DEPTH + 1);
    EXPECT_THROW(dump.toBytes(), std::invalid_argument);
}

// A file nested far too deeply must give an ordinary error on loading, whichever of the two JSON
// files it is.
TEST(CrashDump, ArchivesWithDeepFilesAreRefusedOnLoad) {
    const auto archive = vnt::CrashDumpZQV2().toBytes();
    for(const char* file : {"extra.json", "metadata.json"}) {
        // Unpacks the good archive anew for each file, so only one member is too deep at a time.
        auto entries = vnt::utility::readTar(archive);
        for(auto& entry : entries) {
            if(entry.name != file) continue;
            const std::string deep = vnt::testing::nestedLists(100'000);
            entry.data.assign(deep.begin(), deep.end());
        }
        // The deep text is a list, which metadata.json may not hold either. That the error speaks
        // of the nesting shows that the depth is checked before the content.
        EXPECT_EQ(vnt::testing::invalidArgumentText([&] { vnt::CrashDump::fromBytes(vnt::utility::writeTar(entries)); }),
                  std::string("Cannot load crash dump: ") + file + " nests arrays and objects deeper than 256 levels");
    }
}
