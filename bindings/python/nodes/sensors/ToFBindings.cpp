// The time-of-flight node units: ToFProperties, the decoder node ToFBase and the node group ToF.
#include <memory>
#include <optional>

#include <pybind11/stl.h>

#include "core/DocText.hpp"
#include "core/EnumHelpers.hpp"
#include "core/FieldBindings.hpp"
#include "core/RegistrationUnits.hpp"
#include "pipeline/NodeBindingHelpers.hpp"
#include "vantrel/device/Device.hpp"
#include "vantrel/nodes/sensors/ToF.hpp"

namespace py = pybind11;

namespace vantrel {

namespace tof_unit {

using vnt::ImageFiltersPresetMode;
using vnt::ToFConfig;
using vnt::node::ToF;
using vnt::node::ToFBase;

// Exposes time-of-flight sensing to Python at two levels: the device node ToFBase, and the group
// ToF, which contains a base node and an image-filter node. Both classes are declared before the
// chain is passed on and filled in afterwards. ToFBase uses the endpoint helper of its unit, while
// the group's endpoints go through groupEndpoint, which returns references tied to the lifetime of
// the group. The group can be made through the factory given to its unit or through the static
// create, and it has two build overloads, chosen by the type of the mode argument.
constexpr const char* BASE_UNDISTORTION_DOC =
    "Enable or disable undistortion of the depth and auxiliary outputs of the ToFBase node.\n"
    "Undistortion is supported on ZQV4; on ZQV2 a warning is logged and the outputs stay as they are.";
constexpr const char* GROUP_UNDISTORTION_DOC =
    "Enable or disable undistortion of the depth and auxiliary outputs of the ToF node.\n"
    "Undistortion is supported on ZQV4; on ZQV2 a warning is logged and the outputs stay as they are.";
// Used by the build overload that takes an image-filter preset; the overload that takes a
// ToFConfig profile carries no text of its own.
const char* const BUILD_PRESET_DOC =
    parameterDoc("Build the ToF node.",
                 {{"boardSocket", "Board socket of the time-of-flight sensor, or AUTO to pick an available one"},
                  {"presetMode", "Legacy image-filter preset mode"},
                  {"fps", "Requested camera frame rate (optional)"}});
constexpr const char* INPUT_CONFIG_DOC =
    "Runtime ToFConfig input for the ToF base node (decoder on ZQV2, IPP on ZQV4).\n"
    "On ZQV4 it reconfigures the image pipe that produces depth. On ZQV2 it reconfigures the decoder\n"
    "that feeds the host ImageFilters; the host filter stage that produces depth is retuned by sending\n"
    "an ImageFiltersConfig to imageFiltersInputConfig.";

/// A ToF member returned as a view kept alive by the group.
template <class Endpoint>
void groupEndpoint(py::class_<ToF, vnt::DeviceNodeGroup, py::smart_holder>& cls, const char* name, Endpoint& (*get)(ToF&), const char* doc) {
    // get is a plain function pointer, so one helper serves both data members and the accessor
    // getImageFiltersInputConfig(). reference_internal keeps the Python group object alive for as
    // long as the returned endpoint is in use.
    cls.def_property_readonly(
        name, [get](ToF& tof) -> Endpoint& { return get(tof); }, py::return_value_policy::reference_internal, doc);
}

}  // namespace tof_unit

// The order is declare, pass the chain on, define. ImageFiltersPresetMode, used in the group's
// build, is registered by the image-filter unit and not here.
void ToFBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using namespace tof_unit;
    using vnt::ToFProperties;

    // Declarations.
    auto properties = declareProperties<ToFProperties>(m, "ToFProperties", "Specify properties for ToF");
    NodeUnit<ToFBase> baseUnit(m, "ToFBase", NodeKind::Device);
    // ToFProperties belongs to the base node; the group adopts no properties class.
    baseUnit.adoptProperties(properties);
    NodeUnitOptions<ToF> groupOptions;
    // Tells the unit how to construct the group from a device. This factory stops at construction,
    // whereas the static create below also calls postCreateStage.
    groupOptions.construction.withDevice = [](const std::shared_ptr<vnt::Device>& device) { return std::make_shared<ToF>(device); };
    // The options are passed in here, so withDevice must be set before this line. DeviceNodeGroup
    // is the Python base class, and pybind11 requires a base to be registered before a class
    // derived from it.
    NodeUnit<ToF, vnt::DeviceNodeGroup> groupUnit(m, "ToF", NodeKind::Device, "", groupOptions);

