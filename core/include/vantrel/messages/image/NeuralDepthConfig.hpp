/*
 * Groups the run-time settings of neural depth into two plain records, one for the depth unit and
 * one for thresholds and filters, and carries them as a message. The setters return a
 * NeuralDepthConfig reference, so calls can be chained. Both records are public, and the threshold
 * and temporal filters, which have no setter, are changed through them.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vantrel/core/common/LengthUnit.hpp"
#include "vantrel/messages/Buffer.hpp"
#include "vantrel/messages/image/FilterParams.hpp"

namespace vnt {

/**
 * NeuralDepthConfig message: the run-time configuration of neural depth.
 *
 * It reports the datatype Buffer, not NeuralDepthConfig.
 */
class NeuralDepthConfig : public Buffer {
   public:
    struct AlgorithmControl {
        LengthUnit depthUnit = LengthUnit::MILLIMETER;
        float customDepthUnitMultiplier = 1000.0f;
    };
    struct PostProcessing {
        // Both thresholds hold 0..255. Their setters take the same eight-bit type, so an int of
        // 300 has already become 44 when the setter starts.
        std::uint8_t confidenceThreshold = 125;
        std::uint8_t edgeThreshold = 10;
        filters::params::ThresholdFilter thresholdFilter;
        filters::params::TemporalFilter temporalFilter;
    };

    NeuralDepthConfig() = default;
    NeuralDepthConfig(const NeuralDepthConfig&) = default;
    NeuralDepthConfig& operator=(const NeuralDepthConfig&) = default;
    ~NeuralDepthConfig() override;

    void serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const override;
    std::string str() const;

    NeuralDepthConfig& setConfidenceThreshold(std::uint8_t confidenceThreshold);
    std::uint8_t getConfidenceThreshold() const;
    NeuralDepthConfig& setEdgeThreshold(std::uint8_t edgeThreshold);
    std::uint8_t getEdgeThreshold() const;
    NeuralDepthConfig& setDepthUnit(LengthUnit depthUnit);
    LengthUnit getDepthUnit() const;
    NeuralDepthConfig& setCustomDepthUnitMultiplier(float multiplier);
    float getCustomDepthUnitMultiplier() const;

    AlgorithmControl algorithmControl;
    PostProcessing postProcessing;
};

}  // namespace vnt
