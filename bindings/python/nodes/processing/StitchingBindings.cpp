// The Stitching node unit: StitchingProperties, and the host-capable node
// Stitching with its nested Mode, SeamFinder, Plane and VirtualCamera.
#include <pybind11/chrono.h>
#include <pybind11/stl.h>

#include "core/DocText.hpp"
#include "core/EnumHelpers.hpp"
#include "core/FieldBindings.hpp"
#include "core/RegistrationUnits.hpp"
#include "pipeline/NodeBindingHelpers.hpp"
#include "vantrel/nodes/processing/Stitching.hpp"

namespace py = pybind11;

namespace vantrel::stitching_unit {

// Registers StitchingProperties and the host-capable Stitching node with its nested enumerations
// and the Plane and VirtualCamera structs. These types belong to StitchingProperties in C++ but
// are placed in the node class, so Python sees Stitching.Mode and Stitching.Plane. All of them are
// declared before the chain is passed on and get their members afterwards. From Python, build
// fixes the inputs, setters choose the mode and its parameters, and results leave on out and,
// optionally, outSourceMasks. Many settings exist both as raw property fields and as node methods,
// so the two lists have to be kept in step.
constexpr const char* NODE_DOC =
    "Stitching node. Combines N time-synced image streams into a single stitched\nimage.\n\nThe node runs on the host by default and can run "
    "on an ZQV4 device when selected\nwith `setRunOnHost(false)`; ZQV2 cannot run it on-device, so there it falls back\nto the host. Host "
    "execution requires vantrel-core OpenCV support. Inputs are\nfixed at build() time and synced by an internal Sync subnode that follows "
    "the\nnode's execution side, so host-mode sources may come from different devices. Two\nindependent stitching modes are available:\n\n"
    "- `Mode::PANORAMA` composes a panorama of the calibrated, undistorted inputs\nfrom their intrinsics and rotations by default. With\n"
    "`setUseInputCalibration(false)` it wraps OpenCV's cv::Stitcher instead and\nregisters the images from their content, so no calibration "
    "is needed, but the\ncameras have to overlap. - `Mode::PLANAR_PROJECTION` projects the images onto a\nplane given in the common origin "
    "frame of the inputs (bird's-eye view), driven\npurely by the calibration carried in the messages, so it also works without\noverlap. "
    "All input transformations must have the same origin camera socket.\n\nThe stitched frame carries an ImgTransformation describing the "
    "virtual camera\nthat rendered it, so that the image can be placed in space, e.g. wrapped onto a\ncylinder next to a point cloud. In "
    "`Mode::PLANAR_PROJECTION` that is the pinhole\nview of `setView()`, relative to the common origin of the inputs. In\n`Mode::PANORAMA` "
    "the camera model follows `setCameraModel()`:\nvnt::CameraModel::Perspective, Cylindrical or Equirectangular (see\nvnt::CameraModel for "
    "their projection formulas), the focal length is the radius\nof the projection surface in pixels and the principal point is the pixel "
    "the\npanorama Z axis projects to. A vnt::CameraModel names a projection surface\ntogether with a distortion model; the panorama is "
    "rendered straight onto its\nsurface, so the output never carries distortion coefficients and\ngetDistortionModel() on it reports the "
    "surface, not a lens. See\nsrc/pipeline/utilities/Stitching/README.md for the details. A panorama composed\nfrom the input calibration "
    "is expressed in the destination coordinate system of\nthe inputs, centered at the mean of their camera centers. A visually registered\n"
    "panorama is only known relative to its inputs, so it is expressed through the\nfirst contributing input: in the destination coordinate "
    "system of that input's\nextrinsics when it carries some, and relative to that input's camera, with an\nAUTO socket, otherwise.";
// BGR888i stores three bytes per pixel, so a stitched frame of 1920x1920 carries 1920 * 1920 * 3 =
// 11059200 bytes of pixel data, before any row padding.
constexpr const char* OUT_DOC =
    "Stitched image, ImgFrame of type BGR888i. Its transformation describes the\nvirtual camera that rendered it, see the class documentation.";
// Adjacent literals are joined without a separator, so a piece that ends in mid-sentence has to
// keep its trailing space. Without the one after "identify", the text would read "identifyeach".
constexpr const char* OUT_SOURCE_MASKS_DOC =
    "Optional GRAY8 visibility masks, keyed input0..inputN-1 in source order, with\nthe panorama transformation. Nonzero pixels identify "
    "each source's seam region,\nor the pixels retained after direct copying in input order. Linked outputs emit\nonce when the composition "
    "is prepared, and again after it is reset. Available on\nthe host in PANORAMA mode with input calibration. Link to\n"
    "ImgDetectionsFilter.inputSourceMasks using the detection key for the\ncorresponding camera. Multiband blending can mix sources near "
    "seams beyond these\nregions.";
// The order of the list decides the input names: build([left, middle, right]) gives input0 for
// left, input1 for middle and input2 for right. Reordering the list therefore changes which source
// a given key means, including the keys of outSourceMasks.
const char* const BUILD_SOURCES_DOC =
    parameterDoc("Fix the inputs from the given outputs.",
                 {{"sources",
                   "Outputs to stitch, at least two. Inputs are named input0..inputN-1 in this\n"
                   "order"}},
                 "The number of inputs cannot change\n"
                 "afterwards.");
// The names follow the same scheme as for linked sources: build(3) gives input0, input1 and
// input2, and the highest index is one less than the count.
const char* const BUILD_COUNT_DOC =
    parameterDoc("Fix a number of unlinked inputs, to be fed from host queues.",
                 {{"numInputs", "Number of inputs, at least two. Inputs are named input0..inputN-1"}},
                 "The number of inputs cannot change\n"
                 "afterwards.");

}  // namespace vantrel::stitching_unit

