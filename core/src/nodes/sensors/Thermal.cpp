#include "vantrel/nodes/sensors/Thermal.hpp"

#include <cmath>
#include <stdexcept>
#include <utility>

#include <fmt/format.h>

#include "vantrel/nodes/sensors/SensorPresence.hpp"

namespace vnt::node {

Thermal::Thermal(std::shared_ptr<Device> device) : DeviceNodeCRTP(std::move(device)) {}

Thermal::~Thermal() = default;

Thermal& Thermal::build(CameraBoardSocket boardSocket, float fps) {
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

}  // namespace vnt::node
