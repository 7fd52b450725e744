/*
 * Carries the settings of a stereo depth computation as one message, split into six plain records
 * plus a processor choice for the filters. The setters return a StereoDepthConfig reference, so
 * calls can be chained, and some of them clamp or reject their input. The records are also public,
 * and a direct write gets neither treatment. getMaxDisparity depends on two records, the search
 * width in costMatching and the extended and subpixel settings in algorithmControl, so a value
 * read earlier is stale once any of these change.
 */
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "vantrel/core/common/Enumerations.hpp"
#include "vantrel/core/common/LengthUnit.hpp"
#include "vantrel/messages/Buffer.hpp"
#include "vantrel/messages/image/FilterParams.hpp"

namespace vnt {

/**
 * StereoDepthConfig message: the run-time configuration of stereo depth.
 *
 * Every record is plain data with its defaults in its own initialisers, so a
 * record built alone and the same record inside a new message agree.
 */
class StereoDepthConfig : public Buffer {
   public:
    using MedianFilter = filters::params::MedianFilter;

    struct AlgorithmControl {
        /// Align the disparity/depth to the perspective of a rectified output, or center it
        enum class DepthAlign : std::int32_t { AUTO = 0,
                                               RECTIFIED_RIGHT = 1,
                                               RECTIFIED_LEFT = 2,
                                               CENTER = 3,
                                               RIGHT = 4,
                                               LEFT = 5 };

        DepthAlign depthAlign = DepthAlign::AUTO;
        LengthUnit depthUnit = LengthUnit::MILLIMETER;
        float customDepthUnitMultiplier = 1000.0f;
        bool enableLeftRightCheck = true;
        bool enableSwLeftRightCheck = false;
        bool enableExtended = false;
        bool enableSubpixel = true;
        std::int32_t leftRightCheckThreshold = 10;
        // The number of steps per pixel is 2 to this power: 3 bits give 8 steps, 5 bits give 32.
        // Going through setSubpixelFractionalBits keeps the value within 3..5, since it throws on
        // anything else; assigning 6 here raises no error.
        std::int32_t subpixelFractionalBits = 5;
        std::int32_t disparityShift = 0;
        // Empty by default, which keeps "not set" distinct from an explicit factor of 0.
        std::optional<float> centerAlignmentShiftFactor;
        std::int32_t numInvalidateEdgePixels = 0;
    };

    /// Post-processing filters, all the filters are applied in disparity domain.
    struct PostProcessing {
        enum class Filter : std::int32_t { NONE = 0,
                                           DECIMATION = 1,
                                           SPECKLE = 2,
                                           MEDIAN = 3,
                                           SPATIAL = 4,
                                           TEMPORAL = 5 };

        struct BrightnessFilter {
            std::int32_t minBrightness = 0;
            // Wider than eight bits on purpose of range: 256 does not fit a std::uint8_t, and with
            // it every eight-bit brightness, 255 included, lies strictly below the upper bound.
            std::int32_t maxBrightness = 256;
        };
        struct DecimationFilter {
            /// Decimation algorithm type.
            enum class DecimationMode : std::int32_t { PIXEL_SKIPPING = 0,
                                                       NON_ZERO_MEDIAN = 1,
                                                       NON_ZERO_MEAN = 2 };
            std::uint32_t decimationFactor = 1;
            DecimationMode decimationMode = DecimationMode::PIXEL_SKIPPING;
        };
        struct HoleFilling {
            bool enable = true;
            std::uint8_t highConfidenceThreshold = 210;
            std::uint8_t fillConfidenceThreshold = 200;
            // Agrees with the default invalidDisparityValue of 0 in CostMatching, which lies just
            // below this minimum. Raising the invalid marker to 1 or more without raising this
            // would make the marker count as a valid disparity by this bound.
            std::uint8_t minValidDisparity = 1;
            bool invalidateDisparities = true;
        };
        struct AdaptiveMedianFilter {
            bool enable = true;
            std::uint8_t confidenceThreshold = 200;
        };

