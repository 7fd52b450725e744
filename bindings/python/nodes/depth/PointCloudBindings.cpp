// The PointCloud node unit: PointCloudProperties with its compute methods, the
// host-capable node with its sync subnode's depth and colour inputs, and the
// image-manipulation backend enumeration under further names.
#include <pybind11/stl.h>

#include "core/DocText.hpp"
#include "core/EnumHelpers.hpp"
#include "core/FieldBindings.hpp"
#include "core/RegistrationUnits.hpp"
#include "pipeline/NodeBindingHelpers.hpp"
#include "vantrel/nodes/depth/PointCloud.hpp"

namespace py = pybind11;

namespace vantrel {

namespace pointcloud_unit {

using vnt::PointCloudProperties;
using vnt::node::PointCloud;

// The text covers threading, GPU use and calibration, all of which live in PointCloud itself.
// Nothing in the bindings enforces these statements, so they have to be kept in step with the node
// by hand.
constexpr const char* POINT_CLOUD_DOC =
    "PointCloud node. Computes point cloud from depth frames.\n\n"
    "One depth stream is linked to `inputDepth` (optionally colorized through\n"
    "`getColorInput()`). Additional depth streams can be linked with\n"
    "`getDepthInput(name)`; every stream is deprojected with its own intrinsics,\n"
    "transformed into the common target coordinate system using its frame extrinsics\n"
    "and the merged result is sent as a single PointCloudData message. Depth streams\n"
    "from several devices share a coordinate system once the pipeline carries a\n"
    "multi-device calibration (Pipeline::setMultiDeviceCalibration).\n\n"
    "On the host the streams of a synced group are deprojected concurrently, one\n"
    "thread per stream; useCPUMT additionally splits every stream over several\n"
    "threads. useGPU computes on the GPU: on an ZQV4 device through OpenCL, on the\n"
    "host through Kompute when compiled in. The compute method is part of the node\n"
    "properties, so it also applies when the node runs on the device.\n\n"
    "The output can be expressed in the coordinate system of any camera socket or\n"
    "housing of any device in the pipeline (setTargetCoordinateSystem). Targets on\n"
    "another device than the one owning the reference camera of a depth frame are\n"
    "resolved through the multi-device calibration of the pipeline and the\n"
    "calibration of the target device.";

}  // namespace pointcloud_unit

// Declares the properties class and the node, passes the chain on, then registers the compute
// methods, the backend aliases, the fields and the node's members. The order has a hard
// dependency: the backend enumeration is borrowed from ImageManipProperties, so that class must
// already be in the module when the lookup below runs.
void PointCloudBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using namespace pointcloud_unit;
    using Method = PointCloudProperties::ComputeMethod;

    // Declarations.
    auto properties = declareProperties<PointCloudProperties>(m, "PointCloudProperties", "Specify properties for PointCloud");
    // Registered as HostCapable, which goes with the setRunOnHost entry added further down.
    NodeUnit<PointCloud> unit(m, "PointCloud", NodeKind::HostCapable, POINT_CLOUD_DOC);
    unit.adoptProperties(properties);

    // The backend lookup has to stay below this call, with the other definitions, and not among
    // the declarations above.
    passChainOn(m, callstack);

    // Definitions.
    auto method = declareEnum<Method>(properties, "ComputeMethod", "How the points are computed (PointCloud::useCPU / useCPUMT / useGPU)");
    // There is no AUTO among the compute methods; automatic choice exists only on the Backend
    // side, through setBackend. The enumeration is nested in the properties class and registered
    // before the computeMethod field that uses it.
    defineEnumMembers(method, {{"CPU", Method::CPU}, {"CPU_MT", Method::CPU_MT}, {"GPU", Method::GPU}});
    // Attribute lookup on the module raises AttributeError if either name is missing, and that
    // would make the import of the whole module fail. Moving this unit ahead of the one that
    // registers ImageManipProperties would have this effect.
    py::object backend = m.attr("ImageManipProperties").attr("Backend");
    // Stores the same class object under another name and creates no second enumeration. pybind11
    // refuses to register one C++ type twice, and sharing the object keeps values comparable:
    // PointCloud.Backend and ImageManipProperties.Backend are identical in Python.
    properties.attr("Backend") = backend;
    unit.cls().attr("Backend") = backend;
    // Also visible at module level under the bare name Backend. Plain attribute assignment
    // replaces whatever the module held under that name, so no other unit can use it for something
    // different.
    m.attr("Backend") = backend;
    defMessageField(properties, "initialConfig", &PointCloudProperties::initialConfig);
    // Each Field pairs a Python name with a pointer to a member, and the docstring is optional.
    // numThreads and gpuDevice are separate from computeMethod: writing one of these fields
    // directly changes only that field, whereas the node's use and set methods are the way to
    // choose a method together with its settings.
    defineFields(properties, Field{"numFramesPool", &PointCloudProperties::numFramesPool},
                 Field{"computeMethod", &PointCloudProperties::computeMethod},
                 Field{"numThreads", &PointCloudProperties::numThreads, "Threads per depth stream for ComputeMethod::CPU_MT"},
                 Field{"gpuDevice", &PointCloudProperties::gpuDevice, "GPU device index for ComputeMethod::GPU"});

