#pragma once

#include <array>
#include <vector>

#include "vantrel/core/common/Point3f.hpp"

// Small dense-matrix helpers for calibration and image geometry, single precision.

namespace vnt::matrix {

using Matrix3f = std::array<std::array<float, 3>, 3>;

Matrix3f identity3();
/// Row-major product a * b.
Matrix3f multiply(const Matrix3f& a, const Matrix3f& b);
/// The inverse of a 3x3 matrix. @throws std::runtime_error when it is singular
Matrix3f getMatrixInverse(const Matrix3f& matrix);
/// The inverse of a square matrix given as rows. @throws std::invalid_argument when it is not
/// square, std::runtime_error when it is singular
std::vector<std::vector<float>> getMatrixInverse(const std::vector<std::vector<float>>& matrix);
/// Row-major product of two matrices given as rows. @throws std::invalid_argument on mismatched shapes
std::vector<std::vector<float>> multiply(const std::vector<std::vector<float>>& a, const std::vector<std::vector<float>>& b);

/**
 * Applies a homogeneous transformation (4x4, or the top 3x4 part of one) to a
 * point: p' = R p + t.
 * @throws std::invalid_argument when the matrix is not 4x4 or 3x4
 */
Point3f transformPoint3f(const std::vector<std::vector<float>>& transformation, const Point3f& point);

}  // namespace vnt::matrix
