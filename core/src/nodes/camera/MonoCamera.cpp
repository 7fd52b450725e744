/*
 * Maps sensor resolution settings to pixel sizes and runs the node on the host as one sensor
 * feeding two streams. runHostImplementation() first obtains the sensor description, derives a
 * GRAY8 and a RAW10 stream from it, then passes both to runNodeSensor() with mainLoop() as the
 * callback.
 */
#include "vantrel/nodes/camera/MonoCamera.hpp"

#include <stdexcept>

#include "nodes/camera/SensorNode.hpp"

namespace vnt {

// Width first, then height: the _P names carry only the height, so THE_400_P gives 640 x 400.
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
    // The switch has no default, so a value cast from outside the enum ends here instead of
    // yielding a size.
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
    const camera::SensorSpec sensor = camera::nodeSensor(*this,
                                                         CameraBoardSocket::CAM_B,
                                                         static_cast<std::uint32_t>(getResolutionWidth()),
                                                         static_cast<std::uint32_t>(getResolutionHeight()),
                                                         false);
    std::vector<camera::StreamSpec> streams;
    for(auto [output, type] : {std::pair{&out, FrameType::GRAY8}, std::pair{&raw, FrameType::RAW10}}) {
        camera::StreamSpec spec;
        spec.output = output;
        // Size and rate are read back from the sensor description, so both streams match it and
        // need no crop or scaling.
        spec.width = sensor.width;
        spec.height = sensor.height;
        spec.type = type;
        spec.fps = sensor.fps;
        streams.push_back(spec);
    }
    camera::runNodeSensor(*this, sensor, std::move(streams), [this] { return mainLoop(); });
}

}  // namespace node
}  // namespace vnt
