/*
 * Carries tracked boxes, 3D positions and velocities from one image transformation to another, and
 * writes tracklets as JSON and text. Tracklet::transform maps the four box corners, fits a
 * minimum-area rectangle round them and stores the upright box that encloses it.
 * Tracklets::transformToInternal does this for a copy of the list under the lock, then installs
 * the list together with its new transformation; transformTo runs the same step on a copy of the
 * message.
 */
#include "vantrel/messages/other/Tracklets.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace vnt {

namespace {

struct P {
    double x;
    double y;
};

// Cross product of o→a and o→b: positive for a counter-clockwise turn with y pointing up, zero
// when the points are in line. For (0,0), (1,0), (0,1) it is 1·1 − 0·0 = 1.
double turnOf(P o, P a, P b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Convex hull (monotone chain), counter-clockwise, without repeated points.
std::vector<P> convexHull(std::vector<P> points) {
    // Both chains need this order, and so does std::unique, which removes only neighbouring
    // duplicates.
    std::sort(points.begin(), points.end(), [](P a, P b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    points.erase(std::unique(points.begin(), points.end(), [](P a, P b) { return a.x == b.x && a.y == b.y; }), points.end());
    if(points.size() < 3) return points;
    std::vector<P> hull(2 * points.size());
    std::size_t k = 0;
    // Lower chain, left to right. Popping on zero as well as on negative turns drops points in the
    // middle of a straight edge.
    for(const P& p : points) {
        while(k >= 2 && turnOf(hull[k - 2], hull[k - 1], p) <= 0) --k;
        hull[k++] = p;
    }
    // Upper chain, right to left, starting at the last point but one: four points visit indexes 2,
    // 1, 0. The bound lower keeps the popping from eating into the finished lower chain.
    for(std::size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
        while(k >= lower && turnOf(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
        hull[k++] = points[i];
    }
    // The upper chain ends by pushing the starting point again, so the last entry is dropped.
    hull.resize(k - 1);
    return hull;
}

// Corners of the smallest-area rectangle enclosing the points: one side of it
// lies on an edge of their convex hull, so trying every hull edge finds it.
std::vector<P> minAreaRectCorners(const std::vector<P>& points) {
    const std::vector<P> hull = convexHull(points);
    // No points or a single one have no edge to try and are returned as they are.
    if(hull.size() < 2) return hull;
    double bestArea = std::numeric_limits<double>::infinity();
    std::vector<P> best;
    for(std::size_t i = 0; i < hull.size(); ++i) {
        const P a = hull[i];
        const P b = hull[(i + 1) % hull.size()];
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        // A zero length would make the axes below NaN.
        if(length == 0.0) continue;
        // u runs along the edge and v is u turned by 90 degrees; the smallest and largest
        // projections on the two axes give the rectangle's sides.
        const P u{(b.x - a.x) / length, (b.y - a.y) / length};
        const P v{-u.y, u.x};
        double minU = std::numeric_limits<double>::infinity(), maxU = -minU, minV = minU, maxV = -minU;
        for(const P& p : hull) {
            const double pu = p.x * u.x + p.y * u.y;
            const double pv = p.x * v.x + p.y * v.y;
            minU = std::min(minU, pu);
            maxU = std::max(maxU, pu);
            minV = std::min(minV, pv);
            maxV = std::max(maxV, pv);
        }
        const double area = (maxU - minU) * (maxV - minV);
        // Starting from infinity lets even a zero area win, so two points yield a flat rectangle
        // and not an empty result.
        if(area < bestArea) {
            bestArea = area;
            // Turns a position along u and v back into x and y, which works because the axes are
            // perpendicular and of unit length.
            const auto at = [&](double s, double t) { return P{s * u.x + t * v.x, s * u.y + t * v.y}; };
            best = {at(minU, minV), at(maxU, minV), at(maxU, maxV), at(minU, maxV)};
        }
    }
    return best;
}

// Millimetres per unit, refusing units that cannot be converted.
double millimetresPer(LengthUnit unit) {
    switch(unit) {
        case LengthUnit::METER:
        case LengthUnit::CENTIMETER:
        case LengthUnit::MILLIMETER:
        case LengthUnit::INCH:
        case LengthUnit::FOOT:
            // Reads the scale as units per metre: a scale of 100 gives 10 mm per unit.
            return 1000.0 / static_cast<double>(lengthUnitScale(unit));
        case LengthUnit::CUSTOM:
            throw std::invalid_argument("Spatial coordinates in LengthUnit.CUSTOM cannot be converted to millimetres");
    }
    // Reached when the value matches no enumerator, such as an arbitrary number cast to
    // LengthUnit.
    throw std::invalid_argument(fmt::format("{} is not a LengthUnit", static_cast<std::int32_t>(unit)));
}

Point3f scaled(const Point3f& p, double factor) {
    return Point3f(static_cast<float>(p.x * factor), static_cast<float>(p.y * factor), static_cast<float>(p.z * factor));
}

const char* statusName(Tracklet::TrackingStatus status) {
    switch(status) {
        case Tracklet::TrackingStatus::NEW: return "NEW";
        case Tracklet::TrackingStatus::TRACKED: return "TRACKED";
        case Tracklet::TrackingStatus::LOST: return "LOST";
        case Tracklet::TrackingStatus::REMOVED: return "REMOVED";
    }
    return "UNKNOWN";
}

nlohmann::json point3Json(const Point3f& p) {
    return nlohmann::json::array({p.x, p.y, p.z});
}

}  // namespace

void Tracklet::transform(const ImgTransformation& source, const ImgTransformation& target, LengthUnit lengthUnit) {
    // Done first, so a unit without a conversion is refused even when the tracklet has no usable
    // depth.
    const double mmPerUnit = millimetresPer(lengthUnit);
    const auto [sourceWidth, sourceHeight] = source.getSize();
    const auto [targetWidth, targetHeight] = target.getSize();
    const bool normalized = roi.isNormalized();
    // A normalized box is multiplied by the source size and divided by the target size, so a zero
    // in either would collapse it or divide by zero. Pixel boxes need no size.
    if(normalized && (sourceWidth == 0 || sourceHeight == 0 || targetWidth == 0 || targetHeight == 0)) {
        throw std::runtime_error("A normalized tracklet box needs image transformations with a size");
    }
    const double sx = normalized ? static_cast<double>(sourceWidth) : 1.0;
    const double sy = normalized ? static_cast<double>(sourceHeight) : 1.0;
    // A normalized x of 0.25 and width of 0.5 on a 640-wide source give left 160 and right 480.
    const double left = roi.x * sx, top = roi.y * sy, right = (roi.x + roi.width) * sx, bottom = (roi.y + roi.height) * sy;

    // Work on a copy so that a failure leaves the tracklet unchanged.
    Tracklet result(*this);
    const double depth = static_cast<double>(spatialCoordinates.z) * mmPerUnit;
    // Projection needs a finite, positive depth; otherwise, as with z = 0, the corners go through
    // remapPointTo, which takes none.
    const bool atDepth = std::isfinite(depth) && depth > 0.0;
    std::vector<P> corners;
    for(const P corner : {P{left, top}, P{right, top}, P{right, bottom}, P{left, bottom}}) {
        const Point2f pixel(static_cast<float>(corner.x), static_cast<float>(corner.y), false);
        const Point2f mapped = atDepth ? source.projectPointTo(target, pixel, static_cast<float>(depth)) : source.remapPointTo(target, pixel);
        corners.push_back({mapped.x, mapped.y});
    }
    double minX = std::numeric_limits<double>::infinity(), minY = minX, maxX = -minX, maxY = -minX;
    for(const P& p : minAreaRectCorners(corners)) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    const double tx = normalized ? static_cast<double>(targetWidth) : 1.0;
    const double ty = normalized ? static_cast<double>(targetHeight) : 1.0;
    // Back to the units roi came in: 160 to 480 on a 1280-wide target gives x 0.125 and width 0.25
    // when normalized.
    result.roi = Rect(static_cast<float>(minX / tx), static_cast<float>(minY / ty), static_cast<float>((maxX - minX) / tx),
                      static_cast<float>((maxY - minY) / ty), normalized);

    const RotatedRect detectionBox = srcImgDetection.getBoundingBox();
    // A detection box with neither width nor height is treated as absent and stays as copied.
    if(detectionBox.size.width != 0.0f || detectionBox.size.height != 0.0f) result.srcImgDetection.transform(source, target);

    // The point is remapped in millimetres and scaled back, so the stored unit does not change: z
    // = 2 in metres goes in as 2000.
    result.spatialCoordinates = scaled(source.remap3DPointTo(target, scaled(spatialCoordinates, mmPerUnit)), 1.0 / mmPerUnit);
    // Velocity is a direction with a length, so it is rotated but not shifted. A rotation keeps
    // the length, which is why speed is left alone.
    if(velocity) {
        const matrix::Matrix3f r = source.getRotationMatrixTo(target);
        const Point3f& v = *velocity;
        result.velocity = Point3f(r[0][0] * v.x + r[0][1] * v.y + r[0][2] * v.z, r[1][0] * v.x + r[1][1] * v.y + r[1][2] * v.z,
                                  r[2][0] * v.x + r[2][1] * v.y + r[2][2] * v.z);
    }
    *this = result;
}

std::string Tracklet::str() const {
    std::string text = fmt::format("Tracklet(id={}, label={}, age={}, status={}, roi=({}, {}, {}, {}), spatialCoordinates=({}, {}, {})",
                                   id, label, age, statusName(status), roi.x, roi.y, roi.width, roi.height, spatialCoordinates.x,
                                   spatialCoordinates.y, spatialCoordinates.z);
    if(velocity) text += fmt::format(", velocity=({}, {}, {})", velocity->x, velocity->y, velocity->z);
    if(speed) text += fmt::format(", speed={}", *speed);
    return text + ")";
}

Tracklets::~Tracklets() = default;

void Tracklets::serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const {
    serializeFields(metadata, datatype, [&](nlohmann::json& j) {
        nlohmann::json list = nlohmann::json::array();
        for(const Tracklet& t : tracklets) {
            // Only part of the source detection is written: its label, confidence and box limits.
            const ImgDetection& d = t.srcImgDetection;
            list.push_back({{"roi", {t.roi.x, t.roi.y, t.roi.width, t.roi.height}},
                            {"id", t.id},
                            {"label", t.label},
                            {"age", t.age},
                            {"status", static_cast<std::int32_t>(t.status)},
                            {"srcImgDetection",
                             {{"label", d.label}, {"confidence", d.confidence}, {"box", {d.xmin, d.ymin, d.xmax, d.ymax}}}},
                            {"spatialCoordinates", point3Json(t.spatialCoordinates)},
                            {"velocity", t.velocity ? point3Json(*t.velocity) : nlohmann::json(nullptr)},
                            {"speed", t.speed ? nlohmann::json(*t.speed) : nlohmann::json(nullptr)}});
        }
        // Stored once for the whole list; a reader needs it to interpret each tracklet's
        // spatialCoordinates.
        j["unit"] = static_cast<std::int32_t>(unit);
        j["tracklets"] = std::move(list);
    });
}

void Tracklets::transformToInternal(const ImgTransformation& target) {
    const auto guard = lock();
    if(!transformation) {
        throw std::runtime_error("Tracklets has no transformation to remap from; set one with setTransformation first");
    }
    // All or nothing: remap copies, then install them.
    std::vector<Tracklet> remapped = tracklets.toVector();
    for(Tracklet& t : remapped) t.transform(*transformation, target, unit);
    tracklets = remapped;
    // Must change together with the boxes, since the next remap starts from this transformation.
    transformation = target;
}

Tracklets Tracklets::transformTo(const ImgTransformation& target) const {
    Tracklets result;
    {
        // The lock covers only the copy. Remapping then locks the result instead, and a failure
        // there cannot touch this message.
        const auto guard = lock();
        result = *this;
    }
    result.transformToInternal(target);
    return result;
}

std::string Tracklets::str() const {
    // Tracklet::str takes no lock itself, so this one protects the list for the whole loop.
    const auto guard = lock();
    std::string text = fmt::format("Tracklets(sequenceNum={}, tracklets=[", sequenceNum);
    for(std::size_t i = 0; i < tracklets.size(); ++i) {
        if(i != 0) text += ", ";
        text += tracklets[i].str();
    }
    return text + "])";
}

}  // namespace vnt
