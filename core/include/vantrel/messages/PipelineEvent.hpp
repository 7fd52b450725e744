#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "vantrel/messages/Buffer.hpp"

namespace vnt {

/// Pipeline event message: an event of a node (a loop, a get from its
/// inputs, a send to its outputs, a custom block), the start or the end of
/// an interval, with its outcome.
class PipelineEvent : public Buffer {
   public:
    enum class Type : std::int32_t {
        CUSTOM = 0,
        LOOP = 1,
        INPUT = 2,
        OUTPUT = 3,
        INPUT_BLOCK = 4,
        OUTPUT_BLOCK = 5,
    };
    enum class Interval : std::int32_t { NONE = 0,
                                         START = 1,
                                         END = 2 };
    enum class Status : std::int32_t { SUCCESS = 0,
                                       BLOCKED = -1,
                                       CANCELLED = -2 };

    PipelineEvent() = default;
    ~PipelineEvent() override;

    DatatypeEnum getDatatype() const override { return DatatypeEnum::PipelineEvent; }
    void serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const override;

    /// Text form: type, interval, status, node, source and queue size.
    std::string str() const;

    std::int64_t nodeId = -1;
    Status status = Status::SUCCESS;
    std::optional<std::uint32_t> queueSize;
    Interval interval = Interval::NONE;
    Type type = Type::CUSTOM;
    std::string source;
};

const char* toString(PipelineEvent::Type type);
const char* toString(PipelineEvent::Interval interval);
const char* toString(PipelineEvent::Status status);

}  // namespace vnt
