#pragma once

// The shape of a node unit, written once (CONTRIBUTING.md, "Adding a node unit").
//
// A node unit reads like its node's tables:
//
//     void GateBindings::bind(py::module_& m, BindingCallstack* callstack) {
//         // Declarations: properties class, node class, creator.
//         vantrel::NodeUnit<vnt::node::Gate> unit(m, "Gate", vantrel::NodeKind::Device, GATE_DOC);
//         auto props = unit.properties<vnt::GateProperties>("GateProperties", "Specify properties for Gate.");
//
//         passChainOn(m, callstack);
//
//         // Definitions, in the order of the tables.
//         props.def(py::init<>());
//         unit.endpoint("input", &vnt::node::Gate::input, INPUT_DOC)
//             .runOnHost(RUN_ON_HOST_DOC)
//             .setRunOnHost(node_doc::SET_RUN_ON_HOST)
//             .endpoint("output", &vnt::node::Gate::output);
//         unit.finish();  // the class attribute Properties
//     }
//
// The constructor declares the node class (in `vantrel.node` unless the
// options name another scope, with the shared-ownership holder and its Python
// base) and appends its creator to nodeCreatorRegistry, so
// `pipeline.create(node.Gate)` works; the NodeKind says how the creator
// treats a device. Deviations a node needs are options (NodeUnitOptions), not
// copies of this file.

#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include <pybind11/pybind11.h>

#include "core/DocText.hpp"
#include "core/FieldAccess.hpp"
#include "core/GuardedClass.hpp"
#include "core/InterpreterLock.hpp"
#include "core/ModuleStatics.hpp"
#include "vantrel/pipeline/DeviceNode.hpp"
#include "vantrel/pipeline/Pipeline.hpp"

