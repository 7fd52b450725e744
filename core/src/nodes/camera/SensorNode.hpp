#pragma once

// The sensor set-up ColorCamera and MonoCamera share (same properties fields,
// same control and event endpoints): written once here, for their two
// sources only.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "vantrel/nodes/camera/SensorEmulation.hpp"

namespace vnt::camera {

/// The sensor of `node` at the given size: its socket (AUTO: `autoSocket`) must hold a camera of the device it runs on.
template <class CameraNode>
SensorSpec nodeSensor(const CameraNode& node, CameraBoardSocket autoSocket, std::uint32_t width, std::uint32_t height, bool color) {
    const auto& props = node.properties();
    const CameraBoardSocket socket = props.boardSocket == CameraBoardSocket::AUTO ? autoSocket : props.boardSocket;
    const auto device = node.getDevice();
    if(device) connectedCamera(*device, socket);
    return emulatedSensor(device.get(), socket, width, height, props.fps, color, props.imageOrientation);
}

/**
 * Runs `node`'s sensor on its thread until `keepGoing` says so: `streams`, and
 * metadata-only start-of-frame events on `frameEvent` when the event filter
 * names READOUT_START; the properties' initial control applies first, then
 * the node's own.
 */
template <class CameraNode>
void runNodeSensor(CameraNode& node, const SensorSpec& sensor, std::vector<StreamSpec> streams, const std::function<bool()>& keepGoing) {
    const auto& props = node.properties();
    if(std::find(props.eventFilter.begin(), props.eventFilter.end(), FrameEvent::READOUT_START) != props.eventFilter.end()) {
        StreamSpec event;
        event.output = &node.frameEvent;
        event.width = 0;
        event.height = 0;
        event.type = FrameType::NONE;
        event.fps = sensor.fps;
        event.eventOnly = true;
        streams.push_back(event);
    }
    SensorState state;
    state.apply(props.initialControl);
    state.apply(node.initialControl);
    SensorEmulation emulation(sensor, std::move(streams), state);
    emulation.run(&node.inputControl, keepGoing);
}

}  // namespace vnt::camera
