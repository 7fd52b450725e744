/*
 * Turns crash dumps into tar archives and back. Saving builds metadata.json, extra.json and the
 * platform's own files under the dump's mutex and packs them in memory before the disk is touched.
 * Loading unpacks the archive, picks the concrete class from the platform named in metadata.json,
 * fills the shared fields, then lets that class read its own files. The base class drives both
 * directions, while the ZQV2 and ZQV4 classes supply the version, the platform files and the
 * locked copying that assignment and fromTar rely on.
 */
#include "vantrel/device/CrashDump.hpp"

#include <iterator>
#include <limits>
#include <stdexcept>
#include <utility>

#include "vantrel/core/JsonDepth.hpp"
#include "vantrel/core/PrivateFiles.hpp"
#include "vantrel/core/RegularFile.hpp"
#include "vantrel/core/Tar.hpp"

namespace vnt {
namespace {

using json = nlohmann::json;
using Files = std::vector<std::pair<std::string, std::vector<std::uint8_t>>>;

// Both names are reserved: isPlainFileName refuses them, so a payload can't collide with them in
// the archive.
constexpr const char* METADATA_FILE = "metadata.json";
constexpr const char* EXTRA_FILE = "extra.json";
// Written by both platforms. fromBytes accepts major version 1, so a new major number here needs a
// matching change there.
constexpr const char* FORMAT_VERSION = "1.0";

// The 17 text fields of every dump, as metadata.json names them.
const std::pair<const char*, std::string CrashDump::*> STRING_FIELDS[] = {
    {"vantrelVersion", &CrashDump::vantrelVersion},
    {"vantrelVersionMajor", &CrashDump::vantrelVersionMajor},
    {"vantrelVersionMinor", &CrashDump::vantrelVersionMinor},
    {"vantrelVersionPatch", &CrashDump::vantrelVersionPatch},
    {"vantrelVersionPreReleaseType", &CrashDump::vantrelVersionPreReleaseType},
    {"vantrelVersionPreReleaseVersion", &CrashDump::vantrelVersionPreReleaseVersion},
    {"vantrelVersionBuildInfo", &CrashDump::vantrelVersionBuildInfo},
    {"vantrelCommitHash", &CrashDump::vantrelCommitHash},
    {"vantrelCommitDatetime", &CrashDump::vantrelCommitDatetime},
    {"vantrelBuildDatetime", &CrashDump::vantrelBuildDatetime},
    {"vantrelDeviceVersion", &CrashDump::vantrelDeviceVersion},
    {"vantrelBootloaderVersion", &CrashDump::vantrelBootloaderVersion},
    {"vantrelDeviceZQV3Version", &CrashDump::vantrelDeviceZQV3Version},
    {"vantrelDeviceZQV4Version", &CrashDump::vantrelDeviceZQV4Version},
    {"osPlatform", &CrashDump::osPlatform},
    {"crashdumpTimestamp", &CrashDump::crashdumpTimestamp},
    {"deviceId", &CrashDump::deviceId},
};

// Being noreturn lets makeDump and parseJsonFile end on this call without a return statement.
[[noreturn]] void loadError(const std::string& what) {
    throw std::runtime_error("Cannot load crash dump: " + what);
}

// The depth check comes first because dump() recurses once per nesting level.
std::vector<std::uint8_t> jsonFile(const json& value, const char* file) {
    checkJsonDepth(value, std::string("Cannot save crash dump: ") + file);
    std::string text;
    try {
        // dump() throws type_error on a string that is not UTF-8. The rethrow adds the archive
        // member's name, which the library's message lacks.
        text = value.dump(4) + "\n";
    } catch(const json::type_error& e) {
        throw std::runtime_error(std::string("Cannot save crash dump: ") + file + " would hold text that is not valid UTF-8 (" + e.what() + ")");
    }
    return {text.begin(), text.end()};
}

json parseJsonFile(const std::vector<std::uint8_t>& bytes, const char* file) {
    try {
        // The view borrows the bytes and carries their length, since the buffer has no terminating
        // null.
        const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return parseJson(text, std::string("Cannot load crash dump: ") + file);
    } catch(const json::parse_error& e) {
        loadError(std::string(file) + " is not valid JSON (" + e.what() + ")");
    }
}

std::vector<std::uint8_t> readDumpFile(const std::filesystem::path& path) {
    return readRegularFile(path, MAX_DATA_FILE_BYTES, "Cannot open crash dump file");
}

// Checked readers of JSON members; `path` names the member in messages
// ("crash_reports.json: crashReports[0].errorId"). A missing member keeps the default.
struct JsonReader {
    const char* file;

