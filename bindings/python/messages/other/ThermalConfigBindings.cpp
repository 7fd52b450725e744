// ThermalConfig with its three parameter groups and two enumerations, all in the top module.
#include "messages/MessageBindingHelpers.hpp"
#include "vantrel/messages/other/ThermalConfig.hpp"

namespace vantrel {

namespace py = pybind11;

// Declares the message, its groups and its enumerations first, passes the chain on, and adds
// members last. The types refer to each other: ambient holds a gain mode, image holds an
// orientation and config holds the three groups. With these types registered before the first
// defineFields call, the order of the definitions below is free, and pybind11 can write Python
// type names into their docstrings.
void ThermalConfigBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::ThermalConfig;
    using Ambient = ThermalConfig::ThermalAmbientParams;
    using FFC = ThermalConfig::ThermalFFCParams;
    using Image = ThermalConfig::ThermalImageParams;
    using GainMode = ThermalConfig::ThermalGainMode;
    using Orientation = ThermalConfig::ThermalImageOrientation;

    // Declarations.
    auto config = declareMessage<ThermalConfig, vnt::Buffer>(m, "ThermalConfig", vnt::DatatypeEnum::ThermalConfig,
                                                             "ThermalConfig message. Currently unused.");
    // The scope is m although C++ nests these types in ThermalConfig, so Python spells
    // ThermalImageParams beside ThermalConfig and not inside it. Passing config instead would move
    // the names and break scripts that use them.
    py::class_<Image> image(m, "ThermalImageParams");
    py::class_<FFC> ffc(m, "ThermalFFCParams");
    py::class_<Ambient> ambient(m, "ThermalAmbientParams", "Ambient factors that affect the temperature measurement of a Thermal sensor.");
    auto gainMode = declareEnum<GainMode>(m, "ThermalGainMode", "Thermal sensor gain mode. Use low gain in high energy environments.");
    auto orientation = declareEnum<Orientation>(m, "ThermalImageOrientation", "Orientation of the image.");

    passChainOn(m, callstack);

    // Definitions.
    ambient.def(py::init<>());
    // Distances and ratios are counts of 1/128. A distance of 2.5 m is 2.5 * 128 = 320, and the
    // upper limit 25600 / 128 gives 200 m; an emissivity of 0.95 is 121.6, so 122. The temperature
    // limit depends on gainMode: 600 K fits low gain but lies outside the high gain range, so
    // choose the two together.
    defineFields(ambient,
                 Field{"distance", &Ambient::distance, "Distance to the measured object. unit:cnt(128cnt=1m), range:0-25600(0-200m)"},
                 Field{"reflectionTemperature", &Ambient::reflectionTemperature,
                       "Reflection temperature. unit:K, range:230-500(high gain), 230-900(low gain)"},
                 Field{"atmosphericTemperature", &Ambient::atmosphericTemperature,
                       "Atmospheric temperature. unit:K, range:230-500(high gain), 230-900(low gain)"},
                 Field{"targetEmissivity", &Ambient::targetEmissivity, "Emissivity. unit:1/128, range:1-128(0.01-1)"},
                 Field{"atmosphericTransmittance", &Ambient::atmosphericTransmittance,
                       "Atmospheric transmittance. unit:1/128, range:1-128(0.01-1)"},
                 Field{"gainMode", &Ambient::gainMode, "Gain mode, low or high."});

    ffc.def(py::init<>());
    // autoFFC decides which of these fields matter. While it is on, the interval limits and the
    // temperature threshold steer the shutter; while it is off, closeManualShutter does.
    // minShutterInterval holds in both cases, so it also bounds corrections triggered by hand.
    defineFields(ffc,
                 Field{"autoFFC", &FFC::autoFFC,
                       "Auto Flat-Field-Correction. Controls whether the shutter is controlled by the sensor module automatically\n"
                       "or not."},
                 Field{"minFFCInterval", &FFC::minFFCInterval,
                       "Minimum FFC interval when auto FFC is enabled. The time interval between two FFC should not be less than\n"
                       "this value."},
                 Field{"maxFFCInterval", &FFC::maxFFCInterval,
                       "Maximum FFC interval when auto FFC is enabled. The time interval between two FFC should not be more than\n"
                       "this value."},
                 Field{"autoFFCTempThreshold", &FFC::autoFFCTempThreshold,
                       "Auto FFC trigger threshold. The condition for triggering the auto FFC is that the change of Vtemp value\n"
                       "exceeds a certain threshold."},
                 Field{"fallProtection", &FFC::fallProtection,
                       "The shutter blade may open/close abnormally during strong mechanical shock (such as fall), and a\n"
                       "monitoring process is designed in the firmware to correct the abnormal shutter switch in time. Turn on\n"
                       "or off the fall protect mechanism."},
                 Field{"minShutterInterval", &FFC::minShutterInterval,
                       "Frequent FFC will cause shutter heating, resulting in abnormal image. Lower limit of the interval\n"
                       "between corrections, whatever triggers them."},
                 Field{"closeManualShutter", &FFC::closeManualShutter, "Set this to True/False to close/open the shutter when autoFFC is disabled."},
                 Field{"antiFallProtectionThresholdHighGainMode", &FFC::antiFallProtectionThresholdHighGainMode, ""},
                 Field{"antiFallProtectionThresholdLowGainMode", &FFC::antiFallProtectionThresholdLowGainMode, ""});

    image.def(py::init<>());
    // The level ranges differ: both noise filters end at 3, the detail level at 4, brightness and
    // contrast at 255. A shared limit would cut off valid values or let invalid ones through.
    defineFields(image,
                 Field{"timeNoiseFilterLevel", &Image::timeNoiseFilterLevel,
                       "0-3. Time noise filter level. Filters out the noise that appears over time."},
                 Field{"spatialNoiseFilterLevel", &Image::spatialNoiseFilterLevel, "0-3. Spatial noise filter level."},
                 Field{"digitalDetailEnhanceLevel", &Image::digitalDetailEnhanceLevel, "0-4 Digital etail enhance level."},
                 Field{"brightnessLevel", &Image::brightnessLevel, "Image brightness level, 0-255."},
                 Field{"contrastLevel", &Image::contrastLevel, "Image contrast level, 0-255."},
                 Field{"orientation", &Image::orientation, "Orientation of the image. Computed on the sensor."});

    // These members are added after the chain was passed on, unlike those of ToFConfig's Profile.
    // A unit that wants a gain mode or an orientation as a default argument needs them added
    // before passChainOn.
    defineEnumMembers(gainMode, {{"LOW", GainMode::LOW}, {"HIGH", GainMode::HIGH}});
    defineEnumMembers(orientation,
                      {{"Normal", Orientation::Normal},
                       {"Mirror", Orientation::Mirror},
                       {"Flip", Orientation::Flip},
                       {"MirrorFlip", Orientation::MirrorFlip}});

    // The text form comes from the message; the three groups get none here, so printing one on its
    // own shows pybind11's default object text.
    config.def(py::init<>()).def("__repr__", &ThermalConfig::str);
    defineFields(config,
                 Field{"ambientParams", &ThermalConfig::ambientParams, "Ambient factors that affect the temperature measurement of a Thermal sensor."},
                 Field{"ffcParams", &ThermalConfig::ffcParams, "Parameters for Flat-Field-Correction."},
                 Field{"imageParams", &ThermalConfig::imageParams, "Image signal processing parameters on the sensor."});
}

}  // namespace vantrel
