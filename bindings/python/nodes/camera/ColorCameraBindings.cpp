// The ColorCamera node unit: ColorCameraProperties with its enumerations and the deprecated colour-camera node.
#include <pybind11/stl.h>

#include "core/DeprecationWarning.hpp"
#include "core/DocText.hpp"
#include "core/EnumHelpers.hpp"
#include "core/FieldBindings.hpp"
#include "core/RegistrationUnits.hpp"
#include "pipeline/ImplicitPipeline.hpp"
#include "pipeline/NodeBindingHelpers.hpp"
#include "vantrel/nodes/camera/ColorCamera.hpp"

namespace py = pybind11;

namespace vantrel {

namespace colorcamera_unit {

using vnt::ColorCameraProperties;
using vnt::node::ColorCamera;

/// ColorCamera(): a node on the calling thread's implicit pipeline, made as the creator makes it.
std::shared_ptr<ColorCamera> createOnImplicitPipeline() {
    // The pipeline is looked up on each call rather than captured when the bindings are set up, so
    // two calls of ColorCamera() can land in different pipelines if the implicit one has changed
    // in between. The pointer is only borrowed here. Nothing in this function deletes it.
    vnt::Pipeline* pipeline = getImplicitPipeline();
    // createNode() is told the concrete type through its first template argument, but its result
    // still has to be cast to ColorCamera. The static cast does no check at run time, so the cast
    // and that template argument must go on naming the same type. The cast pointer shares
    // ownership with the original instead of taking a second one. None, the null pointer and the
    // empty NodeConstruction fill the remaining parameters, because ColorCamera() takes no
    // arguments from Python. The kind matches the one given to the NodeUnit in bind().
    return std::static_pointer_cast<ColorCamera>(
        createNode<ColorCamera, NodeKind::Device>(*pipeline, py::none(), nullptr, NodeConstruction<ColorCamera>{}));
}

}  // namespace colorcamera_unit

// Registers the properties class, its nested types and the node in two phases with passChainOn()
// between them. The first phase only creates the Python types and keeps their handles in locals.
// The second fills those handles with enum values, fields, endpoints and methods. The split
// matters because pybind11 writes the signature text of a function at the moment it is defined,
// and a type that is not yet registered shows up there under its raw C++ name. New types therefore
// belong above passChainOn(), and anything that mentions a type belongs below it.
void ColorCameraBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using colorcamera_unit::ColorCamera;
    using colorcamera_unit::ColorCameraProperties;
    using Props = ColorCameraProperties;
    using Scale = Props::IspScale;
    using Resolution = Props::SensorResolution;

    // Declarations.
    auto properties = declareProperties<Props>(m, "ColorCameraProperties", "Specify properties for ColorCamera such as camera ID, ...");
    // The enum is declared with the properties class as its scope, which is why properties has to
    // exist first. Only the type is created here. Its values are attached through the returned
    // handle after passChainOn(), so the handle must stay alive until then.
    auto resolution = declareEnum<Resolution>(properties, "SensorResolution", "Select the camera sensor resolution");
    // Scoped to the properties class like SensorResolution, although the calls that deal with
    // colour order, setColorOrder() and getColorOrder(), sit on the node.
    auto colorOrder = declareEnum<Props::ColorOrder>(properties, "ColorOrder", "For 24 bit color these can be either RGB or BGR");
    // Declared ahead of the field list because warpMeshSource is one of the fields defined further
    // down, and pybind11 can hand a value to Python only if its type is registered.
    auto warpMeshSource = declareEnum<Props::WarpMeshSource>(properties, "WarpMeshSource", "Warp mesh source");
    // IspScale is a struct with four members rather than an enum, so it is registered with a plain
    // py::class_ and gets its constructor and fields in the second phase. Like the enums it uses
    // properties as its scope. Without this registration, reading the ispScale field from Python
    // would raise a TypeError.
    py::class_<Scale> ispScale(properties, "IspScale", "ISP output scaling: horizontal and vertical numerator and denominator");
    // Creates the Python class for the node, which the rest of the method reaches through unit.
    // NodeKind::Device has to agree with the kind that createOnImplicitPipeline() passes to
    // createNode(), since both describe the same node type.
    NodeUnit<ColorCamera> unit(m, "ColorCamera", NodeKind::Device, "ColorCamera node. For use with color sensors.");
    // The unit is given a class that already exists instead of declaring one itself. The order is
    // forced by the nested types above: they need the properties handle as their scope, so it is
    // created separately and passed on here.
    unit.adoptProperties(properties);

