/*
 * Exposes the XLink layer to Python: device descriptions, the raw descriptor, the enumerations,
 * the connection and its exceptions. A script gets a DeviceInfo from one of the static searches or
 * builds one from an id or name, then passes it to an XLinkConnection constructor to open the
 * link. The searches release the interpreter lock and check for pending signals, while the
 * constructors and bootBootloader run with the lock held. Types are declared first and filled
 * afterwards, and the state enumeration has to be registered before the searches use one of its
 * values as a default.
 */
#include <filesystem>
#include <string_view>
#include <utility>

#include "core/DocText.hpp"
#include "core/EnumHelpers.hpp"
#include "core/ExceptionTranslation.hpp"
#include "core/FieldBindings.hpp"
#include "core/RegistrationUnits.hpp"
#include "device/DeviceBindingHelpers.hpp"
#include "device/DeviceSearch.hpp"
#include "vantrel/device/DeviceInfo.hpp"
#include "vantrel/device/XLinkConnection.hpp"
#include "vantrel/device/XLinkError.hpp"

namespace vantrel {

namespace py = pybind11;

namespace xlinkconnection_unit {

using vnt::DeviceInfo;
using vnt::XLinkConnection;

// Filled by a function call, unlike the plain literals below, and ready before bind uses it. The
// pointer has to stay valid until then.
const char* const DEVICE_ID_OR_NAME_DOC =
    parameterDoc("Creates a DeviceInfo by checking whether supplied parameter is a DeviceID or IP/USB name",
                 {{"deviceIdOrName", "Either DeviceId, IP Address or USB port name"}},
                 "Note:\n"
                 "    Name in dotted-quad IPv4 form sets protocol X_LINK_TCP_IP; any other name keeps\n"
                 "    X_LINK_ANY_PROTOCOL, and the device search still finds a USB port path that\n"
                 "    looks like an IPv4 address");
constexpr const char* LOCAL_DOC =
    "Returns the description of the local device: the device on which the pipeline process\n"
    "itself runs, reached over shared memory (booted, protocol X_LINK_LOCAL_SHDMEM)";
constexpr const char* GET_DEVICE_INFO_DOC =
    "Get the DeviceInfo of the connection\n\n"
    "Returns:\n"
    "    DeviceInfo of the open link; its protocol is the protocol actually in use, so a\n"
    "    requested X_LINK_TCP_IP_OR_LOCAL_SHDMEM comes back as the transport in use";
constexpr const char* GLOBAL_PROFILING_DOC =
    "Get current accumulated profiling data\n\n"
    "Returns:\n"
    "    ProfilingData from all connections";

// Taking the table as an array reference lets the compiler deduce N, so adding a row to a table
// needs no change here. Exporting must follow the definitions, as it copies the members present at
// that moment into the enclosing module: a member X of XLinkProtocol is then both
// m.XLinkProtocol.X and m.X. The enumerations filled here therefore share one set of names in the
// module, where a repeated name would replace the earlier one.
template <typename Enum, std::size_t N>
void defineXLinkMembers(py::enum_<Enum>& type, const vnt::XLinkEnumMember<Enum> (&members)[N]) {
    // The string view borrows the table's text instead of copying it, so the pair must not outlive
    // the table.
    defineEnumMembersFrom(type, members, [](const vnt::XLinkEnumMember<Enum>& member) { return std::pair{std::string_view(member.name), member.value}; });
    type.export_values();
}

}  // namespace xlinkconnection_unit

void XLinkConnectionBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using namespace xlinkconnection_unit;
    // Declarations.
    py::class_<DeviceInfo> deviceInfo(m, "DeviceInfo", "Describes a connected device");
    // Needed as a type of its own because DeviceInfo can be built from a descriptor and hands one
    // back through getXLinkDeviceDesc.
    py::class_<deviceDesc_t> deviceDesc(m, "DeviceDesc");
    auto deviceState = declareCStyleEnum<XLinkDeviceState_t>(m, "XLinkDeviceState");
    auto protocol = declareCStyleEnum<XLinkProtocol_t>(m, "XLinkProtocol");
    auto platform = declareCStyleEnum<XLinkPlatform_t>(m, "XLinkPlatform");
    auto error = declareCStyleEnum<XLinkError_t>(m, "XLinkError_t");
    py::class_<XLinkConnection, std::shared_ptr<XLinkConnection>> connection(
        m, "XLinkConnection", "Represents connection between host and device over XLink protocol");
    // Declared base first: the translator tries the most derived type first.
    const auto xlinkError = declareException<vnt::XLinkError>(m, "XLinkError", PyExc_RuntimeError);
    // With xlinkError as the Python base class, a handler for XLinkError also catches read and
    // write errors, and one for RuntimeError catches all three.
    declareException<vnt::XLinkReadError>(m, "XLinkReadError", xlinkError);
    declareException<vnt::XLinkWriteError>(m, "XLinkWriteError", xlinkError);

    passChainOn(m, callstack);

