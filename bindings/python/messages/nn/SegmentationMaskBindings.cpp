// SegmentationMask: a mask of one byte per pixel with labels and a
// transformation, and its NumPy conversions.
#include "core/NumpyApi.hpp"
#include "external/pybind11_opencv_numpy/ndarray_converter.h"

#include <cstring>
#include <vector>

#include <pybind11/numpy.h>
#include <pybind11/stl.h>
#include <pybind11/typing.h>

#include "core/PointVectorBindings.hpp"
#include "core/TypedObject.hpp"
#include "messages/MessageBindingHelpers.hpp"
#include "vantrel/messages/nn/SegmentationMask.hpp"

namespace vantrel {

namespace py = pybind11;

namespace segmentationmask_unit {

/// A new NumPy array (always a copy) of mask bytes: height x width when the
/// mask's size describes exactly these bytes, else flat.
py::array_t<std::uint8_t> maskToNumpy(const vnt::SegmentationMask& mask, const std::vector<std::uint8_t>& bytes) {
    // No data gives a flat array of length 0, not None, and the copy below never sees the null
    // pointer that an empty vector may return.
    if(bytes.empty()) return py::array_t<std::uint8_t>(0);
    const std::size_t width = mask.getWidth();
    const std::size_t height = mask.getHeight();
    // Testing width first keeps the division from dividing by zero. Requiring height to equal the
    // quotient bounds the product by the byte count, so width * height cannot overflow. The last
    // test catches a remainder: 12 bytes at width 4 and height 3 give shape (3, 4), while 13 bytes
    // also have quotient 3 but fail 12 == 13 and come back flat.
    py::array_t<std::uint8_t> array = width > 0 && height > 0 && height == bytes.size() / width && width * height == bytes.size()
                                          ? py::array_t<std::uint8_t>({static_cast<py::ssize_t>(height), static_cast<py::ssize_t>(width)})
                                          : py::array_t<std::uint8_t>(static_cast<py::ssize_t>(bytes.size()));
    // Either shape is contiguous and holds exactly bytes.size() elements, so one copy fills it row
    // by row. At width 4, byte 6 lands in row 1, column 2.
    std::memcpy(array.mutable_data(), bytes.data(), bytes.size());
    return array;
}

/// A matrix the core allocated through globalNumpyAllocator, handed over as its array; None when empty.
py::typing::Optional<cv::Mat> matToArray(const cv::Mat& mat) {
    // Here an empty matrix stands for no data, so the matrix getters return None where the byte
    // getters return an array of length 0.
    if(mat.empty()) return py::none();
    PyObject* array = NDArrayConverter::toNDArray(mat);
    // A null result means that the conversion left a Python exception pending; this rethrows it
    // through C++ so that the Python caller sees the original error.
    if(array == nullptr) throw py::error_already_set();
    // The converter's reference passes to the returned object, which becomes responsible for
    // releasing it.
    return py::reinterpret_steal<py::object>(array);
}

}  // namespace segmentationmask_unit

// Registers the mask message. Its two setMask overloads differ in the number of arguments, so
// their order does not matter. Getters that return bytes go through maskToNumpy and always copy,
// while those that return matrices go through matToArray.
void SegmentationMaskBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using namespace segmentationmask_unit;
    using vnt::SegmentationMask;

    // Declarations.
    auto mask = declareMessage<SegmentationMask, vnt::Buffer, vnt::ProtoSerializable, vnt::Transformable>(
        m, "SegmentationMask", vnt::DatatypeEnum::SegmentationMask,
        "SegmentationMask message.\n\n"
        "Segmentation mask of an image is stored as a single-channel UINT8 array, where\n"
        "each value represents a class or instance index. The value 255 is treated as\n"
        "background pixels (no class/instance).");
    // The ImgDetections binder makes the same call, and pybind11 raises an error when a type is
    // registered twice in one module, so this function has to cope with being called again.
    bindVectorPoint2f(m);

    passChainOn(m, callstack);

