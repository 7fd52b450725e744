/*
 * Keeps a 3x3 homogeneous matrix from source pixels to current pixels, its inverse, and the source
 * camera's intrinsics, distortion and extrinsics. The add calls extend both matrices through
 * addStep and update the current size, which later steps read, so they must be made in the order
 * in which the image was processed. To map into another image, a pixel goes back through the
 * inverse matrix and inverse intrinsics to a viewing direction, through the extrinsics, then
 * through the target's projection, intrinsics and matrix. Crops are kept in source coordinates and
 * decide, with the two sizes, which pixels the mask queries accept.
 */
#include "vantrel/messages/image/ImgTransformation.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <nlohmann/json.hpp>

#include "vantrel/messages/image/CameraProjection.hpp"

namespace vnt {

namespace {

using matrix::Matrix3f;

// Calculates in double although the matrix holds floats, and returns the homogeneous result
// undivided. Code that maps pixels divides by the third component itself; code that rotates
// directions uses the three values as they are.
std::array<double, 3> apply(const Matrix3f& m, double x, double y, double z) {
    std::array<double, 3> out{};
    for(int i = 0; i < 3; i++) out[i] = m[i][0] * x + m[i][1] * y + m[i][2] * z;
    return out;
}

bool isFinite(const Matrix3f& m) {
    for(const auto& row : m)
        for(float value : row)
            if(!std::isfinite(value)) return false;
    return true;
}

Matrix3f zeroMatrix() {
    return Matrix3f{};
}

// The offsets narrow to float here, which is exact for whole pixels up to 16777216.
Matrix3f translationMatrix(double x, double y) {
    Matrix3f m = matrix::identity3();
    m[0][2] = static_cast<float>(x);
    m[1][2] = static_cast<float>(y);
    return m;
}

// Whether a * b is the identity up to the rounding that its entries allow.
bool areInverses(const Matrix3f& a, const Matrix3f& b) {
    for(int i = 0; i < 3; i++) {
        for(int j = 0; j < 3; j++) {
            double sum = 0.0;
            // Adds up the magnitudes of the terms, so the tolerance grows where large terms
            // cancel. A shift of 1000 pixels times its inverse gives the terms -1000 and 1000: the
            // sum is 0, scale is 2000 and the allowed error about 0.02.
            double scale = 0.0;
            for(int k = 0; k < 3; k++) {
                sum += static_cast<double>(a[i][k]) * b[k][j];
                scale += std::fabs(static_cast<double>(a[i][k]) * b[k][j]);
            }
            // A NaN would not exceed the tolerance and would count as a match, so isValid tests
            // for finite entries before it calls this.
            if(std::fabs(sum - (i == j ? 1.0 : 0.0)) > 1e-5 * scale + 1e-6) return false;
        }
    }
    return true;
}

// The tolerance is relative for values above 1 and absolute below. With relative = 1e-6, values
// near 1000 may differ by 0.001, while values near 0 may differ by 0.000001. NaN is close to
// nothing, itself included.
bool close(double a, double b, double relative) {
    return std::fabs(a - b) <= relative * std::max({1.0, std::fabs(a), std::fabs(b)});
}

bool matricesClose(const Matrix3f& a, const Matrix3f& b, double relative) {
    for(int i = 0; i < 3; i++)
        for(int j = 0; j < 3; j++)
            if(!close(a[i][j], b[i][j], relative)) return false;
    return true;
}

// The normalized flags must match as well: 0.5 as a fraction and 0.5 as a pixel position are equal
// numbers but different places.
bool rectsClose(const RotatedRect& a, const RotatedRect& b) {
    return close(a.center.x, b.center.x, 1e-6) && close(a.center.y, b.center.y, 1e-6) && close(a.size.width, b.size.width, 1e-6)
           && close(a.size.height, b.size.height, 1e-6) && close(a.angle, b.angle, 1e-6)
           && a.center.isNormalized() == b.center.isNormalized();
}

// Takes the rotation part and drops the translation column. The input needs at least three rows of
// three values, since the indexing is unchecked.
Matrix3f topLeft3x3(const std::vector<std::vector<float>>& m) {
    Matrix3f r{};
    for(int i = 0; i < 3; i++)
        for(int j = 0; j < 3; j++) r[i][j] = m[i][j];
    return r;
}

double degrees(double radians) {
    return radians * 180.0 / std::numbers::pi;
}

std::string matrixText(const Matrix3f& m) {
    return fmt::format("[[{}, {}, {}], [{}, {}, {}], [{}, {}, {}]]", m[0][0], m[0][1], m[0][2], m[1][0], m[1][1], m[1][2],
                       m[2][0], m[2][1], m[2][2]);
}

// A value outside the enum, which from_json can produce by casting an integer, passes the switch
// and ends at "unknown".
const char* modelName(CameraModel model) {
    switch(model) {
        case CameraModel::Perspective:
            return "Perspective";
        case CameraModel::Fisheye:
            return "Fisheye";
        case CameraModel::Equirectangular:
            return "Equirectangular";
        case CameraModel::RadialDivision:
            return "RadialDivision";
        case CameraModel::Cylindrical:
            return "Cylindrical";
    }
    return "unknown";
}

// The four corners of a rectangle of an image of the given size, in pixels.
std::vector<Point2f> rectCorners(const RotatedRect& rect, std::size_t width, std::size_t height) {
    // fitRect depends on the corner order that getPoints gives: it reads corners 0 to 1 as a width
    // side and corners 1 to 2 as a height side.
    if(rect.isNormalized()) {
        return rect.denormalize(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)).getPoints();
    }
    return rect.getPoints();
}

}  // namespace

// Without a separate source size the image starts out as its own source.
ImgTransformation::ImgTransformation(std::size_t width, std::size_t height) : ImgTransformation(width, height, width, height) {}

ImgTransformation::ImgTransformation(std::size_t srcWidth, std::size_t srcHeight, std::size_t width, std::size_t height)
    : srcWidth(srcWidth), srcHeight(srcHeight), width(width), height(height) {}

ImgTransformation::ImgTransformation(std::size_t width, std::size_t height, const Matrix3f& sourceIntrinsicMatrix)
    : ImgTransformation(width, height) {
    // Goes through the setter so that the inverse and the invertible flag are set along with the
    // matrix. A singular matrix does not make construction fail.
    setIntrinsicMatrix(sourceIntrinsicMatrix);
}