namespace vantrel {

// The aliases shorten the nested StitchingProperties types, and View stands for VirtualCamera. Two
// includes matter to the signatures bound here: pybind11/stl.h converts the Python list given to
// build into a vector, and pybind11/chrono.h converts std::chrono durations to and from
// datetime.timedelta, the form in which setSyncThreshold takes its interval.
void StitchingBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::StitchingProperties;
    using vnt::node::Stitching;
    using Mode = StitchingProperties::Mode;
    using Seam = StitchingProperties::SeamFinder;
    using Plane = StitchingProperties::Plane;
    using View = StitchingProperties::VirtualCamera;
    using namespace stitching_unit;

    // Declarations.
    auto properties = declareProperties<StitchingProperties>(m, "StitchingProperties", "Serializable properties for the Stitching node.");
    // Created ahead of the enumerations and structs because unit.cls() is the scope they are
    // registered in.
    NodeUnit<Stitching> unit(m, "Stitching", NodeKind::HostCapable, NODE_DOC);
    unit.adoptProperties(properties);
    // The enumeration is declared without members here and receives them after the chain has been
    // passed on. The type is already registered in between, which is enough for signatures to name
    // it.
    auto mode = declareEnum<Mode>(unit.cls(), "Mode", "Stitching mode.");
    auto seamFinder = declareEnum<Seam>(unit.cls(), "SeamFinder", "Seam estimation method.");
    // Plane and VirtualCamera are bound with plain py::class_, outside NodeUnit and
    // declareProperties, so their constructors have to be defined explicitly below.
    py::class_<Plane> plane(unit.cls(), "Plane", "A plane used by planar projection stitching.");
    py::class_<View> view(unit.cls(), "VirtualCamera", "The pinhole camera used to render a planar projection.");

    // From here on, types declared by the chain can appear in signatures. The definitions below
    // rely on several that are not declared in this function, among them Point3f, LengthUnit and
    // the Sync node.
    passChainOn(m, callstack);

