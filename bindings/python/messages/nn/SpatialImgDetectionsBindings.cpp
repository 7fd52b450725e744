// SpatialImgDetection and SpatialImgDetections: detections with positions in
// space, the message with its segmentation mask, unit and transformation.
#include <pybind11/stl.h>

#include "core/DocText.hpp"
#include "core/GuardedClass.hpp"
#include "messages/MessageBindingHelpers.hpp"
#include "messages/nn/DetectionMessageMembers.hpp"
#include "vantrel/messages/nn/SpatialImgDetections.hpp"

namespace vantrel {

namespace py = pybind11;

// Exposes a detection with a position in space, and the message that carries a list of such
// detections, to Python. Both classes are declared first, then the callstack is passed on, and
// only then are constructors, fields and methods attached. pybind11 writes a signature from the
// types registered at the moment of def, so this order lets the members name types registered
// during the chain call. A detection holds its box in two forms, the rotated boundingBox and the
// legacy corner coordinates, and several methods exist to keep the two in step. The length unit
// belongs to the message, not to the detection.
void SpatialImgDetectionsBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::SpatialImgDetection;
    using vnt::SpatialImgDetections;
    using Edge = SpatialImgDetection::Edge;

    // Declarations.
    RecordClass<SpatialImgDetection> detection(
        m, "SpatialImgDetection", "SpatialImgDetection structure\n\nContains image detection results together with spatial location data.");
    // The C++ type, the Python name and the DatatypeEnum value designate the same message and have
    // to be changed together. pybind11 refuses a class whose base is not registered yet, so the
    // listed bases need to be bound before this point.
    auto detections = declareMessage<SpatialImgDetections, vnt::Buffer, vnt::ProtoSerializable, vnt::Transformable>(
        m, "SpatialImgDetections", vnt::DatatypeEnum::SpatialImgDetections,
        "SpatialImgDetections message. Carries detection results together with spatial\nlocation data");

    // Anything this call registers finds both classes above already declared, but without their
    // members, which follow once it returns. Moving it below the definitions would make their
    // signatures show raw C++ names for types registered only in the chain.
    passChainOn(m, callstack);

