#pragma once

#include <memory>

#include "vantrel/pipeline/DeviceNode.hpp"
#include "vantrel/pipeline/Properties.hpp"

namespace vnt {

/// SystemLoggerProperties structure
struct SystemLoggerProperties : PropertiesSerializable<Properties, SystemLoggerProperties> {
    /// Rate at which the messages are going to be sent in hertz
    float rateHz = 1.0f;
};

namespace node {

/**
 * SystemLogger node. Send system information periodically.
 *
 * At the set rate it reads its device's memory use, CPU use and chip
 * temperatures and sends them as one message: SystemInformation for series 2
 * devices, SystemInformationZQV4 for series 4 ones. The first message goes
 * out right after the start. A device node; emulated devices run it.
 */
class SystemLogger : public DeviceNodeCRTP<DeviceNode, SystemLogger, SystemLoggerProperties> {
   public:
    static constexpr const char* NAME = "SystemLogger";

    explicit SystemLogger(std::shared_ptr<Device> device) : DeviceNodeCRTP(std::move(device)) {}
    ~SystemLogger() override;

    /**
     * Outputs SystemInformation[ZQV4] message that carries various system information
     * like memory and CPU usage, temperatures, ... For series 2 devices output
     * SystemInformation message, for series 4 devices output SystemInformationZQV4
     * message
     */
    Output out{*this, {"out", "", {{DatatypeEnum::SystemInformation, false}, {DatatypeEnum::SystemInformationZQV4, false}}}};

    /**
     * Specify logging rate, at which messages will be sent out
     * @param hz Sending rate in hertz (messages per second)
     * @throws std::invalid_argument when the rate is not positive and finite
     */
    void setRate(float hz);
    /// Gets logging rate, at which messages will be sent out
    float getRate();

    bool hasHostImplementation() const override { return true; }

   protected:
    void runHostImplementation() override;
};

}  // namespace node
}  // namespace vnt
