#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "vantrel/core/common/WorldConstraints.hpp"
#include "vantrel/pipeline/DeviceNode.hpp"
#include "vantrel/pipeline/Properties.hpp"
#include "vantrel/pipeline/node/Sync.hpp"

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
 * The work (see runHostImplementation): LoadImage matches ORB features between
 * the left and right image of the latest synchronised set (the last 50 sets
 * are kept) and reports the coverage; CalibrationQuality and Calibrate
 * recover the pair's rotation from the matches, keeping the camera centres,
 * and report the change; ComputeCalibrationMetrics judges a given
 * calibration; ApplyCalibration makes a calibration current (on the device
 * too, and flashed on request); StartCalibration loads and calibrates
 * periodically until StopCalibration. The calibration starts as the device's,
 * or, without a device, as the pipeline's calibration data, else as the first
 * one applied.
 */
class DynamicCalibration : public DeviceNodeCRTP<DeviceNode, DynamicCalibration, DynamicCalibrationProperties>, public HostRunnable {
   public:
    static constexpr const char* NAME = "DynamicCalibration";

    DynamicCalibration();
    explicit DynamicCalibration(std::shared_ptr<Device> device);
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

   protected:
    void runHostImplementation() override;

   private:
    mutable std::mutex constraintsMutex;
    std::optional<WorldConstraints> worldConstraints;
};

}  // namespace node
}  // namespace vnt
