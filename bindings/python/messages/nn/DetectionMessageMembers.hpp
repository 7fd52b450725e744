/*
 * Attaches a common set of accessors to a Python class supplied by the caller and turns mask
 * matrices into NumPy arrays on the way out. The byte accessor copies into a new array, while the
 * matrix accessors pass globalNumpyAllocator to the core so that detectionMaskArray can hand the
 * result over as an array. An absent mask travels as an empty optional and ends as None.
 */
#pragma once
// The members ImgDetections and SpatialImgDetections share through their core
// template (vnt::ImgDetectionsT): the transformation, the segmentation mask in
// its forms, and transformTo, bound once for both message units.

#include "core/NumpyApi.hpp"
#include "external/pybind11_opencv_numpy/ndarray_converter.h"

#include <cstdint>
#include <cstring>
#include <optional>

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>
#include <pybind11/typing.h>

#include "vantrel/messages/image/ImgTransformation.hpp"

namespace vantrel {

/// A mask matrix the core allocated through globalNumpyAllocator, handed over as its array; None for no mask.
inline pybind11::typing::Optional<cv::Mat> detectionMaskArray(const std::optional<cv::Mat>& mask) {
    // Absence is signalled by the optional, not by an empty matrix, so a matrix that is present
    // goes to the converter whatever its size.
    if(!mask) return pybind11::none();
    PyObject* array = NDArrayConverter::toNDArray(*mask);
    // error_already_set picks up the pending Python exception, so it has to be thrown before
    // another Python call can replace or clear that exception.
    if(array == nullptr) throw pybind11::error_already_set();
    // Takes over the reference that toNDArray returned. Borrowing instead would add a second
    // reference, and the array would never be freed.
    return pybind11::reinterpret_steal<pybind11::object>(array);
}

/// Binds the shared members on `cls`, the class of detection message `Message`.
template <class Message, class Class>
void defineDetectionMessageMembers(Class& cls, const char* transformToDoc) {
    namespace py = pybind11;
    // pybind11 adapts an inherited member pointer to the class being bound, so self is converted
    // to Message even where the method comes from the core template.
    cls.def("getTransformation", &Message::getTransformation, "Retrieves image transformation data")
        .def(
            "setTransformation",
            [](Message& self, const std::optional<vnt::ImgTransformation>& transformation) {
                // The guard needs a name to live until the end of the lambda; an unnamed temporary
                // would release the lock before the assignment below. Code that takes the same
                // lock therefore never meets a half-replaced transformation.
                const auto guard = self.lock();
                self.transformation = transformation;
            },
            py::arg("transformation"), "Specifies image transformation data (a copy is stored); None clears it.")
        .def("getSegmentationMaskWidth", &Message::getSegmentationMaskWidth, "Returns the width of the segmentation mask.")
        .def("getSegmentationMaskHeight", &Message::getSegmentationMaskHeight, "Returns the height of the segmentation mask.")
        .def("setSegmentationMask", &Message::setSegmentationMask, py::arg("frame"),
             "Sets the segmentation mask from a GRAY8 (or RAW8) frame: its pixels are copied and its size\n"
             "becomes the mask's size.")
        .def(
            "getMaskData",
            [](const Message& self) -> py::typing::Optional<py::array_t<std::uint8_t>> {
                const auto bytes = self.getMaskData();
                // Only an unset mask gives None; a mask that is set but holds no bytes gives an
                // array of length 0.
                if(!bytes) return py::none();
                // The array is flat, with one element per byte: a 640 x 480 mask gives 307200
                // elements. Callers get the shape from the width and height getters.
                py::array_t<std::uint8_t> array(static_cast<py::ssize_t>(bytes->size()));
                std::memcpy(array.mutable_data(), bytes->data(), bytes->size());
                // The declared return type is not array_t, so the move lets the conversion take
                // over the reference instead of adding one.
                return std::move(array);
            },
            "Returns a copy of the segmentation mask bytes, or None if no mask is set.")
        .def("getSegmentationMask", &Message::getSegmentationMask,
             "Returns the segmentation mask as a GRAY8 frame, or None if no mask is set.")
        .def("transformTo", &Message::transformTo, py::arg("target"), transformToDoc)
        .def("setCvSegmentationMask", &Message::setCvSegmentationMask, py::arg("mask"),
             "Sets the segmentation mask from a single-channel 8-bit array (copied).")
        .def(
            "getCvSegmentationMask",
            [](const Message& self) { return detectionMaskArray(self.getCvSegmentationMask(&globalNumpyAllocator)); },
            "Returns a copy of the segmentation mask (height x width, uint8), or None if no mask is set.")
        .def(
            "getCvSegmentationMaskByIndex",
            [](const Message& self, std::uint8_t index) {
                // The index parameter is 8 bits wide, and pybind11 rejects values that do not fit:
                // -1 or 256 raises TypeError before the lambda runs and is not wrapped round to
                // 255 or 0.
                return detectionMaskArray(self.getCvSegmentationMaskByIndex(index, &globalNumpyAllocator));
            },
            py::arg("index"),
            "Returns a mask of ones where the pixel belongs to instance index and zeros elsewhere, or None\n"
            "if no mask is set.")
        .def(
            "getCvSegmentationMaskByClass",
            [](const Message& self, std::uint8_t semanticClass) {
                return detectionMaskArray(self.getCvSegmentationMaskByClass(semanticClass, &globalNumpyAllocator));
            },
            py::arg("semantic_class"),
            "Returns a mask of ones where the pixel belongs to a detection whose label is semantic_class\n"
            "and zeros elsewhere, or None if no mask is set.");
}

}  // namespace vantrel
