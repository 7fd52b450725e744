/*
 * Turns the output tensor of a segmentation network into a byte mask in which a pixel holds a
 * class index, or 255 for no class. The parse function does the work for one message, and the node
 * wraps it in a loop that reads network results from input and sends masks to out. Output name,
 * labels, layer layout and background flag are node properties, filled from a model archive during
 * build or by setters, and copied once when the loop starts. Threshold and step size travel in a
 * config message instead, so they can change while the loop runs.
 */
#include "vantrel/nodes/detection/SegmentationParser.hpp"

#include "vantrel/device/Device.hpp"

#include <algorithm>
#include <functional>
#include <stdexcept>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

namespace vnt {
namespace segmentation {

// Falls back to the first layer when no output name is set. A missing output or a shape that is
// not one image throws, which the node's loop turns into a skipped message.
std::shared_ptr<SegmentationMask> parse(const NNData& data, const SegmentationParserProperties& properties,
                                        const SegmentationParserConfig& config) {
    std::string name = properties.networkOutputName;
    if(name.empty()) {
        const auto names = data.getAllLayerNames();
        if(names.empty()) throw std::runtime_error("SegmentationParser: the network results hold no output");
        name = names.front();
    }
    const auto info = data.getTensorInfo(name);
    if(!info) throw std::runtime_error(fmt::format("SegmentationParser: the network results have no output '{}'", name));
    // As channels x height x width, whatever the tensor's own order.
    xt::xarray<float> tensor;
    switch(info->dims.size()) {
        case 4: tensor = data.getTensor<float>(name, TensorInfo::StorageOrder::NCHW, true); break;
        case 3: tensor = data.getTensor<float>(name, TensorInfo::StorageOrder::CHW, true); break;
        case 2: tensor = data.getTensor<float>(name, true); break;
        default: throw std::runtime_error(fmt::format("SegmentationParser: output '{}' has {} dimensions, not an image", name, info->dims.size()));
    }
    const auto& shape = tensor.shape();
    const std::size_t d = shape.size();
    const std::size_t height = shape[d - 2], width = shape[d - 1];
    const std::size_t channels = d >= 3 ? shape[d - 3] : 1;
    // The indexing below has no batch term, so a 4-D tensor is accepted only as 1 x C x H x W.
    if(d == 4 && shape[0] != 1) throw std::runtime_error("SegmentationParser: a batch of more than one image cannot be parsed");
    const float threshold = config.confidenceThreshold;
    const std::size_t step = std::max<std::uint32_t>(1, config.stepSize);
    // Rounded up to match the sampling loops, which start at pixel 0: width 10 with step 4 visits
    // x = 0, 4 and 8, and (10 + 3) / 4 gives 3 columns. Rounding down would let ox run past the
    // end of a mask row.
    const std::size_t outWidth = (width + step - 1) / step, outHeight = (height + step - 1) / step;
    const float* values = tensor.data();
    const bool oneLayer = properties.classesInOneLayer || channels == 1;
    std::vector<std::uint8_t> mask(outWidth * outHeight, 255);
    for(std::size_t y = 0, oy = 0; y < height; y += step, ++oy) {
        for(std::size_t x = 0, ox = 0; x < width; x += step, ++ox) {
            std::uint8_t value = 255;
            if(oneLayer) {
                const float v = values[y * width + x];
                // The tensor already holds class indexes here, so the fraction is cut off (2.9
                // becomes 2). NaN fails both comparisons and stays 255, as do negative values.
                // Background flag and threshold play no part in this branch.
                if(v >= 0.0f && v < 255.0f) value = static_cast<std::uint8_t>(v);
            } else {
                std::size_t best = 0;
                float bestScore = values[y * width + x];
                for(std::size_t c = 1; c < channels; ++c) {
                    // Channels are stored as whole planes: with height 2 and width 3, c = 1, y =
                    // 1, x = 2 reads (1 * 2 + 1) * 3 + 2 = 11, the last of 12 values.
                    const float score = values[(c * height + y) * width + x];
                    // The strict comparison gives a tie to the lower channel.
                    if(score > bestScore) {
                        bestScore = score;
                        best = c;
                    }
                }
                const bool background = properties.backgroundClass && best == 0;
                // A negative threshold switches this check off. Scores are compared as the network
                // delivered them, without normalisation.
                const bool unsure = threshold >= 0.0f && bestScore < threshold;
                if(!background && !unsure && best < 255) value = static_cast<std::uint8_t>(best);
            }
            mask[oy * outWidth + ox] = value;
        }
    }
    auto result = std::make_shared<SegmentationMask>(mask, outWidth, outHeight);
    result->setLabels(properties.labels);
    result->setSequenceNum(data.getSequenceNum());
    result->setTimestamp(data.getTimestamp());
    result->setTimestampDevice(data.getTimestampDevice());
    return result;
}

}  // namespace segmentation

namespace node {

SegmentationParser::~SegmentationParser() = default;

SegmentationParser& SegmentationParser::build(Output& in, const Model& model) {
    if(const auto* archive = std::get_if<NNArchive>(&model)) {
        setNNArchive(*archive);
    } else {
        NNModelDescription description;
        if(const auto* given = std::get_if<NNModelDescription>(&model)) {
            description = *given;
        } else {
            description.model = std::get<std::string>(model);
        }
        if(description.platform.empty() && getDevice()) description.platform = getDevice()->getPlatformAsString();
        setNNArchive(NNArchive(getModelFromZoo(description)));
    }
    // Linked last, so an exception while fetching the model or reading its heads leaves the input
    // unconnected.
    in.link(input);
    return *this;
}

SegmentationParser& SegmentationParser::build(Output& in, const nn_archive::v1::Head& head) {
    setNNArchiveHead(head);
    in.link(input);
    return *this;
}

void SegmentationParser::setNNArchive(const NNArchive& nnArchive) {
    const auto& config = nnArchive.getConfig<nn_archive::v1::Config>();
    if(!config.model.heads || config.model.heads->empty()) {
        throw std::runtime_error("SegmentationParser: the archive's model has no heads to parse");
    }
    const auto& heads = *config.model.heads;
    // Takes the first head whose parser name contains "segment" in any letter case; without one,
    // the first head of the model is used.
    const auto segmentation = std::find_if(heads.begin(), heads.end(), [](const auto& h) {
        std::string parser = h.parser;
        std::transform(parser.begin(), parser.end(), parser.begin(), [](unsigned char c) { return std::tolower(c); });
        return parser.find("segment") != std::string::npos;
    });
    setNNArchiveHead(segmentation != heads.end() ? *segmentation : heads.front());
}

// Overwrites only what the head supplies, so earlier settings survive where it is silent, and
// setters called after build have the last word.
void SegmentationParser::setNNArchiveHead(const nn_archive::v1::Head& head) {
    auto& p = properties();
    const auto& metadata = head.metadata;
    if(metadata.classes) p.labels = *metadata.classes;
    if(metadata.backgroundClass) p.backgroundClass = *metadata.backgroundClass;
    if(head.outputs && !head.outputs->empty()) p.networkOutputName = head.outputs->front();
    if(metadata.extraParams.is_object()) {
        if(const auto it = metadata.extraParams.find("classes_in_one_layer"); it != metadata.extraParams.end() && it->is_boolean()) {
            p.classesInOneLayer = it->get<bool>();
        }
    }
}

void SegmentationParser::setLabels(const std::vector<std::string>& labels) {
    properties().labels = labels;
}

std::vector<std::string> SegmentationParser::getLabels() const {
    return properties().labels;
}

void SegmentationParser::setBackgroundClass(bool backgroundClass) {
    properties().backgroundClass = backgroundClass;
}

bool SegmentationParser::getBackgroundClass() const {
    return properties().backgroundClass;
}

void SegmentationParser::runHostImplementation() {
    auto config = std::make_shared<SegmentationParserConfig>();
    if(const auto initial = shareSetting(initialConfig)) {
        const auto guard = initial->lock();
        *config = *initial;
    }
    // A snapshot: setters called once the loop is running do not affect it.
    const SegmentationParserProperties settings = properties();
    while(mainLoop()) {
        std::vector<std::reference_wrapper<MessageQueue>> queues{inputConfig, input};
        if(!MessageQueue::waitAny(queues)) {
            if(!isRunning()) break;
            continue;
        }
        while(auto c = inputConfig.tryGet<SegmentationParserConfig>()) config = c;
        // Waiting configs were drained first, so the newest one applies to all results queued
        // here.
        while(auto data = input.tryGet<NNData>()) {
            try {
                out.send(segmentation::parse(*data, settings, *config));
            } catch(const std::exception& e) {
                spdlog::warn("SegmentationParser: network results {} skipped: {}", data->getSequenceNum(), e.what());
            }
        }
    }
}

}  // namespace node
}  // namespace vnt
