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
#include "vantrel/pipeline/DeviceNode.hpp"
#include "vantrel/pipeline/Properties.hpp"
#include "vantrel/pipeline/node/Sync.hpp"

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
 * The cameras feed the Sync subnode, whose image sets reach the
 * DynamicCalibration subnode (which this node drives with commands) and,
 * through the Gate (open only during a cycle), this node, which loads each
 * fresh set into the recalibration. One cycle (see runHostImplementation): collect
 * maxImagesPerRecalibration image sets, ask for a recalibration (up to
 * maxIterations attempts, collecting again after a refusal), then judge the
 * new calibration on validationSetSize fresh image sets (on the collected ones
 * when that is 0 or less). The cycle passes when the data confidence (share of
 * the image area the matched features cover) reaches dataConfidenceThreshold
 * and the new calibration's confidence reaches calibrationConfidenceThreshold;
 * a passed calibration is applied (to the device, and flashed when
 * flashCalibration is set). Every cycle ends with an
 * AutoCalibrationResult. (Passing and scoring below the current calibration
 * keeps the current one.) ON_START runs one cycle; CONTINUOUS runs one every
 * sleepingTime seconds. The configuration is read at the start of each cycle.
 *
 * A negative dataConfidenceThreshold selects DEFAULT_DATA_CONFIDENCE, or
 * DEFAULT_DATA_CONFIDENCE_FISHEYE when the left camera has a fisheye lens
 * (its image corners hold little texture).
 */
class AutoCalibration : public DeviceNodeCRTP<DeviceNode, AutoCalibration, AutoCalibrationProperties>, public HostRunnable {
   public:
    static constexpr const char* NAME = "AutoCalibration";

    static constexpr double DEFAULT_DATA_CONFIDENCE = 0.4;
    static constexpr double DEFAULT_DATA_CONFIDENCE_FISHEYE = 0.3;

    AutoCalibration();
    explicit AutoCalibration(std::shared_ptr<Device> device);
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

    /// Where this node runs; its subnodes follow, so image sets stay on one side.
    void setRunOnHost(bool runOnHost);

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

   protected:
    void runHostImplementation() override;

   private:
    /// Links the subnodes and the internal inputs and outputs; closes the gate until a cycle opens it.
    void wire();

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
