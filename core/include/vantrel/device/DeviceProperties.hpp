#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

#include "vantrel/core/SharedItems.hpp"
#include "vantrel/core/common/CalibrationRecords.hpp"
#include "vantrel/core/common/CameraBoardSocket.hpp"

namespace vnt {

/// Specify properties which apply for a device
struct DeviceProperties {
    virtual ~DeviceProperties();

    double leonCssFrequencyHz = 700 * 1000 * 1000;
    double leonMssFrequencyHz = 700 * 1000 * 1000;
    /// Calibration data sent through pipeline (its value can be shared by views)
    SharedOptional<EepromData> calibData;
    /// Unique identifier for the eeprom data in the pipeline.
    std::uint32_t eepromId = 0;
    /// Camera tuning blob size in bytes
    std::optional<std::uint32_t> cameraTuningBlobSize;
    /// Uri which points to camera tuning blob
    std::string cameraTuningBlobUri;
    /// Socket specific camera tuning blob size in bytes
    std::unordered_map<CameraBoardSocket, std::uint32_t> cameraSocketTuningBlobSize;
    /// Socket specific camera tuning blob uri
    std::unordered_map<CameraBoardSocket, std::string> cameraSocketTuningBlobUri;
    /**
     * Chunk size for splitting device-sent XLink packets, in bytes. A larger value
     * could increase performance, with 0 disabling chunking. A negative value won't
     * modify the device defaults - configured per protocol, currently 64*1024 for both
     * USB and Ethernet.
     */
    std::int32_t xlinkChunkSize = -1;
    /**
     * SIPP (Signal Image Processing Pipeline) internal memory pool. SIPP is a
     * framework used to schedule HW filters, e.g. ISP, Warp, Median filter etc.
     * Changing the size of this pool is meant for advanced use cases, pushing the
     * limits of the HW. By default memory is allocated in high speed CMX memory.
     * Setting to 0 will allocate in DDR 256 kilobytes. Units are bytes.
     */
    std::uint32_t sippBufferSize = 18 * 1024;
    /**
     * SIPP (Signal Image Processing Pipeline) internal DMA memory pool. SIPP is a
     * framework used to schedule HW filters, e.g. ISP, Warp, Median filter etc.
     * Changing the size of this pool is meant for advanced use cases, pushing the
     * limits of the HW. Memory is allocated in high speed CMX memory Units are bytes.
     */
    std::uint32_t sippDmaBufferSize = 16 * 1024;

    /**
     * Merges `other` into this record: the frequencies, the XLink chunk size and
     * the SIPP pool sizes always; the calibration data with its EEPROM id and the
     * tuning blob size with its URI only when `other` holds them; the socket maps
     * replaced (unless `other` is this record).
     *
     * @returns this record
     */
    DeviceProperties& setFrom(const DeviceProperties& other);
};

}  // namespace vnt
