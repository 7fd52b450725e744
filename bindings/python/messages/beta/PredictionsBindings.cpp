/*
 * Registers a single-value type and the regression result message that holds a list of them in the
 * Python beta submodule. Both classes are created before the binding chain is passed on, and their
 * members are attached afterwards. Order carries meaning in the list, since the values stay as the
 * model emitted them and getFirstPrediction depends on which one comes first.
 */
#include "core/DocText.hpp"
#include "messages/MessageBindingHelpers.hpp"
#include "vantrel/messages/beta/Predictions.hpp"

namespace vantrel {

namespace py = pybind11;

void PredictionsBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::beta::Prediction;
    using vnt::beta::Predictions;

    // Declarations.
    auto beta = m.def_submodule("beta", "Experimental APIs");
    py::class_<Prediction> prediction(beta, "Prediction", "Single predicted value.\n\nThe serialised value type held by Predictions.");
    auto predictions = declareMessage<Predictions, vnt::Buffer, vnt::Transformable>(
        beta, "Predictions", vnt::DatatypeEnum::Predictions,
        "Predictions message.\n\nCarries the predicted value or values of a regression model, in the order the\n"
        "model emitted them. Carries no predictions when the parsed tensor is empty.");

    // Both classes must exist before any def() below runs, so that signatures mentioning them use
    // their Python names. The same holds for types that other units register during this call.
    passChainOn(m, callstack);

    // Definitions.
    prediction.def(py::init<>());
    // The number sits inside a wrapper object, so Python reads message.predictions[0].prediction
    // to get at it.
    defineFields(prediction, Field{"prediction", &Prediction::prediction, "The predicted value."});

    predictions.def(py::init<>()).def("__repr__", &Predictions::str);
    defineFields(predictions, Field{"predictions", &Predictions::predictions, "Predicted values, in the order the model emitted them."});
    predictions
        .def("getFirstPrediction", &Predictions::getFirstPrediction,
             "Returns the first predicted value, for single-prediction models.\n\n"
             "Raises a runtime error when the message holds no predictions.")
        .def("transformTo", &Predictions::transformTo, py::arg("target"),
             parameterDoc("Returns a new message whose transformation metadata is replaced by the target.",
                          {{"target", "Target image transformation."}},
                          "The predictions are unchanged: regression results carry no spatial data."))
        .def("getVisualizationMessage", &Predictions::getVisualizationMessage,
             "Returns ImgAnnotations with each predicted value drawn as text, one below the\n"
             "other; None when no transformation metadata is available to lay them out.");
}

}  // namespace vantrel
