#include "vantrel/nodes/camera/MonoCamera.hpp"

#include <algorithm>
#include <stdexcept>

#include "vantrel/nodes/camera/SensorEmulation.hpp"

namespace vnt {

std::pair<std::int32_t, std::int32_t> sensorResolutionSize(MonoCameraProperties::SensorResolution resolution) {
    using R = MonoCameraProperties::SensorResolution;
    switch(resolution) {
        case R::THE_720_P: return {1280, 720};
        case R::THE_800_P: return {1280, 800};
        case R::THE_400_P: return {640, 400};
        case R::THE_480_P: return {640, 480};
        case R::THE_1200_P: return {1920, 1200};
        case R::THE_4000X3000: return {4000, 3000};
        case R::THE_4224X3136: return {4224, 3136};
    }
    throw std::invalid_argument("Unknown MonoCamera sensor resolution " + std::to_string(static_cast<int>(resolution)));
}

namespace node {

MonoCamera::MonoCamera() = default;
MonoCamera::MonoCamera(std::shared_ptr<Device> device) : DeviceNodeCRTP(std::move(device)) {}
MonoCamera::~MonoCamera() = default;

void MonoCamera::setNumFramesPool(int num) {
    properties().numFramesPool = num;
}
int MonoCamera::getNumFramesPool() const {
    return properties().numFramesPool;
}

void MonoCamera::runHostImplementation() {
    const auto& props = properties();
    const CameraBoardSocket socket = props.boardSocket == CameraBoardSocket::AUTO ? CameraBoardSocket::CAM_B : props.boardSocket;
    // The socket must hold a camera of the device the node runs on.
    if(const auto device = getDevice()) camera::connectedCamera(*device, socket);
    const camera::SensorSpec sensor = camera::emulatedSensor(getDevice().get(),
                                                             socket,
                                                             static_cast<std::uint32_t>(getResolutionWidth()),
                                                             static_cast<std::uint32_t>(getResolutionHeight()),
                                                             props.fps,
                                                             false,
                                                             props.imageOrientation);

    std::vector<camera::StreamSpec> streams;
    for(auto [output, type] : {std::pair{&out, FrameType::GRAY8}, std::pair{&raw, FrameType::RAW10}}) {
        camera::StreamSpec spec;
        spec.output = output;
        spec.width = sensor.width;
        spec.height = sensor.height;
        spec.type = type;
        spec.fps = sensor.fps;
        streams.push_back(spec);
    }
    if(std::find(props.eventFilter.begin(), props.eventFilter.end(), FrameEvent::READOUT_START) != props.eventFilter.end()) {
        camera::StreamSpec event;
        event.output = &frameEvent;
        event.type = FrameType::NONE;
        event.fps = sensor.fps;
        event.eventOnly = true;
        streams.push_back(event);
    }
    camera::SensorState state;
    state.apply(props.initialControl);
    state.apply(initialControl);
    camera::SensorEmulation emulation(sensor, std::move(streams), state);
    emulation.run(&inputControl, [this] { return mainLoop(); });
}

}  // namespace node
}  // namespace vnt
