// The RGBD host node unit.
#include <pybind11/stl.h>

#include "core/DocText.hpp"
#include "core/EnumHelpers.hpp"
#include "core/RegistrationUnits.hpp"
#include "pipeline/NodeBindingHelpers.hpp"
#include "vantrel/nodes/camera/Camera.hpp"
#include "vantrel/nodes/depth/RGBD.hpp"
#include "vantrel/pipeline/node/ThreadedHostNode.hpp"

namespace py = pybind11;

namespace vantrel {

// Registers the host node RGBD in two phases: the class is declared before passChainOn, and its
// methods, properties and endpoints are defined after it. The default of mode is a StereoDepth
// preset, an enum that StereoDepthBindings declares before its own passChainOn call, so it belongs
// in the second phase here.
void RGBDBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::node::RGBD;
    using Preset = vnt::node::StereoDepth::PresetMode;

    // Declarations.
    NodeUnit<RGBD, vnt::node::ThreadedHostNode> unit(m, "RGBD", NodeKind::Host, "RGBD node. Combines depth and color frames into a single point cloud.");

    passChainOn(m, callstack);

    // Definitions.
    const auto ref = py::return_value_policy::reference_internal;
    auto& cls = unit.cls();
    // inColor and inDepth are methods in C++ but attributes in Python. Their lambdas spell out
    // Input& because a deduced return type would drop the reference, and reference_internal keeps
    // the node alive while Python holds one of its inputs.
    cls.def("setDepthUnit", &RGBD::setDepthUnit, py::arg("depthUnit"))
        .def_property_readonly(
            "inColor", [](RGBD& n) -> vnt::Node::Input& { return n.inColor(); }, ref)
        .def_property_readonly(
            "inDepth", [](RGBD& n) -> vnt::Node::Input& { return n.inDepth(); }, ref);
    unit.endpoint("pcl", &RGBD::pcl, "Output point cloud.").endpoint("rgbd", &RGBD::rgbd, "Output RGBD frames.");
    // The first argument tells the three build overloads apart. build() matches just the empty
    // one, since autocreate and camera have no defaults; build(True) takes the bool form and
    // build(cam, depth) the last. In both longer forms fps=None arrives as an empty std::optional,
    // and size falls back to (640, 400).
    cls.def("build", py::overload_cast<>(&RGBD::build), ref)
        .def("build", py::overload_cast<bool, Preset, const std::pair<int, int>&, std::optional<float>>(&RGBD::build), py::arg("autocreate"),
             enumDefault("mode", Preset::DEFAULT), py::arg("size") = std::pair<int, int>{640, 400}, py::arg("fps") = py::none(), ref,
             parameterDoc("Build RGBD node with specified size. Note that this API is global and if used\n"
                          "autocreated cameras can't be reused.",
                          {{"autocreate", "If true, will create color and depth nodes if they don't exist."},
                           {"frameSize", "Size of the frames"}}))
        .def("build", py::overload_cast<const std::shared_ptr<vnt::node::Camera>&, const RGBD::DepthSource&, const std::pair<int, int>&, std::optional<float>>(&RGBD::build),
             py::arg("camera"), py::arg("depthSource"), py::arg("size") = std::pair<int, int>{640, 400}, py::arg("fps") = py::none(), ref,
             parameterDoc("Build RGBD node with camera and depth source node",
                          {{"camera", "Camera node to use for color frames"},
                           {"depthSource", "Depth source node (Depth, StereoDepth, NeuralDepth, or ToF)"},
                           {"frameSize", "Size of the frames"},
                           {"fps", "FPS of the frames"}}))
        .def("setDepthUnits", &RGBD::setDepthUnit, py::arg("units"))
        .def("useCPU", &RGBD::useCPU, "Use single-threaded CPU for processing")
        .def("useCPUMT", &RGBD::useCPUMT, py::arg("numThreads") = 2, parameterDoc("Use multi-threaded CPU for processing", {{"numThreads", "Number of threads to use"}}))
        .def("useGPU", &RGBD::useGPU, py::arg("device") = 0,
             parameterDoc("Use GPU for processing (needs to be compiled with Kompute support)",
                          {{"device", "GPU device index"}}))
        .def("printDevices", &RGBD::printDevices, "Print available GPU devices");
    // New registrations belong above this call.
    unit.finish();
}

}  // namespace vantrel
