/*
 * Holds the settings of a node that cannot be started here: the setters store GPIO lists in the
 * node's properties, but buildStage1() throws in every case, so no streaming follows.
 */
#include "vantrel/nodes/media/UVC.hpp"

#include <stdexcept>

#include <fmt/format.h>

#include "vantrel/device/Device.hpp"

namespace vnt::node {

UVC::UVC(std::shared_ptr<Device> device) : DeviceNodeCRTP(std::move(device)) {}
UVC::~UVC() = default;

// Replaces the whole list; entries of an earlier call are not merged.
void UVC::setGpiosOnInit(std::unordered_map<std::int32_t, std::int32_t> list) {
    properties().gpioInit = std::move(list);
}
void UVC::setGpiosOnStreamOn(std::unordered_map<std::int32_t, std::int32_t> list) {
    properties().gpioStreamOn = std::move(list);
}
void UVC::setGpiosOnStreamOff(std::unordered_map<std::int32_t, std::int32_t> list) {
    properties().gpioStreamOff = std::move(list);
}

void UVC::buildStage1() {
    // May be null; the message then names "(none)".
    const auto device = getDevice();
    throw std::runtime_error(fmt::format("Node 'UVC' (id {}) cannot run on device {}: it streams through the device's USB video gadget, which this device does not have",
                                         id, device ? device->getDeviceInfo().name : std::string("(none)")));
}

}  // namespace vnt::node
