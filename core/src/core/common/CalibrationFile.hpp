#pragma once

#include <filesystem>
#include <stdexcept>

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "vantrel/core/PrivateFiles.hpp"

namespace vnt {

/// Writes a calibration's JSON (indented by four, a newline at its end) into a new file at `path`, replacing one
/// there. A file that cannot be written is a warning naming it and why, not an error: the handlers report it as
/// false, as their callers expect.
inline bool writeCalibrationFile(const std::filesystem::path& path, const nlohmann::json& json) {
    try {
        writeNewFile(path, json.dump(4) + '\n', NewFilePlacement::Replace, "Cannot write calibration file");
        return true;
    } catch(const std::runtime_error& e) {
        spdlog::warn("{}", e.what());
        return false;
    }
}

}  // namespace vnt
