/*
 * Exposes a byte vector, the small geometry records and the colour types to Python through
 * pybind11. The work has two phases: a constructor registers the Python classes with their names
 * and docstrings, and define() later adds constructors, fields and methods through the handles
 * kept from the first phase. pybind11 renders a signature when def() runs and falls back to the
 * C++ name for a type not yet registered, so units that mention these types need the constructors
 * to have run first. bindVectorUInt8 stands apart and does its whole job in one call.
 */
#include <pybind11/chrono.h>
#include <pybind11/stl_bind.h>

#include "core/FieldBindings.hpp"
#include "core/common/CommonTypeBindings.hpp"

namespace vantrel {

void bindVectorUInt8(py::module_& m) {
    auto bytes = py::bind_vector<std::vector<std::uint8_t>>(m, "VectorUInt8");
    // The vector binding streams its items, which writes bytes as raw characters;
    // replace (not overload) its __repr__ to show numbers.
    py::delattr(bytes, "__repr__");
    bytes.def("__repr__", [](const std::vector<std::uint8_t>& self) {
        std::string text = "VectorUInt8[";
        // std::to_string takes the byte promoted to int, so it yields digits, and the separator
        // goes in front of an item once one has been written. Bytes 1 and 255 give "VectorUInt8[1,
        // 255]"; an empty vector gives "VectorUInt8[]".
        for(std::size_t i = 0; i < self.size(); i++) text += (i > 0 ? ", " : "") + std::to_string(self[i]);
        return text + "]";
    });
    // Where a bound function takes the vector, pybind11 may now build a temporary VectorUInt8 from
    // a list, bytes or bytearray by calling the class. Changes the function makes to that
    // temporary do not reach the caller's object. Items must fit 0 to 255: a list holding 256
    // fails to convert, and the call ends in TypeError unless another overload fits.
    py::implicitly_convertible<py::list, std::vector<std::uint8_t>>();
    py::implicitly_convertible<py::bytes, std::vector<std::uint8_t>>();
    py::implicitly_convertible<py::bytearray, std::vector<std::uint8_t>>();
}

// Until define() adds a py::init, calling one of these classes from Python raises TypeError.
BasicTypeBindings::BasicTypeBindings(py::module_& m)
    : timestamp(m, "Timestamp", "Timestamp structure"),
      point2f(m, "Point2f", "Point2f structure\n\nx and y coordinates that define a 2D point."),
      point3f(m, "Point3f", "Point3f structure\n\nx,y,z coordinates that define a 3D point."),
      point3fRGBA(m,
                  "Point3fRGBA",
                  "Point3fRGBA structure\n\nx,y,z coordinates and RGB color values that define a 3D point with color and\nalpha."),
      point3d(m, "Point3d", "Point3d structure\n\nx,y,z coordinates that define a 3D point."),
      quaterniond(m, "Quaterniond", "Quaterniond structure\n\nqx,qy,qz,qw coordinates that define a 3D point orientation."),
      size2f(m, "Size2f", "Size2f structure\n\nwidth, height values define the size of the shape/frame") {}

void BasicTypeBindings::define() {
    using namespace vnt;

    timestamp.def(py::init<>());
    defineFields(timestamp,
                 Field{"sec", &Timestamp::sec},
                 Field{"nsec", &Timestamp::nsec});
    timestamp.def("get", &Timestamp::get)
        .def("getSystemClock", &Timestamp::getSystemClock);

    // The overloads differ in argument count, so their order does not affect which one a call
    // selects.
    point2f.def(py::init<>())
        .def(py::init<float, float>(), py::arg("x"), py::arg("y"))
        .def(py::init<float, float, bool>(), py::arg("x"), py::arg("y"), py::arg("normalized"));
    defineFields(point2f,
                 Field{"normalized", &Point2f::normalized, ""},
                 Field{"hasNormalized", &Point2f::hasNormalized, ""},
                 Field{"x", &Point2f::x},
                 Field{"y", &Point2f::y});
    point2f.def("isNormalized", &Point2f::isNormalized);

    point3f.def(py::init<>())
        .def(py::init<float, float, float>(), py::arg("x"), py::arg("y"), py::arg("z"));
    defineFields(point3f,
                 Field{"x", &Point3f::x},
                 Field{"y", &Point3f::y},
                 Field{"z", &Point3f::z});

    // Colour components arrive as 32-bit ints and keep their low 8 bits (256 -> 0, -1 -> 255).
    point3fRGBA.def(py::init<>())
        .def(py::init([](float x, float y, float z, std::int32_t r, std::int32_t g, std::int32_t b, std::int32_t a) {
                 // With std::uint8_t parameters pybind11 would reject 300 with TypeError; taking
                 // 32-bit ints and narrowing here accepts it and stores 300 - 256 = 44. Alpha may
                 // be left out and is then 255.
                 return Point3fRGBA(x, y, z, static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b),
                                    static_cast<std::uint8_t>(a));
             }),
             py::arg("x"),
             py::arg("y"),
             py::arg("z"),
             py::arg("r"),
             py::arg("g"),
             py::arg("b"),
             py::arg("a") = 255);
    defineFields(point3fRGBA,
                 Field{"x", &Point3fRGBA::x},
                 Field{"y", &Point3fRGBA::y},
                 Field{"z", &Point3fRGBA::z},
                 Field{"r", &Point3fRGBA::r},
                 Field{"g", &Point3fRGBA::g},
                 Field{"b", &Point3fRGBA::b},
                 Field{"a", &Point3fRGBA::a});

