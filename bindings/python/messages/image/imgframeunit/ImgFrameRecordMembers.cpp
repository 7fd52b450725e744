// Members of ImgFrame's nested types: the Type and Fsync members, CameraSettings
// and Specs.
#include <pybind11/stl.h>

#include "messages/image/imgframeunit/ImgFrameUnitTypes.hpp"

namespace vantrel {

// Fills in Python types that already exist in t: names for the two enumerations, then a
// constructor and attributes for the two plain records. t must be fully constructed first, since
// nothing here creates a type. The attribute names are string literals paired with member
// pointers, so renaming a C++ member breaks the build here, while the Python name changes only if
// its literal is edited.
void defineImgFrameRecords(ImgFrameUnitTypes& t) {
    using namespace imgframe_unit;
    // Names come from frameTypeName and the sequence from kFrameTypesInPublishedOrder, so a frame
    // type absent from that list gets no Python name here. Order matters to scripts that walk
    // __members__, which keeps insertion order.
    defineEnumMembersFrom(t.type, vnt::kFrameTypesInPublishedOrder, [](vnt::FrameType member) { return std::pair{vnt::frameTypeName(member), member}; });
    // These names are written by hand, unlike the frame types above, so a new Fsync value needs
    // its own row before Python can name it.
    defineEnumMembers(t.fsync, {{"NONE", ImgFrame::Fsync::NONE},
                                {"INPUT", ImgFrame::Fsync::INPUT},
                                {"OUTPUT", ImgFrame::Fsync::OUTPUT},
                                {"PTP", ImgFrame::Fsync::PTP}});

    using CS = ImgFrame::CameraSettings;
    // Without an init, pybind11 raises TypeError when Python tries to construct the type. This one
    // takes no arguments, so a script creates the record first and then assigns its fields.
    t.cameraSettings.def(py::init<>());
    // The fsync attribute has the Fsync enumeration as its type, so scripts set it with a member
    // named above, such as PTP, not with the string.
    defineFields(t.cameraSettings, Field{"exposureTimeUs", &CS::exposureTimeUs}, Field{"sensitivityIso", &CS::sensitivityIso},
                 Field{"lensPosition", &CS::lensPosition}, Field{"wbColorTemp", &CS::wbColorTemp},
                 Field{"lensPositionRaw", &CS::lensPositionRaw}, Field{"fsync", &CS::fsync},
                 Field{"sensorMode", &CS::sensorMode}, Field{"fps", &CS::fps},
                 Field{"sensorTemperatureC", &CS::sensorTemperatureC});

    using S = ImgFrame::Specs;
    t.specs.def(py::init<>());
    // Only member pointers are passed, so nothing in this list ties stride or the offsets to
    // width, height or type. Code that changes the size has to set the dependent fields itself.
    defineFields(t.specs, Field{"type", &S::type}, Field{"width", &S::width}, Field{"height", &S::height},
                 Field{"stride", &S::stride}, Field{"bytesPP", &S::bytesPP}, Field{"p1Offset", &S::p1Offset},
                 Field{"p2Offset", &S::p2Offset}, Field{"p3Offset", &S::p3Offset});
}

}  // namespace vantrel
