// The ImgDetectionsFilter node unit: its properties record and the host-capable
// node with its input maps and shared initial configuration.
#include "core/FieldBindings.hpp"
#include "core/RegistrationUnits.hpp"
#include "pipeline/NodeBindingHelpers.hpp"
#include "vantrel/nodes/detection/ImgDetectionsFilter.hpp"

namespace py = pybind11;

namespace vantrel {

namespace imgdetectionsfilter_unit {

// Exposes the ImgDetectionsFilter node and its properties record to Python, with long help texts
// kept as constants beside the code that registers them. bind() creates both classes, passes the
// module and callstack down the chain, and then defines the configuration field, the endpoints and
// the placement methods. Its last step publishes the separately registered
// ImgDetectionsFilterConfig class under the node as Config, so that class must be in the module by
// the time bind() gets there.
constexpr const char* NODE_DOC =
    "Filter detections or combine already synchronized camera detections into a\n"
    "reference image. Linked keys are consumed once per round in lexicographic order.\n"
    "Use Sync and MessageDemux upstream. Multiple inputs or linked source masks run\n"
    "on the host. One input otherwise runs on ZQV4, or on the host for ZQV2 and\n"
    "device-free pipelines. Remapping uses calibration and rotation without depth or\n"
    "camera translation. For panorama alignment, use Stitching PANORAMA with\n"
    "setUseInputCalibration(true). In upright panoramas, boxes crossing the longitude\n"
    "join produce separate detections for each visible fragment.";

// Adjacent literals are joined into one string, with each \n marking a line break in the Python
// help. The text has static storage, so the pointer stays valid for as long as the binding may
// hold it.
constexpr const char* SOURCE_MASKS_DOC =
    "Optional GRAY8 visibility masks in reference coordinates, keyed like inputs.\n"
    "Boxes with no visible pixel centers in their rotated footprint are rejected.\n"
    "Visible box fraction takes precedence over confidence for duplicate leaders and\n"
    "scales confidence weights when averaging. The newest mask is latched; linked\n"
    "masks must arrive before processing. Use Stitching.outSourceMasks for calibrated\n"
    "panoramas. Linking masks requires host execution.";

}  // namespace imgdetectionsfilter_unit

// The using directive stays inside the function so that names such as NODE_DOC, which the
// SegmentationParser unit defines too, do not meet at the vantrel namespace level.
void ImgDetectionsFilterBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using namespace imgdetectionsfilter_unit;
    using vnt::ImgDetectionsFilterProperties;
    using vnt::node::ImgDetectionsFilter;

    // Declarations.
    auto properties = declareProperties<ImgDetectionsFilterProperties>(m, "ImgDetectionsFilterProperties", "Properties for ImgDetectionsFilter.");
    NodeUnit<ImgDetectionsFilter> unit(m, "ImgDetectionsFilter", NodeKind::HostCapable, NODE_DOC);

    // At this point both classes exist but have no members from this function, so code reached
    // from here can refer to the types without relying on their fields or methods.
    passChainOn(m, callstack);

    // Definitions.
    defineFields(properties, Field{"initialConfig", &ImgDetectionsFilterProperties::initialConfig,
                                   "Configuration used until a message is received on inputConfig."});
    unit.endpoint("inputs", &ImgDetectionsFilter::inputs,
                  "Synchronized ImgDetections inputs. Only linked keys participate; keys are fixed\nat pipeline start.")
        .endpoint("inputSourceMasks", &ImgDetectionsFilter::inputSourceMasks, SOURCE_MASKS_DOC)
        .endpoint("inputReference", &ImgDetectionsFilter::inputReference,
                  "Optional reference frame. Pixels are ignored; the newest valid transformation is\nlatched.")
        .endpoint("inputConfig", &ImgDetectionsFilter::inputConfig,
                  "Optional runtime config. The last queued message is checked once a round has\nbeen collected.")
        .endpoint("out", &ImgDetectionsFilter::out,
                  "One ImgDetections per round, with metadata from the newest host timestamp\n(earlier key wins ties).");
    // Returned by value, so Python gets a copy of the member, or another handle to the same object
    // if the member is a smart pointer. The property itself cannot be assigned.
    unit.cls().def_property_readonly(
        "initialConfig", [](ImgDetectionsFilter& node) { return node.initialConfig; },
        "Initial configuration; runtime configs replace all filter options.");
    // For a method that returns a reference, reference_internal makes pybind11 wrap the object
    // without copying it and keep self alive as long as the result. The default policy would copy
    // an object returned by lvalue reference.
    unit.def("setRunOnHost", &ImgDetectionsFilter::setRunOnHost, py::arg("runOnHost"), py::return_value_policy::reference_internal,
             "Override automatic placement. Device execution with multiple linked keys or\nsource masks is rejected.")
        .runOnHost("Return the selected execution placement. ZQV2 and device-free pipelines always\nrun on the host.");
    // The record is adopted here after its field is defined, whereas the AprilTag unit adopts it
    // before passing the chain on. In both cases it happens before finish().
    unit.adoptProperties(properties);
    unit.finish();
    // Makes ImgDetectionsFilter.Config the very same class object as the module's
    // ImgDetectionsFilterConfig, so isinstance checks agree for either name. A missing module
    // attribute already throws inside m.attr(). The C call reports its own failure as a nonzero
    // result with the Python error set, and error_already_set carries that error on as a C++
    // exception.
    if(PyObject_SetAttrString(unit.cls().ptr(), "Config", m.attr("ImgDetectionsFilterConfig").ptr()) != 0) throw py::error_already_set();
}

}  // namespace vantrel
