#pragma once

#include "vantrel/core/common/CameraBoardSocket.hpp"
#include "vantrel/pipeline/DeviceNode.hpp"

namespace vnt::node {

/**
 * Checks that the node's device has a sensor of `type` on `socket` (any
 * socket for AUTO), before the pipeline starts anything.
 *
 * @throws std::runtime_error naming the node, the device and the missing
 *         sensor, e.g. "Node 'Thermal' (id 3) cannot run on device
 *         emulated-1: the device has no thermal sensor"
 */
void requireSensor(const DeviceNode& node, CameraBoardSocket socket, CameraSensorType type);

}  // namespace vnt::node
