/*
 * Makes the AprilTag detector settings available to Python as a message type with a nested enum
 * and a nested threshold record. The work has two phases around one call: the three types are
 * declared empty, the chain is passed on, and only then do they receive constructors, methods and
 * fields. This order matters because pybind11 fixes signature texts at definition time and can
 * show Python names only for types registered by then. The type holders are local variables that
 * link the two phases, and the finished types live on in the module.
 */
#include "core/DocText.hpp"
#include "messages/MessageBindingHelpers.hpp"
#include "vantrel/messages/nn/AprilTagConfig.hpp"

namespace vantrel {

namespace py = pybind11;

// The message type has to be declared first because it is the scope for the others: scripts reach
// the record as AprilTagConfig.QuadThresholds, not as a name in m. Registration is global to
// pybind11, so binding the same types twice throws.
void AprilTagConfigBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::AprilTagConfig;
    using Family = AprilTagConfig::Family;
    using QuadThresholds = AprilTagConfig::QuadThresholds;

    // Declarations.
    auto config =
        declareMessage<AprilTagConfig, vnt::Buffer>(m, "AprilTagConfig", vnt::DatatypeEnum::AprilTagConfig, "AprilTagConfig message.");
    auto family = declareEnum<Family>(config, "Family", "Supported AprilTag families.");
    py::class_<QuadThresholds> quadThresholds(config, "QuadThresholds", "AprilTag quad threshold parameters.");

    // Keep new declarations above this call and new definitions below it. A type declared later
    // would be unknown to whatever the chain defines in the meantime.
    passChainOn(m, callstack);

    // Definitions.
    defineEnumMembers(family, {{"TAG_36H11", Family::TAG_36H11},
                               {"TAG_36H10", Family::TAG_36H10},
                               {"TAG_25H9", Family::TAG_25H9},
                               {"TAG_16H5", Family::TAG_16H5},
                               {"TAG_CIR21H7", Family::TAG_CIR21H7},
                               {"TAG_STAND41H12", Family::TAG_STAND41H12}});

    // Lets a script build a separate set of thresholds, starting from the C++ defaults, and assign
    // it to a config as a whole.
    quadThresholds.def(py::init<>());
    // The thresholds use different units, so they cannot be compared with each other.
    // criticalDegree is in degrees: at 10, a corner of 5 or 175 degrees rejects the quad, while
    // one of 90 passes. minWhiteBlackDiff is in pixel values: at 5, a white model of 100 against a
    // black model of 97 is too weak.
    defineFields(
        quadThresholds, Field{"minClusterPixels", &QuadThresholds::minClusterPixels, "Reject quads containing too few pixels."},
        Field{"maxNmaxima", &QuadThresholds::maxNmaxima,
              "How many corner candidates to consider when segmenting a group of pixels into a quad."},
        Field{"criticalDegree", &QuadThresholds::criticalDegree,
              "Reject quads where pairs of edges have angles that are close to straight or close to 180\n"
              "degrees. Zero means that no quads are rejected. (In degrees)."},
        Field{"maxLineFitMse", &QuadThresholds::maxLineFitMse,
              "When fitting lines to the contours, what is the maximum mean squared error allowed?"},
        Field{"minWhiteBlackDiff", &QuadThresholds::minWhiteBlackDiff,
              "When we build our model of black & white pixels, we add an extra check that the white model\n"
              "must be (overall) brighter than the black model. How much brighter? (in pixel values:\n"
              "[0,255])."},
        Field{"deglitch", &QuadThresholds::deglitch, "Should the thresholded image be deglitched? Only useful for very noisy images"});

    // family reads as a copy (a member read from it must not follow later writes);
    // quadThresholds as a view that keeps the config alive.
    config.def(py::init<>())
        .def("__repr__", &AprilTagConfig::str)
        .def("setFamily", &AprilTagConfig::setFamily, py::arg("family"), py::return_value_policy::reference_internal,
             parameterDoc("", {{"family", "AprilTag family"}}));
    // Some fields only make sense together. quadDecimate 2 searches for quads on a quarter of the
    // pixels, and refineEdges can then win back precision; at 1 refineEdges has no effect.
    // maxHammingDistance counts wrong bits, so 1 accepts a code with one flipped bit and rejects
    // one with two.
    defineFields(config, Field{"family", &AprilTagConfig::family, "AprilTag family."},
                 Field{"quadDecimate", &AprilTagConfig::quadDecimate,
                       "Detection of quads can be done on a lower-resolution image, improving speed at a cost of\n"
                       "pose accuracy and a slight decrease in detection rate. Decoding the binary payload is still\n"
                       "done at full resolution."},
                 Field{"quadSigma", &AprilTagConfig::quadSigma,
                       "What Gaussian blur should be applied to the segmented image. Parameter is the standard\n"
                       "deviation in pixels. Very noisy images benefit from non-zero values (e.g. 0.8)."},
                 Field{"refineEdges", &AprilTagConfig::refineEdges,
                       "When non-zero, the edges of the each quad are adjusted to \"snap to\" strong gradients\n"
                       "nearby. This is useful when decimation is employed, as it can increase the quality of the\n"
                       "initial quad estimate substantially. Generally recommended to be on. Very computationally\n"
                       "inexpensive. Option is ignored if quadDecimate = 1."},
                 Field{"decodeSharpening", &AprilTagConfig::decodeSharpening,
                       "How much sharpening should be done to decoded images? This can help decode small tags but\n"
                       "may or may not help in odd lighting conditions or low light conditions. The default value is\n"
                       "0.25."},
                 Field{"maxHammingDistance", &AprilTagConfig::maxHammingDistance,
                       "Max number of error bits that should be corrected. Accepting large numbers of corrected\n"
                       "errors leads to greatly increased false positive rates. As of this implementation, the\n"
                       "detector cannot detect tags with a hamming distance greater than 2."},
                 Field{"quadThresholds", &AprilTagConfig::quadThresholds, "AprilTag quad threshold parameters."});
}

}  // namespace vantrel
