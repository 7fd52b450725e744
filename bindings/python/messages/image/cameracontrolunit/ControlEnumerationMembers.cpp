// Members of CameraControl's nine enumerations: the commands, the 3A modes,
// scene, control, capture intent, anti-banding, effect and frame sync modes.
#include "messages/image/cameracontrolunit/CameraControlUnitTypes.hpp"

namespace vantrel {

// Fills the nine CameraControl enumerations that CameraControlUnitTypes has declared, handing
// defineEnumMembers one list of rows for each. A row pairs the name Python sees with a C++
// enumerator, so the number comes from the enumerator and not from the row's place in the list.
// The types must have been declared before this runs, and the header puts it ahead of
// defineCameraControl. The compiler can't compare a string with the enumerator beside it: a
// mispaired row still builds, and a new C++ enumerator has no Python name until a row is added
// here.
void defineControlEnumerations(CameraControlUnitTypes& t) {
    using namespace cameracontrol_unit;
    using C = CameraControl::Command;
    // The strings are part of the Python interface, so changing one breaks scripts that use it.
    // STILL_CAPTURE stands here and again under captureIntent: the two belong to separate Python
    // types, and one is not accepted where the other is expected.
    defineEnumMembers(t.command,
                      {{"AF_LENS_RANGE", C::AF_LENS_RANGE},
                       {"EXTERNAL_TRIGGER", C::EXTERNAL_TRIGGER},
                       {"FRAME_SYNC", C::FRAME_SYNC},
                       {"HDR", C::HDR},
                       {"MOVE_LENS_RAW", C::MOVE_LENS_RAW},
                       {"STROBE_CONFIG", C::STROBE_CONFIG},
                       {"STROBE_TIMINGS", C::STROBE_TIMINGS},
                       {"START_STREAM", C::START_STREAM},
                       {"STOP_STREAM", C::STOP_STREAM},
                       {"STILL_CAPTURE", C::STILL_CAPTURE},
                       {"MOVE_LENS", C::MOVE_LENS},
                       {"AF_TRIGGER", C::AF_TRIGGER},
                       {"AE_MANUAL", C::AE_MANUAL},
                       {"AE_AUTO", C::AE_AUTO},
                       {"AWB_MODE", C::AWB_MODE},
                       {"SCENE_MODE", C::SCENE_MODE},
                       {"ANTIBANDING_MODE", C::ANTIBANDING_MODE},
                       {"EXPOSURE_COMPENSATION", C::EXPOSURE_COMPENSATION},
                       {"AE_LOCK", C::AE_LOCK},
                       {"AE_TARGET_FPS_RANGE", C::AE_TARGET_FPS_RANGE},
                       {"AWB_LOCK", C::AWB_LOCK},
                       {"CAPTURE_INTENT", C::CAPTURE_INTENT},
                       {"CONTROL_MODE", C::CONTROL_MODE},
                       {"FRAME_DURATION", C::FRAME_DURATION},
                       {"SENSITIVITY", C::SENSITIVITY},
                       {"EFFECT_MODE", C::EFFECT_MODE},
                       {"AF_MODE", C::AF_MODE},
                       {"NOISE_REDUCTION_STRENGTH", C::NOISE_REDUCTION_STRENGTH},
                       {"SATURATION", C::SATURATION},
                       {"BRIGHTNESS", C::BRIGHTNESS},
                       {"STREAM_FORMAT", C::STREAM_FORMAT},
                       {"RESOLUTION", C::RESOLUTION},
                       {"SHARPNESS", C::SHARPNESS},
                       {"CUSTOM_USECASE", C::CUSTOM_USECASE},
                       {"CUSTOM_CAPT_MODE", C::CUSTOM_CAPT_MODE},
                       {"CUSTOM_EXP_BRACKETS", C::CUSTOM_EXP_BRACKETS},
                       {"CUSTOM_CAPTURE", C::CUSTOM_CAPTURE},
                       {"CONTRAST", C::CONTRAST},
                       {"AE_REGION", C::AE_REGION},
                       {"AF_REGION", C::AF_REGION},
                       {"LUMA_DENOISE", C::LUMA_DENOISE},
                       {"CHROMA_DENOISE", C::CHROMA_DENOISE},
                       {"WB_COLOR_TEMP", C::WB_COLOR_TEMP},
                       {"AE_MAX_ISO", C::AE_MAX_ISO}});
    using AF = CameraControl::AutoFocusMode;
    // OFF and AUTO recur in several of the lists below. They don't clash, because py::enum_ keeps
    // members as attributes of their own type; exporting them to the enclosing scope would make
    // the names collide.
    defineEnumMembers(t.autoFocusMode, {{"OFF", AF::OFF},
                                        {"AUTO", AF::AUTO},
                                        {"MACRO", AF::MACRO},
                                        {"CONTINUOUS_VIDEO", AF::CONTINUOUS_VIDEO},
                                        {"CONTINUOUS_PICTURE", AF::CONTINUOUS_PICTURE},
                                        {"EDOF", AF::EDOF}});
    using AWB = CameraControl::AutoWhiteBalanceMode;
    defineEnumMembers(t.awbMode, {{"OFF", AWB::OFF},
                                  {"AUTO", AWB::AUTO},
                                  {"INCANDESCENT", AWB::INCANDESCENT},
                                  {"FLUORESCENT", AWB::FLUORESCENT},
                                  {"WARM_FLUORESCENT", AWB::WARM_FLUORESCENT},
                                  {"DAYLIGHT", AWB::DAYLIGHT},
                                  {"CLOUDY_DAYLIGHT", AWB::CLOUDY_DAYLIGHT},
                                  {"TWILIGHT", AWB::TWILIGHT},
                                  {"SHADE", AWB::SHADE}});
    using S = CameraControl::SceneMode;
    // UNSUPPORTED is an ordinary member, so Python code can compare a scene mode with it. Standing
    // first says nothing about its number, which is whatever S::UNSUPPORTED holds.
    defineEnumMembers(t.sceneMode, {{"UNSUPPORTED", S::UNSUPPORTED},
                                    {"FACE_PRIORITY", S::FACE_PRIORITY},
                                    {"ACTION", S::ACTION},
                                    {"PORTRAIT", S::PORTRAIT},
                                    {"LANDSCAPE", S::LANDSCAPE},
                                    {"NIGHT", S::NIGHT},
                                    {"NIGHT_PORTRAIT", S::NIGHT_PORTRAIT},
                                    {"THEATRE", S::THEATRE},
                                    {"BEACH", S::BEACH},
                                    {"SNOW", S::SNOW},
                                    {"SUNSET", S::SUNSET},
                                    {"STEADYPHOTO", S::STEADYPHOTO},
                                    {"FIREWORKS", S::FIREWORKS},
                                    {"SPORTS", S::SPORTS},
                                    {"PARTY", S::PARTY},
                                    {"CANDLELIGHT", S::CANDLELIGHT},
                                    {"BARCODE", S::BARCODE}});
    using CM = CameraControl::ControlMode;
    // USE_SCENE_MODE belongs to this enumeration and is not a scene mode itself; the scenes are
    // members of the separate type filled above.
    defineEnumMembers(t.controlMode, {{"OFF", CM::OFF}, {"AUTO", CM::AUTO}, {"USE_SCENE_MODE", CM::USE_SCENE_MODE}});
    using CI = CameraControl::CaptureIntent;
    // A name may occur once per list, since it becomes an attribute of the Python type.
    defineEnumMembers(t.captureIntent, {{"CUSTOM", CI::CUSTOM},
                                        {"PREVIEW", CI::PREVIEW},
                                        {"STILL_CAPTURE", CI::STILL_CAPTURE},
                                        {"VIDEO_RECORD", CI::VIDEO_RECORD},
                                        {"VIDEO_SNAPSHOT", CI::VIDEO_SNAPSHOT},
                                        {"ZERO_SHUTTER_LAG", CI::ZERO_SHUTTER_LAG}});
    using AB = CameraControl::AntiBandingMode;
    // AUTO comes last here and first in the frame sync list. Moving a row changes the order of
    // definition, not the number a member carries.
    defineEnumMembers(t.antiBanding, {{"OFF", AB::OFF}, {"MAINS_50_HZ", AB::MAINS_50_HZ}, {"MAINS_60_HZ", AB::MAINS_60_HZ}, {"AUTO", AB::AUTO}});
    using E = CameraControl::EffectMode;
    // The short aliases are local to this function. They also let the compiler catch a row copied
    // from another list: an S:: enumerator does not convert to EffectMode.
    defineEnumMembers(t.effectMode, {{"OFF", E::OFF},
                                     {"MONO", E::MONO},
                                     {"NEGATIVE", E::NEGATIVE},
                                     {"SOLARIZE", E::SOLARIZE},
                                     {"SEPIA", E::SEPIA},
                                     {"POSTERIZE", E::POSTERIZE},
                                     {"WHITEBOARD", E::WHITEBOARD},
                                     {"BLACKBOARD", E::BLACKBOARD},
                                     {"AQUA", E::AQUA}});
    using FS = CameraControl::FrameSyncMode;
    // py::enum_ gives its members no truth value of their own, so even OFF counts as true in a
    // Python condition. Scripts have to compare with the member instead.
    defineEnumMembers(t.frameSyncMode,
                      {{"AUTO", FS::AUTO}, {"OFF", FS::OFF}, {"OUTPUT", FS::OUTPUT}, {"INPUT", FS::INPUT}, {"TIME_PTP", FS::TIME_PTP}});
}

}  // namespace vantrel
