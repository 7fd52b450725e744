#include "messages/image/SemiPlanarDecode.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define VNT_SEMIPLANAR_AVX2 1
#define VNT_AVX2 __attribute__((target("avx2")))
// Inlined at every optimisation level: the test build's -O1 would otherwise call each step.
#define VNT_AVX2_STEP __attribute__((target("avx2"), always_inline)) inline
#endif

namespace vnt::yuv {

namespace {

// OpenCV's BT.601 video-range matrix for these layouts, rounded to three
// decimals and then to 20-bit fixed point. These exact integers (not the ones
// YuvKernels.hpp derives) keep the output identical to cv::cvtColor's.
constexpr int kCy = 1220542;
constexpr int kCub = 2116026;
constexpr int kCug = -409993;
constexpr int kCvg = -852492;
constexpr int kCvr = 1673527;
constexpr int kShift = 20;
constexpr int kRound = 1 << (kShift - 1);

std::uint8_t saturate(int v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0, 255));
}

// Pixels [from, width) of two rows that share one chroma row.
void decodePairTail(const std::uint8_t* const y[2], const std::uint8_t* uv, int from, int width, bool vFirst, std::uint8_t* const out[2]) {
    for(int x = from; x < width; x += 2) {
        const int u = uv[x + (vFirst ? 1 : 0)] - 128;
        const int v = uv[x + (vFirst ? 0 : 1)] - 128;
        const int ruv = kRound + kCvr * v;
        const int guv = kRound + kCvg * v + kCug * u;
        const int buv = kRound + kCub * u;
        for(int row = 0; row < 2; ++row) {
            for(int k = 0; k < 2; ++k) {
                const int yy = std::max(0, y[row][x + k] - 16) * kCy;
                std::uint8_t* px = out[row] + 3 * (x + k);
                px[0] = saturate((yy + buv) >> kShift);
                px[1] = saturate((yy + guv) >> kShift);
                px[2] = saturate((yy + ruv) >> kShift);
            }
        }
    }
}

#ifdef VNT_SEMIPLANAR_AVX2

// The byte masks that interleave 16 B, G and R bytes (one 128-bit lane each)
// into the 48 bytes of 16 BGR pixels: output block j (16 bytes) takes byte k of
// channel c where 16 j + k is that channel's slot.
struct InterleaveMasks {
    std::array<std::array<std::array<std::uint8_t, 16>, 3>, 3> byBlockAndChannel{};
    constexpr InterleaveMasks() {
        for(int j = 0; j < 3; ++j) {
            for(int c = 0; c < 3; ++c) {
                for(int k = 0; k < 16; ++k) {
                    const int slot = 16 * j + k;
                    byBlockAndChannel[j][c][k] = static_cast<std::uint8_t>(slot % 3 == c ? slot / 3 : 0x80);
                }
            }
        }
    }
};
constexpr InterleaveMasks kMasks;

VNT_AVX2_STEP __m256i maskFor(int block, int channel) {
    const auto* bytes = reinterpret_cast<const __m128i*>(kMasks.byBlockAndChannel[block][channel].data());
    return _mm256_broadcastsi128_si256(_mm_loadu_si128(bytes));
}

// The luma term of 8 pixels: max(0, y - 16) * kCy.
VNT_AVX2_STEP __m256i lumaTerm(const std::uint8_t* y) {
    const __m256i v = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(y)));
    const __m256i above = _mm256_max_epi32(_mm256_sub_epi32(v, _mm256_set1_epi32(16)), _mm256_setzero_si256());
    return _mm256_mullo_epi32(above, _mm256_set1_epi32(kCy));
}

// Per-channel terms of 8 lanes: of 8 chroma samples, or of 8 pixels' sums.
struct Terms {
    __m256i b, g, r;
};

// The chroma terms of the 8 samples (16 bytes) at uv.
template <bool VFirst>
VNT_AVX2_STEP Terms chromaTerms(const std::uint8_t* uv) {
    const __m256i bias = _mm256_set1_epi32(128);
    const __m256i round = _mm256_set1_epi32(kRound);
    const __m256i pairs = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(uv)));
    const __m256i first = _mm256_sub_epi32(_mm256_and_si256(pairs, _mm256_set1_epi32(0xFFFF)), bias);
    const __m256i second = _mm256_sub_epi32(_mm256_srli_epi32(pairs, 16), bias);
    const __m256i u = VFirst ? second : first;
    const __m256i v = VFirst ? first : second;
    return {_mm256_add_epi32(round, _mm256_mullo_epi32(u, _mm256_set1_epi32(kCub))),
            _mm256_add_epi32(round, _mm256_add_epi32(_mm256_mullo_epi32(v, _mm256_set1_epi32(kCvg)), _mm256_mullo_epi32(u, _mm256_set1_epi32(kCug)))),
            _mm256_add_epi32(round, _mm256_mullo_epi32(v, _mm256_set1_epi32(kCvr)))};
}

// The sums of 8 pixels whose chroma are 4 of the samples, picked by `spread`.
VNT_AVX2_STEP Terms pixelSums(const std::uint8_t* y, const Terms& chroma, __m256i spread) {
    const __m256i luma = lumaTerm(y);
    return {_mm256_add_epi32(luma, _mm256_permutevar8x32_epi32(chroma.b, spread)),
            _mm256_add_epi32(luma, _mm256_permutevar8x32_epi32(chroma.g, spread)),
            _mm256_add_epi32(luma, _mm256_permutevar8x32_epi32(chroma.r, spread))};
}

