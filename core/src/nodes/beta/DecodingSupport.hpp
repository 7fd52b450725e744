#pragma once

// Tensor access and result building shared by the parser decoders.

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>
#include <opencv2/core.hpp>

#include "vantrel/messages/nn/ImgDetections.hpp"
#include "vantrel/messages/nn/NNData.hpp"
#include "vantrel/nodes/beta/BetaNode.hpp"

namespace vnt::beta::parsing::support {

using Layer = parsing::FloatTensor;

/// Reads a layer (dequantized); a missing one raises std::runtime_error naming the parser and the layer.
Layer readLayer(const NNData& data, const std::string& name, std::string_view parser);

/// The single layer name starting with `prefix`; none or several raise std::runtime_error.
std::string layerByPrefix(const NNData& data, std::string_view prefix, std::string_view parser);

/// An extra parameter of an archive head: absent or null gives nothing, a value of the wrong type raises
/// std::invalid_argument naming the parser and the key.
template <class T>
std::optional<T> headParam(const nn_archive::v1::Head& head, const char* key, std::string_view parser) {
    const auto& extra = head.metadata.extraParams;
    if(!extra.is_object()) return std::nullopt;
    const auto it = extra.find(key);
    if(it == extra.end() || it->is_null()) return std::nullopt;
    try {
        return it->template get<T>();
    } catch(const std::exception& e) {
        throw std::invalid_argument(fmt::format("{}: the head's {} cannot be read: {}", parser, key, e.what()));
    }
}

/// Raises "<parser>: <what>" as std::runtime_error unless `condition` holds.
void require(bool condition, std::string_view parser, const std::string& what);

inline float sigmoid(float x) {
    return 1.0f / (1.0f + std::exp(-x));
}

/// Clamps into [0, 1]; NaN becomes 0.
float unitClamp(float value);

/**
 * A detection with an axis-aligned box given by its corners in pixels of a
 * width x height input: corners clipped to the input, box normalized. Nothing
 * for a box every detection decoder drops (not finite, inverted, empty or
 * outside the input: messages/nn/DecodedDetection.hpp).
 */
std::optional<ImgDetection> boxDetection(float x1, float y1, float x2, float y2, std::uint32_t width, std::uint32_t height, float confidence,
                                         std::uint32_t label, const std::string* labelName);

/// A normalized point from pixel coordinates, clipped to [0, 1].
Point2f normalizedPoint(float x, float y, std::uint32_t width, std::uint32_t height);

/// The first label name, or nullptr for an empty list.
inline const std::string* firstLabelName(const std::vector<std::string>& names) {
    return names.empty() ? nullptr : &names.front();
}

/**
 * Indices kept by OpenCV's dnn NMSBoxes over `boxes` with their `scores`:
 * scores strictly above `scoreThreshold`, at most `topK` candidates when it is
 * positive, in descending score order.
 */
std::vector<int> nmsBoxes(const std::vector<cv::Rect2d>& boxes, const std::vector<float>& scores, float scoreThreshold, float iouThreshold,
                          int topK = 0);

// ---- Node settings.

/// @throws std::invalid_argument naming the parser and `what` unless 0 <= value <= 1
void checkUnitInterval(float value, std::string_view parser, std::string_view what);
/// @throws std::invalid_argument unless width and height are greater than 0
void checkInputSize(std::uint32_t width, std::uint32_t height, std::string_view parser);

/// Takes the head metadata's confidence and IoU thresholds and detection limit, where present, into `config`.
template <class Config>
void applyThresholdMetadata(const nn_archive::v1::Head& head, Config& config) {
    const auto& m = head.metadata;
    if(m.confThreshold) config.setConfidenceThreshold(static_cast<float>(*m.confThreshold));
    if(m.iouThreshold) config.setIouThreshold(static_cast<float>(*m.iouThreshold));
    if(m.maxDet) config.setMaxDetections(static_cast<std::int32_t>(std::clamp<std::int64_t>(*m.maxDet, INT32_MIN, INT32_MAX)));
}

}  // namespace vnt::beta::parsing::support
