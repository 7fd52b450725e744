#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "vantrel/core/common/CameraBoardSocket.hpp"
#include "vantrel/messages/image/StereoDepthConfig.hpp"
#include "vantrel/pipeline/DeviceNode.hpp"
#include "vantrel/pipeline/Properties.hpp"

namespace vnt {

/// Specify properties for StereoDepth
struct StereoDepthProperties : PropertiesSerializable<Properties, StereoDepthProperties> {
    struct RectificationMesh {
        /// Uri which points to the mesh array for 'left' input rectification
        std::string meshLeftUri;
        /// Uri which points to the mesh array for 'right' input rectification
        std::string meshRightUri;
        /// Mesh array size in bytes, for each of 'left' and 'right' (need to match)
        std::optional<std::uint32_t> meshSize;
        /// Distance between mesh points, in the horizontal direction
        std::uint16_t stepWidth = 16;
        /// Distance between mesh points, in the vertical direction
        std::uint16_t stepHeight = 16;
    };

    /// Initial stereo config
    StereoDepthConfig initialConfig;
    /// Which camera to align disparity/depth to; when not AUTO it takes precedence over the configuration's depth alignment.
    CameraBoardSocket depthAlignCamera = CameraBoardSocket::AUTO;
    /// Rectify the inputs (off for already rectified, replayed frames).
    bool enableRectification = true;
    /// Fill for missing data at frame edges: grey 0..255, or -1 to replicate pixels.
    std::int32_t rectifyEdgeFillColor = 0;
    /// Input frame width; optional when the camera nodes supply it.
    std::optional<std::int32_t> width;
    /// Input frame height; optional when the camera nodes supply it.
    std::optional<std::int32_t> height;
    /// Output disparity/depth width; used when aligning to another camera.
    std::optional<std::int32_t> outWidth;
    /// Output disparity/depth height; used when aligning to another camera.
    std::optional<std::int32_t> outHeight;
    /// Keep the (rectified) input's aspect ratio when resizing the output.
    bool outKeepAspectRatio = true;
    /// Direct warp mesh for rectification instead of intrinsic and extrinsic matrices.
    RectificationMesh mesh;
    /// Allow switching stereo modes at run time (resources are allocated for the worst case). ZQV2 only.
    bool enableRuntimeStereoModeSwitch = false;
    /// Number of frames in the output pool.
    std::int32_t numFramesPool = 3;
    /// Shaves reserved for post-processing: -1 automatic, 0 shared, otherwise 1 to 10. ZQV2 only.
    std::int32_t numPostProcessingShaves = -1;
    /// Memory slices reserved for post-processing: -1 automatic, 0 shared, otherwise 1 to 6. ZQV2 only.
    std::int32_t numPostProcessingMemorySlices = -1;
    /**
     * Take the horizontal focal length from the calibration intrinsics; false
     * computes it from the field of view: calibration width / (2 tan(fov / 2)).
     */
    bool focalLengthFromCalibration = true;
    /// 3x3 homography (true) or a sparse mesh that corrects distortion (false); empty: automatic.
    std::optional<bool> useHomographyRectification;
    /// Synchronise the input frames inside the node. ZQV3 only.
    bool enableFrameSync = true;
    /// Baseline override for disparity-to-depth conversion, in centimetres.
    std::optional<float> baseline;
    /// Focal-length override for disparity-to-depth conversion, in pixels.
    std::optional<float> focalLength;
    /// Take the baseline for disparity-to-depth conversion from the design data.
    std::optional<bool> disparityToDepthUseSpecTranslation;
    /// Compute rectification from the design translation (debugging).
    std::optional<bool> rectificationUseSpecTranslation;
    /// Take the baseline for depth alignment from the design data.
    std::optional<bool> depthAlignmentUseSpecTranslation;
    /// Free scaling between 0 (all rectified pixels valid) and 1 (all source pixels kept).
    std::optional<float> alphaScaling;
};

namespace node {

/**
 * StereoDepth node. Compute stereo disparity and depth from left-right image pair.
 *
 * Wherever it runs without stereo hardware (emulated devices), the work is
 * OpenCV's: the pair is rectified from the device's calibration (or a loaded
 * mesh), matched with semi-global matching, checked left against right,
 * post-processed by the configured filters and converted to depth; depth can
 * be aligned to the rectified views, the centre or another calibrated camera.
 */
class StereoDepth : public DeviceNodeCRTP<DeviceNode, StereoDepth, StereoDepthProperties> {
   public:
    static constexpr const char* NAME = "StereoDepth";

