/*
 * Holds what messages have in common: a memory with the data bytes, a lock, and metadata written
 * as JSON. Derived messages add their fields through serializeFields, which writes the Buffer
 * fields first. Copying a message inside a MessageCopyScope keeps the source locked until the
 * scope ends, with the innermost scope tracked per thread.
 */
#include "vantrel/messages/Buffer.hpp"

#include <stdexcept>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "messages/BufferMetadata.hpp"

namespace vnt {

namespace {

std::vector<std::uint8_t> toBytes(const nlohmann::json& j) {
    const std::string text = j.dump();
    return {text.begin(), text.end()};
}

}  // namespace

ADatatype::ADatatype() : data(std::make_shared<VectorMemory>()) {}

// A null memory is replaced by an empty one because getData and str use data without checking it.
ADatatype::ADatatype(std::shared_ptr<Memory> memory) : data(memory ? std::move(memory) : std::make_shared<VectorMemory>()) {}

// Copies the pointer, so both messages share the bytes until one of them calls setData. The base
// is built before derived members, so within a scope the lock is already held when those are
// copied.
ADatatype::ADatatype(const ADatatype& other) : data(MessageCopyScope::hold(other).data) {}

ADatatype::~ADatatype() = default;

namespace {

thread_local MessageCopyScope* innermostCopyScope = nullptr;

}  // namespace

// Remembers the enclosing scope so that the destructor can restore it; nested scopes must end in
// reverse order on the thread that opened them.
MessageCopyScope::MessageCopyScope() : outer(std::exchange(innermostCopyScope, this)) {}

MessageCopyScope::~MessageCopyScope() {
    innermostCopyScope = outer;
}

const ADatatype& MessageCopyScope::hold(const ADatatype& message) {
    // Outside a scope no lock is taken here.
    if(innermostCopyScope != nullptr) innermostCopyScope->held.push_back(message.lock());
    return message;
}

void ADatatype::serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const {
    const auto guard = lock();
    metadata = toBytes(nlohmann::json::object());
    datatype = getDatatype();
}

Buffer::Buffer(std::size_t size) : ADatatype(std::make_shared<VectorMemory>(size)) {}

Buffer::~Buffer() = default;

void Buffer::writeMetadata(nlohmann::json& out) const {
    detail::writeBufferMetadata(*this, out);
}

void Buffer::serializeFields(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype, const std::function<void(nlohmann::json&)>& writeFields) const {
    // One lock spans the Buffer fields and the callback, so both come from the same state.
    // writeBufferMetadata locks again on the same thread, so the lock has to be re-entrant.
    const auto guard = lock();
    nlohmann::json j = nlohmann::json::object();
    writeMetadata(j);
    if(writeFields) writeFields(j);
    metadata = toBytes(j);
    datatype = getDatatype();
}

void Buffer::serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const {
    serializeFields(metadata, datatype, {});
}

std::span<const std::uint8_t> Buffer::getRecordData() const {
    const auto guard = lock();
    return std::as_const(*data).getData();
}

VisualizationMessage Buffer::getVisualizationMessage() const {
    return std::monostate{};
}

std::string Buffer::str() const {
    const auto guard = lock();
    return fmt::format("Buffer(sequenceNum={}, size={})", sequenceNum, data->getSize());
}

// The lock covers only the fetching of the span. The span owns nothing and is valid only while its
// memory lives, which setData may release.
std::span<std::uint8_t> Buffer::getData() const {
    const auto guard = lock();
    return data->getData();
}

void Buffer::setData(std::vector<std::uint8_t>&& bytes) {
    std::shared_ptr<Memory> fresh = std::make_shared<VectorMemory>(std::move(bytes));
    const auto guard = lock();
    // The old memory ends up in fresh, which is declared before the guard and so is released after
    // the unlock.
    data.swap(fresh);
}

void Buffer::setData(std::span<const std::uint8_t> bytes) {
    setData(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

void Buffer::setBufferMetadataFrom(std::shared_ptr<const Buffer> other) {
    if(!other) throw std::invalid_argument("setBufferMetadataFrom: the source message is empty");
    // Read under the source's lock, written under this one: never both at once.
    std::unique_lock source = other->lock();
    const auto sequence = other->sequenceNum;
    const auto timestamp = other->ts;
    const auto timestampDevice = other->tsDevice;
    const auto timestampSystem = other->tsSystem;
    // Two messages copying from each other at once could deadlock if each held its own lock while
    // waiting for the other.
    source.unlock();
    const auto guard = lock();
    sequenceNum = sequence;
    ts = timestamp;
    tsDevice = timestampDevice;
    tsSystem = timestampSystem;
}

}  // namespace vnt
