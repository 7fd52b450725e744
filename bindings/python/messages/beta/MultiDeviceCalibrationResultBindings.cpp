// MultiDeviceCalibrationResult: what one run of the multi-device calibration produced.
#include <pybind11/stl.h>

#include "messages/MessageBindingHelpers.hpp"
#include "vantrel/messages/beta/MultiDeviceCalibrationResult.hpp"

namespace vantrel {

namespace py = pybind11;

// Binds a result that Python mostly reads: the calibration graph, the metrics and the explanation
// text. Members are attached before the chain is passed on, so signatures are rendered with the
// types registered up to this point.
void MultiDeviceCalibrationResultBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::beta::MultiDeviceCalibrationResult;

    // Everything is defined before the chain is passed on.
    auto beta = m.def_submodule("beta", "Experimental APIs");
    auto result = declareMessage<MultiDeviceCalibrationResult, vnt::Buffer>(
        beta,
        "MultiDeviceCalibrationResult",
        vnt::DatatypeEnum::MultiDeviceCalibrationResult,
        "Final result of running multi-device calibration.\n\n"
        "The result includes the estimated cross-device calibration graph (only when the\n"
        "run passed), metrics evaluating the reliability of the estimate (dataConfidence)\n"
        "and the quality of the data used to compute it (sampsonError), and a\n"
        "human-readable description of why a run did not pass (info). The graph is a\n"
        "snapshot that the node never applies to a device or pipeline: getHandler()\n"
        "resolves it, and the pipeline's setMultiDeviceCalibration stores it on a pipeline.");
    // Two overloads: an empty result, and one built from an explanation string, which can also be
    // passed by keyword as info.
    result.def(py::init<>()).def(py::init<std::string>(), py::arg("info"));
    defineFields(result, Field{"graph", &MultiDeviceCalibrationResult::graph});
    // A handler class registered later in the chain still converts when this is called, because
    // pybind11 looks up the return type at call time. Only the signature text is fixed now.
    result.def("getHandler",
               &MultiDeviceCalibrationResult::getHandler,
               "Build a MultiDeviceCalibrationHandler from the calibration graph.\n\n"
               "Returns:\n    The handler, or None when the result carries no graph");
    // Split from the graph row above so that getHandler is registered right after the field it
    // resolves.
    defineFields(result,
                 Field{"passed", &MultiDeviceCalibrationResult::passed},
                 Field{"dataConfidence", &MultiDeviceCalibrationResult::dataConfidence},
                 Field{"sampsonError", &MultiDeviceCalibrationResult::sampsonError},
                 Field{"info", &MultiDeviceCalibrationResult::info});

    passChainOn(m, callstack);
}

}  // namespace vantrel
