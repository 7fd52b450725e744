#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "vantrel/core/common/WorldConstraints.hpp"
#include "vantrel/messages/other/AutoCalibrationMessages.hpp"
#include "vantrel/nodes/camera/Camera.hpp"
#include "vantrel/nodes/camera/DynamicCalibration.hpp"
#include "vantrel/nodes/media/Gate.hpp"
#include "vantrel/nodes/media/Sync.hpp"
#include "vantrel/pipeline/DeviceNode.hpp"
#include "vantrel/pipeline/Properties.hpp"

namespace vnt {

/// Specify properties for AutoCalibration.
struct AutoCalibrationProperties : PropertiesSerializable<Properties, AutoCalibrationProperties> {
    AutoCalibrationConfig initialConfig;
};

namespace node {

/**
 * Recalibrates a pair of cameras automatically: a DynamicCalibration, a Sync
 * and a Gate subnode, images from the two cameras given to build(), steered by
 * initialConfig, AutoCalibrationResult messages on output.
 *
 * The recalibration itself is not part of this library yet: a pipeline that
 * holds this node fails to build with an error naming it.
 */
class AutoCalibration : public DeviceNodeCRTP<DeviceNode, AutoCalibration, AutoCalibrationProperties>, public HostRunnable {
   public:
    static constexpr const char* NAME = "AutoCalibration";

    AutoCalibration() = default;
    explicit AutoCalibration(std::shared_ptr<Device> device) : DeviceNodeCRTP(std::move(device)) {}
    ~AutoCalibration() override;

    Subnode<DynamicCalibration> dynamicCalibration{*this, "dynamicCalibration"};
    Subnode<Sync> sync{*this, "sync"};
    Subnode<Gate> gate{*this, "gate"};

    Output output{*this, {"output", "", {{DatatypeEnum::AutoCalibrationResult, false}}}};

    /**
     * Links the full-resolution output of each camera to the synchronisation
     * inputs "left" and "right".
     * @throws std::invalid_argument for a missing camera
     */
    AutoCalibration& build(const std::shared_ptr<Camera>& cameraLeft, const std::shared_ptr<Camera>& cameraRight);

    void setRunOnHost(bool runOnHost) { DeviceNode::setRunOnHost(runOnHost); }

    /// The node's configuration object itself (shared with whoever assigned it).
    std::shared_ptr<AutoCalibrationConfig> getInitialConfig() const;
    /// @throws std::invalid_argument for an empty configuration
    void setInitialConfig(std::shared_ptr<AutoCalibrationConfig> config);

    /// Forwarded to the DynamicCalibration subnode; set before the pipeline is built.
    void setWorldConstraints(const WorldConstraints& constraints);
    void setWorldConstraintsFromJson(const std::string& json);
    void setWorldConstraintsFromFile(const std::filesystem::path& path);
    void clearWorldConstraints();
    std::optional<WorldConstraints> getWorldConstraints() const;

    void buildStage1() override;

   private:
    mutable std::mutex configMutex;
    std::shared_ptr<AutoCalibrationConfig> initialConfig = std::make_shared<AutoCalibrationConfig>();
    Output gateControlQueue{*this, {"gateControlQueue", "", {{DatatypeEnum::GateControl, false}}}};
    Output dynamicCalibrationCommandQueue{*this, {"dynamicCalibrationCommandQueue", "", {{DatatypeEnum::DynamicCalibrationControl, false}}}};
    Input dynamicCalibrationQueue{*this, {"dynamicCalibrationQueue", "", false, 1, {{DatatypeEnum::DynamicCalibrationResult, true}}, false}};
    Input metricsQueue{*this, {"metricsQueue", "", false, 1, {{DatatypeEnum::CalibrationMetrics, true}}, false}};
    Input coverageQueue{*this, {"coverageQueue", "", false, 1, {{DatatypeEnum::CoverageData, true}}, false}};
    Input gateOutput{*this, {"gateOutput", "", false, 1, {{DatatypeEnum::Buffer, true}}, false}};
};

}  // namespace node
}  // namespace vnt