ImgTransformation::ImgTransformation(std::size_t width,
                                     std::size_t height,
                                     const Matrix3f& sourceIntrinsicMatrix,
                                     CameraModel distortionModel,
                                     const std::vector<float>& distortionCoefficients)
    : ImgTransformation(width, height, sourceIntrinsicMatrix) {
    // Stored unchecked. isValid later tries whether CameraProjection accepts this model with these
    // coefficients.
    this->distortionModel = distortionModel;
    this->distortionCoefficients = distortionCoefficients;
}

ImgTransformation::ImgTransformation(std::size_t width,
                                     std::size_t height,
                                     const Matrix3f& sourceIntrinsicMatrix,
                                     CameraModel distortionModel,
                                     const std::vector<float>& distortionCoefficients,
                                     const Extrinsics& extrinsics)
    : ImgTransformation(width, height, sourceIntrinsicMatrix, distortionModel, distortionCoefficients) {
    this->extrinsics = extrinsics;
}

// ---- Reading ----

std::pair<std::size_t, std::size_t> ImgTransformation::getSize() const {
    return {width, height};
}

std::pair<std::size_t, std::size_t> ImgTransformation::getSourceSize() const {
    return {srcWidth, srcHeight};
}

// Hands out a reference, which shows later steps and dies with this object; getMatrix gives an
// independent copy.
const Matrix3f& ImgTransformation::getTransformationMatrix() const {
    return transformationMatrix;
}

const Matrix3f& ImgTransformation::getTransformationMatrixInv() const {
    return transformationMatrixInv;
}

Matrix3f ImgTransformation::getMatrix() const {
    return transformationMatrix;
}

Matrix3f ImgTransformation::getMatrixInv() const {
    return transformationMatrixInv;
}

Matrix3f ImgTransformation::getSourceIntrinsicMatrix() const {
    return sourceIntrinsicMatrix;
}

Matrix3f ImgTransformation::getSourceIntrinsicMatrixInv() const {
    return sourceIntrinsicMatrixInv;
}

// Folds the processing steps into the camera matrix, as if a camera had taken the current image
// directly. With a focal length of 800 and a principal point at x = 640, a crop starting at x =
// 100 leaves 800 and moves the principal point to 540.
Matrix3f ImgTransformation::getIntrinsicMatrix() const {
    return matrix::multiply(transformationMatrix, sourceIntrinsicMatrix);
}

Matrix3f ImgTransformation::getIntrinsicMatrixInv() const {
    // The inverse of a product is the product of the inverses in reverse order, so the two stored
    // inverses are enough and nothing is inverted again.
    return matrix::multiply(sourceIntrinsicMatrixInv, transformationMatrixInv);
}

CameraModel ImgTransformation::getDistortionModel() const {
    return distortionModel;
}

std::vector<float> ImgTransformation::getDistortionCoefficients() const {
    return distortionCoefficients;
}

Extrinsics ImgTransformation::getExtrinsics() const {
    return extrinsics;
}

std::vector<RotatedRect> ImgTransformation::getSrcCrops() const {
    return srcCrops;
}

// Expects source pixels and demands that the point lies in every recorded crop, so successive
// crops narrow the region. With no crops recorded, any point passes.
bool ImgTransformation::insideCrops(double x, double y) const {
    for(const RotatedRect& crop : srcCrops) {
        RotatedRect c = crop;
        if(c.isNormalized()) {
            // A normalized crop cannot be turned into pixels without a source size, so the point
            // counts as outside.
            if(srcWidth == 0 || srcHeight == 0) return false;
            c = c.denormalize(static_cast<std::uint32_t>(srcWidth), static_cast<std::uint32_t>(srcHeight));
        }
        const double a = c.angle * std::numbers::pi / 180.0;
        const double dx = x - c.center.x;
        const double dy = y - c.center.y;
        // Turns the offset from the centre back by the crop's angle, into axes along its width and
        // height. For an angle of 90 degrees, the offset (0, 10) becomes u = 10 and v = 0, so it
        // is measured against the width.
        const double u = dx * std::cos(a) + dy * std::sin(a);
        const double v = -dx * std::sin(a) + dy * std::cos(a);
        const double hw = 0.5 * c.size.width;
        const double hh = 0.5 * c.size.height;
        // Half-open bounds keep a point on the shared edge of two adjoining upright crops from
        // belonging to both. The negated form also turns NaN coordinates into a rejection.
        if(!(u >= -hw && u < hw && v >= -hh && v < hh)) return false;
    }
    return true;
}

bool ImgTransformation::getSrcMaskPt(std::size_t x, std::size_t y) const {
    if(x >= srcWidth || y >= srcHeight) return false;
    // Pixel coordinates refer to edges, so pixel 0 spans 0 to 1 and is tested at its centre, 0.5.
    const double sx = static_cast<double>(x) + 0.5;
    const double sy = static_cast<double>(y) + 0.5;
    if(!insideCrops(sx, sy)) return false;
    const auto p = apply(transformationMatrix, sx, sy, 1.0);
    // A zero third component means a point at infinity, which has no pixel. NaN gets past this
    // test but fails the range test below.
    if(!(p[2] != 0.0)) return false;
    const double px = p[0] / p[2];
    const double py = p[1] / p[2];
    return px >= 0.0 && px < static_cast<double>(width) && py >= 0.0 && py < static_cast<double>(height);
}

bool ImgTransformation::getDstMaskPt(std::size_t x, std::size_t y) const {
    if(x >= width || y >= height) return false;
    // Runs against the direction of getSrcMaskPt, from the current image to the source. After 10
    // pixels of left padding, column 3 maps to 3.5 - 10 = -6.5, outside the source, so padded
    // pixels report false.
    const auto p = apply(transformationMatrixInv, static_cast<double>(x) + 0.5, static_cast<double>(y) + 0.5, 1.0);
    if(!(p[2] != 0.0)) return false;
    const double sx = p[0] / p[2];
    const double sy = p[1] / p[2];
    if(!(sx >= 0.0 && sx < static_cast<double>(srcWidth) && sy >= 0.0 && sy < static_cast<double>(srcHeight))) return false;
    return insideCrops(sx, sy);
}

