#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "vantrel/pipeline/DeviceNode.hpp"
#include "vantrel/pipeline/Properties.hpp"

namespace vnt {

/// Properties for UVC node
struct UVCProperties : PropertiesSerializable<Properties, UVCProperties> {
    /// <gpio_number, value> list for GPIOs to set at init
    std::unordered_map<std::int32_t, std::int32_t> gpioInit;
    /// <gpio_number, value> list for GPIOs to set when streaming is enabled
    std::unordered_map<std::int32_t, std::int32_t> gpioStreamOn;
    /// <gpio_number, value> list for GPIOs to set when streaming is disabled
    std::unordered_map<std::int32_t, std::int32_t> gpioStreamOff;
};

namespace node {

/**
 * UVC (USB Video Class) node: streams the frames sent to its input to the
 * host as a USB camera, setting GPIOs at start-up and when streaming is
 * switched on or off. It needs the device's USB video gadget, which emulated
 * devices do not have: a pipeline with this node fails to start, naming it.
 */
class UVC : public DeviceNodeCRTP<DeviceNode, UVC, UVCProperties> {
   public:
    static constexpr const char* NAME = "UVC";

    explicit UVC(std::shared_ptr<Device> device);
    ~UVC() override;

    /// Input for image frames to be streamed over UVC. Default queue is blocking with size 8
    Input input{*this, {"in", "", true, 8, {{DatatypeEnum::Buffer, true}}, true}};

    void setGpiosOnInit(std::unordered_map<std::int32_t, std::int32_t> list);
    void setGpiosOnStreamOn(std::unordered_map<std::int32_t, std::int32_t> list);
    void setGpiosOnStreamOff(std::unordered_map<std::int32_t, std::int32_t> list);

    /// Refuses to build: no device here has a USB video gadget.
    void buildStage1() override;
};

}  // namespace node
}  // namespace vnt
