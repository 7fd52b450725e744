// Where nodes run, and the XLink bridges that carry links across a device
// boundary. A node runs on the host or on one device (DeviceNode::runOnHost);
// an output whose linked inputs or host queues are elsewhere sends through a
// bridge: on a device, an XLinkOut node writes a stream that an XLinkInHost
// node reads on the host; towards a device, an XLinkOutHost node writes a
// stream that an XLinkIn node reads on the device. One device reaches another
// through the host.
#include <fmt/format.h>

#include <algorithm>
#include <map>

#include "vantrel/device/Device.hpp"
#include "vantrel/pipeline/DeviceNode.hpp"
#include "vantrel/pipeline/Pipeline.hpp"
#include "vantrel/pipeline/PipelineControl.hpp"
#include "vantrel/pipeline/node/internal/XLinkBridges.hpp"

namespace vnt {

namespace {

using node::internal::XLinkIn;
using node::internal::XLinkInBridge;
using node::internal::XLinkInHost;
using node::internal::XLinkOut;
using node::internal::XLinkOutBridge;
using node::internal::XLinkOutHost;

/// Messages a stream holds in flight.
constexpr unsigned int STREAM_CAPACITY = 8;

/// The device a node runs on; null for the host.
std::shared_ptr<Device> deviceOf(const Node& node) {
    const auto* deviceNode = dynamic_cast<const DeviceNode*>(&node);
    if(deviceNode == nullptr || node.runOnHost()) return nullptr;
    return deviceNode->getDevice();
}

/// Every output of a node, map outputs included.
std::vector<Node::Output*> outputsOf(Node& node) {
    std::vector<Node::Output*> outputs = node.getOutputRefs();
    for(Node::OutputMap* map : node.getOutputMapRefs()) {
        for(auto& [key, output] : map->entries()) outputs.push_back(output.get());
    }
    return outputs;
}

std::string streamName(const Node& node, const Node::Output& output, const char* direction) {
    return fmt::format("__{}_{}_{}", direction, node.id, output.getName());
}

}  // namespace

void PipelineImpl::addBridgeNode(const std::shared_ptr<Node>& node) {
    {
        std::lock_guard lock(mutex);
        internalNodes.push_back(node);
        assignIds(node);
    }
    node->joinPipeline(weak_from_this(), control);
}

std::vector<std::shared_ptr<Node>> PipelineImpl::routeAcrossDevices(const std::vector<std::shared_ptr<Node>>& nodes) {
    std::vector<std::shared_ptr<Node>> made;
    // A bridge from the host into `device` whose XLinkIn delivers to `inputs`;
    // returns the host-side input to send to.
    const auto bridgeInto = [&](const std::shared_ptr<Device>& device, const std::vector<Node::Input*>& inputs, const std::string& name) -> Node::Input* {
        auto sender = std::make_shared<XLinkOutHost>();
        auto receiver = std::make_shared<XLinkIn>(device);
        auto stream = device->openStream(name, XLinkStream::Direction::HOST_TO_DEVICE, STREAM_CAPACITY);
        sender->setStreamName(name);
        receiver->setStreamName(name);
        sender->setStream(stream);
        receiver->setStream(stream);
        receiver->out.setRoute(inputs, {});
        auto bridge = std::make_shared<XLinkInBridge>(XLinkInBridge{sender, receiver});
        for(Node::Input* input : inputs) input->setXLinkBridge(bridge);
        addBridgeNode(sender);
        addBridgeNode(receiver);
        made.push_back(sender);
        made.push_back(receiver);
        return &sender->in;
    };

    for(const auto& node : nodes) {
        const std::shared_ptr<Device> source = deviceOf(*node);
        for(Node::Output* output : outputsOf(*node)) {
            std::vector<Node::Input*> here;
            std::vector<Node::Input*> onHost;
            std::map<std::shared_ptr<Device>, std::vector<Node::Input*>, std::owner_less<>> onDevices;
            for(Node::Input* input : output->getConnectedInputs()) {
                if(!input->hasParent()) continue;
                auto target = deviceOf(input->getParent());
                if(target == source) {
                    here.push_back(input);
                } else if(!target) {
                    onHost.push_back(input);
                } else {
                    onDevices[target].push_back(input);
                }
            }
            const auto queues = output->getQueueConnections();
            if(!source) {
                if(onDevices.empty()) continue;
                std::vector<Node::Input*> route = here;
                for(const auto& [device, inputs] : onDevices) {
                    route.push_back(bridgeInto(device, inputs, streamName(*node, *output, "in")));
                }
                output->setRoute(route, queues);
                continue;
            }
            if(onHost.empty() && queues.empty() && onDevices.empty()) continue;
            // Out of the device to the host; other devices are reached from there.
            const std::string name = streamName(*node, *output, "out");
            auto sender = std::make_shared<XLinkOut>(source);
            auto receiver = std::make_shared<XLinkInHost>();
            auto stream = source->openStream(name, XLinkStream::Direction::DEVICE_TO_HOST, STREAM_CAPACITY);
            sender->setStreamName(name);
            receiver->setStreamName(name);
            sender->setStream(stream);
            receiver->setStream(stream);
            addBridgeNode(sender);
            addBridgeNode(receiver);
            made.push_back(sender);
            made.push_back(receiver);
            std::vector<Node::Input*> hostRoute = onHost;
            for(const auto& [device, inputs] : onDevices) {
                hostRoute.push_back(bridgeInto(device, inputs, streamName(*node, *output, "relay")));
            }
            receiver->out.setRoute(hostRoute, queues);
            std::vector<Node::Input*> route = here;
            route.push_back(&sender->input);
            output->setRoute(route, {}, &receiver->out, receiver);
            output->setXLinkBridge(std::make_shared<XLinkOutBridge>(XLinkOutBridge{sender, receiver}));
        }
    }
    return made;
}

void PipelineImpl::startAll(const std::vector<std::shared_ptr<Node>>& nodes) {
    std::vector<std::shared_ptr<Node>> onHost;
    std::map<std::shared_ptr<Device>, std::vector<std::shared_ptr<DeviceNode>>, std::owner_less<>> onDevices;
    for(const auto& node : nodes) {
        if(node->runOnHost()) {
            onHost.push_back(node);
            continue;
        }
        auto deviceNode = std::dynamic_pointer_cast<DeviceNode>(node);
        if(!deviceNode) continue;  // a plain node that runs nowhere (a node group)
        auto device = deviceNode->getDevice();
        if(!device) {
            throw std::runtime_error(
                fmt::format("Node '{}' (id {}) has no device and cannot run on the host; give it a device or create it for one", node->getName(), node->id));
        }
        onDevices[device].push_back(deviceNode);
    }
    // Checked before anything starts: a node that cannot run fails the start as a whole.
    for(const auto& [device, deviceNodes] : onDevices) {
        for(const auto& deviceNode : deviceNodes) device->checkCanRunNode(*deviceNode);
    }
    for(const auto& node : onHost) {
        if(auto* threaded = dynamic_cast<ThreadedNode*>(node.get())) threaded->holdWhileRunning(node);
        node->start();
        std::lock_guard lock(mutex);
        startedNodes.push_back(node);
    }
    for(const auto& [device, deviceNodes] : onDevices) {
        device->startNodes(std::vector<std::shared_ptr<RunnableNode>>(deviceNodes.begin(), deviceNodes.end()));
        std::lock_guard lock(mutex);
        startedNodes.insert(startedNodes.end(), deviceNodes.begin(), deviceNodes.end());
    }
}

}  // namespace vnt
