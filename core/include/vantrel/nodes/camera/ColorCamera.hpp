#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "vantrel/core/common/CameraBoardSocket.hpp"
#include "vantrel/core/common/Enumerations.hpp"
#include "vantrel/messages/image/CameraControl.hpp"
#include "vantrel/messages/image/FrameType.hpp"
#include "vantrel/nodes/camera/SensorSettings.hpp"
#include "vantrel/pipeline/DeviceNode.hpp"

namespace vnt {

/// Specify properties for ColorCamera such as camera ID, ...
struct ColorCameraProperties : PropertiesSerializable<Properties, ColorCameraProperties> {
    static constexpr int AUTO = -1;

    /// Select the camera sensor resolution
    enum class SensorResolution : std::int32_t {
        THE_1080_P = 0,
        THE_4_K = 1,
        THE_12_MP = 2,
        THE_13_MP = 3,
        THE_720_P = 4,
        THE_800_P = 5,
        THE_1200_P = 6,
        THE_5_MP = 7,
        THE_4000X3000 = 8,
        THE_5312X6000 = 9,
        THE_48_MP = 10,
        THE_240X180 = 11,
        THE_1280X962 = 12,
        THE_2000X1500 = 13,
        THE_2028X1520 = 14,
        THE_2104X1560 = 15,
        THE_1440X1080 = 16,
        THE_1352X1012 = 17,
        THE_2024X1520 = 18,
    };

    /// For 24 bit color these can be either RGB or BGR
    enum class ColorOrder : std::int32_t { BGR,
                                           RGB };

    /// Warp mesh source
    enum class WarpMeshSource : std::int32_t { AUTO = -1,
                                               NONE,
                                               CALIBRATION,
                                               URI };

    /// ISP output scaling: horizontal and vertical numerator and denominator (0: unset).
    struct IspScale {
        std::int32_t horizNumerator = 0;
        std::int32_t horizDenominator = 0;
        std::int32_t vertNumerator = 0;
        std::int32_t vertDenominator = 0;
    };

    /// Initial controls applied to ColorCamera node
    CameraControl initialControl;
    /// Which socket will color camera use
    CameraBoardSocket boardSocket = CameraBoardSocket::AUTO;
    /// Which camera name will color camera use
    std::string cameraName;
    /// Camera sensor image orientation / pixel readout
    CameraImageOrientation imageOrientation = CameraImageOrientation::AUTO;
    /// Frame type of the preview output
    std::int32_t previewType = static_cast<std::int32_t>(FrameType::BGR888i);
    /// Preview frame output height
    std::uint32_t previewHeight = 300;
    /// Preview frame output width
    std::uint32_t previewWidth = 300;
    /// Preview frame output width
    std::int32_t videoWidth = AUTO;
    /// Preview frame output height
    std::int32_t videoHeight = AUTO;
    /// Preview frame output width
    std::int32_t stillWidth = AUTO;
    /// Preview frame output height
    std::int32_t stillHeight = AUTO;
    std::int32_t mockIspWidth = AUTO;
    std::int32_t mockIspHeight = AUTO;
    /// Select the camera sensor resolution
    SensorResolution resolution = SensorResolution::THE_1080_P;
    /// Camera sensor FPS
    float fps = 30.0f;
    /// Isp 3A rate (auto focus, auto exposure, auto white balance, camera controls etc.). 0 means the camera's frame rate
    std::int32_t isp3aFps = 0;
    /// Initial sensor crop, -1 signifies center crop
    float sensorCropX = AUTO;
    float sensorCropY = AUTO;
    /// Whether to keep aspect ratio of input (video size) or not
    bool previewKeepAspectRatio = true;
    /// Configure scaling for `isp` output.
    IspScale ispScale;
    /// Pool sizes
    std::int32_t numFramesPoolRaw = 3;
    std::int32_t numFramesPoolIsp = 3;
    std::int32_t numFramesPoolVideo = 4;
    std::int32_t numFramesPoolPreview = 4;
    std::int32_t numFramesPoolStill = 4;
    /// Warp mesh source
    WarpMeshSource warpMeshSource = WarpMeshSource::AUTO;
    /// Warp mesh uri
    std::string warpMeshUri;
    /// Warp mesh width
    std::int32_t warpMeshWidth = 0;
    /// Warp mesh height
    std::int32_t warpMeshHeight = 0;
    /// Free scaling parameter between 0 (when all the pixels in the undistorted image are valid) and 1 (when all
    /// the source image pixels are retained in the undistorted image).
    float calibAlpha = 1.0f;
    std::int32_t warpMeshStepWidth = 32;
    std::int32_t warpMeshStepHeight = 32;
    /// Configures whether the camera `raw` frames are saved as MIPI-packed to memory (empty: the library decides).
    std::optional<bool> rawPacked;
    /// List of events to receive, the rest will be ignored
    std::vector<FrameEvent> eventFilter = {FrameEvent::READOUT_START};
};

/// The frame size of a colour sensor resolution (width, height).
std::pair<std::int32_t, std::int32_t> sensorResolutionSize(ColorCameraProperties::SensorResolution resolution);

/**
 * Reduces an ISP scale fraction to lowest terms and fits it to the hardware
 * scaler: a numerator above 16 or a denominator above 63 is brought within
 * by the nearest fraction that fits (never enlarging past the given factor).
 */
std::pair<std::int32_t, std::int32_t> fitIspScale(std::int32_t numerator, std::int32_t denominator);

/// A dimension scaled by an ISP fraction: rounded up, as the scaler's output is; unset (0) fractions leave it as is.
std::int32_t ispScaled(std::int32_t size, std::int32_t numerator, std::int32_t denominator);

namespace node {

/**
 * ColorCamera node. For use with color sensors.
 *
 * The sensor's frames pass through the ISP (`isp`, YUV420p at the resolution
 * times the ISP scale); `video` (NV12) and `still` (NV12, on still-capture
 * requests) are crops of it, `preview` (BGR/RGB for neural networks) a crop
 * or resize of the video, `raw` the sensor's RAW10 frames and `frameEvent`
 * metadata-only start-of-frame events. On emulated devices the sensor is the
 * test pattern of SensorEmulation.hpp.
 */
class ColorCamera : public DeviceNodeCRTP<DeviceNode, ColorCamera, ColorCameraProperties>, public SensorSettings<ColorCamera, ColorCameraProperties> {
   public:
    static constexpr const char* NAME = "ColorCamera";

