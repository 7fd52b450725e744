#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "vantrel/core/common/CameraModel.hpp"
#include "vantrel/core/common/Extrinsics.hpp"
#include "vantrel/core/common/LengthUnit.hpp"
#include "vantrel/core/common/Matrix.hpp"
#include "vantrel/core/common/Point2f.hpp"
#include "vantrel/core/common/Point3f.hpp"
#include "vantrel/core/common/RotatedRect.hpp"

namespace vnt {

/**
 * ImgTransformation struct. Holds information of how a ImgFrame or related message
 * was transformed from their source. Useful for remapping from one ImgFrame to
 * another.
 *
 * The model. A point p of the source sensor image maps to T p in this image
 * (T the 3x3 transformation matrix, homogeneous pixel coordinates). The source
 * camera has the intrinsic matrix K and a camera model (getDistortionModel,
 * see CameraModel.hpp and CameraProjection.hpp): a viewing direction d of the
 * source camera lands on the source pixel K * project(d), and so on the pixel
 * T K project(d) of this image. The extrinsics place the source camera in a
 * target coordinate system shared with other images: p_target = R p + t.
 *
 * Coordinates are continuous: pixel (i, j) covers [i, i + 1) x [j, j + 1), so
 * an image of width W spans x in [0, W] and a horizontal flip maps x to W - x.
 * A point whose normalization holds (Point2f::isNormalized) is taken as a
 * fraction of its image's size and comes back as a fraction of the result
 * image's size; results of projections of 3D points are absolute pixels.
 * 3D points are in millimetres, and so are depths.
 *
 * Building up: each add operation applies one more step after the steps so far
 * (T becomes M T) and sets the size of the resulting image:
 * - addCrop(x, y, w, h): the region at (x, y) of size w x h becomes the image;
 *   the region, expressed in source pixels, is recorded in getSrcCrops.
 * - addPadding(top, bottom, left, right): borders added around the image
 *   (negative amounts cut, and are then recorded as a crop).
 * - addFlipHorizontal / addFlipVertical: mirror about the image's centre line.
 * - addRotation(angle, point): content rotated by angle degrees about point,
 *   clockwise on screen (y points down) for positive angles; the size stays.
 * - addScale(sx, sy): both axes scaled; the size becomes round(W sx) x round(H sy).
 * - addTransformation(M): any invertible 3x3 pixel transformation; the size stays.
 *
 * The masks tell which pixels carry source content: getDstMaskPt(x, y) is true
 * when the centre of pixel (x, y) of this image comes from inside the source
 * image and inside every recorded crop, getSrcMaskPt(x, y) when the centre of
 * source pixel (x, y) lies inside every recorded crop and lands inside this
 * image.
 */
class ImgTransformation {
   public:
    /// Every matrix the identity, sizes 0, Perspective model without coefficients, default extrinsics.
    ImgTransformation() = default;
    ImgTransformation(std::size_t width, std::size_t height);
    ImgTransformation(std::size_t srcWidth, std::size_t srcHeight, std::size_t width, std::size_t height);
    /// A singular intrinsic matrix is accepted; the transformation is then not valid (isValid) and
    /// operations that need viewing directions throw.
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

    // ---- Reading ----

    /// The size of this image: width, height.
    std::pair<std::size_t, std::size_t> getSize() const;
    /// The size of the source image: width, height.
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
    /// The inverse of the intrinsic matrix of this image: K^-1 T^-1.
    matrix::Matrix3f getIntrinsicMatrixInv() const;
    CameraModel getDistortionModel() const;
    std::vector<float> getDistortionCoefficients() const;
    Extrinsics getExtrinsics() const;
    /// The crops applied on the way, in source pixels, oldest first.
    std::vector<RotatedRect> getSrcCrops() const;

    /**
     * Whether source pixel (x, y) is visible in this image (see the class notes).
     * Pixels outside the source image are not.
     */
    bool getSrcMaskPt(std::size_t x, std::size_t y) const;
    /**
     * Whether pixel (x, y) of this image shows source content (see the class notes).
     * Pixels outside this image do not.
     */
    bool getDstMaskPt(std::size_t x, std::size_t y) const;

    /**
     * Diagonal field of view in degrees: the angle between the viewing
     * directions through the top-left and the bottom-right corners of the
     * image (of the source image when `source` is set).
     * @throws std::runtime_error when the image has no size or its corners have no viewing direction
     */
    float getDFov(bool source = false) const;
    /// Horizontal field of view in degrees: between the midpoints of the left and right edges (see getDFov).
    float getHFov(bool source = false) const;
    /// Vertical field of view in degrees: between the midpoints of the top and bottom edges (see getDFov).
    float getVFov(bool source = false) const;