// Measures the angle between the viewing rays of two pixels instead of using a focal length
// formula, so it holds for each camera model and includes distortion. The result lies between 0
// and 180 degrees.
float ImgTransformation::fieldOfView(bool source, Pixel a, Pixel b) const {
    auto direction = [&](Pixel p) { return source ? sourcePixelToDirection(p) : pixelToDirection(p); };
    const auto da = direction(a);
    const auto db = direction(b);
    const double dot = da[0] * db[0] + da[1] * db[1] + da[2] * db[2];
    const double na = std::sqrt(da[0] * da[0] + da[1] * da[1] + da[2] * da[2]);
    const double nb = std::sqrt(db[0] * db[0] + db[1] * db[1] + db[2] * db[2]);
    // Rounding can push the cosine slightly beyond 1 for nearly parallel rays, and acos would then
    // return NaN; the clamp prevents that.
    return static_cast<float>(degrees(std::acos(std::clamp(dot / (na * nb), -1.0, 1.0))));
}

namespace {

std::pair<double, double> fovSize(bool source, std::size_t srcWidth, std::size_t srcHeight, std::size_t width, std::size_t height) {
    const std::size_t w = source ? srcWidth : width;
    const std::size_t h = source ? srcHeight : height;
    // With a zero side, the two points handed to fieldOfView could coincide and give a meaningless
    // angle of 0, so this throws instead.
    if(w == 0 || h == 0) {
        throw std::runtime_error(std::string("ImgTransformation: the ") + (source ? "source image" : "image")
                                 + " has no size, so it has no field of view");
    }
    return {static_cast<double>(w), static_cast<double>(h)};
}

}  // namespace

float ImgTransformation::getDFov(bool source) const {
    const auto [w, h] = fovSize(source, srcWidth, srcHeight, width, height);
    // Uses the outer corners 0 and w, not the centres of the first and last pixel, so the full
    // extent of the border pixels counts.
    return fieldOfView(source, {0.0, 0.0}, {w, h});
}

float ImgTransformation::getHFov(bool source) const {
    const auto [w, h] = fovSize(source, srcWidth, srcHeight, width, height);
    // Measured along the middle row. An undistorted perspective image 1000 pixels wide, with focal
    // length 500 and a centred principal point, has edge rays (-1, 0, 1) and (1, 0, 1), hence 90
    // degrees.
    return fieldOfView(source, {0.0, h / 2}, {w, h / 2});
}

float ImgTransformation::getVFov(bool source) const {
    const auto [w, h] = fovSize(source, srcWidth, srcHeight, width, height);
    return fieldOfView(source, {w / 2, 0.0}, {w / 2, h});
}

bool ImgTransformation::isValid() const {
    if(width == 0 || height == 0 || srcWidth == 0 || srcHeight == 0) return false;
    if(!intrinsicsInvertible) return false;
    for(const Matrix3f* m : {&transformationMatrix, &transformationMatrixInv, &sourceIntrinsicMatrix, &sourceIntrinsicMatrixInv}) {
        if(!isFinite(*m)) return false;
    }
    if(!areInverses(transformationMatrix, transformationMatrixInv) || !areInverses(sourceIntrinsicMatrix, sourceIntrinsicMatrixInv)) return false;
    try {
        // Built only to see whether the constructor throws. A std::runtime_error means invalid;
        // other exception types pass on to the caller.
        CameraProjection(distortionModel, distortionCoefficients);
    } catch(const std::runtime_error&) {
        return false;
    }
    return true;
}

bool ImgTransformation::isEqualTransformation(const ImgTransformation& other) const {
    if(width != other.width || height != other.height || srcWidth != other.srcWidth || srcHeight != other.srcHeight) return false;
    // Matrices are compared with a tolerance because the same steps can round differently. The
    // inverse intrinsics are left out, as setIntrinsicMatrix derives them from the matrix compared
    // here.
    if(!matricesClose(transformationMatrix, other.transformationMatrix, 1e-6)
       || !matricesClose(transformationMatrixInv, other.transformationMatrixInv, 1e-6)
       || !matricesClose(sourceIntrinsicMatrix, other.sourceIntrinsicMatrix, 1e-6)) {
        return false;
    }
    // Model and coefficients must match exactly, without the tolerance used for the matrices.
    if(distortionModel != other.distortionModel || distortionCoefficients != other.distortionCoefficients) return false;
    if(extrinsics.toCameraSocket != other.extrinsics.toCameraSocket || extrinsics.toDeviceId != other.extrinsics.toDeviceId) return false;
    try {
        if(!extrinsics.isEqualExtrinsics(other.extrinsics)) return false;
    } catch(const std::exception&) {
        return false;  // a malformed rotation matrix on either side
    }
    if(srcCrops.size() != other.srcCrops.size()) return false;
    // Crops are compared position by position, so the same crops added in another order count as
    // different.
    for(std::size_t i = 0; i < srcCrops.size(); ++i) {
        try {
            if(!rectsClose(srcCrops[i], other.srcCrops[i])) return false;
        } catch(const std::runtime_error&) {
            return false;
        }
    }
    return true;
}

// Asks whether equal pixel positions in both images see the same thing. Source sizes, crops and
// the way each image was produced play no part, so a cropped image can align with one whose
// intrinsics describe that crop directly.
bool ImgTransformation::isAlignedTo(const ImgTransformation& to) const {
    if(width != to.width || height != to.height) return false;
    // Compares the intrinsics with the processing steps folded in. The tolerance is relative: 0.01
    // for entries near 1000.
    if(!matricesClose(getIntrinsicMatrix(), to.getIntrinsicMatrix(), 1e-5)) return false;
    if(distortionModel != to.distortionModel || distortionCoefficients != to.distortionCoefficients) return false;
    try {
        const auto m = getExtrinsicsTransformationMatrixTo(to, false, LengthUnit::MILLIMETER);
        // The relative pose must be close to the identity: up to 1e-5 off per rotation entry, and
        // up to 0.001 per translation entry of the matrix requested in millimetres.
        for(int i = 0; i < 3; i++) {
            for(int j = 0; j < 3; j++) {
                if(std::fabs(m[i][j] - (i == j ? 1.0f : 0.0f)) > 1e-5f) return false;
            }
            if(std::fabs(m[i][3]) > 1e-3f) return false;
        }
    } catch(const std::exception&) {
        return false;  // no common coordinate system
    }
    return true;
}

