/*
 * Packs one command for dynamic calibration into a message that can be sent like any other Buffer.
 * Each command is a small struct under Commands, and the variant Command holds one of them at a
 * time; its active alternative tells the receiver what to do, and the struct's fields are the
 * arguments. The static functions are the short way in: they fill the struct, pass it to the
 * matching explicit constructor and return a new shared message. A new command needs a struct, a
 * variant alternative, a constructor and, for the short form, a static function.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <variant>

#include "vantrel/core/common/CalibrationHandler.hpp"
#include "vantrel/messages/Buffer.hpp"

namespace vnt {

/// A command to the dynamic-calibration node; each message carries exactly one, chosen when it is built.
class DynamicCalibrationControl : public Buffer {
   public:
    // The numbers are written out and the underlying type is fixed at 32 bits, so reordering the
    // names does not change their values.
    enum class PerformanceMode : std::int32_t {
        DEFAULT = 0,
        STATIC_SCENERY = 1,
        OPTIMIZE_SPEED = 2,
        OPTIMIZE_PERFORMANCE = 3,
        SKIP_CHECKS = 4,
        RELAXED_COVERAGE = 5,
    };

    struct Commands {
        /// Recalibrate from the collected images (force: even when the data is short).
        struct Calibrate {
            // The static function calibrate fills this struct by position. Both fields are bool,
            // so swapping their order here would compile and silently exchange their meaning.
            bool force = false;
            bool keepCameraCenters = true;
        };
        /// Compare a recalibration with the current calibration without applying it.
        struct CalibrationQuality {
            bool force = false;
        };
        /// Load an image every loadImagePeriod seconds and recalibrate every calibrationPeriod seconds.
        struct StartCalibration {
            // With the defaults, 5.0 / 0.5 gives about ten image loads for each recalibration.
            // Neither period is checked here, so zero or negative values are stored as given. The
            // order of the two floats matters, since startCalibration fills them by position.
            float loadImagePeriod = 0.5f;
            float calibrationPeriod = 5.0f;
            bool keepCameraCenters = true;
        };
        // Has no fields because the type itself is the command: the variant tells it from the
        // other empty structs by its alternative.
        struct StopCalibration {};
        /// Load the next synchronised image set.
        struct LoadImage {};
        /// Use this calibration from now on (flash: also write it to the EEPROM).
        struct ApplyCalibration {
            CalibrationHandler calibration;
            bool flash = false;
        };
        /// Forget the collected images.
        struct ResetData {};
        struct SetPerformanceMode {
            PerformanceMode performanceMode = PerformanceMode::DEFAULT;
        };
        /// Judge this calibration on the collected images.
        struct ComputeCalibrationMetrics {
            CalibrationHandler calibration;
        };
    };

    using Command = std::variant<std::monostate,
                                 Commands::Calibrate,
                                 Commands::CalibrationQuality,
                                 Commands::StartCalibration,
                                 Commands::StopCalibration,
                                 Commands::LoadImage,
                                 Commands::ApplyCalibration,
                                 Commands::ResetData,
                                 Commands::SetPerformanceMode,
                                 Commands::ComputeCalibrationMetrics>;

    // Leaves command at std::monostate, the variant's first alternative, so code reading a message
    // has to handle the case of no command.
    DynamicCalibrationControl() = default;
    // The parameter type selects the variant alternative: a Calibrate makes index 1 active, a
    // ComputeCalibrationMetrics index 9. Being explicit, these constructors keep a bare command
    // struct from turning into a message unasked.
    explicit DynamicCalibrationControl(Commands::Calibrate c) : command(std::move(c)) {}
    explicit DynamicCalibrationControl(Commands::CalibrationQuality c) : command(std::move(c)) {}
    explicit DynamicCalibrationControl(Commands::StartCalibration c) : command(std::move(c)) {}
    explicit DynamicCalibrationControl(Commands::StopCalibration c) : command(std::move(c)) {}
    explicit DynamicCalibrationControl(Commands::LoadImage c) : command(std::move(c)) {}
    explicit DynamicCalibrationControl(Commands::ApplyCalibration c) : command(std::move(c)) {}
    explicit DynamicCalibrationControl(Commands::ResetData c) : command(std::move(c)) {}
    explicit DynamicCalibrationControl(Commands::SetPerformanceMode c) : command(std::move(c)) {}
    explicit DynamicCalibrationControl(Commands::ComputeCalibrationMetrics c) : command(std::move(c)) {}
    ~DynamicCalibrationControl() override;

    DatatypeEnum getDatatype() const override { return DatatypeEnum::DynamicCalibrationControl; }
    void serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const override;

    // The default arguments here repeat those of the struct fields, and the arguments win; change
    // both together. For example, calibrate(true) stores force = true and keepCameraCenters =
    // true.
    static std::shared_ptr<DynamicCalibrationControl> calibrate(bool force = false, bool keepCameraCenters = true) {
        return std::make_shared<DynamicCalibrationControl>(Commands::Calibrate{force, keepCameraCenters});
    }
    static std::shared_ptr<DynamicCalibrationControl> computeCalibrationMetrics(const CalibrationHandler& calibration) {
        return std::make_shared<DynamicCalibrationControl>(Commands::ComputeCalibrationMetrics{calibration});
    }
    static std::shared_ptr<DynamicCalibrationControl> calibrationQuality(bool force = false) {
        return std::make_shared<DynamicCalibrationControl>(Commands::CalibrationQuality{force});
    }
    static std::shared_ptr<DynamicCalibrationControl> startCalibration(float loadImagePeriod = 0.5f, float calibrationPeriod = 5.0f, bool keepCameraCenters = true) {
        return std::make_shared<DynamicCalibrationControl>(Commands::StartCalibration{loadImagePeriod, calibrationPeriod, keepCameraCenters});
    }
    static std::shared_ptr<DynamicCalibrationControl> stopCalibration() { return std::make_shared<DynamicCalibrationControl>(Commands::StopCalibration{}); }
    static std::shared_ptr<DynamicCalibrationControl> loadImage() { return std::make_shared<DynamicCalibrationControl>(Commands::LoadImage{}); }
    // The handler is copy-constructed into the command, which is then moved into the message. With
    // flash left out, the command asks for no EEPROM write.
    static std::shared_ptr<DynamicCalibrationControl> applyCalibration(const CalibrationHandler& calibration, bool flash = false) {
        return std::make_shared<DynamicCalibrationControl>(Commands::ApplyCalibration{calibration, flash});
    }
    static std::shared_ptr<DynamicCalibrationControl> resetData() { return std::make_shared<DynamicCalibrationControl>(Commands::ResetData{}); }
    // Called without an argument it still carries a mode, DEFAULT, rather than meaning that the
    // current mode stays.
    static std::shared_ptr<DynamicCalibrationControl> setPerformanceMode(PerformanceMode mode = PerformanceMode::DEFAULT) {
        return std::make_shared<DynamicCalibrationControl>(Commands::SetPerformanceMode{mode});
    }

    /// Fixed when the message is built.
    Command command;
};

}  // namespace vnt
