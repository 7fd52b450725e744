// ToFConfig, the run-time configuration of the time-of-flight decoder, with its Profile.
#include <pybind11/stl.h>

#include "core/DocText.hpp"
#include "messages/MessageBindingHelpers.hpp"
#include "vantrel/messages/other/ToFConfig.hpp"

namespace vantrel {

namespace py = pybind11;

void ToFConfigBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::ToFConfig;
    using Profile = ToFConfig::Profile;

    // Declarations.
    auto config = declareMessage<ToFConfig, vnt::Buffer>(m, "ToFConfig", vnt::DatatypeEnum::ToFConfig);
    // Scoped to config, so Python spells it ToFConfig.Profile; export_values further down repeats
    // the members on ToFConfig itself, making ToFConfig.MID_RANGE valid too. pybind11 writes a
    // default argument's repr into a signature when def runs, so a member needs its name by then.
    auto profile = declareEnum<Profile>(config, "Profile");

    // Members first: other units use them as default arguments.
    defineEnumMembers(profile, {{"LOW_RANGE", Profile::LOW_RANGE}, {"MID_RANGE", Profile::MID_RANGE}, {"HIGH_RANGE", Profile::HIGH_RANGE}});

    passChainOn(m, callstack);

    // Definitions.
    profile.export_values();

    config.def(py::init<>()).def("__repr__", &ToFConfig::str);
    // Assigning a profile applies its whole preset, as setProfilePreset does.
    config.def_property(
        "profile",
        [](const ToFConfig& self) {
            // The guard keeps the read consistent with writers that take the same lock; the value
            // is copied into the result before the guard is released.
            const auto guard = self.lock();
            return self.profile;
        },
        [](ToFConfig& self, Profile value) { self.setProfilePreset(value); });
    // profile is not in this list: a plain field would store the value without applying its
    // preset. Assign profile first and single fields afterwards, as a later preset may overwrite
    // them.
    defineFields(config,
                 Field{"median", &ToFConfig::median, "Set kernel size for depth median filtering, or disable"},
                 Field{"enablePhaseShuffleTemporalFilter", &ToFConfig::enablePhaseShuffleTemporalFilter},
                 Field{"enableBurstMode", &ToFConfig::enableBurstMode},
                 Field{"enableIntermediateDepth", &ToFConfig::enableIntermediateDepth},
                 Field{"enableDistortionCorrection", &ToFConfig::enableDistortionCorrection},
                 Field{"phaseUnwrappingLevel", &ToFConfig::phaseUnwrappingLevel},
                 Field{"enableFPPNCorrection", &ToFConfig::enableFPPNCorrection},
                 Field{"enableOpticalCorrection", &ToFConfig::enableOpticalCorrection},
                 Field{"enableTemperatureCorrection", &ToFConfig::enableTemperatureCorrection},
                 Field{"enableWiggleCorrection", &ToFConfig::enableWiggleCorrection},
                 Field{"enablePhaseUnwrapping", &ToFConfig::enablePhaseUnwrapping},
                 Field{"phaseUnwrapErrorThreshold", &ToFConfig::phaseUnwrapErrorThreshold});
    config
        .def(
            "setMedianFilter",
            [](ToFConfig& self, vnt::filters::params::MedianFilter median) {
                self.setMedianFilter(median);
                const auto guard = self.lock();
                // Returns a new message copied after the change, not self. self keeps the new
                // median too, but a chained call such as setMedianFilter(a).setProfilePreset(b)
                // applies the preset to the copy alone. The guard lives until the copy is built.
                return std::make_shared<ToFConfig>(self);
            },
            parameterDoc("", {{"median", "Set kernel size for median filtering, or disable"}}))
        .def("setProfilePreset", &ToFConfig::setProfilePreset, parameterDoc("Set preset mode for ToFConfig.", {{"presetMode", "Preset mode"}}));
}

}  // namespace vantrel