    // Definitions.
    deviceInfo.def(py::init<>())
        .def(py::init<std::string, std::string, XLinkDeviceState_t, XLinkProtocol_t, XLinkPlatform_t, XLinkError_t>(),
             py::arg("name"), py::arg("deviceId"), py::arg("state"), py::arg("protocol"), py::arg("platform"),
             py::arg("status"))
        .def(py::init<std::string>(), py::arg("deviceIdOrName"), DEVICE_ID_OR_NAME_DOC)
        .def(py::init<const deviceDesc_t&>())
        .def_static("local", &DeviceInfo::local, LOCAL_DOC)
        .def("getDeviceId", &DeviceInfo::getDeviceId)
        .def("getXLinkDeviceDesc", &DeviceInfo::getXLinkDeviceDesc);
    defineFields(deviceInfo,
                 Field{"name", &DeviceInfo::name},
                 Field{"deviceId", &DeviceInfo::deviceId},
                 Field{"state", &DeviceInfo::state},
                 Field{"protocol", &DeviceInfo::protocol},
                 Field{"platform", &DeviceInfo::platform},
                 Field{"status", &DeviceInfo::status});
    deviceInfo.def("__repr__", &DeviceInfo::toString);

    // The text fields are fixed arrays: read up to their first zero byte but
    // never beyond the array, written cut to the array's length.
    deviceDesc.def(py::init([] { return deviceDesc_t{}; }));
    // Only the enumeration fields can be bound as plain members. The two texts are character
    // arrays and need the properties below. The empty braces in the constructor above zero the C
    // struct, so a new descriptor starts with empty texts.
    defineFields(deviceDesc,
                 Field{"protocol", &deviceDesc_t::protocol},
                 Field{"platform", &deviceDesc_t::platform},
                 Field{"state", &deviceDesc_t::state},
                 Field{"status", &deviceDesc_t::status});
    // A getter gives Python a new str, so a text is changed by assigning the property, which
    // writes into the descriptor in place. A text as long as the array can leave no zero byte in
    // it, which is why reading needs the array's bound too.
    deviceDesc
        .def_property(
            "name", [](const deviceDesc_t& self) { return vnt::readFixedText(self.name); },
            [](deviceDesc_t& self, const std::string& text) { vnt::writeFixedText(self.name, text); })
        .def_property(
            "mxid", [](const deviceDesc_t& self) { return vnt::readFixedText(self.mxid); },
            [](deviceDesc_t& self, const std::string& text) { vnt::writeFixedText(self.mxid, text); });

    // Comes before the connection's members so that the state enumeration already has its members
    // when X_LINK_ANY_STATE becomes a default argument.
    defineXLinkMembers(deviceState, vnt::XLINK_DEVICE_STATE_MEMBERS);
    defineXLinkMembers(protocol, vnt::XLINK_PROTOCOL_MEMBERS);
    defineXLinkMembers(platform, vnt::XLINK_PLATFORM_MEMBERS);

    // The constructors keep the interpreter lock: opening a link is short here
    // and other Python threads wait, as for every XLinkConnection constructor.
    connection
        .def(py::init([](const DeviceInfo& info, const std::vector<std::uint8_t>& firmware) {
            // The state is fixed to X_LINK_BOOTED in all three constructors, so Python cannot ask
            // for another one. Overloads are tried in order: a list such as [1, 2, 3] is taken as
            // firmware bytes, while a str is no match for the vector and goes on to the path
            // overload.
            return std::make_shared<XLinkConnection>(info, firmware, X_LINK_BOOTED);
        }))
        .def(py::init([](const DeviceInfo& info, const std::string& pathToMvcmd) {
            // The argument arrives as text and becomes a path here, so a pathlib.Path has to be
            // passed through str first.
            return std::make_shared<XLinkConnection>(info, std::filesystem::path(pathToMvcmd), X_LINK_BOOTED);
        }))
        .def(py::init([](const DeviceInfo& info) { return std::make_shared<XLinkConnection>(info, X_LINK_BOOTED); }))
        .def("getDeviceInfo", &XLinkConnection::getDeviceInfo, GET_DEVICE_INFO_DOC)
        .def_static("getAllConnectedDevices", &XLinkConnection::getAllConnectedDevices, enumDefault("state", X_LINK_ANY_STATE),
                    py::arg("skipInvalidDevices") = true, py::arg("timeoutMs") = vnt::XLINK_DEFAULT_SEARCH_TIMEOUT_MS,
                    vantrel::SearchReleasingLock())
        .def_static("getFirstDevice", &XLinkConnection::getFirstDevice, enumDefault("state", X_LINK_ANY_STATE),
                    py::arg("skipInvalidDevice") = true, vantrel::SearchReleasingLock())
        .def_static("getDeviceById", &XLinkConnection::getDeviceById, py::arg("deviceId"),
                    enumDefault("state", X_LINK_ANY_STATE), py::arg("skipInvalidDevice") = true, vantrel::SearchReleasingLock())
        .def_static("bootBootloader", &XLinkConnection::bootBootloader, py::arg("devInfo"))
        .def_static("getGlobalProfilingData", &XLinkConnection::getGlobalProfilingData, GLOBAL_PROFILING_DOC);

    // Can come last because no default argument above uses a value of this enumeration. The
    // DeviceInfo constructor needs only the type, which was declared at the start.
    defineXLinkMembers(error, vnt::XLINK_ERROR_MEMBERS);
}

}  // namespace vantrel
