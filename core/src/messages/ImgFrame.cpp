/*
 * Writes an image frame's layout and identifying numbers as JSON, packs them with the pixel bytes
 * into an envelope, and reads them back. metadataJson supplies both serialize and serializeProto,
 * so the two carry the same fields. deserializeProto reverses this and touches the frame only
 * after all metadata has been read. The setters each change one field and return the frame so that
 * calls can be chained.
 */
#include "vantrel/messages/ImgFrame.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace vnt {

namespace {

nlohmann::json specsToJson(const ImgFrame::Specs& s) {
    return {{"type", static_cast<std::int32_t>(s.type)},
            {"width", s.width},
            {"height", s.height},
            {"stride", s.stride},
            {"bytesPP", s.bytesPP},
            {"p1Offset", s.p1Offset},
            {"p2Offset", s.p2Offset},
            {"p3Offset", s.p3Offset}};
}

// Each key is required; a missing or mistyped one throws a JSON exception, which deserializeProto
// converts.
ImgFrame::Specs specsFromJson(const nlohmann::json& j) {
    ImgFrame::Specs s;
    s.type = static_cast<ImgFrame::Type>(j.at("type").get<std::int32_t>());
    s.width = j.at("width").get<std::uint32_t>();
    s.height = j.at("height").get<std::uint32_t>();
    s.stride = j.at("stride").get<std::uint32_t>();
    s.bytesPP = j.at("bytesPP").get<std::uint32_t>();
    s.p1Offset = j.at("p1Offset").get<std::uint32_t>();
    s.p2Offset = j.at("p2Offset").get<std::uint32_t>();
    s.p3Offset = j.at("p3Offset").get<std::uint32_t>();
    return s;
}

}  // namespace

ImgFrame::ImgFrame(std::size_t size) : Buffer(size) {}

ImgFrame::~ImgFrame() = default;

nlohmann::json ImgFrame::metadataJson() const {
    nlohmann::json j = nlohmann::json::object();
    // Puts in the Buffer fields, which deserializeProto also demands. A key added below has to be
    // added there and in serializeSchema.
    writeMetadata(j);
    j["fb"] = specsToJson(fb);
    j["sourceFb"] = specsToJson(sourceFb);
    j["category"] = category;
    j["instanceNum"] = instanceNum;
    return j;
}

void ImgFrame::serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const {
    const std::string text = metadataJson().dump();
    metadata.assign(text.begin(), text.end());
    datatype = getDatatype();
}

std::vector<std::uint8_t> ImgFrame::serializeProto(bool metadataOnly) const {
    return encodeEnvelope(DatatypeEnum::ImgFrame, metadataJson(), getRecordData(), metadataOnly);
}

void ImgFrame::deserializeProto(const std::vector<std::uint8_t>& bytes) {
    Envelope envelope = decodeEnvelope(bytes, DatatypeEnum::ImgFrame);
    try {
        const nlohmann::json& j = envelope.metadata;
        // Everything is read into locals before the first assignment. If tsSystem is missing, for
        // instance, the exception comes while fb and the other fields still hold their old values.
        Specs newFb = specsFromJson(j.at("fb"));
        Specs newSourceFb = specsFromJson(j.at("sourceFb"));
        const auto newCategory = j.at("category").get<std::uint32_t>();
        const auto newInstance = j.at("instanceNum").get<std::uint32_t>();
        const auto seq = j.at("sequenceNum").get<std::int64_t>();
        const SteadyTimePoint newTs{std::chrono::nanoseconds(j.at("ts").get<std::int64_t>())};
        const SteadyTimePoint newTsDevice{std::chrono::nanoseconds(j.at("tsDevice").get<std::int64_t>())};
        std::optional<SystemTimePoint> newTsSystem;
        // Null means that the frame has no system time, whereas an absent key is an error.
        if(!j.at("tsSystem").is_null()) {
            // This count is in microseconds, unlike the two above in nanoseconds: 1500 means 1.5
            // ms here but 1.5 µs there.
            newTsSystem = SystemTimePoint{std::chrono::microseconds(j.at("tsSystem").get<std::int64_t>())};
        }
        fb = newFb;
        sourceFb = newSourceFb;
        category = newCategory;
        instanceNum = newInstance;
        sequenceNum = seq;
        ts = newTs;
        tsDevice = newTsDevice;
        tsSystem = newTsSystem;
    } catch(const nlohmann::json::exception& e) {
        throw std::runtime_error(std::string("Serialized ImgFrame has malformed metadata: ") + e.what());
    }
    // The bytes change only after the metadata was accepted; an envelope without data leaves the
    // present ones in place.
    if(envelope.hasData) setData(std::move(envelope.data));
}

std::vector<std::uint8_t> ImgFrame::serializeSchema() const {
    const std::string text = R"({"message":"ImgFrame","fields":["sequenceNum","ts","tsDevice","tsSystem","fb","sourceFb","category","instanceNum"],"data":"bytes"})";
    return {text.begin(), text.end()};
}

// The size is the byte count of the memory, not a value worked out from width and height.
std::string ImgFrame::str() const {
    return fmt::format("ImgFrame(sequenceNum={}, width={}, height={}, type={}, size={})", sequenceNum, fb.width,
                       fb.height, static_cast<std::int32_t>(fb.type), data->getSize());
}

// Changes only this number in fb. Stride, plane offsets, sourceFb and the bytes stay, so a frame
// with stride 1920 keeps it after setWidth(640), and the caller has to set the rest to match.
ImgFrame& ImgFrame::setWidth(std::uint32_t width) {
    fb.width = width;
    return *this;
}

ImgFrame& ImgFrame::setHeight(std::uint32_t height) {
    fb.height = height;
    return *this;
}

ImgFrame& ImgFrame::setStride(std::uint32_t stride) {
    fb.stride = stride;
    return *this;
}

// Leaves bytesPP and the plane offsets alone and converts no pixels; it only relabels the data.
ImgFrame& ImgFrame::setType(Type type) {
    fb.type = type;
    return *this;
}

ImgFrame& ImgFrame::setInstanceNum(std::uint32_t instance) {
    instanceNum = instance;
    return *this;
}

ImgFrame& ImgFrame::setCategory(std::uint32_t newCategory) {
    category = newCategory;
    return *this;
}

}  // namespace vnt
