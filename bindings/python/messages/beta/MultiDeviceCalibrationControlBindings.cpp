// MultiDeviceCalibrationControl: the lifecycle commands of the multi-device calibration node.
#include "messages/MessageBindingHelpers.hpp"
#include "vantrel/messages/beta/MultiDeviceCalibrationControl.hpp"

namespace vantrel {

namespace py = pybind11;

// Builds the control message and its nested command types from the outside in, because each class
// serves as the Python scope of the next: the result is
// MultiDeviceCalibrationControl.Commands.Start and its siblings.
void MultiDeviceCalibrationControlBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::beta::MultiDeviceCalibrationControl;
    using Commands = MultiDeviceCalibrationControl::Commands;

    // Everything is defined before the chain is passed on.
    auto beta = m.def_submodule("beta", "Experimental APIs");
    auto control = declareMessage<MultiDeviceCalibrationControl, vnt::Buffer>(
        beta,
        "MultiDeviceCalibrationControl",
        vnt::DatatypeEnum::MultiDeviceCalibrationControl,
        "One-shot lifecycle commands for the MultiDeviceCalibration node.\n\n"
        "Configuration belongs to the node and must be set on it before start. The\n"
        "control message contains no performance or device-mutation commands.");
    // Only a namespace for the command types: no constructor is bound, so Python cannot
    // instantiate Commands itself.
    py::class_<Commands> commands(control, "Commands");
    py::class_<Commands::Start>(commands, "Start").def(py::init<>());
    py::class_<Commands::Stop>(commands, "Stop").def(py::init<>());
    py::class_<Commands::Reset>(commands, "Reset").def(py::init<>());
    // The command types are registered above, so these overloads show their Python names in the
    // signatures. pybind11 picks the overload by argument type: passing Commands.Stop() selects
    // the second command constructor, and no argument gives the default one.
    control.def(py::init<>())
        .def(py::init<Commands::Start>())
        .def(py::init<Commands::Stop>())
        .def(py::init<Commands::Reset>())
        .def_static("start", &MultiDeviceCalibrationControl::start)
        .def_static("stop", &MultiDeviceCalibrationControl::stop)
        .def_static("reset", &MultiDeviceCalibrationControl::reset);

    passChainOn(m, callstack);
}

}  // namespace vantrel
