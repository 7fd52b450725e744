// SpatialImgDetection and SpatialImgDetections: detections with positions in
// space, the message with its segmentation mask, unit and transformation.
#include "external/pybind11_opencv_numpy/NumpyApi.hpp"
#include "external/pybind11_opencv_numpy/ndarray_converter.h"

#include <cstring>
#include <optional>

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include "messages/MessageBindingHelpers.hpp"
#include "vantrel/messages/nn/SpatialImgDetections.hpp"

namespace vantrel {

namespace py = pybind11;

namespace spatialimgdetections_unit {

/// A mask matrix the core allocated through globalNumpyAllocator, handed over as its array (None for none).
py::object spatialMaskArray(const std::optional<cv::Mat>& mask) {
    if(!mask) return py::none();
    PyObject* array = NDArrayConverter::toNDArray(*mask);
    if(array == nullptr) throw py::error_already_set();
    return py::reinterpret_steal<py::object>(array);
}

}  // namespace spatialimgdetections_unit

void SpatialImgDetectionsBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using namespace spatialimgdetections_unit;
    using vnt::SpatialImgDetection;
    using vnt::SpatialImgDetections;
    using Edge = SpatialImgDetection::Edge;

    // Declarations.
    py::class_<SpatialImgDetection> detection(
        m, "SpatialImgDetection", "SpatialImgDetection structure\n\nContains image detection results together with spatial location data.");
    auto detections = declareMessage<SpatialImgDetections, vnt::Buffer, vnt::ProtoSerializable, vnt::Transformable>(
        m, "SpatialImgDetections", vnt::DatatypeEnum::SpatialImgDetections,
        "SpatialImgDetections message. Carries detection results together with spatial\nlocation data");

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
        .def("transform", guardedMethod(&SpatialImgDetection::transform), py::arg("source"), py::arg("target"),
             py::arg("lengthUnit") = vnt::LengthUnit::MILLIMETER,
             "Maps the detection in place from the image of source to the image of target.\n\n"
             "Parameter ``lengthUnit``:\n    Unit of spatialCoordinates")
        .def("__repr__", guardedMethod(&SpatialImgDetection::str));
    constexpr const char* LEGACY_DOC = "Deprecation warning: use boundingBox instead";
    defineFields(detection, Field{"label", &SpatialImgDetection::label}, Field{"labelName", &SpatialImgDetection::labelName},
                 Field{"confidence", &SpatialImgDetection::confidence}, Field{"xmin", &SpatialImgDetection::xmin, LEGACY_DOC},
                 Field{"ymin", &SpatialImgDetection::ymin, LEGACY_DOC}, Field{"xmax", &SpatialImgDetection::xmax, LEGACY_DOC},
                 Field{"ymax", &SpatialImgDetection::ymax, LEGACY_DOC},
                 Field{"spatialCoordinates", &SpatialImgDetection::spatialCoordinates},
                 Field{"boundingBoxMapping", &SpatialImgDetection::boundingBoxMapping},
                 Field{"boundingBox", &SpatialImgDetection::boundingBox});
    detection
        .def("setBoundingBox", guardedMethod(py::overload_cast<const vnt::RotatedRect&>(&SpatialImgDetection::setBoundingBox)),
             py::arg("boundingBox"),
             "Sets the bounding box and the legacy coordinates (its outer rectangle). For a\n"
             "normalized box the legacy coordinates are exact only at angle 0 or 180 degrees\n"
             "or in a square frame; otherwise pass the frame size.")
        .def("setBoundingBox",
             guardedMethod(py::overload_cast<const vnt::RotatedRect&, std::uint32_t, std::uint32_t>(&SpatialImgDetection::setBoundingBox)),
             py::arg("boundingBox"), py::arg("width"), py::arg("height"),
             "Sets the bounding box, and the legacy coordinates to its outer rectangle in a\nframe of width x height pixels.")
        .def(
            "getOuterBoundingBox",
            [](const SpatialImgDetection& self) {
                const auto outer = guardedMethod(&SpatialImgDetection::getOuterBoundingBox)(self);
                return std::vector<float>(outer.begin(), outer.end());
            },
            "The outer rectangle as [xmin, ymin, xmax, ymax]: the legacy coordinates when\n"
            "they are not all 0, else the outer rectangle of the box.")
        .def("getBoundingBox", guardedMethod(&SpatialImgDetection::getBoundingBox),
             "The bounding box; without one, an axis-aligned box of the legacy coordinates\n"
             "(normalized when all of them are 1 or less).")
        .def("setOuterBoundingBox", guardedMethod(&SpatialImgDetection::setOuterBoundingBox), py::arg("xmin"), py::arg("ymin"),
             py::arg("xmax"), py::arg("ymax"), "Sets the box and the legacy coordinates from the top-left and bottom-right corners.")
        .def("setKeypoints", guardedMethod(py::overload_cast<const vnt::SpatialKeypointsList&>(&SpatialImgDetection::setKeypoints)),
             py::arg("keypoints"), "Replaces any existing keypoints and edges with those of the list.")
        .def("setKeypoints",
             guardedMethod(py::overload_cast<const std::vector<vnt::SpatialKeypoint>&>(&SpatialImgDetection::setKeypoints)),
             py::arg("keypoints"), "Replaces any existing keypoints and edges with the given keypoints.")
        .def("setKeypoints",
             guardedMethod(py::overload_cast<const std::vector<vnt::SpatialKeypoint>&, const std::vector<Edge>&>(
                 &SpatialImgDetection::setKeypoints)),
             py::arg("keypoints"), py::arg("edges"), "Replaces any existing keypoints and edges with the given ones.")
        .def("setKeypoints", guardedMethod(py::overload_cast<const std::vector<vnt::Point3f>&>(&SpatialImgDetection::setKeypoints)),
             py::arg("keypoints"), "Replaces any existing keypoints and edges with keypoints at the given spatial positions.")
        .def("setSpatialCoordinate", guardedMethod(&SpatialImgDetection::setSpatialCoordinate), py::arg("spatialCoordinates"),
             "Sets the spatial coordinates of the detection.")
        .def("setEdges", guardedMethod(&SpatialImgDetection::setEdges), py::arg("edges"),
             "Sets the edges between keypoints; fails when no keypoints were set.")
        .def("getImgDetection", guardedMethod(&SpatialImgDetection::getImgDetection), "The detection without its spatial data.")
        .def("getKeypoints", guardedMethod(&SpatialImgDetection::getKeypoints), "Copies of the keypoints (empty when none were set).")
        .def("getKeypointSpatialCoordinates", guardedMethod(&SpatialImgDetection::getKeypointSpatialCoordinates),
             "The spatial position of each keypoint (empty when none were set).")
        .def("getEdges", guardedMethod(&SpatialImgDetection::getEdges), "The edges (empty when no keypoints were set).")
        .def("getCenterX", guardedMethod(&SpatialImgDetection::getCenterX))
        .def("getCenterY", guardedMethod(&SpatialImgDetection::getCenterY))
        .def("getWidth", guardedMethod(&SpatialImgDetection::getWidth))
        .def("getHeight", guardedMethod(&SpatialImgDetection::getHeight))
        .def("getAngle", guardedMethod(&SpatialImgDetection::getAngle));

