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
#include "vantrel/nodes/camera/SensorSettings.hpp"
#include "vantrel/pipeline/DeviceNode.hpp"

namespace vnt {

/// Specify properties for MonoCamera such as camera ID, ...
struct MonoCameraProperties : PropertiesSerializable<Properties, MonoCameraProperties> {
    static constexpr int AUTO = -1;

    /// Select the camera sensor resolution: 1280x720, 1280x800, 640x400, 640x480, 1920x1200, ...
    enum class SensorResolution : std::int32_t {
        THE_720_P,
        THE_800_P,
        THE_400_P,
        THE_480_P,
        THE_1200_P,
        THE_4000X3000,
        THE_4224X3136,
    };

    /// Initial controls applied to MonoCamera node
    CameraControl initialControl;
    /// Which socket will mono camera use
    CameraBoardSocket boardSocket = CameraBoardSocket::AUTO;
    /// Which camera name will mono camera use
    std::string cameraName;
    /// Camera sensor image orientation / pixel readout
    CameraImageOrientation imageOrientation = CameraImageOrientation::AUTO;
    /// Select the camera sensor resolution
    SensorResolution resolution = SensorResolution::THE_720_P;
    std::int32_t mockIspWidth = AUTO;
    std::int32_t mockIspHeight = AUTO;
    /// Camera sensor FPS
    float fps = 30.0f;
    /// Isp 3A rate (auto focus, auto exposure, auto white balance, camera controls etc.). 0 means the camera's frame rate
    std::int32_t isp3aFps = 0;
    /// Frame pool size for the main output (ISP output)
    std::int32_t numFramesPool = 3;
    /// Frame pool size for the `raw` output
    std::int32_t numFramesPoolRaw = 3;
    /// List of events to receive, the rest will be ignored
    std::vector<FrameEvent> eventFilter = {FrameEvent::READOUT_START};
    /// Configures whether the camera `raw` frames are saved as MIPI-packed to memory (empty: the library decides).
    std::optional<bool> rawPacked;
};

/// The frame size of a mono sensor resolution (width, height).
std::pair<std::int32_t, std::int32_t> sensorResolutionSize(MonoCameraProperties::SensorResolution resolution);

namespace node {

/**
 * MonoCamera node. For use with grayscale sensors.
 *
 * `out` carries GRAY8 frames at the sensor resolution, `raw` the sensor's
 * RAW10 frames and `frameEvent` metadata-only start-of-frame events. On
 * emulated devices the sensor is the test pattern of SensorEmulation.hpp.
 */
class MonoCamera : public DeviceNodeCRTP<DeviceNode, MonoCamera, MonoCameraProperties>, public SensorSettings<MonoCamera, MonoCameraProperties> {
   public:
    static constexpr const char* NAME = "MonoCamera";

    MonoCamera();
    explicit MonoCamera(std::shared_ptr<Device> device);
    ~MonoCamera() override;

    /// Initial control options to apply to sensor
    CameraControl initialControl;

    /// Input for CameraControl message, which can modify camera parameters in runtime
    Input inputControl{*this, {"inputControl", "", true, 3, {{DatatypeEnum::CameraControl, false}}, false}};
    /// Input for mocking 'isp' functionality.
    Input mockIsp{*this, {"mockIsp", "", true, 8, {{DatatypeEnum::ImgFrame, false}}, false}};
    /// Outputs ImgFrame message that carries RAW8 encoded (grayscale) frame data.
    Output out{*this, {"out", "", {{DatatypeEnum::ImgFrame, false}}}};
    /// Outputs ImgFrame message that carries RAW10-packed (MIPI CSI-2 format) frame data.
    Output raw{*this, {"raw", "", {{DatatypeEnum::ImgFrame, false}}}};
    /// Outputs metadata-only ImgFrame message as an early indicator of an incoming frame.
    Output frameEvent{*this, {"frameEvent", "", {{DatatypeEnum::ImgFrame, false}}}};

    void setNumFramesPool(int num);
    int getNumFramesPool() const;

    bool hasHostImplementation() const override { return true; }

   protected:
    void runHostImplementation() override;
};

}  // namespace node
}  // namespace vnt
