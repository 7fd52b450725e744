// The StereoDepth node unit: StereoDepthProperties with its mesh record, the
// node with its presets, and its two constructors on the implicit pipeline.
#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

#include "core/DocText.hpp"
#include "core/EnumHelpers.hpp"
#include "core/FieldBindings.hpp"
#include "core/RegistrationUnits.hpp"
#include "pipeline/ImplicitPipeline.hpp"
#include "pipeline/NodeBindingHelpers.hpp"
#include "vantrel/nodes/depth/StereoDepth.hpp"

namespace py = pybind11;

namespace vantrel {

namespace stereodepth_unit {

using vnt::StereoDepthProperties;
using vnt::node::StereoDepth;
using Preset = StereoDepth::PresetMode;

/// A node on the implicit pipeline; `configure` runs on it, and a failure takes the node out again.
template <class Configure>
std::shared_ptr<StereoDepth> createOnImplicitPipeline(Configure&& configure) {
    // The Python constructors that use this helper take no pipeline argument, so the node's home
    // is whatever pipeline getImplicitPipeline() gives at the time of the call.
    vnt::Pipeline* pipeline = getImplicitPipeline();
    // The cast is unchecked and holds because the template argument makes createNode build a
    // StereoDepth. It shares ownership with the pointer it was given, so no second owner arises.
    // The call stays outside the try block: if creation itself throws, there is no node here to
    // remove.
    auto node = std::static_pointer_cast<StereoDepth>(createNode<StereoDepth, NodeKind::Device>(*pipeline, py::none(), nullptr, NodeConstruction<StereoDepth>{}));
    // From here on the node is already part of the pipeline, so an exception must not escape
    // without undoing that. Otherwise Python would see a failed constructor while a partly
    // configured node stayed behind in the pipeline.
    try {
        // Runs once, and before this function returns, which is what lets the callers pass lambdas
        // that capture their arguments by reference.
        configure(*node);
    } catch(...) {
        // Needs the shared_ptr, which is why node is declared before the try block and is still in
        // scope here.
        pipeline->remove(node);
        // A bare throw passes on the same exception with its original type, so pybind11 can still
        // translate it to the matching Python error. Throwing a caught copy by a base type would
        // lose that.
        throw;
    }
    // py::init takes the returned shared_ptr as the holder of the new Python object, so Python
    // shares ownership of the node instead of owning a separate copy.
    return node;
}

// Common path of the (left, right) constructor and the build(left, right) method, so both
// configure a node in the same way. An exception from one of the steps passes straight through: in
// the constructor createOnImplicitPipeline then removes the node, while build leaves the node in
// place and reports the error to the caller.
StereoDepth& buildFromOutputs(StereoDepth& node, vnt::Node::Output& left, vnt::Node::Output& right, Preset preset) {
    node.setDefaultProfilePreset(preset);
    // The link runs from the caller's output to this node's input. The two sides are not
    // interchangeable, since disparity is measured between a left and a right view; an added input
    // should keep this pairing by side.
    left.link(node.left);
    right.link(node.right);
    return node;
}

// Shown as the help text of loadMeshFiles, and the text of loadMeshData points to it for the data
// format. The + 1 counts the points on the far edge: 1280 / 16 gives 80 cells and so 81 points. A
// mesh of 81 x 51 is 4131 points, and with two 4-byte floats for each point that makes 33048 bytes
// per side.
constexpr const char* MESH_FILES_DOC =
    "Specify local filesystem paths to the mesh calibration files for 'left' and\n"
    "'right' inputs.\n\n"
    "When a mesh calibration is set, it overrides the camera intrinsics/extrinsics\n"
    "matrices. Overrides useHomographyRectification behavior. Mesh format: a\n"
    "sequence of (y,x) points as 'float' with coordinates from the input image to be\n"
    "mapped in the output. The mesh can be subsampled, configured by `setMeshStep`.\n\n"
    "With a 1280x800 resolution and the default (16,16) step, the required mesh size\n"
    "is:\n\nwidth: 1280 / 16 + 1 = 81\n\nheight: 800 / 16 + 1 = 51";

}  // namespace stereodepth_unit

// Registers StereoDepth, its properties class, the nested mesh record and the preset enum. The
// work is ordered by what others may need: first the bare types, then the enum members, then
// passChainOn, and last the fields, constructors, endpoints and methods. The two constructors go
// through createOnImplicitPipeline, while the build overloads act on a node that already exists.
// Keep new types above passChainOn and new members that mention other units' types below it.
void StereoDepthBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using namespace stereodepth_unit;
    using Props = StereoDepthProperties;
    using Mesh = Props::RectificationMesh;