        // The array has exactly one slot for each filter other than NONE, and the default uses
        // each once. The length is fixed, so an order that names fewer filters leaves NONE in the
        // rest: initialising with only MEDIAN and SPECKLE value-initialises the last three slots
        // to 0, which is NONE.
        std::array<Filter, 5> filteringOrder{Filter::MEDIAN, Filter::DECIMATION, Filter::SPECKLE, Filter::SPATIAL, Filter::TEMPORAL};
        // Separate from the position of MEDIAN in filteringOrder: the default order lists that
        // stage although the kernel choice here is off.
        MedianFilter median = MedianFilter::MEDIAN_OFF;
        // Stored signed, while the setter and getter use std::uint16_t; 0..32767 is the range that
        // both types represent.
        std::int16_t bilateralSigmaValue = 0;
        filters::params::SpatialFilter spatialFilter;
        filters::params::TemporalFilter temporalFilter;
        filters::params::ThresholdFilter thresholdFilter;
        BrightnessFilter brightnessFilter;
        filters::params::SpeckleFilter speckleFilter;
        DecimationFilter decimationFilter;
        HoleFilling holeFilling;
        AdaptiveMedianFilter adaptiveMedianFilter;
    };

    struct CensusTransform {
        /// Census transform kernel size possible values.
        enum class KernelSize : std::int32_t { AUTO = -1,
                                               KERNEL_5x5 = 0,
                                               KERNEL_7x7 = 1,
                                               KERNEL_7x9 = 2 };
        KernelSize kernelSize = KernelSize::AUTO;
        // A 7x9 window has 63 positions, so a mask with one bit per position fits in 64 bits but
        // not in 32.
        std::uint64_t kernelMask = 0;
        bool enableMeanMode = true;
        std::uint32_t threshold = 0;
        std::int8_t noiseThresholdOffset = 1;
        std::int8_t noiseThresholdScale = 1;
    };

    struct CostMatching {
        /// Disparity search range: 64 or 96 pixels are supported by the HW.
        enum class DisparityWidth : std::int32_t { DISPARITY_64 = 0,
                                                   DISPARITY_96 = 1 };
        struct LinearEquationParameters {
            std::uint8_t alpha = 0;
            std::uint8_t beta = 2;
            std::uint8_t threshold = 127;
        };
        // Sets the base of getMaxDisparity. With the defaults (96, no extended disparity, subpixel
        // with 5 bits) the result is 95 * 32 = 3040; enabling extended disparity doubles it to
        // 6080, and turning subpixel off as well leaves 190.
        DisparityWidth disparityWidth = DisparityWidth::DISPARITY_96;
        bool enableCompanding = false;
        std::uint8_t invalidDisparityValue = 0;
        // Independent of the field of the same name in AdaptiveMedianFilter, which defaults to
        // 200.
        std::uint8_t confidenceThreshold = 55;
        bool enableSwConfidenceThresholding = false;
        LinearEquationParameters linearEquationParameters;
    };

    struct CostAggregation {
        struct P1Config {
            bool enableAdaptive = true;
            std::uint8_t defaultValue = 11;
            std::uint8_t edgeValue = 10;
            std::uint8_t smoothValue = 22;
            std::uint8_t edgeThreshold = 15;
            std::uint8_t smoothThreshold = 5;
        };
        // Semi-global matching expects the penalty for large disparity jumps (P2) to be no smaller
        // than the one for small steps (P1). The defaults keep this for each pair: 33 over 11, 22
        // over 10 and 63 over 22. Nothing in these records enforces it, so change the two
        // together.
        struct P2Config {
            bool enableAdaptive = true;
            std::uint8_t defaultValue = 33;
            std::uint8_t edgeValue = 22;
            std::uint8_t smoothValue = 63;
        };
        std::uint8_t divisionFactor = 1;
        // The fixed penalties keep the same order, 250 for P1 below 500 for P2 in both directions.
        // They need 16 bits because 500 exceeds an eight-bit field.
        std::uint16_t horizontalPenaltyCostP1 = 250;
        std::uint16_t horizontalPenaltyCostP2 = 500;
        std::uint16_t verticalPenaltyCostP1 = 250;
        std::uint16_t verticalPenaltyCostP2 = 500;
        P1Config p1Config;
        P2Config p2Config;
    };