    // `expected` completes the sentence "... is not", so it brings its own article, as in "a
    // list".
    [[noreturn]] void bad(const std::string& path, const char* expected) const {
        loadError(std::string(file) + ": " + path + " is not " + expected);
    }
    // Returns a pointer into `object`, valid while that value lives unchanged. Null means the key
    // is missing; a member holding JSON null is present and fails the type checks of the readers
    // below.
    const json* member(const json& object, const char* key) const {
        auto it = object.find(key);
        return it == object.end() ? nullptr : &*it;
    }
    void text(const json& object, const char* key, const std::string& path, std::string& out) const {
        if(const json* value = member(object, key)) {
            if(!value->is_string()) bad(path + key, "a text");
            out = value->get<std::string>();
        }
    }
    // Reads through 64 bits and then checks the range of the target type, so 4294967296 in a
    // 32-bit field is refused instead of wrapping to 0.
    template <typename Unsigned>
    void number(const json& object, const char* key, const std::string& path, Unsigned& out) const {
        if(const json* value = member(object, key)) {
            const char* expected = sizeof(Unsigned) == 4 ? "an unsigned 32-bit integer" : "an unsigned 64-bit integer";
            // Parsed text stores non-negative integers as unsigned, but JSON built in code from a
            // signed int does not, so signed values of zero or more pass too. Fractions such as
            // 5.0 are refused.
            if(!value->is_number_unsigned() && !(value->is_number_integer() && value->get<std::int64_t>() >= 0)) bad(path + key, expected);
            const auto wide = value->get<std::uint64_t>();
            if(wide > std::numeric_limits<Unsigned>::max()) bad(path + key, expected);
            out = static_cast<Unsigned>(wide);
        }
    }
    // Null for a missing member, an exception for one of the wrong type, so callers can skip an
    // absent section with a plain if.
    const json* object(const json& parent, const char* key, const std::string& path) const {
        const json* value = member(parent, key);
        if(value && !value->is_object()) bad(path + key, "an object");
        return value;
    }
    const json* array(const json& parent, const char* key, const std::string& path) const {
        const json* value = member(parent, key);
        if(value && !value->is_array()) bad(path + key, "a list");
        return value;
    }
};

using Report = CrashDumpZQV2::CrashReport;

// The keys must match those in reportFromJson. A key renamed on one side alone raises no error:
// the reader treats it as missing and the field silently falls back to its default.
json crashReportJson(const Report& r) {
    const auto& a = r.errorSourceInfo.assertContext;
    const auto& t = r.errorSourceInfo.trapContext;
    // Starts as an explicit array because a default json value is null. A report without threads
    // would then be written as null, which the reader refuses as not being a list. The same holds
    // for `calls` and `prints`.
    json threads = json::array();
    for(const auto& thread : r.threadCallstack) {
        json calls = json::array();
        for(const auto& call : thread.callStack) {
            calls.push_back({{"callSite", call.callSite}, {"calledTarget", call.calledTarget}, {"framePointer", call.framePointer}, {"context", call.context}});
        }
        threads.push_back({{"threadId", thread.threadId},
                           {"threadName", thread.threadName},
                           {"threadStatus", thread.threadStatus},
                           {"stackBottom", thread.stackBottom},
                           {"stackTop", thread.stackTop},
                           {"stackPointer", thread.stackPointer},
                           {"instructionPointer", thread.instructionPointer},
                           {"callStack", std::move(calls)}});
    }
    // The enum is stored as a signed 32-bit number, the range reportFromJson checks for.
    return {{"processor", static_cast<std::int32_t>(r.processor)},
            {"errorSource", r.errorSource},
            {"crashedThreadId", r.crashedThreadId},
            {"errorSourceInfo",
             {{"assertContext", {{"fileName", a.fileName}, {"functionName", a.functionName}, {"line", a.line}}},
              {"trapContext", {{"trapNumber", t.trapNumber}, {"trapAddress", t.trapAddress}, {"trapName", t.trapName}}},
              {"errorId", r.errorSourceInfo.errorId}}},
            {"threadCallstack", std::move(threads)},
            {"prints", r.prints},
            {"uptimeNs", r.uptimeNs},
            {"timerRaw", r.timerRaw},
            {"statusFlags", r.statusFlags}};
}

// `path` is the prefix for messages and ends in a dot, such as "crashReports[0].", so member names
// can be appended directly.
Report reportFromJson(const JsonReader& in, const json& j, const std::string& path) {
    Report r;
    if(const json* processor = in.member(j, "processor")) {
        // Compared at 64 bits before narrowing: 3000000000 is refused rather than turned into a
        // negative processor number.
        if(!processor->is_number_integer() || processor->get<std::int64_t>() < std::numeric_limits<std::int32_t>::min()
           || processor->get<std::int64_t>() > std::numeric_limits<std::int32_t>::max()) {
            in.bad(path + "processor", "a processor number");
        }
        r.processor = static_cast<ProcessorType>(processor->get<std::int32_t>());
    }
    in.text(j, "errorSource", path, r.errorSource);
    in.number(j, "crashedThreadId", path, r.crashedThreadId);
    if(const json* info = in.object(j, "errorSourceInfo", path)) {
        // Each level extends the prefix, so an error deep inside reads like
        // "crashReports[0].errorSourceInfo.assertContext.line".
        const std::string infoPath = path + "errorSourceInfo.";
        auto& out = r.errorSourceInfo;
        if(const json* a = in.object(*info, "assertContext", infoPath)) {
            const std::string p = infoPath + "assertContext.";
            in.text(*a, "fileName", p, out.assertContext.fileName);
            in.text(*a, "functionName", p, out.assertContext.functionName);
            in.number(*a, "line", p, out.assertContext.line);
        }
        if(const json* t = in.object(*info, "trapContext", infoPath)) {
            const std::string p = infoPath + "trapContext.";
            in.number(*t, "trapNumber", p, out.trapContext.trapNumber);
            in.number(*t, "trapAddress", p, out.trapContext.trapAddress);
            in.text(*t, "trapName", p, out.trapContext.trapName);
        }
        in.number(*info, "errorId", infoPath, out.errorId);
    }
    if(const json* threads = in.array(j, "threadCallstack", path)) {
        for(std::size_t i = 0; i < threads->size(); ++i) {
            const std::string p = path + "threadCallstack[" + std::to_string(i) + "].";
            const json& tj = (*threads)[i];
            // Drops the trailing dot, because the message is about the element itself:
            // "threadCallstack[2]", not "threadCallstack[2].".
            if(!tj.is_object()) in.bad(p.substr(0, p.size() - 1), "an object");
            // Created anew for each element, so members missing from one thread get defaults and
            // not the values of the thread before it.
            Report::ThreadCallstack thread;
            in.number(tj, "threadId", p, thread.threadId);
            in.text(tj, "threadName", p, thread.threadName);
            in.text(tj, "threadStatus", p, thread.threadStatus);
            in.number(tj, "stackBottom", p, thread.stackBottom);
            in.number(tj, "stackTop", p, thread.stackTop);
            in.number(tj, "stackPointer", p, thread.stackPointer);
            in.number(tj, "instructionPointer", p, thread.instructionPointer);
            if(const json* calls = in.array(tj, "callStack", p)) {
                for(std::size_t k = 0; k < calls->size(); ++k) {
                    const std::string cp = p + "callStack[" + std::to_string(k) + "].";
                    const json& cj = (*calls)[k];
                    if(!cj.is_object()) in.bad(cp.substr(0, cp.size() - 1), "an object");
                    Report::ThreadCallstack::CallstackContext call;
                    in.number(cj, "callSite", cp, call.callSite);
                    in.number(cj, "calledTarget", cp, call.calledTarget);
                    in.number(cj, "framePointer", cp, call.framePointer);
                    in.text(cj, "context", cp, call.context);
                    thread.callStack.push_back(std::move(call));
                }
            }
            // Appended after its calls are read, as the thread is moved from here. List order is
            // kept.
            r.threadCallstack.push_back(std::move(thread));
        }
    }
    if(const json* prints = in.array(j, "prints", path)) {
        for(std::size_t i = 0; i < prints->size(); ++i) {
            if(!(*prints)[i].is_string()) in.bad(path + "prints[" + std::to_string(i) + "]", "a text");
            r.prints.push_back((*prints)[i].get<std::string>());
        }
    }
    in.number(j, "uptimeNs", path, r.uptimeNs);
    in.number(j, "timerRaw", path, r.timerRaw);
    in.number(j, "statusFlags", path, r.statusFlags);
    return r;
}

// Builds the result in a local value, so an exception halfway leaves the caller's collection as it
// was. `file` serves as a label in messages and need not be a real file name.
CrashDumpZQV2::CrashReportCollection collectionFromJson(const json& j, const char* file) {
    const JsonReader in{file};
    if(!j.is_object()) loadError(std::string(file) + " does not hold an object");
    CrashDumpZQV2::CrashReportCollection out;
    // Top-level members have an empty prefix. A missing list yields an empty collection, not an
    // error.
    if(const json* reports = in.array(j, "crashReports", "")) {
        for(std::size_t i = 0; i < reports->size(); ++i) {
            const std::string p = "crashReports[" + std::to_string(i) + "]";
            if(!(*reports)[i].is_object()) in.bad(p, "an object");
            out.crashReports.push_back(reportFromJson(in, (*reports)[i], p + "."));
        }
    }
    in.text(j, "vantrelCommitHash", "", out.vantrelCommitHash);
    in.text(j, "deviceId", "", out.deviceId);
    return out;
}

// A file name that stays one plain archive member.
bool isPlainFileName(const std::string& name) {
    // 100 bytes is the size of the name field in a tar header, and a null byte would end the name
    // early there. The separators and dot names are refused so that the name cannot point to
    // another directory when the archive is unpacked.
    return !name.empty() && name.size() <= 100 && name != "." && name != ".." && name.find('/') == std::string::npos
           && name.find('\\') == std::string::npos && name.find('\0') == std::string::npos && name != METADATA_FILE && name != EXTRA_FILE;
}

// The first match wins if a name occurs twice. The pointer refers into `files`, so it must not
// outlive or be used after a change to that vector.
const std::vector<std::uint8_t>* findFile(const Files& files, const std::string& name) {
    for(const auto& [fileName, data] : files) {
        if(fileName == name) return &data;
    }
    return nullptr;
}

// serialise writes platform2string(getPlatform()), so the names tested here must agree with that
// text for a saved dump to load again.
std::unique_ptr<CrashDump> makeDump(const std::string& platform) {
    if(platform == "ZQV2") return std::make_unique<CrashDumpZQV2>();
    if(platform == "ZQV4") return std::make_unique<CrashDumpZQV4>();
    if(platform == "ZQV3") loadError("platform ZQV3 has no crash dump format");
    loadError("unknown platform '" + platform + "' in metadata.json");
}

}  // namespace

// CrashDump

void CrashDump::copyBaseFields(const CrashDump& other) {
    // Takes no lock; assignContent calls it with both mutexes held. Since copying, saving and
    // loading all walk STRING_FIELDS, a text field added to that table is covered in all three.
    for(const auto& [name, field] : STRING_FIELDS) this->*field = other.*field;
    extra = other.extra;
}

nlohmann::json CrashDump::getExtra() const {
    // The returned copy is made before the lock is released, so callers never share the live
    // value.
    std::lock_guard<std::mutex> lock(mutex_);
    return extra;
}

void CrashDump::setExtra(nlohmann::json value) {
    // Runs before the lock is taken and before anything changes, so if it throws, the stored value
    // stays as it was.
    checkJsonDepth(value, "The extra data of a crash dump");
    nlohmann::json old;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        old = std::exchange(extra, std::move(value));
    }
    // The old value is destroyed outside the lock.
}