std::string ImgTransformation::str() const {
    return fmt::format(
        "ImgTransformation(size={}x{}, sourceSize={}x{}, matrix={}, sourceIntrinsicMatrix={}, distortionModel={}, "
        "distortionCoefficients=[{}], srcCrops={})",
        width, height, srcWidth, srcHeight, matrixText(transformationMatrix), matrixText(sourceIntrinsicMatrix),
        modelName(distortionModel), fmt::join(distortionCoefficients, ", "), srcCrops.size());
}

// ---- Building up ----

ImgTransformation& ImgTransformation::setIntrinsicMatrix(const Matrix3f& intrinsicMatrix) {
    // The matrix is kept even if it cannot be inverted. The flag and the inverse are reset first,
    // so a failure below cannot leave the inverse of a previous matrix in place.
    sourceIntrinsicMatrix = intrinsicMatrix;
    intrinsicsInvertible = false;
    sourceIntrinsicMatrixInv = zeroMatrix();
    if(isFinite(intrinsicMatrix)) {
        try {
            sourceIntrinsicMatrixInv = matrix::getMatrixInverse(intrinsicMatrix);
            // Inverting a nearly singular matrix can overflow float, so the flag depends on the
            // result being finite and not merely on the call returning.
            intrinsicsInvertible = isFinite(sourceIntrinsicMatrixInv);
        } catch(const std::runtime_error&) {
            // Singular: kept, and the transformation reports itself invalid.
        }
    }
    return *this;
}

// Model and coefficients are checked together only when a CameraProjection is built, so the two
// setters can be called in either order.
ImgTransformation& ImgTransformation::setDistortionModel(CameraModel model) {
    distortionModel = model;
    return *this;
}

ImgTransformation& ImgTransformation::setDistortionCoefficients(std::vector<float> coefficients) {
    distortionCoefficients = std::move(coefficients);
    return *this;
}

ImgTransformation& ImgTransformation::setExtrinsics(const Extrinsics& newExtrinsics) {
    extrinsics = newExtrinsics;
    return *this;
}

// Appends a transform after the current extrinsics: the rotation becomes Rl * Rc and the
// translation Rl * tc + tl. With no rotation, a current translation of (5, 0, 0) and a local one
// of (10, 0, 0) give (15, 0, 0).
ImgTransformation& ImgTransformation::rebaseExtrinsics(const Extrinsics& localOriginToTarget) {
    const auto rc = extrinsics.getRotationMatrix();
    const auto rl = localOriginToTarget.getRotationMatrix();
    const LengthUnit unit = localOriginToTarget.lengthUnit;
    auto compose = [&](const std::vector<float>& current, const Point3f& local) {
        Point3f out;
        float* o[3] = {&out.x, &out.y, &out.z};
        const float l[3] = {local.x, local.y, local.z};
        for(int i = 0; i < 3; i++) {
            // Starts from the local translation and adds the rotated current one, summing in
            // double to limit rounding.
            double sum = l[i];
            for(int k = 0; k < 3; k++) sum += static_cast<double>(rl[i][k]) * current[k];
            *o[i] = static_cast<float>(sum);
        }
        return out;
    };
    Extrinsics rebased;
    // If neither side stores a rotation, the result stores none either, instead of filling in a
    // computed matrix.
    if(!extrinsics.rotationMatrix.empty() || !localOriginToTarget.rotationMatrix.empty()) rebased.rotationMatrix = matrix::multiply(rl, rc);
    // The current translation is fetched in the unit of the local one, because the two are added
    // and the result is labelled with that unit.
    rebased.translation = compose(extrinsics.getTranslationVector(false, unit), localOriginToTarget.translation);
    rebased.specTranslation = compose(extrinsics.getTranslationVector(true, unit), localOriginToTarget.specTranslation);
    rebased.toCameraSocket = localOriginToTarget.toCameraSocket;
    rebased.toDeviceId = localOriginToTarget.toDeviceId;
    rebased.lengthUnit = unit;
    // Assigned last, so an exception on the way leaves the old extrinsics untouched.
    extrinsics = std::move(rebased);
    return *this;
}

// Changes the recorded size alone. The matrix stays as it is, so resizing the picture content
// calls for addScale.
ImgTransformation& ImgTransformation::setSize(std::size_t newWidth, std::size_t newHeight) {
    width = newWidth;
    height = newHeight;
    return *this;
}

// Normalized source points and normalized crops are fractions of this size, so they refer to other
// pixels after the change.
ImgTransformation& ImgTransformation::setSourceSize(std::size_t newWidth, std::size_t newHeight) {
    srcWidth = newWidth;
    srcHeight = newHeight;
    return *this;
}

// Common path of the crop, padding, flip, rotation, scale and custom steps. The step maps pixels
// of the image so far to pixels of the new one and must be invertible.
ImgTransformation& ImgTransformation::addStep(const Matrix3f& step, std::size_t newWidth, std::size_t newHeight) {
    // Inverting the step alone (and multiplying) keeps the inverse as precise as the step allows.
    const Matrix3f stepInv = matrix::getMatrixInverse(step);  // throws before anything changes
    // The newest step goes on the left because it acts last, and its inverse goes on the right
    // because it is undone first. A crop at x = 100 followed by a scale of 2 takes x = 110 to 10
    // and then 20; the opposite order would give 120.
    const Matrix3f combined = matrix::multiply(step, transformationMatrix);
    const Matrix3f combinedInv = matrix::multiply(transformationMatrixInv, stepInv);
    // Long chains of steps can overflow float. Checking before the assignments keeps matrix,
    // inverse and size unchanged and consistent when this throws.
    if(!isFinite(combined) || !isFinite(combinedInv)) throw std::runtime_error("ImgTransformation: the transformation is not finite");
    transformationMatrix = combined;
    transformationMatrixInv = combinedInv;
    width = newWidth;
    height = newHeight;
    return *this;
}

ImgTransformation& ImgTransformation::addTransformation(const Matrix3f& m) {
    if(!isFinite(m)) throw std::runtime_error("ImgTransformation: the matrix is not finite");
    // An arbitrary matrix says nothing about the output size, so the current one is kept; setSize
    // can change it afterwards.
    return addStep(m, width, height);
}

