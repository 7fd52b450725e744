// The ImageManip node unit: ImageManipProperties with its PerformanceMode and
// Backend enumerations, and the host-capable node ImageManip.
#include "core/DocText.hpp"
#include "core/EnumHelpers.hpp"
#include "core/FieldBindings.hpp"
#include "core/RegistrationUnits.hpp"
#include "pipeline/NodeBindingHelpers.hpp"
#include "vantrel/nodes/processing/ImageManip.hpp"

namespace py = pybind11;

namespace vantrel::imagemanip_unit {

// Registers ImageManipProperties, its two enumerations and the host-capable ImageManip node. The
// classes are declared before the chain is passed on, but the enumerations are created after it,
// followed by the fields that use them and then by aliases on the node class. The properties class
// is held by std::shared_ptr, so Python and C++ can share ownership of one instance. The node's
// setters fall into two groups, those bound to return a reference for chaining and the pool and
// size setters, which are bound without a return policy.
constexpr const char* NODE_DOC = "ImageManip node. Capability to crop, resize, warp, ... incoming image frames";
const char* const SET_BACKEND_DOC =
    parameterDoc("Set CPU as backend preference",
                 {{"backend", "Backend preference"}},
                 "Hardware-accelerated backends can cause some unexpected behavior when using\n"
                 "multiple ImageManip nodes in series. Currently, the only operation affected is\n"
                 "downscaling.");
const char* const SET_PERFORMANCE_MODE_DOC = parameterDoc("Set performance mode", {{"performanceMode", "Performance mode"}});
const char* const SET_RUN_ON_HOST_DOC =
    parameterDoc("Specify whether to run on host or device", {{"runOnHost", "Run node on host"}});
const char* const SET_NUM_FRAMES_POOL_DOC = parameterDoc("Specify number of frames in the output pool",
                                                         {{"numFramesPool", "Number of frames in the output pool"}});
const char* const SET_MAX_OUTPUT_FRAME_SIZE_DOC =
    parameterDoc("Specify maximum size of output image.", {{"maxFrameSize", "Maximum frame size in bytes"}});
// Frame size and pool size are both in bytes, while the pool's frame number is a count. For
// example, a 640x480 frame with three bytes per pixel takes 921600 bytes, so a pool of four such
// frames needs 3686400.
const char* const SET_MAX_POOL_SIZE_DOC = parameterDoc("Specify maximum size of the output pool", {{"maxPoolSize", "Maximum pool size in bytes"}});

}  // namespace vantrel::imagemanip_unit

namespace vantrel {

void ImageManipBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::ImageManipProperties;
    using vnt::node::ImageManip;
    using namespace imagemanip_unit;

    // Declarations.
    auto properties = declareProperties<ImageManipProperties, std::shared_ptr<ImageManipProperties>>(
        m, "ImageManipProperties", "Specify properties for ImageManip");
    // The properties class has to be declared before this point, because the unit adopts it on the
    // next line.
    NodeUnit<ImageManip> unit(m, "ImageManip", NodeKind::HostCapable, NODE_DOC);
    unit.adoptProperties(properties);

    // The enumerations do not exist yet while the chain runs, so nothing registered during this
    // call can use them as a default value or show their Python names in a signature.
    passChainOn(m, callstack);

    // Definitions: the enumerations exist only from here on.
    auto performanceMode = declareEnum<ImageManipProperties::PerformanceMode>(properties, "PerformanceMode");
    // Each Python name is paired by hand with its C++ enumerator, so a new enumerator stays
    // invisible to Python until it is added to this list.
    defineEnumMembers(performanceMode,
                      {{"BALANCED", ImageManipProperties::PerformanceMode::BALANCED},
                       {"PERFORMANCE", ImageManipProperties::PerformanceMode::PERFORMANCE},
                       {"LOW_POWER", ImageManipProperties::PerformanceMode::LOW_POWER}});
    // Nested in the properties class like PerformanceMode, which gives the Python name
    // ImageManipProperties.Backend.
    auto backend = declareEnum<ImageManipProperties::Backend>(properties, "Backend");
    defineEnumMembers(backend,
                      {{"HW", ImageManipProperties::Backend::HW},
                       {"CPU", ImageManipProperties::Backend::CPU},
                       {"GPU", ImageManipProperties::Backend::GPU},
                       {"AUTO", ImageManipProperties::Backend::AUTO}});

    defMessageField(properties, "initialConfig", &ImageManipProperties::initialConfig);
    // Defined after both enumerations, so that the signatures of backend and performanceMode can
    // show the Python enum types.
    defineFields(properties,
                 Field{"outputFrameSize", &ImageManipProperties::outputFrameSize},
                 Field{"numFramesPool", &ImageManipProperties::numFramesPool},
                 Field{"maxPoolSize", &ImageManipProperties::maxPoolSize},
                 Field{"backend", &ImageManipProperties::backend},
                 Field{"performanceMode", &ImageManipProperties::performanceMode});

    // This stores the same type object under a second name and creates no new type.
    // ImageManip.Backend.CPU and ImageManipProperties.Backend.CPU are one value, and either can be
    // passed to setBackend.
    unit.cls().attr("PerformanceMode") = performanceMode;
    unit.cls().attr("Backend") = backend;
    unit.endpoint("inputConfig", &ImageManip::inputConfig, "Input ImageManipConfig message with ability to modify parameters in runtime")
        .endpoint("inputImage", &ImageManip::inputImage, "Input image to be modified")
        .endpoint("out", &ImageManip::out);
    unit.cls().def_property_readonly(
        "initialConfig", [](ImageManip& manip) { return manip.initialConfig; }, "Initial config to use when manipulating frames");
    // With the default of true, calling setRunOnHost() without an argument selects the host, and
    // setRunOnHost(False) selects the device. The remaining setters in this chain give no py::arg
    // and take their value by position.
    unit.def("setRunOnHost", &ImageManip::setRunOnHost, py::arg("runOnHost") = true, SET_RUN_ON_HOST_DOC,
             py::return_value_policy::reference_internal)
        .def("setBackend", &ImageManip::setBackend, SET_BACKEND_DOC, py::return_value_policy::reference_internal)
        .def("setPerformanceMode", &ImageManip::setPerformanceMode, SET_PERFORMANCE_MODE_DOC, py::return_value_policy::reference_internal)
        .def("setNumFramesPool", &ImageManip::setNumFramesPool, SET_NUM_FRAMES_POOL_DOC)
        .def("setMaxOutputFrameSize", &ImageManip::setMaxOutputFrameSize, SET_MAX_OUTPUT_FRAME_SIZE_DOC)
        .def("setMaxPoolSize", &ImageManip::setMaxPoolSize, SET_MAX_POOL_SIZE_DOC);
    unit.finish();
}

}  // namespace vantrel
