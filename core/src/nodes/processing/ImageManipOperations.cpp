/*
 * Reduces a list of image operations to one 3x3 matrix and an output size, so that the pixels are
 * resampled only once. Planner takes the operations in order; each reads the canvas size its
 * predecessor left, multiplies its matrix onto the running total and records the same step in the
 * ImgTransformation. The output size and resize mode come last, through fitOutput. applyImageManip
 * then warps either the two NV12 planes apart or the whole converted image, and attaches the
 * plan's transformation to the result.
 */
#include "vantrel/nodes/processing/ImageManipOperations.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include <fmt/format.h>
#include <opencv2/imgproc.hpp>

#include "messages/image/FrameSpecs.hpp"
#include "nodes/processing/PixelWarp.hpp"
#include "vantrel/core/ImageLimits.hpp"
#include "vantrel/messages/image/FrameConversion.hpp"

namespace vnt {

namespace imagemanip_ops {

using Mat3 = PixelMatrix;

// Matrices are row-major and act on column vectors, so the shift sits in entries 2 and 5.
Mat3 translation(double x, double y) {
    return {1, 0, x, 0, 1, y, 0, 0, 1};
}

Mat3 scaling(double x, double y) {
    return {x, 0, 0, 0, y, 0, 0, 0, 1};
}

// Clockwise on screen for positive angles (y points down).
Mat3 rotation(double degrees) {
    // At 90 degrees c is 0 and s is 1, so (1, 0) goes to (0, 1): from the right of the origin to
    // below it.
    const double r = degrees * CV_PI / 180.0;
    const double c = std::cos(r), s = std::sin(r);
    return {c, -s, 0, s, c, 0, 0, 0, 1};
}

matrix::Matrix3f toFloat(const Mat3& m) {
    matrix::Matrix3f out{};
    for(int r = 0; r < 3; ++r)
        for(int c = 0; c < 3; ++c) out[r][c] = static_cast<float>(m[r * 3 + c]);
    return out;
}

// Every canvas of the plan is bounded as the output is: each step's size decides the next one's.
std::uint32_t checkedSide(double value, const char* what) {
    // Rounding comes before the range test: 0.5 becomes 1 and passes, 0.4 becomes 0 and is
    // refused. NaN fails both comparisons, so the finiteness test is what stops it before the
    // cast.
    const double rounded = std::round(value);
    if(!std::isfinite(value) || rounded < 1.0 || rounded > static_cast<double>(MAX_IMAGE_SIDE)) {
        throw std::invalid_argument(fmt::format("ImageManip: {} would be {} pixels wide or high; it needs 1 to {}", what, value, MAX_IMAGE_SIDE));
    }
    return static_cast<std::uint32_t>(rounded);
}

// The plan being built: the matrix from the input, the current size and the transformation.
class Planner {
   public:
    // The plan starts at the input's size, which must not be zero because later steps divide by
    // width and height; planImageManip checks that.
    explicit Planner(const ImgTransformation& input) : transformation(input) {
        const auto [w, h] = input.getSize();
        width = static_cast<double>(w);
        height = static_cast<double>(h);
    }

    // A step that maps the current image onto a canvas of the given size.
    void step(const Mat3& m, std::uint32_t newWidth, std::uint32_t newHeight) {
        // Tested before any member changes, so a refused step leaves the plan as it was. A NaN
        // determinant passes the first comparison and is caught by the second.
        if(std::abs(pixelDeterminant(m)) < 1e-12 || !std::all_of(m.begin(), m.end(), [](double v) { return std::isfinite(v); })) {
            throw std::invalid_argument("ImageManip: an operation's transformation is singular or not finite");
        }
        // The new matrix goes on the left because it acts after everything already in the total.
        total = composePixel(m, total);
        // The transformation gets a float copy of the step, while the matrix used for the pixels
        // stays in double.
        transformation.addTransformation(toFloat(m));
        transformation.setSize(newWidth, newHeight);
        width = newWidth;
        height = newHeight;
    }

