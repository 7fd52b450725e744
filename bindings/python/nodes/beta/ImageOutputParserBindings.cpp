// The ImageOutputParser node unit of vantrel.beta.node.
#include "core/DocText.hpp"
#include "core/RegistrationUnits.hpp"
#include "nodes/beta/ParserUnit.hpp"
#include "vantrel/nodes/beta/ImageOutputParser.hpp"

namespace py = pybind11;

namespace vantrel {

namespace imageoutputparser_unit {

// Example: a tensor of shape (1, 3, 480, 640) is squeezed to (3, 480, 640) and read as CHW. The
// scaling depends on the content of each output: if its values run from 2 to 6, then 2 becomes 0
// and 6 becomes 255, so absolute brightness is not kept between frames.
constexpr const char* NODE_DOC =
    "ImageOutputParser node. Turns the output of image-to-image models whose\n"
    "output is a modified image (for example DnCNN3 and zero-dce: denoised,\n"
    "enhanced) into an ImgFrame message.\n\n"
    "It consumes a single output tensor, selected automatically when the incoming\n"
    "NNData holds exactly one tensor, read in its stored order. After squeezing a\n"
    "leading batch dimension of 1 it must be a 3D image tensor in CHW or HWC\n"
    "orientation whose channel dimension is 1 (grayscale) or 3 (colour); the values\n"
    "are min-max normalized and scaled to the 8-bit range [0, 255]. A grayscale\n"
    "image is sent as a GRAY8 frame; a colour image as a BGR888p frame when the\n"
    "pipeline's device platform is ZQV2 and as a BGR888i frame otherwise, a\n"
    "pipeline without a device included. The model output is taken as RGB and\n"
    "converted to BGR unless the BGR-output flag marks it as BGR already.";

}  // namespace imageoutputparser_unit

// The default argument of setBGROutput differs from the parser's initial state. Without a call the
// output is taken as RGB; calling setBGROutput() with no argument marks it as BGR, and passing
// False goes back to swapping the channels.
void ImageOutputParserBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using namespace imageoutputparser_unit;
    using vnt::beta::node::ImageOutputParser;

    // Declarations.
    ParserUnit<ImageOutputParser> unit(m, NODE_DOC);

    // The node class is already declared at this point, while its member signatures are still to
    // be written.
    passChainOn(m, callstack);

    // Definitions.
    unit.endpoint("input", &ImageOutputParser::input, "Input NN results with image tensor data to parse.")
        .endpoint("out", &ImageOutputParser::out, "Outputs an ImgFrame message with the model's output image, for example a\ndenoised or enhanced image.")
        .archive()
        .outputLayerName()
        .def("setBGROutput", &ImageOutputParser::setBGROutput, py::arg("outputIsBGR") = true,
             parameterDoc("Sets whether the model output image is in BGR (blue-green-red) channel order.\n"
                          "\n"
                          "While false (the default state) a colour output is taken as RGB and its\n"
                          "channels are swapped to BGR before it is sent.",
                          {{"outputIsBGR", "True when the model output is BGR, defaults to true"}}))
        .def("getBGROutput", &ImageOutputParser::getBGROutput,
             "Returns whether the model output image is in BGR channel order.");
    // Ends the unit once the flag accessors are in; add further members before it.
    unit.finish();
}

}  // namespace vantrel
