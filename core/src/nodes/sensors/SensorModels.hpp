#pragma once

// The time-of-flight and thermal modules of emulated devices: what they
// measure of the emulated scene, with sensor-like noise, and how their
// on-module processing turns that into the nodes' images. Pure functions over
// the traced scene and the configurations, so tests can drive them.

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>

#include <opencv2/core.hpp>

#include "vantrel/messages/image/ImgFrame.hpp"
#include "vantrel/messages/other/ThermalConfig.hpp"
#include "vantrel/messages/other/ToFConfig.hpp"
#include "vantrel/nodes/camera/SensorEmulation.hpp"

namespace vnt {
class Device;
}

namespace vnt::sensor_model {

// ---- the modules on a device ----

/// A module of the device: its socket, its one sensor mode and where it looks at the scene.
struct Module {
    CameraBoardSocket socket = CameraBoardSocket::AUTO;
    std::uint32_t width = 0, height = 0;
    float maxFps = 30.0f;
    camera::SceneView view;
};

/**
 * The module of `type` on `socket` of `device` (AUTO: the first one); its
 * view from the device calibration, or a centred pinhole of `fallbackHfovDeg`
 * without one. @throws std::runtime_error when the device has none
 */
Module findModule(Device& device, CameraBoardSocket socket, CameraSensorType type, double fallbackHfovDeg);

/// A frame of the module: capture number and time (host and device clocks alike), the socket, and the module's intrinsics at its own size.
std::shared_ptr<ImgFrame> moduleFrame(const Module& module, const cv::Mat& image, ImgFrame::Type type, std::int64_t sequenceNum,
                                      std::chrono::steady_clock::time_point timestamp);

/// Paces a module's frames: waits for the next frame time, returning early when a message arrives on `input`.
class FrameClock {
   public:
    explicit FrameClock(float fps);
    /// True at the frame time; false when woken earlier by a message, or when `input` closed (`closed` set).
    bool wait(Node::Input& input, bool& closed);
    /// The frame time just reached.
    std::chrono::steady_clock::time_point frameTime() const { return current; }

   private:
    std::chrono::steady_clock::duration period;
    std::chrono::steady_clock::time_point next, current;
};

// ---- time of flight ----

/// The two modulation frequencies of the module (Hz) and their unambiguous ranges c / 2f (metres).
constexpr double TOF_F1_HZ = 80e6;
constexpr double TOF_F2_HZ = 100e6;
constexpr double SPEED_OF_LIGHT = 299792458.0;
constexpr double TOF_RANGE1_M = SPEED_OF_LIGHT / (2.0 * TOF_F1_HZ);  // 1.874 m
constexpr double TOF_RANGE2_M = SPEED_OF_LIGHT / (2.0 * TOF_F2_HZ);  // 1.499 m
/// The pair repeats itself every c / 2 gcd(f1, f2) = 7.49 m: the farthest unwrapped depth.
constexpr double TOF_MAX_RANGE_M = SPEED_OF_LIGHT / (2.0 * 20e6);
/// Stated accuracy of the depth of one pixel, decoded with the temporal filter on (the default): within 1 % of the distance.
constexpr double TOF_STATED_RELATIVE_ERROR = 0.01;

/**
 * One capture of the module: the wrapped phase of each frequency (radians,
 * 0..2 pi), the amplitude of the returned modulated light (0..1, falls with
 * the square of the distance and follows the surface's reflectivity) and the
 * unmodulated ambient light (0..1).
 */
struct ToFCapture {
    cv::Mat phase1, phase2;  // CV_32F
    cv::Mat amplitude;       // CV_32F
    cv::Mat ambient;         // CV_32F
    cv::Mat axial;           // CV_32F: depth along the optical axis per metre of range (the ray's direction)
};

/**
 * What the module measures of a traced scene that stays the same from
 * capture to capture, worked out once: per pixel the phases of both
 * frequencies before noise and wrapping, the amplitude, the ambient light,
 * the ray's axial share and the standard deviation of one capture's phase
 * noise. The scene does not move, so only the noise is drawn per capture.
 */
struct ToFScene {
    explicit ToFScene(const camera::SceneHit& hit);
    cv::Mat phase1, phase2;             // CV_64F radians
    cv::Mat amplitude, ambient, axial;  // CV_32F, as in ToFCapture
    cv::Mat noise;                      // CV_64F radians
    cv::Mat seen;                       // CV_8U: pixels that see a surface
};

/**
 * Measures the traced scene. Phase noise is Gaussian with a standard
 * deviation inversely proportional to the amplitude (shot noise of the
 * returned light): a standard deviation of about 1 mm at the panel (1 m) and
 * 4 mm at the wall (2 m), 10 mm at the darkest corners of the wall;
 * `averagedCaptures` captures averaged together divide it by their square root
 * (the phase-shuffle temporal filter averages two).
 */
ToFCapture measure(const ToFScene& scene, std::mt19937& rng, int averagedCaptures);
/// measure() of a scene traced once.
ToFCapture measure(const camera::SceneHit& hit, std::mt19937& rng, int averagedCaptures);

/// The decoded images (each the sensor's size).
struct ToFImages {
    cv::Mat depth;       ///< CV_16U millimetres, 0 invalid
    cv::Mat amplitude;   ///< CV_16U, amplitude x 65535
    cv::Mat intensity;   ///< CV_16U, (amplitude + ambient) x 65535, saturated
    cv::Mat confidence;  ///< CV_8U, 0 none .. 255 certain
    cv::Mat phase;       ///< CV_16U, the first frequency's wrapped phase in 1/65536 turns
};

/**
 * Decodes a capture as `config` sets it:
 * - phase unwrapping on (`enablePhaseUnwrapping` unset or true, level > 0):
 *   for each pixel the wrap counts n1 in 0..level and n2 in 0..level+1 whose
 *   depths d1 = (phase1 / 2 pi + n1) R1 and d2 = (phase2 / 2 pi + n2) R2 agree
 *   best, within TOF_MAX_RANGE_M; pixels whose best disagreement exceeds
 *   `phaseUnwrapErrorThreshold` millimetres are invalid; the depth is the
 *   noise-weighted mean of d1 and d2. Level 0 with unwrapping on allows no
 *   wrap of the first frequency.
 * - phase unwrapping off: the first frequency alone, so depth wraps every
 *   TOF_RANGE1_M.
 * - `median`: a median of the valid depth (3x3, 5x5 or 7x7).
 * Pixels whose amplitude is below 1 % are invalid. The confidence falls with
 * the unwrapping disagreement and with low amplitude.
 */
ToFImages decode(const ToFCapture& capture, const ToFConfig& config);

/**
 * The module captures its two modulation frequencies in turn, one per frame
 * time; a stack is the two frame times of one capture of each. Given each
 * frame time's fresh capture, it says whether the time publishes depth and
 * with which phases:
 * - phase unwrapping off: every time, from its own capture (one frequency is all the depth uses);
 * - intermediate depth on (and burst mode off): every time, the new frequency with the other one of the
 *   previous stack, so depth keeps the frame cadence;
 * - intermediate depth off, or burst mode on: only the stack's second time, with both frequencies of that
 *   stack (burst mode captures them back to back), so depth comes at half the cadence.
 */
class ToFStack {
   public:
    /// The capture to decode at this frame time; nothing when the time publishes no depth.
    std::optional<ToFCapture> next(ToFCapture fresh, const ToFConfig& config);
    /// Frame times passed so far.
    std::int64_t frameTimes() const { return times; }

