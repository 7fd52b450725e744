#include "messages/MessageBindingHelpers.hpp"
#include "vantrel/messages/other/TrackedFeatures.hpp"

namespace vantrel {

namespace py = pybind11;

void TrackedFeaturesBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::TrackedFeature;
    using vnt::TrackedFeatures;

    py::class_<TrackedFeature> feature(m, "TrackedFeature", "TrackedFeature structure: one tracked image feature.");
    auto features = declareMessage<TrackedFeatures, vnt::Buffer>(m, "TrackedFeatures", vnt::DatatypeEnum::TrackedFeatures,
                                                                 "TrackedFeatures message. Carries position (X, Y) of tracked features and their ID.");

    passChainOn(m, callstack);

    feature.def(py::init<>());
    // descriptor reads as a new list of its 32 bytes; assigning takes exactly 32 values in 0..255.
    defineFields(feature, Field{"position", &TrackedFeature::position, "x, y position of the detected feature"},
                 Field{"id", &TrackedFeature::id, "Feature ID. Persistent between frames if motion estimation is enabled."},
                 Field{"age", &TrackedFeature::age, "Feature age in frames"},
                 Field{"harrisScore", &TrackedFeature::harrisScore, "Feature harris score"},
                 Field{"trackingError", &TrackedFeature::trackingError, "Feature tracking error"},
                 Field{"descriptor", &TrackedFeature::descriptor, "Feature descriptor: 32 bytes"});

    features.def(py::init<>()).def("__repr__", &TrackedFeatures::str);
    // Items read from the list are views that stay valid after the list is replaced.
    defineFields(features, Field{"trackedFeatures", &TrackedFeatures::trackedFeatures});
}

}  // namespace vantrel
