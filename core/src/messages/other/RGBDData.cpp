/*
 * Converts a message that pairs an optional RGB frame with an optional depth frame to and from
 * bytes and text. Each occupied slot is a variant over two shared frame types, which small helpers
 * visit to reach a common interface. serializeProto copies the slots under the message lock, then
 * joins the frames' own bytes and records each one's type and length in the JSON metadata.
 * deserializeProto uses those lengths to cut the data apart again, and changes the message only
 * once both frames have been parsed.
 */
#include "vantrel/messages/other/RGBDData.hpp"

#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "messages/BufferMetadata.hpp"

namespace vnt {

namespace {

// The pointer is borrowed from the variant's shared pointer, so it stays valid only while some
// owner keeps the frame alive.
const ProtoSerializable* serializable(const RGBDData::FrameVariant& frame) {
    return std::visit([](const auto& f) -> const ProtoSerializable* { return f.get(); }, frame);
}

const Buffer* buffer(const RGBDData::FrameVariant& frame) {
    return std::visit([](const auto& f) -> const Buffer* { return f.get(); }, frame);
}

// The name depends on the order of the alternatives in FrameVariant, with ImgFrame at index 0, and
// must match the names slotFromBytes accepts. An empty slot gives a null pointer, which callers
// have to test before making a string of it.
const char* kindOf(const std::optional<RGBDData::FrameVariant>& slot) {
    if(!slot) return nullptr;
    return slot->index() == 0 ? "ImgFrame" : "EncodedFrame";
}

nlohmann::json slotJson(const std::optional<RGBDData::FrameVariant>& slot, std::size_t length) {
    if(!slot) return nullptr;
    return {{"type", kindOf(slot)}, {"length", length}};
}

// A null entry restores an empty slot and ignores the bytes. A frame is filled before it is
// returned, so a parse failure hands nothing half-built to the caller.
std::optional<RGBDData::FrameVariant> slotFromBytes(const nlohmann::json& j, const std::vector<std::uint8_t>& bytes) {
    if(j.is_null()) return std::nullopt;
    const std::string type = j.at("type").get<std::string>();
    if(type == "ImgFrame") {
        auto frame = std::make_shared<ImgFrame>();
        frame->deserializeProto(bytes);
        return RGBDData::FrameVariant(std::move(frame));
    }
    if(type == "EncodedFrame") {
        auto frame = std::make_shared<EncodedFrame>();
        frame->deserializeProto(bytes);
        return RGBDData::FrameVariant(std::move(frame));
    }
    throw std::runtime_error("Serialized RGBDData names an unknown frame type '" + type + "'");
}

// An occupied slot must hold a non-null frame, because buffer(*slot) is dereferenced; slot() keeps
// to this by turning a null frame into an empty slot.
std::string slotText(const std::optional<RGBDData::FrameVariant>& slot) {
    if(!slot) return "None";
    return fmt::format("{}(sequenceNum={}, size={})", kindOf(slot), buffer(*slot)->getSequenceNum(), buffer(*slot)->getData().size());
}

}  // namespace

RGBDData::~RGBDData() = default;

std::optional<RGBDData::FrameVariant> RGBDData::slot(const FrameVariant& frame) {
    if(buffer(frame) == nullptr) return std::nullopt;
    return frame;
}

void RGBDData::serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const {
    serializeFields(metadata, datatype, [&](nlohmann::json& j) {
        // The null test comes first because JSON cannot be built from a null const char*; an empty
        // slot is written as an explicit null.
        j["rgbFrame"] = kindOf(rgbFrame) ? nlohmann::json(kindOf(rgbFrame)) : nlohmann::json(nullptr);
        j["depthFrame"] = kindOf(depthFrame) ? nlohmann::json(kindOf(depthFrame)) : nlohmann::json(nullptr);
    });
}

std::vector<std::uint8_t> RGBDData::serializeProto(bool metadataOnly) const {
    // The data part is the two frames' own serialised forms, back to back. The
    // frames are messages with locks of their own: serialise them unlocked.
    nlohmann::json j = nlohmann::json::object();
    std::optional<FrameVariant> rgbSlot, depthSlot;
    {
        // Copying a slot copies its shared pointer, so both frames stay alive after the lock is
        // released even if the message is given other frames meanwhile.
        const auto guard = lock();
        writeMetadata(j);
        rgbSlot = rgbFrame;
        depthSlot = depthFrame;
    }
    const std::vector<std::uint8_t> rgb = rgbSlot ? serializable(*rgbSlot)->serializeProto(metadataOnly) : std::vector<std::uint8_t>{};
    const std::vector<std::uint8_t> depth =
        depthSlot ? serializable(*depthSlot)->serializeProto(metadataOnly) : std::vector<std::uint8_t>{};
    // The lengths are those of the bytes appended below. With 100 RGB bytes and 40 depth bytes the
    // data is 140 long and depth starts at 100.
    j["rgbFrame"] = slotJson(rgbSlot, rgb.size());
    j["depthFrame"] = slotJson(depthSlot, depth.size());
    std::vector<std::uint8_t> data(rgb);
    data.insert(data.end(), depth.begin(), depth.end());
    return encodeEnvelope(DatatypeEnum::RGBDData, j, data, false);
}

void RGBDData::deserializeProto(const std::vector<std::uint8_t>& bytes) {
    Envelope envelope = decodeEnvelope(bytes, DatatypeEnum::RGBDData);
    try {
        const nlohmann::json& j = envelope.metadata;
        std::size_t offset = 0;
        auto take = [&](const nlohmann::json& slot) {
            if(slot.is_null()) return std::vector<std::uint8_t>{};
            const auto length = slot.at("length").get<std::size_t>();
            // Comparing with the remainder avoids the overflow that offset + length could have;
            // offset never passes the data size, so the subtraction cannot wrap. With 140 bytes
            // and offset 100, a length of 41 exceeds 40 and throws.
            if(length > envelope.data.size() - offset) throw std::runtime_error("Serialized RGBDData is truncated");
            std::vector<std::uint8_t> part(envelope.data.begin() + static_cast<std::ptrdiff_t>(offset),
                                           envelope.data.begin() + static_cast<std::ptrdiff_t>(offset + length));
            offset += length;
            return part;
        };
        const nlohmann::json& rgbJson = j.at("rgbFrame");
        const nlohmann::json& depthJson = j.at("depthFrame");
        // Each call to take moves offset on, so the RGB part must be cut first, as it was written
        // first.
        const std::vector<std::uint8_t> rgbBytes = take(rgbJson);
        const std::vector<std::uint8_t> depthBytes = take(depthJson);
        auto rgb = slotFromBytes(rgbJson, rgbBytes);
        auto depth = slotFromBytes(depthJson, depthBytes);
        // Locked only now, with both frames parsed, so a failure above leaves the message as it
        // was.
        const auto guard = lock();
        detail::readBufferMetadata(*this, j);
        rgbFrame = std::move(rgb);
        depthFrame = std::move(depth);
    } catch(const nlohmann::json::exception& e) {
        throw std::runtime_error(std::string("Serialized RGBDData has malformed metadata: ") + e.what());
    }
}

std::vector<std::uint8_t> RGBDData::serializeSchema() const {
    const std::string text =
        R"({"message":"RGBDData","fields":["sequenceNum","ts","tsDevice","tsSystem","rgbFrame","depthFrame"],)"
        R"("frame":["type","length"],"data":"the serialized RGB frame, then the serialized depth frame"})";
    return {text.begin(), text.end()};
}

std::string RGBDData::str() const {
    // The frames' sizes are read unlocked: they are messages with locks of their own.
    std::optional<FrameVariant> rgbSlot, depthSlot;
    std::int64_t sequence = 0;
    {
        const auto guard = lock();
        rgbSlot = rgbFrame;
        depthSlot = depthFrame;
        sequence = sequenceNum;
    }
    return fmt::format("RGBDData(sequenceNum={}, rgbFrame={}, depthFrame={})", sequence, slotText(rgbSlot), slotText(depthSlot));
}

}  // namespace vnt
