/*
 * Keeps a list of named tensors next to one byte buffer that holds their contents. Lookups walk
 * the list from the front, so the first of several equal names wins. appendAligned pads the
 * buffer, grows it and returns where the new part starts. Metadata travels as JSON built by
 * metadataJson, while the bytes are passed to the envelope separately. Methods that hold the lock
 * call others that take it again on the same thread, so the lock has to be re-entrant.
 */
#include "vantrel/messages/nn/NNData.hpp"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <utility>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <nlohmann/json.hpp>

#include "messages/BufferMetadata.hpp"

namespace vnt {

namespace {

const char* dataTypeName(TensorInfo::DataType type) {
    switch(type) {
        case TensorInfo::DataType::FP16: return "FP16";
        case TensorInfo::DataType::U8F: return "U8F";
        case TensorInfo::DataType::INT: return "INT";
        case TensorInfo::DataType::FP32: return "FP32";
        case TensorInfo::DataType::I8: return "I8";
        case TensorInfo::DataType::FP64: return "FP64";
        case TensorInfo::DataType::U16F: return "U16F";
    }
    // Reached for a number outside the enum, which tensorFromJson can produce because it casts the
    // stored integer unchecked. Without a default case, compilers can warn when a new enumerator
    // has no name here.
    return "?";
}

// The enums are stored as plain integers, so renumbering them would change the meaning of messages
// already written. The keys must match those read by tensorFromJson.
nlohmann::json tensorToJson(const TensorInfo& t) {
    return {{"name", t.name},
            {"order", static_cast<std::int32_t>(t.order)},
            {"dataType", static_cast<std::int32_t>(t.dataType)},
            {"numDimensions", t.numDimensions},
            {"dims", t.dims},
            {"strides", t.strides},
            {"offset", t.offset},
            {"quantization", t.quantization},
            {"qpScale", t.qpScale},
            {"qpZp", t.qpZp}};
}

// A missing key or a wrong type throws a nlohmann exception, which deserializeProto turns into
// std::runtime_error. Whether numDimensions agrees with dims is not checked here.
TensorInfo tensorFromJson(const nlohmann::json& j) {
    TensorInfo t;
    t.name = j.at("name").get<std::string>();
    t.order = static_cast<TensorInfo::StorageOrder>(j.at("order").get<std::int32_t>());
    t.dataType = static_cast<TensorInfo::DataType>(j.at("dataType").get<std::int32_t>());
    t.numDimensions = j.at("numDimensions").get<std::uint32_t>();
    t.dims = j.at("dims").get<std::vector<std::uint32_t>>();
    t.strides = j.at("strides").get<std::vector<std::uint32_t>>();
    t.offset = j.at("offset").get<std::uint32_t>();
    t.quantization = j.at("quantization").get<bool>();
    t.qpScale = j.at("qpScale").get<float>();
    t.qpZp = j.at("qpZp").get<float>();
    return t;
}

// Locks the message so that buffer metadata and tensors come from the same state.
nlohmann::json metadataJson(const NNData& message) {
    const auto guard = message.lock();
    nlohmann::json j = nlohmann::json::object();
    detail::writeBufferMetadata(message, j);
    nlohmann::json tensors = nlohmann::json::array();
    for(const auto& t : message.tensors) tensors.push_back(tensorToJson(t));
    j["tensors"] = std::move(tensors);
    return j;
}

}  // namespace

// Reserves room for size bytes but leaves the buffer empty, so the first appendAligned starts at
// offset 0.
NNData::NNData(std::size_t size) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(size);
    data = std::make_shared<VectorMemory>(std::move(bytes));
}

NNData::~NNData() = default;

void NNData::serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const {
    const auto guard = lock();
    // Produces the JSON text alone; the tensor bytes are not part of it.
    const std::string text = metadataJson(*this).dump();
    metadata.assign(text.begin(), text.end());
    datatype = getDatatype();
}

std::vector<std::uint8_t> NNData::serializeProto(bool metadataOnly) const {
    const auto guard = lock();
    return encodeEnvelope(DatatypeEnum::NNData, metadataJson(*this), getRecordData(), metadataOnly);
}

void NNData::deserializeProto(const std::vector<std::uint8_t>& bytes) {
    Envelope envelope = decodeEnvelope(bytes, DatatypeEnum::NNData);
    const auto guard = lock();
    try {
        // Parsed into a local list first, so a malformed tensor throws before this message is
        // touched.
        std::vector<TensorInfo> newTensors;
        for(const auto& t : envelope.metadata.at("tensors")) newTensors.push_back(tensorFromJson(t));
        detail::readBufferMetadata(*this, envelope.metadata);
        tensors = std::move(newTensors);
    } catch(const nlohmann::json::exception& e) {
        throw std::runtime_error(std::string("Serialized NNData has malformed metadata: ") + e.what());
    }
    // An envelope without data leaves the present bytes in place, under the new tensor list.
    if(envelope.hasData) setData(std::move(envelope.data));
}

std::vector<std::uint8_t> NNData::serializeSchema() const {
    const std::string text =
        R"({"message":"NNData","fields":["sequenceNum","ts","tsDevice","tsSystem","tensors"],)"
        R"("tensor":["name","order","dataType","numDimensions","dims","strides","offset","quantization","qpScale","qpZp"],)"
        R"("data":"bytes"})";
    return {text.begin(), text.end()};
}

