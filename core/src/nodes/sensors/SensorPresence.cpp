/*
 * Lets a sensor node refuse a device that cannot serve it. The connected cameras are searched for
 * one that sits on the wanted socket and lists the wanted type among its supported types; the
 * first match ends the search quietly, and finding none ends in a std::runtime_error worded for
 * the user.
 */
#include "vantrel/nodes/sensors/SensorPresence.hpp"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

#include "vantrel/device/Device.hpp"

namespace vnt::node {

namespace {

const char* sensorWord(CameraSensorType type) {
    switch(type) {
        case CameraSensorType::THERMAL:
            return "thermal";
        case CameraSensorType::TOF:
            return "time-of-flight";
        case CameraSensorType::COLOR:
            return "colour";
        case CameraSensorType::MONO:
            return "mono";
        case CameraSensorType::AUTO:
            break;
    }
    return "matching";
}

}  // namespace

void requireSensor(const DeviceNode& node, CameraBoardSocket socket, CameraSensorType type) {
    const auto device = node.getDevice();
    if(!device) return;  // without a device the node runs nowhere; the pipeline says so
    for(const auto& camera : device->getConnectedCameraFeatures()) {
        // AUTO lets a camera on any socket count; a named socket skips the others, even ones with
        // the right type.
        if(socket != CameraBoardSocket::AUTO && camera.socket != socket) continue;
        if(std::find(camera.supportedTypes.begin(), camera.supportedTypes.end(), type) != camera.supportedTypes.end()) return;
    }
    const std::string where = socket == CameraBoardSocket::AUTO ? "" : " on socket " + toString(socket);
    throw std::runtime_error(fmt::format("Node '{}' (id {}) cannot run on device {}: the device has no {} sensor{}", node.getName(), node.id,
                                         device->getDeviceInfo().name, sensorWord(type), where));
}

}  // namespace vnt::node