    // A step whose canvas is the bounding box of the transformed image.
    void stepFitted(const Mat3& m) {
        // A 4 x 2 image turned by 90 degrees about (2, 1) spans x from 1 to 3 and y from -1 to 3,
        // so its canvas is 2 x 4 and the content shifts by (-1, 1).
        double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
        // The four corners are enough because the callers pass affine maps, which keep the image
        // inside the hull of its corners.
        for(auto [x, y] : {std::pair{0.0, 0.0}, {width, 0.0}, {0.0, height}, {width, height}}) {
            const auto [px, py] = mapPixel(m, x, y);
            minX = std::min(minX, px), maxX = std::max(maxX, px);
            minY = std::min(minY, py), maxY = std::max(maxY, py);
        }
        // An extent of 10.4 gives a canvas of 10, and the centring below then shifts by another
        // -0.2, so both sides lose the same amount.
        const auto w = checkedSide(maxX - minX, "the transformed image");
        const auto h = checkedSide(maxY - minY, "the transformed image");
        // Centre the content on the whole-pixel canvas.
        step(composePixel(translation(-minX + (w - (maxX - minX)) / 2, -minY + (h - (maxY - minY)) / 2), m), w, h);
    }

    void operator()(const Translate& op) {
        // Normalized values are fractions of the current canvas, not of the input: after a crop to
        // 100 pixels wide, 0.1 means 10 pixels.
        const double x = op.normalized ? op.x * width : op.x;
        const double y = op.normalized ? op.y * height : op.y;
        step(translation(x, y), size(width), size(height));
    }
    void operator()(const Rotate& op) {
        const double cx = op.center.isNormalized() ? op.center.x * width : op.center.x;
        const double cy = op.center.isNormalized() ? op.center.y * height : op.center.y;
        // Without this test the bounding box would fail in checkedSide, with a message about the
        // size instead of the angle.
        if(!std::isfinite(op.angle)) throw std::invalid_argument("ImageManip: the rotation angle is not finite");
        stepFitted(composePixel(translation(cx, cy), composePixel(rotation(op.angle), translation(-cx, -cy))));
    }
    void operator()(const Resize& op) {
        const double sx = op.scaleX;
        // A vertical factor of 0 means the same as the horizontal one: 2 and 0 scale both axes by
        // 2.
        const double sy = op.scaleY == 0.0f ? op.scaleX : op.scaleY;
        // Written as !(s > 0) so that NaN is refused along with zero and negative factors.
        if(!(sx > 0.0) || !(sy > 0.0) || !std::isfinite(sx) || !std::isfinite(sy)) {
            throw std::invalid_argument(fmt::format("ImageManip: scale factors must be positive and finite, got {} x {}", sx, sy));
        }
        // A width of 101 scaled by 0.5 gives 50.5, which rounds to 51; the step then uses 51 /
        // 101, so the content fills the canvas to its edge.
        const auto w = checkedSide(width * sx, "the scaled image");
        const auto h = checkedSide(height * sy, "the scaled image");
        // The factors that give exactly the whole-pixel size.
        step(scaling(w / width, h / height), w, h);
    }
    void operator()(const Flip& op) {
        // The mirror maps x to width - x in continuous coordinates: with a width of 4, the first
        // pixel's centre goes from 0.5 to 3.5, the centre of the last.
        const bool horizontal = op.direction == ImageManipOpsEnums::Direction::HORIZONTAL;
        step(horizontal ? Mat3{-1, 0, width, 0, 1, 0, 0, 0, 1} : Mat3{1, 0, 0, 0, -1, height, 0, 0, 1}, size(width), size(height));
    }
    void operator()(const Affine& op) {
        // The four values are the linear part by rows; the shifts around it make it act about the
        // centre of the canvas.
        const Mat3 linear{op.matrix[0], op.matrix[1], 0, op.matrix[2], op.matrix[3], 0, 0, 0, 1};
        stepFitted(composePixel(translation(width / 2, height / 2), composePixel(linear, translation(-width / 2, -height / 2))));
    }
    void operator()(const Perspective& op) {
        // The nine values are used as they are, in pixels of the current canvas, and the canvas
        // keeps its size.
        Mat3 m;
        std::copy(op.matrix.begin(), op.matrix.end(), m.begin());
        step(m, size(width), size(height));
    }
    void operator()(const FourPoints& op) {
        std::vector<cv::Point2f> src, dst;
        for(int i = 0; i < 4; ++i) {
            // Source and destination points scale by the same size, since this step does not
            // change the canvas.
            const double scaleX = op.normalized ? width : 1.0, scaleY = op.normalized ? height : 1.0;
            src.emplace_back(static_cast<float>(op.src[i].x * scaleX), static_cast<float>(op.src[i].y * scaleY));
            dst.emplace_back(static_cast<float>(op.dst[i].x * scaleX), static_cast<float>(op.dst[i].y * scaleY));
        }
        // Solves for the matrix that takes the four source points to their destinations. OpenCV
        // returns it in double, as the at<double> reads below require; step refuses a singular
        // one.
        const cv::Mat h = cv::getPerspectiveTransform(src, dst);
        Mat3 m;
        for(int i = 0; i < 9; ++i) m[i] = h.at<double>(i / 3, i % 3);
        step(m, size(width), size(height));
    }
    void operator()(const Crop& op) {
        const double x = op.normalized ? op.x * width : op.x, y = op.normalized ? op.y * height : op.y;
        const double w = op.normalized ? op.width * width : op.width, h = op.normalized ? op.height * height : op.height;
        // The edges are rounded, not the size: x 0.4 with width 2.2 runs from 0 to 3, and a crop
        // starting at 2.6 also begins at 3, so neighbours meet without a gap. A negative left is
        // allowed and moves the content right.
        const long left = std::lround(x), top = std::lround(y);
        const long cropWidth = std::lround(x + w) - left, cropHeight = std::lround(y + h) - top;
        if(cropWidth < 1 || cropHeight < 1) {
            throw std::invalid_argument(fmt::format("ImageManip: the crop {} x {} at ({}, {}) has no whole pixel", w, h, x, y));
        }
        // Called for its limits only; the sizes are whole numbers already.
        checkedSide(static_cast<double>(cropWidth), "the crop");
        checkedSide(static_cast<double>(cropHeight), "the crop");
        // A crop bypasses step because the transformation records it through addCrop; total, width
        // and height must therefore be updated here as well.
        total = composePixel(translation(-left, -top), total);
        transformation.addCrop(static_cast<int>(left), static_cast<int>(top), static_cast<int>(cropWidth), static_cast<int>(cropHeight));
        width = static_cast<double>(cropWidth);
        height = static_cast<double>(cropHeight);
    }
    void operator()(const CropRotated& op) {
        RotatedRect rect = op.rect;
        // Either flag is enough to make the centre and the size fractions of the canvas.
        const bool normalized = op.normalized || rect.isNormalized();
        const double cx = normalized ? rect.center.x * width : rect.center.x;
        const double cy = normalized ? rect.center.y * height : rect.center.y;
        const auto w = checkedSide(normalized ? rect.size.width * width : rect.size.width, "the rotated crop");
        const auto h = checkedSide(normalized ? rect.size.height * height : rect.size.height, "the rotated crop");
        // The region in source pixels restricts the masks like a plain crop.
        RotatedRect absolute(Point2f(static_cast<float>(cx), static_cast<float>(cy), false),
                             Size2f(static_cast<float>(w), static_cast<float>(h), false), rect.angle);
        // Must come before step: the rectangle is in the current canvas, and the inverse must not
        // yet include this crop.
        transformation.addSrcCrops({transformation.invTransformRect(absolute)});
        // Read from the inside out: the region's centre moves to the origin, the turn is undone,
        // and the origin moves to the middle of the new canvas.
        step(composePixel(translation(w / 2.0, h / 2.0), composePixel(rotation(-rect.angle), translation(-cx, -cy))), w, h);
    }

