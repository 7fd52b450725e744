/*
 * Binds a dense 2D float map message to Python and converts between its byte payload and numpy
 * arrays. Reading takes a consistent snapshot of the message, checks the dimensions against the
 * payload and copies into a new array; writing checks the array's rank and element type, makes it
 * contiguous and hands it to setMap. Numpy shapes are (height, width), while setMap takes width
 * before height, so the two conversions must keep that swap in step.
 */
#include <cstring>
#include <span>

#include <pybind11/numpy.h>

#include "core/DocText.hpp"
#include "messages/MessageBindingHelpers.hpp"
#include "vantrel/messages/beta/Map2D.hpp"

namespace vantrel {

namespace py = pybind11;

namespace map2d_unit {

constexpr const char* MAP2D_DOC =
    "Map2D message.\n\n"
    "Carries a dense 2D map of 32-bit floats, such as a depth map, a density map or a\n"
    "heat map, together with image transformation metadata. The values are stored\n"
    "row-major in the buffer payload; the dimensions are carried in the serialized\n"
    "metadata.";
constexpr const char* GET_MAP_DOC =
    "Returns a copy of the map values in row-major order.\n\n"
    "Returns:\n    A float32 array of shape (height, width); an empty array when no map is set";
// Built by a call to parameterDoc when the module is loaded. The pointer has to stay valid until
// bind() passes it to pybind11, which makes its own copy of the text.
const char* const SET_MAP_DOC =
    parameterDoc("Sets the map; the values are copied into the buffer payload.",
                 {{"map",
                   "2D float32 array: its rows become the map's rows (values in row-major\n"
                   "order, width values per row, height rows)"}},
                 "Raises a runtime error when the value count is not width x height.");
const char* const TRANSFORM_TO_DOC =
    parameterDoc(
        "Returns a new Map2D message with the transformation metadata replaced by the\n"
        "target transformation; values and dimensions are unchanged.",
        {{"target", "Target image transformation."}},
        "Raises a runtime error when this message carries no transformation metadata.");
constexpr const char* VISUALIZATION_DOC =
    "Returns an ImgFrame visualization of the map coloured with a plasma colormap.\n\n"
    "When every finite value lies in [0, 1] the values are scaled by 255, so that maps\n"
    "normalised to [0, 1] use the full colormap range; the values are then clamped to\n"
    "[0, 255] (NaN as 0), truncated to 8-bit indices into the colormap and emitted as\n"
    "an interleaved BGR frame.";

py::array mapValues(const vnt::beta::Map2D& self) {
    std::shared_ptr<vnt::Memory> memory;
    std::uint64_t width = 0, height = 0;
    {
        // Payload pointer and dimensions are taken under one lock so that they belong together.
        // The shared_ptr then keeps the buffer alive after the lock is released, even if the
        // message is given another one.
        const auto guard = self.lock();
        memory = self.data;
        width = self.width;
        height = self.height;
    }
    const auto bytes = std::as_const(*memory).getData();
    const std::size_t count = bytes.size() / sizeof(float);
    if(count == 0) return py::array_t<float>(0);
    // Testing height first avoids a division by zero, and dividing instead of multiplying avoids
    // overflow in width * height. With 6 values and 3 x 2, 6 / 2 is 3 and the remainder is 0, so
    // it passes; with 7 values the quotient is still 3, but the remainder of 1 rejects it.
    if(height == 0 || width != count / height || count % height != 0) {
        throw std::runtime_error("Map2D holds " + std::to_string(count) + " values but is " + std::to_string(width) + " x " + std::to_string(height));
    }
    py::array_t<float> out({static_cast<py::ssize_t>(height), static_cast<py::ssize_t>(width)});
    std::memcpy(out.mutable_data(), bytes.data(), count * sizeof(float));
    return std::move(out);
}

void setMapValues(vnt::beta::Map2D& self, const py::array& map) {
    if(map.ndim() != 2) throw py::value_error("2D map must be a 2D array");
    // The very float32 descriptor: doubles, halves and byte-swapped floats are refused.
    if(map.dtype().ptr() != py::dtype::of<float>().ptr()) throw py::value_error("2D map must be an array of floats");
    // A transposed or strided view is copied into contiguous row-major order here, which the span
    // below relies on. The element type was checked above, so forcecast has no values to convert.
    // This local must outlive the setMap call, because the span only points into it.
    const py::array_t<float, py::array::c_style | py::array::forcecast> values(map);
    const auto height = static_cast<std::uint64_t>(values.shape(0));
    const auto width = static_cast<std::uint64_t>(values.shape(1));
    self.setMap(std::span<const float>(values.data(), static_cast<std::size_t>(values.size())), width, height);
}

}  // namespace map2d_unit

void Map2DBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::beta::Map2D;

    // Declarations.
    auto beta = m.def_submodule("beta", "Experimental APIs");
    auto map2d = declareMessage<Map2D, vnt::Buffer, vnt::Transformable>(beta, "Map2D", vnt::DatatypeEnum::Map2D, map2d_unit::MAP2D_DOC);

    passChainOn(m, callstack);

    // Definitions.
    map2d.def(py::init<>())
        .def("__repr__", &Map2D::str)
        .def("getMap", &map2d_unit::mapValues, map2d_unit::GET_MAP_DOC)
        .def("setMap", &map2d_unit::setMapValues, py::arg("map"), map2d_unit::SET_MAP_DOC)
        .def("getWidth", &Map2D::getWidth, "Returns the width of the 2D map.")
        .def("getHeight", &Map2D::getHeight, "Returns the height of the 2D map.")
        .def("transformTo", &Map2D::transformTo, py::arg("target"), map2d_unit::TRANSFORM_TO_DOC)
        .def("getVisualizationMessage", &Map2D::getVisualizationMessage, map2d_unit::VISUALIZATION_DOC);
}

}  // namespace vantrel