    // Declarations.
    NodeUnit<StereoDepth> unit(m, "StereoDepth", NodeKind::Device,
                               "StereoDepth node. Compute stereo disparity and depth from left-right image pair.");
    auto properties = declareProperties<Props>(m, "StereoDepthProperties", "Specify properties for StereoDepth");
    unit.adoptProperties(properties);
    // The scope is the properties class, so Python sees StereoDepthProperties.RectificationMesh,
    // and properties must be declared first. No py::init is registered for it in this function;
    // Python reaches a mesh through the mesh field of the properties.
    py::class_<Mesh> mesh(properties, "RectificationMesh", "");
    // Scoped to the node class, which makes the Python name StereoDepth.PresetMode. The RGBD unit
    // takes its default mode from this same enum.
    auto preset = declareEnum<Preset>(unit.cls(), "PresetMode", "Preset modes for stereo depth.");

    // Members first: other units use them as default arguments.
    defineEnumMembers(preset, {{"FAST_ACCURACY", Preset::FAST_ACCURACY},
                               {"FAST_DENSITY", Preset::FAST_DENSITY},
                               {"DEFAULT", Preset::DEFAULT},
                               {"FACE", Preset::FACE},
                               {"HIGH_DETAIL", Preset::HIGH_DETAIL},
                               {"ROBOTICS", Preset::ROBOTICS},
                               {"DENSITY", Preset::DENSITY},
                               {"ACCURACY", Preset::ACCURACY}});

    // Splits declaring from defining. pybind11 writes a signature's text when def runs, and a type
    // not yet registered at that moment appears there under its raw C++ name. The definitions
    // below mention Node.Output, CameraBoardSocket and DepthAlign, none of which is declared in
    // this function, so moving them above this call could spoil their signatures.
    passChainOn(m, callstack);

