// The filter parameter types of the `filters.params` submodule, and their
// further names on the depth configurations. The whole unit runs before it
// passes the chain on, so every later signature shows the Python names.
#include <pybind11/pybind11.h>

#include "core/EnumHelpers.hpp"
#include "core/FieldBindings.hpp"
#include "core/RegistrationUnits.hpp"
#include "vantrel/messages/image/FilterParams.hpp"

namespace vantrel {

namespace py = pybind11;

namespace filters_unit {

using vnt::filters::params::SpatialFilter;
using vnt::filters::params::SpeckleFilter;
using vnt::filters::params::TemporalFilter;
using vnt::filters::params::ThresholdFilter;

// Values become Python objects first, so a 32-bit float prints widened and
// the persistency mode as its enumeration member.
py::str spatialFilterStr(const SpatialFilter& f) {
    // py::str::format runs Python's own str.format, so a bool prints as True or False, and an
    // alpha of 0.4f prints as 0.4000000059604645, because the widened double keeps the float's
    // rounding. Placeholders are filled by position, so the casts must stay in the order of the
    // names in the text.
    return py::str("SpatialFilter(enable={}, holeFillingRadius={}, alpha={}, delta={}, numIterations={})")
        .format(py::cast(f.enable), py::cast(f.holeFillingRadius), py::cast(f.alpha), py::cast(f.delta), py::cast(f.numIterations));
}

py::str temporalFilterStr(const TemporalFilter& f) {
    // The cast of persistencyMode needs PersistencyMode registered when the text is made, not when
    // __str__ is bound, so bind can attach this function before it declares the enumeration.
    return py::str("TemporalFilter(enable={}, persistencyMode={}, alpha={}, delta={})")
        .format(py::cast(f.enable), py::cast(f.persistencyMode), py::cast(f.alpha), py::cast(f.delta));
}

py::str thresholdFilterStr(const ThresholdFilter& f) {
    return py::str("ThresholdFilter(minRange={}, maxRange={})").format(py::cast(f.minRange), py::cast(f.maxRange));
}

py::str speckleFilterStr(const SpeckleFilter& f) {
    return py::str("SpeckleFilter(enable={}, speckleRange={}, differenceThreshold={})")
        .format(py::cast(f.enable), py::cast(f.speckleRange), py::cast(f.differenceThreshold));
}

}  // namespace filters_unit

// Registers the filter types under filters.params, then hangs the same class objects on the depth
// configurations, and passes the chain on last. StereoDepthConfig and NeuralDepthConfig, each with
// its PostProcessing, must already be on m. Their units declare them before passing the chain on,
// so this unit has to come after both; otherwise the attribute lookups below raise AttributeError
// and registration stops.
void FiltersBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using namespace vnt::filters::params;
    using namespace filters_unit;

    auto filters = m.def_submodule("filters", "Parameters for filters");
    // The filter classes take their __module__ from this scope, so they report filters.params even
    // when reached through an alias such as StereoDepthConfig.PostProcessing.SpatialFilter.
    auto params = filters.def_submodule("params", "Parameters for filters");

    auto median = declareEnum<MedianFilter>(params, "MedianFilter");
    // Each Python name is paired by hand with its native value, so a new kernel size has no name
    // in Python until it gets a row here.
    defineEnumMembers(median, {{"MEDIAN_OFF", MedianFilter::MEDIAN_OFF},
                               {"KERNEL_3x3", MedianFilter::KERNEL_3x3},
                               {"KERNEL_5x5", MedianFilter::KERNEL_5x5},
                               {"KERNEL_7x7", MedianFilter::KERNEL_7x7}});

    // pybind11 refuses to register one C++ type twice, so SpatialFilter gets its single class here
    // and the configurations receive references to it further down.
    py::class_<SpatialFilter> spatial(params, "SpatialFilter");
    spatial.def(py::init<>());
    // With alpha 0.5, a moving average that stands at 20 and meets a 10 goes to 15; with alpha 1
    // it takes the 10 unchanged. For delta, 0 selects 3 integer levels, which is 24 steps when
    // subpixel mode splits a level into 8.
    defineFields(spatial, Field{"enable", &SpatialFilter::enable, "Whether to enable or disable the filter."},
                 Field{"holeFillingRadius", &SpatialFilter::holeFillingRadius,
                       "An in-place heuristic symmetric hole-filling mode applied horizontally during\n"
                       "the filter passes. Intended to rectify minor artefacts with minimal performance\n"
                       "impact. Search radius for hole filling."},
                 Field{"alpha", &SpatialFilter::alpha,
                       "The Alpha factor in an exponential moving average with Alpha=1 - no filter.\n"
                       "Alpha = 0 - infinite filter. Determines the amount of smoothing."},
                 Field{"delta", &SpatialFilter::delta,
                       "Step-size boundary. Establishes the threshold used to preserve \"edges\". If the\n"
                       "disparity value between neighboring pixels exceed the disparity threshold set\n"
                       "by this delta parameter, then filtering will be temporarily disabled. Default\n"
                       "value 0 means auto: 3 disparity integer levels. In case of subpixel mode it's\n"
                       "3*number of subpixel levels."},
                 Field{"numIterations", &SpatialFilter::numIterations,
                       "Number of iterations over the image in both horizontal and vertical direction."});
    spatial.def("__str__", &spatialFilterStr);

