/*
 * Runs one emulated sensor and sends its frames, uncropped and at the sensor's full rate, to
 * `out`.
 */
#include "vantrel/nodes/camera/HostCamera.hpp"

#include "vantrel/nodes/camera/SensorEmulation.hpp"

namespace vnt {
namespace node {

HostCamera::HostCamera() = default;
HostCamera::~HostCamera() = default;

void HostCamera::run() {
    camera::SensorSpec sensor;
    sensor.socket = CameraBoardSocket::AUTO;
    sensor.width = WIDTH;
    sensor.height = HEIGHT;
    sensor.fps = FPS;
    sensor.label = "host camera";
    camera::StreamSpec stream;
    stream.output = &out;
    stream.width = WIDTH;
    stream.height = HEIGHT;
    stream.type = FrameType::BGR888i;
    stream.fps = FPS;
    camera::SensorEmulation emulation(sensor, {stream});
    // Without a control input the loop just sleeps until each frame is due; mainLoop() is asked
    // before and after that wait.
    emulation.run(nullptr, [this] { return mainLoop(); });
}

}  // namespace node
}  // namespace vnt