    // Everything that runs through this call finds the types above already declared, and
    // everything below starts only once it has returned. Moving a definition above this line could
    // leave it referring to a type that is not registered yet. Moving a declaration below it would
    // do the same to code reached through the chain.
    passChainOn(m, callstack);

    // Definitions.
    defineEnumMembers(resolution, {{"THE_1080_P", Resolution::THE_1080_P},
                                   {"THE_1200_P", Resolution::THE_1200_P},
                                   {"THE_4_K", Resolution::THE_4_K},
                                   {"THE_5_MP", Resolution::THE_5_MP},
                                   {"THE_12_MP", Resolution::THE_12_MP},
                                   {"THE_4000X3000", Resolution::THE_4000X3000},
                                   {"THE_13_MP", Resolution::THE_13_MP},
                                   {"THE_5312X6000", Resolution::THE_5312X6000},
                                   {"THE_48_MP", Resolution::THE_48_MP},
                                   {"THE_720_P", Resolution::THE_720_P},
                                   {"THE_800_P", Resolution::THE_800_P},
                                   {"THE_240X180", Resolution::THE_240X180},
                                   {"THE_1280X962", Resolution::THE_1280X962},
                                   {"THE_2000X1500", Resolution::THE_2000X1500},
                                   {"THE_2028X1520", Resolution::THE_2028X1520},
                                   {"THE_2104X1560", Resolution::THE_2104X1560},
                                   {"THE_1440X1080", Resolution::THE_1440X1080},
                                   {"THE_1352X1012", Resolution::THE_1352X1012},
                                   {"THE_2024X1520", Resolution::THE_2024X1520}});
    // Each pair joins the name seen in Python to the C++ value. The names are plain strings that
    // the compiler does not compare with the enumerators, so a misspelt one builds without error
    // and changes the Python interface. A value left out of the list gets no name from it.
    defineEnumMembers(colorOrder, {{"BGR", Props::ColorOrder::BGR}, {"RGB", Props::ColorOrder::RGB}});
    // The same pattern as for the other two enums. An enumerator added to WarpMeshSource in C++
    // does not appear in Python by itself. It needs its own pair here.
    defineEnumMembers(warpMeshSource, {{"AUTO", Props::WarpMeshSource::AUTO},
                                       {"NONE", Props::WarpMeshSource::NONE},
                                       {"CALIBRATION", Props::WarpMeshSource::CALIBRATION},
                                       {"URI", Props::WarpMeshSource::URI}});
    // The default constructor is the only one defined here, so Python code creates an IspScale
    // without arguments and then assigns the members. For a scale of 2/3 in both directions it
    // sets horizNumerator and vertNumerator to 2 and both denominators to 3, which takes 1920x1080
    // to 1280x720.
    ispScale.def(py::init<>());
    // Horizontal and vertical fractions are separate members, so nothing in the struct forces them
    // to be equal. Setting 1/2 across and 1/1 down halves the width alone, which squeezes the
    // picture. Code that wants to keep the aspect ratio has to write the same fraction to both
    // pairs.
    defineFields(ispScale,
                 Field{"horizNumerator", &Scale::horizNumerator},
                 Field{"horizDenominator", &Scale::horizDenominator},
                 Field{"vertNumerator", &Scale::vertNumerator},
                 Field{"vertDenominator", &Scale::vertDenominator});
    // Each Field ties a Python name to a pointer to member. Renaming a C++ member breaks the build
    // at this list, while the quoted name stays what Python scripts use, so the two can be changed
    // independently. Some fields, such as initialControl, have types that this method does not
    // declare. Those types must be registered by the time Python reads the field, which is one
    // more reason for the list to stand after passChainOn().
    defineFields(properties,
                 Field{"initialControl", &Props::initialControl},
                 Field{"boardSocket", &Props::boardSocket},
                 Field{"imageOrientation", &Props::imageOrientation},
                 Field{"previewHeight", &Props::previewHeight},
                 Field{"previewWidth", &Props::previewWidth},
                 Field{"videoHeight", &Props::videoHeight},
                 Field{"videoWidth", &Props::videoWidth},
                 Field{"stillHeight", &Props::stillHeight},
                 Field{"stillWidth", &Props::stillWidth},
                 Field{"resolution", &Props::resolution},
                 Field{"fps", &Props::fps},
                 Field{"isp3aFps", &Props::isp3aFps},
                 Field{"sensorCropX", &Props::sensorCropX},
                 Field{"sensorCropY", &Props::sensorCropY},
                 Field{"previewKeepAspectRatio", &Props::previewKeepAspectRatio},
                 Field{"ispScale", &Props::ispScale},
                 Field{"numFramesPoolRaw", &Props::numFramesPoolRaw},
                 Field{"numFramesPoolIsp", &Props::numFramesPoolIsp},
                 Field{"numFramesPoolVideo", &Props::numFramesPoolVideo},
                 Field{"numFramesPoolPreview", &Props::numFramesPoolPreview},
                 Field{"numFramesPoolStill", &Props::numFramesPoolStill},
                 Field{"warpMeshSource", &Props::warpMeshSource},
                 Field{"warpMeshUri", &Props::warpMeshUri},
                 Field{"warpMeshWidth", &Props::warpMeshWidth},
                 Field{"warpMeshHeight", &Props::warpMeshHeight},
                 Field{"calibAlpha", &Props::calibAlpha},
                 Field{"warpMeshStepWidth", &Props::warpMeshStepWidth},
                 Field{"warpMeshStepHeight", &Props::warpMeshStepHeight},
                 Field{"eventFilter", &Props::eventFilter});