    // Definitions. Every write of the mask puts it in a storage of its own (the
    // core never rewrites shared storage), so views and copies taken before keep
    // the old bytes.
    mask.def(py::init<>())
        .def(py::init<const std::vector<std::uint8_t>&, std::size_t, std::size_t>(), py::arg("mask"), py::arg("width"),
             py::arg("height"))
        .def("setSize", &SegmentationMask::setSize, py::arg("width"), py::arg("height"),
             "Sets the size of the mask. Use with caution as it sets the\n"
             "metadata of the mask without allocating or resizing the underlying data array.")
        .def(
            "prepareMask",
            [](py::object self, std::size_t width, std::size_t height) -> Annotated<"numpy.typing.NDArray[numpy.uint8]"> {
                // self arrives as a Python object because the next line looks up a Python method
                // on it. The cast yields a reference, so the wrapped mask itself is prepared and
                // not a copy.
                self.cast<SegmentationMask&>().prepareMask(width, height);
                // The view must be taken after prepareMask, as one taken before would still show
                // the old storage. getData is not defined in this binder, so it has to come from a
                // base class, and it is looked up by name on each call.
                return self.attr("getData")();
            },
            py::arg("width"), py::arg("height"),
            "Makes a fresh zeroed storage of width x height bytes for the mask, sets its size\n"
            "and returns a writable view of it; writing into the view fills the mask.")
        .def("__repr__", &SegmentationMask::str)
        .def("getWidth", &SegmentationMask::getWidth)
        .def("getHeight", &SegmentationMask::getHeight)
        .def(
            "setMask",
            [](SegmentationMask& self, const std::vector<int>& values, std::size_t width, std::size_t height) {
                // The values come in as int so that a number out of range reaches the check below
                // and gets a clear message. With 8-bit parameters pybind11 would refuse the whole
                // call with a general TypeError.
                std::vector<std::uint8_t> bytes;
                bytes.reserve(values.size());
                for(const int v : values) {
                    // The check has to precede the narrowing: cast first, 256 would become 0 and
                    // -1 would become 255, the background value. 255 itself is accepted.
                    if(v < 0 || v > 255) throw py::value_error("SegmentationMask.setMask: mask values must be in [0, 255]");
                    bytes.push_back(static_cast<std::uint8_t>(v));
                }
                // The mask is touched only once every value has passed, so a ValueError from the
                // loop leaves the previous mask and size in place.
                self.setMask(bytes, width, height);
            },
            py::arg("mask"), py::arg("width"), py::arg("height"),
            "Sets the mask from values in [0, 255] (one per pixel, row by row) and its size.")
        .def("setMask", py::overload_cast<const vnt::ImgFrame&>(&SegmentationMask::setMask), py::arg("frame"),
             "Sets the mask from a GRAY8 frame; the frame's size becomes the mask's.")
        .def(
            "getMaskData", [](const SegmentationMask& self) { return maskToNumpy(self, self.getMaskData()); },
            "Returns a copy of the mask bytes as a uint8 array (height x width when the size\nmatches the data, else flat).")
        .def("getFrame", &SegmentationMask::getFrame, "Returns the mask as a GRAY8 frame with the mask's metadata.")
        .def("setLabels", &SegmentationMask::setLabels, py::arg("labels"),
             "Sets the class labels: the label at position i names the pixel value i.")
        .def("getLabels", &SegmentationMask::getLabels, "Returns the class labels (empty when none are set).")
        .def("getArea", &SegmentationMask::getArea, py::arg("index"),
             "Number of pixels with value index; None when the value is absent.")
        .def("getCentroid", &SegmentationMask::getCentroid, py::arg("index"),
             "Normalized centroid (x, y) of the pixels with value index; None when absent.")
        .def("getUniqueIndices", [](const SegmentationMask& self) {
            py::list result;
            // Each byte becomes a Python int. The container returned by the getter stays alive for
            // the whole loop, even if it is a temporary.
            for(const std::uint8_t v : self.getUniqueIndices()) result.append(py::int_(v));
            return result;
        })
        .def(
            "getMaskByIndex", [](const SegmentationMask& self, std::uint8_t index) {
                // maskToNumpy copies the bytes before a temporary result would be destroyed at the
                // end of this statement. The shape comes from the size of self, so a result with
                // one byte per pixel is height x width.
                return maskToNumpy(self, self.getMaskByIndex(index));
            },
            py::arg("index"), "Returns a mask of ones where the pixel value equals index, zeros elsewhere.")
        .def(
            "getMaskByLabel", [](const SegmentationMask& self, const std::string& label) {
                // An unknown label gives no bytes, which maskToNumpy turns into an array of length
                // 0. Callers should test the array's size, not compare it with None.
                return maskToNumpy(self, self.getMaskByLabel(label));
            },
            py::arg("label"), "Returns the 0/1 mask of the value whose label is label (empty when labels are\nunset or it is not among them).")
        .def("hasValidMask", &SegmentationMask::hasValidMask, "True when the data is not empty and holds exactly width x height bytes.")
        .def("transformTo", &SegmentationMask::transformTo, py::arg("target"), "Segmentation mask remapping is not implemented.")
        .def("setCvMask", &SegmentationMask::setCvMask, py::arg("mask"), "Copies a single-channel 8-bit array into the mask; its shape becomes the mask's\nsize.")
        .def(
            "getCvMask", [](const SegmentationMask& self) {
                // Passing the allocator makes the core create the matrix in NumPy's memory, which
                // is what matToArray relies on to hand it over as an array.
                return matToArray(self.getCvMask(&globalNumpyAllocator));
            },
            "Returns the mask as a height x width uint8 array, or None when no data is set\n(no allocator argument from Python).")
        .def(
            "getCvMaskByIndex", [](const SegmentationMask& self, std::uint8_t index) {
                // This is the matrix counterpart of getMaskByIndex: both give ones and zeros, but
                // without data this one returns None.
                return matToArray(self.getCvMaskByIndex(index, &globalNumpyAllocator));
            },
            py::arg("index"), "Returns the 0/1 mask of index as a height x width uint8 array, or None when no\ndata is set (no allocator argument from Python).")
        .def("getContour", &SegmentationMask::getContour, py::arg("index"), "One point list per outer contour of the pixels with value index, in pixel\ncoordinates; empty when no data is set.")
        .def("getBoundingBoxes", &SegmentationMask::getBoundingBoxes, py::arg("index"), py::arg("calculateRotation") = false,
             "One box per continuous region of value index, in pixels: rotated boxes when\n"
             "calculateRotation is true, else outer axis-aligned boxes.")
        .def("getTransformation", &SegmentationMask::getTransformation, "Retrieves image transformation data")
        .def("setTransformation", &SegmentationMask::setTransformation, py::arg("transformation"), "Specifies image transformation data (a copy is stored).");
}

}  // namespace vantrel
