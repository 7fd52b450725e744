/*
 * Provides the matrix arithmetic and the pixel warp behind the image operations, and a reduction
 * of frames to 8-bit grey. Matrices use continuous coordinates, in which the first pixel's centre
 * is at 0.5. warpPixels first tries a plain resize or copy onto whole pixels; when that declines,
 * it shifts the matrix to OpenCV's index coordinates and uses the affine or the perspective warp.
 * greyPixels is independent of the warp.
 */
#include "nodes/processing/PixelWarp.hpp"

#include <stdexcept>

#include "vantrel/messages/image/FrameConversion.hpp"
#include "vantrel/messages/image/ImgFrame.hpp"

#include <cmath>

#include <opencv2/imgproc.hpp>

namespace vnt {

namespace pixel_warp {

// The tolerance absorbs rounding from composed matrices, so 99.9999999 counts as 100.
bool nearInteger(double value) {
    return std::abs(value - std::round(value)) < 1e-6;
}

// cv::resize of the whole source onto a whole-pixel rectangle of dst, when m is such a scaling.
bool resizeOntoRectangle(const cv::Mat& src, cv::Mat& dst, const PixelMatrix& m, const cv::Scalar& border, int interpolation) {
    // Returns false before anything is written to dst, so the caller can still run the general
    // warp. Shear, mirroring and perspective end here.
    if(m[1] != 0.0 || m[3] != 0.0 || m[6] != 0.0 || m[7] != 0.0 || m[8] != 1.0 || m[0] <= 0.0 || m[4] <= 0.0) return false;
    // The edges of the scaled source: 100 columns at scale 0.5 with a shift of 10 run from 10 to
    // 60.
    const double x0 = m[2], y0 = m[5], x1 = m[2] + m[0] * src.cols, y1 = m[5] + m[4] * src.rows;
    if(!nearInteger(x0) || !nearInteger(y0) || !nearInteger(x1) || !nearInteger(y1)) return false;
    const cv::Rect target(static_cast<int>(std::lround(x0)), static_cast<int>(std::lround(y0)),
                          static_cast<int>(std::lround(x1 - x0)), static_cast<int>(std::lround(y1 - y0)));
    if(target.width < 1 || target.height < 1) return false;
    if(target.x >= 0 && target.y >= 0 && target.x + target.width <= dst.cols && target.y + target.height <= dst.rows) {
        // The border is painted only when the content leaves part of dst uncovered.
        if(target.size() != dst.size()) dst.setTo(border);
        // The region shares dst's pixels and already has the target size, so the copy or resize
        // writes straight into dst.
        cv::Mat region = dst(target);
        if(target.size() == src.size()) {
            src.copyTo(region);
        } else {
            cv::resize(src, region, target.size(), 0, 0, interpolation);
        }
        return true;
    }
    // Partly outside (a centre crop): resize the source part that lands on dst, when it has whole-pixel edges.
    const double sx0 = -x0 / m[0], sy0 = -y0 / m[4], sx1 = (dst.cols - x0) / m[0], sy1 = (dst.rows - y0) / m[4];
    // At scale 1 and a left edge of -100, an output of 200 columns reads source columns 100 to
    // 300. If the range leaves the source, border pixels are needed and the general warp takes
    // over.
    if(sx0 < 0 || sy0 < 0 || sx1 > src.cols + 1e-6 || sy1 > src.rows + 1e-6) return false;
    if(!nearInteger(sx0) || !nearInteger(sy0) || !nearInteger(sx1) || !nearInteger(sy1)) return false;
    const cv::Rect part(static_cast<int>(std::lround(sx0)), static_cast<int>(std::lround(sy0)),
                        static_cast<int>(std::lround(sx1 - sx0)), static_cast<int>(std::lround(sy1 - sy0)));
    if(part.width < 1 || part.height < 1) return false;
    cv::resize(src(part), dst, dst.size(), 0, 0, interpolation);
    return true;
}

}  // namespace pixel_warp

// The product applies b first and a second, so composing a translation with a scaling scales and
// then moves.
PixelMatrix composePixel(const PixelMatrix& a, const PixelMatrix& b) {
    PixelMatrix out{};
    for(int r = 0; r < 3; ++r)
        for(int c = 0; c < 3; ++c) out[r * 3 + c] = a[r * 3] * b[c] + a[r * 3 + 1] * b[3 + c] + a[r * 3 + 2] * b[6 + c];
    return out;
}

double pixelDeterminant(const PixelMatrix& m) {
    return m[0] * (m[4] * m[8] - m[5] * m[7]) - m[1] * (m[3] * m[8] - m[5] * m[6]) + m[2] * (m[3] * m[7] - m[4] * m[6]);
}

std::pair<double, double> mapPixel(const PixelMatrix& m, double x, double y) {
    // For an affine matrix w is 1 and the division changes nothing.
    const double w = m[6] * x + m[7] * y + m[8];
    return {(m[0] * x + m[1] * y + m[2]) / w, (m[3] * x + m[4] * y + m[5]) / w};
}

void warpPixels(const cv::Mat& src, cv::Mat& dst, const PixelMatrix& m, const cv::Scalar& border, int interpolation) {
    if(pixel_warp::resizeOntoRectangle(src, dst, m, border, interpolation)) return;
    // OpenCV addresses pixels by index (centres at whole numbers): shift by half a pixel on both sides.
    const PixelMatrix indexed = composePixel(PixelMatrix{1, 0, -0.5, 0, 1, -0.5, 0, 0, 1}, composePixel(m, PixelMatrix{1, 0, 0.5, 0, 1, 0.5, 0, 0, 1}));
    // Affine products keep this bottom row exact, so plain comparison works. As an example of the
    // shift, scale 2 moves index 0, whose centre is 0.5, to 1.0, which is index 0.5.
    if(indexed[6] == 0.0 && indexed[7] == 0.0 && indexed[8] == 1.0) {
        const cv::Matx23d affine(indexed[0], indexed[1], indexed[2], indexed[3], indexed[4], indexed[5]);
        cv::warpAffine(src, dst, affine, dst.size(), interpolation, cv::BORDER_CONSTANT, border);
    } else {
        const cv::Matx33d perspective(indexed.data());
        cv::warpPerspective(src, dst, perspective, dst.size(), interpolation, cv::BORDER_CONSTANT, border);
    }
}

}  // namespace vnt

