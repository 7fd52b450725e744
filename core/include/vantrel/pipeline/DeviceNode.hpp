#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "vantrel/device/RunnableNode.hpp"
#include "vantrel/pipeline/Properties.hpp"
#include "vantrel/pipeline/ThreadedNode.hpp"

namespace vnt {

/// Marks a device node that can also run on the host (without a device).
class HostRunnable {
   public:
    virtual ~HostRunnable();
};

/**
 * A threaded node that belongs to a device. It owns its properties (what is
 * sent to the device) and shares its device.
 *
 * Where it runs: a HostRunnable node runs on the host when it has no device
 * or its run-on-host flag is set; every other device node runs on its device. Either way its work is one function,
 * runHostImplementation(), on a thread of the node's own: the pipeline starts
 * host nodes, the device starts its nodes (an emulated device runs them on
 * its own behalf, with links to and from the host carried over XLink
 * streams). A node without a host implementation cannot be run by an
 * emulated device; starting a pipeline that needs that fails naming the node.
 */
class DeviceNode : public ThreadedNode, public RunnableNode {
   public:
    DeviceNode();
    /// A node for `device` with these properties (taken over).
    DeviceNode(std::shared_ptr<Device> device, std::unique_ptr<Properties> properties);
    ~DeviceNode() override;

    /// Get device for this node
    std::shared_ptr<Device> getDevice() const;
    /// Sets the device this node belongs to
    void setDevice(std::shared_ptr<Device> device);

    /// The node's properties: on the node's own thread while it runs, the copy taken when it started (settings
    /// changed meanwhile by other threads apply from the next start); elsewhere the record itself.
    virtual const Properties& getProperties() const;
    virtual Properties& getProperties();

    /// The node's work, wherever it runs (see runHostImplementation).
    void run() override;
    /// For a HostRunnable node: true without a device or with the run-on-host flag set. Others never run on the host.
    bool runOnHost() const override;
    /**
     * Whether the node has an implementation that runs outside real device
     * firmware (on the host, or on an emulated device). By default the nodes
     * that are HostRunnable have one.
     */
    bool hasHostImplementation() const override;
    /// Makes a HostRunnable node run on the host (or, with false, on its device when it has one).
    void setRunOnHost(bool runOnHost);

    void setLogLevel(LogLevel level) override;
    LogLevel getLogLevel() const override;

    // How the device that runs the node sees it.
    std::string runnableName() const override { return getName(); }
    std::int64_t runnableId() const override { return id; }
    void startRunning(std::shared_ptr<RunnableNode> self) override;
    void stopRunning() override { requestStop(); }

   protected:
    /**
     * The node's work, run on the node's own thread wherever the node runs.
     * Nodes with a host implementation override it (and loop on mainLoop());
     * the default has nothing to do.
     */
    virtual void runHostImplementation() {}
    /// Whether the node runs on its device (not on the host).
    bool runsOnDevice() const { return !runOnHost(); }
    void setProperties(std::unique_ptr<Properties> properties);

   private:
    std::unique_ptr<Properties> propertiesHolder;
    // Taken under settingsMutex() when run() starts; read only by the running thread.
    std::unique_ptr<Properties> runningProperties;
    std::shared_ptr<Device> device;
    bool runOnHostRequested = false;
};

/// A device node made of subnodes.
class DeviceNodeGroup : public DeviceNode {
   public:
    using DeviceNode::DeviceNode;
    ~DeviceNodeGroup() override;
    /// A group has no work of its own; its subnodes run where they run.
    bool hasHostImplementation() const override { return true; }
};

/// A node made of subnodes, with no work of its own.
class NodeGroup : public Node {
   public:
    ~NodeGroup() override;
};

/**
 * Gives a device node class its name, its built-in answer and typed access to
 * its properties (`Props`, derived from Properties, default-constructed).
 */
template <class Base, class Derived, class Props>
class DeviceNodeCRTP : public Base {
   public:
    using Properties = Props;

    DeviceNodeCRTP() : Base() { this->setProperties(std::make_unique<Props>()); }
    explicit DeviceNodeCRTP(std::shared_ptr<Device> device) : DeviceNodeCRTP() { this->setDevice(std::move(device)); }

    const char* getName() const override { return Derived::NAME; }
    bool isBuiltInNode() const override { return true; }

    /// The node's properties.
    Props& properties() { return static_cast<Props&>(this->getProperties()); }
    const Props& properties() const { return static_cast<const Props&>(this->getProperties()); }
};

}  // namespace vnt
