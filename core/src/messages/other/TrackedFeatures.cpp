/*
 * Writes a list of tracked image features as JSON metadata and as text. The JSON carries every
 * feature's descriptor, which the text leaves out.
 */
#include "vantrel/messages/other/TrackedFeatures.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace vnt {

TrackedFeatures::~TrackedFeatures() = default;

void TrackedFeatures::serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const {
    serializeFields(metadata, datatype, [&](nlohmann::json& j) {
        // An explicit array keeps an empty feature list as [] and not null.
        nlohmann::json features = nlohmann::json::array();
        for(const auto& f : trackedFeatures) {
            // The inner pair holds two numbers and no leading string, so position becomes the
            // array [x, y], while the outer pairs make an object.
            features.push_back({{"position", {f.position.x, f.position.y}},
                                {"id", f.id},
                                {"age", f.age},
                                {"harrisScore", f.harrisScore},
                                {"trackingError", f.trackingError},
                                {"descriptor", f.descriptor}});
        }
        j["trackedFeatures"] = std::move(features);
    });
}

std::string TrackedFeatures::str() const {
    const auto guard = lock();
    std::string text = fmt::format("TrackedFeatures(sequenceNum={}, trackedFeatures=[", sequenceNum);
    for(std::size_t i = 0; i < trackedFeatures.size(); ++i) {
        const TrackedFeature& f = trackedFeatures[i];
        // The separator goes before each feature but the first, so an empty list prints "[]".
        if(i != 0) text += ", ";
        text += fmt::format("TrackedFeature(id={}, position=({}, {}), age={}, harrisScore={}, trackingError={})", f.id,
                            f.position.x, f.position.y, f.age, f.harrisScore, f.trackingError);
    }
    return text + "])";
}

}  // namespace vnt
