/*
 * Binds the Classifications message, which pairs class names with scores by index, into the Python
 * submodule beta. Names go through the common field helper, while scores have a property of their
 * own that turns the C++ vector into a NumPy array on reading and replaces the vector on writing.
 * The methods for the top entry depend on the order of both lists and do not sort them.
 */
#include <cstring>

#include <pybind11/numpy.h>

#include "core/DocText.hpp"
#include "messages/MessageBindingHelpers.hpp"
#include "vantrel/messages/beta/Classifications.hpp"

namespace vantrel {

namespace py = pybind11;

void ClassificationsBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::beta::Classifications;

    // Declarations.
    auto beta = m.def_submodule("beta", "Experimental APIs");
    auto classifications = declareMessage<Classifications, vnt::Buffer, vnt::Transformable>(
        beta, "Classifications", vnt::DatatypeEnum::Classifications,
        "Classifications message.\n\nCarries class names and their scores. The two vectors are index-aligned;\n"
        "parsers emit them sorted in descending order of score, so the first entry is\nthe most probable class.");

    passChainOn(m, callstack);

    // Definitions.
    classifications.def(py::init<>()).def("__repr__", &Classifications::str);
    defineFields(classifications, Field{"classes", &Classifications::classes, "Class names, index-aligned with the scores vector."});
    // Scores read as a new float32 array (a copy) and are written from any sequence of numbers.
    classifications.def_property(
        "scores",
        [](const py::object& selfObject) {
            // The vector is copied out of the message first, so the array is filled from a local
            // that no other thread can resize meanwhile.
            const std::vector<float> scores = copyField(selfObject, selfObject.cast<const Classifications&>(), &Classifications::scores);
            // This allocates a one-dimensional array without initialising it. Since it is not tied
            // to the message, msg.scores[0] = 0.5 changes only the temporary array; to change the
            // message, assign a whole sequence.
            py::array_t<float> out(static_cast<py::ssize_t>(scores.size()));
            // Three scores copy 12 bytes. An empty vector is skipped because its data() may be
            // null, and memcpy must not be given a null pointer even for zero bytes.
            if(!scores.empty()) std::memcpy(out.mutable_data(), scores.data(), scores.size() * sizeof(float));
            return out;
        },
        [](const py::object& selfObject, std::vector<float> scores) {
            // The whole vector is replaced. Whoever changes the number of scores must change
            // classes to match, or the indexes no longer line up. Values are stored as 32-bit
            // floats, so 0.1 reads back as about 0.10000000149.
            storeField(selfObject, selfObject.cast<Classifications&>(), &Classifications::scores, std::move(scores));
        },
        "Classification scores, index-aligned with the classes vector.");
    // The top entry is simply the first one: after assigning scores [0.2, 0.7] by hand,
    // getTopScore returns 0.2.
    classifications
        .def("getTopClass", &Classifications::getTopClass,
             "Returns the most probable class name: the first entry (assumes descending order\n"
             "of score, which holds for parser-emitted messages).\n\n"
             "Raises a runtime error when the message holds no classes.")
        .def("getTopScore", &Classifications::getTopScore,
             "Returns the score of the most probable class: the first score (assumes\n"
             "descending order of score).\n\nRaises a runtime error when the message holds no scores.")
        .def("transformTo", &Classifications::transformTo, py::arg("target"),
             parameterDoc("Returns a new message whose transformation metadata is replaced by the target.",
                          {{"target", "Target image transformation."}},
                          "Classes and scores are unchanged: classification results carry no spatial data."))
        .def("getVisualizationMessage", &Classifications::getVisualizationMessage,
             "Returns ImgAnnotations with up to the top five classes and their scores; None\n"
             "when no transformation metadata is available to lay them out.");
}

}  // namespace vantrel
