// FeatureTrackerConfig with its nested records and enumerations.
#include <pybind11/stl.h>

#include "core/DocText.hpp"
#include "messages/MessageBindingHelpers.hpp"
#include "vantrel/messages/image/FeatureTrackerConfig.hpp"

namespace vantrel {

namespace py = pybind11;

// Binds a message whose settings form a tree: the corner detector holds thresholds, the motion
// estimator holds optical flow settings, and the feature maintainer stands beside them. Classes
// are declared from the outside in, because each needs its parent as scope. Fields are then
// defined from the inside out, so a record's parts are complete before the record itself. The
// short aliases keep the member pointers below readable.
void FeatureTrackerConfigBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::FeatureTrackerConfig;
    using CD = FeatureTrackerConfig::CornerDetector;
    using TH = CD::Thresholds;
    using ME = FeatureTrackerConfig::MotionEstimator;
    using OF = ME::OpticalFlow;
    using FM = FeatureTrackerConfig::FeatureMaintainer;

    // Declarations.
    auto config = declareMessage<FeatureTrackerConfig, vnt::Buffer>(m, "FeatureTrackerConfig", vnt::DatatypeEnum::FeatureTrackerConfig,
                                                                    "FeatureTrackerConfig message. Carries config for feature tracking algorithm");
    // Scoped in the message, so Python reaches it as FeatureTrackerConfig.CornerDetector. It must
    // exist before its own Type and Thresholds can be placed inside it.
    py::class_<CD> cornerDetector(config, "CornerDetector", "Corner detector configuration structure.");
    // Two enums here are called Type in Python. They do not clash because each is an attribute of
    // its own class.
    auto cornerDetectorType = declareEnum<CD::Type>(cornerDetector, "Type", "");
    py::class_<TH> thresholds(cornerDetector, "Thresholds", "Threshold settings structure for corner detector.");
    // Parent scope of the second Type and of OpticalFlow, so it has to be declared ahead of both.
    py::class_<ME> motionEstimator(config, "MotionEstimator", "Used for feature reidentification between current and previous features.");
    auto motionEstimatorType = declareEnum<ME::Type>(motionEstimator, "Type", "");
    py::class_<OF> opticalFlow(motionEstimator, "OpticalFlow", "Optical flow configuration structure.");
    py::class_<FM> featureMaintainer(config, "FeatureMaintainer", "FeatureMaintainer configuration structure.");

    // The whole tree is registered before the chain goes on, so no signature written from here on
    // has to fall back to a C++ name for these records.
    passChainOn(m, callstack);

    // Definitions.
    defineEnumMembers(cornerDetectorType, {{"HARRIS", CD::Type::HARRIS}, {"SHI_THOMASI", CD::Type::SHI_THOMASI}});

    // pybind11 raises TypeError when Python tries to create an object of a class that has no bound
    // constructor, so each record gets an explicit one.
    thresholds.def(py::init<>());
    // By these texts, min and max matter only while the automatic update is on, that is with
    // initialValue at 0. The automatic minimum depends on the detector type: 6000000 for HARRIS
    // against 1200 for SHI_THOMASI, a factor of 5000. A limit tuned for one detector therefore
    // does not carry over to the other.
    defineFields(
        thresholds,
        Field{"initialValue", &TH::initialValue,
              "Minimum strength of a feature which will be detected. 0 means automatic\n"
              "threshold update. Recommended so the tracker can adapt to different\n"
              "scenes/textures. Each cell has its own threshold. Empirical value."},
        Field{"min", &TH::min,
              "Minimum limit for threshold. Applicable when automatic threshold update is\n"
              "enabled. 0 means auto, 6000000 for HARRIS, 1200 for SHI_THOMASI. Empirical\n"
              "value."},
        Field{"max", &TH::max,
              "Maximum limit for threshold. Applicable when automatic threshold update is\n"
              "enabled. 0 means auto. Empirical value."},
        Field{"decreaseFactor", &TH::decreaseFactor,
              "When detected number of features exceeds the maximum in a cell threshold is\n"
              "lowered by multiplying its value with this factor."},
        Field{"increaseFactor", &TH::increaseFactor,
              "When detected number of features doesn't exceed the maximum in a cell,\n"
              "threshold is increased by multiplying its value with this factor."});

