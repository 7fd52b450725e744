/*
 * Carries a two-dimensional map of floats: the values sit as raw bytes in the message data, and
 * width, height and transformation describe them. setMap keeps the byte count and the dimensions
 * in step, and getMap turns the bytes back into floats. For display the map is reduced to 8-bit
 * indices, coloured with an OpenCV colormap and returned as an image frame with the map's sequence
 * number and timestamps.
 */
#include "vantrel/messages/beta/Map2D.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "vantrel/core/CheckedArithmetic.hpp"
#include "vantrel/messages/image/ImgFrame.hpp"

namespace vnt::beta {

Map2D::~Map2D() = default;

void Map2D::serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const {
    serializeFields(metadata, datatype, [&](nlohmann::json& j) {
        j["width"] = width;
        j["height"] = height;
        j["transformation"] = transformation ? nlohmann::json(*transformation) : nlohmann::json(nullptr);
    });
}

std::vector<float> Map2D::getMap() const {
    const auto memory = shareData();  // stays alive (and unchanged) while it is copied
    const auto bytes = std::as_const(*memory).getData();
    // Whole floats only: 10 bytes give 2 values and the last 2 bytes are dropped. The copy is
    // skipped when there are none, as the pointers may then be null.
    std::vector<float> values(bytes.size() / sizeof(float));
    if(!values.empty()) std::memcpy(values.data(), bytes.data(), values.size() * sizeof(float));
    return values;
}

void Map2D::setMap(std::span<const float> values, std::uint64_t newWidth, std::uint64_t newHeight) {
    // An unchecked product could wrap: 2^32 x 2^32 becomes 0 in 64 bits and would match an empty
    // span. The checks come before the first write, so a rejected call leaves the old map intact.
    const auto area = checkedMul(newWidth, newHeight);
    if(!area) throw std::runtime_error("Map2D: width x height overflows");
    if(values.size() != *area) {
        throw std::runtime_error(fmt::format("Map2D: {} values given for a {} x {} map", values.size(), newWidth, newHeight));
    }
    std::vector<std::uint8_t> bytes(values.size_bytes());
    if(!bytes.empty()) std::memcpy(bytes.data(), values.data(), bytes.size());
    const auto guard = lock();
    setData(std::move(bytes));
    width = newWidth;
    height = newHeight;
}

std::uint64_t Map2D::getWidth() const {
    const auto guard = lock();
    return width;
}

std::uint64_t Map2D::getHeight() const {
    const auto guard = lock();
    return height;
}

// Only the transformation is swapped; the values and dimensions stay as they are, with no
// resampling.
void Map2D::transformToInternal(const ImgTransformation& target) {
    const auto guard = lock();
    if(!transformation) throw std::runtime_error("Map2D has no transformation metadata to re-target; set one first");
    transformation = target;
}

Map2D Map2D::transformTo(const ImgTransformation& target) const {
    Map2D result;
    {
        const auto guard = lock();
        result = *this;
    }
    result.transformToInternal(target);
    return result;
}

VisualizationMessage Map2D::getVisualizationMessage() const {
    std::vector<float> values;
    std::uint64_t w = 0, h = 0;
    Map2D header;
    {
        const auto guard = lock();
        values = getMap();
        w = width;
        h = height;
        header.sequenceNum = sequenceNum;
        header.ts = ts;
        header.tsDevice = tsDevice;
        header.transformation = transformation;
    }
    const auto area = checkedMul(w, h);
    // Nothing is drawn for an empty map, for data that does not exactly fill width x height, or
    // for sides too large for the int dimensions cv::Mat takes.
    if(values.empty() || !area || *area != values.size() || w > INT32_MAX || h > INT32_MAX) return std::monostate{};

    // Maps normalised to [0, 1] use the whole colormap; others are taken as indices.
    const bool unit = std::all_of(values.begin(), values.end(), [](float v) { return !std::isfinite(v) || (v >= 0.0f && v <= 1.0f); });
    cv::Mat indexes(static_cast<int>(h), static_cast<int>(w), CV_8UC1);
    // A newly allocated cv::Mat has no gaps between rows, so one running index covers it row by
    // row: with width 3, index 4 lands in row 1, column 1.
    auto* out = indexes.ptr<std::uint8_t>();
    for(std::size_t i = 0; i < values.size(); ++i) {
        // A unit map turns 0.5 into 127.5 and then 127; otherwise 3.7 becomes 3 and 300 is clamped
        // to 255. NaN is replaced first because clamp would let it through and converting it to an
        // integer is undefined.
        float v = std::isnan(values[i]) ? 0.0f : values[i] * (unit ? 255.0f : 1.0f);
        v = std::clamp(v, 0.0f, 255.0f);
        out[i] = static_cast<std::uint8_t>(v);
    }
    cv::Mat colored;
    cv::applyColorMap(indexes, colored, cv::COLORMAP_PLASMA);

    auto frame = std::make_shared<ImgFrame>();
    frame->setCvFrame(colored, ImgFrame::Type::BGR888i);
    frame->setSequenceNum(header.sequenceNum);
    frame->setTimestamp(header.ts);
    frame->setTimestampDevice(header.tsDevice);
    if(header.transformation) frame->transformation = *header.transformation;
    return frame;
}

std::string Map2D::str() const {
    const auto guard = lock();
    return fmt::format("Map2D(sequenceNum={}, width={}, height={}, transformation={})", sequenceNum, width, height,
                       transformation ? "set" : "none");
}

}  // namespace vnt::beta
