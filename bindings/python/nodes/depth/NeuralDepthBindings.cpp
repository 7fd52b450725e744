// The NeuralDepth node unit: NeuralDepthProperties and the composite device node.
#include <pybind11/stl.h>

#include "core/EnumHelpers.hpp"
#include "core/RegistrationUnits.hpp"
#include "core/TypedObject.hpp"
#include "pipeline/NodeBindingHelpers.hpp"
#include "vantrel/nodes/depth/NeuralDepth.hpp"

namespace py = pybind11;

namespace vantrel {

namespace neuraldepth_unit {

/// A subnode of `node` as its Python class, kept alive through `node`; RuntimeError when it is missing.
template <class T>
ObjectOf<T> subnodeOf(py::handle self, const vnt::Node::Subnode<T>& holder, const char* name) {
    // Checked first because the next line unwraps the holder and casts the raw pointer; a null
    // pointer would reach Python as None, which hides the reason for the failure.
    if(!holder) throw std::runtime_error(std::string("NeuralDepth was built without its ") + name + " subnode");
    // The first get() yields the smart pointer and the second the raw one, so the new Python
    // object does not own the subnode. Passing self as the parent makes it hold a reference to the
    // composite instead. This has to happen here: the property lambdas return a finished Python
    // object, to which pybind11 no longer applies a return policy.
    return py::cast(holder.get().get(), py::return_value_policy::reference_internal, self);
}

}  // namespace neuraldepth_unit

// Registers the properties class and the node, then the endpoints, the static size query and the
// subnodes. Simple members go through the unit, while whatever needs a lambda goes through the
// class object, which is why the two alternate below.
void NeuralDepthBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::NeuralDepthProperties;
    using vnt::node::NeuralDepth;
    using neuraldepth_unit::subnodeOf;

    // Declarations.
    auto properties = declareProperties<NeuralDepthProperties>(m, "NeuralDepthProperties", "Specify properties for NeuralDepth");
    NodeUnit<NeuralDepth> unit(m, "NeuralDepth", NodeKind::Device, "NeuralDepth node. Compute depth from left-right image pair using neural network.");
    unit.adoptProperties(properties);

    // Runs after both classes are declared and before any member is defined, so the signatures
    // generated below can already name both of them.
    passChainOn(m, callstack);

    // Definitions.
    properties.def(py::init<>());
    // Fills the config field on the properties class; the node has an initialConfig property of
    // its own further down.
    defMessageField(properties, "initialConfig", &NeuralDepthProperties::initialConfig);
    auto& cls = unit.cls();
    const auto ref = py::return_value_policy::reference_internal;
    // left, right and the rectified outputs are functions on the node, so each lambda calls one
    // and spells out the reference return type to avoid a copy. getInputSize is static and needs
    // no node: it repacks the C++ pair as a Python tuple in the order first, second.
    cls.def_property_readonly(
           "left", [](NeuralDepth& n) -> vnt::Node::Input& { return n.left(); }, ref, "Input for left ImgFrame of left-right pair")
        .def_property_readonly(
            "right", [](NeuralDepth& n) -> vnt::Node::Input& { return n.right(); }, ref, "Input for right ImgFrame of left-right pair")
        .def_property_readonly(
            "rectifiedLeft", [](NeuralDepth& n) -> vnt::Node::Output& { return n.rectifiedLeft(); }, ref, "Output for rectified left ImgFrame")
        .def_property_readonly(
            "rectifiedRight", [](NeuralDepth& n) -> vnt::Node::Output& { return n.rectifiedRight(); }, ref, "Output for rectified right ImgFrame")
        .def_static(
            "getInputSize", [](vnt::DeviceModelZoo model) { return py::make_tuple(NeuralDepth::getInputSize(model).first, NeuralDepth::getInputSize(model).second); },
            py::arg("model"), "Get input size for specific model");
    unit.def("setRectification", &NeuralDepth::setRectification, py::arg("enable"), ref, "Enable or disable rectification (useful for prerectified inputs)")
        .endpoint("inputConfig", &NeuralDepth::inputConfig, "Input config to modify parameters in runtime.");
    // Read-only as an attribute: the lambda returns the member by value and there is no setter, so
    // node.initialConfig = x raises AttributeError.
    cls.def_property_readonly(
        "initialConfig", [](NeuralDepth& n) { return n.initialConfig; }, "Initial config to use for NeuralDepth.");
    unit.endpoint("disparity", &NeuralDepth::disparity, "Output disparity ImgFrame")
        .endpoint("depth", &NeuralDepth::depth, "Output depth ImgFrame")
        .endpoint("edge", &NeuralDepth::edge, "Output edge ImgFrame")
        .endpoint("confidence", &NeuralDepth::confidence, "Output confidence ImgFrame")
        .def("build", &NeuralDepth::build, py::arg("leftInput"), py::arg("rightInput"),
             enumDefault("model", vnt::DeviceModelZoo::NEURAL_DEPTH_480X300), py::return_value_policy::reference_internal, "");
    // These lambdas take self as a py::object rather than a NeuralDepth&, because subnodeOf needs
    // the Python handle as the parent that keeps the composite alive. The cast back to
    // NeuralDepth& refers to the same node and copies nothing.
    cls.def_property_readonly(
           "sync", [](py::object self) { return subnodeOf(self, self.cast<NeuralDepth&>().sync, "sync"); }, "")
        .def_property_readonly(
            "neuralNetwork", [](py::object self) { return subnodeOf(self, self.cast<NeuralDepth&>().neuralNetwork, "neuralNetwork"); }, "")
        .def_property_readonly(
            "messageDemux", [](py::object self) { return subnodeOf(self, self.cast<NeuralDepth&>().messageDemux, "messageDemux"); }, "")
        .def_property_readonly(
            "rectification", [](py::object self) { return subnodeOf(self, self.cast<NeuralDepth&>().rectification, "rectification"); }, "");
    // Comes after the subnode properties, the last members added to the class.
    unit.finish();
}

}  // namespace vantrel