// The region is in pixels of the current image and is not limited to its bounds, so x and y may be
// negative.
ImgTransformation& ImgTransformation::addCrop(int x, int y, int cropWidth, int cropHeight) {
    if(cropWidth <= 0 || cropHeight <= 0) {
        throw std::invalid_argument("ImgTransformation: crop width and height must be positive, got "
                                    + std::to_string(cropWidth) + "x" + std::to_string(cropHeight));
    }
    // Built from edges: x = 10 with width 5 covers 10 to 15 and is centred at 12.5. Adding the
    // half in double keeps that fraction for odd sizes.
    const RotatedRect region(Point2f(static_cast<float>(x + 0.5 * cropWidth), static_cast<float>(y + 0.5 * cropHeight), false),
                             Size2f(static_cast<float>(cropWidth), static_cast<float>(cropHeight), false), 0.0f);
    // Must come before addStep: the region is in pixels before the crop, and afterwards the
    // inverse matrix would already include the shift.
    RotatedRect inSource = invTransformRect(region);
    addStep(translationMatrix(-static_cast<double>(x), -static_cast<double>(y)), static_cast<std::size_t>(cropWidth),
            static_cast<std::size_t>(cropHeight));
    // Recorded only once addStep has succeeded, so a failed step leaves no stray crop behind.
    srcCrops.push_back(inSource);
    return *this;
}

ImgTransformation& ImgTransformation::addPadding(int top, int bottom, int left, int right) {
    // Calculated in a wide signed type, since the margins may be negative and an unsigned sum
    // would wrap instead of dropping below zero.
    const long long newWidth = static_cast<long long>(width) + left + right;
    const long long newHeight = static_cast<long long>(height) + top + bottom;
    if(newWidth <= 0 || newHeight <= 0) {
        throw std::invalid_argument("ImgTransformation: padding leaves an image of " + std::to_string(newWidth) + "x"
                                    + std::to_string(newHeight) + " pixels");
    }
    // The kept region starts at (-left, -top) in the old image. For width 100, left -10 and right
    // 5, the new width is 95 and the region spans 10 to 105, centred at 57.5.
    if(top < 0 || bottom < 0 || left < 0 || right < 0) {
        // Negative padding cuts: record what stays as a crop, padded sides included.
        const RotatedRect region(Point2f(static_cast<float>(-left + 0.5 * newWidth), static_cast<float>(-top + 0.5 * newHeight), false),
                                 Size2f(static_cast<float>(newWidth), static_cast<float>(newHeight), false), 0.0f);
        RotatedRect inSource = invTransformRect(region);
        addStep(translationMatrix(left, top), static_cast<std::size_t>(newWidth), static_cast<std::size_t>(newHeight));
        srcCrops.push_back(inSource);
        return *this;
    }
    // Pure padding removes nothing and so records no crop. getDstMaskPt rejects the added border
    // because it maps outside the source.
    return addStep(translationMatrix(left, top), static_cast<std::size_t>(newWidth), static_cast<std::size_t>(newHeight));
}

ImgTransformation& ImgTransformation::addFlipVertical() {
    if(width == 0 || height == 0) throw std::runtime_error("ImgTransformation: cannot flip an image without a size");
    Matrix3f flip = matrix::identity3();
    flip[1][1] = -1.0f;
    // Implements y' = height - y on edge coordinates. In an image 100 high, the first row's centre
    // 0.5 goes to 99.5, the centre of the last row; height - 1 would be one pixel off.
    flip[1][2] = static_cast<float>(height);
    return addStep(flip, width, height);
}

ImgTransformation& ImgTransformation::addFlipHorizontal() {
    if(width == 0 || height == 0) throw std::runtime_error("ImgTransformation: cannot flip an image without a size");
    Matrix3f flip = matrix::identity3();
    flip[0][0] = -1.0f;
    // The same mirroring for columns: x' = width - x, so flipping twice gives back the original
    // position.
    flip[0][2] = static_cast<float>(width);
    return addStep(flip, width, height);
}

// The angle is in degrees. A positive one turns the x axis towards the y axis, which looks
// clockwise on screen because y points down.
ImgTransformation& ImgTransformation::addRotation(float angle, const Point2f& rotationPoint) {
    if(!std::isfinite(angle)) throw std::invalid_argument("ImgTransformation: the rotation angle must be finite");
    double cx = rotationPoint.x;
    double cy = rotationPoint.y;
    if(rotationPoint.isNormalized()) {
        if(width == 0 || height == 0) {
            throw std::runtime_error("ImgTransformation: a normalized rotation point needs an image with a size");
        }
        // Normalized centres are fractions of the current size, after the steps added so far, not
        // of the source size.
        cx *= static_cast<double>(width);
        cy *= static_cast<double>(height);
    }
    const double a = static_cast<double>(angle) * std::numbers::pi / 180.0;
    const double c = std::cos(a);
    const double s = std::sin(a);
    // Translate the centre to the origin, rotate, translate back: p' = R (p - c) + c.
    Matrix3f rotation = matrix::identity3();
    rotation[0][0] = static_cast<float>(c);
    rotation[0][1] = static_cast<float>(-s);
    rotation[1][0] = static_cast<float>(s);
    rotation[1][1] = static_cast<float>(c);
    // The offsets hold the centre still. For 90 degrees about (50, 20) they are 50 + 20 = 70 and
    // 20 - 50 = -30, so the centre maps to (-20 + 70, 50 - 30) = (50, 20).
    rotation[0][2] = static_cast<float>(cx - c * cx + s * cy);
    rotation[1][2] = static_cast<float>(cy - s * cx - c * cy);
    // The canvas keeps its size, so corners that turn out of it are outside the image.
    return addStep(rotation, width, height);
}

ImgTransformation& ImgTransformation::addScale(float scaleX, float scaleY) {
    // Zero would make the step impossible to invert, and negative factors would mirror the image
    // beyond its origin.
    if(!(std::isfinite(scaleX) && scaleX > 0.0f && std::isfinite(scaleY) && scaleY > 0.0f)) {
        throw std::invalid_argument("ImgTransformation: scale factors must be positive and finite");
    }
    Matrix3f scale = matrix::identity3();
    scale[0][0] = scaleX;
    scale[1][1] = scaleY;
    // The size is rounded to whole pixels but the matrix keeps the exact factor: width 101 at 0.5
    // becomes 51, while x = 101 maps to 50.5. A tiny factor can round a side to 0, which isValid
    // then rejects.
    const auto newWidth = static_cast<std::size_t>(std::llround(static_cast<double>(width) * scaleX));
    const auto newHeight = static_cast<std::size_t>(std::llround(static_cast<double>(height) * scaleY));
    return addStep(scale, newWidth, newHeight);
}

