#pragma once

// The sensor behind the camera nodes wherever no camera hardware is present
// (emulated devices, the host camera): a moving test pattern captured at a
// sensor size and rate, cut into the streams the node requested. Shared by
// Camera, ColorCamera, MonoCamera and HostCamera, and usable by tests.

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <opencv2/core.hpp>

#include "vantrel/core/common/CalibrationRecords.hpp"
#include "vantrel/core/common/CameraBoardSocket.hpp"
#include "vantrel/core/common/CameraFeatures.hpp"
#include "vantrel/messages/image/CameraControl.hpp"
#include "vantrel/messages/image/ImgFrame.hpp"
#include "vantrel/messages/other/Capability.hpp"
#include "vantrel/pipeline/Node.hpp"

namespace vnt {

class Device;

namespace camera {

/// What the sensor does now; control messages change it (apply).
struct SensorState {
    bool streaming = true;
    bool autoExposure = true;
    std::uint32_t exposureTimeUs = 0;  ///< manual exposure; auto exposure computes its own
    std::uint32_t sensitivityIso = 0;
    std::uint32_t aeMaxExposureTimeUs = 0;
    std::int32_t lensPosition = 0;
    float lensPositionRaw = 0.0f;
    std::int32_t wbColorTemp = 0;
    bool stillRequested = false;

    /**
     * Applies the commands of a control message the emulation honours:
     * START_STREAM/STOP_STREAM, AE_MANUAL (exposure time and ISO), AE_AUTO
     * (and its exposure limit), MOVE_LENS, MOVE_LENS_RAW, WB_COLOR_TEMP and
     * STILL_CAPTURE. Other commands are accepted and have no effect.
     */
    void apply(const CameraControl& control);
    /// Exposure time and ISO of a frame at `fps`: the manual values, else what auto exposure picks (at most one frame period).
    std::pair<std::int32_t, std::int32_t> exposureAt(float fps) const;
};

/// One stream cut from the sensor image.
struct StreamSpec {
    Node::Output* output = nullptr;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    FrameType type = FrameType::NV12;
    /// Rate of the stream; at most the sensor's (a higher one is the sensor's).
    float fps = 30.0f;
    ImgResizeMode resizeMode = ImgResizeMode::CROP;
    /// Top-left corner of the crop, normalized to the free room (-1: centred). Used with CROP.
    float cropX = -1.0f;
    float cropY = -1.0f;
    /// Sent only for a still-capture request.
    bool stillOnly = false;
    /// Metadata-only frame events (no pixels).
    bool eventOnly = false;
};

/**
 * The scene the emulated stereo cameras see, in the coordinate system of the
 * left camera of the device's first stereo pair (centimetres; x right, y
 * down, z forward): a textured back wall parallel to the image plane at
 * BACKGROUND_CM and, in front of it, a textured panel at PANEL_CM covering
 * x in [PANEL_LEFT_CM, PANEL_RIGHT_CM] and y in [PANEL_TOP_CM, PANEL_BOTTOM_CM].
 * Its texture is fixed to the surfaces, so every camera sees it with the
 * disparity its calibration implies.
 */
namespace scene {
constexpr double BACKGROUND_CM = 200.0;
constexpr double PANEL_CM = 100.0;
constexpr double PANEL_LEFT_CM = -21.25;
constexpr double PANEL_RIGHT_CM = 28.75;
constexpr double PANEL_TOP_CM = -15.0;
constexpr double PANEL_BOTTOM_CM = 15.0;
}  // namespace scene

/// Where a camera sits in the scene and how it projects, at the sensor's size.
struct SceneView {
    double fx = 0, fy = 0, cx = 0, cy = 0;
    /// Camera-to-scene rotation, row-major.
    std::array<double, 9> rotation{1, 0, 0, 0, 1, 0, 0, 0, 1};
    /// The camera's centre in the scene, centimetres.
    std::array<double, 3> position{0, 0, 0};
};

/**
 * The view of the camera on `socket` for a sensor of `width` x `height`
 * (the full field of view of the calibrated size), from the calibration's
 * intrinsics and its chain of extrinsics; nothing when the calibration has
 * no such camera or does not connect it to the stereo pair's left camera.
 */
std::optional<SceneView> sceneViewOf(const EepromData& calibration, CameraBoardSocket socket, std::uint32_t width, std::uint32_t height);

/**
 * The calibrated view of the sensor on `socket` of `device` at a sensor mode
 * of `width` x `height`; nothing without a device or calibration.
 */
std::optional<SceneView> calibratedView(Device* device, CameraBoardSocket socket, std::uint32_t width, std::uint32_t height);

/// Renders the scene as `view` sees it: grey (CV_8UC1) or BGR (CV_8UC3).
cv::Mat renderScene(std::uint32_t width, std::uint32_t height, const SceneView& view, bool color);

/// Brightness 0..1 of the scene's texture at a surface point (centimetres on the panel or on the wall).
double sceneTexture(double x, double y, bool panel);

/// The geometry of the scene per pixel of a view: what sensors other than cameras (time of flight, thermal) measure.
struct SceneHit {
    cv::Mat rangeCm;  ///< CV_32F: distance from the camera centre to the surface seen (0: nothing)
    cv::Mat depthCm;  ///< CV_32F: the same point's distance along the optical axis
    cv::Mat texture;  ///< CV_32F: the surface's texture there, 0..1
    cv::Mat panel;    ///< CV_8U: 255 where the panel is seen, 0 on the wall
};

/// Casts the rays of `view` for a sensor of `width` x `height` into the scene.
SceneHit traceScene(std::uint32_t width, std::uint32_t height, const SceneView& view);

/// The sensor's mode and identity.
struct SensorSpec {
    CameraBoardSocket socket = CameraBoardSocket::CAM_A;
    std::uint32_t width = 1920;
    std::uint32_t height = 1080;
    float fps = 30.0f;
    bool color = true;
    CameraImageOrientation orientation = CameraImageOrientation::AUTO;
    /// Text drawn on the pattern ("emulated CAM_A").
    std::string label;
    /// The calibrated intrinsics at the sensor's size, reported in every frame's transformation.
    std::optional<SceneView> intrinsics;
    /// When set, the sensor sees the emulated stereo scene instead of the test pattern (and draws no text).
    std::optional<SceneView> scene;
};

/**
 * The emulated sensor on `socket` of `device` (null: none) in a mode of
 * `width` x `height`: labelled "emulated <socket>", with the device's
 * calibrated intrinsics. A mono sensor of a calibrated device sees the stereo
 * scene; a colour one keeps the test pattern.
 */
SensorSpec emulatedSensor(Device* device,
                          CameraBoardSocket socket,
                          std::uint32_t width,
                          std::uint32_t height,
                          float fps,
                          bool color,
                          CameraImageOrientation orientation);

/**
 * The extent, in sensor pixels, of the largest region of a sensorWidth x
 * sensorHeight sensor with the aspect ratio of a width x height stream: what a
 * CROP stream shows. A side that rounds to 0 is a stream the sensor cannot crop.
 */
std::pair<double, double> cropExtent(double sensorWidth, double sensorHeight, std::uint32_t width, std::uint32_t height);

/**
 * Draws the test pattern of sensor frame `sequenceNum`: colour bars that move
 * by a few pixels per frame, a square that moves across, and a text line
 * with the label, the sequence number and the exposure. BGR (CV_8UC3) at the
 * given size, or grey (CV_8UC1) for a mono sensor.
 */
cv::Mat drawTestPattern(std::uint32_t width, std::uint32_t height, std::int64_t sequenceNum, bool color, const std::string& text);

/**
 * Runs a sensor: paces frames at the sensor rate, cuts each requested stream
 * at its own rate and sends it. Frames carry the sensor frame's sequence
 * number, host and device timestamps of the capture, the board socket as
 * instance number, the exposure, ISO, lens position and rate in their camera
 * settings, and a transformation from the sensor image.
 */
class SensorEmulation {
   public:
    SensorEmulation(SensorSpec sensor, std::vector<StreamSpec> streams, SensorState initial = {});

