// ImgFrame with its nested types, ImgTransformation, and the depth
// colourisation of the utility submodule. The members of each family are in
// imgframeunit/.
#include "core/RegistrationUnits.hpp"
#include "messages/image/imgframeunit/ImgFrameUnitTypes.hpp"

namespace vantrel {

ImgFrameUnitTypes::ImgFrameUnitTypes(py::module_& m)
    : module(m),
      imgFrame(declareMessage<vnt::ImgFrame, vnt::Buffer, vnt::ProtoSerializable>(m, "ImgFrame", vnt::DatatypeEnum::ImgFrame, "")),
      type(declareEnum<vnt::ImgFrame::Type>(imgFrame, "Type")),
      fsync(declareEnum<vnt::ImgFrame::Fsync>(imgFrame, "Fsync")),
      cameraSettings(imgFrame, "CameraSettings", ""),
      specs(imgFrame, "Specs", ""),
      imgTransformation(m, "ImgTransformation",
                        "ImgTransformation struct. Holds information of how a ImgFrame or related message\n"
                        "was transformed from their source. Useful for remapping from one ImgFrame to\n"
                        "another.") {}

void ImgFrameBindings::bind(py::module_& m, BindingCallstack* callstack) {
    // Declarations.
    ImgFrameUnitTypes types(m);

    passChainOn(m, callstack);

    // Definitions, in the unit's fixed order.
    defineImgFrameRecords(types);
    defineImgTransformation(types);
    defineImgFrame(types);
    defineDepthUtility(types);
}

}  // namespace vantrel
