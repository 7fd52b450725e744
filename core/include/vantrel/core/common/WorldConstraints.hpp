#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "vantrel/core/common/CameraBoardSocket.hpp"
#include "vantrel/core/common/LengthUnit.hpp"

namespace vnt {

/**
 * Marker families accepted by the calibration. Marker IDs identify printed targets
 * across camera views.
 */
enum class MarkerType : std::int32_t {
    ARUCO = 0,    ///< square ArUco or AprilTag markers of an ArucoDictionary
    MORVANE = 1,  ///< Morvane Markers, measured by their lens ring; ids 0 to kMorvaneMarkerIdMax
};

/// The largest marker id of the MORVANE family.
constexpr std::int32_t kMorvaneMarkerIdMax = 5;

/// ArUco / AprilTag dictionaries supported by the calibration marker detector.
/// Numbered as OpenCV's predefined dictionaries of the same names.
enum class ArucoDictionary : std::int32_t {
    DICT_4X4_50 = 0,
    DICT_4X4_100,
    DICT_4X4_250,
    DICT_4X4_1000,
    DICT_5X5_50,
    DICT_5X5_100,
    DICT_5X5_250,
    DICT_5X5_1000,
    DICT_6X6_50,
    DICT_6X6_100,
    DICT_6X6_250,
    DICT_6X6_1000,
    DICT_7X7_50,
    DICT_7X7_100,
    DICT_7X7_250,
    DICT_7X7_1000,
    DICT_ARUCO_ORIGINAL,
    DICT_APRILTAG_16h5,
    DICT_APRILTAG_25h9,
    DICT_APRILTAG_36h10,
    DICT_APRILTAG_36h11,
};

/// Number of markers of a dictionary (its ids are 0 to count - 1); 0 for a value that is no enumerator.
std::int32_t arucoDictionaryMarkerCount(ArucoDictionary dictionary);

/**
 * Metric reference for dynamic calibration given through fiducial markers placed
 * in the scene.
 *
 * Known distances between marker centers, distances from marker centers to
 * camera optical centers, and printed marker sizes refine camera orientations
 * after image-based calibration; camera centers and baseline lengths are
 * preserved. A marker counts only when at least two calibrated cameras see it
 * in the same synchronized frame set and it is at least 25 px across in each
 * image (ArUco: shortest side of the square; Morvane Marker: smallest ring
 * diameter). One set describes markers of one type. Measurements are fitted
 * together and need not be met exactly. Only the markers named by an entry are
 * looked for; any other marker in the scene is ignored. Constraints are set
 * before the pipeline is built.
 *
 * Every distance and size is in meters, in the record and in the JSON form:
 *
 *     {"markerType": "aruco", "arucoDictionary": "DICT_4X4_50",
 *      "markerDistances": [{"markers": [37, 43], "distance": 0.84}],
 *      "socketDistances": [{"marker": 37, "socket": "CAM_A", "distance": 1.68}],
 *      "markerSizes": [{"marker": 37, "size": 0.10}]}
 *
 * Reading is strict: one JSON object, no comments, no key given twice (keys
 * compare regardless of case), nothing after the document, no key that the
 * form does not name ("lengthUnit" included). Key and enumerator names match
 * regardless of case. For compatibility "dictionary" is accepted for
 * "arucoDictionary", a dictionary name without its "DICT_" prefix, enumerator
 * numbers for "markerType" and "arucoDictionary", socket letters ("A") and
 * numbers, and "markerA" / "markerB" for "markers"; aliases that disagree are
 * rejected. Missing keys take their defaults ("aruco", "DICT_4X4_50", empty
 * lists); "arucoDictionary" is allowed with "aruco" only. The set is then
 * validated (validate()).
 */
struct WorldConstraints {
    /// Distance between the reference points of two markers, in meters.
    struct MarkerDistance {
        std::int32_t markerA = -1;
        std::int32_t markerB = -1;
        float distance = 0.0f;  ///< Meters

