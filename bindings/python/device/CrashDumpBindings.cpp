/*
 * Binds the crash dump classes to Python and keeps a dump's extra data in two forms, the JSON
 * field of the C++ object and a dictionary cached on its Python wrapper. Reads go through
 * crashDumpExtraDict(), which builds the cache on first use; syncCrashDumpExtraDict() carries it
 * back into the field after a change and before an archive is written. Loading an archive into an
 * existing dump drops the cache instead. bind() declares the classes first, base before subclass
 * and outer before nested, and adds their members afterwards.
 */
#include <filesystem>
#include <memory>

#include <pybind11/critical_section.h>
#include <pybind11/stl/filesystem.h>

#include "core/DocText.hpp"
#include "core/FieldBindings.hpp"
#include "core/GuardedClass.hpp"
#include "core/JsonConversion.hpp"
#include "core/RegistrationUnits.hpp"
#include "device/CrashDumpExtra.hpp"
#include "device/DeviceBindingHelpers.hpp"
#include "vantrel/device/CrashDump.hpp"

namespace py = pybind11;

namespace vantrel {

namespace crashdump_unit {

using vnt::CrashDump;
using vnt::CrashDumpZQV2;
using vnt::CrashDumpZQV4;
using CrashReportCollection = CrashDumpZQV2::CrashReportCollection;
using CrashReport = CrashDumpZQV2::CrashReport;
using ErrorSourceInfo = CrashReport::ErrorSourceInfo;
using AssertContext = ErrorSourceInfo::AssertContext;
using TrapContext = ErrorSourceInfo::TrapContext;
using ThreadCallstack = CrashReport::ThreadCallstack;
using CallstackContext = ThreadCallstack::CallstackContext;

// The presence of this attribute is the only sign that a cache exists. It lives in the instance
// dictionary, so the dump classes need dynamic_attr; without it the setattr calls below would
// fail.
constexpr const char* EXTRA_ATTRIBUTE = "_extra_dict";

constexpr const char* CRASH_DUMP_DOC =
    "Crash dump: the record the library collects when a device crashes.\n\n"
    "Serialized as a tar archive (crash_dump.tar.gz) holding:\n"
    "- metadata.json: basic crash information, specific to this SDK\n"
    "- extra.json: user-defined extra information (the ``extra`` field)\n"
    "- platform-specific files";
constexpr const char* GET_PLATFORM_DOC = "Identifies the platform the crash dump corresponds to";
constexpr const char* GET_VERSION_DOC = "Get the version of the crash dump format";
const char* const TO_TAR_DOC = parameterDoc("Serialize the crash dump to a tar file", {{"tarPath", "Path of the archive to write"}});
const char* const FROM_TAR_DOC =
    parameterDoc("Deserialize a crash dump from a tar file into this object",
                 {{"tarPath", "Path of the archive to read"}});
constexpr const char* TO_BYTES_DOC = "Get the bytes that would be in the file system after toTar";
constexpr const char* FROM_BYTES_DOC =
    "Create the appropriate CrashDump subclass from the bytes of an archive\n\n"
    "Returns:\n    The crash dump, or None for empty input";
const char* const LOAD_DOC =
    parameterDoc("Factory method to create a crash dump from a tar file",
                 {{"tarPath", "Path of the archive to read"}},
                 "Returns:\n"
                 "    The appropriate CrashDump subclass, or None");

// Gives the C++ object inside the wrapper, not a copy, so the reference is good only while that
// object lives. The methods below take self as a plain py::object, which pybind11 passes on
// without a type check; this cast is what throws for anything that is not a CrashDump.
CrashDump& nativeDump(py::handle self) {
    return self.cast<CrashDump&>();
}

// The Python error has to be set before error_already_set is constructed, because that constructor
// fetches the pending error. Callers need no else branch, since control does not come back.
[[noreturn]] void raiseKeyError(const std::string& key) {
    PyErr_SetObject(PyExc_KeyError, py::str(key).ptr());
    throw py::error_already_set();
}

}  // namespace crashdump_unit

// Returns the cached object itself when it is a dictionary, so edits made in place are kept for
// the next write-back. With a field of {"a": 1}, the first call converts and stores the dict, and
// the second finds the attribute and skips the conversion. A field holding [] is cached as a list
// and comes back as a new empty dict on each call; null becomes None, for which dict() raises
// TypeError.
py::dict crashDumpExtraDict(py::handle self) {
    using namespace crashdump_unit;
    // The free-threaded build has no interpreter lock to keep the look-up and
    // the creation of the cache together.
    py::scoped_critical_section guard(self);
    if(!py::hasattr(self, EXTRA_ATTRIBUTE)) {
        // Converted before the attribute is set: if this throws, no cache is left behind and the
        // next call tries again.
        py::object converted = vantrel::fromJson(nativeDump(self).getExtra(), "The extra data of a crash dump");
        py::setattr(self, EXTRA_ATTRIBUTE, converted);
    }
    py::object cached = self.attr(EXTRA_ATTRIBUTE);
    if(py::isinstance<py::dict>(cached)) return py::reinterpret_borrow<py::dict>(cached);
    // Not a dictionary (a JSON array or null, or a replaced attribute): a
    // fresh dict() of it, not stored; dict()'s error is raised.
    return py::dict(std::move(cached));
}

void syncCrashDumpExtraDict(py::handle self, vnt::CrashDump& dump) {
    using namespace crashdump_unit;
    py::scoped_critical_section guard(self);
    // Without a cache there are no Python edits to carry over, so the field is already current and
    // is spared a trip through Python objects.
    if(!py::hasattr(self, EXTRA_ATTRIBUTE)) return;
    // Converted first: a failed conversion leaves the field as it was.
    nlohmann::json value = vantrel::toJson(self.attr(EXTRA_ATTRIBUTE), "The extra data of a crash dump");
    dump.setExtra(std::move(value));
}

// passChainOn sits between declarations and definitions, so whatever it runs finds these classes
// registered, though still without members, and the signatures bound afterwards can name types
// registered by then.
void CrashDumpBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using namespace crashdump_unit;
    // Declarations. Dumps are shared with the library (the crash-dump callback
    // hands the library's own dump to Python) and carry a __dict__ for the cache.
    RecordClass<CrashDump, std::shared_ptr<CrashDump>> crashDump(m, "CrashDump", CRASH_DUMP_DOC, py::dynamic_attr());
    // pybind11 needs the base registered before the subclass, and both must use the same kind of
    // holder; shared_ptr lets Python and the library own one dump together.
    RecordClass<CrashDumpZQV2, CrashDump, std::shared_ptr<CrashDumpZQV2>> crashDumpZQV2(m, "CrashDumpZQV2", "", py::dynamic_attr());
    RecordClass<CrashReportCollection> crashReportCollection(crashDumpZQV2, "CrashReportCollection", "");
    RecordClass<CrashReport> crashReport(crashDumpZQV2, "CrashReport", "");
    RecordClass<ErrorSourceInfo> errorSourceInfo(crashReport, "ErrorSourceInfo", "");
    RecordClass<AssertContext> assertContext(errorSourceInfo, "AssertContext", "");
    RecordClass<TrapContext> trapContext(errorSourceInfo, "TrapContext", "");
    RecordClass<ThreadCallstack> threadCallstack(crashReport, "ThreadCallstack", "");
    RecordClass<CallstackContext> callstackContext(threadCallstack, "CallstackContext", "");
    RecordClass<CrashDumpZQV4, CrashDump, std::shared_ptr<CrashDumpZQV4>> crashDumpZQV4(m, "CrashDumpZQV4", "", py::dynamic_attr());

