/*
 * Writes a thermal configuration made of optional parameters as JSON metadata and as text, with
 * only the parameters that are set. One collect overload per parameter group feeds a Collector,
 * which builds both forms side by side; serialize then uses the JSON half and str the text half.
 */
#include "vantrel/messages/other/ThermalConfig.hpp"

#include <type_traits>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <nlohmann/json.hpp>

namespace vnt {

namespace {

// Each set parameter as "name=value"; unset ones are left out.
struct Collector {
    // Begins as an empty object, so a group with nothing set serializes as {} and not as null.
    nlohmann::json json = nlohmann::json::object();
    // Keeps the order of the add calls, which is the order str prints.
    std::vector<std::string> text;

    template <class T>
    void add(const char* name, const std::optional<T>& value) {
        // Tests presence, not value: a brightnessLevel set to 0 is still written, as
        // "brightnessLevel=0".
        if(!value) return;
        // A bool needs its own branch, since the integer cast below would turn true into 1. The
        // cast also drops fractions, so a parameter with a fractional type would need another
        // branch.
        if constexpr(std::is_same_v<T, bool>) {
            json[name] = *value;
            text.push_back(fmt::format("{}={}", name, *value));
        } else {
            const auto number = static_cast<long long>(*value);  // integers and enumerations alike
            json[name] = number;
            text.push_back(fmt::format("{}={}", name, number));
        }
    }
};

// Each name serves as both JSON key and printed label, so renaming one changes what readers of the
// metadata must look up.
void collect(Collector& c, const ThermalConfig::ThermalAmbientParams& p) {
    c.add("distance", p.distance);
    c.add("reflectionTemperature", p.reflectionTemperature);
    c.add("atmosphericTemperature", p.atmosphericTemperature);
    c.add("targetEmissivity", p.targetEmissivity);
    c.add("atmosphericTransmittance", p.atmosphericTransmittance);
    c.add("gainMode", p.gainMode);
}

void collect(Collector& c, const ThermalConfig::ThermalFFCParams& p) {
    c.add("autoFFC", p.autoFFC);
    c.add("minFFCInterval", p.minFFCInterval);
    c.add("maxFFCInterval", p.maxFFCInterval);
    c.add("autoFFCTempThreshold", p.autoFFCTempThreshold);
    c.add("fallProtection", p.fallProtection);
    c.add("minShutterInterval", p.minShutterInterval);
    c.add("closeManualShutter", p.closeManualShutter);
    c.add("antiFallProtectionThresholdHighGainMode", p.antiFallProtectionThresholdHighGainMode);
    c.add("antiFallProtectionThresholdLowGainMode", p.antiFallProtectionThresholdLowGainMode);
}

void collect(Collector& c, const ThermalConfig::ThermalImageParams& p) {
    c.add("timeNoiseFilterLevel", p.timeNoiseFilterLevel);
    c.add("spatialNoiseFilterLevel", p.spatialNoiseFilterLevel);
    c.add("digitalDetailEnhanceLevel", p.digitalDetailEnhanceLevel);
    c.add("brightnessLevel", p.brightnessLevel);
    c.add("contrastLevel", p.contrastLevel);
    c.add("orientation", p.orientation);
}

}  // namespace

ThermalConfig::~ThermalConfig() = default;

void ThermalConfig::serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const {
    serializeFields(metadata, datatype, [&](nlohmann::json& j) {
        Collector ambient, ffc, image;
        collect(ambient, ambientParams);
        collect(ffc, ffcParams);
        collect(image, imageParams);
        j["ambientParams"] = std::move(ambient.json);
        j["ffcParams"] = std::move(ffc.json);
        j["imageParams"] = std::move(image.json);
    });
}

std::string ThermalConfig::str() const {
    const auto guard = lock();
    Collector ambient, ffc, image;
    collect(ambient, ambientParams);
    collect(ffc, ffcParams);
    collect(image, imageParams);
    // A group with nothing set joins to an empty string and prints as "ffcParams=()".
    return fmt::format("ThermalConfig(ambientParams=({}), ffcParams=({}), imageParams=({}))", fmt::join(ambient.text, ", "),
                       fmt::join(ffc.text, ", "), fmt::join(image.text, ", "));
}

}  // namespace vnt