    auto& cls = unit.cls();
    // overload_cast<> with an empty list picks the getColorInput that takes no parameters. The
    // named form is added later under the same Python name, and pybind11 tells them apart by
    // argument count: getColorInput() lands here, getColorInput("left") goes to the other.
    unit.endpoint("inputConfig", &PointCloud::inputConfig,
                  "Input PointCloudConfig message with ability to modify parameters in runtime.\nDefault queue is non-blocking with size 4.")
        .def("getColorInput", py::overload_cast<>(&PointCloud::getColorInput), py::return_value_policy::reference_internal,
             "The colour input of the default depth stream, created on first use: RGB888i frames\naligned to the depth and of its size colour the cloud.");
    // inputColor calls getColorInput(), which creates the input on first use. Reading the property
    // is therefore enough to add a colour input to the node, even if nothing is ever linked to it.
    cls.def_property_readonly(
           "inputDepth", [](PointCloud& node) -> vnt::Node::Input& { return node.inputDepth(); }, py::return_value_policy::reference_internal)
        .def_property_readonly(
            "inputColor", [](PointCloud& node) -> vnt::Node::Input& { return node.getColorInput(); }, py::return_value_policy::reference_internal);
    // Both functions create a stream's input when the name is new, so a misspelled name does not
    // raise an error: getDepthInput("lfet") adds another stream beside "left". The same name has
    // to be used for a stream's depth and its colour, as it is what pairs them.
    unit.def(
            "getDepthInput", [](PointCloud& node, const std::string& name) -> vnt::Node::Input& { return node.getDepthInput(name); }, py::arg("name"),
            py::return_value_policy::reference_internal, "Gets or creates the depth input of stream `name`; an empty name refers to\n`inputDepth`.")
        .def(
            "getColorInput", [](PointCloud& node, const std::string& name) -> vnt::Node::Input& { return node.getColorInput(name); }, py::arg("name"),
            py::return_value_policy::reference_internal,
            "Gets or creates the colour input paired with depth stream `name`; an empty name\nrefers to the default colour input.")
        .def("getDepthInputNames", &PointCloud::getDepthInputNames, "Names of the depth streams, the default (unnamed) stream first.");
    // The key functions are static, so Python can work out a key without a node:
    // getDepthInputKey("left") gives "depth/left", and an empty name gives "depth".
    cls.def_static("getDepthInputKey", &PointCloud::getDepthInputKey, py::arg("name"), "The Sync key of a depth stream: \"depth\", or \"depth/<name>\".")
        .def_static("getColorInputKey", &PointCloud::getColorInputKey, py::arg("name"), "The Sync key of the colour stream paired with a depth stream.")
        .def_property_readonly(
            "sync",
            [](PointCloud& node) -> vnt::node::Sync& {
                // Turns a missing subnode into a Python RuntimeError before the dereference on the
                // next line, which would otherwise be undefined behaviour.
                if(!node.sync) throw std::runtime_error("PointCloud was built without its sync subnode");
                return *node.sync;
            },
            py::return_value_policy::reference_internal);
    unit.endpoint("outputPointCloud", &PointCloud::outputPointCloud, "Outputs PointCloudData message")
        .endpoint("passthroughDepth", &PointCloud::passthroughDepth,
                  "The depth frames the cloud was computed from; with several streams every depth\nframe of the merged group, in stream order.");
    // The deduced return type drops the reference, so the member is returned by value, and without
    // a setter the attribute cannot be reassigned from Python.
    cls.def_property_readonly(
        "initialConfig", [](PointCloud& node) { return node.initialConfig; }, "Initial config to use when computing the point cloud.");
    // setTargetCoordinateSystem has six overloads, told apart by argument types and count: a
    // camera socket or a housing, alone, preceded by a device id string, or followed by the
    // deprecated bool. Sockets and housings are separate enumeration types, so one is not taken
    // for the other. By keyword the choice follows the names targetCamera and housingCS, so
    // renaming these arguments would break callers. useCPUMT() without an argument asks for 2
    // threads, and useGPU() for device 0.
    unit.def("setNumFramesPool", &PointCloud::setNumFramesPool, py::arg("numFramesPool"), "Specify number of frames in pool.")
        .setRunOnHost("Specify whether to run on host or device By default, the node will run on host.")
        .def("setBackend", &PointCloud::setBackend, py::arg("backend"), py::return_value_policy::reference_internal,
             "Selects the compute backend: CPU, GPU or AUTO (GPU when available).")
        .def("getBackend", &PointCloud::getBackend, "The configured backend (AUTO reads as GPU).")
        .def("setNumThreads", &PointCloud::setNumThreads, py::arg("numThreads"), py::return_value_policy::reference_internal,
             "CPU threads per depth stream; with the CPU backend also selects CPU_MT or CPU.")
        .def("getNumThreads", &PointCloud::getNumThreads, "Threads per depth stream; single-threaded CPU reports one.")
        .def("useCPU", &PointCloud::useCPU, "Use single-threaded CPU for processing (one thread per depth stream).")
        .def("useCPUMT", &PointCloud::useCPUMT, py::arg("numThreads") = 2, parameterDoc("Use multi-threaded CPU for processing", {{"numThreads", "Number of threads to use"}}))
        .def("useGPU", &PointCloud::useGPU, py::arg("device") = 0,
             parameterDoc("Use GPU for processing; without a GPU at run time the node warns and falls back\n"
                          "to the CPU.",
                          {{"device", "GPU device index"}}))
        .def("setTargetCoordinateSystem", py::overload_cast<vnt::CameraBoardSocket>(&PointCloud::setTargetCoordinateSystem), py::arg("targetCamera"),
             "Target: a camera socket of the device owning the depth frame's reference camera.")
        .def("setTargetCoordinateSystem", py::overload_cast<vnt::HousingCoordinateSystem>(&PointCloud::setTargetCoordinateSystem), py::arg("housingCS"),
             "Target: a housing coordinate system of that device.")
        .def("setTargetCoordinateSystem", py::overload_cast<const std::string&, vnt::CameraBoardSocket>(&PointCloud::setTargetCoordinateSystem),
             py::arg("targetDeviceId"), py::arg("targetCamera"), "Target: a camera socket of any device of the pipeline.")
        .def("setTargetCoordinateSystem", py::overload_cast<const std::string&, vnt::HousingCoordinateSystem>(&PointCloud::setTargetCoordinateSystem),
             py::arg("targetDeviceId"), py::arg("housingCS"), "Target: a housing coordinate system of any device of the pipeline.")
        .def("setDeviceCalibration", &PointCloud::setDeviceCalibration, py::arg("deviceId"), py::arg("calibration"),
             "Overrides the calibration used for a device (recorded or offline streams); only\nused on the host, to be called before the pipeline starts.")
        .def("setTargetCoordinateSystem", py::overload_cast<vnt::CameraBoardSocket, bool>(&PointCloud::setTargetCoordinateSystem), py::arg("targetCamera"),
             py::arg("useSpecTranslation"), "**Deprecated:** Use setTargetCoordinateSystem(targetCamera) instead.")
        .def("setTargetCoordinateSystem", py::overload_cast<vnt::HousingCoordinateSystem, bool>(&PointCloud::setTargetCoordinateSystem), py::arg("housingCS"),
             py::arg("useSpecTranslation"), "**Deprecated:** Use setTargetCoordinateSystem(housingCS) instead.");
    // Reached only after the aliases, fields and all overloads are in place; further members
    // belong above it.
    unit.finish();
}

}  // namespace vantrel
