/*
 * Holds the steps that parser nodes share: finding the parser's head in a model archive, checking
 * what the head and the model input declare, and choosing and reading the result tensor. Faults in
 * the archive are reported as std::invalid_argument, while results that do not match are a
 * std::runtime_error. Each function takes the parser's name, where it needs one, to begin its
 * messages or to match heads.
 */
#include "vantrel/nodes/beta/BetaNode.hpp"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <spdlog/spdlog.h>

#include "vantrel/device/Device.hpp"

#include "nodes/nn/ModelArchive.hpp"

namespace vnt::beta {

BetaNode::~BetaNode() = default;

namespace parsing {

namespace {

std::string loweredParserName(std::string_view text) {
    std::string result(text);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char above 127 may have.
    std::transform(result.begin(), result.end(), result.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return result;
}

}  // namespace

NNArchive resolveModel(const Model& model, const std::shared_ptr<Device>& device, std::string_view parser) {
    // The platform is passed as a callable, so the device is asked only if the callable is run.
    // Without a device it yields an empty string.
    const auto platform = [&device] { return device ? device->getPlatformAsString() : std::string(); };
    return archiveOfModel(model, parser, platform, ", so it names no head to parse");
}

// Case is ignored on both sides, so a head naming "yolo" matches a parser called "YOLO".
bool isHeadOf(const nn_archive::v1::Head& head, std::string_view parser) {
    return loweredParserName(head.parser) == loweredParserName(parser);
}

// Exactly one head must match. The result refers into the archive's configuration and is not a
// copy, so it must not outlive that.
const nn_archive::v1::Head& findHead(const NNArchive& archive, std::string_view parser) {
    const auto& heads = archive.getConfig<nn_archive::v1::Config>().model.heads;
    const nn_archive::v1::Head* found = nullptr;
    std::size_t count = 0;
    if(heads) {
        for(const auto& head : *heads) {
            if(!isHeadOf(head, parser)) continue;
            // Keeps the first match but goes on counting, so that the error can say how many there
            // are.
            if(found == nullptr) found = &head;
            ++count;
        }
    }
    if(count == 0) throw std::invalid_argument(fmt::format("{}: the archive has no {} head", parser, parser));
    if(count > 1) {
        throw std::invalid_argument(fmt::format("{}: the archive has {} {} heads; select one with setNNArchiveHead()", parser, count, parser));
    }
    return *found;
}

void checkHead(const nn_archive::v1::Head& head, std::string_view parser) {
    if(!isHeadOf(head, parser)) throw std::invalid_argument(fmt::format("{}: the head is a '{}' head, not a {} head", parser, head.parser, parser));
}

std::string singleOutput(const nn_archive::v1::Head& head, std::string_view parser) {
    // A head without an output list counts as having none, so the list is dereferenced below only
    // when it exists.
    const std::size_t count = head.outputs ? head.outputs->size() : 0;
    if(count != 1) throw std::invalid_argument(fmt::format("{}: the head must have exactly one output layer, it has {}", parser, count));
    return head.outputs->front();
}

// Returns width, then height. For layout NHWC and shape (1, 480, 640, 3), 'W' is at index 2 and
// 'H' at 1, giving (640, 480).
std::pair<std::uint32_t, std::uint32_t> singleInputSize(const NNArchive& archive, std::string_view parser) {
    const auto& inputs = archive.getConfig<nn_archive::v1::Config>().model.inputs;
    if(inputs.size() != 1) throw std::invalid_argument(fmt::format("{}: the model must have exactly one input, it has {}", parser, inputs.size()));
    const auto& input = inputs.front();
    const std::string layout = input.layout ? *input.layout : "NCHW";
    // Both layouts have four letters, so requiring four dimensions keeps the indices found by
    // letter within the shape.
    if((layout != "NCHW" && layout != "NHWC") || input.shape.size() != 4) {
        throw std::invalid_argument(fmt::format("{}: the model input '{}' is not laid out NCHW or NHWC with four dimensions", parser, input.name));
    }
    const auto width = input.shape[layout.find('W')];
    const auto height = input.shape[layout.find('H')];
    // Checked before the casts, which would silently wrap a negative or oversized extent.
    if(width <= 0 || height <= 0 || width > UINT32_MAX || height > UINT32_MAX) {
        throw std::invalid_argument(fmt::format("{}: the model input '{}' declares no usable size ({} x {})", parser, input.name, width, height));
    }
    return {static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)};
}

// A configured name must exist in the results. Without one, the choice is made only when there is
// a single tensor, never by guessing among several.
std::string selectTensor(const NNData& data, const std::string& layerName, std::string_view parser) {
    if(!layerName.empty()) {
        if(!data.hasLayer(layerName)) throw std::runtime_error(fmt::format("{}: the network results have no output layer '{}'", parser, layerName));
        return layerName;
    }
    const auto names = data.getAllLayerNames();
    if(names.size() != 1) {
        throw std::runtime_error(
            fmt::format("{}: the network results hold {} tensors; set the output layer name to choose one", parser, names.size()));
    }
    return names.front();
}

// Drops the extents of 1 so that callers can compare shapes regardless of batch or padding axes:
// (1, 84, 8400, 1) becomes (84, 8400). A shape of only ones becomes empty.
std::vector<std::size_t> FloatTensor::squeezedShape() const {
    std::vector<std::size_t> result;
    for(const auto extent : shape) {
        if(extent != 1) result.push_back(extent);
    }
    return result;
}

std::string FloatTensor::shapeText() const {
    return fmt::format("({})", fmt::join(shape, ", "));
}

// Copies the shape and the values into vectors the result owns.
FloatTensor readTensor(const NNData& data, const std::string& name) {
    const auto values = data.getTensor<float>(name, true);
    FloatTensor tensor;
    tensor.name = name;
    tensor.shape.assign(values.shape().begin(), values.shape().end());
    tensor.values.assign(values.begin(), values.end());
    return tensor;
}

void logDroppedConfig(std::string_view parser, const std::string& text) {
    spdlog::warn("{}: a runtime configuration with values out of range was dropped: {}", parser, text);
}

}  // namespace parsing
}  // namespace vnt::beta