// 32 sums of one channel, in pixel order (4 x 8 lanes), as 32 saturated bytes.
VNT_AVX2_STEP __m256i channelBytes(__m256i s0, __m256i s1, __m256i s2, __m256i s3) {
    const __m256i low = _mm256_packs_epi32(_mm256_srai_epi32(s0, kShift), _mm256_srai_epi32(s1, kShift));
    const __m256i high = _mm256_packs_epi32(_mm256_srai_epi32(s2, kShift), _mm256_srai_epi32(s3, kShift));
    // The packs work per 128-bit lane: 4-pixel groups come out as 0 2 4 6 | 1 3 5 7.
    return _mm256_permutevar8x32_epi32(_mm256_packus_epi16(low, high), _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7));
}

// One 32-byte block of BGR output (j = 0, 1, 2 per lane) from the three channels.
VNT_AVX2_STEP __m256i interleaved(__m256i b, __m256i g, __m256i r, int j) {
    return _mm256_or_si256(_mm256_or_si256(_mm256_shuffle_epi8(b, maskFor(j, 0)), _mm256_shuffle_epi8(g, maskFor(j, 1))),
                           _mm256_shuffle_epi8(r, maskFor(j, 2)));
}

// 32 pixels of one row: luma at y, chroma terms of samples 0-7 and 8-15; 96 bytes of BGR to out.
VNT_AVX2_STEP void decode32(const std::uint8_t* y, const Terms& c0, const Terms& c1, std::uint8_t* out) {
    const __m256i spreadLow = _mm256_setr_epi32(0, 0, 1, 1, 2, 2, 3, 3);
    const __m256i spreadHigh = _mm256_setr_epi32(4, 4, 5, 5, 6, 6, 7, 7);
    const Terms p0 = pixelSums(y, c0, spreadLow);
    const Terms p1 = pixelSums(y + 8, c0, spreadHigh);
    const Terms p2 = pixelSums(y + 16, c1, spreadLow);
    const Terms p3 = pixelSums(y + 24, c1, spreadHigh);
    const __m256i b = channelBytes(p0.b, p1.b, p2.b, p3.b);
    const __m256i g = channelBytes(p0.g, p1.g, p2.g, p3.g);
    const __m256i r = channelBytes(p0.r, p1.r, p2.r, p3.r);
    const __m256i block0 = interleaved(b, g, r, 0);
    const __m256i block1 = interleaved(b, g, r, 1);
    const __m256i block2 = interleaved(b, g, r, 2);
    // Each lane holds 16 pixels' 48 bytes: the low lanes pixels 0-15, the high lanes 16-31.
    auto* dst = reinterpret_cast<__m256i*>(out);
    _mm256_storeu_si256(dst, _mm256_permute2x128_si256(block0, block1, 0x20));
    _mm256_storeu_si256(dst + 1, _mm256_permute2x128_si256(block2, block0, 0x30));
    _mm256_storeu_si256(dst + 2, _mm256_permute2x128_si256(block1, block2, 0x31));
}

// Two rows sharing one chroma row, 32 pixels at a time; returns the pixels done.
template <bool VFirst>
VNT_AVX2 int decodePairAvx2(const std::uint8_t* const y[2], const std::uint8_t* uv, int width, std::uint8_t* const out[2]) {
    int x = 0;
    for(; x + 32 <= width; x += 32) {
        // 16 chroma samples, each shared by a 2 x 2 block of pixels.
        const Terms c0 = chromaTerms<VFirst>(uv + x);
        const Terms c1 = chromaTerms<VFirst>(uv + x + 16);
        decode32(y[0] + x, c0, c1, out[0] + 3 * x);
        decode32(y[1] + x, c0, c1, out[1] + 3 * x);
    }
    return x;
}

bool hasAvx2() {
    static const bool supported = __builtin_cpu_supports("avx2") != 0;
    return supported;
}

#endif

}  // namespace

bool decodeSemiPlanar(const cv::Mat& y, const cv::Mat& uv, bool vFirst, cv::Mat& bgr) {
#ifdef VNT_SEMIPLANAR_AVX2
    if(!hasAvx2() || y.step[0] != uv.step[0]) return false;
    const int width = y.cols;
    cv::parallel_for_(cv::Range(0, y.rows / 2), [&](const cv::Range& pairs) {
        for(int p = pairs.start; p < pairs.end; ++p) {
            const std::uint8_t* const rows[2] = {y.ptr<std::uint8_t>(2 * p), y.ptr<std::uint8_t>(2 * p + 1)};
            std::uint8_t* const out[2] = {bgr.ptr<std::uint8_t>(2 * p), bgr.ptr<std::uint8_t>(2 * p + 1)};
            const std::uint8_t* chroma = uv.ptr<std::uint8_t>(p);
            const int done = vFirst ? decodePairAvx2<true>(rows, chroma, width, out) : decodePairAvx2<false>(rows, chroma, width, out);
            decodePairTail(rows, chroma, done, width, vFirst, out);
        }
    });
    return true;
#else
    (void)y;
    (void)uv;
    (void)vFirst;
    (void)bgr;
    return false;
#endif
}

}  // namespace vnt::yuv

#undef VNT_SEMIPLANAR_AVX2
#undef VNT_AVX2
#undef VNT_AVX2_STEP
