// MultiDeviceCalibrationHandler: resolves a cross-device calibration graph.
#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

#include "core/JsonConversion.hpp"
#include "core/RegistrationUnits.hpp"
#include "vantrel/core/common/MultiDeviceCalibrationHandler.hpp"

namespace vantrel {

namespace py = pybind11;

// Binds one class inside the submodule beta. pybind11 returns the existing submodule when the name
// is already taken, so another unit may ask for beta as well and both add to the same module.
void MultiDeviceCalibrationHandlerBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::beta::MultiDeviceCalibrationHandler;

    // Declarations.
    auto beta = m.def_submodule("beta", "Experimental APIs");
    // The scope is beta and not m, so Python reaches the class as
    // beta.MultiDeviceCalibrationHandler. No holder type is named, which gives the pybind11
    // default, a unique pointer: the Python object owns its handler alone.
    py::class_<MultiDeviceCalibrationHandler> handler(
        beta,
        "MultiDeviceCalibrationHandler",
        "Resolves cross-device calibration edges into a common origin for each connected\n"
        "component.\n\n"
        "The input graph is a forest, and every edge endpoint must be a device's local\n"
        "calibration origin (each device takes part with one socket). The origin of each\n"
        "connected component is selected automatically as the lowest (device ID, socket)\n"
        "coordinate-system pair.");

    // The graph constructor takes vnt::MultiDeviceExtrinsics, which this unit does not register,
    // so its definition waits until the chain has been passed on. Of the one-argument constructors
    // the graph is tried first. A str still reaches the path constructor, because pybind11 does
    // not convert a str to a vector.
    passChainOn(m, callstack);

    // Definitions.
    handler.def(py::init<>())
        .def(py::init<std::vector<vnt::MultiDeviceExtrinsics>>(), py::arg("graph"))
        .def(py::init<const std::filesystem::path&>(), py::arg("calibrationDataPath"), "Construct and validate a handler from a JSON file.")
        .def_static(
            "fromJson",
            [](const py::object& calibrationDataJson) {
                // The parameter is a plain py::object, so pybind11 accepts whatever Python passes,
                // None included, and rejecting unsuitable input is left to the conversion and to
                // fromJson. toJson passes the same label for the opposite direction.
                return MultiDeviceCalibrationHandler::fromJson(toJsonArgument(calibrationDataJson, "Multi-device calibration JSON"));
            },
            py::arg("calibrationDataJson"),
            "Construct and validate a handler from its JSON representation.")
        .def(
            "toJson",
            [](const MultiDeviceCalibrationHandler& self) { return fromJsonObject(self.toJson(), "Multi-device calibration JSON"); },
            "Return the handler's JSON representation with translations in centimeters.")
        .def("toJsonFile",
             &MultiDeviceCalibrationHandler::toJsonFile,
             py::arg("destPath"),
             "Write the handler's centimeter-normalized JSON representation to a file.")
        .def("getGraph", &MultiDeviceCalibrationHandler::getGraph, "Return the validated, meter-normalized calibration edges.")
        .def("getDeviceSocket",
             &MultiDeviceCalibrationHandler::getDeviceSocket,
             py::arg("deviceId"),
             "Get the local calibration-origin socket used by a device in the graph.\n\n"
             "Returns:\n    The socket, or None when the device takes no part in the graph")
        .def("getExtrinsicsToOrigin",
             &MultiDeviceCalibrationHandler::getExtrinsicsToOrigin,
             py::arg("deviceId"),
             py::arg("localOriginSocket"),
             "Get the transform from a device's local calibration origin to its connected\n"
             "component's automatically selected origin.\n\n"
             "Returns:\n    Meter-normalized extrinsics, or None when the device takes no part in the\n    graph\n\n"
             "Raises ValueError when the graph is invalid or the given local socket does not\nmatch the graph.");
}

}  // namespace vantrel