    point3d.def(py::init<>())
        .def(py::init<double, double, double>(), py::arg("x"), py::arg("y"), py::arg("z"));
    defineFields(point3d,
                 Field{"x", &Point3d::x},
                 Field{"y", &Point3d::y},
                 Field{"z", &Point3d::z});

    // The scalar part qw comes last, so the identity rotation is Quaterniond(0, 0, 0, 1).
    quaterniond.def(py::init<>())
        .def(py::init<double, double, double, double>(), py::arg("qx"), py::arg("qy"), py::arg("qz"), py::arg("qw"));
    defineFields(quaterniond,
                 Field{"qx", &Quaterniond::qx},
                 Field{"qy", &Quaterniond::qy},
                 Field{"qz", &Quaterniond::qz},
                 Field{"qw", &Quaterniond::qw});

    size2f.def(py::init<>())
        .def(py::init<float, float>(), py::arg("width"), py::arg("height"))
        .def(py::init<float, float, bool>(), py::arg("width"), py::arg("height"), py::arg("normalized"));
    defineFields(size2f,
                 Field{"normalized", &Size2f::normalized, ""},
                 Field{"hasNormalized", &Size2f::hasNormalized, ""},
                 Field{"width", &Size2f::width},
                 Field{"height", &Size2f::height});
    size2f.def("isNormalized", &Size2f::isNormalized);
}

ColorBindings::ColorBindings(py::module_& m)
    : cameraExposureOffset(declareEnum<vnt::CameraExposureOffset>(m, "CameraExposureOffset")),
      color(m, "Color", "Color structure\n\nr,g,b,a color values with values in range [0.0, 1.0]") {}

void ColorBindings::define() {
    using vnt::CameraExposureOffset;
    defineEnumMembers(cameraExposureOffset,
                      {{"START", CameraExposureOffset::START}, {"MIDDLE", CameraExposureOffset::MIDDLE}, {"END", CameraExposureOffset::END}});

    // Components are floats here, unlike the 0 to 255 integers of Point3fRGBA, and alpha defaults
    // to 1.0: Color(1, 0, 0) is opaque red.
    color.def(py::init<>())
        .def(py::init<float, float, float, float>(), py::arg("r"), py::arg("g"), py::arg("b"), py::arg("a") = 1.0f);
    defineFields(color,
                 Field{"r", &vnt::Color::r},
                 Field{"g", &vnt::Color::g},
                 Field{"b", &vnt::Color::b},
                 Field{"a", &vnt::Color::a});
}

}  // namespace vantrel
