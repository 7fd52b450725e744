// EventsManager: events and snaps sent to the events service, with file groups
// and snap callbacks.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <pybind11/functional.h>
#include <pybind11/stl.h>

#include "core/DocText.hpp"
#include "core/EnumHelpers.hpp"
#include "core/FieldBindings.hpp"
#include "core/InterpreterLock.hpp"
#include "core/PythonCallable.hpp"
#include "core/RegistrationUnits.hpp"
#include "core/SlicedWait.hpp"
#include "vantrel/messages/image/EncodedFrame.hpp"
#include "vantrel/messages/image/ImgFrame.hpp"
#include "vantrel/messages/nn/ImgDetections.hpp"
#include "vantrel/services/EventsManager.hpp"

namespace vantrel::eventsmanager_unit {

/// A file path given as `str` or `os.PathLike` (whose path is text); bytes never name a file.
struct TextPath {
    // The path has a wrapper type of its own so that the caster below applies, rather than
    // pybind11's conversion for std::filesystem::path, which also takes bytes.
    std::filesystem::path path;
};

}  // namespace vantrel::eventsmanager_unit

namespace pybind11::detail {

// Converts from Python to C++ only, as it has a load and no cast. A false result makes pybind11
// reject the overload and try the next, so each failure path must leave no Python error set. The
// specialisation has to come before the bindings that take a TextPath, otherwise they would be
// compiled with the generic class conversion.
template <>
struct type_caster<vantrel::eventsmanager_unit::TextPath> {
    PYBIND11_TYPE_CASTER(vantrel::eventsmanager_unit::TextPath, const_name("os.PathLike | str"));

    // The unnamed flag tells whether implicit conversions are allowed; ignoring it gives the same
    // answer in both of pybind11's passes over the overloads.
    bool load(handle src, bool) {
        // Owns the text until the path is built: the UTF-8 pointer taken below belongs to this
        // object.
        object text;
        if(PyUnicode_Check(src.ptr())) {
            text = reinterpret_borrow<object>(src);
        } else if(hasattr(src, "__fspath__")) {
            PyObject* fspath = PyOS_FSPath(src.ptr());
            if(!fspath) {
                // A pending exception would otherwise carry over into the next overload's attempt.
                PyErr_Clear();
                return false;
            }
            text = reinterpret_steal<object>(fspath);
            // __fspath__ may legally return bytes, which PyOS_FSPath lets through; this is where
            // they are refused.
            if(!PyUnicode_Check(text.ptr())) return false;
        } else {
            // Reached by bytes objects, numbers and None, none of which has __fspath__.
            return false;
        }
        Py_ssize_t size = 0;
        const char* utf8 = PyUnicode_AsUTF8AndSize(text.ptr(), &size);
        // A str holding lone surrogates has no UTF-8 form. Python makes such strings for file
        // names that it could not decode, so those names are refused here.
        if(!utf8) {
            PyErr_Clear();
            return false;
        }
        // The explicit size copies all the bytes, even past a null character, and the path no
        // longer depends on text.
        value.path = std::filesystem::path(std::string(utf8, static_cast<std::size_t>(size)));
        return true;
    }
};

}  // namespace pybind11::detail

