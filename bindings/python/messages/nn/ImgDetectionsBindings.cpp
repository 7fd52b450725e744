// ImgDetection and ImgDetections: detections with rotated boxes and keypoints,
// and the message with its segmentation mask and transformation.
#include "core/NumpyApi.hpp"
#include "external/pybind11_opencv_numpy/ndarray_converter.h"

#include <cstring>
#include <optional>

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include "core/GuardedClass.hpp"
#include "core/PointVectorBindings.hpp"
#include "messages/MessageBindingHelpers.hpp"
#include "messages/nn/DetectionMessageMembers.hpp"
#include "vantrel/messages/nn/ImgDetections.hpp"

namespace vantrel {

namespace py = pybind11;

namespace imgdetections_unit {

// A pixel value is a position in the detections list: 0 is the first detection, 2 the third, and
// 255 none. The mask can therefore tell apart at most 255 detections, those at positions 0 to 254.
constexpr const char* IMG_DETECTIONS_DOC =
    "ImgDetections message. Carries normalized detections and optional segmentation\n"
    "mask. The segmentation mask is stored as a single-channel INT8 2-d array, where\n"
    "the value represents the instance index in the list of detections. The value 255\n"
    "is treated as a background pixel (no instance).";

}  // namespace imgdetections_unit

// Registers the detection record and its message. pybind11 tries overloads in the order of their
// definition, first without and then with implicit conversions, so the order of the setKeypoints
// defs decides for an argument that fits several of them, such as an empty list. The constructors
// with four arguments are told apart by the second one, a string or a keypoints list. Adding or
// moving an overload can change which one an existing Python call reaches.
void ImgDetectionsBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using namespace imgdetections_unit;
    using vnt::ImgDetection;
    using vnt::ImgDetections;
    using Edge = ImgDetection::Edge;

    // Declarations.
    auto imgDetections = declareMessage<ImgDetections, vnt::Buffer, vnt::ProtoSerializable, vnt::Transformable>(m, "ImgDetections", vnt::DatatypeEnum::ImgDetections, IMG_DETECTIONS_DOC);
    // The record is declared before any def, so signatures that mention it, such as that of the
    // detections field, can show its Python name. The order relative to the message class above
    // does not matter for this, as neither has members yet.
    RecordClass<ImgDetection> imgDetection(m, "ImgDetection", "");
    bindVectorPoint2f(m);

    // The message and the record are both declared by now, so whatever this call defines can
    // already refer to them by their Python names.
    passChainOn(m, callstack);

    // Definitions: ImgDetection.
    imgDetection.def(py::init<>())
        .def(py::init<const vnt::RotatedRect&, float, std::uint32_t>(), py::arg("boundingBox"), py::arg("confidence"),
             py::arg("label"))
        .def(py::init<const vnt::RotatedRect&, std::string, float, std::uint32_t>(), py::arg("boundingBox"),
             py::arg("labelName"), py::arg("confidence"), py::arg("label"))
        .def(py::init<const vnt::RotatedRect&, const vnt::KeypointsList&, float, std::uint32_t>(), py::arg("boundingBox"),
             py::arg("keypoints"), py::arg("confidence"), py::arg("label"))
        .def(py::init<const vnt::RotatedRect&, const vnt::KeypointsList&, std::string, float, std::uint32_t>(),
             py::arg("boundingBox"), py::arg("keypoints"), py::arg("labelName"), py::arg("confidence"), py::arg("label"))
        .def("__repr__", &ImgDetection::str)
        .def("setBoundingBox", py::overload_cast<const vnt::RotatedRect&>(&ImgDetection::setBoundingBox),
             py::arg("boundingBox"),
             "Sets the bounding box and the legacy coordinates (its outer rectangle). For a normalized\n"
             "box the legacy coordinates are right only when the angle is 0 or 180 degrees or the frame\n"
             "is square; otherwise pass the frame size.")
        .def("setBoundingBox",
             py::overload_cast<const vnt::RotatedRect&, std::uint32_t, std::uint32_t>(&ImgDetection::setBoundingBox),
             py::arg("boundingBox"), py::arg("width"), py::arg("height"),
             "Sets the bounding box, and the legacy coordinates to its outer rectangle in a frame of\n"
             "width x height pixels (right for any angle).")
        .def("getBoundingBox", &ImgDetection::getBoundingBox)
        .def("setOuterBoundingBox", &ImgDetection::setOuterBoundingBox, py::arg("xmin"), py::arg("ymin"), py::arg("xmax"),
             py::arg("ymax"))
        .def(
            "getOuterBoundingBox",
            [](const ImgDetection& self) {
                // The result is kept in a local so that begin and end below come from one object.
                // Calling the getter twice could give iterators into two different temporaries.
                const auto outer = self.getOuterBoundingBox();
                // The vector becomes a new Python list, so changing the list leaves the detection
                // as it was. Each float widens to a Python double: 0.25 comes back exactly, while
                // 0.1 comes back as 0.10000000149011612.
                return std::vector<float>(outer.begin(), outer.end());
            },
            "Returns the outer rectangle as [xmin, ymin, xmax, ymax]: the legacy coordinates when they\n"
            "are not all 0, else the outer rectangle of the bounding box.")
        .def("setKeypoints", py::overload_cast<const vnt::KeypointsList&>(&ImgDetection::setKeypoints), py::arg("keypoints"))
        .def("setKeypoints", py::overload_cast<const std::vector<vnt::Keypoint>&>(&ImgDetection::setKeypoints),
             py::arg("keypoints"))
        .def("setKeypoints",
             py::overload_cast<const std::vector<vnt::Keypoint>&, const std::vector<Edge>&>(&ImgDetection::setKeypoints),
             py::arg("keypoints"), py::arg("edges"))
        .def("setKeypoints", py::overload_cast<const std::vector<vnt::Point3f>&>(&ImgDetection::setKeypoints),
             py::arg("keypoints"))
        .def("setKeypoints", py::overload_cast<const std::vector<vnt::Point2f>&>(&ImgDetection::setKeypoints),
             py::arg("keypoints"))
        .def("getKeypoints", &ImgDetection::getKeypoints,
             "Returns a list of Keypoint objects, or empty list if no keypoints were set.")
        .def("getKeypoints2f", &ImgDetection::getKeypoints2f,
             "The x and y image coordinates of the keypoints (empty if none were set).")
        .def("getKeypoints3f", &ImgDetection::getKeypoints3f,
             "The image coordinates of the keypoints (empty if none were set).")
        .def("setEdges", &ImgDetection::setEdges, py::arg("edges"))
        .def("getEdges", &ImgDetection::getEdges, "The edges between keypoints as index pairs (empty if none were set).")
        .def("getCenterX", &ImgDetection::getCenterX)
        .def("getCenterY", &ImgDetection::getCenterY)
        .def("getWidth", &ImgDetection::getWidth)
        .def("getHeight", &ImgDetection::getHeight)
        .def("getAngle", &ImgDetection::getAngle)
        .def("transform", &ImgDetection::transform, py::arg("source"), py::arg("target"),
             "Remaps the detection from the image of source to the image of target: the bounding box,\n"
             "the legacy coordinates and the keypoints.");