// Expects the caller to hold mutex_. A std::mutex cannot be locked twice by one thread, so neither
// this method nor the platform overrides it calls may lock it or call getExtra.
std::vector<std::uint8_t> CrashDump::serialise() const {
    json metadata = json::object();
    for(const auto& [name, field] : STRING_FIELDS) metadata[name] = this->*field;
    metadata["platform"] = platform2string(getPlatform());
    metadata["crashdumpVersion"] = getCrashDumpVersion();
    // Merged last: a platform key with the same name as one set above would replace it.
    metadata.update(platformMetadata());

    std::vector<utility::TarEntry> entries;
    entries.push_back({METADATA_FILE, jsonFile(metadata, METADATA_FILE)});
    entries.push_back({EXTRA_FILE, jsonFile(extra, EXTRA_FILE)});
    // The returned vector lives until the loop ends, so the file contents can be moved out instead
    // of copied.
    for(auto& [name, data] : platformFiles()) entries.push_back({name, std::move(data)});
    return utility::writeTar(entries);
}

std::vector<std::uint8_t> CrashDump::toBytes() const {
    // Held for the whole of serialise, so a concurrent setExtra or assignment cannot mix old and
    // new content in one archive.
    std::lock_guard<std::mutex> lock(mutex_);
    return serialise();
}

