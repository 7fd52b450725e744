#pragma once

// Row kernels for the YUV layouts that OpenCV cannot convert (4:4:4, planar
// 4:2:2, and encoding to YUYV). They use ITU-R BT.601 in video range, the
// matrix of OpenCV's NV12/I420/YUY2 conversions, in 20-bit fixed point, so a
// frame decodes alike whichever path it takes (within one level of rounding).

#include <algorithm>
#include <cstdint>

namespace vnt::yuv {

inline constexpr int kShift = 20;
inline constexpr int kHalf = 1 << (kShift - 1);

constexpr int fix(double v) {
    return static_cast<int>(v * (1 << kShift) + (v < 0 ? -0.5 : 0.5));
}

inline constexpr double kKr = 0.299;
inline constexpr double kKb = 0.114;
inline constexpr double kKg = 1.0 - kKr - kKb;
inline constexpr double kLumaRange = 219.0 / 255.0;
inline constexpr double kChromaRange = 224.0 / 255.0;

// RGB -> YUV.
inline constexpr int kRY = fix(kKr * kLumaRange);
inline constexpr int kGY = fix(kKg * kLumaRange);
inline constexpr int kBY = fix(kKb * kLumaRange);
inline constexpr int kRU = fix(-kKr / (2 * (1 - kKb)) * kChromaRange);
inline constexpr int kGU = fix(-kKg / (2 * (1 - kKb)) * kChromaRange);
inline constexpr int kBU = fix(0.5 * kChromaRange);
inline constexpr int kRV = fix(0.5 * kChromaRange);
inline constexpr int kGV = fix(-kKg / (2 * (1 - kKr)) * kChromaRange);
inline constexpr int kBV = fix(-kKb / (2 * (1 - kKr)) * kChromaRange);

// YUV -> RGB.
inline constexpr int kYC = fix(1.0 / kLumaRange);
inline constexpr int kVR = fix(2 * (1 - kKr) / kChromaRange);
inline constexpr int kUG = fix(-2 * (1 - kKb) * kKb / kKg / kChromaRange);
inline constexpr int kVG = fix(-2 * (1 - kKr) * kKr / kKg / kChromaRange);
inline constexpr int kUB = fix(2 * (1 - kKb) / kChromaRange);

inline std::uint8_t clamp8(int v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0, 255));
}

inline std::uint8_t luma(int b, int g, int r) {
    return static_cast<std::uint8_t>((kRY * r + kGY * g + kBY * b + (16 << kShift) + kHalf) >> kShift);
}

// Chroma of the sum of 2^LogN pixels' channels (LogN 0: one pixel, 1: a pair).
template <int LogN>
inline std::uint8_t chromaU(int b, int g, int r) {
    return static_cast<std::uint8_t>((kRU * r + kGU * g + kBU * b + (128 << (kShift + LogN)) + (1 << (kShift + LogN - 1)))
                                     >> (kShift + LogN));
}
template <int LogN>
inline std::uint8_t chromaV(int b, int g, int r) {
    return static_cast<std::uint8_t>((kRV * r + kGV * g + kBV * b + (128 << (kShift + LogN)) + (1 << (kShift + LogN - 1)))
                                     >> (kShift + LogN));
}

/**
 * Decodes one row to BGR. Luma of pixel x is y[x * YStep]; its chroma is
 * u[(x >> CShift) * CStep] and v[(x >> CShift) * CStep].
 */
template <int YStep, int CShift, int CStep>
void decodeRow(const std::uint8_t* y, const std::uint8_t* u, const std::uint8_t* v, int width, std::uint8_t* bgr) {
    for(int x = 0; x < width; ++x) {
        const int c = (x >> CShift) * CStep;
        const int du = u[c] - 128;
        const int dv = v[c] - 128;
        const int yy = std::max(0, y[x * YStep] - 16) * kYC + kHalf;
        bgr[0] = clamp8((yy + kUB * du) >> kShift);
        bgr[1] = clamp8((yy + kUG * du + kVG * dv) >> kShift);
        bgr[2] = clamp8((yy + kVR * dv) >> kShift);
        bgr += 3;
    }
}

/**
 * Encodes one BGR row. Luma of pixel x goes to y[x * YStep]; with CShift 0
 * each pixel's chroma goes to u/v[x * CStep], with CShift 1 the chroma of the
 * pixel pair (x, x+1), averaged, goes to u/v[(x / 2) * CStep]. With CShift 1
 * the width must be even.
 */
template <int YStep, int CShift, int CStep>
void encodeRow(const std::uint8_t* bgr, int width, std::uint8_t* y, std::uint8_t* u, std::uint8_t* v) {
    if constexpr(CShift == 0) {
        for(int x = 0; x < width; ++x, bgr += 3) {
            const int b = bgr[0], g = bgr[1], r = bgr[2];
            y[x * YStep] = luma(b, g, r);
            u[x * CStep] = chromaU<0>(b, g, r);
            v[x * CStep] = chromaV<0>(b, g, r);
        }
    } else {
        for(int x = 0; x < width; x += 2, bgr += 6) {
            const int b0 = bgr[0], g0 = bgr[1], r0 = bgr[2];
            const int b1 = bgr[3], g1 = bgr[4], r1 = bgr[5];
            y[x * YStep] = luma(b0, g0, r0);
            y[(x + 1) * YStep] = luma(b1, g1, r1);
            u[(x / 2) * CStep] = chromaU<1>(b0 + b1, g0 + g1, r0 + r1);
            v[(x / 2) * CStep] = chromaV<1>(b0 + b1, g0 + g1, r0 + r1);
        }
    }
}

}  // namespace vnt::yuv
