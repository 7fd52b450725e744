#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "vantrel/messages/Buffer.hpp"

namespace vnt {

/// ThermalConfig message: the settings of a thermal sensor. Every parameter is
/// optional; an unset one leaves the sensor's own setting in place.
class ThermalConfig : public Buffer {
   public:
    /// Thermal sensor gain mode. Use low gain in high energy environments.
    enum class ThermalGainMode : std::int32_t { LOW = 0,
                                                HIGH = 1 };
    /// Orientation of the image.
    enum class ThermalImageOrientation : std::int32_t { Normal = 0,
                                                        Mirror = 1,
                                                        Flip = 2,
                                                        MirrorFlip = 3 };

    /// Ambient factors that affect the temperature measurement of a Thermal sensor.
    struct ThermalAmbientParams {
        /// Distance to the measured object. unit:cnt(128cnt=1m), range:0-25600(0-200m)
        std::optional<std::uint16_t> distance;
        /// Reflection temperature. unit:K, range:230-500(high gain), 230-900(low gain)
        std::optional<std::uint16_t> reflectionTemperature;
        /// Atmospheric temperature. unit:K, range:230-500(high gain), 230-900(low gain)
        std::optional<std::uint16_t> atmosphericTemperature;
        /// Emissivity. unit:1/128, range:1-128(0.01-1)
        std::optional<std::uint8_t> targetEmissivity;
        /// Atmospheric transmittance. unit:1/128, range:1-128(0.01-1)
        std::optional<std::uint8_t> atmosphericTransmittance;
        /// Gain mode, low or high.
        std::optional<ThermalGainMode> gainMode;
    };

    /// Flat-field correction and shutter control.
    struct ThermalFFCParams {
        std::optional<bool> autoFFC;
        std::optional<std::uint16_t> minFFCInterval;
        std::optional<std::uint16_t> maxFFCInterval;
        std::optional<std::uint16_t> autoFFCTempThreshold;
        std::optional<bool> fallProtection;
        std::optional<std::uint16_t> minShutterInterval;
        std::optional<bool> closeManualShutter;
        std::optional<std::uint16_t> antiFallProtectionThresholdHighGainMode;
        std::optional<std::uint16_t> antiFallProtectionThresholdLowGainMode;
    };

    /// Image processing on the sensor.
    struct ThermalImageParams {
        std::optional<std::uint8_t> timeNoiseFilterLevel;
        std::optional<std::uint8_t> spatialNoiseFilterLevel;
        std::optional<std::uint8_t> digitalDetailEnhanceLevel;
        std::optional<std::uint8_t> brightnessLevel;
        std::optional<std::uint8_t> contrastLevel;
        std::optional<ThermalImageOrientation> orientation;
    };

    ThermalConfig() = default;
    ~ThermalConfig() override;

    DatatypeEnum getDatatype() const override { return DatatypeEnum::ThermalConfig; }
    void serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const override;
    /// Text form: the parameters that are set.
    std::string str() const;

    /// Ambient factors that affect the temperature measurement of a Thermal sensor.
    ThermalAmbientParams ambientParams;
    /// Parameters for Flat-Field-Correction.
    ThermalFFCParams ffcParams;
    /// Image signal processing parameters on the sensor.
    ThermalImageParams imageParams;
};

}  // namespace vnt
