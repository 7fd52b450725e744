#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "vantrel/core/common/WorldConstraints.hpp"
#include "vantrel/nodes/media/Sync.hpp"
#include "vantrel/pipeline/DeviceNode.hpp"
#include "vantrel/pipeline/Properties.hpp"

namespace vnt {

/// Specify properties for Dynamic calibration.
struct DynamicCalibrationProperties : PropertiesSerializable<Properties, DynamicCalibrationProperties> {};

namespace node {

/**
 * Recalibrates a stereo camera pair while the pipeline runs: synchronised image
 * sets arrive on left, right and rgb (inputs of the internal Sync node),
 * commands on inputControl; results, quality, metrics and coverage leave on
 * the outputs.
 *
 * The recalibration itself is not part of this library yet: a pipeline that
 * holds this node fails to build with an error naming it, on the host and on
 * emulated devices alike.
 */
class DynamicCalibration : public DeviceNodeCRTP<DeviceNode, DynamicCalibration, DynamicCalibrationProperties>, public HostRunnable {
   public:
    static constexpr const char* NAME = "DynamicCalibration";

    DynamicCalibration() = default;
    explicit DynamicCalibration(std::shared_ptr<Device> device) : DeviceNodeCRTP(std::move(device)) {}
    ~DynamicCalibration() override;

    Input inputControl{*this, {"inputControl", "", false, 5, {{DatatypeEnum::DynamicCalibrationControl, false}}, false}};
    Output calibrationOutput{*this, {"calibrationOutput", "", {{DatatypeEnum::DynamicCalibrationResult, false}}}};
    Output qualityOutput{*this, {"qualityOutput", "", {{DatatypeEnum::CalibrationQuality, false}}}};
    Output metricsOutput{*this, {"metricsOutput", "", {{DatatypeEnum::CalibrationMetrics, false}}}};
    Output coverageOutput{*this, {"coverageResult", "", {{DatatypeEnum::CoverageData, false}}}};
    Input inSync{*this, {"inSync", "", false, 1, {{DatatypeEnum::MessageGroup, true}}, false}};
    Subnode<Sync> sync{*this, "sync"};
    InputMap& inputs = sync->inputs;
    std::string leftInputName = "left";
    std::string rightInputName = "right";
    std::string rgbInputName = "rgb";
    Input& left = inputs[leftInputName];
    Input& right = inputs[rightInputName];
    Input& rgb = inputs[rgbInputName];

    /// Specify whether to run on host or device. By default, the node runs on the host when it has no device.
    void setRunOnHost(bool runOnHost) { DeviceNode::setRunOnHost(runOnHost); }

    /**
     * Refine the camera orientations from measured marker distances and printed
     * marker sizes, keeping camera centres and baselines. Set before the
     * pipeline is built.
     */
    void setWorldConstraints(const WorldConstraints& constraints);
    /// Same as setWorldConstraints() with the JSON form described in WorldConstraints.
    void setWorldConstraintsFromJson(const std::string& json);
    /// Same as setWorldConstraints() with the JSON form read from a file.
    void setWorldConstraintsFromFile(const std::filesystem::path& path);
    /// Remove the marker constraints again. Takes effect before the pipeline is built.
    void clearWorldConstraints();
    /// The marker constraints set with setWorldConstraints(), or none.
    std::optional<WorldConstraints> getWorldConstraints() const;

    void buildStage1() override;

   private:
    mutable std::mutex constraintsMutex;
    std::optional<WorldConstraints> worldConstraints;
};

}  // namespace node
}  // namespace vnt