    // Definitions: SpatialImgDetections.
    detections.def(py::init<>()).def("__repr__", &SpatialImgDetections::str);
    defineFields(detections, Field{"unit", &SpatialImgDetections::unit,
                                   "Length unit used by all imgDetections' `spatialCoordinates` in this list."});
    // Items read from the list are views that stay valid after the list is replaced.
    constexpr vnt::SharedItemVector<SpatialImgDetection> SpatialImgDetections::*detectionsField = &SpatialImgDetections::detections;
    defineFields(detections, Field{"detections", detectionsField});
    detections.def("getTransformation", &SpatialImgDetections::getTransformation, "Retrieves image transformation data")
        .def(
            "setTransformation",
            [](SpatialImgDetections& self, const std::optional<vnt::ImgTransformation>& transformation) {
                const auto guard = self.lock();
                self.transformation = transformation;
            },
            "Specifies image transformation data (a copy is stored); None clears it.")
        .def("getSegmentationMaskWidth", &SpatialImgDetections::getSegmentationMaskWidth, "Returns the width of the segmentation mask.")
        .def("getSegmentationMaskHeight", &SpatialImgDetections::getSegmentationMaskHeight,
             "Returns the height of the segmentation mask.")
        .def("setSegmentationMask", &SpatialImgDetections::setSegmentationMask, py::arg("frame"),
             "Sets the segmentation mask from a GRAY8 (or RAW8) frame whose byte count equals\nwidth x height.")
        .def(
            "getMaskData",
            [](const SpatialImgDetections& self) -> py::object {
                const auto bytes = self.getMaskData();
                if(!bytes) return py::none();
                py::array_t<std::uint8_t> array(static_cast<py::ssize_t>(bytes->size()));
                std::memcpy(array.mutable_data(), bytes->data(), bytes->size());
                return std::move(array);
            },
            "Returns a copy of the segmentation mask bytes, or None if no mask is set.")
        .def("getSegmentationMask", &SpatialImgDetections::getSegmentationMask,
             "Returns the segmentation mask as a GRAY8 frame, or None if no mask is set.")
        .def("transformTo", &SpatialImgDetections::transformTo, py::arg("target"),
             "Returns a new message whose detections are mapped into the target\n"
             "transformation: each box is taken to lie on the plane parallel to the image at\n"
             "the depth of its spatialCoordinates. This message is unchanged.")
        .def("setCvSegmentationMask", &SpatialImgDetections::setCvSegmentationMask, py::arg("mask"),
             "Sets the segmentation mask from a single-channel 8-bit array (copied).")
        .def(
            "getCvSegmentationMask",
            [](const SpatialImgDetections& self) { return spatialMaskArray(self.getCvSegmentationMask(&globalNumpyAllocator)); },
            "Returns a copy of the segmentation mask (height x width, uint8), or None if no mask is set.")
        .def(
            "getCvSegmentationMaskByIndex",
            [](const SpatialImgDetections& self, std::uint8_t index) {
                return spatialMaskArray(self.getCvSegmentationMaskByIndex(index, &globalNumpyAllocator));
            },
            py::arg("index"),
            "Returns a mask of ones where the pixel belongs to the detection of that index\nand zeros elsewhere, or None if no mask is set.")
        .def(
            "getCvSegmentationMaskByClass",
            [](const SpatialImgDetections& self, std::uint8_t semanticClass) {
                return spatialMaskArray(self.getCvSegmentationMaskByClass(semanticClass, &globalNumpyAllocator));
            },
            py::arg("semantic_class"),
            "Returns a mask of ones where the pixel belongs to a detection of the given\nsemantic class, or None if no mask is set.");
}

}  // namespace vantrel
