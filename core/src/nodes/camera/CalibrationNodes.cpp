// The dynamic- and auto-calibration nodes: construction and configuration.

#include <stdexcept>
#include <utility>

#include "vantrel/nodes/camera/AutoCalibration.hpp"
#include "vantrel/nodes/camera/DynamicCalibration.hpp"

namespace vnt::node {
DynamicCalibration::DynamicCalibration() {
    // Both constructors have to make this link, since it is what brings the synchronized image
    // sets to this node.
    if(sync) sync->out.link(inSync);
}

DynamicCalibration::DynamicCalibration(std::shared_ptr<Device> device) : DeviceNodeCRTP(std::move(device)) {
    if(sync) sync->out.link(inSync);
}

DynamicCalibration::~DynamicCalibration() = default;

// Validation comes before the lock: constraints that are refused with an exception leave the
// earlier ones in force.
void DynamicCalibration::setWorldConstraints(const WorldConstraints& constraints) {
    constraints.validate();
    std::lock_guard lock(constraintsMutex);
    worldConstraints = constraints;
}

void DynamicCalibration::setWorldConstraintsFromJson(const std::string& json) {
    // Goes through setWorldConstraints, so parsed constraints get the same validation and locking.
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
    // The copy is made while the lock is held, so the caller can use it without the mutex.
    return worldConstraints;
}

AutoCalibration::AutoCalibration() {
    wire();
}

AutoCalibration::AutoCalibration(std::shared_ptr<Device> device) : DeviceNodeCRTP(std::move(device)) {
    wire();
}

AutoCalibration::~AutoCalibration() = default;

// Called by both constructors. If a subnode is missing, no link at all is made.
void AutoCalibration::wire() {
    if(!sync || !gate || !dynamicCalibration) return;
    // The gate starts closed; a calibration cycle opens it when it wants image sets and closes it
    // again afterwards.
    gate->initialConfig = std::make_shared<GateControl>(false, -1, -1);
    gate->properties().initialConfig = GateControl(false, -1, -1);
    // The recalibration keeps the latest set (its input holds one); the gate tells this node when, during a cycle, a fresh one has come.
    sync->out.link(dynamicCalibration->inSync);
    sync->out.link(gate->input);
    gate->output.link(gateOutput);
    // Commands go out on one queue and each kind of reply returns on its own, so the cycle can
    // wait for a result, metrics or coverage separately.
    gateControlQueue.link(gate->inputControl);
    dynamicCalibrationCommandQueue.link(dynamicCalibration->inputControl);
    dynamicCalibration->calibrationOutput.link(dynamicCalibrationQueue);
    dynamicCalibration->metricsOutput.link(metricsQueue);
    dynamicCalibration->coverageOutput.link(coverageQueue);
}

// The subnodes must run on the same side as this node, so the choice is passed on to each that
// exists.
void AutoCalibration::setRunOnHost(bool runOnHost) {
    DeviceNode::setRunOnHost(runOnHost);
    for(DeviceNode* child : {static_cast<DeviceNode*>(dynamicCalibration.get().get()), static_cast<DeviceNode*>(sync.get().get()), static_cast<DeviceNode*>(gate.get().get())}) {
        if(child == nullptr) continue;
        // Each subnode's settings under its own lock, as its own methods change them.
        const auto settings = child->lockSettings();
        child->setRunOnHost(runOnHost);
    }
}

AutoCalibration& AutoCalibration::build(const std::shared_ptr<Camera>& cameraLeft, const std::shared_ptr<Camera>& cameraRight) {
    if(!cameraLeft || !cameraRight) throw std::invalid_argument("AutoCalibration.build needs two Camera nodes");
    // Both cameras must already be built, because requestFullResolutionOutput throws otherwise.
    // Without further arguments it picks a mode of at most 20 million pixels.
    cameraLeft->requestFullResolutionOutput()->link(sync->inputs["left"]);
    cameraRight->requestFullResolutionOutput()->link(sync->inputs["right"]);
    return *this;
}

// The mutex guards only the pointer. The configuration it points to has its own lock, which must
// be held while reading it, as the calibration loop does when it takes its copy.
std::shared_ptr<AutoCalibrationConfig> AutoCalibration::getInitialConfig() const {
    std::lock_guard lock(configMutex);
    return initialConfig;
}

void AutoCalibration::setInitialConfig(std::shared_ptr<AutoCalibrationConfig> config) {
    // Refusing null here lets the calibration loop lock and copy the configuration without a test.
    if(!config) throw std::invalid_argument("AutoCalibration needs a configuration, not None");
    std::lock_guard lock(configMutex);
    initialConfig = std::move(config);
}

void AutoCalibration::setWorldConstraints(const WorldConstraints& constraints) {
    // The subnode's settings lock is taken first and its constraints mutex inside the call; the
    // other constraint methods keep the same order.
    const auto settings = dynamicCalibration->lockSettings();
    dynamicCalibration->setWorldConstraints(constraints);
}

void AutoCalibration::setWorldConstraintsFromJson(const std::string& json) {
    const auto settings = dynamicCalibration->lockSettings();
    dynamicCalibration->setWorldConstraintsFromJson(json);
}

void AutoCalibration::setWorldConstraintsFromFile(const std::filesystem::path& path) {
    const auto settings = dynamicCalibration->lockSettings();
    dynamicCalibration->setWorldConstraintsFromFile(path);
}

void AutoCalibration::clearWorldConstraints() {
    const auto settings = dynamicCalibration->lockSettings();
    dynamicCalibration->clearWorldConstraints();
}

std::optional<WorldConstraints> AutoCalibration::getWorldConstraints() const {
    const auto settings = dynamicCalibration->lockSettings();
    return dynamicCalibration->getWorldConstraints();
}

}  // namespace vnt::node
