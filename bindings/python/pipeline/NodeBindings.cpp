// The node graph: Node with its inputs, outputs and maps, the threaded,
// device and group layers, scoped block events, the XLink nodes and bridges,
// and the submodules node classes live in (with the redirection of names
// that moved out of the experimental ones).
#include <string>
#include <utility>
#include <vector>

#include "core/DeprecationWarning.hpp"
#include "core/EnumHelpers.hpp"
#include "core/RegistrationUnits.hpp"
#include "pipeline/NodeBindingHelpers.hpp"
#include "pipeline/nodeunit/NodeUnitTypes.hpp"

namespace py = pybind11;

namespace vantrel {
namespace node_unit {

// Borrowed: the interpreter's module table and the parents' attributes keep them alive.
PyObject* nodeModuleHandle = nullptr;
PyObject* betaNodeModuleHandle = nullptr;

// ---------------------------------------------------------------------------
// Moved names

struct MovedName {
    std::string name;
    py::handle target;
    std::string targetName;
};

void installMovedNameRedirects(py::module_ module, std::string moduleName, std::vector<MovedName> entries) {
    module.def(
        "__getattr__",
        [moduleName = std::move(moduleName), entries = std::move(entries)](const std::string& name) -> py::object {
            for(const auto& entry : entries) {
                if(entry.name != name) continue;
                warnDeprecated(moduleName + "." + name + " is deprecated, use " + entry.targetName + "." + name + " instead");
                return entry.target.attr(name.c_str());
            }
            throw py::attribute_error("module '" + moduleName + "' has no attribute '" + name + "'");
        },
        py::arg("name"));
}

}  // namespace node_unit

py::module_ nodeSubmodule() {
    using namespace node_unit;
    return py::reinterpret_borrow<py::module_>(nodeModuleHandle);
}

py::module_ betaNodeSubmodule() {
    using namespace node_unit;
    return py::reinterpret_borrow<py::module_>(betaNodeModuleHandle);
}

NodeUnitTypes::NodeUnitTypes(py::module_& m)
    : nodeModule(m.def_submodule("node")),
      internalModule(nodeModule.def_submodule("internal")),
      betaModule(m.def_submodule("beta", "Experimental APIs")),
      betaNodeModule(betaModule.def_submodule("node", "Experimental nodes")),
      xlinkInBridge(internalModule, "XLinkInBridge",
                    "XLink bridge structure for host-to-device communication Contains pointers to\nXLinkOutHost and XLinkIn nodes"),
      xlinkOutBridge(internalModule, "XLinkOutBridge",
                     "XLink bridge structure for device-to-host communication Contains pointers to\nXLinkOut and XLinkInHost nodes"),
      node(m, "Node", "Abstract Node"),
      input(node, "Input", ""),
      inputType(declareEnum<Node::Input::Type>(input, "Type")),
      output(node, "Output", ""),
      outputType(declareEnum<Node::Output::Type>(output, "Type")),
      properties(m, "Properties", "Base Properties structure"),
      datatypeHierarchy(node, "DatatypeHierarchy", ""),
      inputQueue(m, "InputQueue", ""),
      nodeId(node, "Id", "Node identificator. Unique for every node on a single Pipeline"),
      connection(node, "Connection", "Connection between an Input and Output"),
      inputMap(node, "InputMap"),
      outputMap(node, "OutputMap"),
      nodeGroup(m, "NodeGroup"),
      threadedNode(m, "ThreadedNode"),
      deviceNode(m, "DeviceNode"),
      blockPipelineEvent(m, "BlockPipelineEvent"),
      deviceNodeGroup(m, "DeviceNodeGroup") {
    using namespace node_unit;
    nodeModuleHandle = nodeModule.ptr();
    betaNodeModuleHandle = betaNodeModule.ptr();
}

void NodeBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using namespace vantrel;

    // Declarations.
    NodeUnitTypes types(m);
    // Every wait for a node's settings lock, the bindings' and a group's for its subnodes, lets go of the interpreter.
    vnt::Node::setSettingsWait(&waitForSettings);
    defineInputQueueSends(types);
    defineMaps(types);

    passChainOn(m, callstack);

    // Definitions, in the unit's fixed order.
    defineDatatypeHierarchy(types);
    defineXLinkNodes(types);
    defineInput(types);
    defineOutput(types);
    defineConnection(types);
    defineNode(types);
    defineThreadedNode(types);
    defineBlockPipelineEvent(types);

    // Names that moved out of beta, redirected once every unit has registered its own: pybind11 looks up each name
    // it registers first, and a missing one reaching the redirect costs a thrown and translated exception.
    using node_unit::installMovedNameRedirects;
    installMovedNameRedirects(types.betaNodeModule, "vantrel.beta.node",
                              {{"Stitching", types.nodeModule, "vantrel.node"}, {"ImgDetectionsFilter", types.nodeModule, "vantrel.node"}});
    installMovedNameRedirects(types.betaModule, "vantrel.beta",
                              {{"StitchingProperties", m, "vantrel"},
                               {"ImgDetectionsFilterProperties", m, "vantrel"},
                               {"ImgDetectionsFilterConfig", m, "vantrel"}});
}

}  // namespace vantrel