    passChainOn(m, callstack);

    // Definitions. Nothing here releases the interpreter lock, file operations included.
    crashDump.def("getPlatform", &CrashDump::getPlatform, GET_PLATFORM_DOC)
        .def("getCrashDumpVersion", &CrashDump::getCrashDumpVersion, GET_VERSION_DOC)
        .def(
            "toTar",
            [](py::object self, const std::filesystem::path& tarPath) {
                auto& dump = nativeDump(self);
                // An in-place edit such as dump.extra["a"] = 1 goes straight to the dict and past
                // __setitem__ below, so the field can lag behind until this call. If the
                // conversion raises, toTar is not reached and no archive is written.
                syncCrashDumpExtraDict(self, dump);
                dump.toTar(tarPath);
            },
            py::arg("tarPath"), TO_TAR_DOC)
        .def(
            "fromTar",
            [](py::object self, const std::filesystem::path& tarPath) {
                // After a successful load, edits not yet written back are gone. A dict taken from
                // extra earlier stays usable in Python but is detached from the dump.
                nativeDump(self).fromTar(tarPath);
                // The cache belongs to the replaced content; a failed load keeps it.
                if(py::hasattr(self, EXTRA_ATTRIBUTE)) py::delattr(self, EXTRA_ATTRIBUTE);
            },
            py::arg("tarPath"), FROM_TAR_DOC)
        .def(
            "toBytes",
            [](py::object self) {
                auto& dump = nativeDump(self);
                syncCrashDumpExtraDict(self, dump);
                return bytesFrom(dump.toBytes());
            },
            TO_BYTES_DOC)
        .def_static(
            "fromBytes",
            [](const py::bytes& bytes) {
                // The view points into the Python bytes object, which stays alive during the call;
                // the vector then makes its own copy. Where char is signed, byte 0xFF reads as -1
                // and becomes 255 again in std::uint8_t.
                const std::string_view view(bytes);
                // A null result becomes an empty shared_ptr, which pybind11 returns as None.
                return sharedCrashDump(CrashDump::fromBytes(std::vector<std::uint8_t>(view.begin(), view.end())));
            },
            py::arg("bytes"), FROM_BYTES_DOC)
        .def_static(
            "load", [](const std::filesystem::path& tarPath) { return sharedCrashDump(CrashDump::load(tarPath)); }, py::arg("tarPath"),
            LOAD_DOC)
        .def(
            "__getitem__",
            [](py::object self, const std::string& key) -> py::object {
                py::dict extra = crashDumpExtraDict(self);
                if(!extra.contains(key)) raiseKeyError(key);
                // Hands out the stored object, not a copy. If it is a list in the cached
                // dictionary, dump["a"].append(1) changes the cache without a write-back; the next
                // toTar(), toBytes() or item assignment carries it over.
                return extra[py::str(key)];
            },
            py::arg("key"))
        .def(
            "__setitem__",
            [](py::object self, const std::string& key, py::object value) {
                // Checked before it joins the cached dictionary, one level below its top.
                vantrel::checkJsonDepth(value, "The extra data of a crash dump", 1);
                py::dict extra = crashDumpExtraDict(self);
                extra[py::str(key)] = value;
                // Converts the whole dictionary, not just this key, so many single assignments
                // cost more than one assignment to extra. It also picks up earlier in-place edits.
                syncCrashDumpExtraDict(self, nativeDump(self));
            },
            py::arg("key"), py::arg("value"))
        .def(
            "__contains__", [](py::object self, const std::string& key) { return crashDumpExtraDict(self).contains(key); },
            py::arg("key"))
        .def(
            "__delitem__",
            [](py::object self, const std::string& key) {
                py::dict extra = crashDumpExtraDict(self);
                // A missing key raises before pop and before the write-back, so no entry is
                // removed and the field stays as it was.
                if(!extra.contains(key)) raiseKeyError(key);
                extra.attr("pop")(py::str(key));
                syncCrashDumpExtraDict(self, nativeDump(self));
            },
            py::arg("key"))
        .def("__len__", [](py::object self) { return py::len(crashDumpExtraDict(self)); })
        .def_property(
            "extra", [](py::object self) { return crashDumpExtraDict(self); },
            [](py::object self, const py::dict& value) {
                // Checked first, so a value nested too deeply leaves the previous cache and field
                // in place. No starting level is passed, since value becomes the whole dictionary
                // and not an entry in it.
                vantrel::checkJsonDepth(value, "The extra data of a crash dump");
                // Stores the caller's dict itself. After dump.extra = d, adding d["x"] = 1 also
                // shows in dump.extra and reaches the field with the next write-back.
                py::setattr(self, EXTRA_ATTRIBUTE, value);
                syncCrashDumpExtraDict(self, nativeDump(self));
            });
    // The 17 texts, osPlatform last.
    defineFields(crashDump,
                 Field{"vantrelVersion", &CrashDump::vantrelVersion},
                 Field{"vantrelVersionMajor", &CrashDump::vantrelVersionMajor},
                 Field{"vantrelVersionMinor", &CrashDump::vantrelVersionMinor},
                 Field{"vantrelVersionPatch", &CrashDump::vantrelVersionPatch},
                 Field{"vantrelVersionPreReleaseType", &CrashDump::vantrelVersionPreReleaseType},
                 Field{"vantrelVersionPreReleaseVersion", &CrashDump::vantrelVersionPreReleaseVersion},
                 Field{"vantrelVersionBuildInfo", &CrashDump::vantrelVersionBuildInfo},
                 Field{"vantrelCommitHash", &CrashDump::vantrelCommitHash},
                 Field{"vantrelCommitDatetime", &CrashDump::vantrelCommitDatetime},
                 Field{"vantrelBuildDatetime", &CrashDump::vantrelBuildDatetime},
                 Field{"vantrelDeviceVersion", &CrashDump::vantrelDeviceVersion},
                 Field{"vantrelBootloaderVersion", &CrashDump::vantrelBootloaderVersion},
                 Field{"vantrelDeviceZQV3Version", &CrashDump::vantrelDeviceZQV3Version},
                 Field{"vantrelDeviceZQV4Version", &CrashDump::vantrelDeviceZQV4Version},
                 Field{"crashdumpTimestamp", &CrashDump::crashdumpTimestamp},
                 Field{"deviceId", &CrashDump::deviceId},
                 Field{"osPlatform", &CrashDump::osPlatform});

