// The Align node unit: AlignProperties and the host-capable node Align.
#include "core/DocText.hpp"
#include "core/FieldBindings.hpp"
#include "core/RegistrationUnits.hpp"
#include "pipeline/NodeBindingHelpers.hpp"
#include "vantrel/nodes/processing/ImageAlign.hpp"

namespace py = pybind11;

namespace vantrel::align_unit {

// Registers AlignProperties and the Align node with pybind11. bind works in two halves around
// passChainOn: both classes are declared first, and their fields, endpoints and methods are
// defined once the chain has been passed on. Settings can be reached as raw fields on the
// properties class or through setters on the node that return a result for chaining. The
// interpolation docstring is assembled by a function call, so it is const rather than constexpr,
// and it is initialized before bind runs.
const char* const SET_INTERPOLATION_DOC =
    parameterDoc(
        "Specify the interpolation of both image remap stages. Set it before the pipeline\n"
        "starts. AUTO keeps the backend default: nearest-neighbor on device; on host, bilinear for\n"
        "NV12/YUV420p and nearest-neighbor for other image formats. RAW16 depth and typed\n"
        "segmentation masks always use nearest-neighbor.",
        {{"interpolation", "AUTO, NEAREST_NEIGHBOR, BILINEAR, or BICUBIC."}},
        "Returns:\n"
        "    This node for chaining.");

}  // namespace vantrel::align_unit

namespace vantrel {

void AlignBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::AlignProperties;
    using vnt::node::Align;

    // Declarations.
    auto properties = declareProperties<AlignProperties>(m, "AlignProperties", "Specify properties for Align");
    // HostCapable goes together with the setRunOnHost and runOnHost calls at the end of the method
    // chain below; the units declared as Device do not make those calls.
    NodeUnit<Align> unit(m, "Align", NodeKind::HostCapable,
                         "Align node. Aligns ImgFrame and Transformable messages using ImgTransformation\nmetadata.");
    unit.adoptProperties(properties);

    // pybind11 writes the type names of a signature at the moment a function is defined. A type
    // registered by then shows its Python name, a later one its C++ name, so declarations stay
    // above this call and definitions below it.
    passChainOn(m, callstack);

    // Definitions.
    defMessageField(properties, "initialConfig", &AlignProperties::initialConfig);
    // These are pointers to data members, so an assignment from Python writes the struct directly
    // and does not pass through setNumFramesPool or setInterpolation.
    defineFields(properties,
                 Field{"numFramesPool", &AlignProperties::numFramesPool, "Num frames in output pool"},
                 Field{"interpolation", &AlignProperties::interpolation,
                       "Image interpolation. AUTO preserves the existing backend default."});
    unit.cls().def_property_readonly(
        "initialConfig", [](Align& node) { return node.initialConfig; }, "Initial config to use when aligning messages.");
    unit.endpoint("inputConfig", &Align::inputConfig,
                  "Input message with ability to modify parameters in runtime. Default queue is\nnon-blocking with size 4.")
        .endpoint("input", &Align::input,
                  "Input message to be aligned. Can be either ImgFrame or any message that\nimplements Transformable interface. "
                  "Default queue is non-blocking with size 4.")
        .endpoint("inputAlignTo", &Align::inputAlignTo, "Input align to message. Default queue is non-blocking with size 1.")
        .endpoint("passthroughInput", &Align::passthroughInput,
                  "Passthrough message on which the calculation was performed. Suitable for when\ninput queue is set to non-blocking behavior.")
        .endpoint("outputAligned", &Align::outputAligned,
                  "Outputs the input message aligned to the inputAlignTo message. Output message\nwill be of the same type as input message.");
    // The setters return the node for chaining. reference_internal asks pybind11 to refer to that
    // result instead of copying it, and to keep the node alive while the result is in use.
    const auto chained = py::return_value_policy::reference_internal;
    unit.def("setNumFramesPool", &Align::setNumFramesPool, py::arg("numFramesPool"), "Specify number of frames in the pool", chained)
        .def("setInterpolation", &Align::setInterpolation, py::arg("interpolation"), align_unit::SET_INTERPOLATION_DOC, chained)
        .setRunOnHost("Specify whether to run on host or device By default, the node will run on\ndevice.")
        .runOnHost("Check if the node is set to run on host");
    unit.finish();
}

}  // namespace vantrel