    py::class_<TemporalFilter> temporal(params, "TemporalFilter", "Temporal filtering with optional persistence.");
    temporal.def(py::init<>());
    // Alpha weighs a new value against earlier ones over time here, while in SpatialFilter it
    // smooths within the image.
    defineFields(temporal, Field{"enable", &TemporalFilter::enable, "Whether to enable or disable the filter."},
                 Field{"persistencyMode", &TemporalFilter::persistencyMode,
                       "Persistency mode. If the current disparity/depth value is invalid, it will be\n"
                       "replaced by an older value, based on persistency mode."},
                 Field{"alpha", &TemporalFilter::alpha,
                       "The Alpha factor in an exponential moving average with Alpha=1 - no filter.\n"
                       "Alpha = 0 - infinite filter. Determines the extent of the temporal history that\n"
                       "should be averaged."},
                 Field{"delta", &TemporalFilter::delta,
                       "Step-size boundary. Establishes the threshold used to preserve surfaces (edges).\n"
                       "If the disparity value between neighboring pixels exceed the disparity threshold\n"
                       "set by this delta parameter, then filtering will be temporarily disabled.\n"
                       "Default value 0 means auto: 3 disparity integer levels. In case of subpixel mode\n"
                       "it's 3*number of subpixel levels."});
    temporal.def("__str__", &temporalFilterStr);

    using PM = TemporalFilter::PersistencyMode;
    // The scope is the class, not params, so Python finds the enumeration as
    // TemporalFilter.PersistencyMode, and through the aliases of TemporalFilter as well.
    auto persistency = declareEnum<PM>(temporal, "PersistencyMode", "Persistency algorithm type.");
    defineEnumMembers(persistency, {{"PERSISTENCY_OFF", PM::PERSISTENCY_OFF},
                                    {"VALID_8_OUT_OF_8", PM::VALID_8_OUT_OF_8},
                                    {"VALID_2_IN_LAST_3", PM::VALID_2_IN_LAST_3},
                                    {"VALID_2_IN_LAST_4", PM::VALID_2_IN_LAST_4},
                                    {"VALID_2_OUT_OF_8", PM::VALID_2_OUT_OF_8},
                                    {"VALID_1_IN_LAST_2", PM::VALID_1_IN_LAST_2},
                                    {"VALID_1_IN_LAST_5", PM::VALID_1_IN_LAST_5},
                                    {"VALID_1_IN_LAST_8", PM::VALID_1_IN_LAST_8},
                                    {"PERSISTENCY_INDEFINITELY", PM::PERSISTENCY_INDEFINITELY}});

    py::class_<ThresholdFilter> threshold(params, "ThresholdFilter", "Threshold filtering. Filters out distances outside of a given interval.");
    threshold.def(py::init<>());
    // By these texts the bounds themselves stay valid: with minRange 400 and maxRange 5000, depths
    // 399 and 5001 are invalidated while 400 and 5000 are kept.
    defineFields(threshold,
                 Field{"minRange", &ThresholdFilter::minRange, "Minimum range in depth units. Depth values under this value are invalidated."},
                 Field{"maxRange", &ThresholdFilter::maxRange, "Maximum range in depth units. Depth values over this value are invalidated."});
    threshold.def("__str__", &thresholdFilterStr);

    py::class_<SpeckleFilter> speckle(params, "SpeckleFilter");
    speckle.def(py::init<>());
    // With a differenceThreshold of 2, neighbours at disparities 40 and 42 can join one blob, and
    // 40 and 43 cannot.
    defineFields(speckle, Field{"enable", &SpeckleFilter::enable, "Whether to enable or disable the filter."},
                 Field{"speckleRange", &SpeckleFilter::speckleRange, "Speckle search range."},
                 Field{"differenceThreshold", &SpeckleFilter::differenceThreshold,
                       "Maximum difference between neighbor disparity pixels to put them into the same\n"
                       "blob. Units in disparity integer levels."});
    speckle.def("__str__", &speckleFilterStr);

    // Further names for the same class objects, on the configurations that hold them.
    m.attr("MedianFilter") = median;
    py::object stereoConfig = m.attr("StereoDepthConfig");
    stereoConfig.attr("MedianFilter") = median;
    // The class exists by now although its members may not: its unit registers the bare class
    // before the chain and defines the members after it.
    py::object stereoPost = stereoConfig.attr("PostProcessing");
    stereoPost.attr("MedianFilter") = median;
    // The attribute refers to the same class object, not a copy or subclass, so a filter made
    // through either name passes isinstance checks for both.
    stereoPost.attr("SpatialFilter") = spatial;
    stereoPost.attr("TemporalFilter") = temporal;
    stereoPost.attr("ThresholdFilter") = threshold;
    stereoPost.attr("SpeckleFilter") = speckle;
    // This PostProcessing holds a threshold and a temporal filter as fields, so it receives names
    // for those two types only.
    py::object neuralPost = m.attr("NeuralDepthConfig").attr("PostProcessing");
    neuralPost.attr("TemporalFilter") = temporal;
    neuralPost.attr("ThresholdFilter") = threshold;

    // Nothing is left to define after this call, so units further down the chain can use the
    // filter types complete with their members.
    passChainOn(m, callstack);
}

}  // namespace vantrel
