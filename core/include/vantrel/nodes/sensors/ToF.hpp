#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vantrel/core/common/CameraBoardSocket.hpp"
#include "vantrel/messages/other/ToFConfig.hpp"
#include "vantrel/nodes/sensors/ImageFilters.hpp"
#include "vantrel/pipeline/DeviceNode.hpp"
#include "vantrel/pipeline/Properties.hpp"

namespace vnt {

/// Specify properties for ToF
struct ToFProperties : PropertiesSerializable<Properties, ToFProperties> {
    /// Initial ToF config
    ToFConfig initialConfig;
    /// Num frames in output pool
    std::int32_t numFramesPool = 4;
    /// Number of shaves reserved for ToF decoding.
    std::optional<std::int32_t> numShaves;
    /// Warp HW IDs to use for undistortion, if empty, use auto/default
    std::vector<std::int32_t> warpHwIds;
    /// Undistort depth and auxiliary outputs before publishing them.
    bool enableUndistortion = false;
    /// Which socket will color camera use
    CameraBoardSocket boardSocket = CameraBoardSocket::AUTO;
    /// Which camera name will color camera use
    std::string cameraName;
    /// Camera sensor image orientation / pixel readout
    CameraImageOrientation imageOrientation = CameraImageOrientation::AUTO;
    /// Camera sensor FPS
    float fps = 0.0f;
    /// Pool sizes
    std::int32_t numFramesPoolRaw = 3;
};

namespace node {

/**
 * ToFBase: decodes the raw frames of a time-of-flight sensor into depth,
 * amplitude, intensity, confidence and phase. It runs only on a device with a
 * time-of-flight sensor; elsewhere a pipeline with this node fails to start,
 * naming the node and the missing sensor.
 *
 * The emulated module (CAM_D of emulated devices, 640x480, at most 30 fps)
 * sees the scene of the emulated stereo cameras. It modulates at 80 and
 * 100 MHz (unambiguous ranges 1.87 m and 1.50 m, together 7.49 m) and measures
 * both phases with Gaussian phase noise inversely proportional to the
 * returned amplitude. Decoding honours the configuration: phase unwrapping
 * (on unless `enablePhaseUnwrapping` is false; `phaseUnwrappingLevel` wraps of
 * the first frequency; disagreements beyond `phaseUnwrapErrorThreshold` mm
 * invalid), the phase-shuffle temporal filter (two captures averaged), the
 * depth median. Stated error: within 1 % of the distance per pixel. Outputs:
 * depth RAW16 mm along the optical axis, amplitude and intensity RAW16
 * (x 65535), confidence RAW8, phase RAW16 (1/65536 turns of the first
 * frequency), raw RAW16 (the eight correlation samples stacked vertically).
 */
class ToFBase : public DeviceNodeCRTP<DeviceNode, ToFBase, ToFProperties> {
   public:
    static constexpr const char* NAME = "ToFBase";

    ToFBase();
    explicit ToFBase(std::shared_ptr<Device> device);
    ~ToFBase() override;

    /// Raw sensor frames (when fed from the host).
    Input rawInput{*this, {"rawInput", "", true, 8, {{DatatypeEnum::ImgFrame, false}}, false}};
    /// The decoder's initial configuration, shared: changes reach the node until it starts.
    std::shared_ptr<ToFConfig> initialConfig = std::make_shared<ToFConfig>();
    /// Run-time ToFConfig messages.
    Input inputConfig{*this, {"inputConfig", "", true, 3, {{DatatypeEnum::ToFConfig, false}}, false}};
    Output depth{*this, {"depth", "", {{DatatypeEnum::ImgFrame, false}}}};
    Output amplitude{*this, {"amplitude", "", {{DatatypeEnum::ImgFrame, true}}}};
    Output intensity{*this, {"intensity", "", {{DatatypeEnum::ImgFrame, true}}}};
    Output confidence{*this, {"confidence", "", {{DatatypeEnum::ImgFrame, true}}}};
    Output phase{*this, {"phase", "", {{DatatypeEnum::ImgFrame, true}}}};
    Output raw{*this, {"raw", "", {{DatatypeEnum::ImgFrame, true}}}};

    /**
     * Build with a specific board socket: records the socket, applies the
     * profile's preset to the initial config and, when given, the frame rate.
     * @throws std::invalid_argument for a frame rate that is not finite and positive
     */
    ToFBase& build(CameraBoardSocket boardSocket = CameraBoardSocket::AUTO, ToFConfig::Profile profile = ToFConfig::Profile::MID_RANGE,
                   std::optional<float> fps = std::nullopt);
    /// Enables or disables undistortion of the depth and auxiliary outputs.
    ToFBase& setOutputUndistortion(bool enable);
    /// Retrieves which board socket to use
    CameraBoardSocket getBoardSocket() const;

    /// Checks, before anything starts, that the device has a time-of-flight sensor.
    void buildStage1() override;

    bool hasHostImplementation() const override { return true; }
    void runHostImplementation() override;
};

/**
 * ToF: a ToFBase decoder and, on platforms whose decoder does not filter
 * (every platform but ZQV4, emulated devices included), an ImageFilters stage
 * on the host that filters the decoder's depth. `depth` is the finished depth,
 * `rawDepth` the decoder's.
 */
class ToF : public NodeCRTP<DeviceNodeGroup, ToF> {
   public:
    static constexpr const char* NAME = "ToF";

    explicit ToF(std::shared_ptr<Device> device);
    ~ToF() override;

    /// The decoder's and filter stage's presets for one filter preset (or one decoder profile).
    static ToFConfig::Profile profileFor(ImageFiltersPresetMode presetMode);
    static ImageFiltersPresetMode presetFor(ToFConfig::Profile profile);

    ToF& build(CameraBoardSocket boardSocket, ImageFiltersPresetMode presetMode, std::optional<float> fps = std::nullopt);
    ToF& build(CameraBoardSocket boardSocket, ToFConfig::Profile profile, std::optional<float> fps = std::nullopt);
    ToF& setOutputUndistortion(bool enable);
    /// A copy of the decoder's initial configuration.
    std::shared_ptr<ToFConfig> getInitialConfig() const;
    /// Replaces the decoder's initial configuration by a copy of `config`.
    void setInitialConfig(const ToFConfig& config);

    /// @throws std::runtime_error "imageFiltersNode is not available on this platform" without the filter stage
    ImageFilters& getImageFiltersNode() const;
    /// @throws std::runtime_error "imageFiltersInputConfig is not available on this platform" without the filter stage
    Input& getImageFiltersInputConfig() const;

    std::shared_ptr<ToFBase> tofBaseNode;
    std::shared_ptr<ImageFilters> imageFiltersNode;  // empty where the platform filters on its own

    Output& rawDepth;
    Output& depth;
    Output& amplitude;
    Output& intensity;
    Output& confidence;
    Output& phase;
    Output& raw;
    Input& inputConfig;
    Input& tofBaseInputConfig;
};

}  // namespace node
}  // namespace vnt