    /// Preset modes for stereo depth.
    enum class PresetMode : std::int32_t { FAST_ACCURACY = 0,
                                           FAST_DENSITY,
                                           DEFAULT,
                                           FACE,
                                           HIGH_DETAIL,
                                           ROBOTICS,
                                           DENSITY,
                                           ACCURACY };

    StereoDepth() = default;
    explicit StereoDepth(std::shared_ptr<Device> device);
    ~StereoDepth() override;

    /// Initial config to use for StereoDepth; shared, so changes reach the node until it starts.
    std::shared_ptr<StereoDepthConfig> initialConfig = std::make_shared<StereoDepthConfig>();

    /// Input StereoDepthConfig message with ability to modify parameters in runtime.
    Input inputConfig{*this, {"inputConfig", "", true, 3, {{DatatypeEnum::StereoDepthConfig, false}}, false}};
    /// Input align to message. Default queue is non-blocking with size 1.
    Input inputAlignTo{*this, {"inputAlignTo", "", false, 1, {{DatatypeEnum::ImgFrame, false}}, true}};
    /// Input for left ImgFrame of left-right pair
    Input left{*this, {"left", "", true, 3, {{DatatypeEnum::ImgFrame, true}}, false}};
    /// Input for right ImgFrame of left-right pair
    Input right{*this, {"right", "", true, 3, {{DatatypeEnum::ImgFrame, true}}, false}};

    /// RAW16 depth (0..65535) in depth units, millimetres by default; invalid pixels 0.
    Output depth{*this, {"depth", "", {{DatatypeEnum::ImgFrame, false}}}};
    /// RAW8 disparity 0..95 (0..190 extended); RAW16 in subpixel mode (disparity x 2^fractional bits).
    Output disparity{*this, {"disparity", "", {{DatatypeEnum::ImgFrame, false}}}};
    /// Passthrough ImgFrame message from 'left' Input.
    Output syncedLeft{*this, {"syncedLeft", "", {{DatatypeEnum::ImgFrame, false}}}};
    /// Passthrough ImgFrame message from 'right' Input.
    Output syncedRight{*this, {"syncedRight", "", {{DatatypeEnum::ImgFrame, false}}}};
    /// Rectified left frame (RAW8 grey).
    Output rectifiedLeft{*this, {"rectifiedLeft", "", {{DatatypeEnum::ImgFrame, false}}}};
    /// Rectified right frame (RAW8 grey).
    Output rectifiedRight{*this, {"rectifiedRight", "", {{DatatypeEnum::ImgFrame, false}}}};
    /// The current stereo configuration.
    Output outConfig{*this, {"outConfig", "", {{DatatypeEnum::StereoDepthConfig, false}}}};
    /// Left-right check first iteration (before combining with second iteration) disparity map.
    Output debugDispLrCheckIt1{*this, {"debugDispLrCheckIt1", "", {{DatatypeEnum::ImgFrame, false}}}};
    /// Left-right check second iteration (before combining with first iteration) disparity map.
    Output debugDispLrCheckIt2{*this, {"debugDispLrCheckIt2", "", {{DatatypeEnum::ImgFrame, false}}}};
    /// Extended left-right check first iteration (downscaled frame) disparity map.
    Output debugExtDispLrCheckIt1{*this, {"debugExtDispLrCheckIt1", "", {{DatatypeEnum::ImgFrame, false}}}};
    /// Extended left-right check second iteration (downscaled frame) disparity map.
    Output debugExtDispLrCheckIt2{*this, {"debugExtDispLrCheckIt2", "", {{DatatypeEnum::ImgFrame, false}}}};
    /// Cost dump of the disparity map (not produced by the emulation).
    Output debugDispCostDump{*this, {"debugDispCostDump", "", {{DatatypeEnum::ImgFrame, false}}}};
    /// RAW8 confidence map: lower values mean lower confidence; no alignment or post-processing applied.
    Output confidenceMap{*this, {"confidenceMap", "", {{DatatypeEnum::ImgFrame, false}}}};

