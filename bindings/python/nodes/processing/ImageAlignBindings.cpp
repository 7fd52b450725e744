// The ImageAlign node unit: ImageAlignProperties and the host-capable node ImageAlign.
#include <pybind11/stl.h>

#include "core/FieldBindings.hpp"
#include "core/RegistrationUnits.hpp"
#include "pipeline/NodeBindingHelpers.hpp"
#include "vantrel/nodes/processing/ImageAlign.hpp"

namespace py = pybind11;

namespace vantrel {

// Registers ImageAlignProperties and the host-capable ImageAlign node. The two classes are
// declared before the chain is passed on and filled in after it. Frames enter through input and
// are aligned to those of inputAlignTo, with inputConfig for changes at run time, and the result
// leaves on outputAligned next to a passthrough of the source. Output size, interpolation and
// resource counts can be set as raw fields on the properties or through setters on the node.
void ImageAlignBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::ImageAlignProperties;
    using vnt::node::ImageAlign;

    // Declarations.
    auto properties = declareProperties<ImageAlignProperties>(m, "ImageAlignProperties", "Specify properties for ImageAlign");
    NodeUnit<ImageAlign> unit(m, "ImageAlign", NodeKind::HostCapable,
                              "ImageAlign node. Aligns the image frames of its input to the frames of inputAlignTo,\n"
                              "using the frames' calibration and a static depth plane.");
    unit.adoptProperties(properties);

    // Everything below names types in its signatures, and pybind11 looks those names up when a
    // function is defined. Running the chain first gives the other units the chance to register
    // theirs.
    passChainOn(m, callstack);

    // Definitions.
    defMessageField(properties, "initialConfig", &ImageAlignProperties::initialConfig);
    // pybind11/stl.h converts standard containers by copying. A list read from a container field
    // is therefore a snapshot, and appending to it leaves the properties unchanged; assign a whole
    // new list instead.
    defineFields(properties,
                 Field{"numFramesPool", &ImageAlignProperties::numFramesPool, "Num frames in output pool"},
                 Field{"numShaves", &ImageAlignProperties::numShaves, "Number of shaves reserved."},
                 Field{"warpHwIds", &ImageAlignProperties::warpHwIds, "Warp HW IDs to use, if empty, use auto/default"},
                 Field{"alignHeight", &ImageAlignProperties::alignHeight, "Optional output height"},
                 Field{"alignWidth", &ImageAlignProperties::alignWidth, "Optional output width"},
                 Field{"interpolation", &ImageAlignProperties::interpolation, "Interpolation type to use"},
                 Field{"outKeepAspectRatio", &ImageAlignProperties::outKeepAspectRatio,
                       "Whether to keep aspect ratio of the input or not"});
    // No return type is written, so it is deduced as a value and the member is copied out on each
    // read. Python can read the attribute but not assign to it.
    unit.cls().def_property_readonly(
        "initialConfig", [](ImageAlign& node) { return node.initialConfig; }, "The node's initial alignment configuration.");
    unit.endpoint("inputConfig", &ImageAlign::inputConfig,
                  "Input message with ability to modify parameters in runtime. Default queue is\nnon-blocking with size 4.")
        .endpoint("input", &ImageAlign::input, "Input message. Default queue is non-blocking with size 4.")
        .endpoint("inputAlignTo", &ImageAlign::inputAlignTo, "Input align to message. Default queue is non-blocking with size 1.")
        .endpoint("passthroughInput", &ImageAlign::passthroughInput,
                  "Passthrough message on which the calculation was performed. Suitable for when\ninput queue is set to non-blocking behavior.")
        .endpoint("outputAligned", &ImageAlign::outputAligned, "Outputs ImgFrame message that is aligned to inputAlignTo.");
    // Shared by the setters below that are meant for chaining: the returned object is referred to
    // rather than copied, and it keeps the node alive.
    const auto chained = py::return_value_policy::reference_internal;
    // Width comes first here, although the fields above list height first: setOutputSize(640, 480)
    // binds alignWidth=640 and alignHeight=480. Two keywords also differ from their field names,
    // keep for outKeepAspectRatio and interp for interpolation.
    unit.def("setOutputSize", &ImageAlign::setOutputSize, py::arg("alignWidth"), py::arg("alignHeight"),
             "Specify the output size of the aligned image", chained)
        .def("setOutKeepAspectRatio", &ImageAlign::setOutKeepAspectRatio, py::arg("keep"),
             "Specify whether to keep aspect ratio when resizing", chained)
        .def("setInterpolation", &ImageAlign::setInterpolation, py::arg("interp"), "Specify interpolation method to use when resizing", chained)
        .def("setNumShaves", &ImageAlign::setNumShaves, py::arg("numShaves"), "Specify number of shaves to use for this node", chained)
        .def("setNumFramesPool", &ImageAlign::setNumFramesPool, py::arg("numFramesPool"), "Specify number of frames in the pool", chained)
        .setRunOnHost("Specify whether to run on host or device By default, the node will run on\ndevice.")
        .runOnHost("Check if the node is set to run on host");
    unit.finish();
}

}  // namespace vantrel