    /// The frames of sensor frame `sequenceNum` captured at `timestamp`, for the streams due (a stream list of (index, frame)).
    std::vector<std::pair<std::size_t, std::shared_ptr<ImgFrame>>> capture(std::int64_t sequenceNum,
                                                                           std::chrono::steady_clock::time_point timestamp);

    /**
     * The frames cut from a recorded sensor image instead of the pattern (for
     * the streams due), with the recorded frame's sequence number and
     * timestamps. The image is scaled to the sensor size when it differs.
     */
    std::vector<std::pair<std::size_t, std::shared_ptr<ImgFrame>>> captureFrom(const ImgFrame& sensorFrame);

    /**
     * The loop of a node's thread: waits for each frame time on `control`
     * (whose messages are applied as they arrive) and captures and sends
     * while streaming. Returns when `keepGoing` says so or `control` closes.
     */
    void run(Node::Input* control, const std::function<bool()>& keepGoing);

    SensorState& state() { return sensorState; }
    const SensorSpec& sensor() const { return spec; }
    const std::vector<StreamSpec>& streams() const { return streamSpecs; }

   private:
    std::shared_ptr<ImgFrame> cut(std::size_t streamIndex, std::int64_t sequenceNum, std::chrono::steady_clock::time_point timestamp,
                                  std::pair<std::int32_t, std::int32_t> exposure);

    SensorSpec spec;
    cv::Mat sceneImage;  ///< the scene at the sensor's size, rendered once (it does not move)
    std::vector<StreamSpec> streamSpecs;
    SensorState sensorState;
    std::int64_t sensorFrames = 0;
    /// While captureFrom runs: the image streams are cut from.
    const cv::Mat* sensorImage = nullptr;
    /// Per stream, the image it is drawn on: kept from frame to frame (the frame copies it out).
    std::vector<cv::Mat> canvases;
    /// What the pattern is drawn with, kept from frame to frame (a frame's pixels are its own): its distinct rows,
    /// its top rows with the label, the row pair being converted and, per image row, the row it shows.
    cv::Mat patternRows;
    cv::Mat labelRows;
    cv::Mat rowPair;
    std::vector<const std::uint8_t*> imageRows;
};

/**
 * The features of the camera on `socket` of `device` (AUTO: its first camera).
 * @throws std::runtime_error when the device has no camera there
 */
CameraFeatures connectedCamera(Device& device, CameraBoardSocket socket);

/// Whether anything takes the messages of `output` (a link, a host queue, or a bridge route).
bool hasConsumers(const Node::Output& output);

}  // namespace camera
}  // namespace vnt
