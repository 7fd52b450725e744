#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "vantrel/core/common/Rect.hpp"
#include "vantrel/messages/Buffer.hpp"
#include "vantrel/messages/image/ImgTransformation.hpp"

namespace vnt {

/**
 * CameraControl message. Specifies various camera control commands like:
 *
 * - Still capture
 * - Auto/manual focus
 * - Auto/manual white balance
 * - Auto/manual exposure
 * - Anti banding
 * - ...
 *
 * By default the camera enables 3A, with auto-focus in `CONTINUOUS_VIDEO`
 * mode, auto-white-balance in `AUTO` mode, and auto-exposure with anti-banding
 * for 50Hz mains frequency.
 *
 * A message is a set of commands (bits of `cmdMask`, numbered by Command) plus
 * the fields those commands read. Every setter sets its command bit and the
 * fields it names (the table in CameraControl.cpp); getters read those fields
 * back. Values outside a field's type are saturated to it.
 */
class CameraControl : public Buffer {
   public:
    /// Commands; the value is the bit position in cmdMask.
    enum class Command : std::uint8_t {
        START_STREAM = 1,
        STOP_STREAM = 2,
        STILL_CAPTURE = 3,
        MOVE_LENS = 4,
        AF_TRIGGER = 5,
        AE_MANUAL = 6,
        AE_AUTO = 7,
        AWB_MODE = 8,
        SCENE_MODE = 9,
        ANTIBANDING_MODE = 10,
        EXPOSURE_COMPENSATION = 11,
        AE_LOCK = 13,
        AE_TARGET_FPS_RANGE = 14,
        AWB_LOCK = 16,
        CAPTURE_INTENT = 17,
        CONTROL_MODE = 18,
        FRAME_DURATION = 21,
        SENSITIVITY = 23,
        EFFECT_MODE = 24,
        AF_MODE = 26,
        NOISE_REDUCTION_STRENGTH = 27,
        SATURATION = 28,
        BRIGHTNESS = 31,
        STREAM_FORMAT = 33,
        RESOLUTION = 34,
        SHARPNESS = 35,
        CUSTOM_USECASE = 40,
        CUSTOM_CAPT_MODE = 41,
        CUSTOM_EXP_BRACKETS = 42,
        CUSTOM_CAPTURE = 43,
        CONTRAST = 44,
        AE_REGION = 45,
        AF_REGION = 46,
        LUMA_DENOISE = 47,
        CHROMA_DENOISE = 48,
        WB_COLOR_TEMP = 49,
        EXTERNAL_TRIGGER = 50,
        AF_LENS_RANGE = 51,
        FRAME_SYNC = 52,
        STROBE_CONFIG = 53,
        STROBE_TIMINGS = 54,
        MOVE_LENS_RAW = 55,
        HDR = 56,
        AE_MAX_ISO = 57,
    };

    enum class AutoFocusMode : std::uint8_t { OFF = 0,
                                              AUTO,
                                              MACRO,
                                              CONTINUOUS_VIDEO,
                                              CONTINUOUS_PICTURE,
                                              EDOF };
    enum class AutoWhiteBalanceMode : std::uint8_t {
        OFF = 0,
        AUTO,
        INCANDESCENT,
        FLUORESCENT,
        WARM_FLUORESCENT,
        DAYLIGHT,
        CLOUDY_DAYLIGHT,
        TWILIGHT,
        SHADE
    };
    enum class SceneMode : std::uint8_t {
        UNSUPPORTED = 0,
        FACE_PRIORITY,
        ACTION,
        PORTRAIT,
        LANDSCAPE,
        NIGHT,
        NIGHT_PORTRAIT,
        THEATRE,
        BEACH,
        SNOW,
        SUNSET,
        STEADYPHOTO,
        FIREWORKS,
        SPORTS,
        PARTY,
        CANDLELIGHT,
        BARCODE
    };
    enum class ControlMode : std::uint8_t { OFF = 0,
                                            AUTO,
                                            USE_SCENE_MODE };
    enum class CaptureIntent : std::uint8_t { CUSTOM = 0,
                                              PREVIEW,
                                              STILL_CAPTURE,
                                              VIDEO_RECORD,
                                              VIDEO_SNAPSHOT,
                                              ZERO_SHUTTER_LAG };
    enum class AntiBandingMode : std::uint8_t { OFF = 0,
                                                MAINS_50_HZ,
                                                MAINS_60_HZ,
                                                AUTO };
    enum class EffectMode : std::uint8_t { OFF = 0,
                                           MONO,
                                           NEGATIVE,
                                           SOLARIZE,
                                           SEPIA,
                                           POSTERIZE,
                                           WHITEBOARD,
                                           BLACKBOARD,
                                           AQUA };
    enum class FrameSyncMode : std::int8_t { AUTO = -1,
                                             OFF = 0,
                                             OUTPUT,
                                             INPUT,
                                             TIME_PTP };

    struct ManualExposureParams {
        std::uint32_t exposureTimeUs = 0;
        std::uint32_t sensitivityIso = 0;
        std::uint32_t frameDurationUs = 0;
    };