ImgTransformation& ImgTransformation::addSrcCrops(const std::vector<RotatedRect>& crops) {
    for(const RotatedRect& crop : crops) crop.isNormalized();  // refuses mixed normalization before anything is stored
    // These crops are already in source coordinates. They restrict the masks but change neither
    // the matrix nor the size.
    srcCrops.insert(srcCrops.end(), crops.begin(), crops.end());
    return *this;
}

// ---- Mapping ----

ImgTransformation::Pixel ImgTransformation::toPixels(const Point2f& point) const {
    // Normalized points are fractions of the current size here, whereas transformPoint takes them
    // as fractions of the source size.
    if(point.isNormalized()) return {point.x * static_cast<double>(width), point.y * static_cast<double>(height)};
    return {point.x, point.y};
}

Point2f ImgTransformation::fromPixels(Pixel pixel, const Point2f& like) const {
    // Starting from a copy of the model point carries its normalized flag over, so the caller gets
    // the same kind of coordinates that it passed in.
    Point2f result = like;
    double x = pixel.x;
    double y = pixel.y;
    if(like.isNormalized()) {
        x /= static_cast<double>(width);
        y /= static_cast<double>(height);
    }
    result.x = static_cast<float>(x);
    result.y = static_cast<float>(y);
    return result;
}

std::array<double, 3> ImgTransformation::pixelToDirection(Pixel pixel) const {
    // Undoes the processing steps first, because the intrinsics and distortion describe the source
    // image only.
    const auto src = apply(transformationMatrixInv, pixel.x, pixel.y, 1.0);
    if(!(src[2] != 0.0)) throw std::runtime_error(fmt::format("ImgTransformation: pixel ({}, {}) has no source pixel", pixel.x, pixel.y));
    return sourcePixelToDirection({src[0] / src[2], src[1] / src[2]});
}

std::array<double, 3> ImgTransformation::sourcePixelToDirection(Pixel pixel) const {
    if(!intrinsicsInvertible) throw std::runtime_error("ImgTransformation: the source intrinsic matrix is singular");
    // Removes focal length and principal point. With focal length 500 and principal point 320, x =
    // 820 becomes 1.0, still distorted until unproject runs.
    const auto m = apply(sourceIntrinsicMatrixInv, pixel.x, pixel.y, 1.0);
    std::optional<std::array<double, 3>> direction;
    if(m[2] != 0.0) {
        direction = CameraProjection(distortionModel, distortionCoefficients).unproject(m[0] / m[2], m[1] / m[2]);
    }
    // Covers both failures: a point at infinity after the inverse intrinsics, and a position for
    // which the camera model yields no direction.
    if(!direction) throw std::runtime_error(fmt::format("ImgTransformation: pixel ({}, {}) has no viewing direction", pixel.x, pixel.y));
    return *direction;
}

// Reverses pixelToDirection: the model projects the direction, then the combined matrix applies
// the intrinsics and the steps in one go. An empty result means the direction has no pixel.
std::optional<ImgTransformation::Pixel> ImgTransformation::directionToPixel(double x, double y, double z) const {
    const auto m = CameraProjection(distortionModel, distortionCoefficients).project(x, y, z);
    if(!m) return std::nullopt;
    const auto p = apply(getIntrinsicMatrix(), (*m)[0], (*m)[1], 1.0);
    if(!(p[2] != 0.0)) return std::nullopt;
    return Pixel{p[0] / p[2], p[1] / p[2]};
}

ImgTransformation::Pixel ImgTransformation::directionToPixelOrThrow(double x, double y, double z) const {
    const auto pixel = directionToPixel(x, y, z);
    if(!pixel) throw std::runtime_error("Point lies behind the camera of the target image or outside what it can see");
    return *pixel;
}

// Decides whether remapPointTo may skip the camera model. The comparison is exact, since a false
// result only selects the longer way through directions.
bool ImgTransformation::sameCameraAs(const ImgTransformation& to) const {
    if(sourceIntrinsicMatrix != to.sourceIntrinsicMatrix || distortionModel != to.distortionModel
       || distortionCoefficients != to.distortionCoefficients) {
        return false;
    }
    try {
        // Translation is left out on purpose: the longer way in remapPointTo applies the rotation
        // alone.
        return extrinsics.hasCompatibleCoordinateSystem(to.extrinsics) && extrinsics.getRotationMatrix() == to.extrinsics.getRotationMatrix();
    } catch(const std::exception&) {
        return false;
    }
}

Point2f ImgTransformation::transformPoint(const Point2f& point) const {
    // Normalized points are fractions of the source size here.
    const bool normalized = point.isNormalized();
    const double x = normalized ? point.x * static_cast<double>(srcWidth) : point.x;
    const double y = normalized ? point.y * static_cast<double>(srcHeight) : point.y;
    const auto p = apply(transformationMatrix, x, y, 1.0);
    // Converted back with the current size. A normalized 0.5 in a source 1000 wide is pixel 500;
    // after a crop at 400 with width 200 it is pixel 100, again 0.5.
    return fromPixels({p[0] / p[2], p[1] / p[2]}, point);
}

Point2f ImgTransformation::invTransformPoint(const Point2f& point) const {
    Point2f result = point;
    const Pixel pixel = toPixels(point);
    const auto p = apply(transformationMatrixInv, pixel.x, pixel.y, 1.0);
    double x = p[0] / p[2];
    double y = p[1] / p[2];
    // fromPixels would divide by the current size, but this result lies in the source image, so
    // its size is applied here.
    if(point.isNormalized()) {
        x /= static_cast<double>(srcWidth);
        y /= static_cast<double>(srcHeight);
    }
    result.x = static_cast<float>(x);
    result.y = static_cast<float>(y);
    return result;
}

