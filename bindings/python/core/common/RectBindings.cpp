/*
 * Binds the upright and the rotated rectangle, including their conversions between normalized and
 * absolute coordinates. The constructor registers both types, and define() adds constructors,
 * fields and geometry methods. The types lean on each other and on the point and size types: a
 * RotatedRect can be built from a Rect, and both accept Point2f and Size2f values.
 */
#include <pybind11/stl.h>

#include "core/FieldBindings.hpp"
#include "core/common/CommonTypeBindings.hpp"

namespace vantrel {

RectBindings::RectBindings(py::module_& m)
    : rotatedRect(m, "RotatedRect", "RotatedRect structure"),
      rect(m,
           "Rect",
           "Rect structure\n\nx,y coordinates together with width and height that define a rectangle. Can be\n"
           "either normalized [0,1] or absolute representation.") {}

// One RotatedRect constructor takes a Rect, whose own members are added further down. This works
// because both types were registered at construction, and a signature needs the type to be
// registered, not complete.
void RectBindings::define() {
    using vnt::Point2f;
    using vnt::Rect;
    using vnt::RotatedRect;
    using vnt::Size2f;

    rotatedRect.def(py::init<>())
        .def(py::init<const Point2f&, const Size2f&, float>(), py::arg("center"), py::arg("size"), py::arg("angle"))
        .def(py::init<const Rect&, float>(), py::arg("rect"), py::arg("angle") = 0.0f);
    defineFields(rotatedRect,
                 Field{"center", &RotatedRect::center},
                 Field{"size", &RotatedRect::size},
                 Field{"angle", &RotatedRect::angle});
    // For center (10, 20), size 4 x 2 and angle 0, the corners are (8, 19), (12, 19), (12, 21) and
    // (8, 21), the outer rectangle is [8, 19, 12, 21] and its COCO form is (8, 19, 4, 2). The
    // warnings about normalized input come from unequal axis scales: 0.5 x 0.5 of a 200 x 100
    // frame is 100 x 50 pixels, which turned by 90 degrees covers 50 x 100 pixels, or 0.25 x 1.0,
    // whereas turning the normalized values gives 0.5 x 0.5.
    rotatedRect.def("isNormalized", &RotatedRect::isNormalized, "Whether the rectangle is normalized; center and size must agree.")
        .def("normalize",
             &RotatedRect::normalize,
             py::arg("width"),
             py::arg("height"),
             "Normalize the rotated rectangle for a frame of width x height. A normalized\n"
             "rectangle is returned unchanged.")
        .def("denormalize",
             &RotatedRect::denormalize,
             py::arg("width"),
             py::arg("height"),
             py::arg("force") = false,
             "Denormalize the rotated rectangle for a frame of width x height (no rounding).\n"
             "An absolute rectangle is returned unchanged unless force is set, which scales\n"
             "without evaluating normalization.")
        .def("getPoints",
             &RotatedRect::getPoints,
             "Get the 4 corner points of the rotated rectangle: at angle 0 the top-left,\n"
             "top-right, bottom-right and bottom-left corners.\n\n"
             "For a normalized rectangle the result is geometrically right only when the angle\n"
             "is 0 or 180 degrees or the frame is square; otherwise denormalize first or use\n"
             "getOuterRectInFrame.")
        .def("getOuterRect",
             &RotatedRect::getOuterRect,
             "Returns the outer non-rotated rectangle as [minx, miny, maxx, maxy].\n\n"
             "For a normalized rectangle the result is geometrically right only when the angle\n"
             "is 0 or 180 degrees or the frame is square; otherwise denormalize first or use\n"
             "getOuterRectInFrame.")
        .def("getOuterRectInFrame",
             &RotatedRect::getOuterRectInFrame,
             py::arg("width"),
             py::arg("height"),
             "The outer non-rotated rectangle [minx, miny, maxx, maxy] computed in the pixels of\n"
             "a width x height frame, right for any angle; normalized again for a normalized\n"
             "rectangle.")
        .def("getOuterXYWH",
             &RotatedRect::getOuterXYWH,
             "The outer rectangle in COCO format (xmin, ymin, width, height).\n\n"
             "For a normalized rectangle the result is geometrically right only when the angle\n"
             "is 0 or 180 degrees or the frame is square; otherwise denormalize first or use\n"
             "getOuterRectInFrame.")
        .def("getOuterCXCYWH",
             &RotatedRect::getOuterCXCYWH,
             "The outer rectangle in YOLO format (xcenter, ycenter, width, height).\n\n"
             "For a normalized rectangle the result is geometrically right only when the angle\n"
             "is 0 or 180 degrees or the frame is square; otherwise denormalize first or use\n"
             "getOuterRectInFrame.");

    // The type of the second argument picks the meaning: Point2f(1, 2) with Size2f(3, 4) spans 3 x
    // 4 and ends at (4, 6), while a Point2f there is a second point. The normalized flag has no
    // default, so the number of arguments separates the forms with it from those without.
    rect.def(py::init<>())
        .def(py::init<float, float, float, float>(), py::arg("x"), py::arg("y"), py::arg("width"), py::arg("height"))
        .def(py::init<float, float, float, float, bool>(),
             py::arg("x"),
             py::arg("y"),
             py::arg("width"),
             py::arg("height"),
             py::arg("normalized"))
        .def(py::init<const Point2f&, const Size2f&>(), py::arg("top_left"), py::arg("size"))
        .def(py::init<const Point2f&, const Size2f&, bool>(), py::arg("top_left"), py::arg("size"), py::arg("normalized"))
        .def(py::init<const Point2f&, const Point2f&>(), py::arg("point_1"), py::arg("point_2"))
        .def(py::init<const Point2f&, const Point2f&, bool>(), py::arg("point_1"), py::arg("point_2"), py::arg("normalized"));
    defineFields(rect,
                 Field{"normalized", &Rect::normalized},
                 Field{"hasNormalized", &Rect::hasNormalized});
    // With half-open edges, a 10 x 10 rectangle at the origin contains (0, 0) but not (10, 10), so
    // two rectangles side by side do not both claim their shared edge. In denormalize, position
    // and size are rounded separately: x = 0.104 and width = 0.104 in a frame 100 wide become 10
    // and 10, so the right edge is 20 although 20.8 would round to 21.
    rect.def("topLeft", &Rect::topLeft, "The top-left corner.")
        .def("bottomRight", &Rect::bottomRight, "The bottom-right corner.")
        .def("size", &Rect::size, "Size (width, height) of the rectangle.")
        .def("area", &Rect::area, "Area (width*height) of the rectangle.")
        .def("empty", &Rect::empty, "True if rectangle is empty (width or height not positive).")
        .def("contains",
             &Rect::contains,
             py::arg("point"),
             "Checks whether the rectangle contains the point; the left and top edges are\ninside, the right and bottom edges outside.")
        .def("isNormalized", &Rect::isNormalized, "Whether the rectangle is normalized.")
        .def("denormalize",
             &Rect::denormalize,
             py::arg("width"),
             py::arg("height"),
             "Denormalize the rectangle for a frame of width x height: each value scaled and\n"
             "rounded to the nearest integer. An absolute rectangle is returned unchanged.")
        .def("normalize",
             &Rect::normalize,
             py::arg("width"),
             py::arg("height"),
             "Normalize the rectangle for a frame of width x height. A normalized rectangle is\nreturned unchanged.");
    // Note the difference in Python: size is a method on Rect, called as rect.size(), but a field
    // on RotatedRect.
    defineFields(rect,
                 Field{"x", &Rect::x},
                 Field{"y", &Rect::y},
                 Field{"width", &Rect::width},
                 Field{"height", &Rect::height});
}

}  // namespace vantrel