    // These are the plain data members, so writing one does not go through setBoundingBox, which
    // updates the box and the legacy coordinates together. Since getOuterBoundingBox prefers the
    // legacy coordinates as soon as one is not 0, setting only xmax to 0.5 on a detection whose
    // four coordinates are 0 makes it return [0, 0, 0.5, 0] whatever the bounding box holds.
    defineFields(imgDetection, Field{"label", &ImgDetection::label}, Field{"labelName", &ImgDetection::labelName},
                 Field{"confidence", &ImgDetection::confidence}, Field{"xmin", &ImgDetection::xmin},
                 Field{"ymin", &ImgDetection::ymin}, Field{"xmax", &ImgDetection::xmax},
                 Field{"ymax", &ImgDetection::ymax});

    // Definitions: ImgDetections.
    imgDetections.def(py::init<>(), "");
    // Items read from the list are views that stay valid after the list is replaced.
    // (The field belongs to the template base, which has no Python class of its own.)
    constexpr vnt::SharedItemVector<ImgDetection> ImgDetections::*detectionsField = &ImgDetections::detections;
    // Taking the address of an inherited member yields a pointer to a member of the base. Spelling
    // out ImgDetections here applies the standard conversion to the derived class, so Field
    // receives ImgDetections as the owner.
    constexpr std::uint64_t ImgDetections::*maskWidthField = &ImgDetections::segmentationMaskWidth;
    // That conversion changes only the owning class, not the member's type. If the core stored the
    // size in another integer type, these lines would stop compiling, and the type written here
    // would have to follow.
    constexpr std::uint64_t ImgDetections::*maskHeightField = &ImgDetections::segmentationMaskHeight;
    // Width and height are separate numbers beside the mask, so assigning them does not go through
    // setSegmentationMask, which sets pixels and size together.
    defineFields(imgDetections, Field{"detections", detectionsField, ""}, Field{"segmentationMaskWidth", maskWidthField, ""},
                 Field{"segmentationMaskHeight", maskHeightField, ""});
    // A __repr__ defined on this class takes precedence over one inherited from a base class.
    imgDetections.def("__repr__", &ImgDetections::str);
    // Message has to be named explicitly because it appears in none of the function's parameters;
    // the class type is deduced from the first argument. The transformTo text is passed in because
    // it is the one docstring that the shared function leaves to its caller.
    defineDetectionMessageMembers<ImgDetections>(
        imgDetections,
        "Returns a new message whose detections are remapped into the target transformation; this\n"
        "message is unchanged. When the target has another source coordinate system (for example\n"
        "another camera socket) the remapping is inaccurate, for lack of depth information. The\n"
        "segmentation mask is not transformed.");
}

}  // namespace vantrel