    /// A region in pixels of the camera's source frame.
    struct RegionParams {
        std::uint16_t x = 0;
        std::uint16_t y = 0;
        std::uint16_t width = 0;
        std::uint16_t height = 0;
        /// Larger is more important; setters write 1.
        std::uint32_t priority = 0;
    };

    /// Strobe output (STROBE_CONFIG): on or off, its polarity, and the processor GPIO that drives it (-1: the sensor's pin).
    struct StrobeConfig {
        std::uint8_t enable = 0;
        std::uint8_t activeLevel = 0;
        std::int8_t gpioNumber = 0;
    };

    /// Strobe timing relative to the exposure (STROBE_TIMINGS), microseconds.
    struct StrobeTimings {
        std::int32_t exposureBeginOffsetUs = 0;
        std::int32_t exposureEndOffsetUs = 0;
        std::uint32_t durationUs = 0;
    };

    /// Highest command bit a mask can hold.
    static constexpr unsigned MAX_COMMAND_BIT = 63;

    CameraControl() = default;
    CameraControl(const CameraControl&) = default;
    CameraControl& operator=(const CameraControl&) = default;
    ~CameraControl() override;

    DatatypeEnum getDatatype() const override { return DatatypeEnum::CameraControl; }
    void serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const override;

    /// Text form: the set commands by name and the fields that differ from a new message.
    std::string str() const;

    // ---- Command bits ----

    /// Sets (or, with false, clears) the command's bit. @throws std::invalid_argument for a value above 63
    void setCommand(Command cmd, bool value = true);
    /// Clears the command's bit. @throws std::invalid_argument for a value above 63
    void clearCommand(Command cmd);
    /// Whether the command's bit is set. @throws std::invalid_argument for a value above 63
    bool getCommand(Command cmd) const;

    // ---- Setters (each returns *this) ----

    /// Set a command to capture a still image (false withdraws the request)
    CameraControl& setCaptureStill(bool capture);
    /// Set a command to start streaming
    CameraControl& setStartStreaming();
    /// Set a command to stop streaming
    CameraControl& setStopStreaming();
    /// Set a command to enable external trigger snapshot mode: a burst of numFramesBurst frames, the first numFramesDiscard skipped
    CameraControl& setExternalTrigger(int numFramesBurst, int numFramesDiscard);
    /// Set the frame sync mode for continuous streaming operation mode
    CameraControl& setFrameSyncMode(FrameSyncMode mode);
    /// Enable STROBE output on sensor pin, with the given polarity
    CameraControl& setStrobeSensor(int activeLevel);
    /// Enable STROBE output driven by a processor GPIO, with the given polarity
    CameraControl& setStrobeExternal(int gpioNumber, int activeLevel);
    /// Disable STROBE output
    CameraControl& setStrobeDisable();
    /// Set a command to specify autofocus mode
    CameraControl& setAutoFocusMode(AutoFocusMode mode);
    /// Set a command to trigger autofocus
    CameraControl& setAutoFocusTrigger();
    /// Set autofocus lens range, infinityPosition < macroPosition, valid values 0..255
    CameraControl& setAutoFocusLensRange(int infinityPosition, int macroPosition);
    /// Set a command to specify focus region in pixels of the source frame
    CameraControl& setAutoFocusRegion(std::uint16_t startX, std::uint16_t startY, std::uint16_t width, std::uint16_t height);
    /**
     * Focus region given in a frame (pixels, or normalized to the frame) with
     * that frame's transformation: mapped back to the source frame, clamped
     * to it and set as the four-number form does.
     * @throws std::invalid_argument for an empty region, a transformation without a size, or a region outside the source frame
     */
    CameraControl& setAutoFocusRegion(const Rect& rect, const ImgTransformation& transformation);
    /// Set a command to specify manual focus position, 0..255
    CameraControl& setManualFocus(std::uint8_t lensPosition);
    /// Set a command to specify manual focus position, 0.0..1.0
    CameraControl& setManualFocusRaw(float lensPositionRaw);
    /// Set a command to enable auto exposure
    CameraControl& setAutoExposureEnable();
    /// Set a command to specify lock auto exposure
    CameraControl& setAutoExposureLock(bool lock);
    /// Set a command to specify auto exposure region in pixels of the source frame
    CameraControl& setAutoExposureRegion(std::uint16_t startX, std::uint16_t startY, std::uint16_t width, std::uint16_t height);
    /// Auto exposure region from a frame rectangle (see setAutoFocusRegion)
    CameraControl& setAutoExposureRegion(const Rect& rect, const ImgTransformation& transformation);
    /// Set a command to specify auto exposure compensation, -9..9
    CameraControl& setAutoExposureCompensation(int compensation);
    /// Set a command to specify the maximum exposure time auto exposure may use, microseconds
    CameraControl& setAutoExposureLimit(std::uint32_t maxExposureTimeUs);
    CameraControl& setAutoExposureLimit(std::chrono::microseconds maxExposureTime);
    /// Set a command to specify the maximum ISO auto exposure may use
    CameraControl& setAutoExposureMaxISO(std::uint32_t aeMaxISO);
    /// Set a command to specify anti-banding mode
    CameraControl& setAntiBandingMode(AntiBandingMode mode);
    /// Set a command to manually specify exposure, microseconds and ISO
    CameraControl& setManualExposure(std::uint32_t exposureTimeUs, std::uint32_t sensitivityIso);
    CameraControl& setManualExposure(std::chrono::microseconds exposureTime, std::uint32_t sensitivityIso);
    /// Set a command to specify auto white balance mode
    CameraControl& setAutoWhiteBalanceMode(AutoWhiteBalanceMode mode);
    /// Set a command to specify auto white balance lock
    CameraControl& setAutoWhiteBalanceLock(bool lock);
    /// Set a command to manually specify white-balance color correction, 1000..12000 K
    CameraControl& setManualWhiteBalance(int colorTemperatureK);
    /// Set a command to adjust image brightness, -10..10
    CameraControl& setBrightness(int value);
    /// Set a command to adjust image contrast, -10..10
    CameraControl& setContrast(int value);
    /// Set a command to adjust image saturation, -10..10
    CameraControl& setSaturation(int value);
    /// Set a command to adjust image sharpness, 0..4
    CameraControl& setSharpness(int value);
    /// Set a command to adjust luma denoise strength, 0..4
    CameraControl& setLumaDenoise(int value);
    /// Set a command to adjust chroma denoise strength, 0..4
    CameraControl& setChromaDenoise(int value);
    /// Set a command to specify scene mode
    CameraControl& setSceneMode(SceneMode mode);
    /// Set a command to specify effect mode
    CameraControl& setEffectMode(EffectMode mode);
    /// Set a miscellaneous control, applied after the standard controls
    CameraControl& setMisc(std::string control, std::string value);
    CameraControl& setMisc(std::string control, int value);
    CameraControl& setMisc(std::string control, float value);
    /// Clear the list of miscellaneous controls set by setMisc
    void clearMiscControls();
    /// Set a command to specify control mode
    CameraControl& setControlMode(ControlMode mode);
    /// Set a command to specify capture intent mode
    CameraControl& setCaptureIntent(CaptureIntent mode);
    /// Whether to enable HDR mode
    CameraControl& setHdr(bool enable);

