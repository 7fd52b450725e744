/*
 * Merges one set of device properties into another: calibration and the general tuning blob are
 * kept when the other set has none, while the remaining settings are overwritten.
 */
#include "vantrel/device/DeviceProperties.hpp"

namespace vnt {

DeviceProperties::~DeviceProperties() = default;

DeviceProperties& DeviceProperties::setFrom(const DeviceProperties& other) {
    leonCssFrequencyHz = other.leonCssFrequencyHz;
    leonMssFrequencyHz = other.leonMssFrequencyHz;
    // The EEPROM ID travels with the calibration, so an update without calibration leaves both
    // untouched.
    if(other.calibData.has_value()) {
        calibData = other.calibData;
        eepromId = other.eepromId;
    }
    if(other.cameraTuningBlobSize) {
        cameraTuningBlobSize = other.cameraTuningBlobSize;
        cameraTuningBlobUri = other.cameraTuningBlobUri;
    }
    if(&other != this) {
        cameraSocketTuningBlobSize = other.cameraSocketTuningBlobSize;
        cameraSocketTuningBlobUri = other.cameraSocketTuningBlobUri;
    }
    xlinkChunkSize = other.xlinkChunkSize;
    sippBufferSize = other.sippBufferSize;
    sippDmaBufferSize = other.sippDmaBufferSize;
    return *this;
}

}  // namespace vnt