    ColorCamera();
    explicit ColorCamera(std::shared_ptr<Device> device);
    ~ColorCamera() override;

    /// Initial control options to apply to sensor
    CameraControl initialControl;

    /// Input for CameraControl message, which can modify camera parameters in runtime
    Input inputControl{*this, {"inputControl", "", true, 3, {{DatatypeEnum::CameraControl, false}}, false}};
    /// Input for mocking 'isp' functionality.
    Input mockIsp{*this, {"mockIsp", "", true, 8, {{DatatypeEnum::ImgFrame, false}}, false}};
    /// Outputs ImgFrame message that carries NV12 encoded (YUV420, UV plane interleaved) frame data.
    Output video{*this, {"video", "", {{DatatypeEnum::ImgFrame, false}}}};
    /// Outputs ImgFrame message that carries BGR/RGB planar/interleaved encoded frame data.
    Output preview{*this, {"preview", "", {{DatatypeEnum::ImgFrame, false}}}};
    /// Outputs ImgFrame message that carries NV12 encoded frame data; only on still-capture requests.
    Output still{*this, {"still", "", {{DatatypeEnum::ImgFrame, false}}}};
    /// Outputs ImgFrame message that carries YUV420 planar (I420/IYUV) frame data.
    Output isp{*this, {"isp", "", {{DatatypeEnum::ImgFrame, false}}}};
    /// Outputs ImgFrame message that carries RAW10-packed (MIPI CSI-2 format) frame data.
    Output raw{*this, {"raw", "", {{DatatypeEnum::ImgFrame, false}}}};
    /// Outputs metadata-only ImgFrame message as an early indicator of an incoming frame.
    Output frameEvent{*this, {"frameEvent", "", {{DatatypeEnum::ImgFrame, false}}}};

    void setColorOrder(ColorCameraProperties::ColorOrder colorOrder);
    ColorCameraProperties::ColorOrder getColorOrder() const;
    void setInterleaved(bool interleaved);
    bool getInterleaved() const;
    void setFp16(bool fp16);
    bool getFp16() const;
    void setPreviewSize(int width, int height);
    void setPreviewSize(std::tuple<int, int> size);
    void setVideoSize(int width, int height);
    void setVideoSize(std::tuple<int, int> size);
    void setStillSize(int width, int height);
    void setStillSize(std::tuple<int, int> size);
    std::tuple<int, int> getPreviewSize() const;
    int getPreviewWidth() const;
    int getPreviewHeight() const;
    /// The video size: the set one, else the ISP size (at most 3840x2160).
    std::tuple<int, int> getVideoSize() const;
    int getVideoWidth() const;
    int getVideoHeight() const;
    /// The still size: the set one, else the ISP size.
    std::tuple<int, int> getStillSize() const;
    int getStillWidth() const;
    int getStillHeight() const;
    void sensorCenterCrop();
    void setSensorCrop(float x, float y);
    std::tuple<float, float> getSensorCrop() const;
    float getSensorCropX() const;
    float getSensorCropY() const;
    void setPreviewKeepAspectRatio(bool keep);
    bool getPreviewKeepAspectRatio() const;
    void setIspScale(int numerator, int denominator);
    void setIspScale(std::tuple<int, int> scale);
    void setIspScale(int horizNum, int horizDenom, int vertNum, int vertDenom);
    void setIspScale(std::tuple<int, int> horizScale, std::tuple<int, int> vertScale);
    /// The ISP output size: the resolution scaled by the ISP scale.
    std::tuple<int, int> getIspSize() const;
    int getIspWidth() const;
    int getIspHeight() const;
    void setPreviewNumFramesPool(int num);
    void setVideoNumFramesPool(int num);
    void setStillNumFramesPool(int num);
    void setIspNumFramesPool(int num);
    void setNumFramesPool(int raw, int isp, int preview, int video, int still);
    int getPreviewNumFramesPool() const;
    int getVideoNumFramesPool() const;
    int getStillNumFramesPool() const;
    int getIspNumFramesPool() const;

    bool hasHostImplementation() const override { return true; }

   protected:
    void runHostImplementation() override;
};

}  // namespace node
}  // namespace vnt