    /**
     * Whether the transformation can be used: both sizes non-zero, every
     * matrix finite, the inverse matrices the inverses of theirs and the
     * distortion model usable.
     */
    bool isValid() const;
    /**
     * Whether two transformations hold the same content: sizes, matrices
     * (within a relative 1e-6), camera model and coefficients, extrinsics and
     * recorded crops.
     */
    bool isEqualTransformation(const ImgTransformation& other) const;
    /**
     * Whether this image and `to` are pixel-aligned: every pixel of one shows
     * what the same pixel of the other shows (same size, intrinsic matrix,
     * camera model and coefficients, and no rotation or translation between
     * the two cameras).
     */
    bool isAlignedTo(const ImgTransformation& to) const;

    /// Text form: sizes, matrices, model and crops.
    std::string str() const;

    // ---- Building up ----

    /// Sets the source intrinsic matrix (and its inverse; a singular matrix makes the transformation invalid).
    ImgTransformation& setIntrinsicMatrix(const matrix::Matrix3f& intrinsicMatrix);
    ImgTransformation& setDistortionModel(CameraModel model);
    ImgTransformation& setDistortionCoefficients(std::vector<float> coefficients);
    ImgTransformation& setExtrinsics(const Extrinsics& extrinsics);
    /**
     * Re-expresses the extrinsics in another target coordinate system: given
     * the transformation from the current target (the "local origin") to the
     * new one, the extrinsics become localOriginToTarget applied after them,
     * with the target, device id and length unit of localOriginToTarget.
     */
    ImgTransformation& rebaseExtrinsics(const Extrinsics& localOriginToTarget);
    ImgTransformation& setSize(std::size_t width, std::size_t height);
    ImgTransformation& setSourceSize(std::size_t width, std::size_t height);

    /**
     * Applies a further 3x3 pixel transformation after the current one: T becomes M T.
     * @throws std::runtime_error when the product is singular or not finite
     */
    ImgTransformation& addTransformation(const matrix::Matrix3f& matrix);
    /**
     * Add a crop transformation: the region at (x, y) of width x height pixels of the current image becomes the image.
     * @throws std::invalid_argument when width or height is not positive
     */
    ImgTransformation& addCrop(int x, int y, int width, int height);
    /**
     * Add a padding transformation: borders of the given widths around the image (negative amounts cut).
     * @throws std::invalid_argument when the padded image would have no pixels
     */
    ImgTransformation& addPadding(int top, int bottom, int left, int right);
    /**
     * Add a vertical flip transformation.
     * @throws std::runtime_error when the image has no size
     */
    ImgTransformation& addFlipVertical();
    /**
     * Add a horizontal flip transformation.
     * @throws std::runtime_error when the image has no size
     */
    ImgTransformation& addFlipHorizontal();
    /**
     * Add a rotation transformation: the content turns by `angle` degrees
     * (clockwise on screen for positive angles) about `rotationPoint`, a pixel
     * of the current image or, normalized, a fraction of its size.
     * @throws std::invalid_argument when the angle is not finite
     * @throws std::runtime_error for a normalized point on an image without a size
     */
    ImgTransformation& addRotation(float angle, const Point2f& rotationPoint);
    /**
     * Add a scale transformation.
     * @throws std::invalid_argument when a factor is not positive and finite
     */
    ImgTransformation& addScale(float scaleX, float scaleY);
    /// Records further crops, in source pixels (they restrict the masks).
    ImgTransformation& addSrcCrops(const std::vector<RotatedRect>& crops);

    // ---- Mapping ----

    /// A point of the source image in this image.
    Point2f transformPoint(const Point2f& point) const;
    /// A rectangle of the source image in this image (fitted through its mapped corners).
    RotatedRect transformRect(const RotatedRect& rect) const;
    /// A point of this image in the source image.
    Point2f invTransformPoint(const Point2f& point) const;
    /// A rectangle of this image in the source image.
    RotatedRect invTransformRect(const RotatedRect& rect) const;