namespace vantrel {

/// The submodule `vantrel.node` (valid once the node-graph unit has run).
pybind11::module_ nodeSubmodule();
/// The submodule `vantrel.beta.node` (valid once the node-graph unit has run).
pybind11::module_ betaNodeSubmodule();

/// How a node class's creator treats the device given to `create` (the four creator kinds).
enum class NodeKind {
    /// Device-only: the given device, else the pipeline's default device; a
    /// host-only pipeline fails with "Pipeline is host only, cannot create device node".
    Device,
    /// Host-capable: built for the given or the default device when there is one, else without a device (it then runs on the host).
    HostCapable,
    /// Host node: never has a device; a given one fails with "<class> is a host node and cannot be created for a specific device".
    Host,
    /// Device group: default-constructed, then given the device (the given one, else the default);
    /// a host-only pipeline fails as Device. No post-construction step.
    DeviceGroup,
};

/// How a creator constructs its node, where the node does not take the usual constructors
/// (NodeT(device) for the device form, NodeT() for the device-less form and host nodes).
template <class NodeT>
struct NodeConstruction {
    std::shared_ptr<NodeT> (*withDevice)(const std::shared_ptr<vnt::Device>&) = nullptr;
    std::shared_ptr<NodeT> (*withoutDevice)() = nullptr;
};

/// Builds a node of NodeT in `pipeline` the way `Kind` says (post-create step run, then added).
/// A failure anywhere leaves the pipeline without the node.
template <class NodeT, NodeKind Kind>
std::shared_ptr<vnt::Node> createNode(vnt::Pipeline& pipeline,
                                      const pybind11::object& nodeClass,
                                      const std::shared_ptr<vnt::Device>& device,
                                      const NodeConstruction<NodeT>& construction) {
    const auto withDevice = [&](std::shared_ptr<vnt::Device> target) -> std::shared_ptr<NodeT> {
        if(construction.withDevice != nullptr) return construction.withDevice(target);
        if constexpr(std::is_constructible_v<NodeT, std::shared_ptr<vnt::Device>>) {
            return std::make_shared<NodeT>(std::move(target));
        } else {
            throw std::logic_error(std::string("Node class ") + typeid(NodeT).name() + " has no constructor taking a device");
        }
    };
    const auto withoutDevice = [&]() -> std::shared_ptr<NodeT> {
        if(construction.withoutDevice != nullptr) return construction.withoutDevice();
        if constexpr(std::is_default_constructible_v<NodeT>) {
            return std::make_shared<NodeT>();
        } else {
            throw std::logic_error(std::string("Node class ") + typeid(NodeT).name() + " has no default constructor");
        }
    };
    std::shared_ptr<NodeT> node;
    if constexpr(Kind == NodeKind::Device || Kind == NodeKind::DeviceGroup) {
        std::shared_ptr<vnt::Device> target = device ? device : pipeline.getDefaultDevice();
        if(!target) throw std::runtime_error("Pipeline is host only, cannot create device node");
        if constexpr(Kind == NodeKind::DeviceGroup) {
            node = withoutDevice();
            node->setDevice(std::move(target));
            pipeline.add(node);
            return node;
        } else {
            node = withDevice(std::move(target));
        }
    } else if constexpr(Kind == NodeKind::HostCapable) {
        std::shared_ptr<vnt::Device> target = device ? device : pipeline.getDefaultDevice();
        node = target ? withDevice(std::move(target)) : withoutDevice();
    } else {
        if(device) {
            throw std::invalid_argument(pybind11::str(nodeClass).cast<std::string>()
                                        + " is a host node and cannot be created for a specific device");
        }
        node = withoutDevice();
    }
    node->postCreateStage();
    pipeline.add(node);
    return node;
}

/// Appends the creator of NodeT to nodeCreatorRegistry, keyed by `nodeClass`.
template <class NodeT, NodeKind Kind>
void registerNodeCreator(pybind11::handle nodeClass, NodeConstruction<NodeT> construction = {}) {
    nodeCreatorRegistry.add(nodeClass, [construction](vnt::Pipeline& pipeline, pybind11::object cls, const std::shared_ptr<vnt::Device>& device) {
        return createNode<NodeT, Kind>(pipeline, cls, device, construction);
    });
}

/// Declares a node class and registers its creator (NodeUnit does this; also usable alone).
template <class NodeT, class... Bases>
pybind11::class_<NodeT, Bases..., pybind11::smart_holder> declareNode(const char* name,
                                                                      NodeKind kind,
                                                                      const char* doc = "",
                                                                      pybind11::handle scope = pybind11::handle(),
                                                                      NodeConstruction<NodeT> construction = {}) {
    pybind11::module_ target = scope ? pybind11::reinterpret_borrow<pybind11::module_>(scope) : nodeSubmodule();
    pybind11::class_<NodeT, Bases..., pybind11::smart_holder> cls(target, name, doc);
    const bool custom = construction.withDevice != nullptr || construction.withoutDevice != nullptr;
    constexpr bool withDevice = std::is_constructible_v<NodeT, std::shared_ptr<vnt::Device>>;
    constexpr bool withoutDevice = std::is_default_constructible_v<NodeT>;
    // Checked at registration, so a unit that names the wrong kind fails the import, not a create call.
    const auto require = [&](bool ok, const char* what) {
        if(!ok && !custom) throw std::logic_error(std::string("Node class ") + name + " needs " + what + " for its creator kind");
    };
    switch(kind) {
        case NodeKind::Device:
            require(withDevice, "a constructor taking a device");
            registerNodeCreator<NodeT, NodeKind::Device>(cls, construction);
            break;
        case NodeKind::HostCapable:
            require(withDevice && withoutDevice, "a default and a device constructor");
            registerNodeCreator<NodeT, NodeKind::HostCapable>(cls, construction);
            break;
        case NodeKind::Host:
            require(withoutDevice, "a default constructor");
            registerNodeCreator<NodeT, NodeKind::Host>(cls, construction);
            break;
        case NodeKind::DeviceGroup:
            if constexpr(std::is_base_of_v<vnt::DeviceNode, NodeT>) {
                require(withoutDevice, "a default constructor");
                registerNodeCreator<NodeT, NodeKind::DeviceGroup>(cls, construction);
                break;
            }
            throw std::logic_error(std::string("Node class ") + name + " is no device node and cannot be a device group");
    }
    return cls;
}

/// Declares a node properties class in `m` (no Python base; owned by its Python object unless Holder says otherwise).
template <class Props, class Holder = std::unique_ptr<Props>>
pybind11::class_<Props, Holder> declareProperties(pybind11::module_& m, const char* name, const char* doc = "") {
    return pybind11::class_<Props, Holder>(m, name, doc);
}

/// Binds a member endpoint (input, output or map) as a read-only property that returns the node's own object.
template <class Class, class NodeT, class Endpoint>
Class& defEndpoint(Class& cls, const char* name, Endpoint NodeT::*member, const char* doc = "") {
    cls.def_property_readonly(
        name, [member](NodeT& node) -> Endpoint& { return node.*member; }, pybind11::return_value_policy::reference_internal, doc);
    return cls;
}

/**
 * A message held by value in a properties record (`initialConfig`): reading
 * gives the message inside the record, kept alive by it; assigning copies the
 * given message in (None raises TypeError).
 */
template <class Class, class Props, class Message>
Class& defMessageField(Class& cls, const char* name, Message Props::*member, const char* doc = "") {
    cls.def_property(
        name,
        [member](Props& self) -> Message& { return self.*member; },
        [member, name](Props& self, const Message* message) {
            if(message == nullptr) throw pybind11::type_error(std::string(name) + " cannot be None");
            assignMessage(self.*member, *message);
        },
        pybind11::return_value_policy::reference_internal,
        doc);
    return cls;
}

/**
 * Holds a node's settings lock (vnt::Node::settingsMutex) for one bound call.
 * Every method of a node class runs under it (NodeClass below), so calls from
 * several Python threads on one node follow each other. Waiting for it, the
 * thread lets go of the interpreter: a holder that needs the interpreter back
 * (to convert, or after a released section) is never blocked by a waiter.
 */
class NodeSettingsGuard {
   public:
    /// Waits through waitForSettings (installed by the node unit), as a group's change to a subnode does.
    explicit NodeSettingsGuard(const vnt::Node& node) : lock(node.lockSettings()) {}
    explicit NodeSettingsGuard(const vnt::Node* node) : NodeSettingsGuard(*node) {}

