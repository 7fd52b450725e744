// Members of ImgTransformation: construction, reading, building up and mapping.
#include <pybind11/stl.h>

#include "core/DocText.hpp"
#include "messages/image/imgframeunit/ImgFrameUnitTypes.hpp"

namespace vantrel {

// Lets Python build an image's geometric history, read it back and carry points, rectangles and 3D
// points between images. A script constructs a transformation from sizes and camera data, appends
// steps through the builder calls, and then queries or maps with the result. The Python class must
// already exist in t, because only members are added here. Two matrix getters and projectPointTo
// go through lambdas; the other methods bind the C++ member functions directly, so a signature
// change in the core shows up in Python too. The stl.h include supplies the conversion between
// Python lists and std::vector that the distortion coefficients need.
void defineImgTransformation(ImgFrameUnitTypes& t) {
    using namespace imgframe_unit;
    // A py::class_ is a handle on the Python type object, so members added through this reference
    // stay on the type after the function returns. The order of builder calls matters to scripts:
    // addTransformation applies its matrix after the current one, so halving and then shifting by
    // 10 takes x = 100 to 50 and then 60, while shifting first gives 110 and then 55. In the
    // mapping group, the ...From methods name their first argument "from", a reserved word in
    // Python, so callers pass it by position. The two matrix lambdas return by value, which gives
    // Python its own copy whatever the core getter returns.
    auto& cls = t.imgTransformation;
    using vnt::matrix::Matrix3f;
    using IT = ImgTransformation;
    // The six constructors take 0, 2, 4, 3, 5 and 6 arguments and have no defaults, so the
    // argument count alone selects one and their order does not matter. An added overload with a
    // default value could overlap another, and pybind11 would then take the first that fits. The
    // four-argument form puts the source size first: (1920, 1080, 640, 480) means a 1920x1080
    // source and a 640x480 image, whereas the other forms that take a size start with width and
    // height. Sizes are std::size_t, so a negative number or a float such as 640.0 fails to
    // convert and raises TypeError.
    cls.def(py::init<>(), "")
        .def(py::init<std::size_t, std::size_t>(), py::arg("width"), py::arg("height"), "")
        .def(py::init<std::size_t, std::size_t, std::size_t, std::size_t>(), py::arg("srcWidth"), py::arg("srcHeight"),
             py::arg("width"), py::arg("height"), "")
        .def(py::init<std::size_t, std::size_t, const Matrix3f&>(), py::arg("width"), py::arg("height"),
             py::arg("sourceIntrinsicMatrix"), "")
        .def(py::init<std::size_t, std::size_t, const Matrix3f&, vnt::CameraModel, const std::vector<float>&>(), py::arg("width"),
             py::arg("height"), py::arg("sourceIntrinsicMatrix"), py::arg("distortionModel"), py::arg("distortionCoefficients"), "")
        .def(py::init<std::size_t, std::size_t, const Matrix3f&, vnt::CameraModel, const std::vector<float>&, const vnt::Extrinsics&>(),
             py::arg("width"), py::arg("height"), py::arg("sourceIntrinsicMatrix"), py::arg("distortionModel"),
             py::arg("distortionCoefficients"), py::arg("extrinsics"), "");

    // Reading.
    cls.def("getSize", &IT::getSize, "Retrieves the size of the image: width, height")
        .def("getSourceSize", &IT::getSourceSize, "Retrieves the size of the source image: width, height")
        .def(
            "getTransformationMatrix", [](const IT& self) { return self.getTransformationMatrix(); }, "")
        .def(
            "getTransformationMatrixInv", [](const IT& self) { return self.getTransformationMatrixInv(); }, "")
        .def("getMatrix", &IT::getMatrix, "")
        .def("getMatrixInv", &IT::getMatrixInv, "")
        .def("getSourceIntrinsicMatrix", &IT::getSourceIntrinsicMatrix, "")
        .def("getSourceIntrinsicMatrixInv", &IT::getSourceIntrinsicMatrixInv, "")
        .def("getIntrinsicMatrix", &IT::getIntrinsicMatrix,
             "Retrieves the intrinsic matrix of the image: the transformation matrix times the source intrinsic matrix")
        .def("getIntrinsicMatrixInv", &IT::getIntrinsicMatrixInv, "Retrieves the inverse of the intrinsic matrix of the image")
        .def("getDistortionModel", &IT::getDistortionModel, "Retrieves the camera model of the source (see CameraModel)")
        .def("getDistortionCoefficients", &IT::getDistortionCoefficients, "Retrieves the distortion coefficients of the source camera")
        .def("getExtrinsics", &IT::getExtrinsics, "Retrieves the extrinsics of the source camera (a copy)")
        .def("getSrcCrops", &IT::getSrcCrops, "")
        .def("getSrcMaskPt", &IT::getSrcMaskPt, py::arg("x"), py::arg("y"),
             "Returns true if the source pixel (x, y) is visible in this image: inside every recorded crop and\n"
             "mapped inside the image")
        .def("getDstMaskPt", &IT::getDstMaskPt, py::arg("x"), py::arg("y"),
             "Returns true if the pixel (x, y) of this image shows source content: it comes from inside the source\n"
             "image and every recorded crop")
        .def("getDFov", &IT::getDFov, py::arg("source") = false, "")
        .def("getHFov", &IT::getHFov, py::arg("source") = false, "")
        .def("getVFov", &IT::getVFov, py::arg("source") = false, "")
        .def("isValid", &IT::isValid,
             "Returns true if the transformation can be used: sizes set, matrices finite and their inverses\n"
             "consistent, camera model usable")
        .def("isEqualTransformation", &IT::isEqualTransformation, py::arg("other"),
             "Returns true if both transformations hold the same content")
        .def("isAlignedTo", &IT::isAlignedTo, py::arg("to"),
             "Returns true if both images are pixel-aligned: same size, intrinsics and camera model, and no\n"
             "rotation or translation between the cameras")
        .def("__repr__", &IT::str);

    // Building up: each returns the object itself.
    cls.def("setIntrinsicMatrix", &IT::setIntrinsicMatrix, py::arg("intrinsicMatrix"), "")
        .def("setDistortionModel", &IT::setDistortionModel, py::arg("model"), "Sets the camera model of the source")
        .def("setDistortionCoefficients", &IT::setDistortionCoefficients, py::arg("coefficients"), "")
        .def("setExtrinsics", &IT::setExtrinsics, py::arg("extrinsics"), "")
        .def("rebaseExtrinsics", &IT::rebaseExtrinsics, py::arg("localOriginToTarget"),
             parameterDoc("Re-expresses the extrinsics in another target coordinate system, given the transformation from the\n"
                          "current target (the local origin) to the new one.",
                          {{"localOriginToTarget", "Extrinsics from the current target to the new target"}}))
        .def("setSize", &IT::setSize, py::arg("width"), py::arg("height"), "")
        .def("setSourceSize", &IT::setSourceSize, py::arg("width"), py::arg("height"), "")
        .def("addTransformation", &IT::addTransformation, py::arg("matrix"),
             parameterDoc("Add a new transformation, applied after the current one.",
                          {{"matrix", "Transformation matrix (3x3), source pixels to image pixels"}}))
        .def("addCrop", &IT::addCrop, py::arg("x"), py::arg("y"), py::arg("width"), py::arg("height"),
             parameterDoc("Add a crop transformation.",
                          {{"x", "X coordinate of the top-left corner of the crop"},
                           {"y", "Y coordinate of the top-left corner of the crop"},
                           {"width", "Width of the crop"},
                           {"height", "Height of the crop"}}))
        .def("addPadding", &IT::addPadding, py::arg("x"), py::arg("y"), py::arg("width"), py::arg("height"),
             parameterDoc("Add a padding transformation.",
                          {{"x", "Padding on the top"},
                           {"y", "Padding on the bottom"},
                           {"width", "Padding on the left"},
                           {"height", "Padding on the right"}}))
        .def("addFlipVertical", &IT::addFlipVertical, "Add a vertical flip transformation.")
        .def("addFlipHorizontal", &IT::addFlipHorizontal, "Add a horizontal flip transformation.")
        .def("addRotation", &IT::addRotation, py::arg("angle"), py::arg("rotationPoint"),
             parameterDoc("Add a rotation transformation.",
                          {{"angle", "Angle in degrees, clockwise on screen"},
                           {"rotationPoint", "Point around which to rotate (pixels, or normalized to the image size)"}}))
        .def("addScale", &IT::addScale, py::arg("scaleX"), py::arg("scaleY"),
             parameterDoc("Add a scale transformation.",
                          {{"scaleX", "Scale factor in the horizontal direction"},
                           {"scaleY", "Scale factor in the vertical direction"}}))
        .def("addSrcCrops", &IT::addSrcCrops, py::arg("crops"), "");

    // Mapping.
    cls.def("transformPoint", &IT::transformPoint, py::arg("point"),
            parameterDoc("Transform a point from the source frame to the current frame.",
                         {{"point", "Point to transform"}},
                         "Returns:\n"
                         "    Transformed point"))
        .def("transformRect", &IT::transformRect, py::arg("rect"),
             parameterDoc("Transform a rotated rect from the source frame to the current frame.",
                          {{"rect", "Rectangle to transform"}},
                          "Returns:\n"
                          "    Transformed rectangle"))
        .def("invTransformPoint", &IT::invTransformPoint, py::arg("point"),
             parameterDoc("Transform a point from the current frame to the source frame.",
                          {{"point", "Point to transform"}},
                          "Returns:\n"
                          "    Transformed point"))
        .def("invTransformRect", &IT::invTransformRect, py::arg("rect"),
             parameterDoc("Transform a rotated rect from the current frame to the source frame.",
                          {{"rect", "Rectangle to transform"}},
                          "Returns:\n"
                          "    Transformed rectangle"))
        .def("remapPointTo", &IT::remapPointTo, py::arg("to"), py::arg("point"),
             parameterDoc("Remap a point from this transformation to another. If the intrinsics are different (e.g. different\n"
                          "camera), the function will also use the intrinsics to remap the point.",
                          {{"to", "Transformation to remap to"},
                           {"point", "Point to remap"}}))
        .def("remapPointFrom", &IT::remapPointFrom, py::arg("from"), py::arg("point"),
             parameterDoc("Remap a point to this transformation from another. If the intrinsics are different (e.g. different\n"
                          "camera), the function will also use the intrinsics to remap the point.",
                          {{"from", "Transformation to remap from"},
                           {"point", "Point to remap"}}))
        .def("remapRectTo", &IT::remapRectTo, py::arg("to"), py::arg("rect"),
             parameterDoc("Remap a rotated rect from this transformation to another.",
                          {{"to", "Transformation to remap to"},
                           {"rect", "RotatedRect to remap"}}))
        .def("remapRectFrom", &IT::remapRectFrom, py::arg("from"), py::arg("rect"),
             parameterDoc("Remap a rotated rect to this transformation from another.",
                          {{"from", "Transformation to remap from"},
                           {"rect", "RotatedRect to remap"}}))
        .def("project3DPoint", &IT::project3DPoint, py::arg("point"),
             parameterDoc("Project a 3D point (in this image's camera coordinates) onto this image.",
                          {{"point", "3D point"}},
                          "Returns:\n"
                          "    The image point, in pixels"))
        .def("project3DPointTo", &IT::project3DPointTo, py::arg("to"), py::arg("point"),
             parameterDoc("Project a 3D point of this image's camera (millimetres) onto another image.",
                          {{"to", "Transformation of the target image"},
                           {"point", "3D point"}}))
        .def("project3DPointFrom", &IT::project3DPointFrom, py::arg("from"), py::arg("point"),
             parameterDoc("Project a 3D point of another image's camera (millimetres) onto this image.",
                          {{"from", "Transformation of the image the point belongs to"},
                           {"point", "3D point"}}))
        .def(
            "projectPointTo",
            [](const IT& self, const IT& to, const vnt::Point2f& point, float depth) {
                // The core may use its argument as scratch; the caller's point never changes.
                vnt::Point2f scratch = point;
                // For a bound class, pybind11 passes a const reference to the very object the
                // Python caller holds, so handing point on directly would let a write in the core
                // reach the script's variable. The copy confines such a write to this call. The
                // lambda has no declared return type, so its result is deduced as a value and
                // cannot refer to scratch after scratch is gone. projectRectTo below takes the
                // same target and depth but is bound directly, without this copy.
                return self.projectPointTo(to, scratch, depth);
            },
            py::arg("to"), py::arg("point"), py::arg("depth"),
            parameterDoc("Project a point of this image, seen at a depth, into another image.",
                         {{"to", "Transformation of the target image"},
                          {"point", "Point of this image"},
                          {"depth", "Depth of the point in millimetres"}}))
        .def("projectRectTo", &IT::projectRectTo, py::arg("to"), py::arg("rect"), py::arg("depth"),
             parameterDoc("Project a rotated rect of this image, seen at a depth, into another image.",
                          {{"to", "Transformation of the target image"},
                           {"rect", "Rectangle of this image"},
                           {"depth", "Depth of the rectangle in millimetres"}}))
        .def("remap3DPointTo", &IT::remap3DPointTo, py::arg("to"), py::arg("point"),
             parameterDoc("Remap a 3D point (millimetres) from this image's camera coordinates to another image's.",
                          {{"to", "Transformation of the target image"},
                           {"point", "3D point"}}))
        .def("remap3DPointFrom", &IT::remap3DPointFrom, py::arg("from"), py::arg("point"),
             parameterDoc("Remap a 3D point (millimetres) from another image's camera coordinates to this image's.",
                          {{"from", "Transformation of the image the point belongs to"},
                           {"point", "3D point"}}))
        .def("getTranslationVectorTo", &IT::getTranslationVectorTo, py::arg("to"), py::arg("useSpecTranslation") = false,
             enumDefault("sourceUnit", vnt::LengthUnit::CENTIMETER),
             parameterDoc("Get the translation from this image's camera to another image's camera.",
                          {{"to", "Transformation of the target image"},
                           {"useSpecTranslation", "Use the design translation instead of the calibrated one"},
                           {"sourceUnit", "Unit of the result"}}))
        .def("getRotationMatrixTo", &IT::getRotationMatrixTo, py::arg("to"),
             parameterDoc("Get the rotation from this image's camera to another image's camera.",
                          {{"to", "Transformation of the target image"}}))
        .def("getExtrinsicsTransformationMatrixTo", &IT::getExtrinsicsTransformationMatrixTo, py::arg("to"),
             py::arg("useSpecTranslation") = false, enumDefault("sourceUnit", vnt::LengthUnit::CENTIMETER),
             parameterDoc("Get the 4x4 transformation of 3D points from this image's camera to another image's camera.",
                          {{"to", "Transformation of the target image"},
                           {"useSpecTranslation", "Use the design translation instead of the calibrated one"},
                           {"sourceUnit", "Unit of the translation in the result"}}));
}

}  // namespace vantrel
