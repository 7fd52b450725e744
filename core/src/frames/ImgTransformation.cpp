/*
 * Maps points between an image, the source image it was derived from, and the images of other
 * cameras. The state is a matrix from source pixels to image pixels, the source intrinsics, and an
 * inverse kept beside each of them. Moving between source and image needs only the first pair;
 * going to another camera turns a pixel into a ray, applies the extrinsics and projects with the
 * target's intrinsics. Normalized input gives normalized output, scaled by the size of the image
 * the point lies in. The distortion model and coefficients are only stored and returned here; the
 * point methods don't use them.
 */
#include "vantrel/frames/ImgTransformation.hpp"

#include <stdexcept>

namespace vnt {

namespace {

using matrix::Matrix3f;

// The result isn't divided by its third component, so callers do that themselves where they need
// pixel coordinates.
std::array<double, 3> apply(const Matrix3f& m, double x, double y, double z) {
    std::array<double, 3> out{};
    for(int i = 0; i < 3; i++) out[i] = m[i][0] * x + m[i][1] * y + m[i][2] * z;
    return out;
}

}  // namespace

ImgTransformation::ImgTransformation(std::size_t width, std::size_t height) : ImgTransformation(width, height, width, height) {}

// Sizes that differ add no scaling by themselves: the matrices keep their default values here, and
// a resize has to be entered through addTransformation too.
ImgTransformation::ImgTransformation(std::size_t srcWidth, std::size_t srcHeight, std::size_t width, std::size_t height)
    : srcWidth(srcWidth), srcHeight(srcHeight), width(width), height(height) {}

ImgTransformation::ImgTransformation(std::size_t width, std::size_t height, const Matrix3f& sourceIntrinsicMatrix)
    : ImgTransformation(width, height) {
    this->sourceIntrinsicMatrix = sourceIntrinsicMatrix;
    // Inverted once here so that pixelToRay needs no inversion for each point. The two matrices
    // must be changed together.
    sourceIntrinsicMatrixInv = matrix::getMatrixInverse(sourceIntrinsicMatrix);
}

ImgTransformation::ImgTransformation(std::size_t width,
                                     std::size_t height,
                                     const Matrix3f& sourceIntrinsicMatrix,
                                     CameraModel distortionModel,
                                     const std::vector<float>& distortionCoefficients)
    : ImgTransformation(width, height, sourceIntrinsicMatrix) {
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

std::pair<std::size_t, std::size_t> ImgTransformation::getSize() const {
    return {width, height};
}

std::pair<std::size_t, std::size_t> ImgTransformation::getSourceSize() const {
    return {srcWidth, srcHeight};
}

const Matrix3f& ImgTransformation::getTransformationMatrix() const {
    return transformationMatrix;
}

const Matrix3f& ImgTransformation::getTransformationMatrixInv() const {
    return transformationMatrixInv;
}

// Returns a copy, whereas the reference from getTransformationMatrix shows later addTransformation
// calls.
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

// The source intrinsics act first and the image transformation second. With a focal length of 1000
// and a centre of 960, a resize by 0.5 gives 500 and 480.
Matrix3f ImgTransformation::getIntrinsicMatrix() const {
    return matrix::multiply(transformationMatrix, sourceIntrinsicMatrix);
}

Matrix3f ImgTransformation::getIntrinsicMatrixInv() const {
    return pixelToRay();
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

ImgTransformation& ImgTransformation::setExtrinsics(const Extrinsics& extrinsics) {
    this->extrinsics = extrinsics;
    return *this;
}

// The new step is multiplied from the left, so it acts after the steps already added. A shift by
// -100 followed by a scale of 0.5 takes x = 300 to 200 and then to 100; added in the other order
// they would give 50. The width and height stay as constructed.
ImgTransformation& ImgTransformation::addTransformation(const Matrix3f& m) {
    const Matrix3f combined = matrix::multiply(m, transformationMatrix);
    const Matrix3f inverse = matrix::getMatrixInverse(combined);  // throws before anything changes
    transformationMatrix = combined;
    transformationMatrixInv = inverse;
    return *this;
}

// The inverse of a product is the product of the inverses in reverse order, so this undoes
// getIntrinsicMatrix: first back to source pixels, then to a ray.
Matrix3f ImgTransformation::pixelToRay() const {
    return matrix::multiply(sourceIntrinsicMatrixInv, transformationMatrixInv);
}

// Normalized points are fractions of this image's size, so x = 0.5 at width 640 is pixel 320.
// Other points pass through unchanged.
std::array<float, 2> ImgTransformation::toPixels(const Point2f& point) const {
    if(point.isNormalized()) return {point.x * static_cast<float>(width), point.y * static_cast<float>(height)};
    return {point.x, point.y};
}

Point2f ImgTransformation::fromPixels(float x, float y, const Point2f& like) const {
    // Starting from a copy of the model point keeps its normalization flag, which the caller's
    // result must share.
    Point2f result = like;
    if(like.isNormalized()) {
        x /= static_cast<float>(width);
        y /= static_cast<float>(height);
    }
    result.x = x;
    result.y = y;
    return result;
}

// A ray of this image's camera to a point of this image, normalization taken from `like`.
Point2f ImgTransformation::rayToPoint(double x, double y, double z, const Point2f& like) const {
    // Written as a negated comparison so that a NaN depth is refused along with zero and negative
    // ones.
    if(!(z > 0.0)) throw std::runtime_error("Point lies behind the camera of the target image");
    const auto pixel = apply(getIntrinsicMatrix(), x / z, y / z, 1.0);
    // The second division is needed because a perspective step in the transformation can leave a
    // third component other than 1.
    return fromPixels(static_cast<float>(pixel[0] / pixel[2]), static_cast<float>(pixel[1] / pixel[2]), like);
}

Point2f ImgTransformation::transformPoint(const Point2f& point) const {
    // Normalized points are fractions of the source size here.
    Point2f result = point;
    const bool normalized = point.isNormalized();
    const double x = normalized ? point.x * static_cast<double>(srcWidth) : point.x;
    const double y = normalized ? point.y * static_cast<double>(srcHeight) : point.y;
    const auto p = apply(transformationMatrix, x, y, 1.0);
    result.x = static_cast<float>(p[0] / p[2]);
    result.y = static_cast<float>(p[1] / p[2]);
    if(normalized) {
        // The result is a fraction of this image, not of the source. For a crop that keeps the
        // left 960 of 1920 pixels, x = 0.25 is source pixel 480, stays at 480, and becomes 480 /
        // 960 = 0.5.
        result.x /= static_cast<float>(width);
        result.y /= static_cast<float>(height);
    }
    return result;
}

// Mirrors transformPoint: normalized input is scaled by this image's size, and the result is
// divided by the source size.
Point2f ImgTransformation::invTransformPoint(const Point2f& point) const {
    Point2f result = point;
    const bool normalized = point.isNormalized();
    const auto pixel = toPixels(point);
    const auto p = apply(transformationMatrixInv, pixel[0], pixel[1], 1.0);
    result.x = static_cast<float>(p[0] / p[2]);
    result.y = static_cast<float>(p[1] / p[2]);
    if(normalized) {
        result.x /= static_cast<float>(srcWidth);
        result.y /= static_cast<float>(srcHeight);
    }
    return result;
}

// Without a depth only the direction of the point can be carried over, so the translation between
// the cameras is left out. The result is therefore exact for cameras that share a centre and
// approached by very distant points otherwise.
Point2f ImgTransformation::remapPointTo(const ImgTransformation& to, Point2f point) const {
    const auto pixel = toPixels(point);
    const auto ray = apply(pixelToRay(), pixel[0], pixel[1], 1.0);
    // The unit has no effect here, since only the 3x3 rotation part is copied out of the matrix.
    const auto m = getExtrinsicsTransformationMatrixTo(to, false, LengthUnit::CENTIMETER);
    Matrix3f rotation{};
    for(int i = 0; i < 3; i++)
        for(int j = 0; j < 3; j++) rotation[i][j] = m[i][j];
    const auto rotated = apply(rotation, ray[0], ray[1], ray[2]);
    return to.rayToPoint(rotated[0], rotated[1], rotated[2], point);
}

Point2f ImgTransformation::remapPointFrom(const ImgTransformation& from, Point2f point) const {
    // Swaps the roles, so the point belongs to the other image and the result to this one.
    return from.remapPointTo(*this, point);
}

// Takes the translation between the cameras into account, which the depth makes possible. The
// depth is measured along the source camera's z axis, not along the ray, and in millimetres to
// match the matrix requested below.
Point2f ImgTransformation::projectPointTo(const ImgTransformation& to, const Point2f& point, float depth) const {
    const auto pixel = toPixels(point);
    const auto ray = apply(pixelToRay(), pixel[0], pixel[1], 1.0);
    if(!(ray[2] != 0.0)) throw std::runtime_error("Point has no viewing ray in the source camera");
    // Scales the ray to z = 1 and then by the depth: a ray of (0.1, 0, 1) at 2000 gives the point
    // (200, 0, 2000).
    const Point3f inCamera(static_cast<float>(ray[0] / ray[2] * depth), static_cast<float>(ray[1] / ray[2] * depth), depth);
    const auto m = getExtrinsicsTransformationMatrixTo(to, false, LengthUnit::MILLIMETER);
    const Point3f inTarget = matrix::transformPoint3f(m, inCamera);
    return to.rayToPoint(inTarget.x, inTarget.y, inTarget.z, point);
}

std::vector<std::vector<float>> ImgTransformation::getExtrinsicsTransformationMatrixTo(const ImgTransformation& to,
                                                                                       bool useSpecTranslation,
                                                                                       LengthUnit sourceUnit) const {
    return extrinsics.getExtrinsicsTransformationTo(to.extrinsics, useSpecTranslation, sourceUnit);
}

}  // namespace vnt
