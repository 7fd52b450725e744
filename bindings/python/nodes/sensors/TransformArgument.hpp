#pragma once

#include <memory>
#include <string>

#include <pybind11/pybind11.h>

#include "vantrel/messages/other/TransformData.hpp"

namespace vantrel {

/// A transform argument the core needs: None raises TypeError naming the call,
/// so an empty reference never reaches the core.
inline std::shared_ptr<vnt::TransformData> requiredTransform(std::shared_ptr<vnt::TransformData> transform, const char* call) {
    if(!transform) throw pybind11::type_error(std::string(call) + " needs a TransformData, not None");
    return transform;
}

}  // namespace vantrel
