/*
 * Maps points in the camera frame, with z pointing forward, to model-specific plane coordinates
 * and back to rays. The constructor checks the model and loads its coefficients; project() and
 * unproject() then choose a formula by model and by whether any coefficient is non-zero. Where
 * distortion has no closed inverse, Newton's method solves it and the result is checked against
 * the forward formula. Both directions return an empty optional when there is no valid answer.
 * Focal length and principal point are not applied here.
 */
#include "vantrel/messages/image/CameraProjection.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

namespace vnt {

namespace {

constexpr int kMaxIterations = 50;
// Equals a residual of 1e-13, far tighter than kAccepted, so a solve that stalls on rounding just
// short of it is still accepted.
constexpr double kConverged = 1e-26;  // squared residual at which Newton stops
constexpr double kAccepted = 1e-9;    // residual below which a solution counts

// Divisor that takes a distorted radius to the undistorted one. With k[0] = 0.1 and the rest zero,
// a distorted radius of 0.5 gives 1.025 and so an undistorted radius of about 0.488.
double radialDivisionFactor(const std::array<double, 14>& k, double r2) {
    return 1.0 + r2 * (k[0] + r2 * (k[1] + r2 * k[2]));
}

// Kannala-Brandt: distorted angle of an angle from the axis.
double fisheyeAngle(const std::array<double, 14>& k, double theta) {
    const double t2 = theta * theta;
    return theta * (1.0 + t2 * (k[0] + t2 * (k[1] + t2 * (k[2] + t2 * k[3]))));
}

// Derivative of fisheyeAngle(). While it is positive the distorted angle still grows with the true
// one, so the mapping can be inverted.
double fisheyeAngleSlope(const std::array<double, 14>& k, double theta) {
    const double t2 = theta * theta;
    return 1.0 + t2 * (3.0 * k[0] + t2 * (5.0 * k[1] + t2 * (7.0 * k[2] + t2 * 9.0 * k[3])));
}

}  // namespace

CameraProjection::CameraProjection(CameraModel model, std::vector<float> coefficients) : model(model) {
    switch(model) {
        case CameraModel::Perspective:
        case CameraModel::Fisheye:
        case CameraModel::RadialDivision:
        case CameraModel::Equirectangular:
        case CameraModel::Cylindrical:
            break;
        default:
            throw std::runtime_error("Unknown camera model " + std::to_string(static_cast<int>(model)));
    }
    // These two models have no distortion, so coefficients passed for them are ignored.
    if(model == CameraModel::Equirectangular || model == CameraModel::Cylindrical) return;
    const std::size_t used = model == CameraModel::Perspective ? 14 : model == CameraModel::Fisheye ? 4
                                                                                                    : 3;
    for(std::size_t i = 0; i < coefficients.size() && i < used; ++i) {
        k[i] = coefficients[i];
        // Only a non-zero coefficient counts, so a list of zeros takes the same direct path as an
        // empty one.
        if(k[i] != 0.0) distorted = true;
    }
    // distortPlane() does not use these two entries, so they are refused here and not silently
    // dropped.
    if(model == CameraModel::Perspective && (k[12] != 0.0 || k[13] != 0.0)) {
        throw std::runtime_error("Perspective distortion with a tilted sensor (taux, tauy) is not supported");
    }
}

// True where undistorted points lie on the plane z = 1. A fisheye model without coefficients
// qualifies because project() then falls back to plain x / z and y / z.
bool CameraProjection::isPinhole() const {
    return model == CameraModel::Perspective || model == CameraModel::RadialDivision
           || (model == CameraModel::Fisheye && !distorted);
}

std::array<double, 2> CameraProjection::distortPlane(double x, double y) const {
    const double r2 = x * x + y * y;
    const double r4 = r2 * r2;
    const double r6 = r4 * r2;
    // The coefficients follow OpenCV's order, which is why the third radial term is k[4] and the
    // tangential pair k[2] and k[3] sits between.
    const double radial = (1.0 + k[0] * r2 + k[1] * r4 + k[4] * r6) / (1.0 + k[5] * r2 + k[6] * r4 + k[7] * r6);
    const double xd = x * radial + 2.0 * k[2] * x * y + k[3] * (r2 + 2.0 * x * x) + k[8] * r2 + k[9] * r4;
    const double yd = y * radial + k[2] * (r2 + 2.0 * y * y) + 2.0 * k[3] * x * y + k[10] * r2 + k[11] * r4;
    return {xd, yd};
}

std::optional<std::array<double, 2>> CameraProjection::project(double x, double y, double z) const {
    if(!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) return std::nullopt;
    switch(model) {
        case CameraModel::Equirectangular: {
            const double norm = std::sqrt(x * x + y * y + z * z);
            if(!(norm > 0.0)) return std::nullopt;
            // Longitude and latitude in radians: the point (1, 0, 1) gives (pi/4, 0).
            return std::array<double, 2>{std::atan2(x, z), std::asin(y / norm)};
        }
        case CameraModel::Cylindrical: {
            const double radius = std::hypot(x, z);
            if(!(radius > 0.0)) return std::nullopt;
            return std::array<double, 2>{std::atan2(x, z), y / radius};
        }
        case CameraModel::Fisheye:
            if(distorted) {
                const double rho = std::hypot(x, y);
                // atan2 also yields angles above 90 degrees, so a point behind the plane z = 0 can
                // still be projected.
                const double theta = std::atan2(rho, z);
                // Beyond the angle where the distortion turns back the lens sees nothing.
                if(fisheyeAngleSlope(k, theta) <= 0.0) return std::nullopt;
                // Handled apart because the scale below divides by rho. Straight ahead is the
                // centre; straight behind has no defined direction in the image.
                if(rho == 0.0) {
                    if(!(z > 0.0)) return std::nullopt;
                    return std::array<double, 2>{0.0, 0.0};
                }
                const double scale = fisheyeAngle(k, theta) / rho;
                return std::array<double, 2>{x * scale, y * scale};
            }
            break;
        default:
            break;
    }
    if(!(z > 0.0)) return std::nullopt;
    const double px = x / z;
    const double py = y / z;
    if(!distorted) return std::array<double, 2>{px, py};
    if(model == CameraModel::Perspective) return distortPlane(px, py);

    // Radial division: find the distorted radius rd with rd / factor(rd) = ru.
    const double ru = std::hypot(px, py);
    if(ru == 0.0) return std::array<double, 2>{0.0, 0.0};
    double rd = ru;
    for(int i = 0; i < kMaxIterations; ++i) {
        const double f = rd / radialDivisionFactor(k, rd * rd) - ru;
        if(f * f < kConverged) break;
        // The step grows with the radius so that it is not lost to rounding at large values.
        const double h = 1e-7 * std::max(1.0, rd);
        const double slope = ((rd + h) / radialDivisionFactor(k, (rd + h) * (rd + h)) - (rd - h) / radialDivisionFactor(k, (rd - h) * (rd - h)))
                             / (2.0 * h);
        if(!(std::fabs(slope) > 0.0)) return std::nullopt;
        rd -= f / slope;
    }
    const double factor = radialDivisionFactor(k, rd * rd);
    // Rejects a solve that ran out of iterations or landed on a branch with a negative radius or
    // divisor.
    if(!(factor > 0.0) || !(rd >= 0.0) || std::fabs(rd / factor - ru) > kAccepted) return std::nullopt;
    return std::array<double, 2>{px * rd / ru, py * rd / ru};
}

// Returns a ray whose length depends on the model: unit length for equirectangular and distorted
// fisheye, z = 1 for the plane models.
std::optional<std::array<double, 3>> CameraProjection::unproject(double u, double v) const {
    if(!std::isfinite(u) || !std::isfinite(v)) return std::nullopt;
    switch(model) {
        case CameraModel::Equirectangular:
            if(std::fabs(v) > std::numbers::pi / 2) return std::nullopt;
            return std::array<double, 3>{std::cos(v) * std::sin(u), std::sin(v), std::cos(v) * std::cos(u)};
        case CameraModel::Cylindrical:
            return std::array<double, 3>{std::sin(u), v, std::cos(u)};
        case CameraModel::Fisheye:
            if(distorted) {
                const double thetaD = std::hypot(u, v);
                if(thetaD == 0.0) return std::array<double, 3>{0.0, 0.0, 1.0};
                double theta = thetaD;
                for(int i = 0; i < kMaxIterations; ++i) {
                    const double f = fisheyeAngle(k, theta) - thetaD;
                    if(f * f < kConverged) break;
                    const double slope = fisheyeAngleSlope(k, theta);
                    if(!(slope > 0.0)) return std::nullopt;
                    theta -= f / slope;
                }
                // Newton can settle on a root past the turning point, so angle, slope and residual
                // are all checked again.
                if(!(theta >= 0.0) || theta >= std::numbers::pi || fisheyeAngleSlope(k, theta) <= 0.0
                   || std::fabs(fisheyeAngle(k, theta) - thetaD) > kAccepted) {
                    return std::nullopt;
                }
                const double s = std::sin(theta) / thetaD;
                return std::array<double, 3>{u * s, v * s, std::cos(theta)};
            }
            return std::array<double, 3>{u, v, 1.0};
        case CameraModel::RadialDivision: {
            const double factor = radialDivisionFactor(k, u * u + v * v);
            if(!(factor > 0.0)) return std::nullopt;
            return std::array<double, 3>{u / factor, v / factor, 1.0};
        }
        default:
            break;
    }
    if(!distorted) return std::array<double, 3>{u, v, 1.0};

    // Brown-Conrady: Newton's method on distortPlane(p) = (u, v), starting at the distorted point.
    double x = u;
    double y = v;
    for(int i = 0; i < kMaxIterations; ++i) {
        const auto d = distortPlane(x, y);
        const double ex = d[0] - u;
        const double ey = d[1] - v;
        if(ex * ex + ey * ey < kConverged) break;
        const double h = 1e-7;
        const auto dxp = distortPlane(x + h, y);
        const auto dxm = distortPlane(x - h, y);
        const auto dyp = distortPlane(x, y + h);
        const auto dym = distortPlane(x, y - h);
        // Central differences give the Jacobian: a and b are the changes of the distorted x along
        // x and y, c and e those of the distorted y.
        const double a = (dxp[0] - dxm[0]) / (2 * h);
        const double b = (dyp[0] - dym[0]) / (2 * h);
        const double c = (dxp[1] - dxm[1]) / (2 * h);
        const double e = (dyp[1] - dym[1]) / (2 * h);
        const double det = a * e - b * c;
        // A nearly singular Jacobian would throw the next step far away.
        if(!(std::fabs(det) > 1e-15)) return std::nullopt;
        x -= (e * ex - b * ey) / det;
        y -= (a * ey - c * ex) / det;
    }
    // Evaluated again because the loop may have ended right after a step whose residual was not
    // measured.
    const auto d = distortPlane(x, y);
    if(!std::isfinite(x) || !std::isfinite(y) || std::hypot(d[0] - u, d[1] - v) > kAccepted) return std::nullopt;
    return std::array<double, 3>{x, y, 1.0};
}

}  // namespace vnt