    // ---- Getters ----

    /// The miscellaneous controls, copied
    std::vector<std::pair<std::string, std::string>> getMiscControls() const;
    /// Whether the still-capture command is set
    bool getCaptureStill() const;
    /// Exposure time (of setManualExposure)
    std::chrono::microseconds getExposureTime() const;
    /// Sensitivity as ISO value
    int getSensitivity() const;
    /// Lens position, 0..255
    int getLensPosition() const;
    /// Lens position, 0.0..1.0
    float getLensPositionRaw() const;
    /// Whether HDR mode is on
    bool getHdr() const;

    // ---- Fields ----

    std::uint64_t cmdMask = 0;
    AutoFocusMode autoFocusMode = AutoFocusMode::CONTINUOUS_VIDEO;
    std::uint8_t lensPosition = 0;
    float lensPositionRaw = 0.0f;
    std::uint8_t lensPosAutoInfinity = 0;
    std::uint8_t lensPosAutoMacro = 0;
    ManualExposureParams expManual;
    RegionParams aeRegion;
    RegionParams afRegion;
    AutoWhiteBalanceMode awbMode = AutoWhiteBalanceMode::OFF;
    SceneMode sceneMode = SceneMode::UNSUPPORTED;
    AntiBandingMode antiBandingMode = AntiBandingMode::OFF;
    CaptureIntent captureIntent = CaptureIntent::CUSTOM;
    ControlMode controlMode = ControlMode::OFF;
    EffectMode effectMode = EffectMode::OFF;
    FrameSyncMode frameSyncMode = FrameSyncMode::AUTO;
    StrobeConfig strobeConfig;
    StrobeTimings strobeTimings;
    std::uint32_t aeMaxExposureTimeUs = 0;
    std::uint32_t aeMaxISO = 0;
    bool aeLockMode = false;
    bool awbLockMode = false;
    std::int8_t expCompensation = 0;
    std::int8_t brightness = 0;
    std::int8_t contrast = 0;
    std::int8_t saturation = 0;
    std::uint8_t sharpness = 0;
    std::uint8_t lumaDenoise = 0;
    std::uint8_t chromaDenoise = 0;
    std::uint16_t wbColorTemp = 0;
    std::uint8_t lowPowerNumFramesBurst = 0;
    std::uint8_t lowPowerNumFramesDiscard = 0;
    bool enableHdr = false;
    std::vector<std::pair<std::string, std::string>> miscControls;

   private:
    void setBit(Command cmd, bool value);
    RegionParams regionFrom(const Rect& rect, const ImgTransformation& transformation) const;
};

/// The name of a command ("START_STREAM"), or "" for a value that names none.
const char* toString(CameraControl::Command cmd);

}  // namespace vnt
