/*
 * Gives Python the 2D and spatial keypoints and the lists that join them with skeleton edges. The
 * constructor registers the four types; define() then adds constructors, fields and methods,
 * single keypoints before the lists that hold them. The list types show their keypoints and edges
 * through getters and setters instead of fields, so changes from Python pass through the C++
 * setters. The pybind11/stl.h header supplies conversions between Python sequences and standard
 * containers.
 */
#include <pybind11/stl.h>

#include "core/EnumHelpers.hpp"
#include "core/FieldBindings.hpp"
#include "core/PointVectorBindings.hpp"
#include "core/common/CommonTypeBindings.hpp"
#include "vantrel/messages/image/ImgTransformation.hpp"

namespace vantrel {

KeypointBindings::KeypointBindings(py::module_& m)
    : keypoint(m, "Keypoint"),
      keypointsList(m, "KeypointsList"),
      spatialKeypoint(m, "SpatialKeypoint"),
      spatialKeypointsList(m,
                           "SpatialKeypointsList",
                           "List of spatial keypoints.\n\nAll spatialCoordinates of the list are expressed in `unit` units. Mixed spatial\n"
                           "units within a list are not supported.") {}

// The default arguments below include Point3f values, which pybind11 converts to Python objects
// while def() runs. Point3f must therefore be registered before this method is called, which the
// split into a declaration and a definition phase ensures.
void KeypointBindings::define(py::module_& m) {
    using namespace vnt;
    using Edges = std::vector<std::array<std::uint32_t, 2>>;
    // Comes before the setKeypoints overload that takes a vector of Point2f, since pybind11
    // composes a signature when def() runs and can name just the types registered by then.
    bindVectorPoint2f(m);  // normally registered by the image-annotation unit; bound here when it is not

    // pybind11 tries overloads in the order they are added. Keypoint(0.25, 0.5, 0.0) fits the
    // numeric form and gets confidence -1, label 0 and an empty name; x, y and z have no defaults,
    // so that form needs at least three numbers. The label is an unsigned 32-bit value, so a
    // negative one is refused during argument conversion with TypeError.
    keypoint.def(py::init<>())
        .def(py::init<Point3f, float, std::uint32_t, std::string>(),
             py::arg("coordinates"),
             py::arg("confidence") = -1.0f,
             py::arg("label") = 0,
             py::arg("labelName") = "")
        .def(py::init<Point2f, float, std::uint32_t, std::string>(),
             py::arg("coordinates"),
             py::arg("confidence") = -1.0f,
             py::arg("label") = 0,
             py::arg("labelName") = "")
        .def(py::init<float, float, float, float, std::uint32_t, std::string>(),
             py::arg("x"),
             py::arg("y"),
             py::arg("z"),
             py::arg("confidence") = -1.0f,
             py::arg("label") = 0,
             py::arg("labelName") = "")
        .def("transform", &Keypoint::transform, py::arg("source"), py::arg("target"));
    defineFields(keypoint,
                 Field{"imageCoordinates", &Keypoint::imageCoordinates},
                 Field{"confidence", &Keypoint::confidence},
                 Field{"label", &Keypoint::label},
                 Field{"labelName", &Keypoint::labelName});

    // getKeypoints returns copies, so editing one leaves the list as it was; the edited keypoints
    // have to be handed back. The one-argument setKeypoints forms empty the edges, so pass both
    // together or call setEdges afterwards, not before. With three keypoints, the two-argument
    // form accepts the edges [0, 1] and [1, 2] but refuses [1, 3], as 3 is not below 3, and [2,
    // 2], as its indices are equal. An empty list fits several overloads, with the same result: no
    // keypoints and no edges.
    keypointsList.def(py::init<>())
        .def(py::init<std::vector<Keypoint>, Edges>(), py::arg("keypoints"), py::arg("edges"))
        .def(py::init<std::vector<Keypoint>>(), py::arg("keypoints"))
        .def("transformTo",
             &KeypointsList::transformTo,
             py::arg("source"),
             py::arg("target"),
             "A new list whose keypoints are remapped from the image of `source` to the image of\n"
             "`target` (x and y of each imageCoordinates; z, confidence, labels and edges are\n"
             "kept). The list itself is unchanged.")
        .def("setKeypoints",
             py::overload_cast<std::vector<Keypoint>>(&KeypointsList::setKeypoints),
             py::arg("keypoints"),
             "Replaces the keypoints with copies of the given ones; the edges are emptied.")
        .def("setKeypoints",
             py::overload_cast<const std::vector<Point3f>&>(&KeypointsList::setKeypoints),
             py::arg("keypoints"),
             "Keypoints at the given image coordinates, with confidence 0, label 0 and no name;\nthe edges are emptied.")
        .def("setKeypoints",
             py::overload_cast<const std::vector<Point2f>&>(&KeypointsList::setKeypoints),
             py::arg("keypoints"),
             "Keypoints at (x, y, 0) of the given points, with confidence 0, label 0 and no name;\nthe edges are emptied.")
        .def("setKeypoints",
             py::overload_cast<std::vector<Keypoint>, Edges>(&KeypointsList::setKeypoints),
             py::arg("keypoints"),
             py::arg("edges"),
             "Replaces keypoints and edges. Every edge needs two different indices below the\n"
             "number of keypoints, else ValueError is raised and the list keeps its content.")
        .def("setEdges", &KeypointsList::setEdges, py::arg("edges"))
        .def("getKeypoints", &KeypointsList::getKeypoints, "Copies of the keypoints, in order.")
        .def("getEdges", &KeypointsList::getEdges, "The edges, each a pair of keypoint indices.")
        .def("getPoints3f", &KeypointsList::getPoints3f, "The image coordinates of the keypoints.")
        .def("getPoints2f", &KeypointsList::getPoints2f, "x and y of the image coordinates of the keypoints.");

    // The third argument of arg_v is the text shown in the signature in place of the default's
    // repr. A keypoint made from image coordinates alone has spatialCoordinates (0, 0, 0); its
    // depth is not above 0, so the list's transformTo remaps it in 2D only. The numeric form takes
    // six coordinates, image first and then spatial, before confidence. The unit is a matter for
    // the list, not for the single keypoint.
    spatialKeypoint.def(py::init<>())
        .def(py::init<Point3f, Point3f, float, std::uint32_t, std::string>(),
             py::arg("imageCoordinates"),
             py::arg_v("spatialCoordinates", Point3f(), "Point3f(0.0, 0.0, 0.0)"),
             py::arg("confidence") = -1.0f,
             py::arg("label") = 0,
             py::arg("labelName") = "")
        .def(py::init<Point2f, Point3f, float, std::uint32_t, std::string>(),
             py::arg("imageCoordinates"),
             py::arg_v("spatialCoordinates", Point3f(), "Point3f(0.0, 0.0, 0.0)"),
             py::arg("confidence") = 0.0f,
             py::arg("label") = 0,
             py::arg("labelName") = "")
        .def(py::init<float, float, float, float, float, float, float, std::uint32_t, std::string>(),
             py::arg("x"),
             py::arg("y"),
             py::arg("z"),
             py::arg("spatialX"),
             py::arg("spatialY"),
             py::arg("spatialZ"),
             py::arg("confidence") = 0.0f,
             py::arg("label") = 0,
             py::arg("labelName") = "");
    defineFields(spatialKeypoint,
                 Field{"imageCoordinates", &SpatialKeypoint::imageCoordinates},
                 Field{"spatialCoordinates", &SpatialKeypoint::spatialCoordinates},
                 Field{"confidence", &SpatialKeypoint::confidence},
                 Field{"label", &SpatialKeypoint::label},
                 Field{"labelName", &SpatialKeypoint::labelName});

    // For a list in metres, a keypoint with spatial z = 2 is projected at 2000 mm, while its
    // transformed spatialCoordinates stay in metres because the matrix was taken in the list's
    // unit.
    spatialKeypointsList.def(py::init<>())
        .def(py::init<std::vector<SpatialKeypoint>, Edges>(), py::arg("keypoints"), py::arg("edges"))
        .def(py::init<std::vector<SpatialKeypoint>>(), py::arg("keypoints"))
        .def("transformTo",
             &SpatialKeypointsList::transformTo,
             py::arg("source"),
             py::arg("target"),
             "A new list transformed from the camera of `source` to the camera of `target`. The\n"
             "extrinsics matrix between the two is taken once, in the list's unit. A keypoint\n"
             "whose spatialCoordinates have a depth (z > 0) is projected at that depth,\n"
             "converted to millimetres, and its spatialCoordinates are transformed by the\n"
             "matrix; any other keypoint is only remapped in 2D and keeps its spatialCoordinates.\n"
             "z of imageCoordinates, confidence, labels, edges and unit are kept. The list itself\n"
             "is unchanged.");
    defineFields(spatialKeypointsList,
                 Field{"unit", &SpatialKeypointsList::unit, "Length unit used by all keypoints' `spatialCoordinates` in this list."});
    // Fill a list in this order: setKeypoints, then setSpatialCoordinates. The Point3f overload
    // reads image coordinates and resets the spatial ones to zero, and three keypoints with two
    // spatial points raise ValueError. Leaving out spatialUnit labels the list as millimetres even
    // if its unit was metres before, so values in metres need the unit passed explicitly.
    spatialKeypointsList
        .def("setKeypoints",
             py::overload_cast<std::vector<SpatialKeypoint>>(&SpatialKeypointsList::setKeypoints),
             py::arg("keypoints"),
             "Replaces the keypoints with copies of the given ones; the edges are emptied.")
        .def("setKeypoints",
             py::overload_cast<const std::vector<Point3f>&>(&SpatialKeypointsList::setKeypoints),
             py::arg("keypoints"),
             "Keypoints at the given image coordinates, with confidence 0, label 0, no name and\n"
             "spatialCoordinates (0, 0, 0); the edges are emptied and the unit is kept.")
        .def("setKeypoints",
             py::overload_cast<std::vector<SpatialKeypoint>, Edges>(&SpatialKeypointsList::setKeypoints),
             py::arg("keypoints"),
             py::arg("edges"),
             "Replaces keypoints and edges. Every edge needs two different indices below the\n"
             "number of keypoints, else ValueError is raised and the list keeps its content.")
        .def("setEdges", &SpatialKeypointsList::setEdges, py::arg("edges"))
        .def("getKeypoints", &SpatialKeypointsList::getKeypoints, "Copies of the spatial keypoints, in order.")
        .def("getEdges", &SpatialKeypointsList::getEdges, "The edges, each a pair of keypoint indices.")
        .def("getPoints3f", &SpatialKeypointsList::getPoints3f, "The image coordinates (not the spatial ones) of the keypoints.")
        .def("getPoints2f", &SpatialKeypointsList::getPoints2f, "x and y of the image coordinates of the keypoints.")
        .def("setSpatialCoordinates",
             &SpatialKeypointsList::setSpatialCoordinates,
             py::arg("spatialCoordinates"),
             enumDefault("spatialUnit", LengthUnit::MILLIMETER),
             "Sets the spatialCoordinates of every keypoint, in order, and sets unit to\n"
             "spatialUnit; the values are not converted, the unit only labels them. The number\n"
             "of points must match the number of keypoints, else ValueError is raised before\n"
             "anything changes.")
        .def("getSpatialCoordinates", &SpatialKeypointsList::getSpatialCoordinates, "The spatialCoordinates of the keypoints, in order.");
}

}  // namespace vantrel
