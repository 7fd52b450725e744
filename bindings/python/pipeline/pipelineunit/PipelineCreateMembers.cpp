// Node creation on a pipeline, `create`: node classes written in Python are constructed with the
// pipeline as the thread's implicit one; the registry's classes are built by their creators, for the
// device given or the pipeline's own.

#include <memory>
#include <string>

#include <pybind11/stl.h>

#include "core/DeprecationWarning.hpp"
#include "core/ModuleStatics.hpp"
#include "core/TypedObject.hpp"
#include "pipeline/DeviceSlot.hpp"
#include "pipeline/ImplicitPipeline.hpp"
#include "pipeline/pipelineunit/PipelineUnitTypes.hpp"
#include "vantrel/pipeline/node/ThreadedHostNode.hpp"

namespace vantrel {

namespace pipeline_unit {

// Implements `create` for the Python pipeline class and sorts each node class into one of two
// paths. Host node classes from outside the library's own modules are called like any Python
// class, with the pipeline reachable as the thread's implicit one; everything else is looked up in
// the creator registry and built there, for an optional device. Argument checks on the registry
// path come first, so a wrong call fails before a node exists. This helper supplies readable class
// names for the error texts, such as vantrel.node.Camera, or plain int for a builtin.
std::string qualifiedName(py::handle object) {
    std::string module = py::hasattr(object, "__module__") ? py::str(object.attr("__module__")).cast<std::string>() : std::string();
    std::string qualname =
        py::hasattr(object, "__qualname__") ? py::str(object.attr("__qualname__")).cast<std::string>() : std::string("?");
    if(module.empty() || module == "builtins") return qualname;
    return module + "." + qualname;
}

// The comparison is by identity, so a class derived from ColorCamera or MonoCamera gives no
// warning. A name absent from the node module reads as None and is skipped.
void warnDeprecatedCamera(py::handle nodeClass) {
    py::module_ nodeModule = py::module_::import("vantrel").attr("node");
    for(const char* name : {"ColorCamera", "MonoCamera"}) {
        py::object camera = py::getattr(nodeModule, name, py::none());
        if(!camera.is_none() && camera.is(nodeClass)) {
            warnDeprecated(std::string(name) + " node is deprecated. Use Camera node instead.");
        }
    }
}

/// A node class written in Python: constructed with this pipeline as the
/// thread's implicit pipeline, named after its class, and checked to have joined.
py::object createPythonNode(py::object self, py::object nodeClass, const py::args& args, const py::kwargs& kwargs) {
    Pipeline& pipeline = self.cast<Pipeline&>();
    // The constructor is not handed the pipeline, so both marks must be set before the class is
    // called. They are popped in reverse order on success and on failure; one left behind would
    // affect later node construction on this thread.
    pushImplicitPipeline(pipeline);
    pushCreateInProgress();
    py::object node;
    std::shared_ptr<vnt::node::ThreadedHostNode> shared;
    try {
        node = nodeClass(*args, **kwargs);
        // Naming and casting stay inside the try block, so an exception from either still undoes
        // both pushes.
        node.attr("_setPythonNodeName")(py::str(nodeClass.attr("__name__")));
        shared = node.cast<std::shared_ptr<vnt::node::ThreadedHostNode>>();
    } catch(...) {
        popCreateInProgress();
        popImplicitPipeline();
        throw;
    }
    popCreateInProgress();
    popImplicitPipeline();
    bool added = false;
    // Nodes are compared by address, so only this very object counts as having joined the
    // pipeline, not an equal or like-named one.
    for(const auto& existing : pipeline.getAllNodes()) added = added || existing.get() == shared.get();
    if(!added) throw std::invalid_argument("Internal error: Node wasn't added to the pipeline");
    return node;
}

std::shared_ptr<vnt::Device> deviceArgument(const std::string& displayName, py::handle device) {
    // A null handle (no argument given) and None both mean "no device" and yield a null pointer,
    // which the creator receives.
    if(!device || device.is_none()) return nullptr;
    py::object deviceClass = pythonDeviceClass();
    if(!deviceClass.is_none() && py::isinstance(device, deviceClass)) return deviceFromPython(device);
    // The general message is built first, and the branches below only append a hint for the two
    // likely mix-ups, a DeviceInfo or a string. Every path from here ends in the TypeError.
    std::string text = displayName
                       +
                       ": the 'device' argument must be a vantrel.Device (as returned by pipeline.addDevice(...), or a vantrel.Device "
                       "instance) or None, but got '"
                       + qualifiedName(py::type::handle_of(device)) + "'.";
    py::object deviceInfoClass = pythonDeviceInfoClass();
    if(!deviceInfoClass.is_none() && py::isinstance(device, deviceInfoClass)) {
        text +=
            " A vantrel.DeviceInfo only identifies a device: connect it first with 'device = pipeline.addDevice(deviceInfo)' and "
            "pass the returned vantrel.Device instead.";
    } else if(py::isinstance<py::str>(device)) {
        text +=
            " A string only identifies a device (by id, IP or name): connect it first with 'device = pipeline.addDevice(\"...\")' "
            "and pass the returned vantrel.Device instead.";
    }
    throw py::type_error(text);
}

/// A class of the registry, built by its creator, optionally for a device.
py::object createRegisteredNode(Pipeline& pipeline, py::object nodeClass, const py::args& args, const py::kwargs& kwargs) {
    const std::string displayName = "pipeline.create(" + qualifiedName(nodeClass) + ", ...)";
    // The node class is not part of args: create(Camera, a, b) arrives with a size of 2 and is
    // refused.
    if(args.size() >= 2) {
        throw py::type_error(displayName + " takes at most one positional argument after the node class (an optional vantrel.Device), but "
                             + std::to_string(args.size()) + " were given");
    }
    for(const auto& item : kwargs) {
        const std::string name = py::str(item.first).cast<std::string>();
        if(name != "device") {
            throw py::type_error(displayName + " got an unexpected keyword argument '" + name
                                 + "'; the only keyword argument it accepts is 'device' (an optional vantrel.Device)");
        }
    }
    // The loop above has refused other keywords, so only "device" can be left. Giving it twice is
    // an error even when both values are the same.
    const bool deviceKeyword = kwargs.contains("device");
    if(args.size() == 1 && deviceKeyword) {
        throw py::type_error(displayName
                             + " got multiple values for argument 'device' (passed both positionally and as a keyword argument)");
    }
    // With neither form present this is a null object, not None; deviceArgument treats the two
    // alike.
    py::object deviceObject = args.size() == 1 ? py::object(args[0]) : (deviceKeyword ? py::object(kwargs["device"]) : py::object());
    const std::shared_ptr<vnt::Device> device = deviceArgument(displayName, deviceObject);

    // A class without a creator and a creator that returns null end in the same ValueError below.
    const NodeCreator* creator = nodeCreatorRegistry.find(nodeClass);
    std::shared_ptr<vnt::Node> node;
    if(creator != nullptr) node = (*creator)(pipeline, nodeClass, device);
    if(!node) throw std::invalid_argument(py::str(nodeClass).cast<std::string>() + " is not a subclass of vantrel.node");
    return py::cast(node);
}

// Typed for checkers as "the class given, made": `create(vantrel.node.Camera)` is a Camera.
Annotated<"T"> create(py::object self, Annotated<"type[T]"> nodeClass, const py::args& args, const py::kwargs& kwargs) {
    // Python's issubclass raises TypeError when nodeClass is not a class, which stops such a call
    // before its attributes are read.
    py::object issubclass = py::module_::import("builtins").attr("issubclass");
    py::object threadedHostNode = py::module_::import("vantrel").attr("node").attr("ThreadedHostNode");
    const bool hostNodeClass = py::bool_(issubclass(nodeClass, threadedHostNode));
    const std::string module = py::str(nodeClass.attr("__module__")).cast<std::string>();
    warnDeprecatedCamera(nodeClass);
    // The module name separates the library's own host nodes, which have to go through the
    // registry, from user classes: one defined in a script has the module __main__ and takes the
    // Python path.
    if(hostNodeClass && module != "vantrel.node" && module != "vantrel.beta.node") {
        return createPythonNode(std::move(self), std::move(nodeClass), args, kwargs);
    }
    return createRegisteredNode(self.cast<Pipeline&>(), std::move(nodeClass), args, kwargs);
}

}  // namespace pipeline_unit

void defineCreate(PipelineClass& pipeline) {
    using namespace pipeline_unit;
    // keep_alive<1, 0> ties the returned node (0) to the pipeline object (1): the node's Python
    // object lives at least as long as the pipeline's, even if the caller drops it.
    pipeline.def("create", &create, py::keep_alive<1, 0>());
}

}  // namespace vantrel