// Fits a rectangle to four mapped corners that need not form one any more, for instance after a
// shear, a perspective step or lens distortion. The corners must come in the order of rectCorners.
RotatedRect ImgTransformation::fitRect(const std::array<Pixel, 4>& c, std::size_t targetWidth, std::size_t targetHeight,
                                       const RotatedRect& like) {
    auto length = [](Pixel a, Pixel b) { return std::hypot(b.x - a.x, b.y - a.y); };
    const double cx = (c[0].x + c[1].x + c[2].x + c[3].x) / 4.0;
    const double cy = (c[0].y + c[1].y + c[2].y + c[3].y) / 4.0;
    // Averages opposite sides: sides of 100 and 110 give a width of 105.
    const double w = (length(c[0], c[1]) + length(c[3], c[2])) / 2.0;
    const double h = (length(c[0], c[3]) + length(c[1], c[2])) / 2.0;
    // The direction of the first side sets the angle, so a horizontal flip of an upright rectangle
    // turns the result by 180 degrees.
    const double angle = degrees(std::atan2(c[1].y - c[0].y, c[1].x - c[0].x));
    RotatedRect fitted(Point2f(static_cast<float>(cx), static_cast<float>(cy), false), Size2f(static_cast<float>(w), static_cast<float>(h), false),
                       static_cast<float>(angle));
    // The result is normalized only if the input was, and then by the size of the image into which
    // the corners were mapped.
    if(like.isNormalized()) {
        return fitted.normalize(static_cast<std::uint32_t>(targetWidth), static_cast<std::uint32_t>(targetHeight));
    }
    return fitted;
}

RotatedRect ImgTransformation::transformRect(const RotatedRect& rect) const {
    const auto corners = rectCorners(rect, srcWidth, srcHeight);
    std::array<Pixel, 4> mapped{};
    // Maps the corners one by one, as centre and size alone could not show what a rotation or
    // unequal scaling does to the sides.
    for(int i = 0; i < 4; ++i) {
        const auto p = apply(transformationMatrix, corners[i].x, corners[i].y, 1.0);
        mapped[i] = {p[0] / p[2], p[1] / p[2]};
    }
    return fitRect(mapped, width, height, rect);
}

RotatedRect ImgTransformation::invTransformRect(const RotatedRect& rect) const {
    // The sizes swap roles compared with transformRect: the input is read against the current size
    // and the result is fitted against the source size.
    const auto corners = rectCorners(rect, width, height);
    std::array<Pixel, 4> mapped{};
    for(int i = 0; i < 4; ++i) {
        const auto p = apply(transformationMatrixInv, corners[i].x, corners[i].y, 1.0);
        mapped[i] = {p[0] / p[2], p[1] / p[2]};
    }
    return fitRect(mapped, srcWidth, srcHeight, rect);
}

Point2f ImgTransformation::remapPointTo(const ImgTransformation& to, const Point2f& point) const {
    const Pixel pixel = toPixels(point);
    if(sameCameraAs(to)) {
        // With one shared camera and orientation, the two matrices suffice, which avoids the
        // distortion round trip and needs no invertible intrinsics. The value stays homogeneous in
        // between, so there is a single division at the end.
        const auto src = apply(transformationMatrixInv, pixel.x, pixel.y, 1.0);
        const auto p = apply(to.transformationMatrix, src[0], src[1], src[2]);
        return to.fromPixels({p[0] / p[2], p[1] / p[2]}, point);
    }
    const auto d = pixelToDirection(pixel);
    // Without a depth, the offset between the cameras cannot be applied. Turning the ray alone is
    // exact for cameras in one place and a good approximation for distant points.
    const Matrix3f rotation = getRotationMatrixTo(to);
    const auto rotated = apply(rotation, d[0], d[1], d[2]);
    return to.fromPixels(to.directionToPixelOrThrow(rotated[0], rotated[1], rotated[2]), point);
}

Point2f ImgTransformation::remapPointFrom(const ImgTransformation& from, const Point2f& point) const {
    return from.remapPointTo(*this, point);
}

RotatedRect ImgTransformation::remapRectTo(const ImgTransformation& to, const RotatedRect& rect) const {
    const auto corners = rectCorners(rect, width, height);
    std::array<Pixel, 4> mapped{};
    for(int i = 0; i < 4; ++i) {
        // Corners travel as pixels whatever the input was; fitRect restores normalized form at the
        // end. If one corner has no counterpart in the target, the exception ends the whole call.
        const Point2f p = remapPointTo(to, Point2f(corners[i].x, corners[i].y, false));
        mapped[i] = {p.x, p.y};
    }
    return fitRect(mapped, to.width, to.height, rect);
}

RotatedRect ImgTransformation::remapRectFrom(const ImgTransformation& from, const RotatedRect& rect) const {
    return from.remapRectTo(*this, rect);
}

Point2f ImgTransformation::project3DPoint(const Point3f& point) const {
    // The point must be in this camera's own coordinate system; project3DPointTo converts first.
    // The result is in pixels, never normalized.
    const Pixel p = directionToPixelOrThrow(point.x, point.y, point.z);
    return Point2f(static_cast<float>(p.x), static_cast<float>(p.y), false);
}

Point2f ImgTransformation::project3DPointTo(const ImgTransformation& to, const Point3f& point) const {
    return to.project3DPoint(remap3DPointTo(to, point));
}

Point2f ImgTransformation::project3DPointFrom(const ImgTransformation& from, const Point3f& point) const {
    return from.project3DPointTo(*this, point);
}

Point2f ImgTransformation::projectPointTo(const ImgTransformation& to, const Point2f& point, float depth) const {
    const auto d = pixelToDirection(toPixels(point));
    // Pinhole cameras measure depth along Z, the panorama models along the ray.
    const bool pinhole = CameraProjection(distortionModel, distortionCoefficients).isPinhole();
    // Scales the ray so that depth means what the model measures. For the ray (1, 0, 1) and depth
    // 1000, a pinhole camera gives (1000, 0, 1000), the others about (707, 0, 707).
    const double norm = pinhole ? d[2] : std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    // Stops rays that do not point forward in a pinhole camera, where dividing by Z would flip the
    // point or blow it up. The negated test catches NaN too.
    if(!(norm > 0.0)) throw std::runtime_error("Point has no viewing ray in the source camera");
    const Point3f inCamera(static_cast<float>(d[0] / norm * depth), static_cast<float>(d[1] / norm * depth),
                           static_cast<float>(d[2] / norm * depth));
    // Here the offset between the cameras counts, unlike in remapPointTo. The transform is
    // requested in millimetres, so depth must use that unit.
    const Point3f inTarget = remap3DPointTo(to, inCamera);
    return to.fromPixels(to.directionToPixelOrThrow(inTarget.x, inTarget.y, inTarget.z), point);
}