    // Record fields read as views of the member (which keep the owner alive);
    // list fields read as new lists of copies, so no item outlives a replacement.
    crashDumpZQV2.def(py::init<>())
        .def(py::init<const std::filesystem::path&>(), py::arg("tarFile"));
    defineFields(crashDumpZQV2,
                 Field{"crashReports", &CrashDumpZQV2::crashReports, ""});

    crashReportCollection.def(py::init<>());
    // vantrelCommitHash and deviceId also exist on CrashDump; these are separate members, and
    // setting them here leaves those of the dump unchanged.
    defineFields(crashReportCollection,
                 Field{"crashReports", &CrashReportCollection::crashReports, ""},
                 Field{"vantrelCommitHash", &CrashReportCollection::vantrelCommitHash, ""},
                 Field{"deviceId", &CrashReportCollection::deviceId, ""});

    crashReport.def(py::init<>());
    defineFields(crashReport,
                 Field{"processor", &CrashReport::processor, ""},
                 Field{"errorSource", &CrashReport::errorSource, ""},
                 Field{"crashedThreadId", &CrashReport::crashedThreadId, ""},
                 Field{"errorSourceInfo", &CrashReport::errorSourceInfo, ""},
                 Field{"threadCallstack", &CrashReport::threadCallstack, ""},
                 Field{"prints", &CrashReport::prints, "Device print/log lines captured around the crash."},
                 Field{"uptimeNs", &CrashReport::uptimeNs, "Device uptime in nanoseconds at crash-report capture time."},
                 Field{"timerRaw", &CrashReport::timerRaw, "Raw device timer value captured in the crash report."},
                 Field{"statusFlags", &CrashReport::statusFlags, "Platform-specific crash/status flags captured with the report."});

