/*
 * Holds the settings of a FastSAM segmentation node and wraps the decoded mask in a message. Layer
 * names and the class count live in the properties; thresholds and the prompt with its point,
 * label and box live in initialConfig. Both can be set one by one or taken from an archive head by
 * configureFromHead(), and checkSettings() validates the configuration as a whole. decode() passes
 * the current settings and configuration to parsing::decodeFastSAM(), which computes the mask.
 */
#include "vantrel/nodes/beta/FastSAMParser.hpp"

#include <stdexcept>

#include <fmt/format.h>

#include "nodes/beta/DecodingSupport.hpp"

namespace vnt::beta::node {

namespace fastsam_parser {

using Prompt = FastSAMParserConfig::Prompt;

// The match is exact and case-sensitive; other text, including an empty string, throws.
Prompt promptOf(const std::string& text) {
    if(text == "everything") return Prompt::EVERYTHING;
    if(text == "bbox") return Prompt::BOUNDING_BOX;
    if(text == "point") return Prompt::POINT;
    throw std::invalid_argument(fmt::format("FastSAMParser: the prompt must be \"everything\", \"bbox\" or \"point\", got \"{}\"", text));
}

// Inverse of promptOf(). A value outside the three enumerators also comes out as "everything".
std::string promptText(Prompt prompt) {
    switch(prompt) {
        case Prompt::BOUNDING_BOX: return "bbox";
        case Prompt::POINT: return "point";
        case Prompt::EVERYTHING: break;
    }
    return "everything";
}

/// An integer list of `size` entries from the head metadata, or nothing when the key is absent.
std::optional<std::vector<int>> integers(const nlohmann::json& metadata, const char* key, std::size_t size) {
    if(!metadata.is_object() || !metadata.contains(key)) return std::nullopt;
    const auto& value = metadata.at(key);
    std::vector<int> result;
    if(value.is_array() && value.size() == size) {
        for(const auto& item : value) {
            if(!item.is_number_integer()) break;
            result.push_back(item.get<int>());
        }
    }
    // One test covers each kind of malformed value: a non-array or a wrong length leaves the
    // result empty, and a non-integer item stops the loop early. For size 2, [1, 2.5] ends with
    // one entry and throws. A key that is present but null throws as well.
    if(result.size() != size)
        throw std::invalid_argument(fmt::format("FastSAMParser: the head's {} must be a list of {} integers", key, size));
    return result;
}

}  // namespace fastsam_parser

FastSAMParser::~FastSAMParser() = default;

// The range is checked before the value is stored, so a rejected threshold, NaN included, leaves
// the old one in place.
void FastSAMParser::setConfidenceThreshold(float threshold) {
    parsing::support::checkUnitInterval(threshold, NAME, "confidence threshold");
    initialConfig->setConfidenceThreshold(threshold);
}

float FastSAMParser::getConfidenceThreshold() const {
    return initialConfig->getConfidenceThreshold();
}

// Zero and negative counts are rejected before the property is changed.
void FastSAMParser::setNumClasses(int numClasses) {
    if(numClasses <= 0)
        throw std::invalid_argument(fmt::format("{}: the number of classes must be greater than 0, got {}", NAME, numClasses));
    properties().numClasses = numClasses;
}

int FastSAMParser::getNumClasses() const {
    return properties().numClasses;
}

void FastSAMParser::setIouThreshold(float iouThreshold) {
    parsing::support::checkUnitInterval(iouThreshold, NAME, "IoU threshold");
    initialConfig->setIouThreshold(iouThreshold);
}

float FastSAMParser::getIouThreshold() const {
    return initialConfig->getIouThreshold();
}

void FastSAMParser::setMaskConfidence(float maskConfidence) {
    parsing::support::checkUnitInterval(maskConfidence, NAME, "mask confidence");
    initialConfig->setMaskConfidence(maskConfidence);
}

float FastSAMParser::getMaskConfidence() const {
    return initialConfig->getMaskConfidence();
}

// The text is converted first, so an unknown prompt throws without touching the configuration.
void FastSAMParser::setPrompt(const std::string& prompt) {
    initialConfig->setPrompt(fastsam_parser::promptOf(prompt));
}

std::string FastSAMParser::getPrompt() const {
    return fastsam_parser::promptText(initialConfig->getPrompt());
}

void FastSAMParser::setPoints(int x, int y) {
    initialConfig->setPoints(x, y);
}

// Empty when there is no point to report, so callers must test the result before using it.
std::optional<std::pair<int, int>> FastSAMParser::getPoints() const {
    return initialConfig->getPoints();
}

void FastSAMParser::setPointLabel(int pointLabel) {
    initialConfig->setPointLabel(pointLabel);
}

std::optional<int> FastSAMParser::getPointLabel() const {
    return initialConfig->getPointLabel();
}

void FastSAMParser::setBoundingBox(const std::array<int, 4>& bbox) {
    initialConfig->setBoundingBox(bbox);
}

std::optional<std::array<int, 4>> FastSAMParser::getBoundingBox() const {
    return initialConfig->getBoundingBox();
}

void FastSAMParser::setYoloOutputs(const std::vector<std::string>& yoloOutputs) {
    properties().yoloOutputs = yoloOutputs;
}

std::vector<std::string> FastSAMParser::getYoloOutputs() const {
    return properties().yoloOutputs;
}

void FastSAMParser::setMaskOutputs(const std::vector<std::string>& maskOutputs) {
    properties().maskOutputs = maskOutputs;
}

std::vector<std::string> FastSAMParser::getMaskOutputs() const {
    return properties().maskOutputs;
}

void FastSAMParser::setProtosOutput(const std::string& protosOutput) {
    properties().protosOutput = protosOutput;
}

std::string FastSAMParser::getProtosOutput() const {
    return properties().protosOutput;
}

// The mask is computed from settings() and config(), not from initialConfig directly.
std::shared_ptr<SegmentationMask> FastSAMParser::decode(const NNData& data) {
    auto result = std::make_shared<SegmentationMask>();
    result->setCvMask(parsing::decodeFastSAM(data, settings(), config()));
    return result;
}

// Works in two stages: parse and check the head into local values, then write them to the
// properties and initialConfig. Keys missing from the head keep their present values.
void FastSAMParser::configureFromHead(const Head& head) {
    using namespace fastsam_parser;
    const auto& m = head.metadata;
    const auto& extra = m.extraParams;
    // Read everything first, so a malformed head changes nothing.
    FastSAMParserConfig next;
    {
        // The lock covers the copy alone and is released at the end of this block, so it is not
        // held while the head is parsed.
        const auto guard = initialConfig->lock();
        next = *initialConfig;
    }
    if(m.confThreshold) next.setConfidenceThreshold(static_cast<float>(*m.confThreshold));
    if(m.iouThreshold) next.setIouThreshold(static_cast<float>(*m.iouThreshold));
    // Accepts integers and fractions alike. An absent key gives nothing, while a present value
    // that is not a number, null included, throws.
    const auto number = [&](const char* key) -> std::optional<double> {
        if(!extra.is_object() || !extra.contains(key)) return std::nullopt;
        if(!extra.at(key).is_number()) throw std::invalid_argument(fmt::format("{}: the head's {} is not a number", NAME, key));
        return extra.at(key).get<double>();
    };
    if(const auto value = number("mask_conf")) next.setMaskConfidence(static_cast<float>(*value));
    if(const auto points = integers(extra, "points", 2)) next.setPoints((*points)[0], (*points)[1]);
    // Handled apart from number() because the label must be an integer: 1 is accepted and 1.0 is
    // not.
    if(extra.is_object() && extra.contains("point_label")) {
        if(!extra.at("point_label").is_number_integer())
            throw std::invalid_argument(fmt::format("{}: the head's point_label is not an integer", NAME));
        next.setPointLabel(extra.at("point_label").get<int>());
    }
    if(const auto box = integers(extra, "bbox", 4)) next.setBoundingBox({(*box)[0], (*box)[1], (*box)[2], (*box)[3]});
    if(extra.is_object() && extra.contains("prompt")) {
        if(!extra.at("prompt").is_string()) throw std::invalid_argument(fmt::format("{}: the head's prompt is not text", NAME));
        next.setPrompt(promptOf(extra.at("prompt").get<std::string>()));
    }
    // The upper bound keeps the later cast to int within range; a missing class count is accepted.
    if(m.nClasses && (*m.nClasses <= 0 || *m.nClasses > INT32_MAX)) {
        throw std::invalid_argument(fmt::format("{}: the head's number of classes {} is out of range", NAME, *m.nClasses));
    }
    std::vector<std::string> yolo, masks;
    // Outputs are sorted by substring, so "output1_yolov8" goes to the first list and
    // "output1_masks" to the second. A name with both parts lands in both, and one with neither is
    // left out. A head without outputs gives two empty lists.
    for(const auto& name : head.outputs.value_or(std::vector<std::string>{})) {
        if(name.find("_yolo") != std::string::npos) yolo.push_back(name);
        if(name.find("_masks") != std::string::npos) masks.push_back(name);
    }

    // The checks on the head are finished at this point, and writing to the node's own state
    // begins.
    auto& p = properties();
    if(m.nClasses) p.numClasses = static_cast<int>(*m.nClasses);
    // An empty list means the head named no such output, so the names set earlier stay. The protos
    // layer name is not taken from the head.
    if(!yolo.empty()) p.yoloOutputs = yolo;
    if(!masks.empty()) p.maskOutputs = masks;
    // Taken again for the write and held until the function returns, so that others who take this
    // lock see the old configuration or the new one, not a mixture.
    const auto guard = initialConfig->lock();
    *initialConfig = next;
}

// Tests the combined configuration, which the individual setters do not do, and puts its text form
// into the refusal message.
void FastSAMParser::checkSettings() const {
    const auto config = shareSetting(initialConfig);
    if(!config->validate()) refuseStart("its configuration is not valid: " + config->str());
}

}  // namespace vnt::beta::node