    // The record can be built on its own in Python, filled in, and then passed whole to
    // setCornerDetector.
    cornerDetector.def(py::init<>());
    // cellGridDimension is the one entry bound as a CheckedField, which pairs the member with
    // CD::checkCellGridDimension; the others are plain fields. Its documented range is 1 to 4. It
    // counts cells along one side, so 4 gives 4 x 4 = 16 cells, each with its own threshold, and 1
    // treats the image as a single cell. A new field with a limited range needs the same checked
    // form to have its check function attached.
    defineFields(
        cornerDetector, Field{"type", &CD::type, "Corner detector algorithm type."},
        CheckedField{"cellGridDimension", &CD::cellGridDimension, &CD::checkCellGridDimension,
                     "Ensures distributed feature detection across the image. Image is divided into\n"
                     "horizontal and vertical cells, each cell has a target feature count =\n"
                     "numTargetFeatures / cellGridDimension. Each cell has its own feature threshold.\n"
                     "A value of 4 means that the image is divided into 4x4 cells of equal\n"
                     "width/height. Maximum 4, minimum 1."},
        Field{"numTargetFeatures", &CD::numTargetFeatures,
              "Target number of features to detect. Maximum number of features is determined\n"
              "at runtime based on algorithm type."},
        Field{"numMaxFeatures", &CD::numMaxFeatures,
              "Hard limit for the maximum number of features that can be detected. 0 means\n"
              "auto, will be set to the maximum value based on memory constraints."},
        Field{"enableSobel", &CD::enableSobel,
              "Enable 3x3 Sobel operator to smoothen the image whose gradient is to be\n"
              "computed. If disabled, a simple 1D row/column differentiator is used for\n"
              "gradient."},
        Field{"enableSorting", &CD::enableSorting, "Enable sorting detected features based on their score or not."},
        Field{"thresholds", &CD::thresholds, "Threshold settings. These are advanced settings, suitable for debugging/special\ncases."});

    // The choice made with this enum decides whether the optical flow record below has an effect:
    // it is documented to count only for LUCAS_KANADE_OPTICAL_FLOW.
    defineEnumMembers(motionEstimatorType,
                      {{"LUCAS_KANADE_OPTICAL_FLOW", ME::Type::LUCAS_KANADE_OPTICAL_FLOW}, {"HW_MOTION_ESTIMATION", ME::Type::HW_MOTION_ESTIMATION}});

    // Built separately in Python when the full configuration is to be passed to setOpticalFlow.
    opticalFlow.def(py::init<>());
    // The search window bounds the motion that can be followed: a width of 5 covers (5 - 1) / 2 =
    // 2 pixels per direction and pyramid level, and the maximum of 9 covers 4. Sizes must be odd
    // so that the patch has a centre pixel. An automatic level count gives 3 levels for an image
    // 640 pixels wide and 4 for anything wider. On each level refinement ends at whichever comes
    // first, a step smaller than epsilon or maxIterations steps.
    defineFields(
        opticalFlow,
        Field{"pyramidLevels", &OF::pyramidLevels,
              "Number of pyramid levels, only for optical flow. AUTO means it's decided based\n"
              "on input resolution: 3 if image width <= 640, else 4. Valid values are either\n"
              "3/4 for VGA, 4 for 720p and above."},
        Field{"searchWindowWidth", &OF::searchWindowWidth,
              "Image patch width used to track features. Must be an odd number, maximum 9. N\n"
              "means the algorithm will be able to track motion at most (N-1)/2 pixels in a\n"
              "direction per pyramid level. Increasing this number increases runtime"},
        Field{"searchWindowHeight", &OF::searchWindowHeight,
              "Image patch height used to track features. Must be an odd number, maximum 9.\n"
              "N means the algorithm will be able to track motion at most (N-1)/2 pixels in a\n"
              "direction per pyramid level. Increasing this number increases runtime"},
        Field{"epsilon", &OF::epsilon,
              "Feature tracking termination criteria. Optical flow will refine the feature\n"
              "position on each pyramid level until the displacement between two refinements\n"
              "is smaller than this value. Decreasing this number increases runtime."},
        Field{"maxIterations", &OF::maxIterations,
              "Feature tracking termination criteria. Optical flow will refine the feature\n"
              "position maximum this many times on each pyramid level. If the Epsilon\n"
              "criteria described in the previous chapter is not met after this number of\n"
              "iterations, the algorithm will continue with the current calculated value.\n"
              "Increasing this number increases runtime."});

    // Passed whole to the setMotionEstimator form that takes a configuration; the other form takes
    // only an on/off flag.
    motionEstimator.def(py::init<>());
    // The enable flag and the algorithm type are separate fields, so a choice of algorithm can be
    // stored while estimation is switched off.
    defineFields(motionEstimator, Field{"enable", &ME::enable, "Enable motion estimation or not."},
                 Field{"type", &ME::type, "Motion estimator algorithm type."},
                 Field{"opticalFlow", &ME::opticalFlow,
                       "Optical flow configuration. Takes effect only if MotionEstimator algorithm\n"
                       "type set to LUCAS_KANADE_OPTICAL_FLOW."});

