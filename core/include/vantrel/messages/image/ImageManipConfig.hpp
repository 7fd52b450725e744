#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "vantrel/core/common/Enumerations.hpp"
#include "vantrel/core/common/Point2f.hpp"
#include "vantrel/core/common/Rect.hpp"
#include "vantrel/core/common/RotatedRect.hpp"
#include "vantrel/messages/Buffer.hpp"
#include "vantrel/messages/image/FrameType.hpp"

namespace vnt {

namespace ImageManipOpsEnums {
/// How the manipulated image is fitted into the output size.
enum class ResizeMode : std::uint8_t {
    /// No resize: the output size only sets the canvas.
    NONE = 0,
    /// Stretch to fit, changing the aspect ratio.
    STRETCH = 1,
    /// Keep the aspect ratio and pad with the background colour.
    LETTERBOX = 2,
    /// Keep the aspect ratio and crop.
    CENTER_CROP = 3,
};
enum class Direction : std::uint8_t { HORIZONTAL = 0,
                                      VERTICAL = 1 };
}  // namespace ImageManipOpsEnums

/// Moves the image by (x, y); normalized: fractions of its size.
struct Translate {
    float x = 0.0f;
    float y = 0.0f;
    bool normalized = false;
};
/// Rotates the image by `angle` degrees (clockwise on screen) about `center` (a fraction of the size when normalized).
struct Rotate {
    float angle = 0.0f;
    Point2f center{0.5f, 0.5f, true};
};
/// Scales the image; a Y factor of 0 means "as the X factor".
struct Resize {
    float scaleX = 1.0f;
    float scaleY = 0.0f;
};
/// Mirrors the image.
struct Flip {
    ImageManipOpsEnums::Direction direction = ImageManipOpsEnums::Direction::HORIZONTAL;
};
/// A 2x2 linear transformation, row-major.
struct Affine {
    std::array<float, 4> matrix{1.0f, 0.0f, 0.0f, 1.0f};
};
/// A 3x3 perspective transformation, row-major.
struct Perspective {
    std::array<float, 9> matrix{1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f};
};
/// The transformation that moves four source points onto four destination points.
struct FourPoints {
    std::array<Point2f, 4> src{};
    std::array<Point2f, 4> dst{};
    bool normalized = false;
};
/// Keeps a region of the image.
struct Crop {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    bool normalized = false;
};
/// Keeps a rotated region of the image, straightened.
struct CropRotated {
    RotatedRect rect;
    bool normalized = false;
};

/// One image operation; applied in list order.
using ManipOp = std::variant<Translate, Rotate, Resize, Flip, Affine, Perspective, FourPoints, Crop, CropRotated>;

/**
 * ImageManipConfig message. Specifies image manipulation options like:
 *
 * - Crop
 *
 * - Resize
 *
 * - Warp
 *
 * - ...
 *
 * An ordered list of operations plus output settings. Defaults: no
 * operations, output size 0 x 0 (the size the operations give), resize mode
 * STRETCH, centred output, black background, no colormap, output frame type
 * NONE (the input's type), no undistortion, neither queue flag set.
 */
class ImageManipConfig : public Buffer {
   public:
    using ResizeMode = ImageManipOpsEnums::ResizeMode;

    ImageManipConfig() = default;
    ImageManipConfig(const ImageManipConfig&) = default;
    ImageManipConfig& operator=(const ImageManipConfig&) = default;
    ~ImageManipConfig() override;

    DatatypeEnum getDatatype() const override { return DatatypeEnum::ImageManipConfig; }
    void serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const override;

    /// Text form: the operations in order and the output settings.
    std::string str() const;

