// The ObjectTracker node unit: tracker type and ID policy enumerations, the
// properties record and the host-capable node.
#include <pybind11/stl.h>

#include "core/DocText.hpp"
#include "core/EnumHelpers.hpp"
#include "core/FieldBindings.hpp"
#include "core/RegistrationUnits.hpp"
#include "pipeline/NodeBindingHelpers.hpp"
#include "vantrel/nodes/detection/ObjectTracker.hpp"

namespace py = pybind11;

namespace vantrel {

namespace objecttracker_unit {

// Exposes the ObjectTracker node to Python together with its properties record and the two
// enumerations that configure it. bind() first creates the four Python types, then passes the
// module and callstack down the chain, and only afterwards adds enum members, fields, endpoints
// and setters. Tracking options appear twice, as plain fields of the record and as setter methods
// of the node, so a new option normally needs an entry in both lists. The suffix constant below is
// shared by the help texts of the four inputs.
constexpr const char* INPUT_SUFFIX = " Default queue is non-blocking with size 4.";

}  // namespace objecttracker_unit

// Registration only: no tracker is created here. Tracker options are passed on as pointers to
// members, so range limits quoted in the help texts, such as 60 objects for SHORT_TERM_KCF, are
// not checked in this function.
void ObjectTrackerBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::ObjectTrackerProperties;
    using vnt::TrackerIdAssignmentPolicy;
    using vnt::TrackerType;
    using vnt::node::ObjectTracker;

    // Declarations.
    auto trackerType = declareEnum<TrackerType>(m, "TrackerType");
    // Both enumerations are declared ahead of the functions that use them, because setTrackerType
    // and setTrackerIdAssignmentPolicy take them as parameters. pybind11 puts the raw C++ type
    // name into a signature when a type is not registered at the time of the def.
    auto idPolicy = declareEnum<TrackerIdAssignmentPolicy>(m, "TrackerIdAssignmentPolicy");
    // The second template argument selects std::shared_ptr for this record, where the AprilTag
    // record relies on the default. pybind11 needs one consistent holder per class, so C++ code
    // that exchanges this record by smart pointer has to use the same kind.
    auto properties = declareProperties<ObjectTrackerProperties, std::shared_ptr<ObjectTrackerProperties>>(
        m, "ObjectTrackerProperties", "Specify properties for ObjectTracker");
    NodeUnit<ObjectTracker> unit(m, "ObjectTracker", NodeKind::HostCapable,
                                 "ObjectTracker node. Performs object tracking using Kalman filter and hungarian\nalgorithm.");
    // Only the class handle is passed; the constructor and the fields are attached to the same
    // Python type further down.
    unit.adoptProperties(properties);

    // Separates declaring from defining. The enums, the record and the node class exist by now,
    // while their members are still to come, so moving a declaration below this line would hide
    // that type from anything the chain runs.
    passChainOn(m, callstack);

    // Definitions.
    defineEnumMembers(trackerType, {{"SHORT_TERM_KCF", TrackerType::SHORT_TERM_KCF, "Kernelized Correlation Filter tracking"},
                                    {"SHORT_TERM_IMAGELESS", TrackerType::SHORT_TERM_IMAGELESS, "Short term tracking without using image data"},
                                    {"ZERO_TERM_IMAGELESS", TrackerType::ZERO_TERM_IMAGELESS,
                                     "Ability to track the objects without accessing image data."},
                                    {"ZERO_TERM_COLOR_HISTOGRAM", TrackerType::ZERO_TERM_COLOR_HISTOGRAM, "Tracking using image data too."}});
    // These entries leave out the help text that the TrackerType entries carry, so it is optional.
    // An enumerator added in C++ has no Python name until it is listed here.
    defineEnumMembers(idPolicy, {{"UNIQUE_ID", TrackerIdAssignmentPolicy::UNIQUE_ID}, {"SMALLEST_ID", TrackerIdAssignmentPolicy::SMALLEST_ID}});

