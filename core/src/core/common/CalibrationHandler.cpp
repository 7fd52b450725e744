/*
 * Answers questions about a camera calibration from one record, eepromData, which arrives as a
 * struct, as JSON or from a file and is changed in place by the setters. Each camera stores one
 * link, to another camera or to AUTO; following links until AUTO leads to the camera's origin, and
 * the transformation between two cameras is composed through the origin they share. Stereo, IMU
 * and housing results build on that composition. Link setters accept targets that have no entry
 * yet, so broken chains, loops and separate groups come to light in extrinsicsErrors and
 * validationErrors. The single-camera class forwards here with the socket fixed to CBA.
 */
#include "vantrel/core/common/CalibrationHandler.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <utility>

#include <spdlog/spdlog.h>
#include <opencv2/calib3d.hpp>
#include <opencv2/core.hpp>

#include "core/common/CalibrationFile.hpp"
#include "core/common/RigidTransform.hpp"
#include "vantrel/core/JsonDepth.hpp"
#include "vantrel/core/RegularFile.hpp"

namespace vnt {
namespace calibration_handler {

using Matrix = std::vector<std::vector<float>>;
using Mat4 = cv::Matx44d;

constexpr double PI = 3.14159265358979323846;

// Each row is measured, so a ragged matrix fails, and an empty one fails for the non-zero row
// counts used here. Code that indexes a Matrix without bounds checks, such as toMatx33, relies on
// this test having passed.
bool hasShape(const Matrix& m, std::size_t rows, std::size_t cols) {
    if(m.size() != rows) return false;
    return std::all_of(m.begin(), m.end(), [&](const auto& row) { return row.size() == cols; });
}

// Throws std::invalid_argument even when the matrix comes from the stored record rather than from
// the caller, as in getCameraIntrinsics; a stored link rotation of the wrong shape gives
// std::runtime_error in linkMatrix instead. Callers that catch by type need both.
void requireShape(const Matrix& m, std::size_t rows, std::size_t cols, const std::string& what) {
    if(!hasShape(m, rows, cols)) throw std::invalid_argument(what + " must be " + std::to_string(rows) + "x" + std::to_string(cols));
}

// Guards the unchecked reads of elements 0 to 2 in makeLink and updateCameraExtrinsics.
void requireVector3(const std::vector<float>& v, const std::string& what) {
    if(v.size() != 3) throw std::invalid_argument(what + " must have 3 elements, not " + std::to_string(v.size()));
}

// The link's transformation with its translation in `unit` (an empty rotation is the identity).
Mat4 linkMatrix(const Extrinsics& e, bool useSpecTranslation, LengthUnit unit, const std::string& owner) {
    // Starting from the identity keeps the bottom row at 0 0 0 1, so links can be multiplied
    // together. The result takes a point p to R * p + t in the frame of e.toCameraSocket.
    Mat4 t = Mat4::eye();
    if(!e.rotationMatrix.empty()) {
        if(!hasShape(e.rotationMatrix, 3, 3)) throw std::runtime_error("The extrinsics rotation of " + owner + " must be 3x3");
        for(int i = 0; i < 3; ++i) {
            for(int j = 0; j < 3; ++j) t(i, j) = e.rotationMatrix[i][j];
        }
    }
    // Only the translation has a design variant; the rotation is the same whichever is asked for.
    const Point3f& p = useSpecTranslation ? e.specTranslation : e.translation;
    // Converts from the link's own unit to the requested one. With a translation of 7.5 stored in
    // centimetres and millimetres requested, the factor is 10 and the matrix holds 75. Links of
    // one chain may be stored in different units, so each is converted before it is multiplied.
    const double scale = static_cast<double>(lengthUnitScale(unit)) / static_cast<double>(lengthUnitScale(e.lengthUnit));
    t(0, 3) = p.x * scale;
    t(1, 3) = p.y * scale;
    t(2, 3) = p.z * scale;
    return t;
}

// Chains are multiplied in double and narrowed to float only here, so float rounding does not
// build up from link to link.
Matrix toRows(const Mat4& t) {
    Matrix out(4, std::vector<float>(4));
    for(int i = 0; i < 4; ++i) {
        for(int j = 0; j < 4; ++j) out[i][j] = static_cast<float>(t(i, j));
    }
    return out;
}

// For other fixed sizes, such as the 3x3 rotation cut out with get_minor. A Mat4 still goes to the
// plain overload above, because a non-template function wins over a template that matches equally
// well.
template <int R, int C>
Matrix toRows(const cv::Matx<double, R, C>& m) {
    Matrix out(R, std::vector<float>(C));
    for(int i = 0; i < R; ++i) {
        for(int j = 0; j < C; ++j) out[i][j] = static_cast<float>(m(i, j));
    }
    return out;
}

Matrix toRows(const cv::Mat& m) {
    cv::Mat d;
    // at<double> reads the stored bytes as doubles, so the matrix is converted first, whatever its
    // element type. Rows and columns come from the matrix itself, since stereoRectify fills 3x3
    // rotations, 3x4 projections and a 4x4 disparity matrix.
    m.convertTo(d, CV_64F);
    Matrix out(d.rows, std::vector<float>(d.cols));
    for(int i = 0; i < d.rows; ++i) {
        for(int j = 0; j < d.cols; ++j) out[i][j] = static_cast<float>(d.at<double>(i, j));
    }
    return out;
}

// Reads nine elements without a check, so the caller must have made sure of the 3x3 shape, by
// requireShape or by taking the matrix from getDefaultIntrinsics.
cv::Matx33d toMatx33(const Matrix& m) {
    cv::Matx33d out;
    for(int i = 0; i < 3; ++i) {
        for(int j = 0; j < 3; ++j) out(i, j) = m[i][j];
    }
    return out;
}

std::string join(const std::vector<std::string>& parts) {
    std::string out;
    for(const auto& p : parts) out += (out.empty() ? "" : "; ") + p;
    return out;
}

// Sorting by socket value makes the order of error messages and the choice of the lowest camera
// independent of how the map orders its entries.
std::vector<CameraBoardSocket> sortedSockets(const EepromData& d) {
    std::vector<CameraBoardSocket> out;
    for(const auto& entry : d.cameraData) out.push_back(entry.first);
    std::sort(out.begin(), out.end());
    return out;
}

// Where a camera's chain of links ends, or why it does not.
struct ChainEnd {
    // Meaningful only while error is empty; a chain that breaks or loops leaves AUTO here.
    CameraBoardSocket origin = CameraBoardSocket::AUTO;
    std::string error;
};

// Walks from link to link until a camera links to AUTO; that camera is the origin. With C linked
// to B, B to A and A to AUTO, each of the three ends at A. The start must have an entry, because
// at() throws std::out_of_range otherwise. Problems with later links are returned as text, not
// thrown, so that validation can collect them.
ChainEnd followChain(const EepromData& d, CameraBoardSocket start) {
    std::set<CameraBoardSocket> visited{start};
    CameraBoardSocket current = start;
    for(;;) {
        const auto& info = d.cameraData.at(current);
        const CameraBoardSocket next = info.extrinsics.toCameraSocket;
        if(next == CameraBoardSocket::AUTO) return {current, ""};
        // Tested before stepping on, so that at() in the next round finds an entry.
        if(d.cameraData.count(next) == 0) {
            return {CameraBoardSocket::AUTO, "extrinsics of " + toString(current) + " link to " + toString(next) + ", which has no calibration"};
        }
        // Each round must add a new socket to visited, and the map is finite, so the walk ends.
        // With A linked to B and B to A, a walk from A adds B and then fails to add A again. The
        // text names the start, so each camera of a loop words it differently.
        if(!visited.insert(next).second) return {CameraBoardSocket::AUTO, "extrinsics links starting at " + toString(start) + " form a loop"};
        current = next;
    }
}

// Adds messages to errors and throws nothing. An empty list passes for each model, and the count
// is checked only for Perspective and Fisheye; cameras of another model are tested just for finite
// values.
void checkDistortion(const CameraInfo& c, CameraBoardSocket socket, std::vector<std::string>& errors) {
    const auto n = c.distortionCoeff.size();
    if(c.cameraType == CameraModel::Perspective) {
        if(n != 0 && n != 4 && n != 5 && n != 8 && n != 12 && n != 14) {
            errors.push_back("distortion of " + toString(socket) + " (Perspective) has " + std::to_string(n) + " coefficients; 4, 5, 8, 12 or 14 expected");
        }
    } else if(c.cameraType == CameraModel::Fisheye) {
        if(n != 0 && n != 4) errors.push_back("distortion of " + toString(socket) + " (Fisheye) has " + std::to_string(n) + " coefficients; 4 expected");
    }
    for(float v : c.distortionCoeff) {
        if(!std::isfinite(v)) {
            errors.push_back("distortion of " + toString(socket) + " is not finite");
            // One message per camera is enough, however many coefficients are infinite or NaN.
            break;
        }
    }
}

// A link to `to` with translations in centimetres, its shapes checked.
Extrinsics makeLink(CameraBoardSocket to, Matrix rotationMatrix, const std::vector<float>& translation, const std::vector<float>& specTranslation) {
    // The shapes are checked before anything is indexed or moved. Whether `to` has a calibration
    // is not checked here, which lets links be entered before the cameras they point to.
    requireShape(rotationMatrix, 3, 3, "The rotation matrix");
    requireVector3(translation, "The translation");
    requireVector3(specTranslation, "The design translation");
    Extrinsics e;
    e.rotationMatrix = std::move(rotationMatrix);
    e.translation = Point3f(translation[0], translation[1], translation[2]);
    e.specTranslation = Point3f(specTranslation[0], specTranslation[1], specTranslation[2]);
    e.toCameraSocket = to;
    // The setters that build links take centimetres, and linkMatrix needs the unit recorded here
    // to convert them.
    e.lengthUnit = LengthUnit::CENTIMETER;
    return e;
}

// Width and height are stored as 16-bit unsigned values by setCameraIntrinsics, hence the upper
// bound: 65536 would wrap to 0, which the getters treat as no calibrated size at all.
std::tuple<int, int> checkedSize(std::tuple<int, int> size, const char* what) {
    const auto [w, h] = size;
    if(w <= 0 || h <= 0) throw std::invalid_argument(std::string(what) + " must be positive, not " + std::to_string(w) + "x" + std::to_string(h));
    if(w > 65535 || h > 65535) throw std::invalid_argument(std::string(what) + " must be at most 65535x65535");
    return size;
}

}  // namespace calibration_handler

namespace calhandler = calibration_handler;

// --- construction -----------------------------------------------------------------

CalibrationHandler::CalibrationHandler(EepromData eepromData, std::optional<bool> validateExtrinsics) : eepromData(std::move(eepromData)) {
    // A record handed over as a struct is not checked unless the caller passes true, so an
    // incomplete one can be loaded and finished with the setters. Loading from a file or through
    // fromJson checks by default.
    checkExtrinsics(validateExtrinsics, false);
}

// Reads the text, parses it, converts it to a record and then checks the links; a failure at one
// of these steps throws out of the constructor, so no half-loaded handler exists.
CalibrationHandler::CalibrationHandler(const std::filesystem::path& eepromDataPath, std::optional<bool> validateExtrinsics) {
    const auto text = readRegularTextFile(eepromDataPath, MAX_DOCUMENT_FILE_BYTES, "Cannot open calibration file");
    nlohmann::json json;
    try {
        json = parseJson(text, "Calibration file '" + eepromDataPath.string() + "'");
    } catch(const nlohmann::json::parse_error& e) {
        // parse_error does not derive from std::runtime_error, so it is rethrown as one, with the
        // path added. Errors from eepromDataFromJson arise outside the try block and pass through
        // unchanged.
        throw std::runtime_error("Calibration file '" + eepromDataPath.string() + "' is not valid JSON: " + e.what());
    }
    eepromData = eepromDataFromJson(json);
    checkExtrinsics(validateExtrinsics, true);
}

// Throws for each call without opening either file. The casts to void only mark the two arguments
// as deliberately unused.
CalibrationHandler::CalibrationHandler(const std::filesystem::path& calibrationDataPath,
                                       const std::filesystem::path& boardConfigPath,
                                       std::optional<bool> validateExtrinsics) {
    (void)boardConfigPath;
    (void)validateExtrinsics;
    throw std::runtime_error("Unsupported format: '" + calibrationDataPath.string()
                             + "' is a first-generation .calib calibration file, which this library cannot read; use a calibration JSON file");
}

CalibrationHandler CalibrationHandler::fromJson(const nlohmann::json& eepromDataJson, std::optional<bool> validateExtrinsics) {
    CalibrationHandler handler;
    handler.eepromData = eepromDataFromJson(eepromDataJson);
    // The check runs after the record is in place, since it reads the member and not the JSON.
    handler.checkExtrinsics(validateExtrinsics, true);
    return handler;
}

// The caller's choice wins over checkByDefault when one was given. Only the chains of links are
// examined, so a record that passes may still have a malformed intrinsic matrix or distortion;
// validationErrors covers those.
void CalibrationHandler::checkExtrinsics(std::optional<bool> validateExtrinsics, bool checkByDefault) const {
    if(!validateExtrinsics.value_or(checkByDefault)) return;
    const auto errors = extrinsicsErrors();
    if(!errors.empty()) throw std::runtime_error("Calibration extrinsics are not valid: " + calhandler::join(errors));
}

// --- record -----------------------------------------------------------------------

EepromData CalibrationHandler::getEepromData() const {
    return eepromData;
}

// Both parts are needed: a record with a version below 4 counts as uncalibrated even if it lists
// cameras. The other getters do not consult this and go straight to the camera's entry.
bool CalibrationHandler::hasCalibrationData() const {
    return eepromData.version >= 4 && !eepromData.cameraData.empty();
}

bool CalibrationHandler::hasCameraCalibration(CameraBoardSocket cameraId) const {
    return hasCalibrationData() && eepromData.cameraData.count(cameraId) != 0;
}

// Gives a reference into the record, not a copy, and throws for a missing camera, so the getters
// built on it need no test of their own.
const CameraInfo& CalibrationHandler::camera(CameraBoardSocket cameraId) const {
    auto it = eepromData.cameraData.find(cameraId);
    if(it == eepromData.cameraData.end()) throw std::runtime_error("There is no calibration of camera " + toString(cameraId));
    return it->second;
}

// Creates the entry when the socket has none, so a setter should check its input first, or a
// rejected call would leave an empty camera behind. AUTO is refused because in a link it marks the
// end of a chain and cannot name a camera.
CameraInfo& CalibrationHandler::cameraForWrite(CameraBoardSocket cameraId) {
    if(cameraId == CameraBoardSocket::AUTO) throw std::invalid_argument("A calibration needs a camera socket, not AUTO");
    return eepromData.cameraData[cameraId];
}

// --- intrinsics -------------------------------------------------------------------

std::vector<std::vector<float>> CalibrationHandler::getCameraIntrinsics(
    CameraBoardSocket cameraId, int resizeWidth, int resizeHeight, Point2f topLeftPixelId, Point2f bottomRightPixelId, bool keepAspectRatio) const {
    // Works in three steps: settle the target size, scale the matrix to it, then shift the
    // principal point for a crop. The stored matrix belongs to the calibrated size, which must
    // therefore be known and non-zero to divide by.
    const auto& c = camera(cameraId);
    calhandler::requireShape(c.intrinsicMatrix, 3, 3, "The intrinsic matrix of " + toString(cameraId));
    if(c.width == 0 || c.height == 0) throw std::runtime_error("Camera " + toString(cameraId) + " has no calibrated image size");
    const double width = c.width, height = c.height;
    // With -1 for both, the calibrated size is used. With one -1, that side follows from the other
    // so that the aspect ratio is kept: for a 1280x800 calibration and a height of 400, the width
    // becomes 1280 * 400 / 800 = 640.
    if(resizeWidth == -1 && resizeHeight == -1) {
        resizeWidth = c.width;
        resizeHeight = c.height;
    } else if(resizeWidth == -1) {
        resizeWidth = static_cast<int>(std::lround(width * resizeHeight / height));
    } else if(resizeHeight == -1) {
        resizeHeight = static_cast<int>(std::lround(height * resizeWidth / width));
    }
    // Tested after the -1 cases are resolved, so it also catches a derived side that rounds to 0
    // or comes out negative.
    if(resizeWidth <= 0 || resizeHeight <= 0) {
        throw std::invalid_argument("The resized image size must be positive (or -1), not " + std::to_string(resizeWidth) + "x" + std::to_string(resizeHeight));
    }
    double fx = c.intrinsicMatrix[0][0], fy = c.intrinsicMatrix[1][1], cx = c.intrinsicMatrix[0][2], cy = c.intrinsicMatrix[1][2];
    const double skew = c.intrinsicMatrix[0][1];
    const double sx = resizeWidth / width, sy = resizeHeight / height;
    double skewOut = skew;
    if(keepAspectRatio) {
        // The larger factor makes the scaled image cover the whole target, and the overhang is cut
        // equally from both sides. From 1280x800 to 640x480 the factors are 0.5 and 0.6, so the
        // image becomes 768x480 and loses 64 columns on each side: a cx of 640 turns into 640 *
        // 0.6 - 64 = 320, while a cy of 400 becomes 240.
        const double s = std::max(sx, sy);
        fx *= s;
        fy *= s;
        skewOut *= s;
        cx = cx * s - (width * s - resizeWidth) / 2.0;
        cy = cy * s - (height * s - resizeHeight) / 2.0;
    } else {
        // Each axis is stretched by its own factor. The skew sits in the row that yields x, so it
        // scales with sx like fx and cx.
        fx *= sx;
        cx *= sx;
        skewOut *= sx;
        fy *= sy;
        cy *= sy;
    }
    // Four zeros mean no crop. Any other rectangle, given in pixels of the resized image, has to
    // pass the test below; a NaN coordinate fails it, since comparisons with NaN are false.
    const bool crop = !(topLeftPixelId.x == 0 && topLeftPixelId.y == 0 && bottomRightPixelId.x == 0 && bottomRightPixelId.y == 0);
    if(crop) {
        const bool inside = topLeftPixelId.x >= 0 && topLeftPixelId.y >= 0 && bottomRightPixelId.x > topLeftPixelId.x && bottomRightPixelId.y > topLeftPixelId.y
                            && bottomRightPixelId.x <= resizeWidth && bottomRightPixelId.y <= resizeHeight;
        if(!inside) {
            std::ostringstream what;
            what << "The crop rectangle (" << topLeftPixelId.x << ", " << topLeftPixelId.y << ")-(" << bottomRightPixelId.x << ", " << bottomRightPixelId.y
                 << ") does not lie inside the " << resizeWidth << "x" << resizeHeight << " image";
            throw std::invalid_argument(what.str());
        }
        // Cropping moves the pixel origin and leaves the focal lengths alone: with a top left
        // corner of (100, 50), a principal point of (320, 240) becomes (220, 190).
        cx -= topLeftPixelId.x;
        cy -= topLeftPixelId.y;
    }
    return {{static_cast<float>(fx), static_cast<float>(skewOut), static_cast<float>(cx)},
            {0.0f, static_cast<float>(fy), static_cast<float>(cy)},
            {0.0f, 0.0f, 1.0f}};
}

std::vector<std::vector<float>> CalibrationHandler::getCameraIntrinsics(
    CameraBoardSocket cameraId, Size2f destShape, Point2f topLeftPixelId, Point2f bottomRightPixelId, bool keepAspectRatio) const {
    // Rounds to whole pixels, so 639.6 becomes 640, and a side of -1 stays -1 and keeps its
    // meaning of "derive this".
    return getCameraIntrinsics(cameraId,
                               static_cast<int>(std::lround(destShape.width)),
                               static_cast<int>(std::lround(destShape.height)),
                               topLeftPixelId,
                               bottomRightPixelId,
                               keepAspectRatio);
}

std::vector<std::vector<float>> CalibrationHandler::getCameraIntrinsics(
    CameraBoardSocket cameraId, std::tuple<int, int> destShape, Point2f topLeftPixelId, Point2f bottomRightPixelId, bool keepAspectRatio) const {
    return getCameraIntrinsics(cameraId, std::get<0>(destShape), std::get<1>(destShape), topLeftPixelId, bottomRightPixelId, keepAspectRatio);
}

std::tuple<std::vector<std::vector<float>>, int, int> CalibrationHandler::getDefaultIntrinsics(CameraBoardSocket cameraId) const {
    const auto& c = camera(cameraId);
    // computeStereoRectification and getStereoRectificationHomographies pass this matrix straight
    // to toMatx33, so they depend on the check made here. The matrix is returned unscaled with the
    // size it belongs to, and that size is not tested for zero.
    calhandler::requireShape(c.intrinsicMatrix, 3, 3, "The intrinsic matrix of " + toString(cameraId));
    return {c.intrinsicMatrix, c.width, c.height};
}

int CalibrationHandler::getSourceWidth(CameraBoardSocket cameraId) const {
    return camera(cameraId).width;
}

int CalibrationHandler::getSourceHeight(CameraBoardSocket cameraId) const {
    return camera(cameraId).height;
}

// Pads with zeros up to the length of the model and cuts nothing off: five stored Perspective
// coefficients come back as 14, the last nine zero. Zero coefficients add no distortion, so the
// meaning is unchanged. For models other than Perspective and Fisheye the list is returned as
// stored.
std::vector<float> CalibrationHandler::getDistortionCoefficients(CameraBoardSocket cameraId) const {
    const auto& c = camera(cameraId);
    auto out = c.distortionCoeff;
    const std::size_t length = c.cameraType == CameraModel::Perspective ? 14 : c.cameraType == CameraModel::Fisheye ? 4
                                                                                                                    : 0;
    if(out.size() < length) out.resize(length, 0.0f);
    return out;
}

float CalibrationHandler::getFov(CameraBoardSocket cameraId, bool useSpec) const {
    const auto& c = camera(cameraId);
    // The stored value in degrees is returned as it is, before the intrinsics are looked at, so it
    // works for a camera that has no matrix yet.
    if(useSpec) return c.specHfovDeg;
    calhandler::requireShape(c.intrinsicMatrix, 3, 3, "The intrinsic matrix of " + toString(cameraId));
    const double fx = c.intrinsicMatrix[0][0];
    // Written as !(fx > 0.0) so that a NaN focal length is refused along with zero and negative
    // ones.
    if(!(fx > 0.0) || c.width == 0) throw std::runtime_error("Camera " + toString(cameraId) + " has no focal length or width to compute a field of view from");
    double radians = 0.0;
    switch(c.cameraType) {
        case CameraModel::Perspective:
        case CameraModel::RadialDivision:
            // Half the width over the focal length is the tangent of the half angle: 1280 pixels
            // at fx = 640 give 2 * atan(1), or 90 degrees. The principal point is taken to be in
            // the middle of the image.
            radians = 2.0 * std::atan(c.width / (2.0 * fx));
            break;
        // Angle grows linearly with the distance from the centre: r = f * theta.
        case CameraModel::Fisheye:
        case CameraModel::Equirectangular:
        case CameraModel::Cylindrical:
            // The same 1280 pixels at fx = 640 give 2 radians here, about 114.6 degrees.
            radians = c.width / fx;
            break;
    }
    return static_cast<float>(radians * 180.0 / calhandler::PI);
}

std::uint8_t CalibrationHandler::getLensPosition(CameraBoardSocket cameraId) const {
    return camera(cameraId).lensPosition;
}

CameraModel CalibrationHandler::getDistortionModel(CameraBoardSocket cameraId) const {
    return camera(cameraId).cameraType;
}

// Lowest means the smallest socket value, which comes first in the sorted list.
// validateCameraArray uses this when the stereo left socket has no calibration.
CameraBoardSocket CalibrationHandler::getCameraWithLowestId() const {
    const auto sockets = calhandler::sortedSockets(eepromData);
    if(sockets.empty()) throw std::runtime_error("The calibration holds no camera");
    return sockets.front();
}

// --- extrinsics -------------------------------------------------------------------

namespace calibration_handler {

// The transformation from `start` to the end of its chain, and that end.
std::pair<Mat4, CameraBoardSocket> toOrigin(const EepromData& d, CameraBoardSocket start, bool useSpecTranslation, LengthUnit unit) {
    // Asked before followChain, whose at() would otherwise fail with an exception that does not
    // name the camera.
    if(d.cameraData.count(start) == 0) throw std::runtime_error("There is no calibration of camera " + toString(start));
    // The whole chain is walked once just to prove that it ends. The loop below can then follow
    // the links without testing for missing cameras or cycles.
    const auto end = followChain(d, start);
    if(!end.error.empty()) throw std::runtime_error("Calibration " + end.error);
    Mat4 t = Mat4::eye();
    CameraBoardSocket current = start;
    while(current != end.origin) {
        const auto& e = d.cameraData.at(current).extrinsics;
        // The new link is multiplied from the left because it acts on a point last. For C linked
        // to B and B to A, t is first C-to-B and then (B-to-A) * (C-to-B), which takes a point
        // from C to A. A camera that is its own origin skips the loop and gets the identity.
        t = linkMatrix(e, useSpecTranslation, unit, toString(current)) * t;
        current = e.toCameraSocket;
    }
    return {t, end.origin};
}

// Goes from src up to the shared origin and back down to dst by inverting dst's own
// transformation. With no rotation, and x offsets to the origin of 7.5 for src and 2.5 for dst,
// the result has an x offset of 5. The direction of the stored links does not matter, only that
// both chains end at one camera; src equal to dst gives the identity up to rounding.
Mat4 between(const EepromData& d, CameraBoardSocket src, CameraBoardSocket dst, bool useSpecTranslation, LengthUnit unit) {
    const auto [fromSrc, srcOrigin] = toOrigin(d, src, useSpecTranslation, unit);
    const auto [fromDst, dstOrigin] = toOrigin(d, dst, useSpecTranslation, unit);
    if(srcOrigin != dstOrigin) {
        throw std::runtime_error("No extrinsics link between " + toString(src) + " and " + toString(dst) + ": their calibration origins differ ("
                                 + toString(srcOrigin) + " and " + toString(dstOrigin) + ")");
    }
    return rigid::inverse(fromDst) * fromSrc;
}

// imuExtrinsics runs from the IMU to its linked camera, so its inverse is applied after the step
// from cameraId to that camera. The linked camera must have a calibration and share an origin with
// cameraId, or the calls below throw.
Mat4 cameraToImu(const EepromData& d, CameraBoardSocket cameraId, bool useSpecTranslation, LengthUnit unit) {
    const auto& imu = d.imuExtrinsics;
    if(imu.toCameraSocket == CameraBoardSocket::AUTO) throw std::runtime_error("The calibration holds no IMU extrinsics");
    const Mat4 imuToLinked = linkMatrix(imu, useSpecTranslation, unit, "the IMU");
    return rigid::inverse(imuToLinked) * between(d, cameraId, imu.toCameraSocket, useSpecTranslation, unit);
}

}  // namespace calibration_handler

std::vector<std::vector<float>> CalibrationHandler::getCameraExtrinsics(CameraBoardSocket srcCamera,
                                                                        CameraBoardSocket dstCamera,
                                                                        bool useSpecTranslation,
                                                                        LengthUnit unit) const {
    return calhandler::toRows(calhandler::between(eepromData, srcCamera, dstCamera, useSpecTranslation, unit));
}

std::vector<std::vector<float>> CalibrationHandler::getExtrinsicsToOrigin(CameraBoardSocket cameraId,
                                                                          bool useSpecTranslation,
                                                                          CameraBoardSocket& originSocket) const {
    // The unit is fixed to centimetres, as this method has no argument for it. originSocket is
    // assigned only after the chain has been resolved, so a throw leaves the caller's variable as
    // it was.
    const auto [t, origin] = calhandler::toOrigin(eepromData, cameraId, useSpecTranslation, LengthUnit::CENTIMETER);
    originSocket = origin;
    return calhandler::toRows(t);
}

std::vector<std::vector<float>> CalibrationHandler::getHousingCalibration(CameraBoardSocket srcCamera,
                                                                          HousingCoordinateSystem housingCS,
                                                                          bool useSpecTranslation,
                                                                          LengthUnit unit) const {
    // Sorts the requested frame by the numeric value of the enumerator: the IMU, a camera, the
    // housing frame, or a camera frame moved to the housing front. The range tests hold only while
    // the enumerators of each group stay consecutive from A to J.
    const auto cs = static_cast<std::int32_t>(housingCS);
    if(housingCS == HousingCoordinateSystem::IMU) return calhandler::toRows(calhandler::cameraToImu(eepromData, srcCamera, useSpecTranslation, unit));
    if(cs >= static_cast<std::int32_t>(HousingCoordinateSystem::CAM_A) && cs <= static_cast<std::int32_t>(HousingCoordinateSystem::CAM_J)) {
        // The value is used directly as a socket number, so CAM_A to CAM_J must keep the same
        // numbers in both enumerations.
        return getCameraExtrinsics(srcCamera, static_cast<CameraBoardSocket>(cs), useSpecTranslation, unit);
    }
    const bool front = cs >= static_cast<std::int32_t>(HousingCoordinateSystem::FRONT_CAM_A) && cs <= static_cast<std::int32_t>(HousingCoordinateSystem::FRONT_CAM_J);
    const bool vesa = cs >= static_cast<std::int32_t>(HousingCoordinateSystem::VESA_A) && cs <= static_cast<std::int32_t>(HousingCoordinateSystem::VESA_J);
    if(!front && !vesa) throw std::invalid_argument("Housing coordinate system " + std::to_string(cs) + " names no frame");
    const auto& housing = eepromData.housingExtrinsics;
    if(housing.toCameraSocket == CameraBoardSocket::AUTO) throw std::runtime_error("The calibration holds no housing extrinsics");
    // housingExtrinsics: from the housing reference frame to its linked camera.
    const calhandler::Mat4 housingToLinked = calhandler::linkMatrix(housing, useSpecTranslation, unit, "the housing");
    const calhandler::Mat4 srcToHousing = rigid::inverse(housingToLinked) * calhandler::between(eepromData, srcCamera, housing.toCameraSocket, useSpecTranslation, unit);
    // A VESA value ends here, with the result in the housing reference frame itself. The rest
    // deals with the front frames.
    if(vesa) return calhandler::toRows(srcToHousing);
    // The distance from FRONT_CAM_A is the socket number: FRONT_CAM_C lies 2 above it and gives
    // socket 2. Reordering either enumeration would pick another camera.
    const auto camera = static_cast<CameraBoardSocket>(cs - static_cast<std::int32_t>(HousingCoordinateSystem::FRONT_CAM_A));
    const calhandler::Mat4 cameraToHousing = rigid::inverse(housingToLinked) * calhandler::between(eepromData, camera, housing.toCameraSocket, useSpecTranslation, unit);
    // Where the camera's optical axis (its z axis) meets the housing's plane z = 0.
    const double centreZ = cameraToHousing(2, 3), axisZ = cameraToHousing(2, 2);
    // Guards the division that follows. An axis parallel to the plane does not meet it, and one
    // that is nearly parallel would put the front point absurdly far away.
    if(std::abs(axisZ) < 1e-9) throw std::runtime_error("The optical axis of " + toString(camera) + " runs parallel to the housing front");
    // A point on the axis has housing z = centreZ + s * axisZ, which is zero for this s. With the
    // camera centre at z = -2 and the axis along +z, s is 2, so the plane is met 2 units in front
    // of the camera.
    const double s = -centreZ / axisZ;
    calhandler::Mat4 shift = calhandler::Mat4::eye();
    // Moves the origin along the camera's own z axis and keeps its orientation: the point at z = s
    // in the camera frame gets z = 0 in the result.
    shift(2, 3) = -s;
    return calhandler::toRows(shift * calhandler::between(eepromData, srcCamera, camera, useSpecTranslation, unit));
}

// The last column of the transformation is where the source camera's centre lies in the
// destination camera's frame. Swapping the two cameras is therefore not just a change of sign once
// a rotation is involved.
std::vector<float> CalibrationHandler::getCameraTranslationVector(CameraBoardSocket srcCamera,
                                                                  CameraBoardSocket dstCamera,
                                                                  bool useSpecTranslation,
                                                                  LengthUnit unit) const {
    const auto t = calhandler::between(eepromData, srcCamera, dstCamera, useSpecTranslation, unit);
    return {static_cast<float>(t(0, 3)), static_cast<float>(t(1, 3)), static_cast<float>(t(2, 3))};
}

std::vector<std::vector<float>> CalibrationHandler::getCameraRotationMatrix(CameraBoardSocket srcCamera, CameraBoardSocket dstCamera) const {
    // Unit and design flag affect only translations, so fixed values serve here; the upper left
    // 3x3 block is the rotation.
    const auto t = calhandler::between(eepromData, srcCamera, dstCamera, false, LengthUnit::CENTIMETER);
    return calhandler::toRows(t.get_minor<3, 3>(0, 0));
}

// The straight distance between the two camera centres over all three axes, so an offset of (3, 4,
// 0) gives 5. It has no sign and is the same in either order of the cameras, since a rotation does
// not change lengths.
float CalibrationHandler::getBaselineDistance(CameraBoardSocket cam1, CameraBoardSocket cam2, bool useSpecTranslation, LengthUnit unit) const {
    const auto t = calhandler::between(eepromData, cam1, cam2, useSpecTranslation, unit);
    return static_cast<float>(std::sqrt(t(0, 3) * t(0, 3) + t(1, 3) * t(1, 3) + t(2, 3) * t(2, 3)));
}

std::vector<std::vector<float>> CalibrationHandler::getCameraToImuExtrinsics(CameraBoardSocket cameraId, bool useSpecTranslation, LengthUnit unit) const {
    return calhandler::toRows(calhandler::cameraToImu(eepromData, cameraId, useSpecTranslation, unit));
}

std::vector<std::vector<float>> CalibrationHandler::getImuToCameraExtrinsics(CameraBoardSocket cameraId, bool useSpecTranslation, LengthUnit unit) const {
    // Inverts the finished transformation rather than composing a second one, so the two
    // directions stay consistent with each other.
    return calhandler::toRows(rigid::inverse(calhandler::cameraToImu(eepromData, cameraId, useSpecTranslation, unit)));
}

// --- stereo -----------------------------------------------------------------------

std::vector<std::vector<float>> CalibrationHandler::getStereoRightRectificationRotation() const {
    // Returned without a shape check, so the matrix can be empty;
    // getStereoRectificationHomographies checks both rotations before using them.
    return eepromData.stereoRectificationData.rectifiedRotationRight;
}

std::vector<std::vector<float>> CalibrationHandler::getStereoLeftRectificationRotation() const {
    return eepromData.stereoRectificationData.rectifiedRotationLeft;
}

CameraBoardSocket CalibrationHandler::getStereoLeftCameraId() const {
    return eepromData.stereoRectificationData.leftCameraSocket;
}

CameraBoardSocket CalibrationHandler::getStereoRightCameraId() const {
    return eepromData.stereoRectificationData.rightCameraSocket;
}

// Computes rectification from the record and leaves the record unchanged; rectifyStereoPair is the
// variant that stores the rotations. Both cameras need a calibration, the same model, 3x3
// intrinsics and a common origin, and each missing condition throws.
StereoRectificationResult CalibrationHandler::computeStereoRectification(CameraBoardSocket left, CameraBoardSocket right, bool useSpecTranslation) const {
    const auto& l = camera(left);
    const auto& r = camera(right);
    if(l.cameraType != r.cameraType) throw std::runtime_error("Stereo rectification needs two cameras of one model");
    if(l.cameraType != CameraModel::Perspective && l.cameraType != CameraModel::Fisheye) {
        throw std::runtime_error("Stereo rectification supports Perspective and Fisheye cameras only");
    }
    const auto kl = calhandler::toMatx33(std::get<0>(getDefaultIntrinsics(left)));
    const auto kr = calhandler::toMatx33(std::get<0>(getDefaultIntrinsics(right)));
    // OpenCV expects rotation and translation that take points from the first camera to the
    // second, which is the direction from left to right. The centimetres carry over into the last
    // column of projectionRight and into disparityToDepth, so depths computed with it are in
    // centimetres.
    const auto extrinsics = calhandler::between(eepromData, left, right, useSpecTranslation, LengthUnit::CENTIMETER);
    const cv::Matx33d rotation = extrinsics.get_minor<3, 3>(0, 0);
    const cv::Vec3d translation(extrinsics(0, 3), extrinsics(1, 3), extrinsics(2, 3));
    const cv::Size size(l.width, l.height);
    cv::Mat r1, r2, p1, p2, q;
    // The coefficient vectors are named: a cv::Mat made over a vector only
    // points into it, so one made over a temporary would outlive its data.
    const bool fisheye = l.cameraType == CameraModel::Fisheye;
    // Starts from the padded list, so a Perspective camera with fewer than 14 stored values still
    // passes 14, a count that OpenCV accepts.
    const auto coefficients = [&](CameraBoardSocket socket) {
        const auto stored = getDistortionCoefficients(socket);
        std::vector<double> values(stored.begin(), stored.end());
        if(fisheye) values.resize(4, 0.0);  // the fisheye model takes exactly k1..k4
        return values;
    };
    const std::vector<double> coefficientsLeft = coefficients(left), coefficientsRight = coefficients(right);
    const cv::Mat distLeft(coefficientsLeft), distRight(coefficientsRight);
    if(fisheye) {
        // The fisheye model has its own function in OpenCV, with its own meaning of the four
        // coefficients. In both branches CALIB_ZERO_DISPARITY gives the two rectified views the
        // same principal point, so a point at infinity has zero disparity.
        cv::fisheye::stereoRectify(cv::Mat(kl), distLeft, cv::Mat(kr), distRight, size, cv::Mat(rotation), cv::Mat(translation), r1, r2, p1, p2, q,
                                   cv::CALIB_ZERO_DISPARITY);
    } else {
        // The final 0.0 is OpenCV's alpha: the rectified images are scaled so that only valid
        // pixels remain visible.
        cv::stereoRectify(cv::Mat(kl), distLeft, cv::Mat(kr), distRight, size, cv::Mat(rotation), cv::Mat(translation), r1, r2, p1, p2, q,
                          cv::CALIB_ZERO_DISPARITY, 0.0);
    }
    StereoRectificationResult out;
    out.left = left;
    out.right = right;
    out.rotationLeft = calhandler::toRows(r1);
    out.rotationRight = calhandler::toRows(r2);
    out.projectionLeft = calhandler::toRows(p1);
    out.projectionRight = calhandler::toRows(p2);
    out.disparityToDepth = calhandler::toRows(q);
    return out;
}

void CalibrationHandler::rectifyStereoPair(CameraBoardSocket left, CameraBoardSocket right, bool useSpecTranslation) {
    // Computed completely before anything is stored, so a failure leaves the earlier stereo data
    // in place. Only the rotations and sockets are kept; the projections are dropped.
    auto result = computeStereoRectification(left, right, useSpecTranslation);
    setStereoLeft(left, std::move(result.rotationLeft));
    setStereoRight(right, std::move(result.rotationRight));
}

// Builds for each side a 3x3 matrix that maps pixels of the original image to rectified pixels. It
// works on the stored rotations, so setStereoLeft and setStereoRight, or rectifyStereoPair, must
// have supplied them; missing ones are refused by the shape checks.
std::pair<std::vector<std::vector<float>>, std::vector<std::vector<float>>> CalibrationHandler::getStereoRectificationHomographies() const {
    const auto& s = eepromData.stereoRectificationData;
    calhandler::requireShape(s.rectifiedRotationLeft, 3, 3, "The left rectification rotation");
    calhandler::requireShape(s.rectifiedRotationRight, 3, 3, "The right rectification rotation");
    const auto kl = calhandler::toMatx33(std::get<0>(getDefaultIntrinsics(s.leftCameraSocket)));
    const auto kr = calhandler::toMatx33(std::get<0>(getDefaultIntrinsics(s.rightCameraSocket)));
    // Read from the right: the camera's own inverse intrinsics turn a pixel into a ray, the
    // rotation aligns the ray, and the right camera's intrinsics project it. Both sides end with
    // kr, since rows match between the images only if they share focal length and principal point.
    // Lens distortion is not part of this.
    const cv::Matx33d left = kr * calhandler::toMatx33(s.rectifiedRotationLeft) * kl.inv();
    const cv::Matx33d right = kr * calhandler::toMatx33(s.rectifiedRotationRight) * kr.inv();
    return {calhandler::toRows(left), calhandler::toRows(right)};
}

// --- IMU --------------------------------------------------------------------------

std::vector<std::vector<float>> CalibrationHandler::getAccelerometerCalibration() const {
    return eepromData.imuCalibrationParams.accelerometer;
}

std::vector<std::vector<float>> CalibrationHandler::getGyroscopeCalibration() const {
    return eepromData.imuCalibrationParams.gyroscope;
}

ImuNoiseParameters CalibrationHandler::getImuNoiseParameters() const {
    return eepromData.imuCalibrationParams.noise;
}

ImuCalibrationParams CalibrationHandler::getImuParameters() const {
    return eepromData.imuCalibrationParams;
}

// --- files and JSON ---------------------------------------------------------------

bool CalibrationHandler::eepromToJsonFile(const std::filesystem::path& destPath) const {
    // The JSON is built before the write begins, so an error during conversion is thrown to the
    // caller, while a failed write comes back as false.
    return writeCalibrationFile(destPath, eepromToJson());
}

nlohmann::json CalibrationHandler::eepromToJson() const {
    return eepromDataToJson(eepromData);
}

// --- setters ----------------------------------------------------------------------

void CalibrationHandler::setBoardInfo(std::string boardName, std::string boardRev) {
    // Leaves the record's version alone, unlike the longer overloads, which set it to 7. A record
    // with a version below 4 therefore still reports no calibration data after this call.
    eepromData.boardName = std::move(boardName);
    eepromData.boardRev = std::move(boardRev);
}

void CalibrationHandler::setBoardInfo(std::string productName,
                                      std::string boardName,
                                      std::string boardRev,
                                      std::string boardConf,
                                      std::string hardwareConf,
                                      std::string batchName,
                                      std::uint64_t batchTime,
                                      std::uint32_t boardOptions,
                                      std::string boardCustom) {
    // The name is not stored; a non-empty one only triggers this warning. The argument keeps its
    // place in the list, so the strings after it do not shift.
    if(!batchName.empty()) spdlog::warn("setBoardInfo: batchName is deprecated and ignored");
    eepromData.productName = std::move(productName);
    eepromData.boardName = std::move(boardName);
    eepromData.boardRev = std::move(boardRev);
    eepromData.boardConf = std::move(boardConf);
    eepromData.hardwareConf = std::move(hardwareConf);
    eepromData.batchTime = batchTime;
    eepromData.boardOptions = boardOptions;
    eepromData.boardCustom = std::move(boardCustom);
    // Also lifts the record above the version limit in hasCalibrationData, which then depends only
    // on whether cameras are present.
    eepromData.version = 7;
}

void CalibrationHandler::setBoardInfo(std::string deviceName,
                                      std::string productName,
                                      std::string boardName,
                                      std::string boardRev,
                                      std::string boardConf,
                                      std::string hardwareConf,
                                      std::string batchName,
                                      std::uint64_t batchTime,
                                      std::uint32_t boardOptions,
                                      std::string boardCustom) {
    // deviceName comes first here, and the other arguments follow in the order of the shorter
    // overload. With one string fewer, the call picks that overload and its first string becomes
    // the product name.
    setBoardInfo(std::move(productName),
                 std::move(boardName),
                 std::move(boardRev),
                 std::move(boardConf),
                 std::move(hardwareConf),
                 std::move(batchName),
                 batchTime,
                 boardOptions,
                 std::move(boardCustom));
    eepromData.deviceName = std::move(deviceName);
}

void CalibrationHandler::setDeviceName(std::string deviceName) {
    eepromData.deviceName = std::move(deviceName);
}

void CalibrationHandler::setProductName(std::string productName) {
    eepromData.productName = std::move(productName);
}

void CalibrationHandler::setCameraIntrinsics(CameraBoardSocket cameraId, std::vector<std::vector<float>> intrinsics, Size2f frameSize) {
    // Rounds to the nearest pixel and leaves the range check to the tuple overload, where the
    // other overloads end up as well.
    setCameraIntrinsics(cameraId,
                        std::move(intrinsics),
                        std::make_tuple(static_cast<int>(std::lround(frameSize.width)), static_cast<int>(std::lround(frameSize.height))));
}

void CalibrationHandler::setCameraIntrinsics(CameraBoardSocket cameraId, std::vector<std::vector<float>> intrinsics, int width, int height) {
    setCameraIntrinsics(cameraId, std::move(intrinsics), std::make_tuple(width, height));
}

void CalibrationHandler::setCameraIntrinsics(CameraBoardSocket cameraId, std::vector<std::vector<float>> intrinsics, std::tuple<int, int> frameSize) {
    // Matrix and size are both checked before cameraForWrite, so rejected input neither creates a
    // camera nor changes half of one. After checkedSize the casts to 16 bits lose nothing.
    calhandler::requireShape(intrinsics, 3, 3, "Intrinsics");
    const auto [width, height] = calhandler::checkedSize(frameSize, "The frame size");
    auto& c = cameraForWrite(cameraId);
    c.intrinsicMatrix = std::move(intrinsics);
    c.width = static_cast<std::uint16_t>(width);
    c.height = static_cast<std::uint16_t>(height);
}

void CalibrationHandler::setDistortionCoefficients(CameraBoardSocket cameraId, std::vector<float> distortionCoefficients) {
    // The number of coefficients is not checked here, as the model may be set later through
    // setCameraType; validationErrors compares the two.
    cameraForWrite(cameraId).distortionCoeff = std::move(distortionCoefficients);
}

void CalibrationHandler::setFov(CameraBoardSocket cameraId, float hfov) {
    // Changes only the value getFov returns with useSpec. The angle computed from the intrinsics
    // is unaffected.
    cameraForWrite(cameraId).specHfovDeg = hfov;
}

void CalibrationHandler::setLensPosition(CameraBoardSocket cameraId, std::uint8_t lensPosition) {
    cameraForWrite(cameraId).lensPosition = lensPosition;
}

void CalibrationHandler::setCameraType(CameraBoardSocket cameraId, CameraModel cameraModel) {
    // The model decides how far the coefficients are padded, which formula getFov uses and which
    // OpenCV function rectifies, so a change here alters those results without touching the stored
    // numbers.
    cameraForWrite(cameraId).cameraType = cameraModel;
}

void CalibrationHandler::setCameraExtrinsics(CameraBoardSocket srcCameraId,
                                             CameraBoardSocket destCameraId,
                                             std::vector<std::vector<float>> rotationMatrix,
                                             std::vector<float> translation,
                                             std::vector<float> specTranslation) {
    // Only the shortest loop is caught here. Longer loops and targets without a calibration are
    // accepted, so that links can be set in whatever order, and are reported by extrinsicsErrors.
    if(srcCameraId == destCameraId) throw std::invalid_argument("A camera cannot be linked to itself (" + toString(srcCameraId) + ")");
    // The link is built and checked first, so bad shapes throw before cameraForWrite can create an
    // entry. It replaces the old link as a whole; a destination of AUTO makes the camera the end
    // of its chain.
    auto link = calhandler::makeLink(destCameraId, std::move(rotationMatrix), translation, specTranslation);
    cameraForWrite(srcCameraId).extrinsics = std::move(link);
}

// Replaces the measured rotation and translation of an existing link and keeps its target, design
// translation and unit. Only a direct link in this direction counts: if the record links B to A,
// updating A to B throws. All checks come before the first change.
void CalibrationHandler::updateCameraExtrinsics(CameraBoardSocket srcCameraId,
                                                CameraBoardSocket destCameraId,
                                                std::vector<std::vector<float>> rotationMatrix,
                                                std::vector<float> translation) {
    calhandler::requireShape(rotationMatrix, 3, 3, "The rotation matrix");
    calhandler::requireVector3(translation, "The translation");
    auto it = eepromData.cameraData.find(srcCameraId);
    if(it == eepromData.cameraData.end() || it->second.extrinsics.toCameraSocket != destCameraId) {
        throw std::runtime_error("There is no extrinsics link from " + toString(srcCameraId) + " to " + toString(destCameraId) + " to update");
    }
    auto& e = it->second.extrinsics;
    e.rotationMatrix = std::move(rotationMatrix);
    // The arguments are in centimetres while the link may be stored in another unit, so each
    // component is converted to the unit that linkMatrix will assume.
    e.translation = Point3f(convertLength(translation[0], LengthUnit::CENTIMETER, e.lengthUnit),
                            convertLength(translation[1], LengthUnit::CENTIMETER, e.lengthUnit),
                            convertLength(translation[2], LengthUnit::CENTIMETER, e.lengthUnit));
}

void CalibrationHandler::setImuExtrinsics(CameraBoardSocket destCameraId,
                                          std::vector<std::vector<float>> rotationMatrix,
                                          std::vector<float> translation,
                                          std::vector<float> specTranslation) {
    // The rotation and translation run from the IMU to the camera, the direction cameraToImu
    // inverts. A camera without a calibration is accepted here and reported by validationErrors.
    eepromData.imuExtrinsics = calhandler::makeLink(destCameraId, std::move(rotationMatrix), translation, specTranslation);
}

void CalibrationHandler::setStereoLeft(CameraBoardSocket cameraId, std::vector<std::vector<float>> rectifiedRotation) {
    // Checked before the socket is changed, so a bad matrix cannot leave a new left camera paired
    // with the old rotation. The camera itself need not have a calibration yet.
    calhandler::requireShape(rectifiedRotation, 3, 3, "The rectification rotation");
    eepromData.stereoRectificationData.leftCameraSocket = cameraId;
    eepromData.stereoRectificationData.rectifiedRotationLeft = std::move(rectifiedRotation);
}

void CalibrationHandler::setStereoRight(CameraBoardSocket cameraId, std::vector<std::vector<float>> rectifiedRotation) {
    // As for the left side, a rejected matrix leaves both the right socket and its rotation as
    // they were.
    calhandler::requireShape(rectifiedRotation, 3, 3, "The rectification rotation");
    eepromData.stereoRectificationData.rightCameraSocket = cameraId;
    eepromData.stereoRectificationData.rectifiedRotationRight = std::move(rectifiedRotation);
}

void CalibrationHandler::setAccelerometerCalibration(std::vector<std::vector<float>> calibration) {
    // The same 3x4 shape that validationErrors asks for.
    calhandler::requireShape(calibration, 3, 4, "The accelerometer calibration");
    eepromData.imuCalibrationParams.accelerometer = std::move(calibration);
}

void CalibrationHandler::setGyroscopeCalibration(std::vector<std::vector<float>> calibration) {
    calhandler::requireShape(calibration, 3, 4, "The gyroscope calibration");
    eepromData.imuCalibrationParams.gyroscope = std::move(calibration);
}

void CalibrationHandler::setImuParameters(ImuCalibrationParams imuParameters) {
    // Replaces both matrices and the noise values at once without checking shapes, unlike the two
    // setters above; a wrong shape shows up in validationErrors.
    eepromData.imuCalibrationParams = std::move(imuParameters);
}

// --- validation -------------------------------------------------------------------

std::vector<std::string> CalibrationHandler::extrinsicsErrors() const {
    std::vector<std::string> errors;
    // A broken link is described in the same words by each camera whose chain runs through it:
    // with C linked to B and B to a missing camera, both report B's link, and only the first
    // report is kept.
    std::set<std::string> seen;
    for(auto socket : calhandler::sortedSockets(eepromData)) {
        const auto end = calhandler::followChain(eepromData, socket);
        // Every camera of one loop reports it; say it once per starting point of the loop.
        if(!end.error.empty() && seen.insert(end.error).second) errors.push_back(end.error);
    }
    return errors;
}

// Collects the problems it finds instead of stopping at the first, and returns an empty list for a
// valid record. Fields that may be left unset are checked only when they are filled in.
std::vector<std::string> CalibrationHandler::validationErrors() const {
    auto errors = extrinsicsErrors();
    const auto sockets = calhandler::sortedSockets(eepromData);
    // Grouping makes sense only when each chain has an end. A broken chain would give AUTO as its
    // origin and put unrelated cameras into one group.
    if(errors.empty()) {
        std::map<CameraBoardSocket, std::vector<CameraBoardSocket>> byOrigin;
        for(auto socket : sockets) byOrigin[calhandler::followChain(eepromData, socket).origin].push_back(socket);
        // More than one origin means that between() would throw for some pairs. With A and B
        // linked and C alone, the message lists A and B, a bar, and then C.
        if(byOrigin.size() > 1) {
            std::string groups;
            for(const auto& [origin, members] : byOrigin) {
                std::string names;
                for(auto m : members) names += (names.empty() ? "" : ", ") + toString(m);
                groups += (groups.empty() ? "" : " | ") + names;
            }
            errors.push_back("cameras without an extrinsics link to each other: " + groups);
        }
    }
    for(auto socket : sockets) {
        const auto& c = eepromData.cameraData.at(socket);
        const auto name = toString(socket);
        if(!calhandler::hasShape(c.intrinsicMatrix, 3, 3)) errors.push_back("intrinsic matrix of " + name + " is not 3x3");
        if(c.width == 0 || c.height == 0) errors.push_back(name + " has no calibrated image size");
        // An empty rotation is allowed because linkMatrix reads it as the identity.
        if(!c.extrinsics.rotationMatrix.empty() && !rigid::isRotation(c.extrinsics.rotationMatrix)) {
            errors.push_back("extrinsics rotation of " + name + " is not a rotation matrix");
        }
        calhandler::checkDistortion(c, socket, errors);
    }
    const auto& s = eepromData.stereoRectificationData;
    const std::pair<CameraBoardSocket, const char*> stereo[] = {{s.leftCameraSocket, "left"}, {s.rightCameraSocket, "right"}};
    for(const auto& [socket, side] : stereo) {
        // AUTO is passed over as no camera chosen; another socket must have an entry, or
        // getStereoRectificationHomographies would throw for it.
        if(socket != CameraBoardSocket::AUTO && eepromData.cameraData.count(socket) == 0) {
            errors.push_back(std::string("stereo ") + side + " camera " + toString(socket) + " has no calibration");
        }
    }
    // Empty rectification rotations are accepted, as stereo data is optional. The IMU matrices
    // further down are treated more strictly: an empty one is reported as not 3x4.
    if(!s.rectifiedRotationLeft.empty() && !calhandler::hasShape(s.rectifiedRotationLeft, 3, 3)) errors.push_back("left rectification rotation is not 3x3");
    if(!s.rectifiedRotationRight.empty() && !calhandler::hasShape(s.rectifiedRotationRight, 3, 3)) errors.push_back("right rectification rotation is not 3x3");
    const auto imuTarget = eepromData.imuExtrinsics.toCameraSocket;
    if(imuTarget != CameraBoardSocket::AUTO && eepromData.cameraData.count(imuTarget) == 0) {
        errors.push_back("IMU extrinsics link to " + toString(imuTarget) + ", which has no calibration");
    }
    if(!calhandler::hasShape(eepromData.imuCalibrationParams.accelerometer, 3, 4)) errors.push_back("accelerometer calibration is not 3x4");
    if(!calhandler::hasShape(eepromData.imuCalibrationParams.gyroscope, 3, 4)) errors.push_back("gyroscope calibration is not 3x4");
    return errors;
}

// True when there is at least one camera, each chain ends properly and all end at the same origin,
// so that a transformation can be composed between any two. It looks at links only, not at
// intrinsics.
bool CalibrationHandler::validateCameraArray() const {
    if(eepromData.cameraData.empty()) return false;
    // Has to come before the calls to followChain below, whose origin is meaningful only for a
    // chain without an error.
    if(!extrinsicsErrors().empty()) return false;
    auto start = eepromData.stereoRectificationData.leftCameraSocket;
    // The chosen camera only supplies the origin that the others are compared with. The lookup of
    // the lowest camera cannot throw here, as an empty record has already returned false.
    if(eepromData.cameraData.count(start) == 0) start = getCameraWithLowestId();
    const auto origin = calhandler::followChain(eepromData, start).origin;
    return std::all_of(eepromData.cameraData.begin(), eepromData.cameraData.end(), [&](const auto& entry) {
        return calhandler::followChain(eepromData, entry.first).origin == origin;
    });
}

void CalibrationHandler::validateCalibrationHandler(bool throwOnError) const {
    const auto errors = validationErrors();
    // Puts all problems into one message, separated by semicolons, so that a caller sees the whole
    // list at once.
    if(!errors.empty() && throwOnError) throw std::runtime_error("Calibration is not valid: " + calhandler::join(errors));
}

// --- single camera ----------------------------------------------------------------

CBACalibrationHandler CBACalibrationHandler::fromJson(const nlohmann::json& eepromDataJson, std::optional<bool> validateExtrinsics) {
    // The inherited constructor leaves a record unchecked when the option is empty, so the default
    // is set to true here to match CalibrationHandler::fromJson.
    return CBACalibrationHandler(eepromDataFromJson(eepromDataJson), validateExtrinsics.value_or(true));
}

bool CBACalibrationHandler::hasCameraCalibration() const {
    // The qualified name is required: the method here hides the base class's method of the same
    // name, and an unqualified call would not find the version that takes a socket.
    return CalibrationHandler::hasCameraCalibration(CameraBoardSocket::CBA);
}

std::vector<std::vector<float>> CBACalibrationHandler::getCameraIntrinsics(
    int resizeWidth, int resizeHeight, Point2f topLeftPixelId, Point2f bottomRightPixelId, bool keepAspectRatio) const {
    // The rules for -1, aspect ratio and crop are those of the base method, and a record without a
    // CBA camera makes it throw.
    return CalibrationHandler::getCameraIntrinsics(CameraBoardSocket::CBA, resizeWidth, resizeHeight, topLeftPixelId, bottomRightPixelId, keepAspectRatio);
}

std::vector<std::vector<float>> CBACalibrationHandler::getCameraIntrinsics(Size2f destShape,
                                                                           Point2f topLeftPixelId,
                                                                           Point2f bottomRightPixelId,
                                                                           bool keepAspectRatio) const {
    return CalibrationHandler::getCameraIntrinsics(CameraBoardSocket::CBA, destShape, topLeftPixelId, bottomRightPixelId, keepAspectRatio);
}

std::vector<std::vector<float>> CBACalibrationHandler::getCameraIntrinsics(std::tuple<int, int> destShape,
                                                                           Point2f topLeftPixelId,
                                                                           Point2f bottomRightPixelId,
                                                                           bool keepAspectRatio) const {
    return CalibrationHandler::getCameraIntrinsics(CameraBoardSocket::CBA, destShape, topLeftPixelId, bottomRightPixelId, keepAspectRatio);
}

std::tuple<std::vector<std::vector<float>>, int, int> CBACalibrationHandler::getDefaultIntrinsics() const {
    return CalibrationHandler::getDefaultIntrinsics(CameraBoardSocket::CBA);
}

int CBACalibrationHandler::getSourceHeight() const {
    return CalibrationHandler::getSourceHeight(CameraBoardSocket::CBA);
}

int CBACalibrationHandler::getSourceWidth() const {
    return CalibrationHandler::getSourceWidth(CameraBoardSocket::CBA);
}

std::vector<float> CBACalibrationHandler::getDistortionCoefficients() const {
    // Padded to the length of the camera model, like the base method's result, so the list can be
    // longer than the one passed to setDistortionCoefficients.
    return CalibrationHandler::getDistortionCoefficients(CameraBoardSocket::CBA);
}

float CBACalibrationHandler::getFov(bool useSpec) const {
    return CalibrationHandler::getFov(CameraBoardSocket::CBA, useSpec);
}

std::uint8_t CBACalibrationHandler::getLensPosition() const {
    return CalibrationHandler::getLensPosition(CameraBoardSocket::CBA);
}

CameraModel CBACalibrationHandler::getDistortionModel() const {
    return CalibrationHandler::getDistortionModel(CameraBoardSocket::CBA);
}

void CBACalibrationHandler::setCameraIntrinsics(std::vector<std::vector<float>> intrinsics, Size2f frameSize) {
    // Creates the CBA entry if the record has none yet, as the other setters of this class do,
    // after the matrix and the size have passed their checks.
    CalibrationHandler::setCameraIntrinsics(CameraBoardSocket::CBA, std::move(intrinsics), frameSize);
}

void CBACalibrationHandler::setCameraIntrinsics(std::vector<std::vector<float>> intrinsics, int width, int height) {
    CalibrationHandler::setCameraIntrinsics(CameraBoardSocket::CBA, std::move(intrinsics), width, height);
}

void CBACalibrationHandler::setCameraIntrinsics(std::vector<std::vector<float>> intrinsics, std::tuple<int, int> frameSize) {
    CalibrationHandler::setCameraIntrinsics(CameraBoardSocket::CBA, std::move(intrinsics), frameSize);
}

void CBACalibrationHandler::setDistortionCoefficients(std::vector<float> distortionCoefficients) {
    CalibrationHandler::setDistortionCoefficients(CameraBoardSocket::CBA, std::move(distortionCoefficients));
}

void CBACalibrationHandler::setFov(float hfov) {
    CalibrationHandler::setFov(CameraBoardSocket::CBA, hfov);
}

void CBACalibrationHandler::setLensPosition(std::uint8_t lensPosition) {
    CalibrationHandler::setLensPosition(CameraBoardSocket::CBA, lensPosition);
}

void CBACalibrationHandler::setCameraType(CameraModel cameraModel) {
    CalibrationHandler::setCameraType(CameraBoardSocket::CBA, cameraModel);
}

}  // namespace vnt
