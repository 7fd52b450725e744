#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "vantrel/core/common/CameraBoardSocket.hpp"
#include "vantrel/core/common/CameraFeatures.hpp"
#include "vantrel/messages/image/CameraControl.hpp"
#include "vantrel/messages/image/FrameType.hpp"
#include "vantrel/messages/other/Capability.hpp"
#include "vantrel/pipeline/DeviceNode.hpp"

namespace vnt {

/// Properties of the Camera node: its socket, sensor choice and pools, and the outputs requested.
struct CameraProperties : PropertiesSerializable<Properties, CameraProperties> {
    /// One requested output.
    struct OutputRequest {
        ImgFrameCapability capability;
        bool onHost = false;
    };

    CameraControl initialControl;
    CameraBoardSocket boardSocket = CameraBoardSocket::AUTO;
    CameraSensorType sensorType = CameraSensorType::AUTO;
    CameraImageOrientation imageOrientation = CameraImageOrientation::AUTO;
    /// Sensor resolution and rate fixed by build(); empty: chosen from the requests.
    std::optional<std::pair<std::uint32_t, std::uint32_t>> resolution;
    std::optional<float> fps;
    std::int32_t numFramesPoolRaw = 3;
    std::int32_t maxSizePoolRaw = 1024 * 1024 * 10;
    std::int32_t numFramesPoolIsp = 3;
    std::int32_t maxSizePoolIsp = 1024 * 1024 * 10;
    std::optional<std::int32_t> numFramesPoolOutputs;
    std::optional<std::uint64_t> maxSizePoolOutputs;
    std::vector<OutputRequest> outputRequests;
};

namespace node {

class ReplayVideo;

/**
 * Camera node: the general camera source. `build` picks the board socket (and
 * optionally the sensor resolution and rate); each output request adds an
 * output of ImgFrame messages at the requested size, type, resize mode and
 * rate. The sensor mode is chosen from the requests not fixed by `build`:
 * the smallest mode of the socket's sensor that covers the largest requested
 * size, at the highest requested rate (30 without one); ISP outputs do not
 * vote on the rate.
 *
 * Where no camera hardware is present (emulated devices) the sensor is a
 * moving test pattern (see SensorEmulation.hpp) with the same outputs,
 * honouring start/stop streaming, exposure, lens and still-capture commands
 * from `initialControl` and `inputControl`.
 */
class Camera : public DeviceNodeCRTP<DeviceNode, Camera, CameraProperties> {
   public:
    static constexpr const char* NAME = "Camera";

    explicit Camera(std::shared_ptr<Device> device);
    ~Camera() override;

    /// Input for CameraControl messages that change camera parameters at run time.
    Input inputControl{*this, {"inputControl", "", true, 3, {{DatatypeEnum::CameraControl, false}}, false}};
    /// Initial control options applied to the sensor when it starts.
    CameraControl initialControl;
    /// Input that stands in for the image-signal-processor stage (mock ISP).
    Input mockIsp{*this, {"mockIsp", "", true, 8, {{DatatypeEnum::ImgFrame, false}}, false}};
    /// RAW10 frames straight from the sensor (stored unpacked, one 16-bit word per pixel).
    Output raw{*this, {"raw", "", {{DatatypeEnum::ImgFrame, false}}}};

    /**
     * Fixes the board socket (AUTO: the device's first camera) and, if given,
     * the sensor resolution and rate.
     * @throws std::runtime_error when already built or the socket has no camera
     */
    Camera& build(CameraBoardSocket boardSocket = CameraBoardSocket::AUTO,
                  std::optional<std::pair<std::uint32_t, std::uint32_t>> sensorResolution = std::nullopt,
                  std::optional<float> sensorFps = std::nullopt);
    /**
     * Builds the camera on `boardSocket` with its frames taken from a replay
     * instead of the sensor (setMockIsp): the sensor size is the replay's.
     */
    Camera& build(CameraBoardSocket boardSocket, ReplayVideo& replayNode);
    /// The same on the device's first camera socket.
    Camera& build(ReplayVideo& replayNode);
    /**
     * Takes the camera's sensor images from `mockIsp` (the replay linked to
     * the mock input) instead of the sensor; the requested outputs are cut
     * from them as from sensor frames, keeping their sequence numbers and
     * timestamps. The replay's frame size becomes the sensor size (a replay
     * without one is set to the sensor resolution fixed by build). The
     * camera holds no reference to the replay node.
     */
    Camera& setMockIsp(ReplayVideo& mockIsp);
    /// Whether the camera's frames come from a replay.
    bool isReplaying() const { return replaying; }
    bool isBuilt() const { return built; }