    // Definitions.
    defineEnumMembers(mode, {{"PANORAMA", Mode::PANORAMA}, {"PLANAR_PROJECTION", Mode::PLANAR_PROJECTION}});
    // The names are written out by hand next to their enumerators. The node's documentation
    // describes NONE as direct composition in calibrated panorama mode, so it is a real choice
    // with its own behavior and not a placeholder.
    defineEnumMembers(seamFinder, {{"NONE", Seam::NONE},
                                   {"VORONOI", Seam::VORONOI},
                                   {"DP_COLOR", Seam::DP_COLOR},
                                   {"DP_COLOR_GRAD", Seam::DP_COLOR_GRAD},
                                   {"GRAPHCUT_COLOR", Seam::GRAPHCUT_COLOR},
                                   {"GRAPHCUT_COLOR_GRAD", Seam::GRAPHCUT_COLOR_GRAD}});
    // Inside this lambda, unit is the length unit, hiding the NodeUnit of the same name outside.
    // The braces pass point, normal and unit in that order. The unit defaults to centimeters:
    // Plane(Point3f(0, 0, 100), Point3f(0, 0, 1)) puts the plane 100 cm, or 1 m, from the origin
    // along Z.
    plane.def(py::init<>()).def(py::init([](const vnt::Point3f& point, const vnt::Point3f& normal, vnt::LengthUnit unit) {
                                    return Plane{point, normal, unit};
                                }),
                                py::arg("point"), py::arg("normal"), enumDefault("unit", vnt::LengthUnit::CENTIMETER));
    // Changing unit later does not convert the stored point. A point with z = 100 and unit
    // CENTIMETER lies at 1 m; setting unit to METER alone moves it to 100 m. The normal gives a
    // direction, so the unit does not affect it.
    defineFields(plane, Field{"point", &Plane::point, "A point lying on the plane."},
                 Field{"normal", &Plane::normal, "Normal of the plane; it does not have to be of unit length."},
                 Field{"unit", &Plane::unit, "Length unit of `point`."});
    // There is no constructor with arguments, so Python creates a VirtualCamera first and then
    // assigns its fields, normally before handing it to setView.
    view.def(py::init<>());
    // The unit covers the translation part of pose, not its rotation, and the intrinsics are in
    // pixels, so the three have to be filled in consistently with width and height. Halving the
    // image size, for instance, also means halving the focal lengths and the principal point.
    defineFields(view, Field{"pose", &View::pose, "Pose of the camera with respect to the reference frame."},
                 Field{"unit", &View::unit, "Length unit of the translation part of `pose`."},
                 Field{"intrinsics", &View::intrinsics, "Intrinsic matrix of the camera."},
                 Field{"width", &View::width, "Width of the rendered image in pixels."},
                 Field{"height", &View::height, "Height of the rendered image in pixels."});
    // Writing a field skips the node's setters and what they do with their arguments. The
    // difference shows for maxRange: the field takes a bare number, while setMaxRange also takes a
    // length unit. The width and height limits are separate fields here, but the node sets them in
    // pairs through setMaxPanoramaSize and setMaxViewSize.
    defineFields(properties, Field{"mode", &StitchingProperties::mode}, Field{"cameraModel", &StitchingProperties::cameraModel},
                 Field{"numInputs", &StitchingProperties::numInputs}, Field{"useInputCalibration", &StitchingProperties::useInputCalibration},
                 Field{"continuous", &StitchingProperties::continuous}, Field{"estimationFrames", &StitchingProperties::estimationFrames},
                 Field{"maxPanoramaWidth", &StitchingProperties::maxPanoramaWidth},
                 Field{"maxPanoramaHeight", &StitchingProperties::maxPanoramaHeight},
                 Field{"panoConfidenceThreshold", &StitchingProperties::panoConfidenceThreshold},
                 Field{"seamFinder", &StitchingProperties::seamFinder}, Field{"plane", &StitchingProperties::plane},
                 Field{"view", &StitchingProperties::view}, Field{"maxViewWidth", &StitchingProperties::maxViewWidth},
                 Field{"maxViewHeight", &StitchingProperties::maxViewHeight}, Field{"maxRange", &StitchingProperties::maxRange},
                 Field{"minIncidenceAngle", &StitchingProperties::minIncidenceAngle});

