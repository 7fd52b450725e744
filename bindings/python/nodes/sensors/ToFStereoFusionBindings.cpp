// The ToF/stereo fusion unit: its configuration record, also published in `vantrel.beta`.
#include <memory>

#include "core/FieldBindings.hpp"
#include "core/RegistrationUnits.hpp"
#include "vantrel/nodes/sensors/ToFStereoFusionConfig.hpp"

namespace py = pybind11;

namespace vantrel {

namespace tofstereofusion_unit {

constexpr const char* CROP_DOC =
    "Crop depth and confidence to the largest rectangle inside their geometric overlap, computed with\n"
    "projection at infinity, independently of the measured depth. The outputs keep their native pixel\n"
    "resolution with updated intrinsics and unchanged camera extrinsics. Disabled by default; set it on\n"
    "initialConfig before the pipeline starts. The crop is computed from the first synchronised input pair\n"
    "and reused until the input transformation or dimensions change; an empty overlap makes the node\n"
    "throw an error while processing that pair.";

}  // namespace tofstereofusion_unit

void ToFStereoFusionBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using namespace tofstereofusion_unit;
    using vnt::beta::ToFStereoFusionConfig;

    // Declared and defined before the chain goes on.
    py::class_<ToFStereoFusionConfig, std::shared_ptr<ToFStereoFusionConfig>> config(m, "ToFStereoFusionConfig");
    config.def(py::init<>());
    defineFields(config, Field{"cropToOverlap", &ToFStereoFusionConfig::cropToOverlap});
    // The setters return a new object holding a copy of the record after the change.
    config.def(
        "setCropToOverlap", [](ToFStereoFusionConfig& self, bool enabled) { return self.setCropToOverlap(enabled); }, py::arg("enabled"), CROP_DOC);
    defineFields(config, Field{"confidenceThreshold", &ToFStereoFusionConfig::confidenceThreshold});
    config.def(
        "setConfidenceThreshold",
        [](ToFStereoFusionConfig& self, float threshold) { return self.setConfidenceThreshold(threshold); },
        py::arg("threshold"),
        "Set the confidence threshold of the fusion, between 0 and 1 (inclusive).");
    py::module_ beta = m.def_submodule("beta", "Experimental APIs");
    beta.attr("ToFStereoFusionConfig") = config;

    passChainOn(m, callstack);
}

}  // namespace vantrel