    // Definitions: SpatialImgDetection.
    detection.def(py::init<>())
        .def(py::init<const vnt::RotatedRect&, vnt::Point3f, float, std::uint32_t>(), py::arg("boundingBox"),
             py::arg("spatialCoordinates"), py::arg("confidence"), py::arg("label"))
        .def(py::init<const vnt::RotatedRect&, vnt::Point3f, std::string, float, std::uint32_t>(), py::arg("boundingBox"),
             py::arg("spatialCoordinates"), py::arg("labelName"), py::arg("confidence"), py::arg("label"))
        .def(py::init<const vnt::RotatedRect&, vnt::Point3f, const vnt::SpatialKeypointsList&, float, std::uint32_t>(),
             py::arg("boundingBox"), py::arg("spatialCoordinates"), py::arg("keypoints"), py::arg("confidence"), py::arg("label"))
        .def(py::init<const vnt::RotatedRect&, vnt::Point3f, const vnt::SpatialKeypointsList&, std::string, float, std::uint32_t>(),
             py::arg("boundingBox"), py::arg("spatialCoordinates"), py::arg("keypoints"), py::arg("labelName"), py::arg("confidence"),
             py::arg("label"))
        .def("transform", &SpatialImgDetection::transform, py::arg("source"), py::arg("target"),
             enumDefault("lengthUnit", vnt::LengthUnit::MILLIMETER),
             parameterDoc("Maps the detection in place from the image of source to the image of target.",
                          {{"lengthUnit", "Unit of spatialCoordinates"}}))
        .def("__repr__", &SpatialImgDetection::str);
    // Shared by the four corner fields so that they carry one wording. It is documentation text
    // only: the fields stay bound and usable.
    constexpr const char* LEGACY_DOC = "Deprecation warning: use boundingBox instead";
    // These entries name the members themselves, not setBoundingBox, so assigning one form of the
    // box does not bring the other along. With legacy coordinates 0.1, 0.1, 0.5, 0.5 and a new
    // value assigned to boundingBox alone, getOuterBoundingBox still answers with the four old
    // numbers, because it prefers legacy coordinates that are not all 0.
    defineFields(detection, Field{"label", &SpatialImgDetection::label}, Field{"labelName", &SpatialImgDetection::labelName},
                 Field{"confidence", &SpatialImgDetection::confidence}, Field{"xmin", &SpatialImgDetection::xmin, LEGACY_DOC},
                 Field{"ymin", &SpatialImgDetection::ymin, LEGACY_DOC}, Field{"xmax", &SpatialImgDetection::xmax, LEGACY_DOC},
                 Field{"ymax", &SpatialImgDetection::ymax, LEGACY_DOC},
                 Field{"spatialCoordinates", &SpatialImgDetection::spatialCoordinates},
                 Field{"boundingBoxMapping", &SpatialImgDetection::boundingBoxMapping},
                 Field{"boundingBox", &SpatialImgDetection::boundingBox});
    // The frame size matters for rotated normalized boxes. A box of 0.4 x 0.2 in a 1000 x 500
    // frame is 400 x 100 pixels; turned by 90 degrees it covers 100 x 400 pixels, or 0.1 x 0.8,
    // while turning the fractions themselves would give 0.2 x 0.4. For setKeypoints the order of
    // registration counts, as pybind11 takes the first overload that accepts the arguments: an
    // empty Python list fits both vector forms and goes to the SpatialKeypoint one.
    detection
        .def("setBoundingBox", py::overload_cast<const vnt::RotatedRect&>(&SpatialImgDetection::setBoundingBox),
             py::arg("boundingBox"),
             "Sets the bounding box and the legacy coordinates (its outer rectangle). For a\n"
             "normalized box the legacy coordinates are exact only at angle 0 or 180 degrees\n"
             "or in a square frame; otherwise pass the frame size.")
        .def("setBoundingBox",
             py::overload_cast<const vnt::RotatedRect&, std::uint32_t, std::uint32_t>(&SpatialImgDetection::setBoundingBox),
             py::arg("boundingBox"), py::arg("width"), py::arg("height"),
             "Sets the bounding box, and the legacy coordinates to its outer rectangle in a\nframe of width x height pixels.")
        .def(
            "getOuterBoundingBox",
            [](const SpatialImgDetection& self) {
                // One named result supplies both iterators below; two separate calls could hand
                // the vector a begin and an end from different objects.
                const auto outer = self.getOuterBoundingBox();
                // The copy reaches Python as a list of its own, so editing that list leaves the
                // detection as it was.
                return std::vector<float>(outer.begin(), outer.end());
            },
            "The outer rectangle as [xmin, ymin, xmax, ymax]: the legacy coordinates when\n"
            "they are not all 0, else the outer rectangle of the box.")
        .def("getBoundingBox", &SpatialImgDetection::getBoundingBox,
             "The bounding box; without one, an axis-aligned box of the legacy coordinates\n"
             "(normalized when all of them are 1 or less).")
        .def("setOuterBoundingBox", &SpatialImgDetection::setOuterBoundingBox, py::arg("xmin"), py::arg("ymin"),
             py::arg("xmax"), py::arg("ymax"), "Sets the box and the legacy coordinates from the top-left and bottom-right corners.")
        .def("setKeypoints", py::overload_cast<const vnt::SpatialKeypointsList&>(&SpatialImgDetection::setKeypoints),
             py::arg("keypoints"), "Replaces any existing keypoints and edges with those of the list.")
        .def("setKeypoints",
             py::overload_cast<const std::vector<vnt::SpatialKeypoint>&>(&SpatialImgDetection::setKeypoints),
             py::arg("keypoints"), "Replaces any existing keypoints and edges with the given keypoints.")
        .def("setKeypoints",
             py::overload_cast<const std::vector<vnt::SpatialKeypoint>&, const std::vector<Edge>&>(
                 &SpatialImgDetection::setKeypoints),
             py::arg("keypoints"), py::arg("edges"), "Replaces any existing keypoints and edges with the given ones.")
        .def("setKeypoints", py::overload_cast<const std::vector<vnt::Point3f>&>(&SpatialImgDetection::setKeypoints),
             py::arg("keypoints"), "Replaces any existing keypoints and edges with keypoints at the given spatial positions.")
        .def("setSpatialCoordinate", &SpatialImgDetection::setSpatialCoordinate, py::arg("spatialCoordinates"),
             "Sets the spatial coordinates of the detection.")
        .def("setEdges", &SpatialImgDetection::setEdges, py::arg("edges"),
             "Sets the edges between keypoints; fails when no keypoints were set.")
        .def("getImgDetection", &SpatialImgDetection::getImgDetection, "The detection without its spatial data.")
        .def("getKeypoints", &SpatialImgDetection::getKeypoints, "Copies of the keypoints (empty when none were set).")
        .def("getKeypointSpatialCoordinates", &SpatialImgDetection::getKeypointSpatialCoordinates,
             "The spatial position of each keypoint (empty when none were set).")
        .def("getEdges", &SpatialImgDetection::getEdges, "The edges (empty when no keypoints were set).")
        .def("getCenterX", &SpatialImgDetection::getCenterX)
        .def("getCenterY", &SpatialImgDetection::getCenterY)
        .def("getWidth", &SpatialImgDetection::getWidth)
        .def("getHeight", &SpatialImgDetection::getHeight)
        .def("getAngle", &SpatialImgDetection::getAngle);

    // Definitions: SpatialImgDetections.
    detections.def(py::init<>()).def("__repr__", &SpatialImgDetections::str);
    // The fields bound for a single detection include no unit, which is why its transform takes
    // lengthUnit, with millimeters as the default. For a detection from a message in meters, a
    // depth of 1.5 would be taken as 1.5 mm unless the caller passes the message's unit.
    defineFields(detections, Field{"unit", &SpatialImgDetections::unit,
                                   "Length unit used by all imgDetections' `spatialCoordinates` in this list."});
    // Items read from the list are views that stay valid after the list is replaced.
    constexpr vnt::SharedItemVector<SpatialImgDetection> SpatialImgDetections::*detectionsField = &SpatialImgDetections::detections;
    // The declared type of detectionsField also acts as a check: if the C++ field stopped being a
    // SharedItemVector, its initialization would no longer compile, instead of silently dropping
    // the promise about items.
    defineFields(detections, Field{"detections", detectionsField});
    // The helper is a template over the message type, so the text that depends on this message is
    // supplied here. Unlike transform on a single detection, which works in place, this one
    // returns a new message. Depth affects the box as well as the position: with a z of 2000 mm
    // the box is placed 2000 mm away before it is mapped.
    defineDetectionMessageMembers<SpatialImgDetections>(
        detections,
        "Returns a new message whose detections are mapped into the target\n"
        "transformation: each box is taken to lie on the plane parallel to the image at\n"
        "the depth of its spatialCoordinates. This message is unchanged.");
}

}  // namespace vantrel