    // The lambda returns a std::shared_ptr, so a Python reference to the Sync node shares its
    // ownership and can outlive the access to the property.
    unit.cls().def_property_readonly(
        "sync",
        [](Stitching& node) -> std::shared_ptr<vnt::node::Sync> {
            // pybind11 turns this exception into a Python RuntimeError with a readable message.
            // Because it is not an AttributeError, hasattr(node, "sync") raises it as well instead
            // of returning False.
            if(!node.sync) throw std::runtime_error("Stitching: this node was built without its Sync subnode");
            // sync is a wrapper around the subnode; get() supplies the pointer that the declared
            // return type needs.
            return node.sync.get();
        },
        "Internal Sync node time-aligning the inputs.");
    // A reference member (the Sync subnode's map): bound by hand, with the endpoint's lifetime policy.
    unit.cls().def_property_readonly(
        "inputs", [](Stitching& node) -> vnt::Node::InputMap& { return node.inputs; }, py::return_value_policy::reference_internal,
        "A map of inputs, one per stitched source. Populated by build().");
    // out is a single output, while outSourceMasks is a map with one entry per source, so a mask
    // output is looked up by its key, such as "input0", before it is linked.
    unit.endpoint("out", &Stitching::out, OUT_DOC)
        .endpoint("outSourceMasks", &Stitching::outSourceMasks, OUT_SOURCE_MASKS_DOC);
    // The methods below are defined directly on the pybind11 class. Lengths default to
    // centimeters, so setMaxRange(1000) asks for the documented default of 10 m and
    // setMaxRange(10) for 10 cm. Range and angle limit the plane together: at 5 degrees, a camera
    // 0.5 m above it reaches 0.5 / sin(5°), about 5.7 m, so the angle decides; at 2 m height the
    // angle would allow about 22.9 m, and the 10 m range decides.
    auto& cls = unit.cls();
    // Used for the two build overloads, whose result is meant for chaining after construction; the
    // setters further down are bound without it.
    const auto self = py::return_value_policy::reference_internal;
    // The argument type selects the overload. A list of outputs matches the first; build(3) cannot
    // be read as a list and falls through to the second. A negative number or a float fits neither
    // and raises TypeError. The keywords sources= and numInputs= make the choice explicit.
    // setPlane works the same way, taking either a finished Plane or a point and normal with an
    // optional unit.
    cls.def("build", py::overload_cast<const std::vector<vnt::Node::Output*>&>(&Stitching::build), py::arg("sources"), BUILD_SOURCES_DOC, self)
        .def("build", py::overload_cast<unsigned long>(&Stitching::build), py::arg("numInputs"), BUILD_COUNT_DOC, self)
        .def("getNumInputs", &Stitching::getNumInputs, "Number of inputs the node was built with.")
        .def("setSyncThreshold", &Stitching::setSyncThreshold, py::arg("syncThreshold"),
             "Set the largest interval between the messages of one synced group.")
        .def("setRunOnHost", &Stitching::setRunOnHost, py::arg("runOnHost"),
             "Specify whether to run on host or an ZQV4 device. By default, the node runs on\nhost.")
        .def("runOnHost", &Stitching::runOnHost, "Check whether the node is configured to run on host.")
        .def("setMode", &Stitching::setMode, py::arg("mode"),
             "Set the stitching mode. `Mode::PLANAR_PROJECTION` additionally needs a plane,\nsee `setPlane()`.")
        .def("getMode", &Stitching::getMode, "The stitching mode.")
        .def("setPlane", py::overload_cast<const StitchingProperties::Plane&>(&Stitching::setPlane), py::arg("plane"),
             "Set the projection plane of `Mode::PLANAR_PROJECTION`. Required in\nthat mode; expressed in the common origin frame of the inputs.")
        .def("setPlane", py::overload_cast<const vnt::Point3f&, const vnt::Point3f&, vnt::LengthUnit>(&Stitching::setPlane), py::arg("point"),
             py::arg("normal"), enumDefault("unit", vnt::LengthUnit::CENTIMETER), "")
        .def("getPlane", &Stitching::getPlane, "The projection plane, if set.")
        .def("setView", &Stitching::setView, py::arg("view"),
             "Fix the camera that renders the planar projection. By default the view is\ncomputed from the content, bounded by `setMaxViewSize()`.")
        .def("setViewAuto", &Stitching::setViewAuto, "")
        .def("getView", &Stitching::getView, "The fixed view, if set.")
        .def("setMaxViewSize", &Stitching::setMaxViewSize, py::arg("width"), py::arg("height"),
             "Bound the size of the computed view. Defaults\nto 1920x1920.")
        .def("setMaxRange", &Stitching::setMaxRange, py::arg("range"), enumDefault("unit", vnt::LengthUnit::CENTIMETER),
             "Distance from a camera centre beyond which the plane is not painted. Defaults to 10 meters.")
        .def("getMaxRange", &Stitching::getMaxRange, enumDefault("unit", vnt::LengthUnit::CENTIMETER), "")
        .def("setMinIncidenceAngle", &Stitching::setMinIncidenceAngle, py::arg("degrees"),
             "Smallest angle between a camera ray and the plane for the ray to be used. Defaults to 5 degrees.")
        .def("getMinIncidenceAngle", &Stitching::getMinIncidenceAngle, "The minimum incidence angle in degrees.")
        .def("setCameraModel", &Stitching::setCameraModel, py::arg("model"),
             "Set the panorama surface. Defaults to\nEquirectangular (a sphere). Only used in `Mode::PANORAMA`.\n\nThrows:\n    "
             "std::invalid_argument for any other model")
        .def("getCameraModel", &Stitching::getCameraModel, "The panorama surface.")
        .def("setUseInputCalibration", &Stitching::setUseInputCalibration, py::arg("useInputCalibration"),
             "Compose the panorama from the calibration carried by the inputs (Enabled by default) or register the images visually.")
        .def("getUseInputCalibration", &Stitching::getUseInputCalibration, "Whether the panorama is composed from the input calibration.")
        .def("setContinuous", &Stitching::setContinuous, py::arg("continuous"),
             "Re-estimate the registration for every synced group. Only used in `Mode::PANORAMA`.")
        .def("getContinuous", &Stitching::getContinuous, "")
        .def("setEstimationFrames", &Stitching::setEstimationFrames, py::arg("frames"),
             "Registration candidates evaluated before the transform is fixed. Only used when continuous is false.")
        .def("getEstimationFrames", &Stitching::getEstimationFrames, "The number of estimation frames.")
        .def("setMaxPanoramaSize", &Stitching::setMaxPanoramaSize, py::arg("width"), py::arg("height"),
             "Reject registrations whose canvas is larger. By default the size is unbounded.")
        .def("resetTransform", &Stitching::resetTransform, "Discard the fixed transform and composition state and re-run the estimation.")
        .def("setPanoConfidenceThreshold", &Stitching::setPanoConfidenceThreshold, py::arg("threshold"),
             "Confidence below which an image is dropped from the panorama")
        .def("getPanoConfidenceThreshold", &Stitching::getPanoConfidenceThreshold, "The panorama confidence threshold.")
        .def("setSeamFinder", &Stitching::setSeamFinder, py::arg("finder"),
             "Set the seam estimation method. In calibrated panorama mode, `NONE` selects direct\ncomposition; other values also enable "
             "exposure compensation and multiband\nblending.")
        .def("getSeamFinder", &Stitching::getSeamFinder, "The seam estimation method.");
    // Called once all members are in place, as the last step of the unit; new endpoints and
    // methods belong above it.
    unit.finish();
}

}  // namespace vantrel
