/*
 * Joins images from two or more cameras into one, on a panorama surface or on a plane. With
 * calibration, every output pixel becomes a ray or a plane point, the cameras look up where they
 * see it, and blend averages the samples; these maps are made for the first group and reused.
 * Without calibration, a stitcher registers the images from their content and may need several
 * groups. The node's loop feeds synchronised groups to the composer, clears it on request and
 * sends the image, with source masks where linked.
 */
#include "vantrel/nodes/processing/Stitching.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>

#include <fmt/format.h>
#include <opencv2/imgproc.hpp>

#include "nodes/VisionLibrary.hpp"
#include "vantrel/core/ImageLimits.hpp"
#include "vantrel/messages/image/FrameConversion.hpp"

namespace vnt {

namespace stitching_composer {

using Vec3 = std::array<double, 3>;
using Mat3 = std::array<double, 9>;

Vec3 times(const Mat3& m, const Vec3& v) {
    return {m[0] * v[0] + m[1] * v[1] + m[2] * v[2], m[3] * v[0] + m[4] * v[1] + m[5] * v[2], m[6] * v[0] + m[7] * v[1] + m[8] * v[2]};
}

// For a rotation the transpose is the inverse, which project uses to go from the common frame back
// to the camera.
Mat3 transposed(const Mat3& m) {
    return {m[0], m[3], m[6], m[1], m[4], m[7], m[2], m[5], m[8]};
}

Mat3 fromFloat(const matrix::Matrix3f& m) {
    return {m[0][0], m[0][1], m[0][2], m[1][0], m[1][1], m[1][2], m[2][0], m[2][1], m[2][2]};
}

double dot(const Vec3& a, const Vec3& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// One input camera: pixels from camera directions, and its pose in the common frame (millimetres).
struct Camera {
    Mat3 intrinsics;  // image pixels from camera coordinates (transformation included)
    Mat3 rotation;    // camera to common frame
    Vec3 centre;      // camera centre in the common frame
    int width = 0;
    int height = 0;

    // The pixel of a common-frame direction from the camera centre, when the camera sees it.
    bool project(const Vec3& direction, double& x, double& y) const {
        // Only the direction is turned into the camera's axes; the camera's position must already
        // be accounted for by the caller.
        const Vec3 local = times(transposed(rotation), direction);
        // At or behind the camera's own plane the division below would give an infinite or a
        // mirrored pixel.
        if(local[2] <= 1e-9) return false;
        const Vec3 p = times(intrinsics, local);
        x = p[0] / p[2];
        y = p[1] / p[2];
        // The far edges are excluded: with a width of 640, x may reach 639.9 but not 640.
        return x >= 0 && y >= 0 && x < width && y < height;
    }
};

Camera cameraOf(const ImgFrame& frame) {
    const ImgTransformation t = frame.getTransformation();
    const auto [w, h] = t.getSize();
    // A transformation of size zero is taken as a sign that the frame carries no calibration.
    if(w == 0 || h == 0) throw std::runtime_error("Stitching: an input frame carries no transformation (no calibration to compose from)");
    Camera camera;
    camera.width = static_cast<int>(w);
    camera.height = static_cast<int>(h);
    camera.intrinsics = fromFloat(t.getIntrinsicMatrix());
    // Millimetres are the unit of all the geometry that follows, so plane, range and view are
    // converted to match.
    const auto m = t.getExtrinsics().getTransformationMatrix(false, LengthUnit::MILLIMETER);
    // The upper-left 3x3 block turns camera axes into the common frame, and the last column is the
    // camera's centre there.
    camera.rotation = {m[0][0], m[0][1], m[0][2], m[1][0], m[1][1], m[1][2], m[2][0], m[2][1], m[2][2]};
    camera.centre = {m[0][3], m[1][3], m[2][3]};
    return camera;
}

// Weight of a pixel in blending: its distance to the nearest image border, at least a little.
double borderWeight(const Camera& camera, double x, double y) {
    // In a 100 x 80 image the point (30, 10) weighs 10, its distance to the top. The minimum of
    // 0.5 keeps a seen pixel above zero, because the masks and keepFirstSource read a weight of 0
    // as not seen.
    return std::max(0.5, std::min({x, y, camera.width - x, camera.height - y}));
}

Mat3 inverseOf(const Mat3& m) {
    const cv::Matx33d inverse = cv::Matx33d(m.data()).inv();
    return {inverse(0, 0), inverse(0, 1), inverse(0, 2), inverse(1, 0), inverse(1, 1), inverse(1, 2), inverse(2, 0), inverse(2, 1), inverse(2, 2)};
}

// Directions (common frame) of a grid of pixels over a camera's image, border included.
std::vector<Vec3> viewingDirections(const Camera& c, int steps) {
    // Pixels go through the inverse intrinsics to camera coordinates and then through the
    // rotation; the directions are not scaled to unit length.
    const Mat3 inverse = inverseOf(c.intrinsics);
    std::vector<Vec3> directions;
    // The loops include both ends, so 8 steps give 9 x 9 = 81 directions and the image's edges,
    // which usually set the extent, are among them.
    for(int j = 0; j <= steps; ++j) {
        for(int i = 0; i <= steps; ++i) {
            directions.push_back(times(c.rotation, times(inverse, Vec3{i * c.width / double(steps), j * c.height / double(steps), 1})));
        }
    }
    return directions;
}

// The rays of the output: a start point and a direction per output pixel.
using RayOfPixel = std::function<bool(double, double, Vec3&, Vec3&)>;
// The pixel of a camera that sees a ray, when it sees it.
using PixelOfRay = std::function<bool(const Camera&, const Vec3&, const Vec3&, double&, double&)>;

// Per input: where each output pixel comes from (-1: nowhere), and its blending weight.
struct Maps {
    int width = 0;
    int height = 0;
    // The cameras and the three lists of matrices share one index, the input's number, so frames
    // must come in the same order every time.
    std::vector<Camera> cameras;
    std::vector<cv::Mat> mapX, mapY, weight;
    ImgTransformation transformation;
};

void fillMaps(Maps& made, const RayOfPixel& ray, const PixelOfRay& lookup) {
    // Every input starts as unseen everywhere: coordinates of -1 and a weight of 0. The loop below
    // overwrites just the pixels a camera sees.
    for(std::size_t i = 0; i < made.cameras.size(); ++i) {
        made.mapX.emplace_back(made.height, made.width, CV_32F, cv::Scalar(-1));
        made.mapY.emplace_back(made.height, made.width, CV_32F, cv::Scalar(-1));
        made.weight.emplace_back(made.height, made.width, CV_32F, cv::Scalar(0));
    }
    for(int y = 0; y < made.height; ++y) {
        for(int x = 0; x < made.width; ++x) {
            Vec3 origin, direction;
            // The ray passes through the pixel's centre, hence the 0.5. When there is no ray, the
            // pixel stays unseen in all inputs.
            if(!ray(x + 0.5, y + 0.5, origin, direction)) continue;
            for(std::size_t i = 0; i < made.cameras.size(); ++i) {
                double px = 0, py = 0;
                if(!lookup(made.cameras[i], origin, direction, px, py)) continue;
                // cv::remap counts pixels by index, with centres at whole numbers, so the
                // continuous position 0.5 becomes 0.
                made.mapX[i].at<float>(y, x) = static_cast<float>(px - 0.5);
                made.mapY[i].at<float>(y, x) = static_cast<float>(py - 0.5);
                made.weight[i].at<float>(y, x) = static_cast<float>(borderWeight(made.cameras[i], px, py));
            }
        }
    }
}

Vec3 meanCentreOf(const std::vector<Camera>& cameras) {
    // The sum is divided term by term, so an empty list gives zero without a division.
    Vec3 mean{0, 0, 0};
    for(const auto& c : cameras)
        for(int i = 0; i < 3; ++i) mean[i] += c.centre[i] / static_cast<double>(cameras.size());
    return mean;
}

// A panorama surface of the chosen model around the mean camera centre, spanning the inputs' views.
void preparePanorama(Maps& made, const StitchingProperties& settings, const ImgFrame& first) {
    // The panorama has a single viewpoint, the mean of the camera centres.
    const Vec3 meanCentre = meanCentreOf(made.cameras);
    double focal = 0;
    // The mean horizontal focal length sets the resolution in pixels per unit of surface: 500
    // pixels over a span of 2 radians make 1000 columns.
    for(const auto& c : made.cameras) focal += c.intrinsics[0] / static_cast<double>(made.cameras.size());
    const CameraModel model = settings.cameraModel;
    // Angles (or plane coordinates) of a direction on the panorama surface.
    const auto toSurface = [model](const Vec3& d, double& u, double& v) {
        if(model == CameraModel::Perspective) {
            // A flat panorama cannot show directions at or behind its plane, so these do not count
            // towards the extent.
            if(d[2] <= 1e-9) return false;
            u = d[0] / d[2];
            v = d[1] / d[2];
            return true;
        }
        // The angle about the vertical axis: 0 is straight ahead along z, and positive values turn
        // towards x.
        u = std::atan2(d[0], d[2]);
        const double horizontal = std::hypot(d[0], d[2]);
        // A cylinder stores height and a sphere stores the elevation angle: at 45 degrees v is 1
        // on the cylinder and about 0.785 on the sphere.
        v = model == CameraModel::Cylindrical ? d[1] / horizontal : std::atan2(d[1], horizontal);
        return true;
    };
    // The bounds start inverted, so a minimum that is still infinite afterwards shows that no
    // direction reached the surface.
    double minU = INFINITY, maxU = -INFINITY, minV = INFINITY, maxV = -INFINITY;
    for(const auto& c : made.cameras) {
        for(const Vec3& d : viewingDirections(c, 8)) {
            double u = 0, v = 0;
            if(!toSurface(d, u, v)) continue;
            minU = std::min(minU, u), maxU = std::max(maxU, u), minV = std::min(minV, v), maxV = std::max(maxV, v);
        }
    }
    if(!std::isfinite(minU) || !std::isfinite(minV)) throw std::runtime_error("Stitching: the inputs see nothing of the panorama surface");
    const double w = std::ceil((maxU - minU) * focal), h = std::ceil((maxV - minV) * focal);
    // Tested as doubles, before the casts to int. The area has its own limit: 12000 x 9000 is
    // 1.08e8 pixels and is refused even if both sides are allowed.
    if(w < 1 || h < 1 || w > settings.maxPanoramaWidth || h > settings.maxPanoramaHeight || w * h > 1e8 || w > MAX_IMAGE_SIDE || h > MAX_IMAGE_SIDE) {
        throw std::runtime_error(fmt::format("Stitching: the panorama would be {} x {} pixels, outside the allowed size", w, h));
    }
    made.width = static_cast<int>(w);
    made.height = static_cast<int>(h);
    // The pixel position of u = 0 and v = 0: with minU at -1 and a focal length of 500, cx is 500
    // and column 0 maps back to -1.
    const double cx = -minU * focal, cy = -minV * focal;
    // The inverse of toSurface, model by model; the two must change together, or the extent would
    // no longer match the rays.
    const RayOfPixel ray = [=](double x, double y, Vec3& origin, Vec3& direction) {
        const double u = (x - cx) / focal, v = (y - cy) / focal;
        origin = meanCentre;
        if(model == CameraModel::Perspective) {
            direction = {u, v, 1};
        } else if(model == CameraModel::Cylindrical) {
            direction = {std::sin(u), v, std::cos(u)};
        } else {
            direction = {std::sin(u) * std::cos(v), std::sin(v), std::cos(u) * std::cos(v)};
        }
        return true;
    };
    // The lookup ignores the ray's start and compares directions only, so the distance between the
    // camera centres plays no part in where a pixel is found.
    fillMaps(made, ray, [](const Camera& c, const Vec3&, const Vec3& direction, double& px, double& py) { return c.project(direction, px, py); });
    Extrinsics extrinsics = first.getTransformation().getExtrinsics();
    // The identity rotation gives the panorama the axes of the common frame, and the mean camera
    // centre is its position.
    extrinsics.setTransformationMatrix({{1, 0, 0, static_cast<float>(meanCentre[0])},
                                        {0, 1, 0, static_cast<float>(meanCentre[1])},
                                        {0, 0, 1, static_cast<float>(meanCentre[2])},
                                        {0, 0, 0, 1}},
                                       LengthUnit::MILLIMETER);
    matrix::Matrix3f k{{{static_cast<float>(focal), 0, static_cast<float>(cx)}, {0, static_cast<float>(focal), static_cast<float>(cy)}, {0, 0, 1}}};
    made.transformation = ImgTransformation(made.width, made.height, k, model, {}, extrinsics);
}

// The plane in millimetres with a unit normal.
struct PlaneMm {
    Vec3 point;
    Vec3 normal;
};

PlaneMm planeOf(const StitchingProperties::Plane& plane) {
    // The factor for one unit is applied to the point alone; the normal is a direction and has no
    // unit.
    const double toMm = convertLength(1.0f, plane.unit, LengthUnit::MILLIMETER);
    PlaneMm result{{plane.point.x * toMm, plane.point.y * toMm, plane.point.z * toMm}, {plane.normal.x, plane.normal.y, plane.normal.z}};
    // With a normal of length 1, a dot product with it is a distance in millimetres; (0, 0, 2)
    // becomes (0, 0, 1).
    const double length = std::sqrt(dot(result.normal, result.normal));
    if(length == 0) throw std::runtime_error("Stitching: the plane's normal is zero");
    for(double& n : result.normal) n /= length;
    return result;
}

// Where a ray from `from` along `direction` meets the plane, ahead of it.
bool meetPlane(const PlaneMm& plane, const Vec3& from, const Vec3& direction, Vec3& onPlane) {
    const double denominator = dot(direction, plane.normal);
    // A ray almost parallel to the plane would meet it at an unbounded distance.
    if(std::abs(denominator) < 1e-12) return false;
    // s counts in lengths of the direction, which need not be 1: from the origin along (0.1, 0,
    // 1), the plane z = 1000 is met at s = 1000, in the point (100, 0, 1000).
    const double s = dot(Vec3{plane.point[0] - from[0], plane.point[1] - from[1], plane.point[2] - from[2]}, plane.normal) / denominator;
    // Zero or a negative value means that the plane lies at or behind the start.
    if(s <= 0) return false;
    onPlane = {from[0] + s * direction[0], from[1] + s * direction[1], from[2] + s * direction[2]};
    return true;
}

// Whether a camera may paint a point of the plane: within range, seen steeply enough.
bool usableOnPlane(const Camera& c, const PlaneMm& plane, const Vec3& onPlane, double maxRange, double minSine, Vec3& toPoint) {
    // Also a result for the caller, who uses it as the viewing direction or takes its length as
    // the distance.
    toPoint = {onPlane[0] - c.centre[0], onPlane[1] - c.centre[1], onPlane[2] - c.centre[2]};
    const double distance = std::sqrt(dot(toPoint, toPoint));
    // A distance of zero is refused here because the next line divides by it.
    if(distance <= 0 || distance > maxRange) return false;
    // This ratio is the sine of the angle between the ray and the plane: a camera 1000 mm above
    // it, looking at a point 2000 mm away, gives 0.5, which is 30 degrees. The absolute value
    // makes both sides of the plane equal.
    return std::abs(dot(toPoint, plane.normal)) / distance >= minSine;
}

Vec3 cross(const Vec3& a, const Vec3& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// The view of the plane computed from the geometry alone (see the class documentation).
StitchingProperties::VirtualCamera automaticView(const std::vector<Camera>& cameras, const PlaneMm& plane, const StitchingProperties& settings,
                                                 double maxRange, double minSine) {
    const Vec3 meanCentre = meanCentreOf(cameras);
    // The signed distance of the mean camera centre from the plane; its sign tells on which side
    // the cameras are.
    const double side = dot(Vec3{meanCentre[0] - plane.point[0], meanCentre[1] - plane.point[1], meanCentre[2] - plane.point[2]}, plane.normal);
    // The view looks at the plane from the inputs' side.
    const Vec3 zAxis = side >= 0 ? Vec3{-plane.normal[0], -plane.normal[1], -plane.normal[2]} : plane.normal;
    // Its x axis: the first input's x axis laid onto the plane (else any direction in it).
    Vec3 xAxis{cameras.front().rotation[0], cameras.front().rotation[3], cameras.front().rotation[6]};
    // Removing the part along zAxis leaves the part that lies in the plane.
    const double along = dot(xAxis, zAxis);
    for(int i = 0; i < 3; ++i) xAxis[i] -= along * zAxis[i];
    // Nothing is left when the camera's x axis is parallel to the normal. The substitute is built
    // from a fixed axis that is not close to zAxis, so the cross product cannot vanish.
    if(dot(xAxis, xAxis) < 1e-12) xAxis = std::abs(zAxis[0]) < 0.9 ? cross(Vec3{1, 0, 0}, zAxis) : cross(Vec3{0, 1, 0}, zAxis);
    const double xLength = std::sqrt(dot(xAxis, xAxis));
    for(double& v : xAxis) v /= xLength;
    // z cross x gives y, so the axes stay right-handed, and y has length 1 because the other two
    // are perpendicular unit vectors.
    const Vec3 yAxis = cross(zAxis, xAxis);
    double minU = INFINITY, maxU = -INFINITY, minV = INFINITY, maxV = -INFINITY, finest = INFINITY, height = 0;
    for(const auto& c : cameras) {
        // Adds up the cameras' distances from the plane; their mean becomes the height of the
        // view.
        height += std::abs(dot(Vec3{c.centre[0] - plane.point[0], c.centre[1] - plane.point[1], c.centre[2] - plane.point[2]}, plane.normal));
        // The lower bound keeps the division by the focal length below from being one by zero.
        const double focal = std::max(1e-9, (c.intrinsics[0] + c.intrinsics[4]) / 2);
        for(const Vec3& d : viewingDirections(c, 16)) {
            Vec3 onPlane, toPoint;
            // The same tests decide later what a camera may paint, so the view is fitted to usable
            // parts of the plane and not to distant ones.
            if(!meetPlane(plane, c.centre, d, onPlane) || !usableOnPlane(c, plane, onPlane, maxRange, minSine, toPoint)) continue;
            const Vec3 offset{onPlane[0] - plane.point[0], onPlane[1] - plane.point[1], onPlane[2] - plane.point[2]};
            const double u = dot(offset, xAxis), v = dot(offset, yAxis);
            minU = std::min(minU, u), maxU = std::max(maxU, u), minV = std::min(minV, v), maxV = std::max(maxV, v);
            // Millimetres of plane per pixel where this ray lands, seen straight on.
            finest = std::min(finest, std::sqrt(dot(toPoint, toPoint)) / focal);
        }
    }
    if(!std::isfinite(minU) || !std::isfinite(minV)) throw std::runtime_error("Stitching: the inputs see nothing of the plane within range");
    // At least 1 mm, since cameras lying in the plane would otherwise give the view a focal length
    // of zero.
    height = std::max(1.0, height / static_cast<double>(cameras.size()));
    // A single usable ray has no extent; the small span keeps the pixel size above zero.
    const double spanU = std::max(maxU - minU, 1e-6), spanV = std::max(maxV - minV, 1e-6);
    // The largest of the three wins. A camera 2000 mm away with a focal length of 500 resolves 4
    // mm per pixel, but a span of 10000 mm with at most 2000 columns needs 5 mm, so 5 is used.
    const double pixel = std::max({finest, spanU / std::max(1u, settings.maxViewWidth), spanV / std::max(1u, settings.maxViewHeight)});
    StitchingProperties::VirtualCamera view;
    // Rounding up can pass the limit by one when the division is not exact, so the result is
    // clamped.
    view.width = static_cast<std::uint32_t>(std::clamp(std::ceil(spanU / pixel), 1.0, double(std::max(1u, settings.maxViewWidth))));
    view.height = static_cast<std::uint32_t>(std::clamp(std::ceil(spanV / pixel), 1.0, double(std::max(1u, settings.maxViewHeight))));
    // At the view's height one pixel then covers exactly the chosen size: 2000 mm at 5 mm per
    // pixel gives a focal length of 400.
    const double focal = height / pixel;
    view.intrinsics = {{{static_cast<float>(focal), 0, static_cast<float>(view.width / 2.0)},
                        {0, static_cast<float>(focal), static_cast<float>(view.height / 2.0)},
                        {0, 0, 1}}};
    // The middle of the covered area, in plane coordinates relative to the plane's point.
    const double midU = (minU + maxU) / 2, midV = (minV + maxV) / 2;
    Vec3 centre;
    // From the middle of the area the camera moves back against its viewing direction by the
    // height, so the area is centred in the image.
    for(int i = 0; i < 3; ++i) centre[i] = plane.point[i] + midU * xAxis[i] + midV * yAxis[i] - height * zAxis[i];
    view.unit = LengthUnit::MILLIMETER;
    for(int r = 0; r < 3; ++r) {
        // The columns of the pose are the three axes, followed by the camera's centre;
        // preparePlanarProjection reads them back in this layout.
        view.pose[r] = {static_cast<float>(xAxis[r]), static_cast<float>(yAxis[r]), static_cast<float>(zAxis[r]), static_cast<float>(centre[r])};
    }
    return view;
}

// Every pixel of the view camera followed to the plane, and looked up in the inputs that see that point.
void preparePlanarProjection(Maps& made, const StitchingProperties& settings) {
    if(!settings.plane) throw std::runtime_error("Stitching: PLANAR_PROJECTION needs a plane (setPlane)");
    const PlaneMm plane = planeOf(*settings.plane);
    // The range is stored in centimetres and compared in millimetres: 500 becomes 5000.
    const double maxRange = convertLength(settings.maxRange, LengthUnit::CENTIMETER, LengthUnit::MILLIMETER);
    // The sine is taken once, so the test per pixel can compare ratios without an inverse
    // function.
    const double minSine = std::sin(settings.minIncidenceAngle * CV_PI / 180.0);
    // A view that was set has priority; the automatic one is computed only in its absence.
    const StitchingProperties::VirtualCamera view = settings.view ? *settings.view : automaticView(made.cameras, plane, settings, maxRange, minSine);
    if(view.width == 0 || view.height == 0) throw std::runtime_error("Stitching: the view camera has no image size");
    // Its maps and the blend are allocated at this size, whether it was set or computed.
    checkImageSize("Stitching: the view camera's image size", view.width, view.height);
    made.width = static_cast<int>(view.width);
    made.height = static_cast<int>(view.height);
    // The unit applies to the position in the last column alone, not to the rotation.
    const double viewToMm = convertLength(1.0f, view.unit, LengthUnit::MILLIMETER);
    const Mat3 rotation{view.pose[0][0], view.pose[0][1], view.pose[0][2], view.pose[1][0], view.pose[1][1],
                        view.pose[1][2], view.pose[2][0], view.pose[2][1], view.pose[2][2]};
    const Vec3 centre{view.pose[0][3] * viewToMm, view.pose[1][3] * viewToMm, view.pose[2][3] * viewToMm};
    const Mat3 kInv = inverseOf(Mat3{view.intrinsics[0][0], view.intrinsics[0][1], view.intrinsics[0][2], view.intrinsics[1][0],
                                     view.intrinsics[1][1], view.intrinsics[1][2], view.intrinsics[2][0], view.intrinsics[2][1],
                                     view.intrinsics[2][2]});
    // The point of the plane a view pixel sees; each camera looks at it from its own centre.
    const RayOfPixel ray = [=](double x, double y, Vec3& origin, Vec3& direction) {
        // The planar way passes the point on the plane in the origin argument and leaves the
        // direction unused; the lookup below reads the arguments in the same sense.
        direction = {0, 0, 0};
        // A view pixel whose ray misses the plane returns false and stays unseen in all inputs.
        return meetPlane(plane, centre, times(rotation, times(kInv, Vec3{x, y, 1})), origin);
    };
    fillMaps(made, ray, [=](const Camera& c, const Vec3& onPlane, const Vec3&, double& px, double& py) {
        Vec3 toPoint;
        // usableOnPlane fills toPoint, so it has to run before project reads it.
        return usableOnPlane(c, plane, onPlane, maxRange, minSine, toPoint) && c.project(toPoint, px, py);
    });
    const matrix::Matrix3f k{{{view.intrinsics[0][0], view.intrinsics[0][1], view.intrinsics[0][2]},
                              {view.intrinsics[1][0], view.intrinsics[1][1], view.intrinsics[1][2]},
                              {view.intrinsics[2][0], view.intrinsics[2][1], view.intrinsics[2][2]}}};
    made.transformation = ImgTransformation(made.width, made.height, k);
}

// Direct composition: the first input that sees a pixel keeps it alone.
void keepFirstSource(Maps& made) {
    // Marks the pixels that an earlier input has already claimed.
    cv::Mat taken(made.height, made.width, CV_8U, cv::Scalar(0));
    for(auto& w : made.weight) {
        // The order matters: pixels claimed earlier are cleared first, and then what this input
        // still sees is claimed. Each pixel ends with at most one non-zero weight, so the division
        // in blend gives back that input's own value.
        w.setTo(0, taken);
        taken.setTo(255, w > 0);
    }
}

cv::Mat bgrOf(const ImgFrame& frame) {
    cv::Mat bgr = frame.getCvFrame();
    // The blend multiplies by a three-channel weight, so grey input has to be widened to three
    // channels.
    if(bgr.channels() == 1) cv::cvtColor(bgr, bgr, cv::COLOR_GRAY2BGR);
    if(bgr.depth() != CV_8U) bgr.convertTo(bgr, CV_8U);
    return bgr;
}

// The inputs remapped into the output and averaged by their weights.
cv::Mat blend(const Maps& made, const std::vector<std::shared_ptr<ImgFrame>>& frames) {
    // The sums are kept in float because weighted values go far beyond the range of 8 bits.
    cv::Mat sum(made.height, made.width, CV_32FC3, cv::Scalar::all(0));
    cv::Mat total(made.height, made.width, CV_32F, cv::Scalar(0));
    for(std::size_t i = 0; i < frames.size(); ++i) {
        cv::Mat warped, warped32, weight3;
        cv::remap(bgrOf(*frames[i]), warped, made.mapX[i], made.mapY[i], cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar::all(0));
        warped.convertTo(warped32, CV_32FC3);
        cv::merge(std::vector<cv::Mat>(3, made.weight[i]), weight3);
        // A value of 100 with weight 30 and one of 200 with weight 10 give (3000 + 2000) / 40 =
        // 125, so the image whose border is farther away counts for more.
        sum += warped32.mul(weight3);
        total += made.weight[i];
    }
    cv::Mat total3, result;
    // Pixels that no input sees have a total of 0; the lower bound avoids dividing by it and
    // leaves them black.
    cv::merge(std::vector<cv::Mat>(3, cv::max(total, 1e-6)), total3);
    cv::divide(sum, total3, sum);
    sum.convertTo(result, CV_8UC3);
    return result;
}

}  // namespace stitching_composer

// The maps kept between groups: while one is held, composeCalibrated does not read the frames'
// calibration again.
struct StitchingComposer::Composition : stitching_composer::Maps {};

struct StitchingComposer::Registration {
    std::unique_ptr<vision::PanoramaStitcher> stitcher;
    // Once true, later groups skip the estimate and are composed with the transform found.
    bool registered = false;
    // Counts the groups whose registration failed, against the estimationFrames setting.
    std::uint32_t attempts = 0;
};

std::shared_ptr<ImgFrame> StitchingComposer::compose(const std::vector<std::shared_ptr<ImgFrame>>& frames) {
    if(frames.size() < 2) throw std::runtime_error("Stitching: stitching needs at least two input frames");
    // Registration from content serves only panoramas with calibration switched off; a planar
    // projection needs the camera poses in any case.
    if(settings.mode == StitchingProperties::Mode::PANORAMA && !settings.useInputCalibration) return composeRegistered(frames);
    return composeCalibrated(frames);
}

std::shared_ptr<ImgFrame> StitchingComposer::composeCalibrated(const std::vector<std::shared_ptr<ImgFrame>>& frames) {
    using namespace stitching_composer;
    // The maps depend on the first group's calibration, so a later change in the frames has no
    // effect until the composition is cleared.
    if(!composition) {
        auto made = std::make_shared<Composition>();
        for(const auto& frame : frames) made->cameras.push_back(cameraOf(*frame));
        if(settings.mode == StitchingProperties::Mode::PANORAMA) {
            preparePanorama(*made, settings, *frames.front());
        } else {
            preparePlanarProjection(*made, settings);
        }
        if(settings.seamFinder == StitchingProperties::SeamFinder::NONE) keepFirstSource(*made);
        // Assigned only when complete, so an exception during preparation leaves no half-made
        // composition behind.
        composition = made;
    }
    // The maps are indexed by input; more frames than cameras would read past their end.
    if(frames.size() != composition->cameras.size()) {
        throw std::runtime_error(fmt::format("Stitching: {} frames arrived for a composition of {} inputs", frames.size(), composition->cameras.size()));
    }
    auto out = std::make_shared<ImgFrame>();
    out->setMetadata(*frames.front());
    out->setCvFrame(blend(*composition, frames), FrameType::BGR888i);
    out->setTransformation(composition->transformation);
    return out;
}

std::shared_ptr<ImgFrame> StitchingComposer::composeRegistered(const std::vector<std::shared_ptr<ImgFrame>>& frames) {
    using namespace stitching_composer;
    // The stitcher is made for the first group and kept, since it holds the registration that
    // later groups use.
    if(!registration) {
        registration = std::make_shared<Registration>();
        registration->stitcher = vision::visionLibrary().panoramaStitcher(settings);
    }
    std::vector<cv::Mat> images;
    for(const auto& frame : frames) images.push_back(bgrOf(*frame));
    auto& stitcher = *registration->stitcher;
    if(!registration->registered) {
        const auto status = stitcher.estimateTransform(images);
        if(status != vision::PANORAMA_OK) {
            // With a setting of 3, two failed groups return null and the third throws; a setting
            // of 0 counts as 1.
            if(++registration->attempts >= std::max(1u, settings.estimationFrames)) {
                throw std::runtime_error(fmt::format(
                    "Stitching: the inputs could not be registered from their content in {} groups (OpenCV "
                    "stitcher status {}); they must overlap, with enough texture in common",
                    registration->attempts, status));
            }
            // Null is not an error: it tells the caller that this group gives no image and that
            // the next one may.
            return nullptr;
        }
        registration->registered = true;
    }
    cv::Mat panorama;
    // A group that cannot be composed after registration is dropped without counting as an
    // attempt.
    if(stitcher.composePanorama(images, panorama) != vision::PANORAMA_OK || panorama.empty()) return nullptr;
    if(panorama.type() != CV_8UC3) panorama.convertTo(panorama, CV_8UC3);
    // The indices of the images the stitcher kept; their order refers to the input list.
    const std::vector<int> used = stitcher.component();
    std::vector<double> focals = stitcher.focals();
    // Partial sorting puts the median in the middle: 500, 520 and 900 give 520, so one outlier has
    // little influence.
    std::nth_element(focals.begin(), focals.begin() + focals.size() / 2, focals.end());
    const auto focal = static_cast<float>(focals.empty() ? 1.0 : focals[focals.size() / 2]);
    // Known only relative to its inputs: expressed through the first contributing one.
    const ImgFrame& first = *frames[used.empty() ? 0 : static_cast<std::size_t>(used.front())];
    const matrix::Matrix3f k{{{focal, 0, panorama.cols / 2.0f}, {0, focal, panorama.rows / 2.0f}, {0, 0, 1}}};
    auto out = std::make_shared<ImgFrame>();
    out->setMetadata(*frames.front());
    out->setCvFrame(panorama, FrameType::BGR888i);
    out->setTransformation(
        ImgTransformation(panorama.cols, panorama.rows, k, settings.cameraModel, {}, first.getTransformation().getExtrinsics()));
    return out;
}

std::vector<std::shared_ptr<ImgFrame>> StitchingComposer::sourceMasks() const {
    std::vector<std::shared_ptr<ImgFrame>> masks;
    // Masks exist only for calibrated compositions; the registered way leaves this empty and gets
    // an empty list.
    if(!composition) return masks;
    for(const cv::Mat& weight : composition->weight) {
        auto mask = std::make_shared<ImgFrame>();
        // The comparison gives 255 where the input contributes and 0 elsewhere. Overlapping areas
        // are set in several masks unless keepFirstSource has run.
        mask->setCvFrame(cv::Mat(weight > 0), FrameType::GRAY8);
        mask->setTransformation(composition->transformation);
        masks.push_back(mask);
    }
    return masks;
}

namespace node {

// With a sync subnode the inputs are taken from it, otherwise from ownInputs, which has to be
// initialised first because it is dereferenced for inputs.
Stitching::Stitching()
    : ownInputs(sync ? nullptr : std::make_unique<InputMap>(*this, "inputs", InputDescription{"", "", false, 10, {{DatatypeEnum::Buffer, true}}, false})),
      inputs(sync ? sync->inputs : *ownInputs) {
    if(sync) {
        sync->setRunOnHost(true);
        // The grouped messages arrive at inSync, the queue on which the loop waits.
        sync->out.link(inSync);
    }
}

Stitching::Stitching(std::shared_ptr<Device> device) : Stitching() {
    // The subnode follows its parent onto the device (it runs there once the node is moved off the host).
    setDevice(std::move(device));
}

Stitching::~Stitching() = default;

Stitching& Stitching::build(const std::vector<Output*>& sources) {
    // Runs first, so a wrong count or a second call is refused before any source is linked.
    build(static_cast<unsigned long>(sources.size()));
    for(std::size_t i = 0; i < sources.size(); ++i) {
        if(sources[i] == nullptr) throw std::invalid_argument("Stitching: a source output is None");
        sources[i]->link(inputs["input" + std::to_string(i)]);
    }
    return *this;
}

Stitching& Stitching::build(unsigned long numInputs) {
    // A count of 0 doubles as the mark of a node not built yet.
    if(properties().numInputs != 0) throw std::runtime_error("Stitching: the node is already built; the number of inputs cannot change");
    if(numInputs < 2) throw std::invalid_argument(fmt::format("Stitching: stitching needs at least two inputs, not {}", numInputs));
    // Indexed for its effect on the map alone. The names input0, input1 and so on are the same
    // ones that the links and the loop use.
    for(unsigned long i = 0; i < numInputs; ++i) inputs["input" + std::to_string(i)];
    properties().numInputs = static_cast<std::uint32_t>(numInputs);
    return *this;
}

std::uint32_t Stitching::getNumInputs() const {
    return properties().numInputs;
}

void Stitching::setSyncThreshold(std::chrono::nanoseconds syncThreshold) {
    // Without a sync subnode there is nothing to set, and the call has no effect.
    if(sync) sync->setSyncThreshold(syncThreshold);
}

void Stitching::setRunOnHost(bool runOnHost) {
    onHost = runOnHost;
    DeviceNode::setRunOnHost(runOnHost);
    // The subnode is switched along with its parent, so both get the same setting.
    if(sync) sync->setRunOnHost(runOnHost);
}

void Stitching::setMode(StitchingProperties::Mode mode) {
    properties().mode = mode;
}
StitchingProperties::Mode Stitching::getMode() const {
    return properties().mode;
}
void Stitching::setPlane(const StitchingProperties::Plane& plane) {
    properties().plane = plane;
}
void Stitching::setPlane(const Point3f& point, const Point3f& normal, LengthUnit unit) {
    setPlane(StitchingProperties::Plane{point, normal, unit});
}
std::optional<StitchingProperties::Plane> Stitching::getPlane() const {
    if(!properties().plane) return std::nullopt;
    return *properties().plane;
}
void Stitching::setView(const StitchingProperties::VirtualCamera& view) {
    // Checked before it is stored, so a refused view leaves the earlier one in force.
    checkImageSize("Stitching: the view camera's image size", view.width, view.height);
    properties().view = view;
}
void Stitching::setViewAuto() {
    properties().view.reset();
}
std::optional<StitchingProperties::VirtualCamera> Stitching::getView() const {
    if(!properties().view) return std::nullopt;
    return *properties().view;
}
void Stitching::setMaxViewSize(unsigned int width, unsigned int height) {
    // An automatic view may grow to this size: bounded as a set view is (0 stands for 1).
    if(width > MAX_IMAGE_SIDE || height > MAX_IMAGE_SIDE) checkImageSize("Stitching: the largest view size", width, height);
    properties().maxViewWidth = width;
    properties().maxViewHeight = height;
}
void Stitching::setMaxRange(float range, LengthUnit unit) {
    // Stored in centimetres whatever the unit given, so 2 metres become 200; the getter converts
    // back.
    properties().maxRange = convertLength(range, unit, LengthUnit::CENTIMETER);
}
float Stitching::getMaxRange(LengthUnit unit) const {
    return convertLength(properties().maxRange, LengthUnit::CENTIMETER, unit);
}
void Stitching::setMinIncidenceAngle(float degrees) {
    properties().minIncidenceAngle = degrees;
}
float Stitching::getMinIncidenceAngle() const {
    return properties().minIncidenceAngle;
}
void Stitching::setCameraModel(CameraModel model) {
    // preparePanorama treats whatever is neither perspective nor cylindrical as equirectangular,
    // so other models must be stopped here.
    if(model != CameraModel::Equirectangular && model != CameraModel::Cylindrical && model != CameraModel::Perspective) {
        throw std::invalid_argument("Stitching: the panorama camera model must be Equirectangular, Cylindrical or Perspective");
    }
    properties().cameraModel = model;
}
CameraModel Stitching::getCameraModel() const {
    return properties().cameraModel;
}
void Stitching::setUseInputCalibration(bool useInputCalibration) {
    properties().useInputCalibration = useInputCalibration;
}
bool Stitching::getUseInputCalibration() const {
    return properties().useInputCalibration;
}
void Stitching::setContinuous(bool continuous) {
    properties().continuous = continuous;
}
bool Stitching::getContinuous() const {
    return properties().continuous;
}
void Stitching::setEstimationFrames(unsigned int frames) {
    properties().estimationFrames = frames;
}
unsigned int Stitching::getEstimationFrames() const {
    return properties().estimationFrames;
}
void Stitching::setMaxPanoramaSize(unsigned int width, unsigned int height) {
    // Stored without a check; preparePanorama compares the size with these limits once it is
    // known.
    properties().maxPanoramaWidth = width;
    properties().maxPanoramaHeight = height;
}
void Stitching::resetTransform() {
    // Only sets a flag under the mutex. The loop clears the composer itself, before it composes
    // the next group.
    std::lock_guard<std::mutex> lock(stateMutex);
    resetRequested = true;
}
void Stitching::setPanoConfidenceThreshold(double threshold) {
    properties().panoConfidenceThreshold = threshold;
}
double Stitching::getPanoConfidenceThreshold() const {
    return properties().panoConfidenceThreshold;
}
void Stitching::setSeamFinder(StitchingProperties::SeamFinder finder) {
    properties().seamFinder = finder;
}
StitchingProperties::SeamFinder Stitching::getSeamFinder() const {
    return properties().seamFinder;
}

void Stitching::runHostImplementation() {
    // A copy: setters called while the loop runs do not change it.
    const StitchingProperties settings = properties();
    if(settings.numInputs < 2) throw std::runtime_error("Stitching: build() the node with at least two inputs before starting the pipeline");
    // Tested at the start, so a missing plane is reported before the first group arrives.
    if(settings.mode == StitchingProperties::Mode::PLANAR_PROJECTION && !settings.plane) {
        throw std::runtime_error("Stitching: PLANAR_PROJECTION needs a plane (setPlane)");
    }
    StitchingComposer composer(settings);
    bool masksSent = false;
    while(mainLoop()) {
        if(!MessageQueue::waitAny({std::ref<MessageQueue>(inSync)})) {
            if(!isRunning()) break;
            continue;
        }
        auto group = inSync.tryGet<MessageGroup>();
        if(!group) continue;
        std::vector<std::shared_ptr<ImgFrame>> frames;
        for(std::uint32_t i = 0; i < settings.numInputs; ++i) {
            // The cast gives null both for a missing message and for one of another type, and
            // either stops the loop with an error.
            auto frame = std::dynamic_pointer_cast<ImgFrame>((*group)["input" + std::to_string(i)]);
            if(!frame) throw std::runtime_error("Stitching: input" + std::to_string(i) + " sent no image frame");
            frames.push_back(frame);
        }
        {
            // The lock covers the flag and the reset but not the composing, so resetTransform does
            // not have to wait for a whole image.
            std::lock_guard<std::mutex> lock(stateMutex);
            if(resetRequested || settings.continuous) {
                composer.reset();
                // A requested reset makes the masks go out again, while the reset of continuous
                // mode keeps them marked as sent; otherwise they would be sent with every image.
                masksSent = !resetRequested && masksSent;
                resetRequested = false;
            }
        }
        auto stitched = composer.compose(frames);
        if(!stitched) continue;  // not registered yet
        if(!masksSent) {
            // For registered panoramas the list is empty, so nothing is sent, and the flag is set
            // all the same.
            const auto masks = composer.sourceMasks();
            for(std::size_t i = 0; i < masks.size(); ++i) {
                const std::string key = "input" + std::to_string(i);
                // Masks go only to outputs that exist; the others are skipped without being
                // created by the lookup.
                if(outSourceMasks.has({"outSourceMasks", key})) outSourceMasks[key].send(masks[i]);
            }
            masksSent = true;
        }
        out.send(stitched);
    }
}

}  // namespace node
}  // namespace vnt