    void fitOutput(const ImageManipConfig& config) {
        // Zero means not set. With both at zero, the canvas left by the operations is the output.
        double outWidth = config.getOutputWidth(), outHeight = config.getOutputHeight();
        if(outWidth == 0 && outHeight == 0) return;
        // The missing side follows the aspect ratio: a 640 x 480 canvas with only a width of 320
        // set gets a height of 240.
        if(outWidth == 0) outWidth = std::round(outHeight * width / height);
        if(outHeight == 0) outHeight = std::round(outWidth * height / width);
        const auto w = checkedSide(outWidth, "the output");
        const auto h = checkedSide(outHeight, "the output");
        const bool center = config.getOutputCenter();
        using Mode = ImageManipConfig::ResizeMode;
        const Mode mode = config.getResizeMode();
        // Stretching scales the axes independently, so the content fills the output and the aspect
        // ratio may change.
        if(mode == Mode::STRETCH) {
            step(scaling(w / width, h / height), w, h);
            return;
        }
        // A mode that is none of the three named ones keeps this size, so the content is placed
        // without scaling.
        double contentWidth = width, contentHeight = height;
        if(mode == Mode::LETTERBOX || mode == Mode::CENTER_CROP) {
            // For 400 x 200 into 200 x 200 the factors are 0.5 and 1. Letterbox takes 0.5 and gets
            // 200 x 100 with an offset of 50 from the top; centre crop takes 1 and gets 400 x 200
            // with an offset of -100 from the left.
            const double factor = mode == Mode::LETTERBOX ? std::min(w / width, h / height) : std::max(w / width, h / height);
            // Whole-pixel content, so the letterbox bars have whole-pixel edges.
            contentWidth = std::max(1.0, std::round(width * factor));
            contentHeight = std::max(1.0, std::round(height * factor));
        }
        // Rounding down keeps the offset whole; with 5 pixels left over, 2 go before the content
        // and 3 after it.
        const double offsetX = center ? std::floor((w - contentWidth) / 2) : 0.0;
        const double offsetY = center ? std::floor((h - contentHeight) / 2) : 0.0;
        step(composePixel(translation(offsetX, offsetY), scaling(contentWidth / width, contentHeight / height)), w, h);
    }

