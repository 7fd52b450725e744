/*
 * Multiplies and inverts matrices, held as 3x3 arrays or as nested vectors, and applies a
 * transform to a point. Arithmetic runs in double and is narrowed to float at the end to limit
 * rounding loss. The vector versions check shapes first and throw std::invalid_argument on a
 * mismatch, and the 3x3 inverse delegates to the vector one.
 */
#include "vantrel/core/common/Matrix.hpp"

#include <cmath>
#include <stdexcept>
#include <string>

namespace vnt::matrix {

Matrix3f identity3() {
    // The braces zero the array, so only the diagonal needs writing.
    Matrix3f m{};
    for(int i = 0; i < 3; i++) m[i][i] = 1.0f;
    return m;
}

Matrix3f multiply(const Matrix3f& a, const Matrix3f& b) {
    Matrix3f result{};
    for(int i = 0; i < 3; i++) {
        for(int j = 0; j < 3; j++) {
            double sum = 0.0;
            for(int k = 0; k < 3; k++) sum += static_cast<double>(a[i][k]) * b[k][j];
            result[i][j] = static_cast<float>(sum);
        }
    }
    return result;
}

Matrix3f getMatrixInverse(const Matrix3f& m) {
    std::vector<std::vector<float>> rows(3, std::vector<float>(3));
    for(int i = 0; i < 3; i++)
        for(int j = 0; j < 3; j++) rows[i][j] = m[i][j];
    auto inverse = getMatrixInverse(rows);
    Matrix3f result{};
    for(int i = 0; i < 3; i++)
        for(int j = 0; j < 3; j++) result[i][j] = inverse[i][j];
    return result;
}

// Reduces [matrix | I] until the left half is the identity; the right half is then the inverse. An
// empty matrix passes the checks and gives an empty result.
std::vector<std::vector<float>> getMatrixInverse(const std::vector<std::vector<float>>& matrix) {
    const std::size_t n = matrix.size();
    for(const auto& row : matrix) {
        if(row.size() != n) throw std::invalid_argument("Matrix to invert must be square");
    }
    // Gauss-Jordan elimination with partial pivoting, in double precision.
    std::vector<std::vector<double>> a(n, std::vector<double>(2 * n, 0.0));
    for(std::size_t i = 0; i < n; i++) {
        for(std::size_t j = 0; j < n; j++) a[i][j] = matrix[i][j];
        a[i][n + i] = 1.0;
    }
    for(std::size_t col = 0; col < n; col++) {
        // The largest entry left in the column becomes the pivot. For {{0, 1}, {1, 0}} this swaps
        // the rows first, where dividing by the leading 0 would fail.
        std::size_t pivot = col;
        for(std::size_t r = col + 1; r < n; r++) {
            if(std::fabs(a[r][col]) > std::fabs(a[pivot][col])) pivot = r;
        }
        // Written as a negated comparison so that a NaN pivot throws too. The bound is absolute
        // and does not scale with the size of the entries.
        if(!(std::fabs(a[pivot][col]) > 1e-12)) throw std::runtime_error("Matrix is singular and cannot be inverted");
        std::swap(a[col], a[pivot]);
        // Copied because the next loop overwrites a[col][col] while it is still dividing the row.
        const double p = a[col][col];
        for(auto& value : a[col]) value /= p;
        for(std::size_t r = 0; r < n; r++) {
            if(r == col) continue;
            const double factor = a[r][col];
            if(factor == 0.0) continue;
            for(std::size_t c = 0; c < 2 * n; c++) a[r][c] -= factor * a[col][c];
        }
    }
    std::vector<std::vector<float>> inverse(n, std::vector<float>(n));
    for(std::size_t i = 0; i < n; i++)
        for(std::size_t j = 0; j < n; j++) inverse[i][j] = static_cast<float>(a[i][n + j]);
    return inverse;
}

std::vector<std::vector<float>> multiply(const std::vector<std::vector<float>>& a, const std::vector<std::vector<float>>& b) {
    const std::size_t inner = b.size();
    // An empty b has no row to measure, so cols is 0, and the check below then lets through only
    // rows of a that are empty as well.
    const std::size_t cols = inner == 0 ? 0 : b[0].size();
    for(const auto& row : b) {
        if(row.size() != cols) throw std::invalid_argument("Matrix rows must have equal lengths");
    }
    for(const auto& row : a) {
        if(row.size() != inner) throw std::invalid_argument("Matrix shapes do not match for multiplication");
    }
    std::vector<std::vector<float>> result(a.size(), std::vector<float>(cols));
    for(std::size_t i = 0; i < a.size(); i++) {
        for(std::size_t j = 0; j < cols; j++) {
            double sum = 0.0;
            for(std::size_t k = 0; k < inner; k++) sum += static_cast<double>(a[i][k]) * b[k][j];
            result[i][j] = static_cast<float>(sum);
        }
    }
    return result;
}

// Treats p as having a fourth coordinate of 1, so the last column is added in full. A fourth row
// must have the right length but is not used, and no perspective division takes place.
Point3f transformPoint3f(const std::vector<std::vector<float>>& t, const Point3f& p) {
    // The row count is tested first, so short-circuiting keeps the t[0] to t[3] accesses in range.
    const bool shaped = (t.size() == 4 || t.size() == 3) && t[0].size() == 4 && t[1].size() == 4 && t[2].size() == 4
                        && (t.size() == 3 || t[3].size() == 4);
    if(!shaped) throw std::invalid_argument("Transformation matrix must be 4x4 (or 3x4)");
    Point3f result;
    float* out[3] = {&result.x, &result.y, &result.z};
    for(int i = 0; i < 3; i++) {
        *out[i] = static_cast<float>(static_cast<double>(t[i][0]) * p.x + static_cast<double>(t[i][1]) * p.y + static_cast<double>(t[i][2]) * p.z
                                     + t[i][3]);
    }
    return result;
}

}  // namespace vnt::matrix
