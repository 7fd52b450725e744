/*
 * Registers a line segment value type and the message that carries a list of them in the Python
 * beta submodule. Work is split around the rest of the binding chain: both classes are first
 * created without members, the chain is passed on, and then constructors, fields and methods are
 * attached. Python reads the segments through the message's lines field, while transformTo and
 * getVisualizationMessage build new messages from it.
 */
#include "core/DocText.hpp"
#include "messages/MessageBindingHelpers.hpp"
#include "vantrel/messages/beta/Lines.hpp"

namespace vantrel {

namespace py = pybind11;

void LinesBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::beta::Line;
    using vnt::beta::Lines;

    // Declarations.
    auto beta = m.def_submodule("beta", "Experimental APIs");
    py::class_<Line> line(beta, "Line", "Detected line segment.\n\nThe serialised value type held by the Lines message.");
    auto lines = declareMessage<Lines, vnt::Buffer, vnt::Transformable>(
        beta, "Lines", vnt::DatatypeEnum::Lines,
        "Lines message.\n\nCarries detected line segments, each with a start point, an end point and a\n"
        "confidence score. Parsers emit line point image coordinates normalised to\n"
        "[0, 1] and confidences clipped to [0, 1]; the message carries no lines when\n"
        "nothing passes the detection thresholds.");

    // pybind11 writes a method's signature text when def() runs and falls back to the C++ name for
    // a type it does not know yet. Both classes already exist here, so units further down the
    // chain can name them, and types registered by those units can be named in the signatures
    // below.
    passChainOn(m, callstack);

    // Definitions.
    line.def(py::init<>());
    defineFields(line,
                 Field{"startPoint", &Line::startPoint, "Start point of the line with x and y coordinate."},
                 Field{"endPoint", &Line::endPoint, "End point of the line with x and y coordinate."},
                 Field{"confidence", &Line::confidence, "Confidence of the line, in [0, 1]."});

    lines.def(py::init<>()).def("__repr__", &Lines::str);
    defineFields(lines, Field{"lines", &Lines::lines, "Detected lines."});
    lines
        .def("transformTo", &Lines::transformTo, py::arg("target"),
             parameterDoc("Returns a new message whose line point image coordinates are remapped from this\n"
                          "message's transformation into the target transformation.",
                          {{"target", "Target image transformation."}},
                          "Raises a runtime error when this message carries no transformation."))
        .def("getVisualizationMessage", &Lines::getVisualizationMessage,
             "Returns ImgAnnotations with each line drawn as a two-point line strip.");
}

}  // namespace vantrel
