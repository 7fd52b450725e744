// The dynamic- and auto-calibration nodes: their configuration, and the build
// step that refuses to run them (their recalibration is not written yet).

#include <stdexcept>
#include <utility>

#include <fmt/format.h>

#include "vantrel/nodes/camera/AutoCalibration.hpp"
#include "vantrel/nodes/camera/DynamicCalibration.hpp"

namespace vnt::node {
namespace calibration_nodes {

[[noreturn]] void refuseToRun(const Node& node, const char* what) {
    throw std::runtime_error(fmt::format("Node '{}' (id {}) cannot run: {} is not available in this library", node.getName(), node.id, what));
}

}  // namespace calibration_nodes

DynamicCalibration::~DynamicCalibration() = default;

void DynamicCalibration::setWorldConstraints(const WorldConstraints& constraints) {
    constraints.validate();
    std::lock_guard lock(constraintsMutex);
    worldConstraints = constraints;
}

void DynamicCalibration::setWorldConstraintsFromJson(const std::string& json) {
    setWorldConstraints(WorldConstraints::fromJsonString(json));
}

void DynamicCalibration::setWorldConstraintsFromFile(const std::filesystem::path& path) {
    setWorldConstraints(WorldConstraints::fromFile(path));
}

void DynamicCalibration::clearWorldConstraints() {
    std::lock_guard lock(constraintsMutex);
    worldConstraints.reset();
}

std::optional<WorldConstraints> DynamicCalibration::getWorldConstraints() const {
    std::lock_guard lock(constraintsMutex);
    return worldConstraints;
}

void DynamicCalibration::buildStage1() {
    calibration_nodes::refuseToRun(*this, "dynamic stereo recalibration");
}

AutoCalibration::~AutoCalibration() = default;

AutoCalibration& AutoCalibration::build(const std::shared_ptr<Camera>& cameraLeft, const std::shared_ptr<Camera>& cameraRight) {
    if(!cameraLeft || !cameraRight) throw std::invalid_argument("AutoCalibration.build needs two Camera nodes");
    cameraLeft->requestFullResolutionOutput()->link(sync->inputs["left"]);
    cameraRight->requestFullResolutionOutput()->link(sync->inputs["right"]);
    return *this;
}

std::shared_ptr<AutoCalibrationConfig> AutoCalibration::getInitialConfig() const {
    std::lock_guard lock(configMutex);
    return initialConfig;
}

void AutoCalibration::setInitialConfig(std::shared_ptr<AutoCalibrationConfig> config) {
    if(!config) throw std::invalid_argument("AutoCalibration needs a configuration, not None");
    std::lock_guard lock(configMutex);
    initialConfig = std::move(config);
}

void AutoCalibration::setWorldConstraints(const WorldConstraints& constraints) {
    dynamicCalibration->setWorldConstraints(constraints);
}

void AutoCalibration::setWorldConstraintsFromJson(const std::string& json) {
    dynamicCalibration->setWorldConstraintsFromJson(json);
}

void AutoCalibration::setWorldConstraintsFromFile(const std::filesystem::path& path) {
    dynamicCalibration->setWorldConstraintsFromFile(path);
}

void AutoCalibration::clearWorldConstraints() {
    dynamicCalibration->clearWorldConstraints();
}

std::optional<WorldConstraints> AutoCalibration::getWorldConstraints() const {
    return dynamicCalibration->getWorldConstraints();
}

void AutoCalibration::buildStage1() {
    calibration_nodes::refuseToRun(*this, "automatic stereo recalibration");
}

}  // namespace vnt::node
