#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "vantrel/common/CameraModel.hpp"
#include "vantrel/common/Extrinsics.hpp"
#include "vantrel/common/LengthUnit.hpp"
#include "vantrel/common/Matrix.hpp"
#include "vantrel/common/Point2f.hpp"

namespace vnt {

/**
 * ImgTransformation struct. Holds information of how a ImgFrame or related message
 * was transformed from their source. Useful for remapping from one ImgFrame to
 * another.
 *
 * The model: a point p of the source sensor image maps to T p in this image
 * (T the 3x3 transformation matrix, in homogeneous pixel coordinates). The
 * source sensor has the intrinsic matrix K, so a viewing ray r of the source
 * camera lands on the pixel T K r. The extrinsics place the source camera in a
 * target coordinate system shared with other images. Images are treated as
 * undistorted.
 *
 * Points whose normalization (Point2f::isNormalized) holds are taken as
 * fractions of this image's size and come back as fractions of the target's.
 */
class ImgTransformation {
public:
    ImgTransformation() = default;
    ImgTransformation(std::size_t width, std::size_t height);
    ImgTransformation(std::size_t srcWidth, std::size_t srcHeight, std::size_t width, std::size_t height);
    ImgTransformation(std::size_t width, std::size_t height, const matrix::Matrix3f& sourceIntrinsicMatrix);
    ImgTransformation(std::size_t width,
                      std::size_t height,
                      const matrix::Matrix3f& sourceIntrinsicMatrix,
                      CameraModel distortionModel,
                      const std::vector<float>& distortionCoefficients);
    ImgTransformation(std::size_t width,
                      std::size_t height,
                      const matrix::Matrix3f& sourceIntrinsicMatrix,
                      CameraModel distortionModel,
                      const std::vector<float>& distortionCoefficients,
                      const Extrinsics& extrinsics);

    std::pair<std::size_t, std::size_t> getSize() const;
    std::pair<std::size_t, std::size_t> getSourceSize() const;
    /// The transformation matrix T: source sensor pixels to this image's pixels.
    const matrix::Matrix3f& getTransformationMatrix() const;
    const matrix::Matrix3f& getTransformationMatrixInv() const;
    matrix::Matrix3f getMatrix() const;
    matrix::Matrix3f getMatrixInv() const;
    matrix::Matrix3f getSourceIntrinsicMatrix() const;
    matrix::Matrix3f getSourceIntrinsicMatrixInv() const;
    /// The intrinsic matrix of this image: T K.
    matrix::Matrix3f getIntrinsicMatrix() const;
    matrix::Matrix3f getIntrinsicMatrixInv() const;
    CameraModel getDistortionModel() const;
    std::vector<float> getDistortionCoefficients() const;
    Extrinsics getExtrinsics() const;

    ImgTransformation& setExtrinsics(const Extrinsics& extrinsics);
    /// Applies a further 3x3 pixel transformation after the current one: T becomes M T.
    /// @throws std::runtime_error when the product is singular
    ImgTransformation& addTransformation(const matrix::Matrix3f& matrix);

    /// A point of the source sensor image in this image.
    Point2f transformPoint(const Point2f& point) const;
    /// A point of this image in the source sensor image.
    Point2f invTransformPoint(const Point2f& point) const;

    /**
     * Remaps a point of this image to the image `to` along its viewing ray, as
     * if it lay infinitely far away (only the rotation between the two cameras
     * matters).
     * @throws std::runtime_error when the ray does not reach the front of the target camera
     */
    Point2f remapPointTo(const ImgTransformation& to, Point2f point) const;
    /// The image `from`'s point remapped into this image.
    Point2f remapPointFrom(const ImgTransformation& from, Point2f point) const;

    /**
     * Projects a point of this image, seen at `depth` millimetres along the
     * camera's Z axis, into the image `to` (rotation and translation between
     * the cameras both apply).
     * @throws std::runtime_error when the 3D point lies behind the target camera
     */
    Point2f projectPointTo(const ImgTransformation& to, const Point2f& point, float depth) const;

    /**
     * The 4x4 transformation of 3D points from this image's camera to the camera
     * of `to`, with its translation in sourceUnit.
     * @throws std::runtime_error when the two extrinsics do not share a coordinate system
     */
    std::vector<std::vector<float>> getExtrinsicsTransformationMatrixTo(const ImgTransformation& to,
                                                                        bool useSpecTranslation = false,
                                                                        LengthUnit sourceUnit = LengthUnit::CENTIMETER) const;

private:
    // Pixel of this image <-> viewing ray of the source camera (z = 1).
    matrix::Matrix3f pixelToRay() const;
    std::array<float, 2> toPixels(const Point2f& point) const;
    Point2f fromPixels(float x, float y, const Point2f& like) const;
    Point2f rayToPoint(double x, double y, double z, const Point2f& like) const;

    matrix::Matrix3f transformationMatrix = matrix::identity3();
    matrix::Matrix3f transformationMatrixInv = matrix::identity3();
    matrix::Matrix3f sourceIntrinsicMatrix = matrix::identity3();
    matrix::Matrix3f sourceIntrinsicMatrixInv = matrix::identity3();
    CameraModel distortionModel = CameraModel::Perspective;
    std::vector<float> distortionCoefficients;
    Extrinsics extrinsics;
    std::size_t srcWidth = 0;
    std::size_t srcHeight = 0;
    std::size_t width = 0;
    std::size_t height = 0;
};

}  // namespace vnt
