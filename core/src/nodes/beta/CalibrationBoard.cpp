/*
 * Finds a chessboard in a grey image, solves its pose and averages several poses. Detection gives
 * the corners a fixed order, row by row from one definite end of the board, and
 * chessboardCorners() lists the board's points in that same order, which is how boardPose() pairs
 * them by index. That order is unambiguous only for boards that validate() accepts, so it belongs
 * before detection.
 */
#include "vantrel/nodes/beta/CalibrationBoard.hpp"

#include <algorithm>
#include <stdexcept>

#include <opencv2/calib3d.hpp>
#include <opencv2/imgproc.hpp>

namespace vnt::calibration {
namespace calibration_board {

// Mean grey level around the centre of the square whose corners are inner corners (column, row) to (column + 1, row + 1).
double squareLevel(const cv::Mat& gray, const std::vector<cv::Point2f>& corners, int columns, int column, int row) {
    const auto at = [&](int c, int r) { return corners[static_cast<std::size_t>(r * columns + c)]; };
    const cv::Point2f centre = (at(column, row) + at(column + 1, row) + at(column, row + 1) + at(column + 1, row + 1)) * 0.25f;
    // A patch of 3 x 3 pixels, clipped to the image so that a centre near the border cannot read
    // outside it. If nothing remains the level is 0.
    const cv::Rect area = cv::Rect(cvRound(centre.x) - 1, cvRound(centre.y) - 1, 3, 3) & cv::Rect(0, 0, gray.cols, gray.rows);
    return area.empty() ? 0.0 : cv::mean(gray(area))[0];
}

}  // namespace calibration_board

void validate(const ChessboardSpec& board) {
    // Three columns are the least that give two neighbouring squares in a row, which
    // detectChessboard() compares.
    if(board.columns < 3 || board.rows < 2) throw std::invalid_argument("A calibration board needs at least 3 x 2 inner corners");
    // With 9 x 6 corners (sum 15) the first and last inner squares differ in colour, so a half
    // turn shows. With 9 x 7 (sum 16) they are the same and it would not.
    if((board.columns + board.rows) % 2 == 0) {
        throw std::invalid_argument("A calibration board needs an odd number of inner corners in total (columns + rows), or its orientation is ambiguous");
    }
    // Written as a negation so that NaN is refused too.
    if(!(board.squareSizeCm > 0.0f)) throw std::invalid_argument("A calibration board's squares must have a positive size");
}

// Corner (c, r) lands at index r * columns + c, in the plane z = 0. With 2.5 cm squares, column 1
// of row 2 is (2.5, 5, 0).
std::vector<cv::Point3f> chessboardCorners(const ChessboardSpec& board) {
    std::vector<cv::Point3f> out;
    for(int r = 0; r < board.rows; ++r) {
        for(int c = 0; c < board.columns; ++c) out.emplace_back(static_cast<float>(c) * board.squareSizeCm, static_cast<float>(r) * board.squareSizeCm, 0.0f);
    }
    return out;
}

std::optional<std::vector<cv::Point2f>> detectChessboard(const cv::Mat& gray, const ChessboardSpec& board) {
    const cv::Size pattern(board.columns, board.rows);
    std::vector<cv::Point2f> corners;
    if(!cv::findChessboardCorners(gray, pattern, corners, cv::CALIB_CB_ADAPTIVE_THRESH | cv::CALIB_CB_NORMALIZE_IMAGE | cv::CALIB_CB_FAST_CHECK)) {
        return std::nullopt;
    }
    // The refinement window: a third of the smallest square, so that it never reaches the next corner.
    double smallest = 1e9;
    for(int r = 0; r < board.rows; ++r) {
        for(int c = 0; c + 1 < board.columns; ++c) {
            smallest = std::min<double>(smallest, cv::norm(corners[r * board.columns + c + 1] - corners[r * board.columns + c]));
        }
    }
    // Spacing of 30 pixels gives a half-width of 10. The clamp keeps enough pixels to refine on
    // small boards and limits the work on large ones: 60 pixels would give 20 and is cut to 11.
    const int half = std::clamp(static_cast<int>(smallest / 3), 2, 11);
    cv::cornerSubPix(gray, corners, cv::Size(half, half), cv::Size(-1, -1), cv::TermCriteria(cv::TermCriteria::EPS + cv::TermCriteria::COUNT, 40, 0.01));

    // A board seen from the front has x along a row and y down the columns turning clockwise in the image (y down).
    const cv::Point2f along = corners[1] - corners[0], down = corners[board.columns] - corners[0];
    // A negative cross product means the corners run mirrored. Reversing each row swaps left and
    // right and restores the handedness.
    if(along.x * down.y - along.y * down.x < 0) {
        for(int r = 0; r < board.rows; ++r) std::reverse(corners.begin() + r * board.columns, corners.begin() + (r + 1) * board.columns);
    }
    // The square between the first four corners is dark, its neighbour along the row light; else the detection is turned.
    namespace cb = calibration_board;
    // Reversing the whole list is a half turn and keeps the handedness, so this must follow the
    // mirror correction, which changes which squares are the first two.
    if(cb::squareLevel(gray, corners, board.columns, 0, 0) > cb::squareLevel(gray, corners, board.columns, 1, 0)) std::reverse(corners.begin(), corners.end());
    return corners;
}

// The result maps board coordinates to camera coordinates, with the translation in centimetres
// like the board's points. The corners must be in the order detectChessboard() returns.
cv::Matx44d boardPose(const std::vector<cv::Point2f>& corners, const ChessboardSpec& board, const cv::Matx33d& cameraMatrix, const cv::Mat& distortion) {
    cv::Vec3d rvec, tvec;
    if(!cv::solvePnP(chessboardCorners(board), corners, cameraMatrix, distortion, rvec, tvec)) throw std::runtime_error("The board's pose could not be solved");
    cv::Matx33d r;
    cv::Rodrigues(rvec, r);
    cv::Matx44d t = cv::Matx44d::eye();
    for(int i = 0; i < 3; ++i) {
        for(int j = 0; j < 3; ++j) t(i, j) = r(i, j);
        t(i, 3) = tvec[i];
    }
    return t;
}

// Averages translations directly. A sum of rotations is generally no rotation, so it is projected
// onto the nearest one through its singular value decomposition. No transforms give the identity.
cv::Matx44d meanTransform(const std::vector<cv::Matx44d>& transforms) {
    if(transforms.empty()) return cv::Matx44d::eye();
    cv::Matx33d sum = cv::Matx33d::zeros();
    cv::Vec3d translation(0, 0, 0);
    for(const auto& t : transforms) {
        for(int i = 0; i < 3; ++i) {
            for(int j = 0; j < 3; ++j) sum(i, j) += t(i, j);
            translation[i] += t(i, 3);
        }
    }
    cv::Mat w, u, vt;
    cv::SVD::compute(cv::Mat(sum), w, u, vt);
    cv::Mat r = u * vt;
    if(cv::determinant(r) < 0) {
        // A negative determinant means a reflection. Flipping the direction of the smallest
        // singular value, the last column, gives the nearest proper rotation; col() is a view, so
        // this changes u itself.
        u.col(2) *= -1;
        r = u * vt;
    }
    cv::Matx44d out = cv::Matx44d::eye();
    for(int i = 0; i < 3; ++i) {
        for(int j = 0; j < 3; ++j) out(i, j) = r.at<double>(i, j);
        out(i, 3) = translation[i] / static_cast<double>(transforms.size());
    }
    return out;
}

}  // namespace vnt::calibration
