/*
 * Serialises a calibration command and a calibration result, and builds a handler from the
 * result's graph. The metadata is a summary: the command is reduced to its index and the graph to
 * its size.
 */
#include <nlohmann/json.hpp>

#include "vantrel/messages/beta/MultiDeviceCalibrationControl.hpp"
#include "vantrel/messages/beta/MultiDeviceCalibrationResult.hpp"

namespace vnt::beta {

MultiDeviceCalibrationControl::~MultiDeviceCalibrationControl() = default;

void MultiDeviceCalibrationControl::serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const {
    serializeFields(metadata, datatype, [&](nlohmann::json& j) {
        j["command"] = command.index();
    });
}

MultiDeviceCalibrationResult::~MultiDeviceCalibrationResult() = default;

// The graphEdges key is left out when no graph is set, while a graph that is set but empty writes
// 0.
void MultiDeviceCalibrationResult::serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const {
    const auto guard = lock();
    nlohmann::json j = nlohmann::json::object();
    writeMetadata(j);
    // The edges themselves travel with the message object; the metadata says how many there are.
    if(graph) j["graphEdges"] = graph->size();
    j["passed"] = passed;
    j["dataConfidence"] = dataConfidence;
    j["sampsonError"] = sampsonError;
    j["info"] = info;
    // The replace handler swaps invalid UTF-8 for the replacement character; the default would
    // throw if info held such bytes.
    const std::string text = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    metadata.assign(text.begin(), text.end());
    datatype = getDatatype();
}

std::optional<MultiDeviceCalibrationHandler> MultiDeviceCalibrationResult::getHandler() const {
    std::optional<std::vector<MultiDeviceExtrinsics>> copy;
    {
        const auto guard = lock();
        copy = graph;
    }
    // No graph means no handler, which callers must check for. The handler is built from the copy,
    // after the lock is released.
    if(!copy) return std::nullopt;
    return MultiDeviceCalibrationHandler(std::move(*copy));
}

}  // namespace vnt::beta