    // Lets Python create a record with ObjectTrackerProperties() and no arguments, leaving the
    // fields at their C++ initial values. pybind11 raises TypeError on construction when a class
    // has no constructor defined.
    properties.def(py::init<>());
    // Each entry ties a Python attribute name to a pointer to member plus a help text. If a field
    // such as detectionLabelsToTrack is a standard container, pybind11/stl.h converts it by
    // copying, so appending to the list read from Python leaves the record unchanged and a whole
    // new list has to be assigned. By the formula quoted for spatialDepthAwareScale, a base of 1.5
    // m and a scale of 0.35 give a gate of 1.5 * (1 + 0.35 * 4) = 3.6 m at a depth of 4 m.
    defineFields(
        properties,
        Field{"trackerThreshold", &ObjectTrackerProperties::trackerThreshold,
              "Confidence threshold for tracklets. Above this threshold detections will be\ntracked. Default 0, all detections are tracked."},
        Field{"maxObjectsToTrack", &ObjectTrackerProperties::maxObjectsToTrack,
              "Maximum number of objects to track. Maximum 60 for SHORT_TERM_KCF, maximum 1000\n"
              "for other tracking methods. Default 60."},
        Field{"detectionLabelsToTrack", &ObjectTrackerProperties::detectionLabelsToTrack,
              "Which detections labels to track. Default all labels are tracked."},
        Field{"trackerType", &ObjectTrackerProperties::trackerType, "Tracking method."},
        Field{"trackerIdAssignmentPolicy", &ObjectTrackerProperties::trackerIdAssignmentPolicy, "New ID assignment policy."},
        Field{"trackingPerClass", &ObjectTrackerProperties::trackingPerClass,
              "Whether tracker should take into consideration class label for tracking."},
        Field{"occlusionRatioThreshold", &ObjectTrackerProperties::occlusionRatioThreshold,
              "Occlusion ratio threshold. Used to filter out overlapping tracklets."},
        Field{"trackletMaxLifespan", &ObjectTrackerProperties::trackletMaxLifespan,
              "Tracklet lifespan in number of frames. Number of frames after which a LOST\ntracklet is removed."},
        Field{"trackletBirthThreshold", &ObjectTrackerProperties::trackletBirthThreshold,
              "Tracklet birth threshold. Minimum consecutive tracked frames required to\nconsider a tracklet as a new instance."},
        Field{"spatialAssociation", &ObjectTrackerProperties::spatialAssociation,
              "Whether to use spatial coordinates in association when available."},
        Field{"spatialAssociationWeight", &ObjectTrackerProperties::spatialAssociationWeight,
              "Weight for spatial distance in association cost [0,1]."},
        Field{"spatialDistanceThreshold", &ObjectTrackerProperties::spatialDistanceThreshold,
              "Base 3D gating threshold in meters used for spatial association."},
        Field{"spatialDepthAwareScale", &ObjectTrackerProperties::spatialDepthAwareScale,
              "Depth-aware gating scale: the gate grows as base * (1 + scale * depth in\nmetres)."});

