/*
 * Emulates a thermal camera on the host: the scene is traced once at start, and the loop then
 * turns it into one temperature frame and one grey frame per frame time, both with the same
 * sequence number and timestamp. Configuration messages wake the loop early and take effect from
 * the next frame. `previous` carries the temporal filter's running mean from frame to frame, so it
 * lives outside the loop.
 */
#include "vantrel/nodes/sensors/Thermal.hpp"

#include <cmath>
#include <stdexcept>
#include <utility>

#include <fmt/format.h>

#include "nodes/sensors/SensorModels.hpp"
#include "vantrel/device/Device.hpp"
#include "vantrel/messages/image/ImgFrame.hpp"
#include "vantrel/nodes/sensors/SensorPresence.hpp"

namespace vnt::node {

Thermal::Thermal(std::shared_ptr<Device> device) : DeviceNodeCRTP(std::move(device)) {}

Thermal::~Thermal() = default;

Thermal& Thermal::build(CameraBoardSocket boardSocket, float fps) {
    // setFps comes first, so a rejected rate leaves the socket unchanged.
    setFps(fps);
    properties().boardSocket = boardSocket;
    return *this;
}

void Thermal::setFps(float fps) {
    if(!std::isfinite(fps) || fps <= 0.0f) throw std::invalid_argument(fmt::format("Thermal frame rate must be finite and positive, got {}", fps));
    properties().fps = fps;
}

CameraBoardSocket Thermal::getBoardSocket() const {
    return properties().boardSocket;
}

void Thermal::buildStage1() {
    requireSensor(*this, properties().boardSocket, CameraSensorType::THERMAL);
}

void Thermal::runHostImplementation() {
    const auto device = getDevice();
    if(!device) throw std::runtime_error("Thermal: the node needs a device with a thermal sensor");
    const ThermalProperties props = properties();
    ThermalConfig config;
    {
        // The shared pointer keeps the settings alive while they are copied under their lock;
        // afterwards the loop works on its own copy.
        const std::shared_ptr<ThermalConfig> initial = shareSetting(initialConfig);
        const ThermalConfig& source = initial ? *initial : props.initialConfig;
        const auto guard = source.lock();
        config = source;
    }
    const sensor_model::Module module = sensor_model::findModule(*device, props.boardSocket, CameraSensorType::THERMAL, 50.0);
    // The scene does not move: its radiance is worked out once, its correction when the settings change.
    sensor_model::ThermalScene scene(camera::traceScene(module.width, module.height, module.view));
    // Seeded from the node id, so a node with the same id starts from the same noise sequence on
    // each run: id 2 gives 209461.
    std::mt19937 rng(static_cast<std::uint32_t>(id) * 104729U + 3U);
    sensor_model::FrameClock clock(std::min(props.fps, module.maxFps));
    cv::Mat previous;
    std::int64_t sequenceNum = 0;

    while(mainLoop()) {
        bool closed = false;
        const bool due = clock.wait(inputConfig, closed);
        if(closed) break;
        while(auto update = inputConfig.tryGet<ThermalConfig>()) {
            const auto guard = update->lock();
            config = *update;
        }
        // A configuration message alone draws no frame and uses no sequence number.
        if(!due) continue;
        const cv::Mat celsius = sensor_model::temperatures(scene, config, rng, previous);
        const auto timestamp = clock.frameTime();
        const auto frame = [&](const cv::Mat& image, ImgFrame::Type type) { return sensor_model::moduleFrame(module, image, type, sequenceNum, timestamp); };
        temperature.send(frame(celsius, ImgFrame::Type::GRAYF16));
        color.send(frame(sensor_model::thermalGrey(celsius, config), ImgFrame::Type::YUV422i));
        ++sequenceNum;
    }
}

}  // namespace vnt::node