    // Definitions.
    defineFields(mesh, Field{"meshLeftUri", &Mesh::meshLeftUri, "Uri which points to the mesh array for 'left' input rectification"},
                 Field{"meshRightUri", &Mesh::meshRightUri, "Uri which points to the mesh array for 'right' input rectification"},
                 Field{"meshSize", &Mesh::meshSize, "Mesh array size in bytes, for each of 'left' and 'right' (need to match)"},
                 Field{"stepWidth", &Mesh::stepWidth, "Distance between mesh points, in the horizontal direction"},
                 Field{"stepHeight", &Mesh::stepHeight, "Distance between mesh points, in the vertical direction"});
    properties.def(py::init<>());
    // initialConfig holds a message, so it is registered through defMessageField, apart from the
    // fields in the list below. VppBindings treats its own initialConfig in the same way.
    defMessageField(properties, "initialConfig", &Props::initialConfig, "Initial stereo config");
    // The strings are the Python attribute names, so renaming a C++ member need not change them,
    // but changing a string breaks scripts. Two of the texts are easier to follow with numbers.
    // With focalLengthFromCalibration false, a width of 1280 and an FOV of 90 degrees give 1280 /
    // (2 * tan(45°)) = 640 pixels. For baseline and focalLength, depth is focal length times
    // baseline over disparity: 800 pixels * 7.5 cm / 50 pixels = 120 cm. Depth thus comes out in
    // the unit of the baseline until it is scaled to the output unit.
    defineFields(properties,
                 Field{"depthAlignCamera", &Props::depthAlignCamera,
                       "Which camera to align disparity/depth to. When configured (not AUTO), takes\nprecedence over 'depthAlign'"},
                 Field{"enableRectification", &Props::enableRectification, "Enable stereo rectification/dewarp or not. Useful to disable when replaying\n(recorded) rectified frames."},
                 Field{"rectifyEdgeFillColor", &Props::rectifyEdgeFillColor,
                       "Fill color for missing data at frame edges - grayscale 0..255, or -1 to\nreplicate pixels"},
                 Field{"width", &Props::width, "Input frame width. Optional (taken from MonoCamera nodes if they exist)"},
                 Field{"height", &Props::height, "Input frame height. Optional (taken from MonoCamera nodes if they exist)"},
                 Field{"outWidth", &Props::outWidth, "Output disparity/depth width. Currently only used when aligning to RGB"},
                 Field{"outHeight", &Props::outHeight, "Output disparity/depth height. Currently only used when aligning to RGB"},
                 Field{"outKeepAspectRatio", &Props::outKeepAspectRatio,
                       "Whether to keep aspect ratio of the input (rectified) or not"},
                 Field{"mesh", &Props::mesh, "Specify a direct warp mesh to be used for rectification, instead of intrinsics +\nextrinsic matrices"},
                 Field{"enableRuntimeStereoModeSwitch", &Props::enableRuntimeStereoModeSwitch,
                       "Whether to enable switching stereo modes at runtime or not. E.g. standard to\n"
                       "subpixel, standard+LR-check to subpixel + LR-check. Note: It will allocate\n"
                       "resources for worst cases scenario, should be enabled only if dynamic mode\n"
                       "switch is required. Default value: false. ZQV2 only."},
                 Field{"numFramesPool", &Props::numFramesPool, "Num frames in output pool"},
                 Field{"numPostProcessingShaves", &Props::numPostProcessingShaves,
                       "Number of shaves reserved for stereo depth post processing. Post processing can\n"
                       "use multiple shaves to increase performance. -1 means auto, resources will be\n"
                       "allocated based on enabled filters. 0 means that it will reuse the shave\n"
                       "assigned for main stereo algorithm. For optimal performance it's recommended to\n"
                       "allocate more than 0, so post processing will run in parallel with main stereo\n"
                       "algorithm. Minimum 1, maximum 10. ZQV2 only."},
                 Field{"numPostProcessingMemorySlices", &Props::numPostProcessingMemorySlices,
                       "Number of memory slices reserved for stereo depth post processing. -1 means\n"
                       "auto, memory will be allocated based on initial stereo settings and number of\n"
                       "shaves. 0 means that it will reuse the memory slices assigned for main stereo\n"
                       "algorithm. For optimal performance it's recommended to allocate more than 0, so\n"
                       "post processing will run in parallel with main stereo algorithm. Minimum 1,\n"
                       "maximum 6. ZQV2 only."},
                 Field{"focalLengthFromCalibration", &Props::focalLengthFromCalibration,
                       "Whether to use horizontal focal length from calibration intrinsics (fx) or\n"
                       "calculate based on calibration FOV. Default value is true. If set to false it's\n"
                       "calculated from FOV and image resolution: focalLength = calib.width / (2.f *\n"
                       "tan(calib.fov / 2 / 180.f * pi));"},
                 Field{"useHomographyRectification", &Props::useHomographyRectification,
                       "Use 3x3 homography matrix for stereo rectification instead of sparse mesh\n"
                       "generated on device. Default behaviour is AUTO, for lenses with FOV over 85\n"
                       "degrees sparse mesh is used, otherwise 3x3 homography. If custom mesh data is\n"
                       "provided through loadMeshData or loadMeshFiles this option is ignored. true: 3x3\n"
                       "homography matrix generated from calibration data is used for stereo\n"
                       "rectification, can't correct lens distortion. false: sparse mesh is generated\n"
                       "on-device from calibration data with mesh step specified with setMeshStep\n"
                       "(Default: (16, 16)), can correct lens distortion. Implementation for generating\n"
                       "the mesh is same as opencv's initUndistortRectifyMap function. Only the first 8\n"
                       "distortion coefficients are used from calibration data."},
                 Field{"enableFrameSync", &Props::enableFrameSync, "Whether to enable frame syncing inside stereo node or not. Suitable if inputs\nare known to be synced. ZQV3 only."},
                 Field{"baseline", &Props::baseline, "Override baseline from calibration. Used only in disparity to depth conversion.\nUnits are centimeters."},
                 Field{"focalLength", &Props::focalLength, "Override focal length from calibration. Used only in disparity to depth\nconversion. Units are pixels."},
                 Field{"disparityToDepthUseSpecTranslation", &Props::disparityToDepthUseSpecTranslation,
                       "Use baseline information for disparity to depth conversion from specs (design\n"
                       "data) or from calibration. Suitable for debugging. Utilizes calibrated value as\ndefault"},
                 Field{"rectificationUseSpecTranslation", &Props::rectificationUseSpecTranslation,
                       "Obtain rectification matrices using spec translation (design data) or from\n"
                       "calibration in calculations. Suitable for debugging. Default: false"},
                 Field{"depthAlignmentUseSpecTranslation", &Props::depthAlignmentUseSpecTranslation,
                       "Use baseline information for depth alignment from specs (design data) or from\n"
                       "calibration. Suitable for debugging. Utilizes calibrated value as default"},
                 Field{"alphaScaling", &Props::alphaScaling,
                       "Free scaling parameter between 0 (when all the pixels in the undistorted image\n"
                       "are valid) and 1 (when all the source image pixels are retained in the\n"
                       "undistorted image). On some high distortion lenses, and/or due to rectification\n"
                       "(image rotated) invalid areas may appear even with alpha=0, in these cases\n"
                       "alpha < 0.0 helps removing invalid areas. See getOptimalNewCameraMatrix from\n"
                       "opencv for more details."});

