#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vantrel/messages/Buffer.hpp"

namespace vnt {

/**
 * VppConfig message. Carries config for Virtual Projection Pattern algorithm.
 *
 * It reports the datatype Buffer, not VppConfig: node inputs declared for
 * VppConfig must still accept it.
 */
class VppConfig : public Buffer {
   public:
    enum class PatchColoringType : std::int32_t {
        RANDOM = 0,   ///< Random patch coloring
        MAXDIST = 1,  ///< Color with most distant color
    };

    struct InjectionParameters {
        bool useInjection = true;
        std::int32_t kernelSize = 3;
        float textureThreshold = 0.5f;
        float confidenceThreshold = 0.5f;
        std::int32_t morphologyIterations = 5;
        bool useMorphology = true;
    };

    VppConfig() = default;
    ~VppConfig() override;

    void serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const override;
    std::string str() const;

    float blending = 0.5f;
    float distanceGamma = 0.3f;
    std::uint8_t maxPatchSize = 3;
    PatchColoringType patchColoringType = PatchColoringType::RANDOM;
    bool uniformPatch = true;
    InjectionParameters injectionParameters;
    std::int32_t maxNumThreads = 1;
    std::int32_t maxFPS = 0;
};

}  // namespace vnt
