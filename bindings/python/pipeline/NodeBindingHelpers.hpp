#pragma once

// The shapes every node unit repeats, written once.
//
// A node unit declares its class in its declare phase with one call:
//
//     auto cls = declareNode<vnt::node::Sync, vnt::DeviceNode>(
//         "Sync", NodeKind::HostRunnableDevice, SYNC_DOC);
//
// which registers the class in `vantrel.node` (or the given submodule) with
// the shared-ownership holder and adds its creator to nodeCreatorRegistry,
// so `pipeline.create(node.Sync)` works. The NodeKind says how the creator
// treats a device (see there). Properties and endpoints are bound with
//
//     auto props = declareProperties<vnt::SyncProperties>(m, "SyncProperties", DOC);
//     cls.attr("Properties") = props;              // in the define phase
//     defEndpoint(cls, "out", &vnt::node::Sync::out, OUT_DOC);
//
// Endpoints (Node.Input, Node.Output, Node.InputMap, Node.OutputMap members)
// are read-only properties returning the node's own object, which keeps the
// node alive.

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

#include <pybind11/pybind11.h>

#include "core/ModuleStatics.hpp"
#include "vantrel/pipeline/DeviceNode.hpp"
#include "vantrel/pipeline/Pipeline.hpp"

namespace vantrel {

/// The submodule `vantrel.node` (valid once the node-graph unit has run).
pybind11::module_ nodeSubmodule();
/// The submodule `vantrel.beta.node` (valid once the node-graph unit has run).
pybind11::module_ betaNodeSubmodule();

/// How a node class's creator treats the device given to `create`.
enum class NodeKind {
    /// Needs a device: the given one, else the pipeline's default device; a
    /// host-only pipeline fails with "Pipeline is host only, cannot create device node".
    Device,
    /// Built for the given or the default device when there is one, else without a device.
    HostRunnableDevice,
    /// Never has a device: a given one fails with "<class> is a host node and cannot be created for a specific device".
    Host,
};

/// Builds a node of NodeT in `pipeline` the way `kind` says (post-create step run, then added).
template <class NodeT, NodeKind Kind>
std::shared_ptr<vnt::Node> createNode(vnt::Pipeline& pipeline, pybind11::object nodeClass, const std::shared_ptr<vnt::Device>& device) {
    std::shared_ptr<NodeT> node;
    if constexpr(Kind == NodeKind::Device) {
        std::shared_ptr<vnt::Device> target = device ? device : pipeline.getDefaultDevice();
        if(!target) throw std::runtime_error("Pipeline is host only, cannot create device node");
        node = std::make_shared<NodeT>(std::move(target));
    } else if constexpr(Kind == NodeKind::HostRunnableDevice) {
        std::shared_ptr<vnt::Device> target = device ? device : pipeline.getDefaultDevice();
        node = target ? std::make_shared<NodeT>(std::move(target)) : std::make_shared<NodeT>();
    } else {
        if(device) {
            throw std::invalid_argument(pybind11::str(nodeClass).cast<std::string>()
                                        + " is a host node and cannot be created for a specific device");
        }
        node = std::make_shared<NodeT>();
    }
    node->postCreateStage();
    pipeline.add(node);
    return node;
}

/// Appends the creator of NodeT to nodeCreatorRegistry, keyed by `nodeClass`.
template <class NodeT, NodeKind Kind>
void registerNodeCreator(pybind11::handle nodeClass) {
    nodeCreatorRegistry.add(nodeClass, &createNode<NodeT, Kind>);
}

/// Declares a node class (see the top of this file) and registers its creator.
template <class NodeT, class... Bases>
pybind11::class_<NodeT, Bases..., pybind11::smart_holder> declareNode(const char* name,
                                                                       NodeKind kind,
                                                                       const char* doc = "",
                                                                       pybind11::handle scope = pybind11::handle()) {
    pybind11::module_ target = scope ? pybind11::reinterpret_borrow<pybind11::module_>(scope) : nodeSubmodule();
    pybind11::class_<NodeT, Bases..., pybind11::smart_holder> cls(target, name, doc);
    switch(kind) {
        case NodeKind::Device:
            if constexpr(std::is_constructible_v<NodeT, std::shared_ptr<vnt::Device>>) {
                registerNodeCreator<NodeT, NodeKind::Device>(cls);
                break;
            }
            throw std::logic_error(std::string("Node class ") + name + " has no constructor taking a device");
        case NodeKind::HostRunnableDevice:
            if constexpr(std::is_constructible_v<NodeT, std::shared_ptr<vnt::Device>> && std::is_default_constructible_v<NodeT>) {
                registerNodeCreator<NodeT, NodeKind::HostRunnableDevice>(cls);
                break;
            }
            throw std::logic_error(std::string("Node class ") + name + " needs a default and a device constructor");
        case NodeKind::Host:
            if constexpr(std::is_default_constructible_v<NodeT>) {
                registerNodeCreator<NodeT, NodeKind::Host>(cls);
                break;
            }
            throw std::logic_error(std::string("Node class ") + name + " has no default constructor");
    }
    return cls;
}

/// Declares a node properties class in `m` (shared holder, no Python base).
template <class Props>
pybind11::class_<Props, std::shared_ptr<Props>> declareProperties(pybind11::module_& m, const char* name, const char* doc = "") {
    return pybind11::class_<Props, std::shared_ptr<Props>>(m, name, doc);
}

/// Binds a member endpoint (input, output or map) as a read-only property that returns the node's own object.
template <class Class, class NodeT, class Endpoint>
Class& defEndpoint(Class& cls, const char* name, Endpoint NodeT::*member, const char* doc = "") {
    cls.def_property_readonly(
        name, [member](NodeT& node) -> Endpoint& { return node.*member; }, pybind11::return_value_policy::reference_internal, doc);
    return cls;
}

}  // namespace vantrel