   private:
    cv::Mat lastPhase1, lastPhase2;
    std::int64_t times = 0;
};

/// The raw frame: the four correlation samples (0, 90, 180, 270 degrees) of each frequency, stacked vertically (CV_16U, 8 x height).
cv::Mat rawSamples(const ToFCapture& capture);

// ---- thermal ----

/// Surface temperatures of the scene (degrees Celsius): the panel warm, the wall near room temperature.
constexpr double THERMAL_PANEL_C = 36.0;
constexpr double THERMAL_WALL_C = 22.0;
/// Temporal noise (NETD) of the module, degrees Celsius, in high gain; low gain has three times as much.
constexpr double THERMAL_NETD_C = 0.05;

/**
 * The temperatures the module reports for the traced scene (CV_32F, deg C):
 * the true surface temperatures (emissivity 0.95) seen through the radiometric
 * correction the ambient parameters set (target emissivity, reflected
 * temperature, atmospheric transmittance and temperature; unset ones take
 * 0.95, 22 C, 1 and 22 C), with temporal noise, a range clipped by the gain
 * mode (high: -20..150 C, low: -20..550 C), the noise filters (temporal: a
 * running mean over `previous`, weight by level; spatial: a Gaussian blur by
 * level) and the orientation. `previous` is updated.
 */
cv::Mat temperatures(const camera::SceneHit& hit, const ThermalConfig& config, std::mt19937& rng, cv::Mat& previous);

/**
 * The thermal module's view of a traced scene, worked out once: the radiance
 * it receives from each pixel's surface, and the temperatures the radiometric
 * correction makes of it, again only when the ambient parameters change.
 */
class ThermalScene {
   public:
    explicit ThermalScene(const camera::SceneHit& hit);
    /// The reported temperatures before noise and clipping (CV_64F, deg C) under `config`'s ambient parameters.
    const cv::Mat& corrected(const ThermalConfig& config);

   private:
    cv::Mat received;                                   // CV_64F
    cv::Mat corrected_;                                 // CV_64F
    std::optional<std::array<double, 4>> correctedFor;  // emissivity, reflected, transmittance, atmosphere
};

/// temperatures() of a scene whose radiance is worked out already.
cv::Mat temperatures(ThermalScene& scene, const ThermalConfig& config, std::mt19937& rng, cv::Mat& previous);

/// The grey image of the temperatures: brightness (default 128) and contrast (default 128: the scene's span covers 200 of the 256 grey levels), detail enhancement by level.
cv::Mat thermalGrey(const cv::Mat& temperatures, const ThermalConfig& config);

}  // namespace vnt::sensor_model
