/*
 * Copies device settings between properties objects field by field; a field not listed in setFrom
 * keeps its old value.
 */
#include "vantrel/properties/DeviceProperties.hpp"

namespace vnt {

DeviceProperties::~DeviceProperties() = default;

DeviceProperties& DeviceProperties::setFrom(const DeviceProperties& other) {
    leonCssFrequencyHz = other.leonCssFrequencyHz;
    leonMssFrequencyHz = other.leonMssFrequencyHz;
    // Size and URI change together, and a source without a blob leaves the present one.
    if(other.cameraTuningBlobSize) {
        cameraTuningBlobSize = other.cameraTuningBlobSize;
        cameraTuningBlobUri = other.cameraTuningBlobUri;
    }
    xlinkChunkSize = other.xlinkChunkSize;
    sippBufferSize = other.sippBufferSize;
    sippDmaBufferSize = other.sippDmaBufferSize;
    return *this;
}

}  // namespace vnt