    // Taken by reference from the unit. The constructors and the initialConfig property are put on
    // the class directly, the rest goes through the unit.
    auto& cls = unit.cls();
    // pybind11 tries overloads in the order they were registered. StereoDepth(left, right) fits
    // this one; StereoDepth(True) lacks a second output and falls through to the next. Neither has
    // a default for its leading arguments, so a call without arguments matches neither of the two.
    // In both, presetMode falls back to DEFAULT.
    cls.def(py::init([](vnt::Node::Output& left, vnt::Node::Output& right, Preset presetMode) {
                // Capturing by reference is sound because the lambda has finished before
                // createOnImplicitPipeline returns. The reference that buildFromOutputs returns is
                // dropped on purpose: py::init needs the shared_ptr from the outer call.
                return createOnImplicitPipeline([&](StereoDepth& node) { buildFromOutputs(node, left, right, presetMode); });
            }),
            py::arg("left"), py::arg("right"), enumDefault("presetMode", Preset::DEFAULT))
        .def(py::init([](bool autoCreateCameras, Preset presetMode) {
                 // This constructor offers no size or frame rate. It passes 640 x 400 and no fps,
                 // the same values that the build overload below has as its defaults, so
                 // StereoDepth(True) and build(True) configure a node alike. Change the two places
                 // together.
                 return createOnImplicitPipeline([&](StereoDepth& node) { node.build(autoCreateCameras, presetMode, {640, 400}, std::nullopt); });
             }),
             py::arg("autoCreateCameras"), enumDefault("presetMode", Preset::DEFAULT));
    // The two build overloads are separated by their first argument, as the constructors are:
    // outputs select the first, a bool the second. Both return the node with reference_internal,
    // and since pybind11 already knows that object it hands back the existing Python wrapper, so
    // chained calls stay on one node.
    unit.def("setFrameSync", &StereoDepth::setFrameSync, py::arg("enableFrameSync"),
             "Whether to enable frame syncing inside stereo node or not. Suitable if inputs\nare known to be synced.")
        .def(
            "build",
            [](StereoDepth& node, vnt::Node::Output& left, vnt::Node::Output& right, Preset presetMode) -> StereoDepth& {
                // Links onto the existing node, so no pipeline lookup and no removal on failure
                // happen here.
                return buildFromOutputs(node, left, right, presetMode);
            },
            py::arg("left"), py::arg("right"), enumDefault("presetMode", Preset::DEFAULT), py::return_value_policy::reference_internal, "")
        .def(
            "build",
            [](StereoDepth& node, bool autoCreateCameras, Preset presetMode, std::pair<int, int> size, std::optional<float> fps) -> StereoDepth& {
                // Python's fps=None becomes std::nullopt through the optional caster of
                // pybind11/stl.h; without that header the argument could not be converted. size
                // accepts a sequence of exactly two integers, so a call such as build(True,
                // size=(1280, 800)) sets both dimensions at once.
                return node.build(autoCreateCameras, presetMode, size, fps);
            },
            py::arg("autoCreateCameras"), enumDefault("presetMode", Preset::DEFAULT), py::arg("size") = std::pair<int, int>{640, 400},
            py::arg("fps") = py::none(), py::return_value_policy::reference_internal, "");
    // The lambda's return type is deduced and so drops the reference: Python gets its own copy of
    // the member. No setter is registered, so assigning to node.initialConfig raises an
    // AttributeError, unlike Vpp, whose property can be assigned.
    cls.def_property_readonly(
        "initialConfig", [](StereoDepth& node) { return node.initialConfig; }, "Initial config to use for StereoDepth.");
    // The disparity ranges follow from the 0..95 pixel search range. Extended mode doubles it to
    // 190. Subpixel mode stores each pixel in 2^bits steps: 95 * 8 = 760 for 3 bits, 95 * 16 =
    // 1520 for 4 and 95 * 32 = 3040 for 5. A reader must divide by that factor, so a raw 760 with
    // 3 bits means 95 pixels. In depth frames 0 marks missing data rather than a distance and
    // should be left out of averages; at one millimeter per unit the top value 65535 is about 65.5
    // m.
    unit.endpoint("inputConfig", &StereoDepth::inputConfig,
                  "Input StereoDepthConfig message with ability to modify parameters in runtime.")
        .endpoint("inputAlignTo", &StereoDepth::inputAlignTo, "Input align to message. Default queue is non-blocking with size 1.")
        .endpoint("left", &StereoDepth::left, "Input for left ImgFrame of left-right pair")
        .endpoint("right", &StereoDepth::right, "Input for right ImgFrame of left-right pair")
        .endpoint("depth", &StereoDepth::depth,
                  "Outputs ImgFrame message that carries RAW16 encoded (0..65535) depth data in\n"
                  "depth units (millimeter by default).\n\nNon-determined / invalid depth values are set to 0")
        .endpoint("disparity", &StereoDepth::disparity,
                  "Outputs ImgFrame message that carries RAW8 / RAW16 encoded disparity data: RAW8\n"
                  "encoded (0..95) for standard mode; RAW8 encoded (0..190) for extended disparity\n"
                  "mode; RAW16 encoded for subpixel disparity mode: - 0..760 for 3 fractional bits\n"
                  "(by default) - 0..1520 for 4 fractional bits - 0..3040 for 5 fractional bits")
        .endpoint("syncedLeft", &StereoDepth::syncedLeft, "Passthrough ImgFrame message from 'left' Input.")
        .endpoint("syncedRight", &StereoDepth::syncedRight, "Passthrough ImgFrame message from 'right' Input.")
        .endpoint("rectifiedLeft", &StereoDepth::rectifiedLeft, "Outputs ImgFrame message that carries RAW8 encoded (grayscale) rectified frame\ndata.")
        .endpoint("rectifiedRight", &StereoDepth::rectifiedRight, "Outputs ImgFrame message that carries RAW8 encoded (grayscale) rectified frame\ndata.")
        .endpoint("outConfig", &StereoDepth::outConfig, "Outputs StereoDepthConfig message that contains current stereo configuration.")
        .endpoint("debugDispLrCheckIt1", &StereoDepth::debugDispLrCheckIt1,
                  "Outputs ImgFrame message that carries left-right check first iteration (before\ncombining with second iteration) disparity map. Useful for debugging/fine\ntuning.")
        .endpoint("debugDispLrCheckIt2", &StereoDepth::debugDispLrCheckIt2,
                  "Outputs ImgFrame message that carries left-right check second iteration (before\ncombining with first iteration) disparity map. Useful for debugging/fine\ntuning.")
        .endpoint("debugExtDispLrCheckIt1", &StereoDepth::debugExtDispLrCheckIt1,
                  "Outputs ImgFrame message that carries extended left-right check first iteration\n"
                  "(downscaled frame, before combining with second iteration) disparity map.\n"
                  "Useful for debugging/fine tuning.")
        .endpoint("debugExtDispLrCheckIt2", &StereoDepth::debugExtDispLrCheckIt2,
                  "Outputs ImgFrame message that carries extended left-right check second\n"
                  "iteration (downscaled frame, before combining with first iteration) disparity\n"
                  "map. Useful for debugging/fine tuning.")
        .endpoint("debugDispCostDump", &StereoDepth::debugDispCostDump,
                  "Outputs ImgFrame message that carries cost dump of disparity map. Useful for\ndebugging/fine tuning.")
        .endpoint("confidenceMap", &StereoDepth::confidenceMap,
                  "Outputs ImgFrame message that carries RAW8 confidence map. Lower values mean\n"
                  "lower confidence of the calculated disparity value. RGB alignment, left-right\n"
                  "check or any postprocessing (e.g., median filter) is not performed on confidence\nmap.");
    // setInputResolution and setDepthAlign are overloaded in C++, so overload_cast must name the
    // form wanted; a plain member pointer would be ambiguous. From Python,
    // setInputResolution(1280, 800) and setInputResolution((1280, 800)) mean the same, and
    // setDepthAlign chooses by the type of its argument. Methods registered without py::arg, such
    // as setNumFramesPool and setBaseline, take their arguments by position, because names in the
    // help text do not create keywords. enableDistortionCorrection(True) equals
    // useHomographyRectification(False), which selects the mesh, since a homography can't correct
    // lens distortion.
    unit.def("loadMeshFiles", &StereoDepth::loadMeshFiles, py::arg("pathLeft"), py::arg("pathRight"), MESH_FILES_DOC)
        .def("loadMeshData", &StereoDepth::loadMeshData, py::arg("dataLeft"), py::arg("dataRight"),
             "Specify mesh calibration data for 'left' and 'right' inputs, as vectors of\nbytes. Overrides useHomographyRectification behavior. See `loadMeshFiles` for\nthe expected data format")
        .def("setMeshStep", &StereoDepth::setMeshStep, py::arg("width"), py::arg("height"), "Set the distance between mesh points. Default: (16, 16)")
        .def("setInputResolution", py::overload_cast<int, int>(&StereoDepth::setInputResolution), py::arg("width"), py::arg("height"),
             "Specify input resolution size\n\nOptional if MonoCamera exists, otherwise necessary")
        .def("setInputResolution", py::overload_cast<std::tuple<int, int>>(&StereoDepth::setInputResolution), py::arg("resolution"),
             "Specify input resolution size\n\nOptional if MonoCamera exists, otherwise necessary")
        .def("setOutputSize", &StereoDepth::setOutputSize, py::arg("width"), py::arg("height"),
             "Specify disparity/depth output resolution size, implemented by scaling.\n\nCurrently only applicable when aligning to RGB camera")
        .def("setOutputKeepAspectRatio", &StereoDepth::setOutputKeepAspectRatio, py::arg("keep"),
             "Specifies whether the frames resized by `setOutputSize` should preserve aspect\nratio, with potential cropping when enabled. Default `true`")
        .def("setDepthAlign", py::overload_cast<vnt::StereoDepthConfig::AlgorithmControl::DepthAlign>(&StereoDepth::setDepthAlign), py::arg("align"),
             parameterDoc("",
                          {{"align",
                            "Set the disparity/depth alignment: centered (between the 'left' and 'right'\n"
                            "inputs), or from the perspective of a rectified output stream"}}))
        .def("setDepthAlign", py::overload_cast<vnt::CameraBoardSocket>(&StereoDepth::setDepthAlign), py::arg("camera"),
             parameterDoc("",
                          {{"camera", "Set the camera from whose perspective the disparity/depth will be aligned"}}))
        .def("setRectification", &StereoDepth::setRectification, py::arg("enable"), "Enable or disable rectification (useful for prerectified inputs)")
        .def("setLeftRightCheck", &StereoDepth::setLeftRightCheck, py::arg("enable"),
             "Computes and combines disparities in both L-R and R-L directions, and combine\nthem.\n\nFor better occlusion handling, discarding invalid disparity values")
        .def("setSubpixel", &StereoDepth::setSubpixel, py::arg("enable"),
             "Computes disparity with sub-pixel interpolation (3 fractional bits by default).\n\nSuitable for long range. Currently incompatible with extended disparity")
        .def("setSubpixelFractionalBits", &StereoDepth::setSubpixelFractionalBits, py::arg("subpixelFractionalBits"),
             "Number of fractional bits for subpixel mode. Default value: 3. Valid values:\n"
             "3,4,5. Defines the number of fractional disparities: 2^x. Median filter\n"
             "postprocessing is supported only for 3 fractional bits.")
        .def("setExtendedDisparity", &StereoDepth::setExtendedDisparity, py::arg("enable"),
             "Disparity range increased from 0-95 to 0-190, combined from full resolution and\n"
             "downscaled images.\n\n"
             "Suitable for short range objects. Currently incompatible with sub-pixel\n"
             "disparity")
        .def("setRectifyEdgeFillColor", &StereoDepth::setRectifyEdgeFillColor, py::arg("color"),
             parameterDoc("Fill color for missing data at frame edges",
                          {{"color", "Grayscale 0..255, or -1 to replicate pixels"}}))
        .def("setRuntimeModeSwitch", &StereoDepth::setRuntimeModeSwitch,
             "Enable runtime stereo mode switch, e.g. from standard to LR-check. Note: when\nenabled resources allocated for worst case to enable switching to any mode.")
        .def("setNumFramesPool", &StereoDepth::setNumFramesPool, parameterDoc("Specify number of frames in pool.", {{"numFramesPool", "How many frames should the pool have"}}))
        .def("setPostProcessingHardwareResources", &StereoDepth::setPostProcessingHardwareResources,
             parameterDoc("Specify allocated hardware resources for stereo depth. Suitable only to increase\n"
                          "post processing runtime.",
                          {{"numShaves", "Number of shaves."},
                           {"numMemorySlices", "Number of memory slices."}}))
        .def("setDefaultProfilePreset", &StereoDepth::setDefaultProfilePreset,
             parameterDoc("Sets a default preset based on specified option.",
                          {{"mode", "Stereo depth preset mode"}},
                          "With alpha scaling on ZQV4, the DEFAULT, DENSITY and FAST_DENSITY presets can\n"
                          "give inaccurate depth in black padded regions."))
        .def("useHomographyRectification", &StereoDepth::useHomographyRectification,
             "Use 3x3 homography matrix for stereo rectification instead of sparse mesh\n"
             "generated on device. Default behaviour is AUTO, for lenses with FOV over 85\n"
             "degrees sparse mesh is used, otherwise 3x3 homography.")
        .def("enableDistortionCorrection", &StereoDepth::enableDistortionCorrection,
             "Equivalent to useHomographyRectification(!enableDistortionCorrection)")
        .def("setBaseline", &StereoDepth::setBaseline, "Override baseline from calibration. Used only in disparity to depth conversion.\nUnits are centimeters.")
        .def("setFocalLength", &StereoDepth::setFocalLength, "Override focal length from calibration. Used only in disparity to depth\nconversion. Units are pixels.")
        .def("setDisparityToDepthUseSpecTranslation", &StereoDepth::setDisparityToDepthUseSpecTranslation,
             "Use baseline information for disparity to depth conversion from specs (design\ndata) or from calibration. Default: true")
        .def("setRectificationUseSpecTranslation", &StereoDepth::setRectificationUseSpecTranslation,
             "Obtain rectification matrices using spec translation (design data) or from\ncalibration in calculations. Should be used only for debugging. Default: false")
        .def("setDepthAlignmentUseSpecTranslation", &StereoDepth::setDepthAlignmentUseSpecTranslation,
             "Use baseline information for depth alignment from specs (design data) or from\ncalibration. Default: true")
        .def("setAlphaScaling", &StereoDepth::setAlphaScaling,
             "Free scaling parameter between 0 (when all the pixels in the undistorted image\n"
             "are valid) and 1 (when all the source image pixels are retained in the\n"
             "undistorted image). On some high distortion lenses, and/or due to rectification\n"
             "(image rotated) invalid areas may appear even with alpha=0, in these cases\n"
             "alpha < 0.0 helps removing invalid areas. See getOptimalNewCameraMatrix from\n"
             "opencv for more details.");
    // Comes after the last endpoint and method, as in the other units, so further registrations go
    // above it.
    unit.finish();
}

}  // namespace vantrel