namespace vantrel {

namespace py = pybind11;

namespace eventsmanager_unit {

using vnt::utility::EventsManager;
using vnt::utility::FileGroup;
using vnt::utility::SendSnapCallbackResult;
using vnt::utility::SendSnapCallbackStatus;
using vnt::utility::SnapCallback;
using Tags = std::vector<std::string>;
using Extras = std::map<std::string, std::string>;
using Callback = std::optional<py::function>;

/// A snap callback kept by the upload thread: takes the lock for the call and for every copy and release.
SnapCallback snapCallback(const Callback& callback) {
    // None becomes an empty callback, so no Python wrapper is made for it.
    if(!callback) return nullptr;
    return [held = PythonCallable(*callback)](SendSnapCallbackResult result) {
        // The Python object is made inside withLock because py::cast itself needs the lock, not
        // only the call.
        held.withLock([&](const py::object& f) { f(py::cast(std::move(result))); });
    };
}

const char* const SET_LOG_RESPONSE_DOC = parameterDoc("Set whether to log the responses from the server", {{"logResponse", "bool"}});
const char* const SET_VERIFY_SSL_DOC = parameterDoc("Set whether to verify the SSL certificate (on until turned off)", {{"verifySsl", "bool"}});
const char* const SET_CACHE_DIR_DOC = parameterDoc(
    "Set the cache directory for storing cached data. The cache is kept in a folder of its\n"
    "own made inside it, vantrel-events (private and marked); a folder other users may change\n"
    "is refused, never changed. By default, the cache directory is a private per-user folder\n"
    "(${XDG_CACHE_HOME:-~/.cache}/vantrel/events, else $XDG_RUNTIME_DIR/vantrel/events), made with mode 0700",
    {{"cacheDir", "Cache directory"}});
const char* const SET_CACHE_IF_CANNOT_SEND_DOC = parameterDoc(
    "Set whether to cache data if it cannot be sent. By default,\n"
    "cacheIfCannotSend is set to false",
    {{"cacheIfCannotSend", "bool"}});
const char* const WAIT_FOR_PENDING_UPLOADS_DOC = parameterDoc("Wait until all pending snaps and events are uploaded",
                                                              {{"timeoutMs", "Timeout in milliseconds (0: no limit)"}},
                                                              "Returns:\n"
                                                              "    True when everything pending was uploaded before the timeout; false on timeout, failed uploads or shutdown");
const char* const SEND_EVENT_DOC = parameterDoc("Send an event to the events service",
                                                {{"name", "Name of the event"},
                                                 {"tags", "List of tags to send"},
                                                 {"extras", "Extra data to send"},
                                                 {"associateFiles", "List of associate files with ids"}},
                                                "Returns:\n"
                                                "    LocalID of the sent Event");
const char* const SEND_SNAP_DOC = parameterDoc("Send a snap to the events service. Snaps should be used for sending images and other files",
                                               {{"name", "Name of the snap"},
                                                {"fileGroup", "FileGroup containing FileData objects to send"},
                                                {"tags", "List of tags to send"},
                                                {"extras", "Extra data to send"},
                                                {"successCallback", "Callback to be called when the snap is successfully uploaded"},
                                                {"failureCallback", "Callback to be called if the snap upload fails"}},
                                               "Returns:\n"
                                               "    LocalID of the sent Snap");
constexpr const char* INIT_DOC = R"doc(Events client. The events service's base URL is read from the environment variable
VANTREL_EVENTS_URL when the manager is made; without it nothing is sent.)doc";

}  // namespace eventsmanager_unit

