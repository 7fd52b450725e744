#include "vantrel/messages/Buffer.hpp"

#include <stdexcept>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace vnt {

namespace {

std::vector<std::uint8_t> toBytes(const nlohmann::json& j) {
    const std::string text = j.dump();
    return {text.begin(), text.end()};
}

}  // namespace

ADatatype::ADatatype() : data(std::make_shared<VectorMemory>()) {}

ADatatype::ADatatype(std::shared_ptr<Memory> memory) : data(memory ? std::move(memory) : std::make_shared<VectorMemory>()) {}

ADatatype::~ADatatype() = default;

void ADatatype::serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const {
    metadata = toBytes(nlohmann::json::object());
    datatype = getDatatype();
}

Buffer::Buffer(std::size_t size) : ADatatype(std::make_shared<VectorMemory>(size)) {}

Buffer::~Buffer() = default;

void Buffer::writeMetadata(nlohmann::json& out) const {
    out["sequenceNum"] = sequenceNum;
    out["ts"] = ts.time_since_epoch().count();
    out["tsDevice"] = tsDevice.time_since_epoch().count();
    out["tsSystem"] = tsSystem ? nlohmann::json(tsSystem->time_since_epoch().count()) : nlohmann::json(nullptr);
}

void Buffer::serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const {
    nlohmann::json j = nlohmann::json::object();
    writeMetadata(j);
    metadata = toBytes(j);
    datatype = getDatatype();
}

std::span<const std::uint8_t> Buffer::getRecordData() const {
    return std::as_const(*data).getData();
}

VisualizationMessage Buffer::getVisualizationMessage() const {
    return std::monostate{};
}

std::string Buffer::str() const {
    return fmt::format("Buffer(sequenceNum={}, size={})", sequenceNum, data->getSize());
}

std::span<std::uint8_t> Buffer::getData() const {
    return data->getData();
}

void Buffer::setData(std::vector<std::uint8_t>&& bytes) {
    data = std::make_shared<VectorMemory>(std::move(bytes));
}

void Buffer::setData(std::span<const std::uint8_t> bytes) {
    setData(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

void Buffer::setBufferMetadataFrom(std::shared_ptr<const Buffer> other) {
    if(!other) throw std::invalid_argument("setBufferMetadataFrom: the source message is empty");
    sequenceNum = other->sequenceNum;
    ts = other->ts;
    tsDevice = other->tsDevice;
    tsSystem = other->tsSystem;
}

}  // namespace vnt
