/*
 * Turns pipeline events into JSON metadata for transport and into one line of text for people. The
 * metadata carries the enums as integers, while str() goes through the toString overloads to print
 * their names.
 */
#include "vantrel/messages/PipelineEvent.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace vnt {

PipelineEvent::~PipelineEvent() = default;

const char* toString(PipelineEvent::Type type) {
    switch(type) {
        case PipelineEvent::Type::CUSTOM:
            return "CUSTOM";
        case PipelineEvent::Type::LOOP:
            return "LOOP";
        case PipelineEvent::Type::INPUT:
            return "INPUT";
        case PipelineEvent::Type::OUTPUT:
            return "OUTPUT";
        case PipelineEvent::Type::INPUT_BLOCK:
            return "INPUT_BLOCK";
        case PipelineEvent::Type::OUTPUT_BLOCK:
            return "OUTPUT_BLOCK";
    }
    // Reached only when the value matches no enumerator, for example one cast from an integer.
    return "UNKNOWN";
}

const char* toString(PipelineEvent::Interval interval) {
    switch(interval) {
        case PipelineEvent::Interval::NONE:
            return "NONE";
        case PipelineEvent::Interval::START:
            return "START";
        case PipelineEvent::Interval::END:
            return "END";
    }
    return "UNKNOWN";
}

const char* toString(PipelineEvent::Status status) {
    switch(status) {
        case PipelineEvent::Status::SUCCESS:
            return "SUCCESS";
        case PipelineEvent::Status::BLOCKED:
            return "BLOCKED";
        case PipelineEvent::Status::CANCELLED:
            return "CANCELLED";
    }
    return "UNKNOWN";
}

void PipelineEvent::serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const {
    nlohmann::json j = nlohmann::json::object();
    // The shared fields go in first, so the event's own keys below are the last ones written.
    writeMetadata(j);
    j["nodeId"] = nodeId;
    j["status"] = static_cast<std::int32_t>(status);
    // An absent size is stored as an explicit null, so the key is present either way and null
    // stays distinct from a size of 0.
    j["queueSize"] = queueSize ? nlohmann::json(*queueSize) : nlohmann::json(nullptr);
    j["interval"] = static_cast<std::int32_t>(interval);
    j["type"] = static_cast<std::int32_t>(type);
    j["source"] = source;
    // dump() throws if source is not valid UTF-8. The outputs are assigned only afterwards, so in
    // that case metadata and datatype keep their old contents.
    const std::string text = j.dump();
    metadata.assign(text.begin(), text.end());
    datatype = getDatatype();
}

std::string PipelineEvent::str() const {
    return fmt::format("PipelineEvent(type={}, interval={}, status={}, nodeId={}, source='{}', queueSize={}, sequenceNum={})",
                       toString(type),
                       toString(interval),
                       toString(status),
                       nodeId,
                       source,
                       queueSize ? std::to_string(*queueSize) : std::string("None"),
                       sequenceNum);
}

}  // namespace vnt