void CrashDump::toTar(const std::filesystem::path& tarPath) const {
    // toBytes finishes, and releases the mutex, before writing starts. Disk access therefore
    // doesn't block other threads, and a dump that fails to serialise leaves an existing file
    // untouched.
    writeNewFile(tarPath, toBytes(), NewFilePlacement::Replace, "Cannot write crash dump to");
}

std::unique_ptr<CrashDump> CrashDump::fromBytes(const std::vector<std::uint8_t>& data) {
    // Empty input is not an error here but gives a null pointer, which load passes on. Callers
    // must test for it.
    if(data.empty()) return nullptr;

    std::vector<utility::TarEntry> entries;
    try {
        entries = utility::readTar(data);
    } catch(const std::runtime_error& e) {
        // Adds the common message prefix to errors from the tar reader.
        loadError(e.what());
    }
    Files files;
    for(auto& entry : entries) files.emplace_back(std::move(entry.name), std::move(entry.data));

    const auto* metadataBytes = findFile(files, METADATA_FILE);
    if(!metadataBytes) loadError("the archive has no metadata.json");
    const json metadata = parseJsonFile(*metadataBytes, METADATA_FILE);
    if(!metadata.is_object()) loadError("metadata.json does not hold an object");

    const JsonReader in{METADATA_FILE};
    std::string version, platform;
    // text() accepts a missing member without complaint, so the two required ones are looked up
    // explicitly first.
    if(!in.member(metadata, "crashdumpVersion")) loadError("metadata.json has no crashdumpVersion");
    in.text(metadata, "crashdumpVersion", "", version);
    // rfind with position 0 tests the start of the string only. "1" and "1.7" pass, while "10.0"
    // and "2.0" are refused.
    if(version != "1" && version.rfind("1.", 0) != 0) loadError("unsupported crash dump version '" + version + "' (this library reads version 1)");
    if(!in.member(metadata, "platform")) loadError("metadata.json has no platform");
    in.text(metadata, "platform", "", platform);

    auto dump = makeDump(platform);
    // No lock is needed, as no other thread can know this new object yet. Text fields missing from
    // the metadata keep their defaults.
    for(const auto& [name, field] : STRING_FIELDS) in.text(metadata, name, "", dump.get()->*field);

    const auto* extraBytes = findFile(files, EXTRA_FILE);
    if(!extraBytes) loadError("the archive has no extra.json");
    // Unlike the metadata, this may be any JSON value, not just an object.
    dump->extra = parseJsonFile(*extraBytes, EXTRA_FILE);

    // If the platform part throws, the unique_ptr discards the half-filled dump.
    dump->readPlatformFiles(metadata, files);
    return dump;
}

