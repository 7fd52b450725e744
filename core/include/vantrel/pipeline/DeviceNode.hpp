#pragma once

#include <memory>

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
 * sent to the device) and shares its device. A device node runs on its
 * device; one that is HostRunnable runs on the host when it has no device
 * or is told to.
 */
class DeviceNode : public ThreadedNode {
   public:
    DeviceNode();
    /// A node for `device` with these properties (taken over).
    DeviceNode(std::shared_ptr<Device> device, std::unique_ptr<Properties> properties);
    ~DeviceNode() override;

    /// Get device for this node
    std::shared_ptr<Device> getDevice() const;
    /// Sets the device this node belongs to
    void setDevice(std::shared_ptr<Device> device);

    /// The node's properties.
    virtual const Properties& getProperties() const;
    virtual Properties& getProperties();

    /// Device nodes have no host work unless they are HostRunnable and run on the host.
    void run() override;
    bool runOnHost() const override;
    /// Makes a HostRunnable node run on the host (or, with false, on its device when it has one).
    void setRunOnHost(bool runOnHost);

    void setLogLevel(LogLevel level) override;
    LogLevel getLogLevel() const override;

   protected:
    /// The host work of a HostRunnable node.
    virtual void runOnHostThread() {}
    void setProperties(std::unique_ptr<Properties> properties);

   private:
    std::unique_ptr<Properties> propertiesHolder;
    std::shared_ptr<Device> device;
    bool runOnHostRequested = false;
};

/// A device node made of subnodes.
class DeviceNodeGroup : public DeviceNode {
   public:
    using DeviceNode::DeviceNode;
    ~DeviceNodeGroup() override;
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
