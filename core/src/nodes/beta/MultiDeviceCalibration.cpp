/*
 * Collects what a calibration cycle needs: cameras, known distances, initial guesses, stereo
 * pairs, device calibrations and the board. Everything sits in one config guarded by configMutex.
 * run() takes a copy through getConfiguration() when a start command arrives in the idle state, so
 * later changes wait for the next cycle.
 */
#include "vantrel/nodes/beta/MultiDeviceCalibration.hpp"

#include <stdexcept>

#include <fmt/format.h>

namespace vnt::beta::node {

MultiDeviceCalibration::MultiDeviceCalibration() {
    if(sync) sync->out.link(syncInput);
}

MultiDeviceCalibration::~MultiDeviceCalibration() = default;

void MultiDeviceCalibration::addCamera(Output& cameraOutput) {
    addCamera("", CameraBoardSocket::AUTO, cameraOutput);
}

void MultiDeviceCalibration::addCamera(const std::string& deviceId, CameraBoardSocket socket, Output& cameraOutput) {
    std::string name;
    {
        std::lock_guard lock(configMutex);
        // The count is taken before insertion, so the first camera without an ID is "camera0"; one
        // added after a single named camera is "camera1".
        name = deviceId.empty() ? fmt::format("camera{}", config.cameras.size()) : fmt::format("{}/{}", deviceId, toString(socket));
        if(config.cameras.count(name) != 0) throw std::invalid_argument("Camera " + name + " was already added");
        config.cameras[name] = {deviceId, socket};
    }
    // Linked under the same name that keys config.cameras, because run() looks up each stream's
    // device and socket by that name.
    cameraOutput.link(inputs[name]);
}

void MultiDeviceCalibration::setSampleCount(std::uint64_t sampleCount) {
    std::lock_guard lock(configMutex);
    config.sampleCount = sampleCount;
}

std::uint64_t MultiDeviceCalibration::getSampleCount() const {
    std::lock_guard lock(configMutex);
    return config.sampleCount;
}

void MultiDeviceCalibration::setKnownDistance(
    const std::string& fromDeviceId, CameraBoardSocket fromSocket, const std::string& toDeviceId, CameraBoardSocket toSocket, float distance, LengthUnit unit) {
    // Rejects zero, negatives and NaN before the lock is taken.
    if(!(distance > 0.0f)) throw std::invalid_argument("A known distance must be positive");
    std::lock_guard lock(configMutex);
    // Stored in metres whatever the caller's unit, so 250 cm is kept as 2.5.
    config.knownDistances.emplace_back(fromDeviceId, fromSocket, toDeviceId, toSocket, convertLength(distance, unit, LengthUnit::METER));
}

void MultiDeviceCalibration::setInitialGuess(const MultiDeviceExtrinsics& guess) {
    std::lock_guard lock(configMutex);
    // Appends, whereas setInitialGuesses() replaces the whole list.
    config.initialGuesses.push_back(guess);
}

void MultiDeviceCalibration::setInitialGuesses(const std::vector<MultiDeviceExtrinsics>& guesses) {
    std::lock_guard lock(configMutex);
    config.initialGuesses = guesses;
}

void MultiDeviceCalibration::setInitialGuesses(const MultiDeviceCalibrationHandler& previous) {
    setInitialGuesses(previous.getGraph());
}

void MultiDeviceCalibration::setStereoPair(const std::string& deviceId, CameraBoardSocket leftSocket, CameraBoardSocket rightSocket) {
    std::lock_guard lock(configMutex);
    // The left socket goes first because the solver takes the pair's first socket as the device's
    // origin. A repeated call replaces the pair.
    config.stereoPairs[deviceId] = {leftSocket, rightSocket};
}

void MultiDeviceCalibration::setDeviceCalibration(const std::string& deviceId, const CalibrationHandler& calibration) {
    std::lock_guard lock(configMutex);
    config.deviceCalibrations.insert_or_assign(deviceId, calibration);
}

void MultiDeviceCalibration::setBoard(const calibration::ChessboardSpec& board) {
    // Runs before the assignment, so a board it throws on never replaces the current one.
    calibration::validate(board);
    std::lock_guard lock(configMutex);
    config.board = board;
}

MultiDeviceCalibration::Configuration MultiDeviceCalibration::getConfiguration() const {
    std::lock_guard lock(configMutex);
    return config;
}

}  // namespace vnt::beta::node