    // From here on other units can refer to ToFProperties, ToFBase and ToF, whose members are
    // still to be added.
    passChainOn(m, callstack);

    // Definitions.
    properties.def(py::init<>());
    defineFields(properties,
                 Field{"boardSocket", &ToFProperties::boardSocket, "Which socket will color camera use"},
                 Field{"cameraName", &ToFProperties::cameraName, "Which camera name will color camera use"},
                 Field{"fps", &ToFProperties::fps, "Camera sensor FPS"},
                 Field{"imageOrientation", &ToFProperties::imageOrientation, "Camera sensor image orientation / pixel readout"},
                 Field{"numFramesPoolRaw", &ToFProperties::numFramesPoolRaw, "Pool sizes"},
                 Field{"initialConfig", &ToFProperties::initialConfig, "Initial ToF config"},
                 Field{"numFramesPool", &ToFProperties::numFramesPool, "Num frames in output pool"},
                 Field{"numShaves", &ToFProperties::numShaves, "Number of shaves reserved for ToF decoding."},
                 Field{"warpHwIds", &ToFProperties::warpHwIds, "Warp HW IDs to use for undistortion, if empty, use auto/default"},
                 Field{"enableUndistortion", &ToFProperties::enableUndistortion, "Undistort depth and auxiliary outputs before publishing them."});

    baseUnit.endpoint("inputConfig", &ToFBase::inputConfig)
        .endpoint("depth", &ToFBase::depth)
        .endpoint("amplitude", &ToFBase::amplitude)
        .endpoint("intensity", &ToFBase::intensity)
        .endpoint("confidence", &ToFBase::confidence)
        .endpoint("phase", &ToFBase::phase)
        .endpoint("raw", &ToFBase::raw);
    baseUnit.cls().def_property_readonly("initialConfig", [](ToFBase& base) { return base.initialConfig; });
    // build is bound by its member pointer, which needs ToFBase::build to have a single overload.
    // Leaving out fps passes None instead of a number, so the default rate is not chosen in this
    // binding.
    baseUnit
        .def("build", &ToFBase::build, enumDefault("boardSocket", vnt::CameraBoardSocket::AUTO), enumDefault("profile", ToFConfig::Profile::MID_RANGE),
             py::arg("fps") = py::none(), py::return_value_policy::reference_internal, "Build with a specific board socket")
        .def("setOutputUndistortion", &ToFBase::setOutputUndistortion, py::arg("enable"), py::return_value_policy::reference_internal,
             BASE_UNDISTORTION_DOC)
        .def("getBoardSocket", &ToFBase::getBoardSocket, "Retrieves which board socket to use\n\nReturns:\n    Board socket to use");
    baseUnit.finish();

