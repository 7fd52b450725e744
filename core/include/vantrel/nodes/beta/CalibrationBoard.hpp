#pragma once

// The calibration board the multi-device calibration looks for: a chessboard,
// its detection in an image and the camera's pose relative to it.

#include <optional>
#include <vector>

#include <opencv2/core.hpp>

namespace vnt::calibration {

/**
 * A chessboard of (columns + 1) x (rows + 1) squares, of which `columns` x
 * `rows` inner corners are detected. Its frame: origin at the first inner
 * corner, x along a row, y down the columns, z into the board (centimetres).
 * The square at the board's top-left corner is dark; columns + rows must be
 * odd, so that the board does not look the same turned by half a turn.
 */
struct ChessboardSpec {
    int columns = 9;
    int rows = 6;
    float squareSizeCm = 4.0f;
};

/// @throws std::invalid_argument for fewer than 3 x 2 corners, an even columns + rows or a square size that is not positive
void validate(const ChessboardSpec& board);

/// The inner corners in the board's frame, row by row (centimetres, z = 0).
std::vector<cv::Point3f> chessboardCorners(const ChessboardSpec& board);

/**
 * The board's inner corners in an 8-bit grey image, to a subpixel and in the
 * order of chessboardCorners (a detection that comes out mirrored or turned
 * by half a turn is put in order from the colour of the first square); none
 * when the whole board is not in view.
 */
std::optional<std::vector<cv::Point2f>> detectChessboard(const cv::Mat& gray, const ChessboardSpec& board);

/**
 * The 4x4 transform from the board's frame into the camera's (centimetres),
 * from detected corners, the camera matrix and its distortion coefficients.
 */
cv::Matx44d boardPose(const std::vector<cv::Point2f>& corners, const ChessboardSpec& board, const cv::Matx33d& cameraMatrix, const cv::Mat& distortion);

/// The rigid transform closest to the mean of `transforms` (rotations averaged through their chordal mean).
cv::Matx44d meanTransform(const std::vector<cv::Matx44d>& transforms);

}  // namespace vnt::calibration
