#pragma once

// The depth filters of the image-filter nodes, on 16-bit depth images
// (CV_16UC1). A value of 0 is an invalid (missing) depth everywhere.
//
// median      Each pixel becomes the median of the k x k window around it
//             (k = 3, 5 or 7; borders replicated). Invalid pixels count as
//             values. 3 and 5 run through OpenCV's medianBlur; OpenCV has no
//             16-bit median for larger windows, so 7 is computed here.
// speckle     Pixels are grouped into blobs of 4-connected valid pixels whose
//             neighbours differ by at most `differenceThreshold`; every blob
//             of at most `speckleRange` pixels is set to 0. (OpenCV's
//             filterSpeckles works on signed 16-bit images only, which cannot
//             hold depths above 32767.)
// spatial     An edge-preserving recursive filter: along each row, left to
//             right and back, and then along each column, down and up, a
//             valid pixel next to a valid neighbour that differs by less than
//             `delta` becomes alpha * itself + (1 - alpha) * the neighbour's
//             new value; larger steps are edges and are kept. Before the row
//             passes, an invalid pixel takes the value of the nearest valid
//             pixel to its left within `holeFillingRadius` pixels (0: no
//             filling). The passes repeat `numIterations` times.
// temporal    Across frames: a valid pixel whose previous output was valid
//             and within `delta` becomes alpha * itself + (1 - alpha) *
//             previous; another valid pixel is kept as it is. An invalid pixel
//             takes the previous output when the persistency mode allows it,
//             judged on how many of the previous frames had a valid pixel
//             there (e.g. VALID_2_IN_LAST_4: at least 2 of the last 4),
//             and stays 0 otherwise.
// decimation  The image shrinks by `factor` in each direction (cut to whole
//             blocks): each factor x factor block gives one pixel, its top-left
//             pixel (PIXEL_SKIPPING), or the median (NON_ZERO_MEDIAN) or mean
//             (NON_ZERO_MEAN) of its valid pixels, 0 when it has none.
// confidence  See ConfidenceFilter below.

#include <cstdint>
#include <vector>

#include <opencv2/core.hpp>

namespace vnt::depthfilters {

/// @throws std::invalid_argument for another kernel than 3, 5 or 7, or an image that is not CV_16UC1
cv::Mat median(const cv::Mat& depth, int kernel);

cv::Mat speckle(const cv::Mat& depth, std::uint32_t speckleRange, std::uint32_t differenceThreshold);

struct SpatialParams {
    int holeFillingRadius = 2;
    float alpha = 0.5f;
    int delta = 3;
    int numIterations = 1;
};
cv::Mat spatial(const cv::Mat& depth, const SpatialParams& params);

/// Which earlier valid pixels let an invalid one take the previous output.
enum class Persistency : std::int32_t {
    OFF = 0,
    VALID_8_OUT_OF_8 = 1,
    VALID_2_IN_LAST_3 = 2,
    VALID_2_IN_LAST_4 = 3,
    VALID_2_OUT_OF_8 = 4,
    VALID_1_IN_LAST_2 = 5,
    VALID_1_IN_LAST_5 = 6,
    VALID_1_IN_LAST_8 = 7,
    INDEFINITELY = 8,
};

struct TemporalParams {
    Persistency persistency = Persistency::VALID_2_IN_LAST_4;
    float alpha = 0.4f;
    int delta = 3;
};

/// The temporal filter's state: the previous output and, per pixel, which of the last 8 frames were valid.
class TemporalFilter {
   public:
    cv::Mat apply(const cv::Mat& depth, const TemporalParams& params);
    void reset();

   private:
    cv::Mat previous;  // CV_16UC1
    cv::Mat history;   // CV_8UC1, bit 0: the last frame
};

enum class DecimationMode : std::int32_t { PIXEL_SKIPPING = 0,
                                           NON_ZERO_MEDIAN = 1,
                                           NON_ZERO_MEAN = 2 };
/// @throws std::invalid_argument for a factor below 1
cv::Mat decimate(const cv::Mat& depth, int factor, DecimationMode mode);

/**
 * The depth-confidence filter. A pixel's confidence is its amplitude over the
 * largest amplitude the amplitude frame's type can hold (255 for 8-bit,
 * 65535 for 16-bit amplitudes). The filtered depth keeps the depth where the
 * confidence reaches the threshold and is 0 elsewhere; the confidence frame
 * holds the confidence scaled to 0..65535.
 */
struct ConfidenceResult {
    cv::Mat filteredDepth;  // CV_16UC1
    cv::Mat confidence;     // CV_16UC1
};
/// @throws std::invalid_argument when the sizes differ or the types are not 16-bit depth and 8- or 16-bit amplitude
ConfidenceResult confidence(const cv::Mat& depth, const cv::Mat& amplitude, float threshold);

}  // namespace vnt::depthfilters