    ImageManipPlan finish() const {
        ImageManipPlan plan;
        plan.matrix = total;
        plan.width = size(width);
        plan.height = size(height);
        plan.transformation = transformation;
        return plan;
    }

   private:
    // The sizes are held as doubles for the divisions but have whole values, so rounding loses
    // nothing.
    static std::uint32_t size(double value) { return static_cast<std::uint32_t>(std::lround(value)); }

    // Takes input pixels to the current canvas; it is the identity until the first step.
    Mat3 total = translation(0, 0);
    ImgTransformation transformation;
    double width = 0;
    double height = 0;
};

// Background colour in the working representation of an image with `channels` channels (BGR order).
cv::Scalar background(const std::array<std::uint32_t, 3>& rgb, int channels, int depth) {
    const double r = rgb[0], g = rgb[1], b = rgb[2];
    // A single channel gets the weighted grey value. At 16 bits the factor 257 stretches the range
    // exactly: 255 becomes 65535.
    if(channels == 1) {
        const double grey = 0.299 * r + 0.587 * g + 0.114 * b;
        return cv::Scalar(depth == CV_16U ? grey * 257.0 : grey);
    }
    return cv::Scalar(b, g, r);
}

// BT.601 video-range Y, U, V of a colour, as the frame conversions use.
std::array<double, 3> yuvOf(const std::array<std::uint32_t, 3>& rgb) {
    // Black gives (16, 128, 128), and white gives about (235, 128, 128).
    const double r = rgb[0], g = rgb[1], b = rgb[2];
    return {16.0 + 0.257 * r + 0.504 * g + 0.098 * b, 128.0 - 0.148 * r - 0.291 * g + 0.439 * b, 128.0 + 0.439 * r - 0.368 * g - 0.071 * b};
}

// Types not listed count as colour, so a new grey type must be added here; otherwise a colormap's
// result would be written in that grey type by default.
bool isColourType(FrameType type) {
    switch(type) {
        case FrameType::GRAY8:
        case FrameType::RAW8:
        case FrameType::YUV400p:
        case FrameType::GRAYF16:
        case FrameType::RAW10:
        case FrameType::RAW12:
        case FrameType::RAW14:
        case FrameType::RAW16:
            return false;
        default:
            return true;
    }
}

cv::Mat applyColormap(const cv::Mat& grey, Colormap colormap) {
    // OpenCV's colour maps are applied to 8-bit values here: 16-bit input is divided by 257, so
    // 65535 becomes 255, and float input is taken as 0 to 1.
    cv::Mat eight = grey;
    if(grey.depth() == CV_16U) {
        grey.convertTo(eight, CV_8U, 1.0 / 257.0);
    } else if(grey.depth() == CV_32F) {
        grey.convertTo(eight, CV_8U, 255.0);
    }
    const bool turbo = colormap == Colormap::TURBO || colormap == Colormap::STEREO_TURBO;
    cv::Mat coloured;
    cv::applyColorMap(eight, coloured, turbo ? cv::COLORMAP_TURBO : cv::COLORMAP_JET);
    // Stereo maps show invalid (zero) pixels black.
    if(colormap == Colormap::STEREO_TURBO || colormap == Colormap::STEREO_JET) coloured.setTo(cv::Scalar::all(0), eight == 0);
    return coloured;
}

// NV12 in and a colour type out, with an even output: the planes are warped
// apart (chroma at half resolution) and converted only at the output size.
void applyToNv12(const FrameGeometry& geometry, std::span<const std::uint8_t> bytes, const ImageManipPlan& plan,
                 const std::array<std::uint32_t, 3>& rgb, FrameType outType, ImgFrame& out) {
    // The view holds h rows of luma followed by h / 2 rows of interleaved chroma, both with the
    // same row step.
    const cv::Mat stacked = getFrameView(geometry, bytes);
    const int h = static_cast<int>(geometry.height), w = static_cast<int>(geometry.width);
    const cv::Mat luma = stacked.rowRange(0, h);
    const cv::Mat chromaRows = stacked.rowRange(h, h + h / 2);
    // Wraps the same bytes as two-channel pixels without copying. The constructor takes a
    // non-const pointer, but this matrix is only read.
    const cv::Mat chroma(h / 2, w / 2, CV_8UC2, const_cast<std::uint8_t*>(chromaRows.ptr<std::uint8_t>()), chromaRows.step[0]);
    const int outW = static_cast<int>(plan.width), outH = static_cast<int>(plan.height);
    const auto yuv = yuvOf(rgb);
    // Chroma pixels cover 2 x 2 luma pixels.
    const PixelMatrix chromaMatrix = composePixel(scaling(0.5, 0.5), composePixel(plan.matrix, scaling(2.0, 2.0)));
    if(outType == FrameType::NV12) {
        // The two output matrices below are views into data, so the vector must not be resized
        // before it is moved into the frame.
        const FrameGeometry target = packedFrameGeometry(FrameType::NV12, plan.width, plan.height);
        std::vector<std::uint8_t> data(packedFrameSize(FrameType::NV12, plan.width, plan.height));
        cv::Mat outLuma(outH, outW, CV_8UC1, data.data() + target.p1Offset, target.stride);
        cv::Mat outChroma(outH / 2, outW / 2, CV_8UC2, data.data() + target.p2Offset, target.stride);
        warpPixels(luma, outLuma, plan.matrix, cv::Scalar(yuv[0]));
        // The chroma matrix keeps the scale but halves the shift: a move of 10 luma pixels is 5
        // chroma pixels.
        warpPixels(chroma, outChroma, chromaMatrix, cv::Scalar(yuv[1], yuv[2]));
        // One lock covers both the bytes and their layout, so a reader that takes it cannot meet
        // new bytes with the old specs.
        const auto guard = out.lock();
        out.setData(std::move(data));
        out.fb = frameSpecs(target);
        return;
    }
    cv::Mat outLuma(outH, outW, CV_8UC1), outChroma(outH / 2, outW / 2, CV_8UC2);
    warpPixels(luma, outLuma, plan.matrix, cv::Scalar(yuv[0]));
    warpPixels(chroma, outChroma, chromaMatrix, cv::Scalar(yuv[1], yuv[2]));
    cv::Mat bgr;
    cv::cvtColorTwoPlane(outLuma, outChroma, bgr, cv::COLOR_YUV2BGR_NV12);
    out.setCvFrame(bgr, outType);
}

}  // namespace imagemanip_ops

ImageManipPlan planImageManip(const ImageManipConfig& config, const ImgTransformation& input) {
    const auto [w, h] = input.getSize();
    // The planner divides by both sides, so an empty input has to stop here.
    if(w == 0 || h == 0) throw std::invalid_argument("ImageManip: the input image has no pixels");
    imagemanip_ops::Planner planner(input);
    // The planner is visited in place and not copied, so its state carries over and the order of
    // the operations matters.
    for(const ManipOp& op : config.getOperations()) std::visit(planner, op);
    planner.fitOutput(config);
    return planner.finish();
}

std::shared_ptr<ImgFrame> applyImageManip(const ImgFrame& input, const ImageManipConfig& config) {
    // The span below points into this memory, so the snapshot must be held until the pixels have
    // been read.
    const auto [geometry, memory] = input.pixelSnapshot();
    if(geometry.width == 0 || geometry.height == 0 || !memory) throw std::runtime_error("ImageManip: the input frame has no pixels");
    const std::span<const std::uint8_t> bytes = memory->getData();

    // A frame without a transformation of its own size is taken as its own source.
    ImgTransformation source = input.getTransformation();
    if(source.getSize() != std::pair<std::size_t, std::size_t>{geometry.width, geometry.height}) {
        source = ImgTransformation(geometry.width, geometry.height);
    }
    const ImageManipPlan plan = planImageManip(config, source);
    const Colormap colormap = config.getColormap();
    FrameType outType = config.getFrameType();
    if(outType == FrameType::NONE) {
        // A colormap makes a grey image coloured, so it keeps a colour type unless told otherwise.
        outType = colormap != Colormap::NONE && !imagemanip_ops::isColourType(geometry.type) ? FrameType::BGR888i : geometry.type;
    }
    const auto rgb = config.getBackgroundColor();

    auto out = std::make_shared<ImgFrame>();
    out->setMetadata(input);
    // NV12 has one chroma pixel for 2 x 2 luma pixels, so an odd side would leave no whole number
    // of chroma pixels.
    const bool evenOutput = plan.width % 2 == 0 && plan.height % 2 == 0;
    if(geometry.type == FrameType::NV12 && evenOutput && imagemanip_ops::isColourType(outType) && colormap == Colormap::NONE) {
        imagemanip_ops::applyToNv12(geometry, bytes, plan, rgb, outType, *out);
    } else {
        // Whatever the plane path does not cover is converted at full input size first and warped
        // afterwards.
        const cv::Mat image = convertToCvFrame(geometry, bytes);
        cv::Mat warped(static_cast<int>(plan.height), static_cast<int>(plan.width), image.type());
        warpPixels(image, warped, plan.matrix, imagemanip_ops::background(rgb, image.channels(), image.depth()));
        // A colormap needs a single channel; on a colour image the setting has no effect.
        if(colormap != Colormap::NONE && warped.channels() == 1) warped = imagemanip_ops::applyColormap(warped, colormap);
        out->setCvFrame(warped, outType);
    }
    // Set last, so the plan's transformation replaces whatever the earlier calls left on the
    // frame.
    out->setTransformation(plan.transformation);
    return out;
}

}  // namespace vnt