    struct ConfidenceMetrics {
        // The three default weights, 20, 4 and 8, add up to 32. Changing one alone alters that
        // total as well as the balance between the metrics.
        std::uint8_t occlusionConfidenceWeight = 20;
        std::uint8_t motionVectorConfidenceWeight = 4;
        std::uint8_t motionVectorConfidenceThreshold = 1;
        std::uint8_t flatnessConfidenceWeight = 8;
        std::uint8_t flatnessConfidenceThreshold = 2;
        bool flatnessOverride = false;
    };

    StereoDepthConfig() = default;
    // Declaring the copy operations and the destructor suppresses the implicit move operations, so
    // std::move on a message still copies it.
    StereoDepthConfig(const StereoDepthConfig&) = default;
    StereoDepthConfig& operator=(const StereoDepthConfig&) = default;
    ~StereoDepthConfig() override;

    DatatypeEnum getDatatype() const override { return DatatypeEnum::StereoDepthConfig; }
    void serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const override;
    std::string str() const;

    StereoDepthConfig& setDepthAlign(AlgorithmControl::DepthAlign align);
    /// Confidence threshold value 0..255 (clamped).
    StereoDepthConfig& setConfidenceThreshold(int confThr);
    StereoDepthConfig& setMedianFilter(MedianFilter median);
    StereoDepthConfig& setBilateralFilterSigma(std::uint16_t sigma);
    /// Threshold 0..255 (clamped).
    StereoDepthConfig& setLeftRightCheckThreshold(int threshold);
    // Returns int like the setter's parameter. The wider parameter is what makes clamping
    // possible: 300 arrives intact and becomes 255, where an eight-bit argument would already have
    // wrapped to 44.
    int getConfidenceThreshold() const;
    MedianFilter getMedianFilter() const;
    std::uint16_t getBilateralFilterSigma() const;
    int getLeftRightCheckThreshold() const;
    StereoDepthConfig& setLeftRightCheck(bool enable);
    bool getLeftRightCheck() const;
    StereoDepthConfig& setExtendedDisparity(bool enable);
    bool getExtendedDisparity() const;
    StereoDepthConfig& setSubpixel(bool enable);
    bool getSubpixel() const;
    /// @throws std::invalid_argument unless the value is 3, 4 or 5
    StereoDepthConfig& setSubpixelFractionalBits(int subpixelFractionalBits);
    int getSubpixelFractionalBits() const;
    /**
     * The largest disparity value the node outputs: the search range (63 or
     * 95), doubled with extended disparity, times 2^fractional bits in
     * subpixel mode.
     */
    float getMaxDisparity() const;
    StereoDepthConfig& setDepthUnit(LengthUnit depthUnit);
    LengthUnit getDepthUnit() const;
    StereoDepthConfig& setCustomDepthUnitMultiplier(float multiplier);
    float getCustomDepthUnitMultiplier() const;
    // Neither the disparity shift nor the edge pixel count has a getter; read them from
    // algorithmControl.
    StereoDepthConfig& setDisparityShift(int disparityShift);
    StereoDepthConfig& setNumInvalidateEdgePixels(int numPixels);
    StereoDepthConfig& setFiltersComputeBackend(ProcessorType filtersBackend);
    ProcessorType getFiltersComputeBackend() const;

    AlgorithmControl algorithmControl;
    PostProcessing postProcessing;
    CensusTransform censusTransform;
    CostMatching costMatching;
    CostAggregation costAggregation;
    ConfidenceMetrics confidenceMetrics;
    // Kept outside postProcessing, so assigning a whole new PostProcessing record leaves the
    // backend choice untouched.
    ProcessorType filtersBackend = ProcessorType::CPU;
};

}  // namespace vnt