    /**
     * Creates the cameras of the device's first stereo pair when
     * `autoCreateCameras` is true and links their outputs of `size` (at
     * `fps`) to the inputs; applies `presetMode`.
     * @throws std::runtime_error when cameras are to be made but the node is not in a pipeline with a device
     */
    StereoDepth& build(bool autoCreateCameras, PresetMode presetMode = PresetMode::DEFAULT,
                       const std::pair<int, int>& size = {640, 400}, std::optional<float> fps = std::nullopt);

    void setFrameSync(bool enableFrameSync);
    /**
     * Specify local filesystem paths to the mesh calibration files for 'left'
     * and 'right' inputs. Each is a sequence of (y, x) float points, the input
     * coordinates of every output mesh point (subsampled by the mesh step).
     * @throws std::runtime_error when a file cannot be read or the two sizes differ
     */
    void loadMeshFiles(const std::filesystem::path& pathLeft, const std::filesystem::path& pathRight);
    /// The same mesh data given as bytes. @throws std::runtime_error when the sizes differ or are not whole points
    void loadMeshData(const std::vector<std::uint8_t>& dataLeft, const std::vector<std::uint8_t>& dataRight);
    void setMeshStep(int width, int height);
    void setInputResolution(int width, int height);
    void setInputResolution(std::tuple<int, int> resolution);
    void setOutputSize(int width, int height);
    void setOutputKeepAspectRatio(bool keep);
    void setDepthAlign(StereoDepthConfig::AlgorithmControl::DepthAlign align);
    void setDepthAlign(CameraBoardSocket camera);
    void setRectification(bool enable);
    void setLeftRightCheck(bool enable);
    void setSubpixel(bool enable);
    void setSubpixelFractionalBits(int subpixelFractionalBits);
    void setExtendedDisparity(bool enable);
    void setRectifyEdgeFillColor(int color);
    void setRuntimeModeSwitch(bool enable);
    void setNumFramesPool(int numFramesPool);
    void setPostProcessingHardwareResources(int numShaves, int numMemorySlices);
    /// Applies a preset to the initial configuration.
    void setDefaultProfilePreset(PresetMode mode);
    void useHomographyRectification(bool useHomographyRectification);
    void enableDistortionCorrection(bool enableDistortionCorrection);
    void setBaseline(float baseline);
    void setFocalLength(float focalLength);
    void setDisparityToDepthUseSpecTranslation(bool specTranslation);
    void setRectificationUseSpecTranslation(bool specTranslation);
    void setDepthAlignmentUseSpecTranslation(bool specTranslation);
    void setAlphaScaling(float alpha);

    /// The loaded rectification meshes (empty without).
    const std::vector<std::uint8_t>& getMeshLeft() const { return meshLeft; }
    const std::vector<std::uint8_t>& getMeshRight() const { return meshRight; }

    bool hasHostImplementation() const override { return true; }

   protected:
    void runHostImplementation() override;

   private:
    std::vector<std::uint8_t> meshLeft;
    std::vector<std::uint8_t> meshRight;
};

}  // namespace node
}  // namespace vnt
