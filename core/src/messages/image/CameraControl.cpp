/*
 * Collects camera commands in one message. A setter typically takes the lock, records its command
 * as a bit of cmdMask and stores the value in a field, narrowed to the field's width. The bit says
 * that something is commanded and the field only says what, so a field without its bit is just a
 * remembered value. Miscellaneous name and value pairs sit outside the mask and accumulate;
 * elsewhere a repeated call overwrites, so the message holds a final state and not a sequence.
 * serialize() writes mask and fields together, while str() prints only a few commanded values.
 */
#include "vantrel/messages/image/CameraControl.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "vantrel/core/common/RotatedRect.hpp"

// Which command bit and fields each setter writes (getters read the same fields):
//
// | setter                          | command bit            | fields                                       |
// |---------------------------------|------------------------|----------------------------------------------|
// | setCaptureStill                 | STILL_CAPTURE (set/clear) | —                                         |
// | setStartStreaming / Stop        | START_STREAM / STOP_STREAM (the other cleared) | —                  |
// | setExternalTrigger              | EXTERNAL_TRIGGER       | lowPowerNumFramesBurst, lowPowerNumFramesDiscard |
// | setFrameSyncMode                | FRAME_SYNC             | frameSyncMode                                |
// | setStrobeSensor/External/Disable| STROBE_CONFIG          | strobeConfig (gpioNumber -1 for the sensor pin) |
// | setAutoFocusMode                | AF_MODE                | autoFocusMode                                |
// | setAutoFocusTrigger             | AF_TRIGGER             | —                                            |
// | setAutoFocusLensRange           | AF_LENS_RANGE          | lensPosAutoInfinity, lensPosAutoMacro        |
// | setAutoFocusRegion              | AF_REGION              | afRegion (priority 1)                        |
// | setManualFocus / Raw            | MOVE_LENS / MOVE_LENS_RAW | lensPosition / lensPositionRaw            |
// | setAutoExposureEnable           | AE_AUTO (AE_MANUAL cleared) | —                                       |
// | setAutoExposureLock             | AE_LOCK                | aeLockMode                                   |
// | setAutoExposureRegion           | AE_REGION              | aeRegion (priority 1)                        |
// | setAutoExposureCompensation     | EXPOSURE_COMPENSATION  | expCompensation                              |
// | setAutoExposureLimit            | AE_AUTO                | aeMaxExposureTimeUs                          |
// | setAutoExposureMaxISO           | AE_MAX_ISO             | aeMaxISO                                     |
// | setAntiBandingMode              | ANTIBANDING_MODE       | antiBandingMode                              |
// | setManualExposure               | AE_MANUAL (AE_AUTO cleared) | expManual (frameDurationUs 0)           |
// | setAutoWhiteBalanceMode / Lock  | AWB_MODE / AWB_LOCK    | awbMode / awbLockMode                        |
// | setManualWhiteBalance           | WB_COLOR_TEMP          | wbColorTemp                                  |
// | setBrightness … setChromaDenoise| BRIGHTNESS, CONTRAST, SATURATION, SHARPNESS, LUMA_DENOISE, CHROMA_DENOISE | the field of that name |
// | setSceneMode / EffectMode       | SCENE_MODE / EFFECT_MODE | sceneMode / effectMode                     |
// | setControlMode / CaptureIntent  | CONTROL_MODE / CAPTURE_INTENT | controlMode / captureIntent           |
// | setHdr                          | HDR                    | enableHdr                                    |
// | setMisc / clearMiscControls     | —                      | miscControls                                 |

