/*
 * Adds the gate's fields to the Buffer metadata through serializeFields, which holds the message
 * lock while the callback reads them.
 */
#include "vantrel/messages/GateControl.hpp"

#include <nlohmann/json.hpp>

namespace vnt {

GateControl::~GateControl() = default;

void GateControl::serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const {
    serializeFields(metadata, datatype, [&](nlohmann::json& j) {
        j["open"] = open;
        j["numMessages"] = numMessages;
        j["fps"] = fps;
    });
}

}  // namespace vnt
