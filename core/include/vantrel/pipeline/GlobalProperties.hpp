#pragma once

#include <optional>
#include <string>

#include "vantrel/core/SharedItems.hpp"
#include "vantrel/core/common/CalibrationRecords.hpp"
#include "vantrel/pipeline/Properties.hpp"

namespace vnt {

/// Specify properties which apply for whole pipeline
struct GlobalProperties : PropertiesSerializable<Properties, GlobalProperties> {
    std::optional<std::string> pipelineName;
    std::optional<std::string> pipelineVersion;
    /// The cross-device calibration graph (its entries can be shared by views).
    std::optional<SharedItemVector<MultiDeviceExtrinsics>> multiDeviceCalibration;
};

}  // namespace vnt
