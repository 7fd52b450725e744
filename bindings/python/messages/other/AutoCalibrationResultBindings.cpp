// AutoCalibrationResult: the outcome of one automatic-calibration run.
#include "messages/MessageBindingHelpers.hpp"
#include "vantrel/messages/other/AutoCalibrationMessages.hpp"

namespace vantrel {

namespace py = pybind11;

void AutoCalibrationResultBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::AutoCalibrationResult;

    // Everything is defined before the chain is passed on.
    auto result = declareMessage<AutoCalibrationResult, vnt::Buffer>(m, "AutoCalibrationResult", vnt::DatatypeEnum::AutoCalibrationResult);
    // The two confidences are both doubles, so swapped positional arguments go unnoticed: here
    // dataConfidence comes first, while AutoCalibrationConfig takes its calibration threshold
    // first. Keywords avoid the mix-up.
    result.def(py::init<>())
        .def(py::init<double, double, bool, vnt::CalibrationHandler>(),
             py::arg("dataConfidence"),
             py::arg("calibrationConfidence"),
             py::arg("passed"),
             py::arg("calibration"));
    defineFields(result,
                 Field{"dataConfidence", &AutoCalibrationResult::dataConfidence},
                 Field{"calibrationConfidence", &AutoCalibrationResult::calibrationConfidence},
                 Field{"passed", &AutoCalibrationResult::passed},
                 Field{"calibration", &AutoCalibrationResult::calibration});

    // CalibrationHandler has to be registered before this function runs for the constructor's
    // signature to show its Python name.
    passChainOn(m, callstack);
}

}  // namespace vantrel
