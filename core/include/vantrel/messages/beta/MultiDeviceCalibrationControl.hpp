#pragma once

#include <memory>
#include <variant>

#include "vantrel/messages/Buffer.hpp"

namespace vnt::beta {

/**
 * One-shot lifecycle commands for the MultiDeviceCalibration node.
 *
 * The node's configuration (cameras, sample count, known distances, initial
 * guesses, stereo pairs, device calibrations) belongs to the node and must be
 * set before start. The control message contains no performance or
 * device-mutation commands.
 */
class MultiDeviceCalibrationControl : public Buffer {
   public:
    struct Commands {
        /// Start collecting samples and solve once enough are collected.
        struct Start {};
        /// Stop collecting; the node reports the run as not passed.
        struct Stop {};
        /// Clear the cycle so that another run may start.
        struct Reset {};
    };
    using Command = std::variant<std::monostate, Commands::Start, Commands::Stop, Commands::Reset>;

    MultiDeviceCalibrationControl() = default;
    explicit MultiDeviceCalibrationControl(Commands::Start command) : command(command) {}
    explicit MultiDeviceCalibrationControl(Commands::Stop command) : command(command) {}
    explicit MultiDeviceCalibrationControl(Commands::Reset command) : command(command) {}
    ~MultiDeviceCalibrationControl() override;

    DatatypeEnum getDatatype() const override { return DatatypeEnum::MultiDeviceCalibrationControl; }
    void serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const override;

    static std::shared_ptr<MultiDeviceCalibrationControl> start() { return std::make_shared<MultiDeviceCalibrationControl>(Commands::Start{}); }
    static std::shared_ptr<MultiDeviceCalibrationControl> stop() { return std::make_shared<MultiDeviceCalibrationControl>(Commands::Stop{}); }
    static std::shared_ptr<MultiDeviceCalibrationControl> reset() { return std::make_shared<MultiDeviceCalibrationControl>(Commands::Reset{}); }

    /// Fixed when the message is built.
    Command command;
};

}  // namespace vnt::beta
