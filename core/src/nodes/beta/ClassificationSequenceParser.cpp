/*
 * Turns a tensor of class scores per sequence step into class names with scores. The free function
 * takes the best class of each step, drops ignored and repeated steps, and can join what is left
 * into words or one string. The node methods below it split their settings in two: layer name,
 * class names and the softmax flag sit in the properties, while ignored indexes, duplicate removal
 * and concatenation sit in initialConfig. decode() passes both sets to the free function, and
 * checkSettings() compares the ignored indexes with the class count.
 */
#include "vantrel/nodes/beta/ClassificationSequenceParser.hpp"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include <fmt/format.h>

#include "vantrel/nodes/beta/ClassificationParser.hpp"

namespace vnt::beta {
namespace parsing {

namespace {

// Best class of one step with its score. Ignored steps are stored too, because duplicate removal
// looks at the step directly before, whether or not that one was ignored.
struct SequenceStep {
    std::size_t index;
    float score;
};

// Concatenated characters split into words at whitespace, each scored by the mean of its characters.
void splitSequenceIntoWords(const std::vector<std::string>& names, const std::vector<float>& scores, Classifications& result) {
    std::string word;
    double sum = 0.0;
    std::size_t count = 0;
    // Closes the current word and resets the three accumulators. An empty word returns early, so
    // leading, trailing or repeated whitespace yields no entry and count is at least 1 in the
    // division.
    const auto flush = [&] {
        if(word.empty()) return;
        result.classes.push_back(word);
        result.scores.push_back(static_cast<float>(sum / static_cast<double>(count)));
        word.clear();
        sum = 0.0;
        count = 0;
    };
    // For example "h", "i", " ", "y" scored 0.9, 0.7, 0.5, 0.6 gives "hi" at 0.8 and "y" at 0.6;
    // the score of the space counts towards neither word.
    for(std::size_t i = 0; i < names.size(); ++i) {
        if(names[i].empty()) continue;
        // The cast is needed because std::isspace is undefined for negative values, which a plain
        // char can hold for bytes above 127.
        if(std::isspace(static_cast<unsigned char>(names[i][0]))) {
            flush();
            continue;
        }
        word += names[i];
        sum += scores[i];
        ++count;
    }
    // The last word has no whitespace after it, so it is closed here.
    flush();
}

}  // namespace

std::shared_ptr<Classifications> decodeClassificationSequence(const NNData& data,
                                                              const ClassificationSequenceParserProperties& settings,
                                                              const ClassificationSequenceParserConfig& config) {
    constexpr std::string_view parser = "ClassificationSequenceParser";
    auto tensor = readTensor(data, selectTensor(data, settings.outputLayerName, parser));
    const auto& shape = tensor.shape;
    std::size_t length = 0, classes = 0;
    // The order of the tests decides the ambiguous case: a (1, N, 1) tensor is read as N steps of
    // one class, not as one step of N classes.
    if(shape.size() == 2) {
        length = shape[0];
        classes = shape[1];
    } else if(shape.size() == 3 && shape[0] == 1) {
        length = shape[1];
        classes = shape[2];
    } else if(shape.size() == 3 && shape[2] == 1) {
        length = shape[0];
        classes = shape[1];
    } else {
        throw std::runtime_error(fmt::format(
            "{}: tensor '{}' of shape {} is not (sequenceLength, nClasses), (1, sequenceLength, nClasses) or "
            "(sequenceLength, nClasses, 1)",
            parser, tensor.name, tensor.shapeText()));
    }
    // An empty name list accepts a tensor with any number of classes; otherwise the counts must
    // agree, so that every winning index has a name.
    if(!settings.classes.empty() && settings.classes.size() != classes) {
        throw std::runtime_error(fmt::format("{}: tensor '{}' of shape {} scores {} classes per step for {} class names", parser, tensor.name,
                                             tensor.shapeText(), classes, settings.classes.size()));
    }
    std::vector<SequenceStep> steps;
    steps.reserve(length);
    // With zero classes the loop must not run: std::max_element over an empty row returns its end,
    // which may not be dereferenced.
    for(std::size_t s = 0; s < length && classes > 0; ++s) {
        float* row = tensor.values.data() + s * classes;
        // Raw scores are normalised row by row in place, before the maximum is taken, so the
        // stored score is a probability.
        if(!settings.isSoftmax) softmax(row, classes);
        const auto best = std::max_element(row, row + classes);  // the first of equal maxima
        steps.push_back({static_cast<std::size_t>(best - row), *best});
    }
    const auto ignored = [&](std::size_t index) {
        return std::find(config.ignoredIndexes.begin(), config.ignoredIndexes.end(), static_cast<std::int32_t>(index)) != config.ignoredIndexes.end();
    };
    std::vector<std::string> names;
    std::vector<float> scores;
    for(std::size_t s = 0; s < steps.size(); ++s) {
        if(ignored(steps[s].index)) continue;
        // The comparison uses the unfiltered steps, so an ignored class separates two equal ones.
        // With 0 ignored, the indexes 5, 5, 0, 5 give 5, 5: the second step repeats the first, but
        // the fourth follows a 0. A run keeps the score of its first step.
        if(config.removeDuplicates && s > 0 && steps[s - 1].index == steps[s].index) continue;
        names.push_back(className(settings.classes, steps[s].index));
        scores.push_back(steps[s].score);
    }
    auto result = std::make_shared<Classifications>();
    // With no name or a single one there is nothing to join, so the lists are passed on as they
    // are.
    if(config.concatenateClasses && names.size() > 1) {
        // size() counts bytes, so a single non-ASCII character in UTF-8 makes the list count as
        // words instead of characters. Empty names still count as characters.
        const bool characters = std::all_of(names.begin(), names.end(), [](const std::string& n) { return n.size() <= 1; });
        if(characters) {
            splitSequenceIntoWords(names, scores, *result);
        } else {
            // Longer names become one entry separated by spaces, scored by the plain mean: "stop"
            // at 0.9 and "sign" at 0.5 give "stop sign" at 0.7.
            std::string joined = names.front();
            for(std::size_t i = 1; i < names.size(); ++i) joined += " " + names[i];
            double sum = 0.0;
            for(const float score : scores) sum += score;
            result->classes.push_back(joined);
            result->scores.push_back(static_cast<float>(sum / static_cast<double>(scores.size())));
        }
    } else {
        result->classes = std::move(names);
        result->scores = std::move(scores);
    }
    return result;
}

}  // namespace parsing

namespace node {

ClassificationSequenceParser::~ClassificationSequenceParser() = default;

void ClassificationSequenceParser::setOutputLayerName(const std::string& outputLayerName) {
    properties().outputLayerName = outputLayerName;
}

std::string ClassificationSequenceParser::getOutputLayerName() const {
    return properties().outputLayerName;
}

// Keeps nClasses in step with the list. An empty list sets it to 0, which turns off the upper
// bound test in checkSettings().
void ClassificationSequenceParser::setClasses(const std::vector<std::string>& classes) {
    properties().classes = classes;
    properties().nClasses = static_cast<std::int32_t>(classes.size());
}

std::vector<std::string> ClassificationSequenceParser::getClasses() const {
    return properties().classes;
}

void ClassificationSequenceParser::setSoftmax(bool isSoftmax) {
    properties().isSoftmax = isSoftmax;
}

bool ClassificationSequenceParser::getSoftmax() const {
    return properties().isSoftmax;
}

// The values are stored here without a range test; checkSettings() compares them with nClasses.
void ClassificationSequenceParser::setIgnoredIndexes(const std::vector<std::int32_t>& ignoredIndexes) {
    initialConfig->setIgnoredIndexes(ignoredIndexes);
}

std::vector<std::int32_t> ClassificationSequenceParser::getIgnoredIndexes() const {
    return initialConfig->getIgnoredIndexes();
}

void ClassificationSequenceParser::setRemoveDuplicates(bool removeDuplicates) {
    initialConfig->setRemoveDuplicates(removeDuplicates);
}

bool ClassificationSequenceParser::getRemoveDuplicates() const {
    return initialConfig->getRemoveDuplicates();
}

void ClassificationSequenceParser::setConcatenateClasses(bool concatenateClasses) {
    initialConfig->setConcatenateClasses(concatenateClasses);
}

bool ClassificationSequenceParser::getConcatenateClasses() const {
    return initialConfig->getConcatenateClasses();
}

std::shared_ptr<Classifications> ClassificationSequenceParser::decode(const NNData& data) {
    return parsing::decodeClassificationSequence(data, settings(), config());
}

// The head supplies the layer name, class names, class count and softmax flag; the filtering and
// joining options in initialConfig are not passed along.
void ClassificationSequenceParser::configureFromHead(const Head& head) {
    auto& p = properties();
    parsing::applyClassificationHead(head, NAME, p.outputLayerName, p.classes, p.nClasses, p.isSoftmax);
}

void ClassificationSequenceParser::checkSettings() const {
    const auto nClasses = properties().nClasses;
    for(const auto index : initialConfig->getIgnoredIndexes()) {
        if(index < 0) refuseStart(fmt::format("the ignored class index {} is negative", index));
        // With nClasses at 37 the indexes 0 to 36 pass and 37 is refused. A count of 0 or less
        // skips this test.
        if(nClasses > 0 && index >= nClasses) refuseStart(fmt::format("the ignored class index {} is outside [0, {}]", index, nClasses - 1));
    }
}

}  // namespace node
}  // namespace vnt::beta
