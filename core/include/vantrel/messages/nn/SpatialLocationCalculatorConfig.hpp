#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "vantrel/core/SharedItems.hpp"
#include "vantrel/core/common/Rect.hpp"
#include "vantrel/messages/Buffer.hpp"

namespace vnt {

/**
 * SpatialLocation configuration thresholds structure
 *
 * Contains configuration data for lower and upper threshold in depth units
 * (millimeter by default) for ROI. Values outside of threshold range will be
 * ignored when calculating spatial coordinates from depth map.
 */
struct SpatialLocationCalculatorConfigThresholds {
    std::uint32_t lowerThreshold = 100;
    std::uint32_t upperThreshold = 65535;
};

/**
 * SpatialLocationCalculatorAlgorithm configuration modes
 *
 * Contains calculation method used to obtain spatial locations.
 */
enum class SpatialLocationCalculatorAlgorithm : std::uint32_t {
    AVERAGE = 0,
    MEAN = AVERAGE,
    MIN = 1,
    MAX = 2,
    MODE = 3,
    MEDIAN = 4,
};

/// SpatialLocation configuration data structure
struct SpatialLocationCalculatorConfigData {
    /// Region of interest for spatial location calculation.
    Rect roi;
    /// Upper and lower thresholds for depth values to take into consideration.
    SpatialLocationCalculatorConfigThresholds depthThresholds;
    /// Calculation method used to obtain spatial locations (default: median).
    SpatialLocationCalculatorAlgorithm calculationAlgorithm = SpatialLocationCalculatorAlgorithm::MEDIAN;
    /// Step size for calculation; -1 (AUTO) means 1 for AVERAGE, MIN, MAX and 2 for MODE/MEDIAN.
    std::int32_t stepSize = -1;
};

/// The step size that AUTO (-1, or any value below 1) stands for with an algorithm.
std::int32_t resolveStepSize(std::int32_t stepSize, SpatialLocationCalculatorAlgorithm algorithm);

/**
 * Configuration for SpatialLocationCalculator.
 *
 * Holds global parameters and optional per-ROI entries used to compute 3D spatial
 * locations from a depth map. ROI settings override the corresponding global
 * values where specified.
 */
class SpatialLocationCalculatorConfig : public Buffer {
   public:
    SpatialLocationCalculatorConfig() = default;
    SpatialLocationCalculatorConfig(const SpatialLocationCalculatorConfig&) = default;
    SpatialLocationCalculatorConfig& operator=(const SpatialLocationCalculatorConfig&) = default;
    ~SpatialLocationCalculatorConfig() override;

    DatatypeEnum getDatatype() const override { return DatatypeEnum::SpatialLocationCalculatorConfig; }
    void serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const override;
    std::string str() const;

    std::int32_t globalStepSize = -1;
    std::uint32_t globalLowerThreshold = 100;
    std::uint32_t globalUpperThreshold = 65535;
    SpatialLocationCalculatorAlgorithm globalCalculationAlgorithm = SpatialLocationCalculatorAlgorithm::MEDIAN;
    std::int32_t globalKeypointRadius = 10;
    bool calculateSpatialKeypoints = true;
    bool useSegmentation = true;
    bool segmentationPassthrough = true;
    float bBoxScaleFactor = 1.0f;
    SharedItemVector<SpatialLocationCalculatorConfigData> config;

    /**
     * Set a vector of ROIs as configuration data.
     * @param ROIs Vector of configuration parameters for ROIs (region of interests)
     */
    void setROIs(const std::vector<SpatialLocationCalculatorConfigData>& ROIs);
    /**
     * Add a new ROI to configuration data.
     * @param ROI Configuration parameters for ROI (region of interest)
     */
    void addROI(SpatialLocationCalculatorConfigData& ROI);
    /**
     * Retrieve configuration data for SpatialLocationCalculator
     * @returns Vector of configuration parameters for ROIs (region of interests)
     */
    std::vector<SpatialLocationCalculatorConfigData> getConfigData() const;
    /**
     * Set the lower and upper depth value thresholds to be used in the spatial calculations.
     * @param lowerThreshold Lower threshold in depth units (millimeter by default).
     * @param upperThreshold Upper threshold in depth units (millimeter by default).
     */
    void setDepthThresholds(std::uint32_t lowerThreshold = 100, std::uint32_t upperThreshold = 65535);
    /**
     * Set spatial location calculation algorithm. Possible values:
     * MEDIAN, AVERAGE, MIN, MAX, MODE.
     */
    void setCalculationAlgorithm(SpatialLocationCalculatorAlgorithm calculationAlgorithm);
    /**
     * Set step size for spatial location calculation. Step size 1 means that every
     * pixel is taken into calculation, size 2 means every second etc. AUTO (-1): 1 for
     * AVERAGE, MIN, MAX and 2 for MODE/MEDIAN.
     */
    void setStepSize(std::int32_t stepSize);
    /**
     * Set radius around keypoints to calculate spatial coordinates.
     * @param radius Radius in pixels.
     */
    void setKeypointRadius(std::int32_t radius);
    /// If false, spatial coordinates of keypoints will not be calculated.
    void setCalculateSpatialKeypoints(bool calculateSpatialKeypoints);
    /**
     * Specify whether to consider only segmented pixels within a detection bounding
     * box for spatial calculations.
     */
    void setUseSegmentation(bool useSegmentation);
    /// Specify whether to passthrough segmentation mask along with spatial detections.
    void setSegmentationPassthrough(bool passthroughSegmentation);
    /**
     * Set scale factor for bounding boxes used in spatial calculations.
     * Scale factor must be in the interval (0,1].
     */
    void setBoundingBoxScaleFactor(float scaleFactor);

    std::pair<std::uint32_t, std::uint32_t> getDepthThresholds() const;
    SpatialLocationCalculatorAlgorithm getCalculationAlgorithm() const;
    std::int32_t getStepSize() const;
    /// Retrieve radius around keypoints used to calculate spatial coordinates.
    std::int32_t getKeypointRadius() const;
    /// Retrieve whether keypoints are used for spatial location calculation.
    bool getCalculateSpatialKeypoints() const;
    /// Retrieve whether segmentation is used for spatial location calculation.
    bool getUseSegmentation() const;
    /// Retrieve whether segmentation is passed through along with spatial detections.
    bool getSegmentationPassthrough() const;
    /// Retrieve scale factor for bounding boxes used in spatial calculations.
    float getBoundingBoxScaleFactor() const;
};

const char* spatialLocationCalculatorAlgorithmName(SpatialLocationCalculatorAlgorithm algorithm);

}  // namespace vnt