    errorSourceInfo.def(py::init<>());
    // Both contexts are bound side by side, and this table does not tell which of them applies to
    // a given error.
    defineFields(errorSourceInfo,
                 Field{"assertContext", &ErrorSourceInfo::assertContext, ""},
                 Field{"trapContext", &ErrorSourceInfo::trapContext, ""},
                 Field{"errorId", &ErrorSourceInfo::errorId, ""});

    assertContext.def(py::init<>());
    defineFields(assertContext,
                 Field{"fileName", &AssertContext::fileName, ""},
                 Field{"functionName", &AssertContext::functionName, ""},
                 Field{"line", &AssertContext::line, ""});

    trapContext.def(py::init<>());
    defineFields(trapContext,
                 Field{"trapNumber", &TrapContext::trapNumber, ""},
                 Field{"trapAddress", &TrapContext::trapAddress, ""},
                 Field{"trapName", &TrapContext::trapName, ""});

    threadCallstack.def(py::init<>());
    defineFields(threadCallstack,
                 Field{"threadId", &ThreadCallstack::threadId, ""},
                 Field{"threadName", &ThreadCallstack::threadName, ""},
                 Field{"threadStatus", &ThreadCallstack::threadStatus, ""},
                 Field{"stackBottom", &ThreadCallstack::stackBottom, ""},
                 Field{"stackTop", &ThreadCallstack::stackTop, ""},
                 Field{"stackPointer", &ThreadCallstack::stackPointer, ""},
                 Field{"instructionPointer", &ThreadCallstack::instructionPointer, ""},
                 Field{"callStack", &ThreadCallstack::callStack, ""});

    callstackContext.def(py::init<>());
    defineFields(callstackContext,
                 Field{"callSite", &CallstackContext::callSite, ""},
                 Field{"calledTarget", &CallstackContext::calledTarget, ""},
                 Field{"framePointer", &CallstackContext::framePointer, ""},
                 Field{"context", &CallstackContext::context, ""});

    // The path argument is called tarFile here but tarPath in load() and fromTar(), which matters
    // for keyword calls. Calling this constructor fixes the class in advance, whereas load()
    // chooses the subclass.
    crashDumpZQV4.def(py::init<>())
        .def(py::init<const std::filesystem::path&>(), py::arg("tarFile"))
        .def_property(
            "data", [](const CrashDumpZQV4& self) { return bytesFrom(self.data); },
            [](CrashDumpZQV4& self, const py::bytes& value) {
                const std::string_view view(value);
                // Replaces the old content completely; assigning b"" leaves the vector empty.
                // Reading data makes a new bytes object each time, so from Python the content
                // changes only by assignment, which does not touch filename.
                self.data.assign(view.begin(), view.end());
            },
            "");
    defineFields(crashDumpZQV4,
                 Field{"filename", &CrashDumpZQV4::filename, ""});
}

}  // namespace vantrel
