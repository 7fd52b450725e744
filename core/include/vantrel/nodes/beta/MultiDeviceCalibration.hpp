#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "vantrel/core/common/CalibrationRecords.hpp"
#include "vantrel/device/CalibrationHandler.hpp"
#include "vantrel/device/MultiDeviceCalibrationHandler.hpp"
#include "vantrel/nodes/media/Sync.hpp"
#include "vantrel/pipeline/node/ThreadedHostNode.hpp"

namespace vnt::beta::node {

/**
 * Estimates a metric calibration across several devices from synchronised
 * camera images: the directed cross-device edges from a camera of one device
 * to a camera of another. Configure it (cameras, sample count, known
 * distances, initial guesses, stereo pairs, device calibrations) before the
 * start command; it runs once per cycle and a reset permits another run.
 *
 * The estimation itself is not part of this library yet: a pipeline that holds
 * this node fails to build with an error naming it.
 */
class MultiDeviceCalibration : public vnt::node::ThreadedHostNode {
   public:
    static constexpr const char* NAME = "MultiDeviceCalibration";

    MultiDeviceCalibration() = default;
    ~MultiDeviceCalibration() override;

    const char* getName() const override { return NAME; }

    Subnode<vnt::node::Sync> sync{*this, "sync"};
    InputMap& inputs = sync->inputs;
    Input inputControl{*this, {"inputControl", "", false, 4, {{DatatypeEnum::MultiDeviceCalibrationControl, false}}, false}};
    Input syncInput{*this, {"syncInput", "", false, 4, {{DatatypeEnum::MessageGroup, false}}, false}};
    Output calibrationOutput{*this, {"calibrationOutput", "", {{DatatypeEnum::MultiDeviceCalibrationResult, false}}}};

    /// Adds a camera stream given by its output (an input of the internal Sync node named after the stream).
    void addCamera(Output& cameraOutput);
    /// Adds a camera stream and names the device and socket it comes from.
    void addCamera(const std::string& deviceId, CameraBoardSocket socket, Output& cameraOutput);
    void setSampleCount(std::uint64_t sampleCount);
    std::uint64_t getSampleCount() const;
    void setKnownDistance(const std::string& fromDeviceId,
                          CameraBoardSocket fromSocket,
                          const std::string& toDeviceId,
                          CameraBoardSocket toSocket,
                          float distance,
                          LengthUnit unit = LengthUnit::CENTIMETER);
    void setInitialGuess(const MultiDeviceExtrinsics& guess);
    void setInitialGuesses(const std::vector<MultiDeviceExtrinsics>& guesses);
    void setInitialGuesses(const MultiDeviceCalibrationHandler& previous);
    void setStereoPair(const std::string& deviceId, CameraBoardSocket leftSocket, CameraBoardSocket rightSocket);
    void setDeviceCalibration(const std::string& deviceId, const CalibrationHandler& calibration);

    /// What the node was given, for inspection.
    struct Configuration {
        /// Camera streams: (device, socket) by Sync input name; an output added alone has an empty device and AUTO.
        std::map<std::string, std::pair<std::string, CameraBoardSocket>> cameras;
        std::uint64_t sampleCount = 10;
        /// Known distances in metres between (device, socket) pairs.
        std::vector<std::tuple<std::string, CameraBoardSocket, std::string, CameraBoardSocket, float>> knownDistances;
        std::vector<MultiDeviceExtrinsics> initialGuesses;
        std::map<std::string, std::pair<CameraBoardSocket, CameraBoardSocket>> stereoPairs;
        std::map<std::string, CalibrationHandler> deviceCalibrations;
    };
    Configuration getConfiguration() const;

    void buildStage1() override;
    /// Never reached: building refuses the node.
    void run() override {}

   private:
    mutable std::mutex configMutex;
    Configuration config;
};

}  // namespace vnt::beta::node