    /// Maximum width and height of the sensor. @throws std::runtime_error before build()
    std::uint32_t getMaxWidth() const;
    std::uint32_t getMaxHeight() const;
    /// The highest rate, width and height among the requests (0 without one).
    float getMaxRequestedFps() const;
    std::uint32_t getMaxRequestedWidth() const;
    std::uint32_t getMaxRequestedHeight() const;

    /**
     * Requests an output of `size` (width, height). An empty type is chosen
     * for the sensor (NV12 for colour, GRAY8 for mono), an empty rate is the
     * sensor's.
     * @returns the node's own output
     * @throws std::runtime_error before build(); std::invalid_argument for a zero size or a non-positive rate
     */
    Output* requestOutput(std::pair<std::uint32_t, std::uint32_t> size,
                          std::optional<FrameType> type = std::nullopt,
                          ImgResizeMode resizeMode = ImgResizeMode::CROP,
                          std::optional<float> fps = std::nullopt,
                          std::optional<bool> enableUndistortion = std::nullopt,
                          std::optional<float> alphaScaling = std::nullopt);
    /// An output at the sensor resolution (YUV420p); its rate does not vote on the sensor rate.
    Output* requestIspOutput(std::optional<float> fps = std::nullopt);
    /// An output with the full field of view of the sensor (at most 5000x4000 unless useHighestResolution).
    Output* requestFullResolutionOutput(std::optional<FrameType> type = std::nullopt,
                                        std::optional<float> fps = std::nullopt,
                                        bool useHighestResolution = false);
    /// The generic request: an ImgFrameCapability (fixed, range or list values; ranges take their maximum).
    Output* requestOutput(const Capability& capability, bool onHost) override;

    Camera& setSensorType(CameraSensorType sensorType);
    CameraSensorType getSensorType() const;
    Camera& setImageOrientation(CameraImageOrientation imageOrientation);
    CameraImageOrientation getImageOrientation() const;
    CameraBoardSocket getBoardSocket() const;

    Camera& setRawNumFramesPool(int num);
    Camera& setMaxSizePoolRaw(int size);
    Camera& setIspNumFramesPool(int num);
    Camera& setMaxSizePoolIsp(int size);
    Camera& setNumFramesPools(int raw, int isp, int outputs);
    Camera& setMaxSizePools(int raw, int isp, std::uint64_t outputs);
    Camera& setOutputsNumFramesPool(int num);
    Camera& setOutputsMaxSizePool(std::uint64_t size);
    int getRawNumFramesPool() const;
    int getMaxSizePoolRaw() const;
    int getIspNumFramesPool() const;
    int getMaxSizePoolIsp() const;
    std::optional<int> getOutputsNumFramesPool() const;
    std::optional<std::uint64_t> getOutputsMaxSizePool() const;

    /// The sensor mode the node runs with (resolution, rate), as chosen from build() and the requests.
    CameraSensorConfig resolveSensorConfig() const;
    /// The requested outputs, in request order (the node owns them).
    std::vector<Output*> getRequestedOutputs() const;

    /// The emulation runs it wherever no camera hardware is present.
    bool hasHostImplementation() const override { return true; }

   protected:
    void runHostImplementation() override;

   private:
    Output* addRequest(const ImgFrameCapability& capability, bool onHost);
    /// Refuses a CROP request whose aspect ratio leaves no whole sensor pixel on a side.
    void checkCroppable(const ImgFrameCapability& capability) const;
    /// resolveSensorConfig() for a start: warns when the sensor runs slower than requested.
    CameraSensorConfig startSensorConfig();
    void requireBuilt(const char* what) const;
    bool isColor() const;

    void runFromReplay();

    bool built = false;
    bool replaying = false;
    CameraFeatures features;
    std::vector<std::shared_ptr<Output>> requested;
};

}  // namespace node

/// The largest size a capability range allows (empty when unconstrained).
std::optional<std::pair<std::uint32_t, std::uint32_t>> largestSize(const CapabilityRange<std::pair<std::uint32_t, std::uint32_t>>& range);
/// The highest rate a capability range allows (empty when unconstrained).
std::optional<float> highestFps(const CapabilityRange<float>& range);

}  // namespace vnt
