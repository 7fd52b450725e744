/*
 * Binds the Keypoints message into the Python submodule beta: a keypoints list with optional
 * skeleton edges, plus methods to replace, read, remap and draw it. Edges refer to keypoints by
 * index, so the two must stay consistent, and the setters are where that is enforced. Set the
 * keypoints before the edges, or both in one call.
 */
#include "core/DocText.hpp"
#include "messages/MessageBindingHelpers.hpp"
#include "vantrel/messages/beta/Keypoints.hpp"

namespace vantrel {

namespace py = pybind11;

void KeypointsBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::Keypoint;
    using vnt::beta::Keypoints;
    using Edges = std::vector<Keypoints::Edge>;

    // Declarations.
    auto beta = m.def_submodule("beta", "Experimental APIs");
    // Only the message is registered here. Keypoint and the native list type appear in the
    // signatures below, so their own bindings must be registered before Python can pass or receive
    // them.
    auto keypoints = declareMessage<Keypoints, vnt::Buffer, vnt::Transformable>(
        beta, "Keypoints", vnt::DatatypeEnum::Keypoints,
        "Keypoints message.\n\nA streamable wrapper around the native KeypointsList: 2D or 3D keypoints\n"
        "together with optional skeleton edges. The keypoint parsers normalise keypoint\n"
        "image coordinates to [0, 1]; 2D keypoints carry a z coordinate of 0.");

    passChainOn(m, callstack);

    // Definitions.
    keypoints.def(py::init<>()).def("__repr__", &Keypoints::str);
    // This exposes the wrapped list as one object, whereas getKeypoints and getEdges below return
    // its two parts separately.
    defineFields(keypoints,
                 Field{"keypointsList", &Keypoints::keypointsList,
                       "Native keypoints list carrying the keypoints and the skeleton edges connecting\nthem."});
    // The number of arguments picks the setKeypoints overload, and the one-argument form drops the
    // edges, so calling it after setEdges loses them. With three keypoints the valid indices are 0
    // to 2: edges (0, 1) and (1, 2) are accepted, while (2, 3) is out of range and (1, 1) joins a
    // keypoint to itself, and both raise. A keypoint at (0.2, 0.4, 0.7) comes back as (0.2, 0.4)
    // from getPoints2f. Remapping needs a transformation on this message first.
    keypoints.def("getKeypoints", &Keypoints::getKeypoints, "Returns the keypoints.")
        .def("setKeypoints", py::overload_cast<std::vector<Keypoint>>(&Keypoints::setKeypoints), py::arg("keypoints"),
             parameterDoc("Sets the keypoints.\n"
                          "\n"
                          "This clears any existing keypoints and edges.",
                          {{"keypoints", "The keypoints to set."}}))
        .def("setKeypoints", py::overload_cast<std::vector<Keypoint>, Edges>(&Keypoints::setKeypoints), py::arg("keypoints"),
             py::arg("edges"),
             parameterDoc("Sets the keypoints together with the skeleton edges connecting them.",
                          {{"keypoints", "The keypoints to set."},
                           {"edges",
                            "Pairs of keypoint indices to connect: (0, 1) and (1, 2) connect keypoint 0\n"
                            "to keypoint 1 and keypoint 1 to keypoint 2."}},
                          "Raises ValueError when an edge index is out of range or an edge connects a\n"
                          "keypoint to itself; the message then keeps its keypoints and edges."))
        .def("getEdges", &Keypoints::getEdges, "Returns the skeleton edges as pairs of keypoint indices.")
        .def("setEdges", &Keypoints::setEdges, py::arg("edges"),
             parameterDoc("Sets the skeleton edges.",
                          {{"edges", "Pairs of keypoint indices to connect."}},
                          "Raises ValueError when an edge index is out of range or an edge connects a\n"
                          "keypoint to itself; the message then keeps its edges."))
        .def("getPoints2f", &Keypoints::getPoints2f,
             "Returns the 2D image coordinates of the keypoints, dropping the z axis values.")
        .def("getPoints3f", &Keypoints::getPoints3f,
             "Returns the 3D image coordinates of the keypoints.\n\n2D keypoints carry a z coordinate of 0.")
        .def("transformTo", &Keypoints::transformTo, py::arg("target"),
             parameterDoc("Returns a new message whose keypoint image coordinates are remapped from this\n"
                          "message's transformation into the target transformation.",
                          {{"target", "Target image transformation."}},
                          "Raises a runtime error when this message carries no transformation."))
        .def("getVisualizationMessage", &Keypoints::getVisualizationMessage,
             "Returns ImgAnnotations with the keypoints drawn as points and the skeleton edges\n"
             "drawn as lines.");
}

}  // namespace vantrel