    using objecttracker_unit::INPUT_SUFFIX;
    // INPUT_SUFFIX is a pointer rather than a literal, so the compiler cannot join it to the text
    // by adjacency, and two char pointers cannot be added. Wrapping the first part in std::string
    // makes the + valid. The strings are static so that the c_str() pointers handed out below
    // remain valid after bind() returns; they are built on the first call and reused on a later
    // one.
    static const std::string trackerFrameDoc =
        std::string("Input ImgFrame message on which tracking will be performed. RGBp, BGRp, NV12,\nYUV420p types are supported.") + INPUT_SUFFIX;
    static const std::string detectionFrameDoc =
        std::string("Input ImgFrame message on which object detection was performed.") + INPUT_SUFFIX;
    // The suffix brings its own leading space, so this becomes "Input message with image detection
    // from neural network. Default queue is non-blocking with size 4." Without that space the two
    // sentences would run together.
    static const std::string detectionsDoc = std::string("Input message with image detection from neural network.") + INPUT_SUFFIX;
    static const std::string configDoc =
        std::string("Input ObjectTrackerConfig message with ability to modify parameters at runtime.") + INPUT_SUFFIX;
    // Endpoints and methods are registered in one chain on the unit. The three passthrough outputs
    // mirror inputTrackerFrame, inputDetectionFrame and inputDetections, while inputConfig has no
    // passthrough. setRunOnHost takes just its help text here, so the unit supplies the name and
    // the member. The py::arg names are part of the Python interface: setTrackerType(type=...) and
    // setTrackerIdAssignmentPolicy(type=...) both use the keyword type, and renaming one breaks
    // scripts that pass it by name.
    unit.endpoint("inputTrackerFrame", &ObjectTracker::inputTrackerFrame, trackerFrameDoc.c_str())
        .endpoint("inputDetectionFrame", &ObjectTracker::inputDetectionFrame, detectionFrameDoc.c_str())
        .endpoint("inputDetections", &ObjectTracker::inputDetections, detectionsDoc.c_str())
        .endpoint("inputConfig", &ObjectTracker::inputConfig, configDoc.c_str())
        .endpoint("out", &ObjectTracker::out,
                  "Outputs Tracklets message that carries object tracking results; each tracklet\n"
                  "keeps its source detection, and the tracked region is normalized to\ninputTrackerFrame.")
        .endpoint("passthroughTrackerFrame", &ObjectTracker::passthroughTrackerFrame,
                  "Passthrough ImgFrame message on which tracking was performed. Suitable for when\n"
                  "input queue is set to non-blocking behavior.")
        .endpoint("passthroughDetectionFrame", &ObjectTracker::passthroughDetectionFrame,
                  "Passthrough ImgFrame message on which object detection was performed. Suitable\n"
                  "for when input queue is set to non-blocking behavior.")
        .endpoint("passthroughDetections", &ObjectTracker::passthroughDetections,
                  "Passthrough image detections message from neural network output. Suitable for\n"
                  "when input queue is set to non-blocking behavior.")
        .setRunOnHost("Specify whether to run on host or device By default, the node will run on\ndevice.")
        .def("setTrackerThreshold", &ObjectTracker::setTrackerThreshold, py::arg("threshold"),
             parameterDoc("Specify tracker threshold.",
                          {{"threshold",
                            "Above this threshold the detected objects will be tracked. Default 0, all\n"
                            "image detections are tracked."}}))
        .def("setMaxObjectsToTrack", &ObjectTracker::setMaxObjectsToTrack, py::arg("maxObjectsToTrack"),
             parameterDoc("Specify maximum number of object to track.",
                          {{"maxObjectsToTrack",
                            "Maximum number of object to track. Maximum 60 in case of SHORT_TERM_KCF,\n"
                            "otherwise 1000."}}))
        .def("setDetectionLabelsToTrack", &ObjectTracker::setDetectionLabelsToTrack, py::arg("labels"),
             parameterDoc("Specify detection labels to track.",
                          {{"labels",
                            "Detection labels to track. Default every label is tracked from image\n"
                            "detection network output."}}))
        .def("setTrackerType", &ObjectTracker::setTrackerType, py::arg("type"),
             parameterDoc("Specify tracker type algorithm.", {{"type", "Tracker type."}}))
        .def("setTrackerIdAssignmentPolicy", &ObjectTracker::setTrackerIdAssignmentPolicy, py::arg("type"),
             parameterDoc("Specify tracker ID assignment policy.",
                          {{"type", "Tracker ID assignment policy."}}))
        .def("setTrackingPerClass", &ObjectTracker::setTrackingPerClass, py::arg("trackingPerClass"),
             "Whether tracker should take into consideration class label for tracking.")
        .def("setOcclusionRatioThreshold", &ObjectTracker::setOcclusionRatioThreshold, py::arg("threshold"),
             "Set the occlusion ratio threshold. Used to filter out overlapping tracklets.")
        .def("setTrackletMaxLifespan", &ObjectTracker::setTrackletMaxLifespan, py::arg("trackletMaxLifespan"),
             "Set the tracklet lifespan in number of frames. Number of frames after which a\nLOST tracklet is removed. Default 120.")
        .def("setTrackletBirthThreshold", &ObjectTracker::setTrackletBirthThreshold, py::arg("trackletBirthThreshold"),
             "Set the tracklet birth threshold. Minimum consecutive tracked frames required to\n"
             "consider a tracklet as a new (TRACKED) instance. Default 3.")
        .def("setSpatialAssociation", &ObjectTracker::setSpatialAssociation, py::arg("enabled"),
             "Enable spatially aware association (true) or 2D-only association (false).\nDefault false.")
        .def("setSpatialAssociationWeight", &ObjectTracker::setSpatialAssociationWeight, py::arg("weight"),
             "Weight in [0,1] blending 2D and spatial scores (0 = 2D only, 1 = spatial only).\n"
             "It affects candidate scoring only; acceptance still needs the 2D IoU gate.\nDefault 0.5.")
        .def("setSpatialDistanceThreshold", &ObjectTracker::setSpatialDistanceThreshold, py::arg("thresholdMeters"),
             "Base spatial gating distance in metres. Default 1.5 m.")
        .def("setSpatialDepthAwareScale", &ObjectTracker::setSpatialDepthAwareScale, py::arg("scale"),
             "Scale that grows the gating threshold with depth. Default 0.35.");
    // Closes the unit once the whole chain is registered; new endpoints and methods go above this
    // call.
    unit.finish();
}

}  // namespace vantrel