namespace vnt {

cv::Mat greyPixels(const ImgFrame& frame) {
    const auto [geometry, memory] = frame.pixelSnapshot();
    if(geometry.width == 0 || geometry.height == 0 || !memory) throw std::runtime_error("the input frame has no pixels");
    const auto height = static_cast<int>(geometry.height);
    switch(geometry.type) {
        case FrameType::GRAY8:
        case FrameType::RAW8:
        case FrameType::YUV400p:
        case FrameType::NV12:
        case FrameType::NV21:
        case FrameType::YUV420p:
            // The first rows of the view are the grey or luma plane; copied, as the frame's memory may be reused.
            return getFrameView(geometry, memory->getData()).rowRange(0, height).clone();
        default:
            break;
    }
    cv::Mat converted = convertToCvFrame(geometry, memory->getData());
    if(converted.channels() == 3) cv::cvtColor(converted, converted, cv::COLOR_BGR2GRAY);
    if(converted.depth() == CV_16U) {
        // The divisor is the largest value of the type's significant bits: at 10 bits, 1023
        // becomes 255.
        const double bits = framePixelFormat(geometry.type).significantBits;
        converted.convertTo(converted, CV_8U, 255.0 / (std::pow(2.0, bits) - 1.0));
    } else if(converted.depth() == CV_32F) {
        converted.convertTo(converted, CV_8U, 255.0);
    }
    return converted;
}

}  // namespace vnt
