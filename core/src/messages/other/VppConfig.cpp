/*
 * Turns the configuration into JSON metadata for sending and into one line of text for logs. Both
 * read the same fields, so a new field has to be added to each of them.
 */
#include "vantrel/messages/other/VppConfig.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace vnt {

VppConfig::~VppConfig() = default;

void VppConfig::serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const {
    serializeFields(metadata, datatype, [&](nlohmann::json& j) {
        // The injection settings go into a nested object; the other fields stay at the top level.
        // The key strings are what a reader of the metadata looks up, so renaming one changes the
        // format.
        const auto& p = injectionParameters;
        j["blending"] = blending;
        j["distanceGamma"] = distanceGamma;
        j["maxPatchSize"] = maxPatchSize;
        // Written as the enumerator's number, so renumbering PatchColoringType would change the
        // meaning of metadata already written.
        j["patchColoringType"] = static_cast<std::int32_t>(patchColoringType);
        j["uniformPatch"] = uniformPatch;
        j["injectionParameters"] = {{"useInjection", p.useInjection},
                                    {"kernelSize", p.kernelSize},
                                    {"textureThreshold", p.textureThreshold},
                                    {"confidenceThreshold", p.confidenceThreshold},
                                    {"morphologyIterations", p.morphologyIterations},
                                    {"useMorphology", p.useMorphology}};
        j["maxNumThreads"] = maxNumThreads;
        j["maxFPS"] = maxFPS;
    });
}

std::string VppConfig::str() const {
    const auto guard = lock();
    const auto& p = injectionParameters;
    // Any coloring type other than RANDOM is printed as MAXDIST, so a further enumerator would
    // need its own case here.
    return fmt::format(
        "VppConfig(blending={}, distanceGamma={}, maxPatchSize={}, patchColoringType={}, uniformPatch={}, "
        "injectionParameters=(useInjection={}, kernelSize={}, textureThreshold={}, confidenceThreshold={}, "
        "morphologyIterations={}, useMorphology={}), maxNumThreads={}, maxFPS={})",
        blending, distanceGamma, maxPatchSize, patchColoringType == PatchColoringType::RANDOM ? "RANDOM" : "MAXDIST", uniformPatch,
        p.useInjection, p.kernelSize, p.textureThreshold, p.confidenceThreshold, p.morphologyIterations, p.useMorphology,
        maxNumThreads, maxFPS);
}

}  // namespace vnt