    /**
     * Remaps a point of this image to the image `to` along its viewing ray, as
     * if it lay infinitely far away (only the rotation between the two cameras
     * matters). Images of the same camera map through their matrices alone.
     * @throws std::runtime_error when the point has no viewing direction or `to` cannot see it,
     *         or the extrinsics do not share a coordinate system
     */
    Point2f remapPointTo(const ImgTransformation& to, const Point2f& point) const;
    /// The image `from`'s point remapped into this image.
    Point2f remapPointFrom(const ImgTransformation& from, const Point2f& point) const;
    /// A rectangle of this image remapped to `to` (corners remapped, rectangle fitted).
    RotatedRect remapRectTo(const ImgTransformation& to, const RotatedRect& rect) const;
    /// A rectangle of `from` remapped into this image.
    RotatedRect remapRectFrom(const ImgTransformation& from, const RotatedRect& rect) const;

    /**
     * Projects a 3D point given in this image's camera coordinates onto this image.
     * @throws std::runtime_error when the camera cannot see the point
     */
    Point2f project3DPoint(const Point3f& point) const;
    /// Projects a 3D point of this image's camera (millimetres) onto the image `to`.
    Point2f project3DPointTo(const ImgTransformation& to, const Point3f& point) const;
    /// Projects a 3D point of the camera of `from` (millimetres) onto this image.
    Point2f project3DPointFrom(const ImgTransformation& from, const Point3f& point) const;

    /**
     * Projects a point of this image, seen at `depth` millimetres along the
     * camera's Z axis (along the viewing ray for the panorama models), into
     * the image `to`; rotation and translation between the cameras both apply.
     * @throws std::runtime_error when the 3D point cannot be seen by the target camera
     */
    Point2f projectPointTo(const ImgTransformation& to, const Point2f& point, float depth) const;
    /// A rectangle of this image at `depth` millimetres projected into `to` (corners projected).
    RotatedRect projectRectTo(const ImgTransformation& to, const RotatedRect& rect, float depth) const;

    /// A 3D point (millimetres) of this image's camera in the camera coordinates of `to`.
    Point3f remap3DPointTo(const ImgTransformation& to, const Point3f& point) const;
    /// A 3D point (millimetres) of the camera of `from` in this image's camera coordinates.
    Point3f remap3DPointFrom(const ImgTransformation& from, const Point3f& point) const;

    /// The translation from this image's camera to the camera of `to`, in sourceUnit.
    std::vector<float> getTranslationVectorTo(const ImgTransformation& to,
                                              bool useSpecTranslation = false,
                                              LengthUnit sourceUnit = LengthUnit::CENTIMETER) const;
    /// The rotation from this image's camera to the camera of `to`.
    matrix::Matrix3f getRotationMatrixTo(const ImgTransformation& to) const;
    /**
     * The 4x4 transformation of 3D points from this image's camera to the camera
     * of `to`, with its translation in sourceUnit.
     * @throws std::runtime_error when the two extrinsics do not share a coordinate system
     */
    std::vector<std::vector<float>> getExtrinsicsTransformationMatrixTo(const ImgTransformation& to,
                                                                        bool useSpecTranslation = false,
                                                                        LengthUnit sourceUnit = LengthUnit::CENTIMETER) const;

    friend void to_json(nlohmann::json& j, const ImgTransformation& t);
    friend void from_json(const nlohmann::json& j, ImgTransformation& t);

   private:
    struct Pixel {
        double x;
        double y;
    };

    Pixel toPixels(const Point2f& point) const;
    Point2f fromPixels(Pixel pixel, const Point2f& like) const;
    // Viewing direction of the camera through a pixel of this image (of the source image); throws when there is none.
    std::array<double, 3> pixelToDirection(Pixel pixel) const;
    std::array<double, 3> sourcePixelToDirection(Pixel pixel) const;
    // Pixel of this image that shows a direction of the camera; empty when the camera cannot see it.
    std::optional<Pixel> directionToPixel(double x, double y, double z) const;
    Pixel directionToPixelOrThrow(double x, double y, double z) const;
    bool sameCameraAs(const ImgTransformation& to) const;
    // The rotated rectangle through four mapped corners, normalized for the target size like `like`.
    static RotatedRect fitRect(const std::array<Pixel, 4>& corners, std::size_t targetWidth, std::size_t targetHeight,
                               const RotatedRect& like);
    ImgTransformation& addStep(const matrix::Matrix3f& step, std::size_t newWidth, std::size_t newHeight);
    float fieldOfView(bool source, Pixel a, Pixel b) const;
    bool insideCrops(double x, double y) const;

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
    std::vector<RotatedRect> srcCrops;
    bool intrinsicsInvertible = true;
};

}  // namespace vnt