    /// Guarded are the calls on a node; one taking something else first is left as it is.
    template <class Self>
    static constexpr bool guards = std::is_base_of_v<vnt::Node, std::remove_cv_t<std::remove_pointer_t<std::remove_reference_t<Self>>>>;
    static constexpr bool everyMethod = false;

   private:
    std::unique_lock<std::recursive_mutex> lock;
};

/// How a thread waits for a node's settings lock (vnt::Node::setSettingsWait): without the interpreter when it holds it.
inline void waitForSettings(std::unique_lock<std::recursive_mutex>& lock) {
    if(PyThreadState_GetUnchecked() != nullptr) {
        callWithoutLock([&] { lock.lock(); });
    } else {
        lock.lock();
    }
}

/**
 * The class of a node unit: a pybind11 class whose methods and properties,
 * however a unit defines them, run under the node's settings lock
 * (NodeSettingsGuard). Static methods and constructors are left as they are.
 */
template <class NodeT, class Base>
using NodeClass = GuardedClass<NodeSettingsGuard, NodeT, Base, pybind11::smart_holder>;

/// What a node unit does differently from the common shape.
template <class NodeT>
struct NodeUnitOptions {
    /// The module the node class goes into; empty for `vantrel.node`.
    pybind11::handle scope;
    /// Constructions the creator uses instead of NodeT(device) / NodeT().
    NodeConstruction<NodeT> construction;
    /// Leave the class attribute `Properties` unset even though a properties class is declared.
    bool noPropertiesAttribute = false;
};

/**
 * One node unit: the node class with its creator, its optional properties
 * class, and the members that follow the chain (see the top of this file).
 * Base is the Python base (DeviceNode for device nodes, ThreadedHostNode for
 * host nodes); Props the properties record when the node has one.
 */
template <class NodeT, class Base = vnt::DeviceNode>
class NodeUnit {
   public:
    using Class = NodeClass<NodeT, Base>;

