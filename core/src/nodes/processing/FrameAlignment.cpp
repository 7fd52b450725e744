/*
 * Resamples one image so that its pixels line up with those of another camera's frame. alignFrame
 * builds a single 3x3 mapping from output pixels to input pixels out of the requested size, the
 * intrinsics and the pose between the cameras, then warps the input through it. Beside the mapping
 * it updates a copy of the target's transformation, which the result carries so that later steps
 * know its geometry. The depth plane and the extrinsics must both be in millimetres.
 */
#include "vantrel/nodes/processing/FrameAlignment.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <opencv2/imgproc.hpp>

#include "nodes/processing/PixelWarp.hpp"
#include "vantrel/core/ImageLimits.hpp"
#include "vantrel/messages/image/FrameConversion.hpp"

namespace vnt {

namespace frame_alignment {

// Flattens row by row, so row 1, column 2 lands at index 5, the layout that the index arithmetic
// below relies on.
PixelMatrix fromFloat(const matrix::Matrix3f& m) {
    PixelMatrix out{};
    for(int r = 0; r < 3; ++r)
        for(int c = 0; c < 3; ++c) out[r * 3 + c] = m[r][c];
    return out;
}

PixelMatrix inverse(const PixelMatrix& m) {
    const double det = pixelDeterminant(m);
    if(std::abs(det) < 1e-15) throw std::runtime_error("Align: the frames' transformations give no invertible mapping");
    return {(m[4] * m[8] - m[5] * m[7]) / det, (m[2] * m[7] - m[1] * m[8]) / det, (m[1] * m[5] - m[2] * m[4]) / det,
            (m[5] * m[6] - m[3] * m[8]) / det, (m[0] * m[8] - m[2] * m[6]) / det, (m[2] * m[3] - m[0] * m[5]) / det,
            (m[3] * m[7] - m[4] * m[6]) / det, (m[1] * m[6] - m[0] * m[7]) / det, (m[0] * m[4] - m[1] * m[3]) / det};
}

int interpolationFor(Interpolation interpolation, FrameType type) {
    switch(interpolation) {
        case Interpolation::BILINEAR:
            return cv::INTER_LINEAR;
        case Interpolation::BICUBIC:
            return cv::INTER_CUBIC;
        case Interpolation::NEAREST_NEIGHBOR:
            return cv::INTER_NEAREST;
        default:
            // Nearest neighbour only returns values present in the input; blending depths of 1000
            // and 3000 at an object's edge would yield 2000, where nothing stands.
            return type == FrameType::NV12 || type == FrameType::YUV420p ? cv::INTER_LINEAR : cv::INTER_NEAREST;
    }
}

}  // namespace frame_alignment

std::shared_ptr<ImgFrame> alignFrame(const ImgFrame& input, const ImgFrame& alignTo, const FrameAlignmentOptions& options) {
    using namespace frame_alignment;
    const ImgTransformation from = input.getTransformation();
    ImgTransformation target = alignTo.getTransformation();
    const auto [targetWidth, targetHeight] = target.getSize();
    if(targetWidth == 0 || targetHeight == 0) throw std::runtime_error("Align: the frame to align to has no size");

    // Output pixels from target pixels: the requested size, uniformly scaled and centred when the aspect ratio is kept.
    PixelMatrix outputFromTarget{1, 0, 0, 0, 1, 0, 0, 0, 1};
    std::uint32_t width = static_cast<std::uint32_t>(targetWidth), height = static_cast<std::uint32_t>(targetHeight);
    // Both sides must be given; otherwise the output has the size of the target.
    if(options.width > 0 && options.height > 0) {
        width = options.width;
        height = options.height;
        double sx = static_cast<double>(width) / targetWidth, sy = static_cast<double>(height) / targetHeight;
        double ox = 0, oy = 0;
        if(options.keepAspectRatio) {
            // The smaller scale makes the whole target fit: 1280x800 into 640x480 gives scales 0.5
            // and 0.6, so 0.5 is used and the 400 rows are centred with an offset of 40.
            sx = sy = std::min(sx, sy);
            ox = (width - sx * targetWidth) / 2;
            oy = (height - sy * targetHeight) / 2;
        }
        outputFromTarget = {sx, 0, ox, 0, sy, oy, 0, 0, 1};
        // The result's transformation gets the same scale and offset as the pixels; if the two
        // differed, later alignments to the result would be shifted.
        target.addTransformation(matrix::Matrix3f{{{static_cast<float>(sx), 0, static_cast<float>(ox)},
                                                   {0, static_cast<float>(sy), static_cast<float>(oy)},
                                                   {0, 0, 1}}});
        target.setSize(width, height);
    }
    // The size comes from a setting or from what the frame to align to declares, not from pixels anyone holds.
    checkImageSize("Align: the output size", width, height);

    // Input pixel of an output pixel: K_in (R + t e3^T / d) K_out^-1, with (R, t) from the target camera to the input's (mm).
    PixelMatrix inputFromOutput;
    // Aligned frames are taken to share pixel coordinates, so undoing the output scaling is
    // enough.
    if(from.isAlignedTo(alignTo.getTransformation())) {
        inputFromOutput = inverse(outputFromTarget);
    } else {
        const auto m = alignTo.getTransformation().getExtrinsicsTransformationMatrixTo(from, false, LengthUnit::MILLIMETER);
        PixelMatrix motion{m[0][0], m[0][1], m[0][2], m[1][0], m[1][1], m[1][2], m[2][0], m[2][1], m[2][2]};
        if(options.staticDepthPlane > 0) {
            // Adds the parallax of a plane at that depth: 75 mm sideways at 1500 mm adds 0.05,
            // which a focal length of 800 pixels turns into a shift of 40 pixels. Without a plane
            // only the rotation counts, as for very distant points.
            for(int r = 0; r < 3; ++r) motion[r * 3 + 2] += m[r][3] / options.staticDepthPlane;
        }
        const PixelMatrix outputIntrinsics = composePixel(outputFromTarget, fromFloat(alignTo.getTransformation().getIntrinsicMatrix()));
        // Read from right to left: output pixel to viewing ray, ray into the input camera, ray to
        // input pixel.
        inputFromOutput = composePixel(fromFloat(from.getIntrinsicMatrix()), composePixel(motion, inverse(outputIntrinsics)));
    }

    const auto [geometry, memory] = input.pixelSnapshot();
    if(geometry.width == 0 || geometry.height == 0 || !memory) throw std::runtime_error("Align: the input frame has no pixels");
    const cv::Mat pixels = convertToCvFrame(geometry, memory->getData());
    cv::Mat aligned(static_cast<int>(height), static_cast<int>(width), pixels.type());
    // The warp is given the mapping from input to output, hence the inverse.
    warpPixels(pixels, aligned, inverse(inputFromOutput), cv::Scalar::all(0), interpolationFor(options.interpolation, geometry.type));

    auto result = std::make_shared<ImgFrame>();
    result->setMetadata(input);
    result->setCvFrame(aligned, geometry.type);
    // Set last, so that the target's geometry stands whatever the metadata taken from the input
    // held.
    result->setTransformation(target);
    return result;
}

}  // namespace vnt
