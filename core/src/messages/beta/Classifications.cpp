/*
 * Carries class names and their scores as two lists matched by index, with an optional image
 * transformation. Results are read from the front of the lists, serialized, or drawn as text
 * lines. Nothing here sorts the lists or forces them to equal length, so whoever fills them must
 * put the best entry first.
 */
#include "vantrel/messages/beta/Classifications.hpp"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "messages/beta/TextListAnnotations.hpp"

namespace vnt::beta {

Classifications::~Classifications() = default;

void Classifications::serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const {
    serializeFields(metadata, datatype, [&](nlohmann::json& j) {
        // Class names are raw bytes (not necessarily UTF-8): stored as byte arrays.
        nlohmann::json names = nlohmann::json::array();
        // JSON strings must be valid UTF-8 to be dumped, while number arrays take any byte: "cat"
        // is stored as [99, 97, 116].
        for(const auto& name : classes) names.push_back(std::vector<std::uint8_t>(name.begin(), name.end()));
        j["classes"] = std::move(names);
        j["scores"] = scores;
        j["transformation"] = transformation ? nlohmann::json(*transformation) : nlohmann::json(nullptr);
    });
}

// Returns the first entry without searching for the highest score. getTopScore() locks separately,
// so a change between the two calls can pair a name with another entry's score.
std::string Classifications::getTopClass() const {
    const auto guard = lock();
    if(classes.empty()) throw std::runtime_error("Classifications message holds no classes");
    return classes.front();
}

float Classifications::getTopScore() const {
    const auto guard = lock();
    if(scores.empty()) throw std::runtime_error("Classifications message holds no scores");
    return scores.front();
}

void Classifications::transformToInternal(const ImgTransformation& target) {
    const auto guard = lock();
    transformation = target;  // classification results carry no spatial data
}

Classifications Classifications::transformTo(const ImgTransformation& target) const {
    Classifications result;
    {
        const auto guard = lock();
        // The copy is made under this message's lock, which is released before the result takes
        // its own.
        result = *this;
    }
    result.transformToInternal(target);
    return result;
}

VisualizationMessage Classifications::getVisualizationMessage() const {
    std::optional<ImgTransformation> image;
    std::vector<std::string> lines;
    {
        const auto guard = lock();
        image = transformation.toOptional();
        // Index-aligned lists need not be equally long: only entries both hold are shown.
        const std::size_t shown = std::min({classes.size(), scores.size(), std::size_t{5}});
        // Three classes with two scores give two lines, and five is the upper limit. A score of
        // 0.876 for "cat" reads "cat: 0.88".
        for(std::size_t i = 0; i < shown; ++i) lines.push_back(fmt::format("{}: {:.2f}", classes[i], scores[i]));
    }
    // Without a transformation there is no image to place the text on, so nothing is drawn.
    if(!image) return std::monostate{};
    return detail::textListAnnotations(*image, lines);
}

std::string Classifications::str() const {
    const auto guard = lock();
    std::string text = fmt::format("Classifications(sequenceNum={}, classes=[", sequenceNum);
    for(std::size_t i = 0; i < classes.size(); ++i) text += fmt::format("{}'{}'", i == 0 ? "" : ", ", classes[i]);
    text += "], scores=[";
    for(std::size_t i = 0; i < scores.size(); ++i) text += fmt::format("{}{}", i == 0 ? "" : ", ", scores[i]);
    return text + "])";
}

}  // namespace vnt::beta
