/*
 * Registers the Python classes for measurement units and for marker-based calibration constraints.
 * UnitBindings finishes its enumerations in its constructor, while MarkerBindings only declares
 * its classes there and gives them members later in define(). The split matters because pybind11
 * writes a signature at the moment a function is bound, and a type not yet registered then appears
 * under its C++ name. WorldConstraints carries its entry types as nested classes and offers the
 * JSON conversions and checks; the outline and observation classes hold detections in pixels.
 */
#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

#include "core/EnumHelpers.hpp"
#include "core/FieldBindings.hpp"
#include "core/common/CommonTypeBindings.hpp"

namespace vantrel {

// Both enumerations have their members once this constructor returns. Run it before
// MarkerBindings::define(), whose constructors take a LengthUnit and default to METER.
UnitBindings::UnitBindings(py::module_& m)
    : lengthUnit(declareEnum<vnt::LengthUnit>(m, "LengthUnit", "Measurement unit for depth and calibration data.")),
      angleUnit(declareEnum<vnt::AngleUnit>(m, "AngleUnit", "Measurement unit for angular quantities stored in radians.")) {
    using vnt::LengthUnit;
    defineEnumMembers(lengthUnit,
                      {{"METER", LengthUnit::METER},
                       {"CENTIMETER", LengthUnit::CENTIMETER},
                       {"MILLIMETER", LengthUnit::MILLIMETER},
                       {"INCH", LengthUnit::INCH},
                       {"FOOT", LengthUnit::FOOT},
                       {"CUSTOM", LengthUnit::CUSTOM}});
    // A value taken through either name fits a parameter declared with the other, so
    // DepthUnit.INCH and LengthUnit.INCH are interchangeable.
    m.attr("DepthUnit") = lengthUnit;  // the same class object, not a second enumeration
    defineEnumMembers(angleUnit, {{"RADIAN", vnt::AngleUnit::RADIAN}, {"DEGREE", vnt::AngleUnit::DEGREE}});
}

// Three entry classes take worldConstraints as their scope, so Python finds them as
// WorldConstraints.MarkerDistance and so on, and worldConstraints has to exist before them. C++
// initializes members in the order the class declares them, not in the order written here, so
// moving the member declarations could use worldConstraints before it is constructed.
MarkerBindings::MarkerBindings(py::module_& m)
    : arucoDictionary(declareEnum<vnt::ArucoDictionary>(m, "ArucoDictionary", "ArUco / AprilTag dictionaries supported by the calibration marker detector.")),
      markerType(declareEnum<vnt::MarkerType>(
          m, "MarkerType", "Marker families accepted by the calibration. Marker IDs identify printed targets\nacross camera views.")),
      worldConstraints(m,
                       "WorldConstraints",
                       "Metric reference for dynamic calibration given through fiducial markers placed\n"
                       "in the scene.\n"
                       "\n"
                       "Known distances between marker centers, distances from marker centers to camera\n"
                       "optical centers, and printed marker sizes refine camera orientations after\n"
                       "image-based calibration; camera centers and baseline lengths are preserved. A\n"
                       "marker counts only when at least two calibrated cameras see it in the same\n"
                       "synchronized frame set and it is at least 25 px across in each image (ArUco:\n"
                       "shortest side of the square; Morvane Marker: smallest ring diameter). One set\n"
                       "describes markers of one type. Measurements are fitted together and need not be\n"
                       "met exactly. Only the markers named by an entry are looked for; any other marker\n"
                       "in the scene is ignored. Constraints are set before the pipeline is built.\n"
                       "\n"
                       "Every distance and size is in meters, in the record and in the JSON form:\n"
                       "\n"
                       "    {\"markerType\": \"aruco\", \"arucoDictionary\": \"DICT_4X4_50\",\n"
                       "     \"markerDistances\": [{\"markers\": [37, 43], \"distance\": 0.84}],\n"
                       "     \"socketDistances\": [{\"marker\": 37, \"socket\": \"CAM_A\", \"distance\": 1.68}],\n"
                       "     \"markerSizes\": [{\"marker\": 37, \"size\": 0.10}]}\n"
                       "\n"
                       "At least one entry is needed for the set to have an effect. Key and enumerator\n"
                       "names match regardless of case; there is no unit key. Reading is strict: one JSON\n"
                       "object, no comments, no key given twice, nothing after the document, no key the\n"
                       "form does not name. For compatibility \"dictionary\" is accepted for\n"
                       "\"arucoDictionary\", a dictionary name without \"DICT_\", enumerator numbers for\n"
                       "\"markerType\" and \"arucoDictionary\", socket letters or numbers, and \"markerA\" /\n"
                       "\"markerB\" for \"markers\"; aliases that conflict are rejected. Missing keys take\n"
                       "their defaults (\"aruco\", \"DICT_4X4_50\"); \"arucoDictionary\" is allowed with\n"
                       "\"aruco\" only. Whatever validate() rejects is rejected."),
      markerDistance(worldConstraints, "MarkerDistance", "Distance between the reference points of two markers, in meters."),
      markerSocketDistance(worldConstraints,
                           "MarkerSocketDistance",
                           "Distance between the reference point of a marker and the optical center of a\n"
                           "camera socket. The socket may be one of the calibrated cameras or any other\n"
                           "calibrated socket of the device."),
      markerSize(worldConstraints,
                 "MarkerSize",
                 "Printed size of a marker: ARUCO the length of a side of the black square,\nMORVANE the outer diameter of the ring."),
      markerOutline(m, "MarkerOutline", "Image of a marker's shape in one camera, in pixels: what a known marker size is\nmeasured against."),
      markerObservationSet(m,
                           "MarkerObservationSet",
                           "Markers found in one synchronized set of frames, per marker id and camera\n"
                           "socket: reference points in pixels and, for the markers with a known size, their\n"
                           "outlines.") {}

// Fills in the classes that the constructor created. The module is needed only for the constant
// below; the other definitions go through the class members. CameraBoardSocket and LengthUnit
// appear in signatures here, so register both first or the help text shows their C++ names.
void MarkerBindings::define(py::module_& m) {
    using namespace vnt;
    using MarkerDistance = WorldConstraints::MarkerDistance;
    using MarkerSocketDistance = WorldConstraints::MarkerSocketDistance;
    using MarkerSize = WorldConstraints::MarkerSize;

    defineEnumMembers(markerType, {{"ARUCO", MarkerType::ARUCO}, {"MORVANE", MarkerType::MORVANE}});
    // The same limit that the help text of validate() calls kMorvaneMarkerIdMax. Python gets a
    // copy as an int, so assigning another number to the module attribute leaves the C++ limit as
    // it is.
    m.attr("MORVANE_MARKER_ID_MAX") = py::int_(kMorvaneMarkerIdMax);
    // In the ArUco names from 4X4 to 7X7 the last number counts the markers, and ids start at 0:
    // ids 37 and 43 of the JSON example exist in DICT_4X4_50, id 50 does not. In the AprilTag
    // names the number after h is the minimum Hamming distance, not a count. Python attribute
    // names are case-sensitive, unlike the names in the JSON form.
    defineEnumMembers(arucoDictionary,
                      {{"DICT_4X4_50", ArucoDictionary::DICT_4X4_50},
                       {"DICT_4X4_100", ArucoDictionary::DICT_4X4_100},
                       {"DICT_4X4_250", ArucoDictionary::DICT_4X4_250},
                       {"DICT_4X4_1000", ArucoDictionary::DICT_4X4_1000},
                       {"DICT_5X5_50", ArucoDictionary::DICT_5X5_50},
                       {"DICT_5X5_100", ArucoDictionary::DICT_5X5_100},
                       {"DICT_5X5_250", ArucoDictionary::DICT_5X5_250},
                       {"DICT_5X5_1000", ArucoDictionary::DICT_5X5_1000},
                       {"DICT_6X6_50", ArucoDictionary::DICT_6X6_50},
                       {"DICT_6X6_100", ArucoDictionary::DICT_6X6_100},
                       {"DICT_6X6_250", ArucoDictionary::DICT_6X6_250},
                       {"DICT_6X6_1000", ArucoDictionary::DICT_6X6_1000},
                       {"DICT_7X7_50", ArucoDictionary::DICT_7X7_50},
                       {"DICT_7X7_100", ArucoDictionary::DICT_7X7_100},
                       {"DICT_7X7_250", ArucoDictionary::DICT_7X7_250},
                       {"DICT_7X7_1000", ArucoDictionary::DICT_7X7_1000},
                       {"DICT_ARUCO_ORIGINAL", ArucoDictionary::DICT_ARUCO_ORIGINAL},
                       {"DICT_APRILTAG_16h5", ArucoDictionary::DICT_APRILTAG_16h5},
                       {"DICT_APRILTAG_25h9", ArucoDictionary::DICT_APRILTAG_25h9},
                       {"DICT_APRILTAG_36h10", ArucoDictionary::DICT_APRILTAG_36h10},
                       {"DICT_APRILTAG_36h11", ArucoDictionary::DICT_APRILTAG_36h11}});

    // The unit serves the conversion on entry and is not bound as a field. MarkerDistance(37, 43,
    // 84, LengthUnit.CENTIMETER) reads back a distance of about 0.84, not exactly because the
    // value is a float; without the unit the same call means 84 meters.
    markerDistance.def(py::init<>())
        .def(py::init<std::int32_t, std::int32_t, float, LengthUnit>(),
             py::arg("markerA"),
             py::arg("markerB"),
             py::arg("distance"),
             enumDefault("unit", LengthUnit::METER),
             "The distance between two markers, given in unit (meters by default) and stored in meters.");
    // The fields point at the members themselves, with no unit applied: setting distance to 84
    // means 84 meters, whatever unit the constructor was given.
    defineFields(markerDistance,
                 Field{"markerA", &MarkerDistance::markerA},
                 Field{"markerB", &MarkerDistance::markerB},
                 Field{"distance", &MarkerDistance::distance, "Meters"});

    markerSocketDistance.def(py::init<>())
        .def(py::init<std::int32_t, CameraBoardSocket, float, LengthUnit>(),
             py::arg("marker"),
             py::arg("socket"),
             py::arg("distance"),
             enumDefault("unit", LengthUnit::METER),
             "The distance between a marker and a camera socket, given in unit (meters by default) and stored in meters.");
    // Assignment has no check of its own in this table; an AUTO socket or a negative id is
    // reported by validate().
    defineFields(markerSocketDistance,
                 Field{"marker", &MarkerSocketDistance::marker},
                 Field{"socket", &MarkerSocketDistance::socket},
                 Field{"distance", &MarkerSocketDistance::distance, "Meters"});

    // With a single id the size comes second and the unit third: MarkerSize(37, 10,
    // LengthUnit.CENTIMETER) stores about 0.10, the entry of the JSON example.
    markerSize.def(py::init<>())
        .def(py::init<std::int32_t, float, LengthUnit>(),
             py::arg("marker"),
             py::arg("size"),
             enumDefault("unit", LengthUnit::METER),
             "The printed size of a marker, given in unit (meters by default) and stored in meters.");
    defineFields(markerSize,
                 Field{"marker", &MarkerSize::marker},
                 Field{"size", &MarkerSize::size, "Meters"});

    worldConstraints.def(py::init<>());
    // stl.h converts standard containers by copying, so a list field converted that way reads as a
    // new Python list, and appending to it does not reach the C++ member; build the list first and
    // assign it whole. A dictionary may stay set here while markerType is MORVANE, whereas the
    // JSON form allows that key with ARUCO only.
    defineFields(worldConstraints,
                 Field{"markerType", &WorldConstraints::markerType},
                 Field{"arucoDictionary", &WorldConstraints::arucoDictionary,
                       "ARUCO: the dictionary the markers were printed from. Ignored by other marker\ntypes."},
                 Field{"markerDistances", &WorldConstraints::markerDistances},
                 Field{"socketDistances", &WorldConstraints::socketDistances},
                 Field{"markerSizes", &WorldConstraints::markerSizes});
    // The two readers reject bad input while reading; a set filled through its fields can be
    // checked with validate(). By default pybind11 turns std::invalid_argument into ValueError,
    // which is what Python callers catch. empty is a method, and its bare name is always truthy,
    // so the parentheses matter. A marker type and dictionary alone still count as empty.
    worldConstraints
        .def_static(
            "fromJson",
            [](const std::string& json) { return WorldConstraints::fromJsonString(json); },
            py::arg("json"),
            "Reads the JSON form documented above; every rejection raises std::invalid_argument.")
        .def_static("fromFile",
                    &WorldConstraints::fromFile,
                    py::arg("path"),
                    "Same as fromJson() for a JSON document read from a file; a file that cannot be\nopened is a std::invalid_argument too.")
        .def(
            "toJson",
            // Compact dump: no whitespace, keys in ascending byte order.
            [](const WorldConstraints& self) { return py::str(self.toJson().dump()); },
            "The JSON form documented above.")
        .def("empty", &WorldConstraints::empty, "True when neither a distance nor a marker size is given.")
        .def("validate",
             &WorldConstraints::validate,
             "Throws std::invalid_argument when a distance or size is not positive and finite,\n"
             "a distance refers to the same marker twice, a pair of markers, a marker and\n"
             "socket, or a marker size is measured twice, an entry names a negative marker id\n"
             "or the AUTO socket, markerType / arucoDictionary is not one of the enumerators,\n"
             "an ARUCO configuration refers to a marker id its dictionary does not contain, or\n"
             "a MORVANE configuration refers to a marker id above kMorvaneMarkerIdMax.");

    markerOutline.def(py::init<>());
    // No field names the marker family, so a reader needs the markerType of the constraints to
    // know whether the corners or the two edges apply.
    defineFields(markerOutline,
                 Field{"corners", &MarkerOutline::corners, "ARUCO: the 4 corners, clockwise from the marker's top-left corner."},
                 Field{"outerEdge", &MarkerOutline::outerEdge, "MORVANE: points on the outer edge of the lens ring."},
                 Field{"innerEdge", &MarkerOutline::innerEdge, "MORVANE: points on the inner edge of the lens ring."});

    markerObservationSet.def(py::init<>());
    // outlines can cover fewer markers than centers. With markers 37 and 43 seen and a size
    // configured for 37 alone, centers has both ids and outlines only 37, so check for an id
    // before using its outline.
    defineFields(markerObservationSet,
                 Field{"centers", &MarkerObservationSet::centers, "Reference point of each marker in each camera that saw it, in pixels."},
                 Field{"outlines", &MarkerObservationSet::outlines,
                       "Outline of each marker with a configured size in each camera that saw it."});
}

}  // namespace vantrel