    /// Removes all operations from the list (does not affect output configuration)
    ImageManipConfig& clearOps();
    /**
     * Crops the image to the specified rectangle
     *
     * Parameter ``x``:
     *     X coordinate of the top-left corner
     *
     * Parameter ``y``:
     *     Y coordinate of the top-left corner
     *
     * Parameter ``w``:
     *     Width of the rectangle
     *
     * Parameter ``h``:
     *     Height of the rectangle
     */
    ImageManipConfig& addCrop(std::uint32_t x, std::uint32_t y, std::uint32_t w, std::uint32_t h);
    /// Crops the image to the specified rectangle (see the four-value form); normalizedCoords: coordinates in [0, 1]
    ImageManipConfig& addCrop(const Rect& rect, bool normalizedCoords = false);
    /**
     * Crops the image to the specified (rotated) rectangle
     *
     * Parameter ``rect``:
     *     RotatedRect to crop
     *
     * Parameter ``normalizedCoords``:
     *     If true, the coordinates are normalized to range [0, 1] where 1 maps to the
     *     width/height of the image
     */
    ImageManipConfig& addCropRotatedRect(const RotatedRect& rect, bool normalizedCoords = false);
    /**
     * Rescales the image using the specified factors
     *
     * Parameter ``scaleX``:
     *     Scale factor for the X axis
     *
     * Parameter ``scaleY``:
     *     Scale factor for the Y axis. If not specified (0), scaleX is used for both axes
     */
    ImageManipConfig& addScale(float scaleX, float scaleY = 0.0f);
    /// Flips the image horizontally
    ImageManipConfig& addFlipHorizontal();
    /// Flips the image vertically
    ImageManipConfig& addFlipVertical();
    /**
     * Rotates the image around its center by the specified angle in degrees
     *
     * Parameter ``angle``:
     *     Angle in degrees
     */
    ImageManipConfig& addRotateDeg(float angle);
    /**
     * Rotates the image around the specified point by the specified angle in degrees
     *
     * Parameter ``angle``:
     *     Angle in degrees
     *
     * Parameter ``center``:
     *     Center of the rotation using normalized coordinates
     */
    ImageManipConfig& addRotateDeg(float angle, Point2f center);
    /**
     * Applies an affine transformation to the image
     *
     * Parameter ``matrix``:
     *     an array containing a 2x2 matrix representing the affine transformation
     */
    ImageManipConfig& addTransformAffine(std::array<float, 4> matrix);
    /**
     * Applies a perspective transformation to the image
     *
     * Parameter ``matrix``:
     *     an array containing a 3x3 matrix representing the perspective transformation
     */
    ImageManipConfig& addTransformPerspective(std::array<float, 9> matrix);
    /**
     * Applies a perspective transformation to the image
     *
     * Parameter ``src``:
     *     Source points
     *
     * Parameter ``dst``:
     *     Destination points
     *
     * Parameter ``normalizedCoords``:
     *     If true, the coordinates are normalized to range [0, 1] where 1 maps to the
     *     width/height of the image
     */
    ImageManipConfig& addTransformFourPoints(std::array<Point2f, 4> src, std::array<Point2f, 4> dst, bool normalizedCoords = false);
    /**
     * Sets the colormap to be applied to a grayscale image
     *
     * Parameter ``colormap``:
     *     Colormap type to be applied
     */
    ImageManipConfig& setColormap(Colormap colormap);
    /**
     * Sets the rgb background color of the output image
     *
     * Parameter ``red``:
     *     Red component of the background color
     *
     * Parameter ``green``:
     *     Green component of the background color
     *
     * Parameter ``blue``:
     *     Blue component of the background color
     */
    ImageManipConfig& setBackgroundColor(std::uint32_t red, std::uint32_t green, std::uint32_t blue);
    /// Sets the grayscale background color of the output image (the same value for every channel)
    ImageManipConfig& setBackgroundColor(std::uint32_t val);
    /**
     * Sets the output size of the image
     *
     * Parameter ``w``:
     *     Width of the output image
     *
     * Parameter ``h``:
     *     Height of the output image
     *
     * Parameter ``mode``:
     *     Resize mode. NONE - no resize, STRETCH - stretch to fit, LETTERBOX - keep
     *     aspect ratio and pad with background color, CENTER_CROP - keep aspect ratio
     *     and crop
     */
    ImageManipConfig& setOutputSize(std::uint32_t w, std::uint32_t h, ResizeMode mode = ResizeMode::STRETCH);
    /**
     * Centers the content in the output image
     *
     * Parameter ``c``:
     *     Whether to center the content
     */
    ImageManipConfig& setOutputCenter(bool c = true);
    /**
     * Instruct ImageManip to not remove current image from its queue and use the same
     * for next message.
     *
     * Parameter ``reuse``:
     *     True to enable reuse, false otherwise
     */
    ImageManipConfig& setReusePreviousImage(bool reuse);
    /**
     * Instructs ImageManip to skip current image and wait for next in queue.
     *
     * Parameter ``skip``:
     *     True to skip current image, false otherwise
     */
    ImageManipConfig& setSkipCurrentImage(bool skip);
    /**
     * Sets the frame type of the output image
     *
     * Parameter ``frameType``:
     *     Frame type of the output image
     */
    ImageManipConfig& setFrameType(FrameType frameType);
    /**
     * Sets the undistort flag
     *
     * Parameter ``undistort``:
     *     Whether to undistort the image with the camera's calibration
     */
    ImageManipConfig& setUndistort(bool undistort);

    /// Gets the undistort flag
    bool getUndistort() const { return lockedCopy(undistort); }
    /// Instruct ImageManip to not remove current image from its queue and use the same for next message.
    bool getReusePreviousImage() const { return lockedCopy(reusePreviousImage); }
    /// Instructs ImageManip to skip current image and wait for next in queue.
    bool getSkipCurrentImage() const { return lockedCopy(skipCurrentImage); }

    /// The operations, in the order they apply.
    std::vector<ManipOp> getOperations() const { return lockedCopy(operations); }
    std::uint32_t getOutputWidth() const { return lockedCopy(outputWidth); }
    std::uint32_t getOutputHeight() const { return lockedCopy(outputHeight); }
    ResizeMode getResizeMode() const { return lockedCopy(resizeMode); }
    bool getOutputCenter() const { return lockedCopy(center); }
    /// The background colour: red, green, blue.
    std::array<std::uint32_t, 3> getBackgroundColor() const { return lockedCopy(background); }
    Colormap getColormap() const { return lockedCopy(colormap); }
    FrameType getFrameType() const { return lockedCopy(outputFrameType); }

   private:
    std::vector<ManipOp> operations;
    std::uint32_t outputWidth = 0;
    std::uint32_t outputHeight = 0;
    ResizeMode resizeMode = ResizeMode::STRETCH;
    bool center = true;
    std::array<std::uint32_t, 3> background{0, 0, 0};
    Colormap colormap = Colormap::NONE;
    FrameType outputFrameType = FrameType::NONE;
    bool undistort = false;
    bool reusePreviousImage = false;
    bool skipCurrentImage = false;
};

}  // namespace vnt