    // Passing a function to py::init makes it a factory: Python's ColorCamera() calls
    // createOnImplicitPipeline() and the new object keeps the returned shared pointer as its
    // holder. The Python object therefore shares ownership of the node, and dropping it does not
    // destroy a node that something else still holds. pybind11 raises a TypeError if a factory
    // returns a null pointer.
    unit.cls().def(py::init(&colorcamera_unit::createOnImplicitPipeline));
    // Each call gives a Python name, a pointer to the node's member and its help text, and returns
    // an object on which the next call is chained. initialControl goes through the same helper as
    // the inputs and outputs, though its text describes a setting, and the properties class has a
    // field of the same name. As a guide to message sizes without row padding, a 1920x1080 frame
    // takes 1920 * 1080 * 3 / 2 = 3110400 bytes in NV12 and 1920 * 1080 * 10 / 8 = 2592000 bytes
    // in packed RAW10.
    unit.endpoint("inputControl", &ColorCamera::inputControl, "Input for CameraControl message, which can modify camera parameters in runtime")
        .endpoint("initialControl", &ColorCamera::initialControl, "Initial control options to apply to sensor")
        .endpoint("video", &ColorCamera::video,
                  "Outputs ImgFrame message that carries NV12 encoded (YUV420, UV plane interleaved) frame data.\n\n"
                  "Suitable for use with VideoEncoder node")
        .endpoint("preview", &ColorCamera::preview,
                  "Outputs ImgFrame message that carries BGR/RGB planar/interleaved encoded frame data.\n\n"
                  "Suitable for use with NeuralNetwork node")
        .endpoint("still", &ColorCamera::still,
                  "Outputs ImgFrame message that carries NV12 encoded (YUV420, UV plane interleaved) frame data.\n\n"
                  "The message is sent only when a CameraControl message arrives to inputControl with captureStill command set.")
        .endpoint("isp", &ColorCamera::isp,
                  "Outputs ImgFrame message that carries YUV420 planar (I420/IYUV) frame data.\n\n"
                  "Generated by the ISP engine, and the source for the 'video', 'preview' and 'still' outputs")
        .endpoint("raw", &ColorCamera::raw,
                  "Outputs ImgFrame message that carries RAW10-packed (MIPI CSI-2 format) frame data.\n\n"
                  "Captured directly from the camera sensor, and the source for the 'isp' output.")
        .endpoint("frameEvent", &ColorCamera::frameEvent,
                  "Outputs metadata-only ImgFrame message as an early indicator of an incoming frame.\n\n"
                  "It's sent on the MIPI SoF (start-of-frame) event, just after the exposure of the current frame\n"
                  "has finished and before the exposure for next frame starts. Could be used to synchronize\n"
                  "various processes with camera capture. Fields populated: camera id, sequence number,\ntimestamp");
    // py::overload_cast is needed wherever a C++ name is overloaded, since the bare member address
    // would be ambiguous. At call time pybind11 tries the overloads in order of registration until
    // the arguments convert. setIspScale(2, 3) takes the first, and setIspScale((2, 3)) fails
    // there on the argument count and takes the second. setIspScale((2, 3), (2, 3)) also has two
    // arguments, but tuples do not convert to int, so it ends at the last one. The py::arg names
    // follow parameter position, so those of setNumFramesPool() must keep the C++ order: swapped
    // names would still compile.
    unit.def(
            "setCamId",
            [](ColorCamera& camera, std::int64_t id) {
                // The warning is issued before the call is forwarded, so the caller sees it even
                // if setCamId() then fails. Should the warning itself throw, the camera is left
                // unchanged.
                warnDeprecated("setCamId() is deprecated, use setBoardSocket() instead.");
                // The id arrives as a 64-bit integer. pybind11 converts the argument before the
                // lambda runs, so a Python value that is not an integer or does not fit in 64 bits
                // raises a TypeError without reaching the warning or this call.
                camera.setCamId(id);
            })
        .def("getCamId",
             [](ColorCamera& camera) {
                 // Reading the old id warns just as setting it does, so scripts that only query it
                 // are also pointed to the replacement.
                 warnDeprecated("getCamId() is deprecated, use getBoardSocket() instead.");
                 // The lambda has no explicit return type, so the result is returned by value even
                 // if getCamId() were to return a reference. Python gets its own copy, and
                 // changing it does not affect the camera.
                 return camera.getCamId();
             })
        .def("setBoardSocket", &ColorCamera::setBoardSocket, py::arg("boardSocket"),
             parameterDoc("Specify which board socket to use", {{"boardSocket", "Board socket to use"}}))
        .def("getBoardSocket", &ColorCamera::getBoardSocket, "Retrieves which board socket to use\n\nReturns:\n    Board socket to use")
        .def("setImageOrientation", &ColorCamera::setImageOrientation, py::arg("imageOrientation"), "Set camera image orientation")
        .def("getImageOrientation", &ColorCamera::getImageOrientation, "Get camera image orientation")
        .def("setColorOrder", &ColorCamera::setColorOrder, py::arg("colorOrder"), "Set color order of preview output images. RGB or BGR")
        .def("getColorOrder", &ColorCamera::getColorOrder, "Get color order of preview output frames. RGB or BGR")
        .def("setInterleaved", &ColorCamera::setInterleaved, py::arg("interleaved"), "Set planar or interleaved data of preview output frames")
        .def("getInterleaved", &ColorCamera::getInterleaved, "Get planar or interleaved data of preview output frames")
        .def("setFp16", &ColorCamera::setFp16, py::arg("fp16"), "Set fp16 (0..255) data type of preview output frames")
        .def("getFp16", &ColorCamera::getFp16, "Get fp16 (0..255) data of preview output frames")
        .def("setPreviewSize", py::overload_cast<int, int>(&ColorCamera::setPreviewSize), py::arg("width"), py::arg("height"),
             "Set preview output size")
        .def("setPreviewSize", py::overload_cast<std::tuple<int, int>>(&ColorCamera::setPreviewSize), py::arg("size"),
             "Set preview output size, as a tuple <width, height>")
        .def("setVideoSize", py::overload_cast<int, int>(&ColorCamera::setVideoSize), py::arg("width"), py::arg("height"),
             "Set video output size")
        .def("setVideoSize", py::overload_cast<std::tuple<int, int>>(&ColorCamera::setVideoSize), py::arg("size"),
             "Set video output size, as a tuple <width, height>")
        .def("setStillSize", py::overload_cast<int, int>(&ColorCamera::setStillSize), py::arg("width"), py::arg("height"),
             "Set still output size")
        .def("setStillSize", py::overload_cast<std::tuple<int, int>>(&ColorCamera::setStillSize), py::arg("size"),
             "Set still output size, as a tuple <width, height>")
        .def("setResolution", &ColorCamera::setResolution, py::arg("resolution"), "Set sensor resolution")
        .def("getResolution", &ColorCamera::getResolution, "Get sensor resolution")
        .def("setFps", &ColorCamera::setFps, py::arg("fps"), parameterDoc("Set rate at which camera should produce frames", {{"fps", "Rate in frames per second"}}))
        .def("setIsp3aFps", &ColorCamera::setIsp3aFps,
             "Isp 3A rate (auto focus, auto exposure, auto white balance, camera controls etc.).\n"
             "Default (0) matches the camera FPS, meaning that 3A is running on each frame.\n"
             "Reducing the rate of 3A reduces the CPU usage on CSS, but also increases the\n"
             "convergence rate of 3A. Note that camera controls will be processed at this\n"
             "rate. E.g. if camera is running at 30 fps, and camera control is sent at every\n"
             "frame, but 3A fps is set to 15, the camera control messages will be processed\n"
             "at 15 fps rate, which will lead to queueing.")
        .def("getFps", &ColorCamera::getFps, "Get rate at which camera should produce frames\n\nReturns:\n    Rate in frames per second")
        .def("setFrameEventFilter", &ColorCamera::setFrameEventFilter, py::arg("events"), "Set the frame event filter")
        .def("getFrameEventFilter", &ColorCamera::getFrameEventFilter, "Get the frame event filter")
        .def("getPreviewSize", &ColorCamera::getPreviewSize, "Get preview size as tuple")
        .def("getPreviewWidth", &ColorCamera::getPreviewWidth, "Get preview width")
        .def("getPreviewHeight", &ColorCamera::getPreviewHeight, "Get preview height")
        .def("getVideoSize", &ColorCamera::getVideoSize, "Get video size as tuple")
        .def("getVideoWidth", &ColorCamera::getVideoWidth, "Get video width")
        .def("getVideoHeight", &ColorCamera::getVideoHeight, "Get video height")
        .def("getStillSize", &ColorCamera::getStillSize, "Get still size as tuple")
        .def("getStillWidth", &ColorCamera::getStillWidth, "Get still width")
        .def("getStillHeight", &ColorCamera::getStillHeight, "Get still height")
        .def("getResolutionSize", &ColorCamera::getResolutionSize, "Get sensor resolution as size")
        .def("getResolutionWidth", &ColorCamera::getResolutionWidth, "Get sensor resolution width")
        .def("getResolutionHeight", &ColorCamera::getResolutionHeight, "Get sensor resolution height")
        .def("sensorCenterCrop", &ColorCamera::sensorCenterCrop,
             "Specify sensor center crop. Resolution size / video size")
        .def("setSensorCrop", &ColorCamera::setSensorCrop, py::arg("x"), py::arg("y"),
             parameterDoc("Specifies the cropping that happens when converting ISP to video output. By\n"
                          "default, video will be center cropped from the ISP output. Note that this\n"
                          "doesn't actually do on-sensor cropping (and MIPI-stream only that region), but\n"
                          "it does postprocessing on the ISP (on RVC).",
                          {{"x", "Top left X coordinate"},
                           {"y", "Top left Y coordinate"}}))
        .def("getSensorCrop", &ColorCamera::getSensorCrop, "Returns:\n    Sensor top left crop coordinates")
        .def("getSensorCropX", &ColorCamera::getSensorCropX, "Get sensor top left x crop coordinate")
        .def("getSensorCropY", &ColorCamera::getSensorCropY, "Get sensor top left y crop coordinate")
        .def("setPreviewKeepAspectRatio", &ColorCamera::setPreviewKeepAspectRatio, py::arg("keep"),
             parameterDoc("Specifies whether preview output should preserve aspect ratio, after\n"
                          "downscaling from video size or not.",
                          {{"keep",
                            "If true, a larger crop region will be considered to still be able to create\n"
                            "the final image in the specified aspect ratio. Otherwise video size is\n"
                            "resized to fit preview size"}}))
        .def("getPreviewKeepAspectRatio", &ColorCamera::getPreviewKeepAspectRatio,
             "See also:\n    setPreviewKeepAspectRatio\n\nReturns:\n    Preview keep aspect ratio option")
        .def("setIspScale", py::overload_cast<int, int>(&ColorCamera::setIspScale), py::arg("numerator"), py::arg("denominator"),
             "Set 'isp' output scaling (numerator/denominator), preserving the aspect ratio.\n"
             "The fraction numerator/denominator is simplified first to a irreducible form,\n"
             "then a set of hardware scaler constraints applies: max numerator = 16, max\ndenominator = 63")
        .def("setIspScale", py::overload_cast<std::tuple<int, int>>(&ColorCamera::setIspScale), py::arg("scale"),
             "Set 'isp' output scaling, as a tuple <numerator, denominator>")
        .def("setIspScale", py::overload_cast<int, int, int, int>(&ColorCamera::setIspScale), py::arg("horizNum"),
             py::arg("horizDenom"), py::arg("vertNum"), py::arg("vertDenom"),
             "Set 'isp' output scaling, per each direction. If the horizontal scaling factor\n"
             "(horizNum/horizDen) is different than the vertical scaling factor\n"
             "(vertNum/vertDen), a distorted (stretched or squished) image is generated")
        .def("setIspScale", py::overload_cast<std::tuple<int, int>, std::tuple<int, int>>(&ColorCamera::setIspScale),
             py::arg("horizScale"), py::arg("vertScale"), "Set 'isp' output scaling, per each direction, as <numerator, denominator> tuples")
        .def("getIspSize", &ColorCamera::getIspSize, "Get 'isp' output resolution as size, after scaling")
        .def("getIspWidth", &ColorCamera::getIspWidth, "Get 'isp' output width")
        .def("getIspHeight", &ColorCamera::getIspHeight, "Get 'isp' output height")
        .def("setPreviewNumFramesPool", &ColorCamera::setPreviewNumFramesPool, "Set number of frames in preview pool")
        .def("setVideoNumFramesPool", &ColorCamera::setVideoNumFramesPool, "Set number of frames in video pool")
        .def("setStillNumFramesPool", &ColorCamera::setStillNumFramesPool, "Set number of frames in still pool")
        .def("setRawNumFramesPool", &ColorCamera::setRawNumFramesPool, "Set number of frames in raw pool")
        .def("setIspNumFramesPool", &ColorCamera::setIspNumFramesPool, "Set number of frames in isp pool")
        .def("setNumFramesPool", &ColorCamera::setNumFramesPool, py::arg("raw"), py::arg("isp"), py::arg("preview"), py::arg("video"),
             py::arg("still"), "Set number of frames in all pools")
        .def("getPreviewNumFramesPool", &ColorCamera::getPreviewNumFramesPool, "Get number of frames in preview pool")
        .def("getVideoNumFramesPool", &ColorCamera::getVideoNumFramesPool, "Get number of frames in video pool")
        .def("getStillNumFramesPool", &ColorCamera::getStillNumFramesPool, "Get number of frames in still pool")
        .def("getRawNumFramesPool", &ColorCamera::getRawNumFramesPool, "Get number of frames in raw pool")
        .def("getIspNumFramesPool", &ColorCamera::getIspNumFramesPool, "Get number of frames in isp pool")
        .def("setCamera", &ColorCamera::setCamera, py::arg("name"),
             parameterDoc("Specify which camera to use by name", {{"name", "Name of the camera to use"}}))
        .def("getCamera", &ColorCamera::getCamera, "Retrieves which camera to use by name\n\nReturns:\n    Name of the camera to use")
        .def("setRawOutputPacked", &ColorCamera::setRawOutputPacked, py::arg("packed"),
             "Configures whether the camera `raw` frames are saved as MIPI-packed to memory.\n"
             "The packed format is more efficient, consuming less memory on device, and less\n"
             "data to send to host: RAW10: 4 pixels saved on 5 bytes, RAW12: 2 pixels saved on\n"
             "3 bytes. When packing is disabled (`false`), data is saved lsb-aligned, e.g. a\n"
             "RAW10 pixel will be stored as uint16, on bits 9..0: 0b0000'00pp'pppp'pppp.\n"
             "Default is auto: enabled for standard color/monochrome cameras where ISP can\n"
             "work with both packed/unpacked, but disabled for other cameras like ToF.");
    // Stays the last step, after every endpoint and method has been added to the unit. The other
    // bind methods here end the same way, so new bindings should go above this call.
    unit.finish();
}

}  // namespace vantrel
