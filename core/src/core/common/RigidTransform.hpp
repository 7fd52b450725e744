// Rigid transformations shared by the calibration handlers.
#pragma once

#include <cmath>
#include <vector>

#include <opencv2/core.hpp>

namespace vnt::rigid {

/// Inverse of a rigid transformation [R | t]: [R^T | -R^T t].
inline cv::Matx44d inverse(const cv::Matx44d& t) {
    cv::Matx44d out = cv::Matx44d::eye();
    for(int i = 0; i < 3; ++i) {
        for(int j = 0; j < 3; ++j) out(i, j) = t(j, i);
    }
    for(int i = 0; i < 3; ++i) out(i, 3) = -(out(i, 0) * t(0, 3) + out(i, 1) * t(1, 3) + out(i, 2) * t(2, 3));
    return out;
}

/// True for a finite, proper 3x3 rotation matrix (orthonormal within 1e-3, determinant 1).
inline bool isRotation(const std::vector<std::vector<float>>& m) {
    if(m.size() != 3) return false;
    cv::Matx33d r;
    for(int i = 0; i < 3; ++i) {
        if(m[i].size() != 3) return false;
        for(int j = 0; j < 3; ++j) {
            if(!std::isfinite(m[i][j])) return false;
            r(i, j) = m[i][j];
        }
    }
    return cv::norm(r * r.t() - cv::Matx33d::eye()) < 1e-3 && std::abs(cv::determinant(r) - 1.0) < 1e-3;
}

}  // namespace vnt::rigid