std::string NNData::str() const {
    const auto guard = lock();
    std::vector<std::string> layers;
    layers.reserve(tensors.size());
    // An FP16 tensor called out with dims 1 and 1000 prints as out: FP16 [1, 1000]; the brackets
    // come from fmt/ranges.
    for(const auto& t : tensors) layers.push_back(fmt::format("{}: {} {}", t.name, dataTypeName(t.dataType), t.dims));
    return fmt::format("NNData(sequenceNum={}, layers=[{}], size={})", sequenceNum, fmt::join(layers, ", "),
                       data ? data->getSize() : 0);
}

bool NNData::hasLayer(const std::string& name) const {
    const auto guard = lock();
    for(const auto& t : tensors) {
        if(t.name == name) return true;
    }
    return false;
}

std::vector<std::string> NNData::getAllLayerNames() const {
    const auto guard = lock();
    std::vector<std::string> names;
    names.reserve(tensors.size());
    for(const auto& t : tensors) names.push_back(t.name);
    return names;
}

std::vector<TensorInfo> NNData::getAllLayers() const {
    const auto guard = lock();
    return tensors;
}

// Returns false and leaves datatype untouched when no tensor has this name.
bool NNData::getLayerDatatype(const std::string& name, TensorInfo::DataType& datatype) const {
    const auto guard = lock();
    for(const auto& t : tensors) {
        if(t.name == name) {
            datatype = t.dataType;
            return true;
        }
    }
    return false;
}

std::optional<TensorInfo> NNData::getTensorInfo(const std::string& name) const {
    const auto guard = lock();
    for(const auto& t : tensors) {
        if(t.name == name) return t;
    }
    return std::nullopt;
}

// The reference points into tensors and outlives the lock taken here, so a caller should hold the
// lock itself while using it, as getTensorDatatype does.
const TensorInfo& NNData::findTensor(const std::string& name) const {
    const auto guard = lock();
    for(const auto& t : tensors) {
        if(t.name == name) return t;
    }
    throw std::runtime_error("Tensor does not exist");
}

TensorInfo::DataType NNData::getTensorDatatype(const std::string& name) const {
    const auto guard = lock();
    return findTensor(name).dataType;
}

TensorInfo::DataType NNData::getFirstTensorDatatype() const {
    const auto guard = lock();
    // An empty list gives FP16 rather than an error.
    return tensors.empty() ? TensorInfo::DataType::FP16 : tensors.front().dataType;
}

// Gives appendAligned a buffer it may resize: the present one if it is a VectorMemory with no
// other owner, else a copy of its bytes that replaces data. Null data yields an empty buffer. No
// lock is taken here, so the caller has to hold it.
VectorMemory& NNData::privateVectorMemory() {
    auto* vector = dynamic_cast<VectorMemory*>(data.get());
    // Appending resizes in place, which would pull the bytes away from any other holder.
    if(vector == nullptr || data.use_count() > 1) {
        std::vector<std::uint8_t> bytes;
        if(data) {
            const auto current = std::as_const(*data).getData();
            bytes.assign(current.begin(), current.end());
        }
        auto fresh = std::make_shared<VectorMemory>(std::move(bytes));
        // Taken before the move below, which empties fresh.
        vector = fresh.get();
        data = std::move(fresh);
    }
    return *vector;
}

// Pads the buffer to a multiple of 64, adds room for the given number of bytes and returns where
// that room starts. With empty content the room is just made; otherwise content is copied in, and
// its length should equal bytes, because the limits and the reservation are computed from bytes.
std::uint64_t NNData::appendAligned(std::uint64_t bytes, std::span<const std::byte> content) {
    constexpr std::uint64_t kMaxSize = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    VectorMemory& memory = privateVectorMemory();
    const std::uint64_t size = memory.getSize();
    // A size of 100 leaves remainder 36 and gets 28 bytes of padding, so the tensor starts at 128.
    // The outer modulo turns 64 into 0 when the size is already aligned, as with 128.
    const std::uint64_t padding = (64 - size % 64) % 64;
    // Testing bytes first keeps kMaxSize - bytes from wrapping, and comparing with that difference
    // avoids an overflow in the full sum.
    if(bytes > kMaxSize || size + padding > kMaxSize - bytes) throw std::length_error("Tensor data exceeds buffer capacity");
    // Tensor offsets are 32-bit numbers, so a start above 4294967295 could not be stored. The
    // limit applies to the start; the end of the tensor may lie beyond it.
    if(size + padding > 0xFFFFFFFFull) throw std::overflow_error("Tensor offset exceeds TensorInfo capacity");
    if(content.empty()) {
        memory.resize(static_cast<std::size_t>(size + padding + bytes));
    } else {
        // Grow as the vector itself would (at least doubling), so that appending stays linear.
        const std::uint64_t needed = size + padding + bytes;
        // With getMaxSize() at 128 and 160 bytes needed, 256 are reserved; if 1000 are needed,
        // 1000 are.
        if(needed > memory.getMaxSize()) {
            memory.reserve(static_cast<std::size_t>(std::max<std::uint64_t>(needed, 2 * memory.getMaxSize())));
        }
        memory.resize(static_cast<std::size_t>(size + padding));
        memory.append({reinterpret_cast<const std::uint8_t*>(content.data()), content.size()});
    }
    return size + padding;
}

}  // namespace vnt