std::unique_ptr<CrashDump> CrashDump::load(const std::filesystem::path& tarPath) {
    return fromBytes(readDumpFile(tarPath));
}

void CrashDump::fromTar(const std::filesystem::path& tarPath) {
    const auto bytes = readDumpFile(tarPath);
    // Must come before fromBytes, which returns null for empty input; the result is dereferenced
    // right after.
    if(bytes.empty()) loadError("'" + tarPath.string() + "' is empty");
    auto loaded = fromBytes(bytes);
    // Checked before assignContent, whose dynamic_cast would otherwise fail with a bare
    // std::bad_cast. Because loading goes into a separate object, an error up to this point leaves
    // the current dump unchanged.
    if(loaded->getPlatform() != getPlatform()) {
        loadError("'" + tarPath.string() + "' holds a " + platform2string(loaded->getPlatform()) + " crash dump, not a " + platform2string(getPlatform()) + " one");
    }
    assignContent(*loaded);
}

// CrashDumpZQV2

CrashDumpZQV2::CrashDumpZQV2(const std::filesystem::path& tarFile) {
    // In a constructor body, virtual calls resolve to this class, so fromTar uses the ZQV2
    // platform and assignContent. An override in a further derived class would not be reached.
    fromTar(tarFile);
}

// A mutex cannot be copied, so the base starts out fresh and the content is then copied under the
// source's lock.
CrashDumpZQV2::CrashDumpZQV2(const CrashDumpZQV2& other) : CrashDump() {
    assignContent(other);
}