    // Like the other records, it can be created in Python and handed over whole, here through
    // setFeatureMaintainer.
    featureMaintainer.def(py::init<>());
    // The distance is squared, so a value of 25 means 5 pixels: points 3 apart in x and 4 in y
    // give 9 + 16 = 25. This filter also relies on enableSorting in the corner detector. The two
    // other thresholds end a track in different ways, one when the tracking error grows too large,
    // the other when the score drops too low. With the latter below the detection threshold, a
    // point that has weakened somewhat is kept even though it would no longer be picked as a new
    // one.
    defineFields(
        featureMaintainer, Field{"enable", &FM::enable, "Enable feature maintaining or not."},
        Field{"minimumDistanceBetweenFeatures", &FM::minimumDistanceBetweenFeatures,
              "Used to filter out detected feature points that are too close. Requires\n"
              "sorting enabled in detector. Unit of measurement is squared euclidean distance\n"
              "in pixels."},
        Field{"lostFeatureErrorThreshold", &FM::lostFeatureErrorThreshold,
              "Optical flow measures the tracking error for every feature. If the point can't\n"
              "be tracked or it's out of the image it will set this error to a maximum value.\n"
              "This threshold defines the level where the tracking accuracy is considered too\n"
              "bad to keep the point."},
        Field{"trackedFeatureThreshold", &FM::trackedFeatureThreshold,
              "Once a feature was detected and we started tracking it, we need to update its\n"
              "Harris score on each image. This is needed because a feature point can\n"
              "disappear, or it can become too weak to be tracked. This threshold defines the\n"
              "point where such a feature must be dropped. As the goal of the algorithm is to\n"
              "provide longer tracks, we try to add strong points and track them until they\n"
              "are absolutely untrackable. This is why, this value is usually smaller than\n"
              "the detection threshold."});

    // Creates the message without arguments; settings are then made through the three record
    // fields or the setters below.
    config.def(py::init<>());
    // Several setters below share one name, and overload_cast must repeat the exact C++ parameter
    // list, such as FM by value but ME by const reference, or the code does not compile. At run
    // time pybind11 first tries the overloads without conversion and only then with it. A
    // MotionEstimator object therefore reaches its own overload, although the bool form is
    // registered first and would accept many objects once conversion is allowed. The keywords
    // differ as well: enable for the flag, config for the record.
    defineFields(config,
                 Field{"cornerDetector", &FeatureTrackerConfig::cornerDetector,
                       "Corner detector configuration. Used for feature detection."},
                 Field{"featureMaintainer", &FeatureTrackerConfig::featureMaintainer,
                       "FeatureMaintainer configuration. Used for feature maintaining."},
                 Field{"motionEstimator", &FeatureTrackerConfig::motionEstimator,
                       "Motion estimator configuration. Used for feature reidentification between\n"
                       "current and previous features."});

    // Each method returns the message itself, which pybind11 maps back to the same Python object.
    config.def("__repr__", &FeatureTrackerConfig::str)
        .def("setCornerDetector", py::overload_cast<CD::Type>(&FeatureTrackerConfig::setCornerDetector), py::arg("cornerDetector"),
             parameterDoc("Set corner detector algorithm type.",
                          {{"cornerDetector", "Corner detector type, HARRIS or SHI_THOMASI"}}))
        .def("setCornerDetector", py::overload_cast<const CD&>(&FeatureTrackerConfig::setCornerDetector), py::arg("config"),
             parameterDoc("Set corner detector full configuration.",
                          {{"config", "Corner detector configuration"}}))
        .def("setMotionEstimator", py::overload_cast<bool>(&FeatureTrackerConfig::setMotionEstimator), py::arg("enable"),
             parameterDoc("Enable or disable motion estimator.", {{"enable", ""}}))
        .def("setMotionEstimator", py::overload_cast<const ME&>(&FeatureTrackerConfig::setMotionEstimator), py::arg("config"),
             parameterDoc("Set motion estimator full configuration.",
                          {{"config", "Motion estimator configuration"}}))
        .def("setOpticalFlow", py::overload_cast<>(&FeatureTrackerConfig::setOpticalFlow),
             "Set optical flow as motion estimation algorithm type.")
        .def("setOpticalFlow", py::overload_cast<const OF&>(&FeatureTrackerConfig::setOpticalFlow), py::arg("config"),
             parameterDoc("Set optical flow full configuration.", {{"config", "Optical flow configuration"}}))
        .def("setHwMotionEstimation", &FeatureTrackerConfig::setHwMotionEstimation,
             "Set hardware accelerated motion estimation using block matching. Faster than\n"
             "optical flow (software implementation) but might not be as accurate.")
        .def("setFeatureMaintainer", py::overload_cast<bool>(&FeatureTrackerConfig::setFeatureMaintainer), py::arg("enable"),
             parameterDoc("Enable or disable feature maintainer.", {{"enable", ""}}))
        .def("setFeatureMaintainer", py::overload_cast<FM>(&FeatureTrackerConfig::setFeatureMaintainer), py::arg("config"),
             parameterDoc("Set feature maintainer full configuration.",
                          {{"config", "feature maintainer configuration"}}))
        .def("setNumTargetFeatures", &FeatureTrackerConfig::setNumTargetFeatures, py::arg("numTargetFeatures"),
             parameterDoc("Set number of target features to detect.",
                          {{"numTargetFeatures", "Number of features"}}));
}

}  // namespace vantrel
