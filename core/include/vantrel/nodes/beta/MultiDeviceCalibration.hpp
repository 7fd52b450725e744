#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "vantrel/core/common/CalibrationHandler.hpp"
#include "vantrel/core/common/CalibrationRecords.hpp"
#include "vantrel/core/common/MultiDeviceCalibrationHandler.hpp"
#include "vantrel/nodes/beta/CalibrationBoard.hpp"
#include "vantrel/pipeline/node/Sync.hpp"
#include "vantrel/pipeline/node/ThreadedHostNode.hpp"

namespace vnt::beta::node {

/**
 * Estimates a metric calibration across several devices from synchronised
 * camera images: the directed cross-device edges from a camera of one device
 * to a camera of another. Configure it (cameras, sample count, known
 * distances, initial guesses, stereo pairs, device calibrations) before the
 * start command; it runs once per cycle and a reset permits another run.
 *
 * The cycle: Start (in the idle state) takes the configuration as it is then
 * and collects samples: synchronised image sets in which cameras of at least
 * two devices see the calibration board (a chessboard, see setBoard); each
 * camera's pose relative to the board comes from solvePnP with the device's
 * calibration (setDeviceCalibration; without one, the intrinsics the frames
 * carry, for the device's origin camera only). With sampleCount samples the
 * node solves, sends a MultiDeviceCalibrationResult and completes; Stop while
 * collecting sends a result that did not pass and completes; Reset returns to
 * the idle state. A start in any other state is ignored (and logged).
 *
 * Each device takes part with its local calibration origin: the left camera
 * of its stereo pair (setStereoPair), else the lowest socket it was added
 * with; a stream added without a device is a device of its own, named after
 * the stream, with the socket its frames carry. The edges form a spanning
 * forest joining the devices seen together most often, each edge the mean of
 * its samples, from the device whose ID sorts first; a pair never seen
 * together takes an initial guess between the two origins. Known distances
 * scale every translation by the mean ratio of known to estimated distance
 * (a board printed at another size scales them all alike). The run passes
 * when every device is connected and the RMS reprojection error of the board
 * corners through the edges (sampsonError) is at most
 * MAX_REPROJECTION_ERROR_PX; dataConfidence is the share of edges that were
 * observed divided by (1 + that error).
 */
class MultiDeviceCalibration : public vnt::node::ThreadedHostNode {
   public:
    static constexpr const char* NAME = "MultiDeviceCalibration";

    static constexpr double MAX_REPROJECTION_ERROR_PX = 2.0;

    MultiDeviceCalibration();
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
    /**
     * The board to look for (by default 9 x 6 inner corners of 4 cm squares).
     * @throws std::invalid_argument for a board whose orientation cannot be told (see ChessboardSpec)
     */
    void setBoard(const calibration::ChessboardSpec& board);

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
        calibration::ChessboardSpec board;
    };
    Configuration getConfiguration() const;

    void run() override;

   private:
    mutable std::mutex configMutex;
    Configuration config;
};

}  // namespace vnt::beta::node