CrashDumpZQV2& CrashDumpZQV2::operator=(const CrashDumpZQV2& other) {
    assignContent(other);
    return *this;
}

std::string CrashDumpZQV2::getCrashDumpVersion() const {
    return FORMAT_VERSION;
}

void CrashDumpZQV2::assignContent(const CrashDump& other) {
    // Self-assignment has to leave here, since the lock below would otherwise take the same mutex
    // twice.
    if(&other == this) return;
    const auto& source = dynamic_cast<const CrashDumpZQV2&>(other);
    // Locks both mutexes with deadlock avoidance, so one thread running a = b while another runs b
    // = a cannot block each other forever.
    std::scoped_lock lock(mutex_, source.mutex_);
    copyBaseFields(source);
    crashReports = source.crashReports;
}

std::vector<std::pair<std::string, std::vector<std::uint8_t>>> CrashDumpZQV2::platformFiles() const {
    // Called from serialise with the mutex held, which is why crashReports is read without
    // locking.
    json reports;
    to_json(reports, crashReports);
    Files files;
    files.emplace_back(REPORTS_FILE, jsonFile(reports, REPORTS_FILE));
    return files;
}

void CrashDumpZQV2::readPlatformFiles(const nlohmann::json&, const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& files) {
    const auto* bytes = findFile(files, REPORTS_FILE);
    if(!bytes) loadError(std::string("the archive has no ") + REPORTS_FILE);
    // The collection is assigned once parsing has fully succeeded.
    crashReports = collectionFromJson(parseJsonFile(*bytes, REPORTS_FILE), REPORTS_FILE);
}