    /// Declare phase: the node class and its creator.
    NodeUnit(pybind11::module_& m, const char* name, NodeKind kind, const char* doc = "", NodeUnitOptions<NodeT> options = {})
        : module(m),
          options(options),
          nodeClass(declareNode<NodeT, Base>(name, kind, doc, options.scope, options.construction)) {}

    /// Declare phase: the properties class, in the top module (call before passing the chain on).
    template <class Props, class Holder = std::unique_ptr<Props>>
    pybind11::class_<Props, Holder> properties(const char* name, const char* doc = "") {
        auto cls = declareProperties<Props, Holder>(module, name, doc);
        propertiesClass = cls;
        return cls;
    }
    /// A properties class declared elsewhere (an earlier unit needed it first).
    void adoptProperties(pybind11::handle cls) { propertiesClass = pybind11::reinterpret_borrow<pybind11::object>(cls); }

    /// The node class, for members the shape has no step for.
    Class& cls() { return nodeClass; }

    /// An input, output or map of the node: a read-only property returning the node's own object.
    template <class Owner, class Endpoint>
    NodeUnit& endpoint(const char* name, Endpoint Owner::*member, const char* doc = "") {
        defEndpoint(nodeClass, name, member, doc);
        return *this;
    }

    /// `runOnHost()`: the node's virtual run-on-host query.
    NodeUnit& runOnHost(const char* doc = "") {
        nodeClass.def(
            "runOnHost", [](const NodeT& node) { return node.runOnHost(); }, doc);
        return *this;
    }
    /// `setRunOnHost(runOnHost)` returning None.
    NodeUnit& setRunOnHost(const char* doc = "") {
        nodeClass.def(
            "setRunOnHost", [](NodeT& node, bool runOnHost) { node.setRunOnHost(runOnHost); }, pybind11::arg("runOnHost"), doc);
        return *this;
    }

    /// A read-write property, as class_::def_property.
    template <class Getter, class Setter>
    NodeUnit& property(const char* name, Getter&& getter, Setter&& setter, const char* doc = "") {
        nodeClass.def_property(name, std::forward<Getter>(getter), std::forward<Setter>(setter), doc);
        return *this;
    }

    /// Any other member, as class_::def.
    template <class Func, class... Extra>
    NodeUnit& def(const char* name, Func&& f, const Extra&... extra) {
        nodeClass.def(name, std::forward<Func>(f), extra...);
        return *this;
    }

    /// Last step: the class attribute `Properties` (unless the options or a missing properties class say not).
    void finish() {
        if(!propertiesClass || options.noPropertiesAttribute) return;
        if(PyObject_SetAttrString(nodeClass.ptr(), "Properties", propertiesClass.ptr()) != 0) throw pybind11::error_already_set();
    }

   private:
    pybind11::module_& module;
    NodeUnitOptions<NodeT> options;
    Class nodeClass;
    pybind11::object propertiesClass;
};

/// Docstrings that many nodes share word for word.
namespace node_doc {
inline constexpr const char* SET_RUN_ON_HOST = "Specify whether to run on host or device By default, the node will run on\ndevice.";
inline const char* const SET_PROCESSOR =
    parameterDoc("Set on which processor the node should run (ZQV2 only)",
                 {{"type", "Processor type - Leon CSS or Leon MSS"}});
inline constexpr const char* GET_PROCESSOR = "Get on which processor the node should run\n\nReturns:\n    Processor type - Leon CSS or Leon MSS";
}  // namespace node_doc

}  // namespace vantrel