// Registers FileGroup, then the status and result types of the snap callbacks, then EventsManager,
// which uses them all. A script collects files in a FileGroup, hands it to sendSnap with optional
// callbacks, and a callback later receives a SendSnapCallbackResult on the upload thread.
// waitForPendingUploads is the way to block until that work is settled.
void EventsManagerBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using namespace eventsmanager_unit;

    // Lets the rest of the chain register its types first. Signatures are generated when each def
    // runs, and a type unknown at that moment would appear under its C++ name.
    passChainOn(m, callstack);

    // sendSnap takes the group as a shared_ptr, so the Python object must hold one too; with
    // pybind11's default unique_ptr holder that argument could not be converted.
    py::class_<FileGroup, std::shared_ptr<FileGroup>> fileGroup(m, "FileGroup");
    // Number and type of the arguments choose among the addFile overloads. addFile("a", "b.txt")
    // has two and loads a TextPath, so it names a file; addFile("a", "b.txt", "text/plain") has
    // three, so the second string is the content itself. The tag must be given for data and paths,
    // and may be None for frames and detections.
    fileGroup.def(py::init<>())
        .def(
            "addFile",
            [](FileGroup& self, std::string fileTag, std::string data, std::string mimeType) {
                self.addFile(std::move(fileTag), std::move(data), std::move(mimeType));
            },
            py::arg("fileTag"), py::arg("data"), py::arg("mimeType"))
        .def(
            "addFile", [](FileGroup& self, const std::string& fileTag, const TextPath& filePath) { self.addFile(fileTag, filePath.path); },
            py::arg("fileTag"), py::arg("filePath"))
        .def("addFile", py::overload_cast<const std::optional<std::string>&, const std::shared_ptr<vnt::ImgFrame>&>(&FileGroup::addFile),
             py::arg("fileTag"), py::arg("imgFrame"))
        .def("addFile",
             py::overload_cast<const std::optional<std::string>&, const std::shared_ptr<vnt::EncodedFrame>&>(&FileGroup::addFile),
             py::arg("fileTag"), py::arg("encodedFrame"))
        .def("addFile",
             py::overload_cast<const std::optional<std::string>&, const std::shared_ptr<vnt::ImgDetections>&>(&FileGroup::addFile),
             py::arg("fileTag"), py::arg("imgDetections"))
        .def("addImageDetectionsPair",
             py::overload_cast<const std::optional<std::string>&, const std::shared_ptr<vnt::ImgFrame>&,
                               const std::shared_ptr<vnt::ImgDetections>&>(&FileGroup::addImageDetectionsPair),
             py::arg("fileTag"), py::arg("imgFrame"), py::arg("imgDetections"))
        .def("addImageDetectionsPair",
             py::overload_cast<const std::optional<std::string>&, const std::shared_ptr<vnt::EncodedFrame>&,
                               const std::shared_ptr<vnt::ImgDetections>&>(&FileGroup::addImageDetectionsPair),
             py::arg("fileTag"), py::arg("encodedFrame"), py::arg("imgDetections"));

    auto status = declareEnum<SendSnapCallbackStatus>(m, "SendSnapCallbackStatus");
    defineEnumMembers(status,
                      {{"SUCCESS", SendSnapCallbackStatus::SUCCESS},
                       {"FILE_BATCH_PREPARATION_FAILED", SendSnapCallbackStatus::FILE_BATCH_PREPARATION_FAILED},
                       {"GROUP_CONTAINS_REJECTED_FILES", SendSnapCallbackStatus::GROUP_CONTAINS_REJECTED_FILES},
                       {"FILE_UPLOAD_FAILED", SendSnapCallbackStatus::FILE_UPLOAD_FAILED},
                       {"SEND_EVENT_FAILED", SendSnapCallbackStatus::SEND_EVENT_FAILED},
                       {"EVENT_REJECTED", SendSnapCallbackStatus::EVENT_REJECTED}});

    py::class_<SendSnapCallbackResult> result(m, "SendSnapCallbackResult");
    result.def(py::init<>());
    // Read-only: a result made in Python can be inspected but its fields cannot be assigned.
    defineFields(result, ReadOnlyField{"snapName", &SendSnapCallbackResult::snapName},
                 ReadOnlyField{"snapTimestamp", &SendSnapCallbackResult::snapTimestamp},
                 ReadOnlyField{"snapLocalID", &SendSnapCallbackResult::snapLocalID},
                 ReadOnlyField{"snapHubID", &SendSnapCallbackResult::snapHubID},
                 ReadOnlyField{"snapPayload", &SendSnapCallbackResult::snapPayload},
                 ReadOnlyField{"uploadStatus", &SendSnapCallbackResult::uploadStatus});

    // The upload thread runs snap callbacks, which need the lock: it is
    // released before the destructor joins that thread.
    py::class_<EventsManager> manager(m, "EventsManager", py::release_gil_before_calling_cpp_dtor());
    // A lone bool or no argument at all takes this constructor; a str does not convert to bool and
    // so goes on to the next one, where the bool comes second.
    manager.def(py::init([](bool uploadCachedOnStart) { return std::make_unique<EventsManager>("", uploadCachedOnStart); }),
                py::arg("uploadCachedOnStart") = false, INIT_DOC)
        .def(py::init([](std::string apiKey, bool uploadCachedOnStart) {
                 return std::make_unique<EventsManager>(std::move(apiKey), uploadCachedOnStart);
             }),
             py::arg("apiKey") = "", py::arg("uploadCachedOnStart") = false, INIT_DOC)
        .def("setLogResponse", &EventsManager::setLogResponse, py::arg("logResponse"), SET_LOG_RESPONSE_DOC)
        .def("setVerifySsl", &EventsManager::setVerifySsl, py::arg("verifySsl"), SET_VERIFY_SSL_DOC)
        .def("setCacheDir", &EventsManager::setCacheDir, py::arg("cacheDir"), SET_CACHE_DIR_DOC)
        .def("setCacheIfCannotSend", &EventsManager::setCacheIfCannotSend, py::arg("cacheIfCannotUpload"), SET_CACHE_IF_CANNOT_SEND_DOC)
        .def(
            "waitForPendingUploads",
            [](EventsManager& self, std::uint64_t timeoutMs) {
                // In slices, so Ctrl-C ends a long wait.
                constexpr std::uint64_t longest = std::uint64_t{1} << 40;  // ms: beyond, no limit
                // 0 gives no limit, 5000 gives 5 s, and 2^40 (about 35 years) is the largest limit
                // kept; one more gives no limit. The cap keeps the signed cast in range and leaves
                // room for nanoseconds: 2^40 ms is about 1.1e18 ns, while int64 ends near 9.2e18.
                const auto timeout = timeoutMs == 0 || timeoutMs > longest
                                         ? std::nullopt
                                         : std::optional<std::chrono::milliseconds>(static_cast<std::int64_t>(timeoutMs));
                // Three states: no value while the uploads are still undecided, true when they
                // succeeded, false when they ended otherwise.
                std::optional<bool> result;
                waitInSlices(
                    timeout, [] { return false; },
                    [&](std::chrono::milliseconds slice) {
                        // The wait is told whether there is an answer, not what it is: a settled
                        // false must end it just as a true does.
                        result = self.waitForPendingUploadsFor(slice);
                        return result.has_value();
                    });
                // A timeout leaves no value, so it reads as false, the same as failed uploads; the
                // caller cannot tell the two apart.
                return result.value_or(false);
            },
            py::arg("timeoutMs") = 0, WAIT_FOR_PENDING_UPLOADS_DOC)
        .def("sendEvent", &EventsManager::sendEvent, py::arg("name"), py::arg("tags") = Tags{}, py::arg("extras") = Extras{},
             py::arg("associateFiles") = Tags{}, SEND_EVENT_DOC)
        .def(
            "sendSnap",
            [](EventsManager& self, const std::string& name, const std::shared_ptr<FileGroup>& fileGroup, const Tags& tags,
               const Extras& extras, const Callback& successCallback, const Callback& failureCallback) {
                // This overload is tried first. sendSnap("n") matches it with a null group,
                // whereas in sendSnap("n", None, frame, None) the frame does not convert to the
                // tags list and the call moves on to the next overload.
                return self.sendSnap(name, fileGroup, tags, extras, snapCallback(successCallback), snapCallback(failureCallback));
            },
            py::arg("name"), py::arg("fileGroup") = py::none(), py::arg("tags") = Tags{}, py::arg("extras") = Extras{},
            py::arg("successCallback") = py::none(), py::arg("failureCallback") = py::none(), SEND_SNAP_DOC)
        .def(
            "sendSnap",
            [](EventsManager& self, const std::string& name, const std::optional<std::string>& fileTag,
               const std::shared_ptr<vnt::ImgFrame>& imgFrame, const std::shared_ptr<vnt::ImgDetections>& imgDetections,
               const Tags& tags, const Extras& extras, const Callback& successCallback, const Callback& failureCallback) {
                // imgFrame refuses None, so it is not null here, while fileTag may be empty and
                // imgDetections null. None of the three has a default, so a call must pass each
                // one, with None written out where it is allowed.
                return self.sendSnap(name, fileTag, imgFrame, imgDetections, tags, extras, snapCallback(successCallback),
                                     snapCallback(failureCallback));
            },
            py::arg("name"), py::arg("fileTag").none(true), py::arg("imgFrame").none(false), py::arg("imgDetections").none(true),
            py::arg("tags") = Tags{}, py::arg("extras") = Extras{}, py::arg("successCallback") = py::none(),
            py::arg("failureCallback") = py::none(), SEND_SNAP_DOC);
}

}  // namespace vantrel