// The commit hash and device id written here belong to the collection and are separate from the
// dump's fields of the same names in metadata.json.
void to_json(nlohmann::json& j, const CrashDumpZQV2::CrashReportCollection& value) {
    json reports = json::array();
    for(const auto& report : value.crashReports) reports.push_back(crashReportJson(report));
    j = {{"crashReports", std::move(reports)}, {"vantrelCommitHash", value.vantrelCommitHash}, {"deviceId", value.deviceId}};
}

// Accepts JSON from any source, so messages carry a general label in place of a file name.
void from_json(const nlohmann::json& j, CrashDumpZQV2::CrashReportCollection& value) {
    value = collectionFromJson(j, "crash report collection");
}

// CrashDumpZQV4

CrashDumpZQV4::CrashDumpZQV4(const std::filesystem::path& tarFile) {
    // As in the ZQV2 constructor, the virtual calls made by fromTar stop at this class.
    fromTar(tarFile);
}

CrashDumpZQV4::CrashDumpZQV4(const CrashDumpZQV4& other) : CrashDump() {
    assignContent(other);
}

CrashDumpZQV4& CrashDumpZQV4::operator=(const CrashDumpZQV4& other) {
    assignContent(other);
    return *this;
}

std::string CrashDumpZQV4::getCrashDumpVersion() const {
    return FORMAT_VERSION;
}

void CrashDumpZQV4::assignContent(const CrashDump& other) {
    // The same early exit and double lock as in the ZQV2 version, for the same reasons.
    if(&other == this) return;
    const auto& source = dynamic_cast<const CrashDumpZQV4&>(other);
    std::scoped_lock lock(mutex_, source.mutex_);
    copyBaseFields(source);
    data = source.data;
    filename = source.filename;
}

nlohmann::json CrashDumpZQV4::platformMetadata() const {
    // An empty name is written as it is, so loading can tell "no name given" from a payload that
    // was named.
    return {{"filename", filename}};
}

std::vector<std::pair<std::string, std::vector<std::uint8_t>>> CrashDumpZQV4::platformFiles() const {
    // Applies the same test as readPlatformFiles, so a name that loading would refuse is caught
    // while saving. It throws invalid_argument because the fault lies in a value set on the dump,
    // not in an archive.
    if(!filename.empty() && !isPlainFileName(filename)) {
        throw std::invalid_argument("Cannot save crash dump: filename '" + filename
                                    + "' is not a plain file name (at most 100 bytes, no '/', not '.', '..', metadata.json or extra.json)");
    }
    Files files;
    // With an empty filename the payload is stored under DEFAULT_PAYLOAD_FILE, and
    // readPlatformFiles makes the same substitution to find it.
    files.emplace_back(filename.empty() ? DEFAULT_PAYLOAD_FILE : filename, data);
    return files;
}

void CrashDumpZQV4::readPlatformFiles(const nlohmann::json& metadata, const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& files) {
    std::string name;
    JsonReader{METADATA_FILE}.text(metadata, "filename", "", name);
    // The name comes from the archive's metadata, so it is tested before it is used or stored.
    if(!name.empty() && !isPlainFileName(name)) loadError("metadata.json names the payload file '" + name + "', which is not a plain file name");
    const std::string member = name.empty() ? DEFAULT_PAYLOAD_FILE : name;
    const auto* payload = findFile(files, member);
    if(!payload) loadError("the archive has no payload file '" + member + "'");
    // Both members are set after the last check. The stored name may be empty even though the
    // payload was found under the default one, so saving again gives the same layout.
    filename = name;
    data = *payload;
}

}  // namespace vnt
