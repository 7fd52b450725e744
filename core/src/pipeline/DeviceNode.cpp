#include "vantrel/pipeline/DeviceNode.hpp"

#include <mutex>
#include <utility>

namespace vnt {

namespace {
// The device node whose run() this thread is in: its reads of the properties go to the running copy.
thread_local const DeviceNode* nodeRunningOnThisThread = nullptr;
}  // namespace

HostRunnable::~HostRunnable() = default;

DeviceNode::DeviceNode() = default;

DeviceNode::DeviceNode(std::shared_ptr<Device> device, std::unique_ptr<Properties> properties)
    : propertiesHolder(std::move(properties)), device(std::move(device)) {}

DeviceNode::~DeviceNode() {
    // The slot is cleared before the properties go.
    std::unique_ptr<Properties> properties = std::move(propertiesHolder);
    properties.reset();
    device.reset();
}

std::shared_ptr<Device> DeviceNode::getDevice() const {
    return device;
}

void DeviceNode::setDevice(std::shared_ptr<Device> newDevice) {
    device = std::move(newDevice);
    // Device subnodes belong to their parent's device, down to the last level.
    for(const auto& child : getAllNodes()) {
        if(auto* subnode = dynamic_cast<DeviceNode*>(child.get())) subnode->setDevice(device);
    }
}

const Properties& DeviceNode::getProperties() const {
    if(nodeRunningOnThisThread == this && runningProperties) return *runningProperties;
    if(!propertiesHolder) throw std::runtime_error(std::string("Node '") + getName() + "' has no properties");
    return *propertiesHolder;
}

Properties& DeviceNode::getProperties() {
    if(nodeRunningOnThisThread == this && runningProperties) return *runningProperties;
    if(!propertiesHolder) throw std::runtime_error(std::string("Node '") + getName() + "' has no properties");
    return *propertiesHolder;
}

void DeviceNode::setProperties(std::unique_ptr<Properties> properties) {
    propertiesHolder = std::move(properties);
}

bool DeviceNode::runOnHost() const {
    if(dynamic_cast<const HostRunnable*>(this) == nullptr) return false;
    return !device || runOnHostRequested;
}

void DeviceNode::setRunOnHost(bool value) {
    runOnHostRequested = value;
}

bool DeviceNode::hasHostImplementation() const {
    return dynamic_cast<const HostRunnable*>(this) != nullptr;
}

void DeviceNode::run() {
    {
        // Other threads may go on changing the record while the node runs; the node works from this copy.
        const std::lock_guard lock(settingsMutex());
        runningProperties = propertiesHolder ? propertiesHolder->clone() : nullptr;
    }
    struct RunningHere {
        explicit RunningHere(const DeviceNode* node) : previous(std::exchange(nodeRunningOnThisThread, node)) {}
        ~RunningHere() { nodeRunningOnThisThread = previous; }
        const DeviceNode* previous;
    } runningHere(this);
    runHostImplementation();
}

void DeviceNode::startRunning(std::shared_ptr<RunnableNode> self) {
    // Held as a Node: the alias shares the given owner.
    holdWhileRunning(std::shared_ptr<Node>(std::move(self), this));
    start();
}

void DeviceNode::setLogLevel(LogLevel level) {
    ThreadedNode::setLogLevel(level);
}

LogLevel DeviceNode::getLogLevel() const {
    return ThreadedNode::getLogLevel();
}

DeviceNodeGroup::~DeviceNodeGroup() = default;

NodeGroup::~NodeGroup() = default;

}  // namespace vnt