    // A reference to the unit's own class object, so the definitions below extend the class
    // declared earlier.
    auto& group = groupUnit.cls();
    // Returns the base node held by the group as a reference, and reference_internal keeps the
    // group alive while Python uses it.
    group.def_property_readonly(
        "tofBaseNode", [](ToF& tof) -> ToFBase& { return *tof.tofBaseNode; }, py::return_value_policy::reference_internal,
        "ToF base node");
    group.def_static(
        "create",
        // None means no device.
        [](std::shared_ptr<vnt::Device> device) {
            // The node is already owned by a shared_ptr when postCreateStage runs, a state that a
            // constructor cannot offer. Keep the two steps in this order. The device argument has
            // no default, so Python has to write create(None) to go without one.
            auto node = std::make_shared<ToF>(std::move(device));
            node->postCreateStage();
            return node;
        },
        py::arg("device"));
    // pybind11 tries overloads in the order they are registered, so this order decides calls that
    // fit both. build() and build(socket, fps=30) name no mode and take the first overload, with
    // preset TOF_MID_RANGE. Swapping the two would make such calls use Profile.MID_RANGE instead.
    group.def(
             "build",
             [](ToF& tof, vnt::CameraBoardSocket boardSocket, ImageFiltersPresetMode presetMode, std::optional<float> fps) -> ToF& {
                 // The lambda's parameter types pick the C++ overload. An fps of None becomes an
                 // empty optional and is passed on as such.
                 return tof.build(boardSocket, presetMode, fps);
             },
             enumDefault("boardSocket", vnt::CameraBoardSocket::AUTO), enumDefault("presetMode", ImageFiltersPresetMode::TOF_MID_RANGE),
             py::arg("fps") = py::none(), py::return_value_policy::reference_internal, BUILD_PRESET_DOC)
        .def(
            "build",
            [](ToF& tof, vnt::CameraBoardSocket boardSocket, ToFConfig::Profile profile, std::optional<float> fps) -> ToF& {
                // Reached when the caller passes a ToFConfig profile, by position or as profile=,
                // since that does not convert to the preset type of the first overload.
                return tof.build(boardSocket, profile, fps);
            },
            enumDefault("boardSocket", vnt::CameraBoardSocket::AUTO), enumDefault("profile", ToFConfig::Profile::MID_RANGE), py::arg("fps") = py::none(),
            py::return_value_policy::reference_internal)
        .def("setOutputUndistortion", &ToF::setOutputUndistortion, py::arg("enable"), py::return_value_policy::reference_internal,
             GROUP_UNDISTORTION_DOC)
        .def("getInitialConfig", &ToF::getInitialConfig)
        .def("setInitialConfig", &ToF::setInitialConfig)
        .def_property_readonly("imageFiltersNode", &ToF::getImageFiltersNode, py::return_value_policy::reference_internal, "Image filters node");
    // The template argument is spelled out because it cannot be deduced from a lambda. The lambda
    // captures nothing, so it converts to the function pointer that groupEndpoint takes, and its
    // explicit reference return type is needed for the two types to match.
    groupEndpoint<vnt::Node::Input>(
        group, "inputConfig", [](ToF& t) -> vnt::Node::Input& { return t.inputConfig; }, INPUT_CONFIG_DOC);
    groupEndpoint<vnt::Node::Output>(
        group, "rawDepth", [](ToF& t) -> vnt::Node::Output& { return t.rawDepth; },
        "Raw depth output from ToF sensor. On ZQV2 this is connected to the unfiltered\n"
        "base depth output. On ZQV4 this is an unconnected placeholder output.");
    groupEndpoint<vnt::Node::Output>(
        group, "depth", [](ToF& t) -> vnt::Node::Output& { return t.depth; }, "Filtered depth output");
    groupEndpoint<vnt::Node::Output>(
        group, "amplitude", [](ToF& t) -> vnt::Node::Output& { return t.amplitude; }, "Amplitude output");
    groupEndpoint<vnt::Node::Output>(
        group, "intensity", [](ToF& t) -> vnt::Node::Output& { return t.intensity; }, "Intensity output");
    groupEndpoint<vnt::Node::Output>(
        group, "phase", [](ToF& t) -> vnt::Node::Output& { return t.phase; }, "Phase output");
    groupEndpoint<vnt::Node::Output>(
        group, "confidence", [](ToF& t) -> vnt::Node::Output& { return t.confidence; }, "Confidence output");
    groupEndpoint<vnt::Node::Output>(
        group, "raw", [](ToF& t) -> vnt::Node::Output& { return t.raw; }, "Raw data coming from the sensor");
    groupEndpoint<vnt::Node::Input>(
        group, "tofBaseInputConfig", [](ToF& t) -> vnt::Node::Input& { return t.tofBaseInputConfig; },
        "Input config for ToF base node");
    // Goes through an accessor of the group instead of a data member. This input takes the
    // configuration of the image filters, whereas tofBaseInputConfig above is for the base node.
    groupEndpoint<vnt::Node::Input>(
        group, "imageFiltersInputConfig", [](ToF& t) -> vnt::Node::Input& { return t.getImageFiltersInputConfig(); },
        "Input config for image filters");
    // ToF has no attribute Properties: finish() only where a properties class was adopted.
}

}  // namespace vantrel
