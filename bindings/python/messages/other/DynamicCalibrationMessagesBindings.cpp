// The results of the dynamic-calibration node: coverage, quality, metrics and the new calibration.
#include <pybind11/stl.h>

#include "messages/MessageBindingHelpers.hpp"
#include "vantrel/messages/other/DynamicCalibrationResults.hpp"

namespace vantrel {

namespace py = pybind11;

// Plain data records are registered ahead of the constructors that take them, so that pybind11 can
// write their Python names into the signatures. Keep that order when adding a result type.
void DynamicCalibrationMessagesBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::CalibrationMetrics;
    using vnt::CalibrationQuality;
    using vnt::CoverageData;
    using vnt::DynamicCalibrationResult;
    using MarkerCoverage = CoverageData::MarkerCoverage;
    using QualityData = CalibrationQuality::Data;
    using ResultData = DynamicCalibrationResult::Data;

    // Everything is defined before the chain is passed on.
    auto coverage = declareMessage<CoverageData, vnt::Buffer>(m, "CoverageData", vnt::DatatypeEnum::CoverageData);
    // Scoped to the message, so Python reaches it as CoverageData.MarkerCoverage, unlike the two
    // Data records below, which sit at module level.
    py::class_<MarkerCoverage> markerCoverage(coverage,
                                              "MarkerCoverage",
                                              "Marker status of one frame set when world constraints are configured.\n\n"
                                              "A frame set is accepted for the calibration only when every marker the\n"
                                              "constraints refer to is seen by at least two of the calibrated cameras, at or\n"
                                              "above the minimum marker size. Rejected sets are not loaded.");
    markerCoverage.def(py::init<>());
    // These fields are writable and the constructor takes no arguments, so a record is built empty
    // in Python and then filled field by field.
    defineFields(markerCoverage,
                 Field{"requiredMarkers", &MarkerCoverage::requiredMarkers},
                 Field{"seenBy", &MarkerCoverage::seenBy},
                 Field{"missingMarkers", &MarkerCoverage::missingMarkers},
                 Field{"tooSmallPx", &MarkerCoverage::tooSmallPx},
                 Field{"markersAcquired", &MarkerCoverage::markersAcquired},
                 Field{"accepted", &MarkerCoverage::accepted},
                 Field{"observationSets", &MarkerCoverage::observationSets});
    coverage.def(py::init<>());
    // Names and docs are attached to the C++ members directly, so a renamed member breaks the
    // build here while the Python name in quotes stays whatever is written.
    defineFields(coverage,
                 Field{"coveragePerCellA", &CoverageData::coveragePerCellA},
                 Field{"coveragePerCellB", &CoverageData::coveragePerCellB},
                 Field{"coveragePerCell", &CoverageData::coveragePerCell},
                 Field{"meanCoverage", &CoverageData::meanCoverage},
                 Field{"dataAcquired", &CoverageData::dataAcquired},
                 Field{"coverageAcquired", &CoverageData::coverageAcquired},
                 Field{"markers",
                       &CoverageData::markers,
                       "Marker status of the frame set this message belongs to; set only when world\nconstraints are configured."});

    // The C++ type is nested in CalibrationQuality, but Python gets it as a module-level class
    // with a joined name. It is therefore independent of the message class, which is declared
    // further down.
    py::class_<QualityData> qualityData(m, "CalibrationQualityData");
    qualityData.def(py::init<>());
    defineFields(qualityData,
                 Field{"rotationChange", &QualityData::rotationChange},
                 Field{"depthErrorDifference", &QualityData::depthErrorDifference},
                 Field{"sampsonErrorCurrent", &QualityData::sampsonErrorCurrent},
                 Field{"sampsonErrorNew", &QualityData::sampsonErrorNew},
                 Field{"pairwiseRotationDifference", &QualityData::pairwiseRotationDifference});

    auto quality = declareMessage<CalibrationQuality, vnt::Buffer>(m, "CalibrationQuality", vnt::DatatypeEnum::CalibrationQuality);
    // The argument count selects the form: CalibrationQuality("text") carries just the info,
    // CalibrationQuality(data, "text") both. There is no form for data alone; for that, use the
    // empty constructor and set qualityData.
    quality.def(py::init<>())
        .def(py::init<QualityData, std::string>(), py::arg("qualityData"), py::arg("info"))
        .def(py::init<std::string>(), py::arg("info"));
    defineFields(quality, Field{"qualityData", &CalibrationQuality::qualityData}, Field{"info", &CalibrationQuality::info});

    auto metrics = declareMessage<CalibrationMetrics, vnt::Buffer>(m, "CalibrationMetrics", vnt::DatatypeEnum::CalibrationMetrics);
    // The metrics have no constructor with values, so Python code sets both confidences through
    // the fields.
    metrics.def(py::init<>());
    defineFields(metrics,
                 Field{"calibrationConfidence", &CalibrationMetrics::calibrationConfidence},
                 Field{"dataConfidence", &CalibrationMetrics::dataConfidence});

    // Like CalibrationQualityData, a module-level name for a nested C++ type, registered before
    // the message whose constructor takes it.
    py::class_<ResultData> resultData(m, "DynamicCalibrationResultData");
    resultData.def(py::init<>());
    defineFields(resultData,
                 Field{"newCalibration", &ResultData::newCalibration},
                 Field{"currentCalibration", &ResultData::currentCalibration},
                 Field{"calibrationDifference", &ResultData::calibrationDifference},
                 Field{"dataConfidence", &ResultData::dataConfidence});

    auto result = declareMessage<DynamicCalibrationResult, vnt::Buffer>(m, "DynamicCalibrationResult", vnt::DatatypeEnum::DynamicCalibrationResult);
    // The keyword for the record is data, but the field it is read back from is calibrationData:
    // DynamicCalibrationResult(data=d, info="ok") is followed by result.calibrationData. In
    // CalibrationQuality, keyword and field share the name qualityData.
    result.def(py::init<>())
        .def(py::init<ResultData, std::string>(), py::arg("data"), py::arg("info"))
        .def(py::init<std::string>(), py::arg("info"));
    defineFields(result, Field{"calibrationData", &DynamicCalibrationResult::calibrationData}, Field{"info", &DynamicCalibrationResult::info});

    // Nothing is defined after the chain returns, so a type from elsewhere that a signature above
    // mentions must be registered by an earlier link to show its Python name.
    passChainOn(m, callstack);
}

}  // namespace vantrel
