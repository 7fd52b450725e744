#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vantrel/core/SharedItems.hpp"
#include "vantrel/core/common/Point3f.hpp"
#include "vantrel/messages/Buffer.hpp"
#include "vantrel/messages/nn/SpatialLocationCalculatorConfig.hpp"

namespace vnt {

/**
 * SpatialLocations structure
 *
 * Contains configuration data, average depth for the calculated ROI on depth map.
 * Together with spatial coordinates: x,y,z relative to the center of depth map.
 * Units are in depth units (millimeter by default).
 */
struct SpatialLocations {
    /// Configuration for selected ROI
    SpatialLocationCalculatorConfigData config;
    /// Average of depth values inside the ROI between the specified thresholds in config.
    float depthAverage = 0.0f;
    /// Most frequent of depth values inside the ROI between the specified thresholds in config.
    float depthMode = 0.0f;
    /// Median of depth values inside the ROI between the specified thresholds in config.
    float depthMedian = 0.0f;
    /// Minimum of depth values inside the ROI between the specified thresholds in config.
    std::uint16_t depthMin = 0;
    /// Maximum of depth values inside the ROI between the specified thresholds in config.
    std::uint16_t depthMax = 0;
    /// Number of depth values used in calculations.
    std::uint32_t depthAveragePixelCount = 0;
    /// Spatial coordinates - x,y,z; x,y are the relative positions of the center of ROI to the center of depth map
    Point3f spatialCoordinates;
};

/// SpatialLocationCalculatorData message. Carries spatial information (X,Y,Z) and their configuration parameters
class SpatialLocationCalculatorData : public Buffer {
   public:
    SpatialLocationCalculatorData() = default;
    SpatialLocationCalculatorData(const SpatialLocationCalculatorData&) = default;
    SpatialLocationCalculatorData& operator=(const SpatialLocationCalculatorData&) = default;
    ~SpatialLocationCalculatorData() override;

    DatatypeEnum getDatatype() const override { return DatatypeEnum::SpatialLocationCalculatorData; }
    void serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const override;
    std::string str() const;

    /**
     * Retrieve configuration data for SpatialLocationCalculatorData.
     * @returns Vector of spatial location data, carrying spatial information (X,Y,Z)
     */
    std::vector<SpatialLocations> getSpatialLocations() const;

    SharedItemVector<SpatialLocations> spatialLocations;
};

}  // namespace vnt
