#include "vantrel/messages/GateControl.hpp"

#include <nlohmann/json.hpp>

namespace vnt {

GateControl::~GateControl() = default;

void GateControl::serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const {
    const auto guard = lock();
    nlohmann::json j = nlohmann::json::object();
    writeMetadata(j);
    j["open"] = open;
    j["numMessages"] = numMessages;
    j["fps"] = fps;
    const std::string text = j.dump();
    metadata.assign(text.begin(), text.end());
    datatype = getDatatype();
}

}  // namespace vnt