namespace vnt {

namespace {

// Limits the value to the range of T before the cast, so an oversized argument ends at the nearest
// bound and does not wrap: for std::uint8_t, 300 becomes 255 and -5 becomes 0, where a plain cast
// would give 44 and 251. The comparison is done in long long, so the limits of T must fit in that
// type; those of std::uint64_t would not.
template <class T>
T saturateTo(long long value) {
    return static_cast<T>(std::clamp<long long>(value, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
}

// The order here is the order in which str() lists the set commands. A command without an entry
// still works in cmdMask, but toString() finds no name for it and str() shows it only in the
// hexadecimal mask, so a new enumerator needs an entry here too.
constexpr std::pair<CameraControl::Command, const char*> COMMAND_NAMES[] = {
    {CameraControl::Command::START_STREAM, "START_STREAM"},
    {CameraControl::Command::STOP_STREAM, "STOP_STREAM"},
    {CameraControl::Command::STILL_CAPTURE, "STILL_CAPTURE"},
    {CameraControl::Command::MOVE_LENS, "MOVE_LENS"},
    {CameraControl::Command::AF_TRIGGER, "AF_TRIGGER"},
    {CameraControl::Command::AE_MANUAL, "AE_MANUAL"},
    {CameraControl::Command::AE_AUTO, "AE_AUTO"},
    {CameraControl::Command::AWB_MODE, "AWB_MODE"},
    {CameraControl::Command::SCENE_MODE, "SCENE_MODE"},
    {CameraControl::Command::ANTIBANDING_MODE, "ANTIBANDING_MODE"},
    {CameraControl::Command::EXPOSURE_COMPENSATION, "EXPOSURE_COMPENSATION"},
    {CameraControl::Command::AE_LOCK, "AE_LOCK"},
    {CameraControl::Command::AE_TARGET_FPS_RANGE, "AE_TARGET_FPS_RANGE"},
    {CameraControl::Command::AWB_LOCK, "AWB_LOCK"},
    {CameraControl::Command::CAPTURE_INTENT, "CAPTURE_INTENT"},
    {CameraControl::Command::CONTROL_MODE, "CONTROL_MODE"},
    {CameraControl::Command::FRAME_DURATION, "FRAME_DURATION"},
    {CameraControl::Command::SENSITIVITY, "SENSITIVITY"},
    {CameraControl::Command::EFFECT_MODE, "EFFECT_MODE"},
    {CameraControl::Command::AF_MODE, "AF_MODE"},
    {CameraControl::Command::NOISE_REDUCTION_STRENGTH, "NOISE_REDUCTION_STRENGTH"},
    {CameraControl::Command::SATURATION, "SATURATION"},
    {CameraControl::Command::BRIGHTNESS, "BRIGHTNESS"},
    {CameraControl::Command::STREAM_FORMAT, "STREAM_FORMAT"},
    {CameraControl::Command::RESOLUTION, "RESOLUTION"},
    {CameraControl::Command::SHARPNESS, "SHARPNESS"},
    {CameraControl::Command::CUSTOM_USECASE, "CUSTOM_USECASE"},
    {CameraControl::Command::CUSTOM_CAPT_MODE, "CUSTOM_CAPT_MODE"},
    {CameraControl::Command::CUSTOM_EXP_BRACKETS, "CUSTOM_EXP_BRACKETS"},
    {CameraControl::Command::CUSTOM_CAPTURE, "CUSTOM_CAPTURE"},
    {CameraControl::Command::CONTRAST, "CONTRAST"},
    {CameraControl::Command::AE_REGION, "AE_REGION"},
    {CameraControl::Command::AF_REGION, "AF_REGION"},
    {CameraControl::Command::LUMA_DENOISE, "LUMA_DENOISE"},
    {CameraControl::Command::CHROMA_DENOISE, "CHROMA_DENOISE"},
    {CameraControl::Command::WB_COLOR_TEMP, "WB_COLOR_TEMP"},
    {CameraControl::Command::EXTERNAL_TRIGGER, "EXTERNAL_TRIGGER"},
    {CameraControl::Command::AF_LENS_RANGE, "AF_LENS_RANGE"},
    {CameraControl::Command::FRAME_SYNC, "FRAME_SYNC"},
    {CameraControl::Command::STROBE_CONFIG, "STROBE_CONFIG"},
    {CameraControl::Command::STROBE_TIMINGS, "STROBE_TIMINGS"},
    {CameraControl::Command::MOVE_LENS_RAW, "MOVE_LENS_RAW"},
    {CameraControl::Command::HDR, "HDR"},
    {CameraControl::Command::AE_MAX_ISO, "AE_MAX_ISO"},
};

// Turns a command into its bit index and stands between an arbitrary enum value and a shift.
// setBit() and getCommand() both go through it, because shifting a 64-bit mask by 64 or more is
// undefined behaviour.
unsigned commandBit(CameraControl::Command cmd) {
    const auto bit = static_cast<unsigned>(cmd);
    // A wider value would otherwise land on another command's bit.
    if(bit > CameraControl::MAX_COMMAND_BIT) {
        throw std::invalid_argument(fmt::format("CameraControl command {} is out of range: commands are bits 0..{} of cmdMask", bit,
                                                CameraControl::MAX_COMMAND_BIT));
    }
    return bit;
}

// Both regions share this shape, so a key renamed here changes aeRegion and afRegion alike.
nlohmann::json regionJson(const CameraControl::RegionParams& r) {
    return {{"x", r.x}, {"y", r.y}, {"width", r.width}, {"height", r.height}, {"priority", r.priority}};
}

}  // namespace

// Scans the table and returns a pointer to a string literal, which stays valid for the life of the
// program and must not be freed. A value without an entry falls through to the last return, so the
// result is never null.
const char* toString(CameraControl::Command cmd) {
    for(const auto& [value, name] : COMMAND_NAMES) {
        if(value == cmd) return name;
    }
    return "";
}

CameraControl::~CameraControl() = default;

// Writes every value the setters can store, whether or not its command bit is set, so cmdMask is
// what separates commanded values from leftovers.
void CameraControl::serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const {
    serializeFields(metadata, datatype, [&](nlohmann::json& j) {
        j["cmdMask"] = cmdMask;
        // Enums are written as their integer values, so renumbering an enumerator changes the
        // meaning of the serialized data even though the keys stay the same.
        j["autoFocusMode"] = static_cast<int>(autoFocusMode);
        j["lensPosition"] = lensPosition;
        j["lensPositionRaw"] = lensPositionRaw;
        j["lensPosAutoInfinity"] = lensPosAutoInfinity;
        j["lensPosAutoMacro"] = lensPosAutoMacro;
        j["expManual"] = {{"exposureTimeUs", expManual.exposureTimeUs},
                          {"sensitivityIso", expManual.sensitivityIso},
                          {"frameDurationUs", expManual.frameDurationUs}};
        j["aeRegion"] = regionJson(aeRegion);
        j["afRegion"] = regionJson(afRegion);
        j["awbMode"] = static_cast<int>(awbMode);
        j["sceneMode"] = static_cast<int>(sceneMode);
        j["antiBandingMode"] = static_cast<int>(antiBandingMode);
        j["captureIntent"] = static_cast<int>(captureIntent);
        j["controlMode"] = static_cast<int>(controlMode);
        j["effectMode"] = static_cast<int>(effectMode);
        j["frameSyncMode"] = static_cast<int>(frameSyncMode);
        j["strobeConfig"] = {{"enable", strobeConfig.enable}, {"activeLevel", strobeConfig.activeLevel}, {"gpioNumber", strobeConfig.gpioNumber}};
        j["strobeTimings"] = {{"exposureBeginOffsetUs", strobeTimings.exposureBeginOffsetUs},
                              {"exposureEndOffsetUs", strobeTimings.exposureEndOffsetUs},
                              {"durationUs", strobeTimings.durationUs}};
        j["aeMaxExposureTimeUs"] = aeMaxExposureTimeUs;
        j["aeMaxISO"] = aeMaxISO;
        j["aeLockMode"] = aeLockMode;
        j["awbLockMode"] = awbLockMode;
        j["expCompensation"] = expCompensation;
        j["brightness"] = brightness;
        j["contrast"] = contrast;
        j["saturation"] = saturation;
        j["sharpness"] = sharpness;
        j["lumaDenoise"] = lumaDenoise;
        j["chromaDenoise"] = chromaDenoise;
        j["wbColorTemp"] = wbColorTemp;
        j["lowPowerNumFramesBurst"] = lowPowerNumFramesBurst;
        j["lowPowerNumFramesDiscard"] = lowPowerNumFramesDiscard;
        j["enableHdr"] = enableHdr;
        // The pairs become an array of two-element arrays and not an object, which keeps their
        // order and lets the same control name appear twice.
        j["miscControls"] = miscControls;
    });
}

std::string CameraControl::str() const {
    // Held to the end so that mask and values come from one moment. getCommand() below takes the
    // lock again on the same thread, so this method depends on lock() being re-entrant.
    const auto guard = lock();
    std::string commands;
    for(const auto& [value, name] : COMMAND_NAMES) {
        if((cmdMask >> static_cast<unsigned>(value)) & 1U) {
            if(!commands.empty()) commands += ", ";
            commands += name;
        }
    }
    std::string text = fmt::format("CameraControl(cmdMask=0x{:x}, commands=[{}]", cmdMask, commands);
    // Values are printed only while their bit is set, which keeps leftovers out of the text. After
    // nothing but setManualExposure(10000, 400), it ends in commands=[AE_MANUAL],
    // exposureTimeUs=10000, sensitivityIso=400).
    if(getCommand(Command::AE_MANUAL)) text += fmt::format(", exposureTimeUs={}, sensitivityIso={}", expManual.exposureTimeUs, expManual.sensitivityIso);
    if(getCommand(Command::MOVE_LENS)) text += fmt::format(", lensPosition={}", lensPosition);
    if(getCommand(Command::MOVE_LENS_RAW)) text += fmt::format(", lensPositionRaw={}", lensPositionRaw);
    if(!miscControls.empty()) text += fmt::format(", miscControls={}", miscControls.size());
    return text + ")";
}

// ---- Command bits ----

void CameraControl::setBit(Command cmd, bool value) {
    // The caller must already hold the lock. The shifted one is 64 bits wide because a 32-bit one
    // could not reach the upper half of the mask. commandBit() runs first, so a rejected command
    // leaves cmdMask unchanged. For bit 3 the value is 0x8: a mask of 0x5 becomes 0xd when set and
    // 0x5 again when cleared.
    const std::uint64_t bit = std::uint64_t{1} << commandBit(cmd);
    cmdMask = value ? (cmdMask | bit) : (cmdMask & ~bit);
}

// Touches the mask alone: no field is written and no opposing command is cleared, so setting
// START_STREAM here leaves STOP_STREAM as it was, unlike setStartStreaming().
void CameraControl::setCommand(Command cmd, bool value) {
    const auto guard = lock();
    setBit(cmd, value);
}

void CameraControl::clearCommand(Command cmd) {
    setCommand(cmd, false);
}

bool CameraControl::getCommand(Command cmd) const {
    const auto guard = lock();
    // An out-of-range command throws here as well and is not reported as unset.
    return ((cmdMask >> commandBit(cmd)) & 1U) != 0;
}

// ---- Setters ----

CameraControl& CameraControl::setCaptureStill(bool capture) {
    const auto guard = lock();
    setBit(Command::STILL_CAPTURE, capture);
    return *this;
}

CameraControl& CameraControl::setStartStreaming() {
    const auto guard = lock();
    // Both bits change under one guard, so a reader that takes the lock cannot find start and stop
    // requested together halfway through the switch.
    setBit(Command::START_STREAM, true);
    setBit(Command::STOP_STREAM, false);
    return *this;
}

CameraControl& CameraControl::setStopStreaming() {
    const auto guard = lock();
    setBit(Command::STOP_STREAM, true);
    setBit(Command::START_STREAM, false);
    return *this;
}

CameraControl& CameraControl::setExternalTrigger(int numFramesBurst, int numFramesDiscard) {
    const auto guard = lock();
    setBit(Command::EXTERNAL_TRIGGER, true);
    // Each count is limited to one byte, so 300 frames are stored as 255 and a negative count as
    // 0.
    lowPowerNumFramesBurst = saturateTo<std::uint8_t>(numFramesBurst);
    lowPowerNumFramesDiscard = saturateTo<std::uint8_t>(numFramesDiscard);
    return *this;
}

CameraControl& CameraControl::setFrameSyncMode(FrameSyncMode mode) {
    const auto guard = lock();
    setBit(Command::FRAME_SYNC, true);
    frameSyncMode = mode;
    return *this;
}

CameraControl& CameraControl::setStrobeSensor(int activeLevel) {
    const auto guard = lock();
    setBit(Command::STROBE_CONFIG, true);
    // The level is limited to a byte but not to 0 and 1, so a 5 is stored as 5.
    strobeConfig = {1, saturateTo<std::uint8_t>(activeLevel), -1};
    return *this;
}

CameraControl& CameraControl::setStrobeExternal(int gpioNumber, int activeLevel) {
    const auto guard = lock();
    setBit(Command::STROBE_CONFIG, true);
    // Pin numbers above 127 are stored as 127. Passing -1 stores exactly what setStrobeSensor()
    // stores for the same level.
    strobeConfig = {1, saturateTo<std::uint8_t>(activeLevel), saturateTo<std::int8_t>(gpioNumber)};
    return *this;
}

CameraControl& CameraControl::setStrobeDisable() {
    const auto guard = lock();
    // Switching the strobe off is itself a command, so the bit is set and not cleared. Level and
    // pin keep their last values.
    setBit(Command::STROBE_CONFIG, true);
    strobeConfig.enable = 0;
    return *this;
}

CameraControl& CameraControl::setAutoFocusMode(AutoFocusMode mode) {
    const auto guard = lock();
    setBit(Command::AF_MODE, true);
    autoFocusMode = mode;
    return *this;
}

CameraControl& CameraControl::setAutoFocusTrigger() {
    const auto guard = lock();
    // A trigger carries no value: the bit is the whole command, and it stays set in this message
    // until it is cleared.
    setBit(Command::AF_TRIGGER, true);
    return *this;
}

CameraControl& CameraControl::setAutoFocusLensRange(int infinityPosition, int macroPosition) {
    const auto guard = lock();
    setBit(Command::AF_LENS_RANGE, true);
    // The two ends are limited separately and are not compared, so their order is left to the
    // caller.
    lensPosAutoInfinity = saturateTo<std::uint8_t>(infinityPosition);
    lensPosAutoMacro = saturateTo<std::uint8_t>(macroPosition);
    return *this;
}

CameraControl& CameraControl::setAutoFocusRegion(std::uint16_t startX, std::uint16_t startY, std::uint16_t width, std::uint16_t height) {
    const auto guard = lock();
    setBit(Command::AF_REGION, true);
    // Stored as given, since there is no frame here to check against. The Rect overload is the one
    // that clips to the source frame.
    afRegion = {startX, startY, width, height, 1};
    return *this;
}

// Converts a rectangle drawn in a transformed frame into whole pixels of the source frame. For a
// 1920x1080 source scaled to 640x360, the normalized rectangle x 0.25, y 0.25, width 0.5, height
// 0.5 becomes 160, 90, 320, 180 in the frame, then 480, 270, 960, 540 in the source. It reads no
// member and takes no lock, and it throws std::invalid_argument when no usable region results.
CameraControl::RegionParams CameraControl::regionFrom(const Rect& rect, const ImgTransformation& transformation) const {
    const auto [width, height] = transformation.getSize();
    const auto [sourceWidth, sourceHeight] = transformation.getSourceSize();
    // Checked first, because a zero size would collapse a normalized rectangle or the clipping
    // below and be reported as a bad region instead of a bad transformation.
    if(width == 0 || height == 0 || sourceWidth == 0 || sourceHeight == 0) {
        throw std::invalid_argument("The region's transformation has no size: give the transformation of the frame the region was taken in");
    }
    const Rect pixels = rect.isNormalized() ? rect.denormalize(static_cast<int>(width), static_cast<int>(height)) : rect;
    // Written as negated comparisons so that a NaN width or height is rejected along with zero and
    // negative ones.
    if(!(pixels.width > 0.0f) || !(pixels.height > 0.0f)) throw std::invalid_argument("The region is empty");
    // The way back to the source may include a rotation, so the corners go through a RotatedRect
    // and the upright box around them is taken. A turned region therefore covers more area than
    // the one given.
    const auto outer = transformation.invTransformRect(RotatedRect(pixels)).getOuterRect();
    // The edges are rounded outwards and then clipped, so partly covered pixels stay in: a span
    // from 10.3 to 20.2 becomes 10 to 21, a width of 11.
    const float left = std::max(0.0f, std::floor(outer[0]));
    const float top = std::max(0.0f, std::floor(outer[1]));
    const float right = std::min(static_cast<float>(sourceWidth), std::ceil(outer[2]));
    const float bottom = std::min(static_cast<float>(sourceHeight), std::ceil(outer[3]));
    // A region wholly to the left of the frame ends with right at or below 0 while left was raised
    // to 0, so clipping leaves nothing and the call fails.
    if(!(right > left) || !(bottom > top)) throw std::invalid_argument("The region lies outside the source frame");
    // The edges are whole numbers by now, so llround() only changes the type. Saturation matters
    // for sources larger than 65535 pixels.
    const auto to16 = [](float v) { return saturateTo<std::uint16_t>(std::llround(v)); };
    return {to16(left), to16(top), to16(right - left), to16(bottom - top), 1};
}

CameraControl& CameraControl::setAutoFocusRegion(const Rect& rect, const ImgTransformation& transformation) {
    // Done before the lock is taken and before anything is written, so a region that throws leaves
    // the message as it was. The integer overload then locks and stores.
    const RegionParams region = regionFrom(rect, transformation);
    return setAutoFocusRegion(region.x, region.y, region.width, region.height);
}

CameraControl& CameraControl::setManualFocus(std::uint8_t position) {
    const auto guard = lock();
    setBit(Command::MOVE_LENS, true);
    lensPosition = position;
    return *this;
}

CameraControl& CameraControl::setManualFocusRaw(float position) {
    const auto guard = lock();
    // MOVE_LENS and lensPosition are not touched, so a message on which both focus setters were
    // called carries both commands.
    setBit(Command::MOVE_LENS_RAW, true);
    lensPositionRaw = position;
    return *this;
}

CameraControl& CameraControl::setAutoExposureEnable() {
    const auto guard = lock();
    setBit(Command::AE_AUTO, true);
    // expManual is left alone, so getExposureTime() still returns the last manual value after auto
    // exposure is enabled.
    setBit(Command::AE_MANUAL, false);
    return *this;
}

CameraControl& CameraControl::setAutoExposureLock(bool lockAe) {
    const auto guard = lock();
    // The bit is set for locking and unlocking alike, and aeLockMode carries the direction.
    // Passing false thus commands an unlock, while clearing AE_LOCK would command nothing.
    setBit(Command::AE_LOCK, true);
    aeLockMode = lockAe;
    return *this;
}

CameraControl& CameraControl::setAutoExposureRegion(std::uint16_t startX, std::uint16_t startY, std::uint16_t width, std::uint16_t height) {
    const auto guard = lock();
    setBit(Command::AE_REGION, true);
    aeRegion = {startX, startY, width, height, 1};
    return *this;
}

CameraControl& CameraControl::setAutoExposureRegion(const Rect& rect, const ImgTransformation& transformation) {
    // As with the focus region, conversion errors surface before the message changes.
    const RegionParams region = regionFrom(rect, transformation);
    return setAutoExposureRegion(region.x, region.y, region.width, region.height);
}

CameraControl& CameraControl::setAutoExposureCompensation(int compensation) {
    const auto guard = lock();
    setBit(Command::EXPOSURE_COMPENSATION, true);
    // The signed byte holds -128 to 127, so 200 is stored as 127. That is only the limit of the
    // type; no narrower range is enforced here.
    expCompensation = saturateTo<std::int8_t>(compensation);
    return *this;
}

CameraControl& CameraControl::setAutoExposureLimit(std::uint32_t maxExposureTimeUs) {
    const auto guard = lock();
    setBit(Command::AE_AUTO, true);
    aeMaxExposureTimeUs = maxExposureTimeUs;
    return *this;
}

CameraControl& CameraControl::setAutoExposureLimit(std::chrono::microseconds maxExposureTime) {
    // Negative durations become 0 and long ones stop at 4294967295 microseconds, about 71 minutes.
    // Without the saturation, two hours (7200000000) would wrap to a much shorter limit.
    return setAutoExposureLimit(saturateTo<std::uint32_t>(maxExposureTime.count()));
}

CameraControl& CameraControl::setAutoExposureMaxISO(std::uint32_t maxIso) {
    const auto guard = lock();
    setBit(Command::AE_MAX_ISO, true);
    aeMaxISO = maxIso;
    return *this;
}

CameraControl& CameraControl::setAntiBandingMode(AntiBandingMode mode) {
    const auto guard = lock();
    setBit(Command::ANTIBANDING_MODE, true);
    antiBandingMode = mode;
    return *this;
}

CameraControl& CameraControl::setManualExposure(std::uint32_t exposureTimeUs, std::uint32_t sensitivityIso) {
    const auto guard = lock();
    setBit(Command::AE_MANUAL, true);
    // Manual and automatic exposure exclude each other here, so the last of setManualExposure()
    // and setAutoExposureEnable() to be called wins.
    setBit(Command::AE_AUTO, false);
    expManual = {exposureTimeUs, sensitivityIso, 0};
    return *this;
}

CameraControl& CameraControl::setManualExposure(std::chrono::microseconds exposureTime, std::uint32_t sensitivityIso) {
    // Saturates for the same reason as the duration overload of setAutoExposureLimit().
    return setManualExposure(saturateTo<std::uint32_t>(exposureTime.count()), sensitivityIso);
}

CameraControl& CameraControl::setAutoWhiteBalanceMode(AutoWhiteBalanceMode mode) {
    const auto guard = lock();
    setBit(Command::AWB_MODE, true);
    awbMode = mode;
    return *this;
}

CameraControl& CameraControl::setAutoWhiteBalanceLock(bool lockAwb) {
    const auto guard = lock();
    // As with the exposure lock, the bit is set for both directions and awbLockMode tells them
    // apart.
    setBit(Command::AWB_LOCK, true);
    awbLockMode = lockAwb;
    return *this;
}

CameraControl& CameraControl::setManualWhiteBalance(int colorTemperatureK) {
    const auto guard = lock();
    setBit(Command::WB_COLOR_TEMP, true);
    // Only the 16-bit range is enforced: 70000 is stored as 65535 and a negative temperature as 0.
    wbColorTemp = saturateTo<std::uint16_t>(colorTemperatureK);
    return *this;
}

// Defines one complete setter for each image level. The clamp range follows the declared type of
// the field through decltype, so a signed byte gives -128 to 127 and an unsigned one 0 to 255, and
// changing a field's type changes what its setter accepts without an edit here.
#define VNT_CAMERA_CONTROL_LEVEL(Setter, Cmd, FieldName)    \
    CameraControl& CameraControl::Setter(int value) {       \
        const auto guard = lock();                          \
        setBit(Command::Cmd, true);                         \
        FieldName = saturateTo<decltype(FieldName)>(value); \
        return *this;                                       \
    }
// No semicolons follow these lines because each one expands to a whole function definition.
VNT_CAMERA_CONTROL_LEVEL(setBrightness, BRIGHTNESS, brightness)
VNT_CAMERA_CONTROL_LEVEL(setContrast, CONTRAST, contrast)
VNT_CAMERA_CONTROL_LEVEL(setSaturation, SATURATION, saturation)
VNT_CAMERA_CONTROL_LEVEL(setSharpness, SHARPNESS, sharpness)
VNT_CAMERA_CONTROL_LEVEL(setLumaDenoise, LUMA_DENOISE, lumaDenoise)
VNT_CAMERA_CONTROL_LEVEL(setChromaDenoise, CHROMA_DENOISE, chromaDenoise)
#undef VNT_CAMERA_CONTROL_LEVEL

CameraControl& CameraControl::setSceneMode(SceneMode mode) {
    const auto guard = lock();
    setBit(Command::SCENE_MODE, true);
    sceneMode = mode;
    return *this;
}

CameraControl& CameraControl::setEffectMode(EffectMode mode) {
    const auto guard = lock();
    setBit(Command::EFFECT_MODE, true);
    effectMode = mode;
    return *this;
}

CameraControl& CameraControl::setMisc(std::string control, std::string value) {
    const auto guard = lock();
    // Appends without looking for an existing name, so setting the same control twice keeps both
    // pairs in call order. No command bit is involved, which means clearing commands does not
    // remove them.
    miscControls.emplace_back(std::move(control), std::move(value));
    return *this;
}

CameraControl& CameraControl::setMisc(std::string control, int value) {
    return setMisc(std::move(control), std::to_string(value));
}

CameraControl& CameraControl::setMisc(std::string control, float value) {
    // Formatting with {} gives the shortest text that reads back as the same float: 0.1f becomes
    // 0.1, where std::to_string would give 0.100000.
    return setMisc(std::move(control), fmt::format("{}", value));
}

void CameraControl::clearMiscControls() {
    // Declared before the guard on purpose: locals are destroyed in reverse order, so the lock is
    // released first and the old strings are freed outside it. Swapping the two lines would free
    // them while other threads wait.
    std::vector<std::pair<std::string, std::string>> old;
    const auto guard = lock();
    old.swap(miscControls);
}

CameraControl& CameraControl::setControlMode(ControlMode mode) {
    const auto guard = lock();
    setBit(Command::CONTROL_MODE, true);
    controlMode = mode;
    return *this;
}

CameraControl& CameraControl::setCaptureIntent(CaptureIntent mode) {
    const auto guard = lock();
    setBit(Command::CAPTURE_INTENT, true);
    captureIntent = mode;
    return *this;
}

CameraControl& CameraControl::setHdr(bool enable) {
    const auto guard = lock();
    // Set for enabling and disabling alike, so setHdr(false) is an explicit request to turn HDR
    // off.
    setBit(Command::HDR, true);
    enableHdr = enable;
    return *this;
}

// ---- Getters ----

std::vector<std::pair<std::string, std::string>> CameraControl::getMiscControls() const {
    // The returned copy is made while the guard is held, so later setMisc() or clearMiscControls()
    // calls do not affect what the caller received.
    const auto guard = lock();
    return miscControls;
}

bool CameraControl::getCaptureStill() const {
    // Still capture has no field of its own, so the bit is the answer.
    return getCommand(Command::STILL_CAPTURE);
}

std::chrono::microseconds CameraControl::getExposureTime() const {
    const auto guard = lock();
    // Returns the stored value whether or not AE_MANUAL is set; getCommand() tells whether it is
    // commanded.
    return std::chrono::microseconds(expManual.exposureTimeUs);
}

int CameraControl::getSensitivity() const {
    const auto guard = lock();
    return static_cast<int>(expManual.sensitivityIso);
}

int CameraControl::getLensPosition() const {
    const auto guard = lock();
    // Reads the position of setManualFocus() only; the value given to setManualFocusRaw() is kept
    // separately.
    return lensPosition;
}

float CameraControl::getLensPositionRaw() const {
    const auto guard = lock();
    return lensPositionRaw;
}

bool CameraControl::getHdr() const {
    const auto guard = lock();
    // Gives the stored flag, not whether HDR is commanded, so false alone does not show that
    // setHdr(false) was called.
    return enableHdr;
}

}  // namespace vnt
