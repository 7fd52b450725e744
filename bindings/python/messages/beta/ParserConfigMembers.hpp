#pragma once

// The members the parser configurations with a shared core base have in
// common, defined once; each unit gives only its docstrings, as a table:
//
//     defineDetectionThresholds(config, {.setConfidenceThreshold = "...", ...});
//
// The field rows and methods are bound on the unit's own class (the core
// base is not a Python class), in the order every such unit documents them.

#include "messages/MessageBindingHelpers.hpp"
#include "vantrel/messages/beta/DetectionThresholdsConfig.hpp"
#include "vantrel/messages/beta/KeypointLimitConfig.hpp"
#include "vantrel/messages/beta/KeypointScoreConfig.hpp"

namespace vantrel {

/// Docstrings of the threshold accessors of a detection parser configuration.
struct DetectionThresholdDocs {
    const char* setConfidenceThreshold;
    const char* getConfidenceThreshold;
    const char* setIouThreshold;
    const char* getIouThreshold;
    const char* setMaxDetections;
    const char* getMaxDetections;
    const char* validate;
};

/// Constructor, text form, the three fields and their accessors, and validate.
template <class Config, class... Options>
void defineDetectionThresholds(pybind11::class_<Config, Options...>& config, const DetectionThresholdDocs& docs) {
    namespace py = pybind11;
    static_assert(std::is_base_of_v<vnt::beta::DetectionThresholdsConfig, Config>);
    config.def(py::init<>()).def("__repr__", &Config::str);
    defineFields(config, Field<Config, float>{"confidenceThreshold", &Config::confidenceThreshold, nullptr},
                 Field<Config, float>{"iouThreshold", &Config::iouThreshold, nullptr},
                 Field<Config, std::int32_t>{"maxDetections", &Config::maxDetections, nullptr});
    config.def("setConfidenceThreshold", &Config::setConfidenceThreshold, py::arg("threshold"), docs.setConfidenceThreshold)
        .def("getConfidenceThreshold", &Config::getConfidenceThreshold, docs.getConfidenceThreshold)
        .def("setIouThreshold", &Config::setIouThreshold, py::arg("threshold"), docs.setIouThreshold)
        .def("getIouThreshold", &Config::getIouThreshold, docs.getIouThreshold)
        .def("setMaxDetections", &Config::setMaxDetections, py::arg("maxDetections"), docs.setMaxDetections)
        .def("getMaxDetections", &Config::getMaxDetections, docs.getMaxDetections)
        .def("validate", &Config::validate, docs.validate);
}

/// Docstrings of the keypoint limit accessors of a feature-matching parser configuration.
struct KeypointLimitDocs {
    const char* setMaxKeypoints;
    const char* getMaxKeypoints;
    const char* validate;
};

/// Constructor, text form, the field and its accessors, and validate.
template <class Config, class... Options>
void defineKeypointLimit(pybind11::class_<Config, Options...>& config, const KeypointLimitDocs& docs) {
    namespace py = pybind11;
    static_assert(std::is_base_of_v<vnt::beta::KeypointLimitConfig, Config>);
    config.def(py::init<>()).def("__repr__", &Config::str);
    defineFields(config, Field<Config, std::int32_t>{"maxKeypoints", &Config::maxKeypoints, nullptr});
    config.def("setMaxKeypoints", &Config::setMaxKeypoints, py::arg("maxKeypoints"), docs.setMaxKeypoints)
        .def("getMaxKeypoints", &Config::getMaxKeypoints, docs.getMaxKeypoints)
        .def("validate", &Config::validate, docs.validate);
}

/// Docstrings of the score threshold accessors of a heatmap keypoint parser configuration.
struct KeypointScoreDocs {
    const char* setScoreThreshold;
    const char* getScoreThreshold;
    const char* validate;
};

/// Constructor, text form, the field and its accessors, and validate.
template <class Config, class... Options>
void defineKeypointScore(pybind11::class_<Config, Options...>& config, const KeypointScoreDocs& docs) {
    namespace py = pybind11;
    static_assert(std::is_base_of_v<vnt::beta::KeypointScoreConfig, Config>);
    config.def(py::init<>()).def("__repr__", &Config::str);
    defineFields(config, Field<Config, float>{"scoreThreshold", &Config::scoreThreshold, nullptr});
    config.def("setScoreThreshold", &Config::setScoreThreshold, py::arg("threshold"), docs.setScoreThreshold)
        .def("getScoreThreshold", &Config::getScoreThreshold, docs.getScoreThreshold)
        .def("validate", &Config::validate, docs.validate);
}

}  // namespace vantrel
