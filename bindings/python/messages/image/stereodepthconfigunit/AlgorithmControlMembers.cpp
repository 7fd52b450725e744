// Members of AlgorithmControl, with the DepthAlign and Filter enumerations.
#include <pybind11/stl.h>

#include "core/DocText.hpp"
#include "messages/image/stereodepthconfigunit/StereoDepthConfigUnitTypes.hpp"

namespace vantrel {

// Equips the algorithm settings record for Python: names for the alignment and filter
// enumerations, a shared reference to the module's DepthUnit, a constructor and the documented
// fields. The Python types and the module arrive ready-made in t, and this function only adds to
// them. DepthUnit has to be present in the module before the call, because it is looked up there
// by name.
void defineAlgorithmControl(StereoDepthConfigUnitTypes& t) {
    using namespace stereodepthconfig_unit;
    // This and the two lines below bind references to handles held by t, so what is added through
    // them lands on the Python types the rest of the module uses.
    auto& algorithm = t.algorithm;
    auto& depthAlign = t.depthAlign;
    auto& filter = t.filter;
    using DA = Algorithm::DepthAlign;
    // A row may carry a help text as its third element or leave it out. The first element is the
    // name scripts write, so altering one breaks callers even though the C++ value stays the same.
    defineEnumMembers(depthAlign, {{"AUTO", DA::AUTO},
                                   {"RECTIFIED_RIGHT", DA::RECTIFIED_RIGHT, ""},
                                   {"RECTIFIED_LEFT", DA::RECTIFIED_LEFT, ""},
                                   {"CENTER", DA::CENTER, ""},
                                   {"RIGHT", DA::RIGHT},
                                   {"LEFT", DA::LEFT}});
    // Makes DepthUnit reachable through this class as well, as the same Python object and not a
    // second enumeration. Values taken from either path therefore compare equal and have one type.
    // Registering the C++ type again instead would make pybind11 raise an error. The right-hand
    // side is read immediately, so a module that does not have DepthUnit yet raises AttributeError
    // here, during import.
    algorithm.attr("DepthUnit") = t.module.attr("DepthUnit");
    using F = Post::Filter;
    // Filter is nested in the C++ post-processing type, Post, and not in Algorithm, although its
    // names are given here. Code that defines the members of Post must not add them again, since
    // pybind11's enum_ refuses a name that already exists.
    defineEnumMembers(filter, {{"NONE", F::NONE},
                               {"DECIMATION", F::DECIMATION},
                               {"SPECKLE", F::SPECKLE},
                               {"MEDIAN", F::MEDIAN},
                               {"SPATIAL", F::SPATIAL},
                               {"TEMPORAL", F::TEMPORAL}});

    // Takes no arguments, so Python starts from the C++ defaults and then changes single fields.
    algorithm.def(py::init<>());
    // The ranges in these texts are help for the reader; the entries pass a name, a member pointer
    // and at most a text, with no check. Some numbers worked through: a custom multiplier of 1000
    // splits a metre into 1000 units of 1 mm, and 100 would give centimetres. Subpixel bits of 3,
    // 4 and 5 give 2^3 = 8, 2^4 = 16 and 2^5 = 32 fractional steps per disparity. A disparityShift
    // of 48 moves both ends of the search range, 0 + 48 = 48 and 95 + 48 = 143, which brings the
    // nearest measurable depth closer but gives up distant objects.
    defineFields(algorithm,
                 Field{"depthAlign", &Algorithm::depthAlign,
                       "Set the disparity/depth alignment to the perspective of a rectified output, or\ncenter it"},
                 Field{"depthUnit", &Algorithm::depthUnit, DEPTH_UNIT_DOC},
                 Field{"customDepthUnitMultiplier", &Algorithm::customDepthUnitMultiplier,
                       "Custom depth unit multiplier, if custom depth unit is enabled, relative to 1\n"
                       "meter. A multiplier of 1000 effectively means depth unit in millimeter."},
                 Field{"enableLeftRightCheck", &Algorithm::enableLeftRightCheck,
                       "Computes and combines disparities in both L-R and R-L directions, and combine\n"
                       "them. For better occlusion handling"},
                 Field{"enableSwLeftRightCheck", &Algorithm::enableSwLeftRightCheck, "Enables software left right check. ZQV4 only."},
                 Field{"enableExtended", &Algorithm::enableExtended,
                       "Disparity range increased from 95 to 190, combined from full resolution and\n"
                       "downscaled images. Suitable for short range objects"},
                 Field{"enableSubpixel", &Algorithm::enableSubpixel,
                       "Computes disparity with sub-pixel interpolation (5 fractional bits), suitable\nfor long range ZQV2 only."},
                 Field{"leftRightCheckThreshold", &Algorithm::leftRightCheckThreshold,
                       "Left-right check threshold for left-right, right-left disparity map combine,\n"
                       "0..128 Used only when left-right check mode is enabled. Defines the maximum\n"
                       "difference between the confidence of pixels from left-right and right-left\n"
                       "confidence maps"},
                 Field{"subpixelFractionalBits", &Algorithm::subpixelFractionalBits,
                       "Number of fractional bits for subpixel mode Valid values: 3,4,5 Defines the\n"
                       "number of fractional disparities: 2^x Median filter postprocessing is\n"
                       "supported only for 3 fractional bits ZQV2 only."},
                 Field{"disparityShift", &Algorithm::disparityShift,
                       "Shift input frame by a number of pixels to increase minimum depth. For example\n"
                       "shifting by 48 will change effective disparity search range from (0,95] to\n"
                       "[48,143]. An alternative approach to reducing the minZ. We normally only\n"
                       "recommend doing this when it is known that there will be no objects farther\n"
                       "away than MaxZ, such as having a depth camera mounted above a table pointing\n"
                       "down at the table surface. ZQV2 only."},
                 Field{"centerAlignmentShiftFactor", &Algorithm::centerAlignmentShiftFactor},
                 Field{"numInvalidateEdgePixels", &Algorithm::numInvalidateEdgePixels,
                       "Invalidate X amount of pixels at the edge of disparity frame. For right and\n"
                       "center alignment X pixels will be invalidated from the right edge, for left\n"
                       "alignment from the left edge. ZQV2 only."});
}

}  // namespace vantrel
