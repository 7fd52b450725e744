#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "vantrel/core/common/CalibrationRecords.hpp"
#include "vantrel/core/common/Extrinsics.hpp"

namespace vnt::beta {

/**
 * Resolves cross-device calibration edges into a common origin for each connected
 * component.
 *
 * The input graph is a forest: no two chains of edges connect the same two
 * devices. Every edge endpoint must be a device's local calibration origin, so
 * each device takes part with exactly one socket. The origin of each connected
 * component is selected automatically as the lowest (device ID, socket)
 * coordinate-system pair. An edge maps points from its source device's origin
 * into its destination's (p_to = R p_from + t); chains are composed along the
 * one path the forest has, with edges used backwards inverted.
 */
class MultiDeviceCalibrationHandler {
   public:
    MultiDeviceCalibrationHandler() = default;
    /// @throws std::invalid_argument naming what makes the graph invalid
    explicit MultiDeviceCalibrationHandler(std::vector<MultiDeviceExtrinsics> graph);
    /// Construct and validate a handler from a JSON file.
    explicit MultiDeviceCalibrationHandler(const std::filesystem::path& calibrationDataPath);

    /// Construct and validate a handler from its JSON representation.
    static MultiDeviceCalibrationHandler fromJson(const nlohmann::json& calibrationDataJson);
    /// Return the handler's JSON representation with translations in centimeters.
    nlohmann::json toJson() const;
    /// Write the handler's centimeter-normalized JSON representation to a file; false when it cannot be written.
    bool toJsonFile(const std::filesystem::path& destPath) const;

    /// Return the validated, meter-normalized calibration edges.
    std::vector<MultiDeviceExtrinsics> getGraph() const;
    /// Get the local calibration-origin socket used by a device in the graph; none when it takes no part.
    std::optional<CameraBoardSocket> getDeviceSocket(const std::string& deviceId) const;
    /**
     * Get the transform from a device's local calibration origin to its connected
     * component's automatically selected origin (meters); none when the device
     * takes no part in the graph.
     * @throws std::invalid_argument when localOriginSocket is not the device's socket in the graph
     */
    std::optional<Extrinsics> getExtrinsicsToOrigin(const std::string& deviceId, CameraBoardSocket localOriginSocket) const;
    /**
     * The transform from the local origin of one device to that of another (meters).
     * @throws std::runtime_error when a device takes no part or the two are not connected
     */
    Extrinsics getExtrinsics(const std::string& fromDeviceId, const std::string& toDeviceId) const;
    /// The device whose origin is its component's origin; none when the device takes no part.
    std::optional<std::string> getComponentOrigin(const std::string& deviceId) const;

   private:
    /// The edges as given (each in its own length unit).
    std::vector<MultiDeviceExtrinsics> graph;
};

}  // namespace vnt::beta