RotatedRect ImgTransformation::projectRectTo(const ImgTransformation& to, const RotatedRect& rect, float depth) const {
    const auto corners = rectCorners(rect, width, height);
    std::array<Pixel, 4> mapped{};
    for(int i = 0; i < 4; ++i) {
        // One depth serves all four corners, which treats the object as flat in terms of the
        // source camera's depth measure.
        const Point2f p = projectPointTo(to, Point2f(corners[i].x, corners[i].y, false), depth);
        mapped[i] = {p.x, p.y};
    }
    return fitRect(mapped, to.width, to.height, rect);
}

Point3f ImgTransformation::remap3DPointTo(const ImgTransformation& to, const Point3f& point) const {
    // Asks for the transform in millimetres, so the point must be given in millimetres as well,
    // and so is the result.
    return matrix::transformPoint3f(getExtrinsicsTransformationMatrixTo(to, false, LengthUnit::MILLIMETER), point);
}

Point3f ImgTransformation::remap3DPointFrom(const ImgTransformation& from, const Point3f& point) const {
    return from.remap3DPointTo(*this, point);
}

std::vector<float> ImgTransformation::getTranslationVectorTo(const ImgTransformation& to, bool useSpecTranslation, LengthUnit sourceUnit) const {
    const auto m = getExtrinsicsTransformationMatrixTo(to, useSpecTranslation, sourceUnit);
    // The translation is the fourth column of the transform, in the unit that the caller chose.
    return {m[0][3], m[1][3], m[2][3]};
}

Matrix3f ImgTransformation::getRotationMatrixTo(const ImgTransformation& to) const {
    // The unit is arbitrary here, as it affects only the translation, which topLeft3x3 drops.
    return topLeft3x3(getExtrinsicsTransformationMatrixTo(to, false, LengthUnit::CENTIMETER));
}

std::vector<std::vector<float>> ImgTransformation::getExtrinsicsTransformationMatrixTo(const ImgTransformation& to,
                                                                                       bool useSpecTranslation,
                                                                                       LengthUnit sourceUnit) const {
    return extrinsics.getExtrinsicsTransformationTo(to.extrinsics, useSpecTranslation, sourceUnit);
}

// ---- Serialisation ----

namespace {

nlohmann::json pointJson(const Point3f& p) {
    return nlohmann::json::array({p.x, p.y, p.z});
}

Point3f pointFromJson(const nlohmann::json& j) {
    // at() throws if the array has fewer than three entries, so a short point ends the load
    // instead of reading past the end.
    return Point3f(j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>());
}

}  // namespace

void to_json(nlohmann::json& j, const ImgTransformation& t) {
    nlohmann::json crops = nlohmann::json::array();
    for(const RotatedRect& c : t.srcCrops) {
        // One flag can stand for centre and size together because isNormalized refuses a rectangle
        // that mixes the two forms.
        const bool normalized = c.isNormalized();
        // The position in this array is the only label of a value: from_json reads the same six
        // places, so the two must change together.
        crops.push_back({c.center.x, c.center.y, c.size.width, c.size.height, c.angle, normalized});
    }
    const Extrinsics& e = t.extrinsics;
    // The inverse intrinsics are not written, since from_json derives them again. Enums are stored
    // as integers, so renumbering one changes the meaning of data already saved.
    j = {{"matrix", t.transformationMatrix},
         {"matrixInv", t.transformationMatrixInv},
         {"sourceIntrinsicMatrix", t.sourceIntrinsicMatrix},
         {"distortionModel", static_cast<int>(t.distortionModel)},
         {"distortionCoefficients", t.distortionCoefficients},
         {"extrinsics",
          {{"rotationMatrix", e.rotationMatrix},
           {"translation", pointJson(e.translation)},
           {"specTranslation", pointJson(e.specTranslation)},
           {"toCameraSocket", static_cast<int>(e.toCameraSocket)},
           {"toDeviceId", e.toDeviceId},
           {"lengthUnit", static_cast<int>(e.lengthUnit)}}},
         {"srcWidth", t.srcWidth},
         {"srcHeight", t.srcHeight},
         {"width", t.width},
         {"height", t.height},
         {"srcCrops", crops}};
}

void from_json(const nlohmann::json& j, ImgTransformation& t) {
    // Fills a separate object, so a missing key or a wrong type throws before the caller's object
    // is touched.
    ImgTransformation r;
    // Matrix and inverse are taken as stored, without a test that they belong together; isValid
    // makes that test.
    r.transformationMatrix = j.at("matrix").get<Matrix3f>();
    r.transformationMatrixInv = j.at("matrixInv").get<Matrix3f>();
    // The setter rebuilds the inverse and the invertible flag, neither of which is in the JSON.
    r.setIntrinsicMatrix(j.at("sourceIntrinsicMatrix").get<Matrix3f>());
    // The cast accepts any integer, so an unknown model shows up only when the camera model is
    // used or printed.
    r.distortionModel = static_cast<CameraModel>(j.at("distortionModel").get<int>());
    r.distortionCoefficients = j.at("distortionCoefficients").get<std::vector<float>>();
    const auto& e = j.at("extrinsics");
    r.extrinsics.rotationMatrix = e.at("rotationMatrix").get<std::vector<std::vector<float>>>();
    r.extrinsics.translation = pointFromJson(e.at("translation"));
    r.extrinsics.specTranslation = pointFromJson(e.at("specTranslation"));
    r.extrinsics.toCameraSocket = static_cast<CameraBoardSocket>(e.at("toCameraSocket").get<int>());
    r.extrinsics.toDeviceId = e.at("toDeviceId").get<std::string>();
    r.extrinsics.lengthUnit = static_cast<LengthUnit>(e.at("lengthUnit").get<int>());
    r.srcWidth = j.at("srcWidth").get<std::size_t>();
    r.srcHeight = j.at("srcHeight").get<std::size_t>();
    r.width = j.at("width").get<std::size_t>();
    r.height = j.at("height").get<std::size_t>();
    for(const auto& c : j.at("srcCrops")) {
        const bool normalized = c.at(5).get<bool>();
        r.srcCrops.emplace_back(Point2f(c.at(0).get<float>(), c.at(1).get<float>(), normalized),
                                Size2f(c.at(2).get<float>(), c.at(3).get<float>(), normalized), c.at(4).get<float>());
    }
    t = std::move(r);
}

}  // namespace vnt
