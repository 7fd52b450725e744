// PointCloudData: points cross to and from NumPy as copies. The message keeps
// them as packed records (12 bytes, 16 with colour); packed (N, 3) float32 and
// (N, 4) uint8 arrays are copied in one pass, other layouts through their strides.
#include <array>
#include <cstring>
#include <span>
#include <utility>
#include <vector>

#include <pybind11/numpy.h>
#include <pybind11/typing.h>

#include "core/DeprecationWarning.hpp"
#include "messages/MessageBindingHelpers.hpp"
#include "vantrel/messages/other/PointCloudData.hpp"

namespace vantrel {

namespace py = pybind11;

namespace pointclouddata_unit {

using vnt::PointCloudData;
using Points = py::array_t<float, py::array::forcecast>;
using Colors = py::array_t<std::uint8_t, py::array::forcecast>;
using Color = std::array<std::uint8_t, 4>;

// The dimension test has to come first: for a 1-D array, shape(1) raises an index error in
// pybind11 instead of giving false. An empty (0, 3) array passes for width 3, while (3,) and (N,
// 4) do not.
bool hasRowsOf(const py::array& array, py::ssize_t width) {
    return array.ndim() == 2 && array.shape(1) == width;
}

/// Whether the (N, width) array's rows lie back to back in memory.
bool packed(const py::array& array, py::ssize_t width) {
    // Expects an array that already passed hasRowsOf, since strides(1) needs a second dimension.
    const auto item = static_cast<py::ssize_t>(array.itemsize());
    // A plain (N, 3) float32 array has strides (12, 4) and passes. The slice a[:, :3] of an (N, 4)
    // array has strides (16, 4) and fails, as does a reversed array with its negative stride. With
    // fewer than two rows the row stride is never used, so its value does not matter.
    return array.strides(1) == item && (array.shape(0) < 2 || array.strides(0) == width * item);
}

// Gathers the rows into a vector element by element through the strides, which handles slices,
// reversed and column-major arrays. unchecked skips index checks, so the caller must have made
// sure of three columns.
std::vector<vnt::Point3f> readPoints(const Points& points) {
    const auto rows = points.unchecked<2>();
    std::vector<vnt::Point3f> result(static_cast<std::size_t>(rows.shape(0)));
    for(py::ssize_t i = 0; i < rows.shape(0); ++i) result[static_cast<std::size_t>(i)] = vnt::Point3f(rows(i, 0), rows(i, 1), rows(i, 2));
    return result;
}

// Counterpart of readPoints for colours; it needs four columns, checked by the caller, and keeps
// their order.
std::vector<Color> readColors(const Colors& colors) {
    const auto rows = colors.unchecked<2>();
    std::vector<Color> result(static_cast<std::size_t>(rows.shape(0)));
    for(py::ssize_t i = 0; i < rows.shape(0); ++i) result[static_cast<std::size_t>(i)] = {rows(i, 0), rows(i, 1), rows(i, 2), rows(i, 3)};
    return result;
}

/// The (N, 3) float32 coordinates of every record.
Points coordinates(const PointCloudData::PointRecords& records) {
    // The span only points into the memory that records holds, so records must outlive it.
    const std::span<const std::uint8_t> bytes = std::as_const(*records.memory).getData();
    const std::size_t recordSize = records.recordSize;
    // Whole records only, as the division drops a remainder. 48 bytes are four records of 12 bytes
    // or three of 16, so the record size must belong to the same state as the memory.
    const std::size_t count = bytes.size() / recordSize;
    Points result({static_cast<py::ssize_t>(count), static_cast<py::ssize_t>(3)});
    auto* out = reinterpret_cast<std::uint8_t*>(result.mutable_data());
    // A record without colour is exactly one output row, so the whole block can be copied at once.
    if(recordSize == sizeof(vnt::Point3f)) {
        // An empty span may hold a null pointer, which memcpy must not be given even for zero
        // bytes.
        if(count != 0) std::memcpy(out, bytes.data(), count * recordSize);
    } else {
        // Takes the first 12 bytes of each longer record and skips the colour. With 16-byte
        // records, record 2 is read at byte 32 and written at byte 24.
        for(std::size_t i = 0; i < count; ++i) std::memcpy(out + i * sizeof(vnt::Point3f), bytes.data() + i * recordSize, sizeof(vnt::Point3f));
    }
    return result;
}

// The temporary returned by getPointRecords lives until coordinates has returned, which keeps the
// memory alive during the copy. A cloud with colour works too, without its colour bytes.
Points getPoints(const py::object& self) {
    return coordinates(self.cast<const PointCloudData&>().getPointRecords());
}

py::typing::Tuple<Points, Colors> getPointsRGB(const py::object& self) {
    // The memory and the record size are read together; new points install new memory.
    const PointCloudData::PointRecords records = self.cast<const PointCloudData&>().getPointRecords();
    // Tests the record size just fetched rather than asking isColor() separately, so the check and
    // the split below rest on the same state.
    if(records.recordSize != PointCloudData::kColorPointSize) throw std::runtime_error("PointCloudData does not contain color data");
    const std::span<const std::uint8_t> bytes = std::as_const(*records.memory).getData();
    const std::size_t count = bytes.size() / PointCloudData::kColorPointSize;
    Points points({static_cast<py::ssize_t>(count), static_cast<py::ssize_t>(3)});
    Colors colors({static_cast<py::ssize_t>(count), static_cast<py::ssize_t>(4)});
    // Both arrays were just allocated in row-major order without gaps, so raw pointers are enough.
    // 48 bytes give three records, hence a (3, 3) and a (3, 4) array.
    PointCloudData::splitColorRecords(bytes.data(), count, points.mutable_data(), colors.mutable_data());
    return py::make_tuple(std::move(points), std::move(colors));
}

// The forcecast argument type has pybind11 convert other inputs, such as float64 arrays, to
// float32 before this runs. What remains to check is the shape.
void setPoints(const py::object& self, const Points& points) {
    if(!hasRowsOf(points, 3)) throw std::runtime_error("Input must be a 2D numpy array of points with the shape of (N, 3)");
    auto& cloud = self.cast<PointCloudData&>();
    const auto count = static_cast<std::size_t>(points.shape(0));
    if(packed(points, 3)) {
        // Reads the array's own memory as Point3f values, without an intermediate vector. This
        // depends on packed rows and on the layout assertion in bind.
        cloud.setPoints(std::span(reinterpret_cast<const vnt::Point3f*>(points.data()), count));
    } else {
        cloud.setPoints(readPoints(points));
    }
}

// All shape checks run before the cloud is touched, so a rejected call leaves it as it was.
void setPointsRGB(const py::object& self, const Points& points, const Colors& colors) {
    if(!hasRowsOf(points, 3)) throw std::runtime_error("Points input must be a 2D numpy array of points with the shape of (N, 3)");
    if(!hasRowsOf(colors, 4)) throw std::runtime_error("Colors input must be a 2D numpy array of colors with the shape of (N, 4)");
    // The count below comes from the points alone and also sizes the colour span, so fewer colours
    // than points would mean reading past their array.
    if(points.shape(0) != colors.shape(0)) throw std::runtime_error("Points and Colors must have the same number of rows");
    auto& cloud = self.cast<PointCloudData&>();
    const auto count = static_cast<std::size_t>(points.shape(0));
    // Declared outside the conditions below because the pointers may refer into these vectors
    // until the final call; inside them, the memory would be gone by then.
    std::vector<vnt::Point3f> pointCopy;
    std::vector<Color> colorCopy;
    const auto* pointData = reinterpret_cast<const vnt::Point3f*>(points.data());
    const auto* colorData = reinterpret_cast<const Color*>(colors.data());
    // The assignment yields pointCopy itself, so data() points into the lasting vector, not the
    // temporary. Points and colours are judged separately, so one may be copied while the other is
    // read in place.
    if(!packed(points, 3)) pointData = (pointCopy = readPoints(points)).data();
    if(!packed(colors, 4)) colorData = (colorCopy = readColors(colors)).data();
    cloud.setPointsRGB(std::span(pointData, count), std::span(colorData, count));
}

}  // namespace pointclouddata_unit

void PointCloudDataBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using namespace pointclouddata_unit;
    // The casts above treat 12 bytes of floats as one Point3f and 4 bytes as one Color. Padding in
    // either type would make the spans step across rows wrongly, so the build stops instead.
    static_assert(sizeof(Color) == 4 && sizeof(vnt::Point3f) == 3 * sizeof(float));

