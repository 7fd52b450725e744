/*
 * Registers the Python classes for a single tag and for the message that carries a list of them.
 * Both classes are declared first, then control passes to passChainOn, and only afterwards are
 * constructors, fields and methods attached. pybind11 renders a signature when def runs, so a type
 * registered by then appears under its Python name instead of its raw C++ name.
 */
#include "core/DocText.hpp"
#include "messages/MessageBindingHelpers.hpp"
#include "vantrel/messages/nn/AprilTags.hpp"

namespace vantrel {

namespace py = pybind11;

void AprilTagsBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::AprilTag;
    using vnt::AprilTags;

    // Declarations.
    py::class_<AprilTag> aprilTag(m, "AprilTag", "AprilTag structure.");
    // The C++ type, the Python name and the DatatypeEnum value are given separately here, so all
    // three must name the same message.
    auto aprilTags = declareMessage<AprilTags, vnt::Buffer, vnt::Transformable>(m, "AprilTags", vnt::DatatypeEnum::AprilTags,
                                                                                "AprilTags message.");

    // Both classes exist at this point but have no members yet. Moving a def above this call would
    // render its signature before the call has done its work.
    passChainOn(m, callstack);

    // Definitions. Corners read from a tag are views that keep the tag alive.
    aprilTag.def(py::init<>());
    // The compiler does not check that a string matches its member pointer, so exchanging topLeft
    // and topRight here would silently swap the corners in Python.
    defineFields(aprilTag,
                 Field{"id", &AprilTag::id, "The decoded ID of the tag"},
                 Field{"hamming", &AprilTag::hamming,
                       "How many error bits were corrected? Note: accepting large numbers of corrected errors leads\n"
                       "to greatly increased false positive rates. As of this implementation, the detector cannot\n"
                       "detect tags with a hamming distance greater than 2."},
                 Field{"decisionMargin", &AprilTag::decisionMargin,
                       "A measure of the quality of the binary decoding process; the average difference between the\n"
                       "intensity of a data bit versus the decision threshold. Higher numbers roughly indicate better\n"
                       "decodes. This is a reasonable measure of detection accuracy only for very small tags-- not\n"
                       "effective for larger tags (where we could have sampled anywhere within a bit cell and still\n"
                       "gotten a good detection."},
                 Field{"topLeft", &AprilTag::topLeft, "The detected top left coordinates."},
                 Field{"topRight", &AprilTag::topRight, "The detected top right coordinates."},
                 Field{"bottomRight", &AprilTag::bottomRight, "The detected bottom right coordinates."},
                 Field{"bottomLeft", &AprilTag::bottomLeft, "The detected bottom left coordinates."});

    aprilTags.def(py::init<>()).def("__repr__", &AprilTags::str);
    // Items read from the list are views that stay valid after the list is replaced.
    defineFields(aprilTags, Field{"aprilTags", &AprilTags::aprilTags});
    // The method address is taken without a cast, which compiles only while transformTo has a
    // single overload.
    aprilTags.def("transformTo", &AprilTags::transformTo, py::arg("target"),
                  parameterDoc("Returns a new message whose tags are transformed into the target image transformation.\n"
                               "When the target has another coordinate-system source (for example another camera socket)\n"
                               "the remapping is inaccurate, for lack of depth information.",
                               {{"target", "Transformation of the image to remap to"}}));
}

}  // namespace vantrel
