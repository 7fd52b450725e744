// Members of ConfidenceMetrics, the post-processing filters and PostProcessing.
#include <pybind11/stl.h>

#include "core/DocText.hpp"
#include "messages/image/stereodepthconfigunit/StereoDepthConfigUnitTypes.hpp"

namespace vantrel {

// Only adds members to Python types that t already holds and declares none itself, so t must be
// fully built before the call. Each record gets its constructor first and its fields next. Run it
// once per set of types: pybind11 chains a repeated def of the same name as a further overload
// instead of replacing the first.
void definePostProcessing(StereoDepthConfigUnitTypes& t) {
    using namespace stereodepthconfig_unit;
    // The short names are references to the holders in t, so no new Python type appears here; the
    // def calls below change the very type objects that t refers to.
    auto& metrics = t.metrics;
    auto& post = t.post;
    auto& brightness = t.brightness;
    auto& decimation = t.decimation;
    auto& decimationMode = t.decimationMode;
    auto& holeFilling = t.holeFilling;
    auto& adaptiveMedian = t.adaptiveMedian;
    // Without an init entry Python could receive such a record from C++ but not create one.
    // init<>() takes no arguments, so a script starts from the C++ default values and then assigns
    // single fields; passing field values to the constructor raises a TypeError.
    metrics.def(py::init<>());
    // An entry joins the attribute name seen by scripts, the C++ member behind it and the help
    // text. Renaming the C++ member stops the build until the pointer is updated, whereas changing
    // the string compiles and breaks the scripts that use the old name.
    defineFields(metrics,
                 Field{"occlusionConfidenceWeight", &Metrics::occlusionConfidenceWeight,
                       "Weight used with occlusion estimation to generate final confidence map. Valid\nrange is [0,32]"},
                 Field{"motionVectorConfidenceWeight", &Metrics::motionVectorConfidenceWeight,
                       "Weight used with local neighborhood motion vector variance estimation to\n"
                       "generate final confidence map. Valid range is [0,32]."},
                 Field{"motionVectorConfidenceThreshold", &Metrics::motionVectorConfidenceThreshold,
                       "Threshold offset for MV variance in confidence generation. A value of 0 allows\n"
                       "most variance. Valid range is [0,3]."},
                 Field{"flatnessConfidenceWeight", &Metrics::flatnessConfidenceWeight,
                       "Weight used with flatness estimation to generate final confidence map. Valid\nrange is [0,32]."},
                 Field{"flatnessConfidenceThreshold", &Metrics::flatnessConfidenceThreshold,
                       "Threshold for flatness check in SGM block. Valid range is [1,7]."},
                 Field{"flatnessOverride", &Metrics::flatnessOverride,
                       "Flag to indicate whether final confidence value will be overidden by flatness\nvalue."});

    brightness.def(py::init<>());
    // The lower limit is described as inclusive: with minBrightness 10, a pixel of 10 loses its
    // depth value and a pixel of 11 passes this limit.
    defineFields(brightness,
                 Field{"minBrightness", &Post::BrightnessFilter::minBrightness,
                       "Minimum pixel brightness. If input pixel is less or equal than this value the\ndepth value is invalidated."},
                 Field{"maxBrightness", &Post::BrightnessFilter::maxBrightness,
                       "Maximum range in depth units. If input pixel is less or equal than this value\nthe depth value is invalidated."});

    using DM = Post::DecimationFilter::DecimationMode;
    // The names are spelled by hand next to the enumerators, so an enumerator added in C++ stays
    // without a Python name until a pair is added here.
    defineEnumMembers(decimationMode,
                      {{"PIXEL_SKIPPING", DM::PIXEL_SKIPPING}, {"NON_ZERO_MEDIAN", DM::NON_ZERO_MEDIAN}, {"NON_ZERO_MEAN", DM::NON_ZERO_MEAN}});
    decimation.def(py::init<>());
    // The factor applies to both axes, so the pixel count falls with its square: factor 2 turns
    // 1280x800 into 640x400, a quarter of the pixels, and factor 4 leaves a sixteenth.
    defineFields(decimation,
                 Field{"decimationFactor", &Post::DecimationFilter::decimationFactor,
                       "Decimation factor. Valid values are 1,2,3,4. Disparity/depth map x/y resolution\n"
                       "will be decimated with this value."},
                 Field{"decimationMode", &Post::DecimationFilter::decimationMode, "Decimation algorithm type."});

    holeFilling.def(py::init<>());
    // Both confidence limits are described as strict. With both at 200, a pixel of exactly 200
    // neither feeds the average nor gets filled. minValidDisparity works as a power of two, so a
    // larger value asks for less: for a superpixel of 64 pixels, 1 requires 32 confident pixels, 2
    // requires 16 and 3 requires 8.
    defineFields(holeFilling, Field{"enable", &Post::HoleFilling::enable, "Flag to enable post-processing hole-filling."},
                 Field{"highConfidenceThreshold", &Post::HoleFilling::highConfidenceThreshold,
                       "Pixels with confidence higher than this value are used to calculate an average\n"
                       "disparity per superpixel. Valid range is [1,255]"},
                 Field{"fillConfidenceThreshold", &Post::HoleFilling::fillConfidenceThreshold,
                       "Pixels with confidence below this value will be filled with the average\n"
                       "disparity of their corresponding superpixel. Valid range is [1,255]."},
                 Field{"minValidDisparity", &Post::HoleFilling::minValidDisparity,
                       "Represents the required percentange of pixels with confidence value above\n"
                       "nHighConfThresh that are used to calculate average disparity per superpixel,\n"
                       "where 1 means 50% or half, 2 means 25% or a quarter and 3 means 12.5% or an\n"
                       "eighth. If the required number of pixels are not found, the holes will not be\n"
                       "filled."},
                 Field{"invalidateDisparities", &Post::HoleFilling::invalidateDisparities,
                       "If enabled, sets to 0 the disparity of pixels with confidence below\n"
                       "nFillConfThresh, which did not pass nMinValidPixels criteria."});

    adaptiveMedian.def(py::init<>());
    // The threshold depends on a value in another record, the hole-filling one, so the two have to
    // be chosen together. Its range starts at 0, while the hole-filling confidence limits start at
    // 1.
    defineFields(adaptiveMedian,
                 Field{"enable", &Post::AdaptiveMedianFilter::enable,
                       "Flag to enable adaptive median filtering for a final pass of filtering on low\nconfidence pixels."},
                 Field{"confidenceThreshold", &Post::AdaptiveMedianFilter::confidenceThreshold,
                       "Confidence threshold for adaptive median filtering. Should be less than\n"
                       "nFillConfThresh value used in evaDfsHoleFillConfig. Valid range is [0,255]."});

    post.def(py::init<>());
    // PostProcessing gathers the filter records as fields. StereoDepthConfigUnitTypes has no
    // holder for the spatial, temporal, threshold and speckle filter types, so those must be
    // registered with pybind11 by other means before a script reads the fields; reading a field of
    // an unregistered class type raises a TypeError.
    defineFields(post, Field{"filteringOrder", &Post::filteringOrder, "Order of filters to be applied if filtering is enabled."},
                 Field{"median", &Post::median, MEDIAN_DOC},
                 Field{"bilateralSigmaValue", &Post::bilateralSigmaValue,
                       "Sigma value for bilateral filter. 0 means disabled. A larger value of the\n"
                       "parameter means that farther colors within the pixel neighborhood will be mixed\n"
                       "together. ZQV2 only."},
                 Field{"spatialFilter", &Post::spatialFilter,
                       "Edge-preserving filtering: This type of filter will smooth the depth noise while\n"
                       "attempting to preserve edges."},
                 Field{"temporalFilter", &Post::temporalFilter, "Temporal filtering with optional persistence."},
                 Field{"thresholdFilter", &Post::thresholdFilter,
                       "Threshold filtering. Filters out distances outside of a given interval."},
                 Field{"brightnessFilter", &Post::brightnessFilter, BRIGHTNESS_DOC},
                 Field{"speckleFilter", &Post::speckleFilter, "Speckle filtering. Removes speckle noise."},
                 Field{"decimationFilter", &Post::decimationFilter,
                       "Decimation filter. Reduces disparity/depth map x/y complexity, reducing runtime\n"
                       "complexity for other filters."},
                 Field{"adaptiveMedianFilter", &Post::adaptiveMedianFilter, ADAPTIVE_MEDIAN_DOC},
                 Field{"holeFilling", &Post::holeFilling, HOLE_FILLING_DOC});
}

}  // namespace vantrel
