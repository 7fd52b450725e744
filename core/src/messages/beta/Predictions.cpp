/*
 * Carries a list of predicted numbers and, optionally, the transformation of the image they belong
 * to. The numbers do not depend on image position, so remapping only swaps the transformation.
 * Drawing turns each number into a line of text for that image.
 */
#include "vantrel/messages/beta/Predictions.hpp"

#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "messages/beta/TextListAnnotations.hpp"

namespace vnt::beta {

Predictions::~Predictions() = default;

void Predictions::serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const {
    serializeFields(metadata, datatype, [&](nlohmann::json& j) {
        nlohmann::json values = nlohmann::json::array();
        for(const auto& p : predictions) values.push_back(p.prediction);
        j["predictions"] = std::move(values);
        j["transformation"] = transformation ? nlohmann::json(*transformation) : nlohmann::json(nullptr);
    });
}

float Predictions::getFirstPrediction() const {
    const auto guard = lock();
    // Calling front() on an empty vector is undefined, so the empty case is turned into an
    // exception.
    if(predictions.empty()) throw std::runtime_error("Predictions message holds no predictions");
    return predictions.front().prediction;
}

// Works without an earlier transformation, so this can also give one to a message that had none.
void Predictions::transformToInternal(const ImgTransformation& target) {
    const auto guard = lock();
    transformation = target;  // regression results carry no spatial data
}

Predictions Predictions::transformTo(const ImgTransformation& target) const {
    Predictions result;
    {
        const auto guard = lock();
        result = *this;
    }
    result.transformToInternal(target);
    return result;
}

VisualizationMessage Predictions::getVisualizationMessage() const {
    std::optional<ImgTransformation> image;
    std::vector<std::string> lines;
    {
        const auto guard = lock();
        image = transformation.toOptional();
        // Four significant digits keep the text short: 0.123456 shows as 0.1235 and 1234567 as
        // 1.235e+06.
        for(const auto& p : predictions) lines.push_back(fmt::format("{:.4g}", p.prediction));
    }
    // The text annotations are built from the image's transformation, so without one nothing is
    // shown.
    if(!image) return std::monostate{};
    return detail::textListAnnotations(*image, lines);
}

std::string Predictions::str() const {
    const auto guard = lock();
    std::string text = fmt::format("Predictions(sequenceNum={}, predictions=[", sequenceNum);
    for(std::size_t i = 0; i < predictions.size(); ++i) text += fmt::format("{}{}", i == 0 ? "" : ", ", predictions[i].prediction);
    return text + "])";
}

}  // namespace vnt::beta
