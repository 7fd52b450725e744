#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vantrel/messages/Buffer.hpp"

namespace vnt {

/// EdgeDetectorConfig message. Carries sobel edge filter config.
class EdgeDetectorConfig : public Buffer {
   public:
    /// The two 3x3 kernels of the Sobel filter, rows first. Empty kernels leave the node's defaults in force.
    struct EdgeDetectorConfigData {
        /**
         * Used for horizontal gradient computation in 3x3 Sobel filter Format - 3x3
         * matrix, 2nd column must be 0 Default - +1 0 -1; +2 0 -2; +1 0 -1
         */
        std::vector<std::vector<std::int32_t>> sobelFilterHorizontalKernel;
        /**
         * Used for vertical gradient computation in 3x3 Sobel filter Format - 3x3 matrix,
         * 2nd row must be 0 Default - +1 +2 +1; 0 0 0; -1 -2 -1
         */
        std::vector<std::vector<std::int32_t>> sobelFilterVerticalKernel;
    };

    EdgeDetectorConfig() = default;
    EdgeDetectorConfig(const EdgeDetectorConfig&) = default;
    EdgeDetectorConfig& operator=(const EdgeDetectorConfig&) = default;
    ~EdgeDetectorConfig() override;

    DatatypeEnum getDatatype() const override { return DatatypeEnum::EdgeDetectorConfig; }
    void serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const override;

    /// Text form: both kernels.
    std::string str() const;

    /**
     * Set sobel filter horizontal and vertical 3x3 kernels
     *
     * Parameter ``horizontalKernel``:
     *     Used for horizontal gradient computation in 3x3 Sobel filter
     *
     * Parameter ``verticalKernel``:
     *     Used for vertical gradient computation in 3x3 Sobel filter
     */
    void setSobelFilterKernels(const std::vector<std::vector<std::int32_t>>& horizontalKernel,
                               const std::vector<std::vector<std::int32_t>>& verticalKernel);

    /**
     * Retrieve configuration data for EdgeDetector
     *
     * Returns:
     *     EdgeDetectorConfigData: sobel filter horizontal and vertical 3x3 kernels
     */
    EdgeDetectorConfigData getConfigData() const { return lockedCopy(config); }

    EdgeDetectorConfigData config;
};

}  // namespace vnt