    auto cloud = declareMessage<PointCloudData, vnt::Buffer, vnt::ProtoSerializable, vnt::Transformable>(m, "PointCloudData", vnt::DatatypeEnum::PointCloudData,
                                                                                                         "PointCloudData message. Carries point cloud data.");

    passChainOn(m, callstack);

    // Setters return the cloud itself: the same Python object.
    cloud.def(py::init<>())
        .def("setColor", &PointCloudData::setColor, py::arg("val"),
             "Sets whether the cloud carries colour: 16-byte records (x, y, z, r, g, b, a) instead of\n"
             "12-byte ones (x, y, z). The stored bytes are not converted.")
        .def("transformTo", &PointCloudData::transformTo, py::arg("target"),
             "Returns an unchanged copy of the point cloud: remapping a point cloud to another image\n"
             "transformation is not implemented. Generate point clouds from already aligned source\n"
             "messages instead (Align on the source inputs).")
        .def("__repr__", &PointCloudData::str)
        .def("getPoints", &getPoints, "The points as a new (N, 3) float32 array (without colours).")
        .def("getPointsRGB", &getPointsRGB,
             "The points and colours as new arrays: (N, 3) float32 and (N, 4) uint8 (r, g, b, a).\n"
             "Raises RuntimeError when the cloud has no colour.")
        .def("getWidth", &PointCloudData::getWidth)
        .def("getHeight", &PointCloudData::getHeight)
        .def("getMinX", &PointCloudData::getMinX)
        .def("getMinY", &PointCloudData::getMinY)
        .def("getMinZ", &PointCloudData::getMinZ)
        .def("getMaxX", &PointCloudData::getMaxX)
        .def("getMaxY", &PointCloudData::getMaxY)
        .def("getMaxZ", &PointCloudData::getMaxZ)
        .def(
            "isSparse",
            [](const PointCloudData& self) {
                warnDeprecated("isSparse() is deprecated, use isOrganized() instead (note: sparse == !organized).");
                // Derived from isOrganized(), so the two answers are opposites.
                return !self.isOrganized();
            },
            "**Deprecated:** Use isOrganized() instead. Sparse means a height of 1 (sparse == !organized).")
        .def("isOrganized", &PointCloudData::isOrganized)
        .def("isColor", &PointCloudData::isColor)
        .def("setInstanceNum", &PointCloudData::setInstanceNum, py::arg("instanceNum"), "Sets the instance number of the cloud.")
        .def("setPoints", &setPoints,
             "Stores the points of an (N, 3) array (converted to float32) and clears the colour flag.\n"
             "When width x height does not match N, the size becomes N x 1.")
        .def("setPointsRGB", &setPointsRGB,
             "Stores the points of an (N, 3) array with the colours of an (N, 4) array (r, g, b, a;\n"
             "cast to uint8) and sets the colour flag. When width x height does not match N, the size\n"
             "becomes N x 1.")
        .def("setWidth", &PointCloudData::setWidth)
        .def("setHeight", &PointCloudData::setHeight)
        .def("setSize", py::overload_cast<std::uint32_t, std::uint32_t>(&PointCloudData::setSize), py::arg("width"), py::arg("height"),
             "Sets the width and height of the cloud.")
        .def("setSize", py::overload_cast<std::pair<std::uint32_t, std::uint32_t>>(&PointCloudData::setSize), py::arg("size"),
             "Sets the size of the cloud from a (width, height) tuple.")
        .def("setMinX", &PointCloudData::setMinX)
        .def("setMinY", &PointCloudData::setMinY)
        .def("setMinZ", &PointCloudData::setMinZ)
        .def("setMaxX", &PointCloudData::setMaxX)
        .def("setMaxY", &PointCloudData::setMaxY)
        .def("setMaxZ", &PointCloudData::setMaxZ)
        .def("getInstanceNum", &PointCloudData::getInstanceNum)
        .def("updateBoundingBox", &PointCloudData::updateBoundingBox,
             "Recomputes the bounds from all stored points, whatever their z; all six bounds are 0 for\n"
             "an empty cloud.")
        .def(
            "getTransformation",
            [](const PointCloudData& self) {
                // Declared outside the locked block so that it outlives the guard. The lock covers
                // only taking the share, and the Python object is built after its release.
                std::shared_ptr<vnt::ImgTransformation> share;
                {
                    const auto guard = self.lock();
                    share = self.transformation.share();
                }
                // The share keeps the transformation alive, and keep_alive<0, 1> ties the cloud to
                // the returned view; pybind11 skips that tie when the result is None.
                return sharedItemView(std::move(share));
            },
            py::keep_alive<0, 1>(), "The image transformation of the cloud, as a view of the message's own (None when unset).")
        .def(
            "setTransformation",
            [](PointCloudData& self, const vnt::ImgTransformation& transformation) -> PointCloudData& {
                self.setTransformation(transformation);
                // Returned through the explicit reference type, so chained calls continue on the
                // same cloud.
                return self;
            },
            py::arg("transformation"));
}

}  // namespace vantrel
