/*
 * Turns a network's score tensor into class names and scores, best first. The node keeps the
 * settings, filled by its setters or from a model archive's head, and decode() passes them to
 * decodeClassification(), which selects the tensor, applies softmax if still needed, and sorts.
 */
#include "vantrel/nodes/beta/ClassificationParser.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <stdexcept>

#include <fmt/format.h>

namespace vnt::beta {
namespace parsing {

// Works in place. Subtracting the largest value leaves the ratios unchanged and keeps each
// exponential at most 1, so scores of (1000, 1000) give 0.5 each instead of overflowing.
void softmax(float* values, std::size_t count) {
    if(count == 0) return;
    const float largest = *std::max_element(values, values + count);
    double sum = 0.0;
    for(std::size_t i = 0; i < count; ++i) {
        values[i] = std::exp(values[i] - largest);
        sum += values[i];
    }
    for(std::size_t i = 0; i < count; ++i) values[i] = static_cast<float>(values[i] / sum);
}

// An index beyond the names becomes its own number as text, so an empty list labels the classes
// "0", "1" and so on.
std::string className(const std::vector<std::string>& classes, std::size_t index) {
    return index < classes.size() ? classes[index] : std::to_string(index);
}

std::shared_ptr<Classifications> decodeClassification(const NNData& data, const ClassificationParserProperties& settings) {
    auto tensor = readTensor(data, selectTensor(data, settings.outputLayerName, "ClassificationParser"));
    auto& scores = tensor.values;
    // An empty name list skips this check; otherwise a differing count would attach names to the
    // wrong scores.
    if(!settings.classes.empty() && settings.classes.size() != scores.size()) {
        throw std::runtime_error(fmt::format("ClassificationParser: tensor '{}' of shape {} holds {} scores for {} class names", tensor.name,
                                             tensor.shapeText(), scores.size(), settings.classes.size()));
    }
    // The sort key below has 32 bits for the index.
    if(scores.size() > UINT32_MAX) throw std::runtime_error(fmt::format("ClassificationParser: tensor '{}' holds too many scores", tensor.name));
    // isSoftmax says that the network's output already is softmaxed; applying it twice would
    // flatten the scores.
    if(!settings.isSoftmax) softmax(scores.data(), scores.size());
    // Descending scores, equal scores in output order: one integer sort of (inverted score key, index), which orders
    // as a stable sort by score would, at a fraction of its cost.
    std::vector<std::uint64_t> order(scores.size());
    for(std::size_t i = 0; i < scores.size(); ++i) {
        std::uint32_t bits = std::bit_cast<std::uint32_t>(scores[i]);
        bits = (bits & 0x80000000u) != 0 ? ~bits : (bits | 0x80000000u);  // ascending as the floats are
        // Inverting the key makes the best score the smallest. 1.0 (0x3f800000) becomes
        // 0xbf800000, then 0x407fffff; 0.5 ends as 0x40ffffff and sorts after it. The index in the
        // low half settles ties.
        order[i] = (static_cast<std::uint64_t>(~bits) << 32) | static_cast<std::uint32_t>(i);
    }
    std::sort(order.begin(), order.end());
    auto result = std::make_shared<Classifications>();
    result->classes.reserve(order.size());
    result->scores.reserve(order.size());
    for(const auto key : order) {
        // The low 32 bits give back the position in the tensor, which finds both the name and the
        // score.
        const std::size_t index = key & 0xffffffffu;
        result->classes.push_back(className(settings.classes, index));
        result->scores.push_back(scores[index]);
    }
    return result;
}

// The output layer name is always replaced, and a head without exactly one output throws before
// anything changes. The other settings keep their values where the head's metadata says nothing.
void applyClassificationHead(const nn_archive::v1::Head& head,
                             std::string_view parser,
                             std::string& outputLayerName,
                             std::vector<std::string>& classes,
                             std::int32_t& nClasses,
                             bool& isSoftmax) {
    outputLayerName = singleOutput(head, parser);
    const auto& metadata = head.metadata;
    if(metadata.classes) classes = *metadata.classes;
    // A count stated by the head wins over the length of its name list.
    if(metadata.nClasses) {
        nClasses = static_cast<std::int32_t>(*metadata.nClasses);
    } else if(metadata.classes) {
        nClasses = static_cast<std::int32_t>(metadata.classes->size());
    }
    if(metadata.isSoftmax) isSoftmax = *metadata.isSoftmax;
}

}  // namespace parsing

namespace node {

ClassificationParser::~ClassificationParser() = default;

void ClassificationParser::setOutputLayerName(const std::string& outputLayerName) {
    properties().outputLayerName = outputLayerName;
}

std::string ClassificationParser::getOutputLayerName() const {
    return properties().outputLayerName;
}

void ClassificationParser::setClasses(const std::vector<std::string>& classes) {
    properties().classes = classes;
    // Keeps the count in step with the names; an empty list sets it to 0.
    properties().nClasses = static_cast<std::int32_t>(classes.size());
}

std::vector<std::string> ClassificationParser::getClasses() const {
    return properties().classes;
}

void ClassificationParser::setSoftmax(bool isSoftmax) {
    properties().isSoftmax = isSoftmax;
}

bool ClassificationParser::getSoftmax() const {
    return properties().isSoftmax;
}

std::shared_ptr<Classifications> ClassificationParser::decode(const NNData& data) {
    return parsing::decodeClassification(data, settings());
}

// Overwrites earlier setter calls where the head has values, so setters meant to override the head
// must come afterwards.
void ClassificationParser::configureFromHead(const Head& head) {
    auto& p = properties();
    parsing::applyClassificationHead(head, NAME, p.outputLayerName, p.classes, p.nClasses, p.isSoftmax);
}

}  // namespace node
}  // namespace vnt::beta