        MarkerDistance() = default;
        /// The distance between two markers, given in unit (meters by default) and stored in meters.
        MarkerDistance(std::int32_t markerA, std::int32_t markerB, float distance, LengthUnit unit = LengthUnit::METER);
    };

    /**
     * Distance between the reference point of a marker and the optical center of a
     * camera socket. The socket may be one of the calibrated cameras or any other
     * calibrated socket of the device.
     */
    struct MarkerSocketDistance {
        std::int32_t marker = -1;
        CameraBoardSocket socket = CameraBoardSocket::AUTO;
        float distance = 0.0f;  ///< Meters

        MarkerSocketDistance() = default;
        /// The distance between a marker and a camera socket, given in unit (meters by default) and stored in meters.
        MarkerSocketDistance(std::int32_t marker, CameraBoardSocket socket, float distance, LengthUnit unit = LengthUnit::METER);
    };

    /**
     * Printed size of a marker: ARUCO the length of a side of the black square,
     * MORVANE the outer diameter of the ring.
     */
    struct MarkerSize {
        std::int32_t marker = -1;
        float size = 0.0f;  ///< Meters

        MarkerSize() = default;
        /// The printed size of a marker, given in unit (meters by default) and stored in meters.
        MarkerSize(std::int32_t marker, float size, LengthUnit unit = LengthUnit::METER);
    };

    MarkerType markerType = MarkerType::ARUCO;
    /// ARUCO: the dictionary the markers were printed from. Ignored by other marker types.
    ArucoDictionary arucoDictionary = ArucoDictionary::DICT_4X4_50;
    std::vector<MarkerDistance> markerDistances;
    std::vector<MarkerSocketDistance> socketDistances;
    std::vector<MarkerSize> markerSizes;

    /// Reads the JSON form. @throws std::invalid_argument on any rejection
    static WorldConstraints fromJsonString(const std::string& json);
    /**
     * Same as fromJson() for a JSON document read from a file; a file that cannot be
     * opened is a std::invalid_argument too.
     */
    static WorldConstraints fromFile(const std::filesystem::path& path);
    /// The JSON form documented above ("arucoDictionary" only for ARUCO sets).
    nlohmann::json toJson() const;

    /// True when neither a distance nor a marker size is given.
    bool empty() const;

    /**
     * Throws std::invalid_argument when a distance or size is not positive and finite,
     * a distance refers to the same marker twice, a pair of markers, a marker and
     * socket, or a marker size is measured twice, an entry names a negative marker id
     * or the AUTO socket, markerType / arucoDictionary is not one of the enumerators,
     * an ARUCO configuration refers to a marker id its dictionary does not contain, or
     * a MORVANE configuration refers to a marker id above kMorvaneMarkerIdMax.
     */
    void validate() const;
};

/**
 * Image of a marker's shape in one camera, in pixels: what a known marker size is
 * measured against.
 */
struct MarkerOutline {
    using Point = std::array<float, 2>;
    std::vector<Point> corners;    ///< ARUCO: the 4 corners, clockwise from the marker's top-left corner.
    std::vector<Point> outerEdge;  ///< MORVANE: points on the outer edge of the lens ring.
    std::vector<Point> innerEdge;  ///< MORVANE: points on the inner edge of the lens ring.
};

/**
 * Markers found in one synchronized set of frames, per marker id and camera
 * socket: reference points in pixels and, for the markers with a known size, their
 * outlines.
 */
struct MarkerObservationSet {
    /// Reference point of each marker in each camera that saw it, in pixels.
    std::map<std::int32_t, std::map<CameraBoardSocket, MarkerOutline::Point>> centers;
    /// Outline of each marker with a configured size in each camera that saw it.
    std::map<std::int32_t, std::map<CameraBoardSocket, MarkerOutline>> outlines;
};

}  // namespace vnt
