#pragma once

#include <optional>
#include <string>

#include "vantrel/properties/Properties.hpp"

namespace vnt {

/// Specify properties which apply for whole pipeline
struct GlobalProperties : PropertiesSerializable<Properties, GlobalProperties> {
    std::optional<std::string> pipelineName;
    std::optional<std::string> pipelineVersion;
};

}  // namespace vnt
