#pragma once

#include <cstdint>
#include <memory>

#include "vantrel/messages/Buffer.hpp"

namespace vnt {

/// Control message of the gate: whether it lets messages through, for how
/// many messages and at what rate.
class GateControl : public Buffer {
   public:
    /// An open gate without a count or rate limit.
    GateControl() = default;
    GateControl(bool open, std::int32_t numMessages, std::int32_t fps) : open(open), numMessages(numMessages), fps(fps) {}
    ~GateControl() override;

    DatatypeEnum getDatatype() const override { return DatatypeEnum::GateControl; }
    void serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const override;

    /// A gate that lets `numMessages` messages through (-1: no limit) at `fps` (-1: not set).
    static std::shared_ptr<GateControl> openGate(std::int32_t numMessages, std::int32_t fps = -1) {
        auto control = std::make_shared<GateControl>();
        control->open = true;
        control->numMessages = numMessages;
        control->fps = fps;
        return control;
    }
    /// A gate that lets every message through.
    static std::shared_ptr<GateControl> openGate() { return openGate(-1, -1); }
    /// A gate that lets nothing through.
    static std::shared_ptr<GateControl> closeGate() {
        auto control = std::make_shared<GateControl>();
        control->open = false;
        control->numMessages = -1;
        control->fps = -1;
        return control;
    }

    bool open = true;
    std::int32_t numMessages = -1;
    std::int32_t fps = -1;
};

}  // namespace vnt
