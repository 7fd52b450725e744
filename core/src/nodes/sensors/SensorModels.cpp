/*
 * Computes time-of-flight and thermal sensor data from a scene hit, and supplies the module
 * geometry, frame messages and timing around them. For ToF, ToFScene derives noise-free phases and
 * amplitude, measure adds noise, ToFStack pairs captures over time, and decode turns phases into
 * depth. For thermal, ThermalScene holds the received radiance, corrected turns it into
 * temperatures under the current settings, temperatures adds noise and filtering, and thermalGrey
 * maps the result to 8 bits. A scene object can serve many frames; the random generator and the
 * previous thermal image belong to the caller and carry state between calls.
 */
#include "nodes/sensors/SensorModels.hpp"

#include <algorithm>
#include <cmath>

#include <opencv2/imgproc.hpp>

#include <fmt/format.h>

#include "vantrel/device/Device.hpp"
#include "vantrel/nodes/sensors/DepthFilters.hpp"

namespace vnt::sensor_model {

namespace {

constexpr double TWO_PI = 6.283185307179586;

double wrapPhase(double phase) {
    phase = std::fmod(phase, TWO_PI);
    return phase < 0 ? phase + TWO_PI : phase;
}

double kelvin(double celsius) {
    return celsius + 273.15;
}

}  // namespace

// Takes the first camera that supports the type on the given socket, or on whichever socket comes
// first for AUTO, and throws if there is none.
Module findModule(Device& device, CameraBoardSocket socket, CameraSensorType type, double fallbackHfovDeg) {
    for(const auto& camera : device.getConnectedCameraFeatures()) {
        if(socket != CameraBoardSocket::AUTO && camera.socket != socket) continue;
        if(std::find(camera.supportedTypes.begin(), camera.supportedTypes.end(), type) == camera.supportedTypes.end()) continue;
        Module module;
        module.socket = camera.socket;
        module.width = static_cast<std::uint32_t>(camera.width);
        module.height = static_cast<std::uint32_t>(camera.height);
        if(!camera.configs.empty()) module.maxFps = camera.configs.front().maxFps;
        if(auto view = camera::calibratedView(&device, camera.socket, module.width, module.height)) {
            module.view = *view;
        } else {
            // Without calibration a pinhole view is derived from the horizontal field of view,
            // with square pixels and a centred axis. For a width of 640 and 90 degrees, fx and fy
            // are 320 / tan(45 degrees) = 320.
            module.view.fx = module.view.fy = module.width / 2.0 / std::tan(fallbackHfovDeg / 2.0 * TWO_PI / 360.0);
            module.view.cx = module.width / 2.0;
            module.view.cy = module.height / 2.0;
        }
        return module;
    }
    throw std::runtime_error(fmt::format("The device has no sensor of type {} on socket {}", static_cast<int>(type), toString(socket)));
}

std::shared_ptr<ImgFrame> moduleFrame(const Module& module, const cv::Mat& image, ImgFrame::Type type, std::int64_t sequenceNum,
                                      std::chrono::steady_clock::time_point timestamp) {
    auto frame = std::make_shared<ImgFrame>();
    frame->setCvFrame(image, type);
    frame->setSequenceNum(sequenceNum);
    frame->setTimestamp(timestamp);
    frame->setTimestampDevice(timestamp);
    frame->setInstanceNum(static_cast<std::uint32_t>(module.socket));
    // The intrinsics hold only for the module's full size. An image of another size, such as the
    // eight stacked pictures of rawSamples, gets a transformation that knows just its dimensions.
    if(image.cols == static_cast<int>(module.width) && image.rows == static_cast<int>(module.height)) {
        matrix::Matrix3f k{};
        k[0][0] = static_cast<float>(module.view.fx);
        k[1][1] = static_cast<float>(module.view.fy);
        k[0][2] = static_cast<float>(module.view.cx);
        k[1][2] = static_cast<float>(module.view.cy);
        k[2][2] = 1.0f;
        frame->setTransformation(ImgTransformation(module.width, module.height, k));
    } else {
        frame->setTransformation(ImgTransformation(static_cast<std::size_t>(image.cols), static_cast<std::size_t>(image.rows)));
    }
    return frame;
}

// The rate is held to at least 0.1, so a rate of 0 gives a ten-second period and no division by
// zero. Integer division finds the next grid point: with a period of 100 ms and a clock at 1234
// ms, 12 + 1 periods give 1300. The members must stay declared in the order period, next, current,
// as each is computed from the one before.
FrameClock::FrameClock(float fps)
    : period(std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(1.0 / std::max(0.1f, fps)))),
      // On the grid of the period from the clock's epoch, as the emulated cameras: modules of one rate capture together.
      next(std::chrono::steady_clock::time_point((std::chrono::steady_clock::now().time_since_epoch() / period + 1) * period)),
      current(next) {}

// True means that a capture is due. False with closed unset means that the caller should handle
// its input and call again; false with closed set means that the input has ended. If the capture
// is already due, the input is not looked at.
bool FrameClock::wait(Node::Input& input, bool& closed) {
    closed = false;
    const auto now = std::chrono::steady_clock::now();
    if(now < next) {
        if(input.isClosed()) {
            closed = true;
            return false;
        }
        // A message ends the wait early: the caller takes it and waits again.
        if(input.MessageQueue::waitForMessage(std::chrono::duration_cast<std::chrono::milliseconds>(next - now) + std::chrono::milliseconds(1))) {
            if(input.isClosed()) closed = true;
            return false;
        }
        // The wait is cut to whole milliseconds plus one, so 9.7 ms left waits 10 and not 9;
        // should it still end early, the caller simply calls again.
        if(std::chrono::steady_clock::now() < next) return false;
    }
    // current keeps the scheduled time, not the time of waking. A short delay is caught up, a long
    // one is not: with a period of 100 ms and a capture due at 1300, a call at 1480 leaves next at
    // 1400, but a call at 1550 moves it to 1550.
    current = next;
    next += period;
    if(const auto later = std::chrono::steady_clock::now(); later > next + period) next = later;  // fell behind: skip frames
    return true;
}

ToFScene::ToFScene(const camera::SceneHit& hit) {
    const cv::Size size = hit.rangeCm.size();
    phase1 = cv::Mat(size, CV_64F, cv::Scalar(0));
    phase2 = cv::Mat(size, CV_64F, cv::Scalar(0));
    amplitude = cv::Mat(size, CV_32F, cv::Scalar(0));
    ambient = cv::Mat(size, CV_32F, cv::Scalar(0));
    axial = cv::Mat(size, CV_32F, cv::Scalar(0));
    noise = cv::Mat(size, CV_64F, cv::Scalar(0));
    seen = cv::Mat(size, CV_8U, cv::Scalar(0));
    for(int y = 0; y < size.height; ++y) {
        const auto* range = hit.rangeCm.ptr<float>(y);
        const auto* depth = hit.depthCm.ptr<float>(y);
        const auto* texture = hit.texture.ptr<float>(y);
        for(int x = 0; x < size.width; ++x) {
            // Nothing was hit: the pixel stays zero in all planes and seen marks it as empty.
            if(range[x] <= 0.0f) continue;
            const double metres = range[x] / 100.0;
            const double reflectivity = 0.3 + 0.6 * texture[x];
            // Returned light falls with the square of the distance and is capped at 1. With
            // texture 0.5, reflectivity is 0.6, and at 2 m the amplitude is 0.8 * 0.6 / 4 = 0.12.
            const double a = std::min(1.0, 0.8 * reflectivity / (metres * metres));
            amplitude.at<float>(y, x) = static_cast<float>(a);
            ambient.at<float>(y, x) = static_cast<float>(0.04 + 0.06 * texture[x]);
            // The share of the range that lies along the optical axis; decode multiplies by it to
            // turn range into depth.
            axial.at<float>(y, x) = depth[x] / range[x];
            // Phase noise in radians, inverse to the amplitude: about 0.021 at 0.12. The floor
            // under the amplitude limits it to 2.5.
            noise.at<double>(y, x) = 0.0025 / std::max(a, 1e-3);
            // Left unwrapped on purpose of order: measure wraps only after adding noise, so that
            // noise can carry a phase across the turn.
            phase1.at<double>(y, x) = TWO_PI * metres / TOF_RANGE1_M;
            phase2.at<double>(y, x) = TWO_PI * metres / TOF_RANGE2_M;
            seen.at<std::uint8_t>(y, x) = 1;
        }
    }
}

ToFCapture measure(const ToFScene& scene, std::mt19937& rng, int averagedCaptures) {
    const cv::Size size = scene.seen.size();
    // Amplitude, ambient light and axial share are the scene's: shared, never written.
    ToFCapture capture{cv::Mat(size, CV_32F, cv::Scalar(0)), cv::Mat(size, CV_32F, cv::Scalar(0)), scene.amplitude, scene.ambient, scene.axial};
    std::normal_distribution<double> gauss(0.0, 1.0);
    // Averaging n captures divides the noise by the root of n, so 4 halve it; counts below 1 are
    // taken as 1.
    const double averaging = 1.0 / std::sqrt(std::max(1, averagedCaptures));
    for(int y = 0; y < size.height; ++y) {
        const auto* seen = scene.seen.ptr<std::uint8_t>(y);
        const auto* clean1 = scene.phase1.ptr<double>(y);
        const auto* clean2 = scene.phase2.ptr<double>(y);
        const auto* noise = scene.noise.ptr<double>(y);
        auto* p1 = capture.phase1.ptr<float>(y);
        auto* p2 = capture.phase2.ptr<float>(y);
        for(int x = 0; x < size.width; ++x) {
            if(!seen[x]) continue;
            const double sigma = noise[x] * averaging;
            p1[x] = static_cast<float>(wrapPhase(clean1[x] + sigma * gauss(rng)));
            p2[x] = static_cast<float>(wrapPhase(clean2[x] + sigma * gauss(rng)));
        }
    }
    return capture;
}

ToFCapture measure(const camera::SceneHit& hit, std::mt19937& rng, int averagedCaptures) {
    return measure(ToFScene(hit), rng, averagedCaptures);
}

ToFImages decode(const ToFCapture& capture, const ToFConfig& config) {
    const cv::Size size = capture.phase1.size();
    // Depth and confidence start at zero because rejected pixels are skipped and must read as no
    // measurement. The other planes need no fill: they are written before the first skip.
    ToFImages images{cv::Mat(size, CV_16U, cv::Scalar(0)), cv::Mat(size, CV_16U), cv::Mat(size, CV_16U), cv::Mat(size, CV_8U, cv::Scalar(0)),
                     cv::Mat(size, CV_16U)};
    const bool unwrap = config.enablePhaseUnwrapping.value_or(true);
    const int level = std::clamp(config.phaseUnwrappingLevel, 0, 16);
    const double thresholdM = config.phaseUnwrapErrorThreshold / 1000.0;
    // Distance noise falls as the frequency rises, so each distance is weighted by its frequency
    // squared, the inverse of its variance.
    const double w1 = TOF_F1_HZ * TOF_F1_HZ, w2 = TOF_F2_HZ * TOF_F2_HZ;
    for(int y = 0; y < size.height; ++y) {
        const auto* p1 = capture.phase1.ptr<float>(y);
        const auto* p2 = capture.phase2.ptr<float>(y);
        const auto* amplitude = capture.amplitude.ptr<float>(y);
        const auto* ambient = capture.ambient.ptr<float>(y);
        const auto* axial = capture.axial.ptr<float>(y);
        auto* depth = images.depth.ptr<std::uint16_t>(y);
        auto* amplitudeOut = images.amplitude.ptr<std::uint16_t>(y);
        auto* intensity = images.intensity.ptr<std::uint16_t>(y);
        auto* confidence = images.confidence.ptr<std::uint8_t>(y);
        auto* phase = images.phase.ptr<std::uint16_t>(y);
        for(int x = 0; x < size.width; ++x) {
            const double a = amplitude[x];
            amplitudeOut[x] = cv::saturate_cast<std::uint16_t>(a * 65535.0);
            intensity[x] = cv::saturate_cast<std::uint16_t>((a + ambient[x]) * 65535.0);
            phase[x] = cv::saturate_cast<std::uint16_t>(p1[x] / TWO_PI * 65536.0);
            if(a < 0.01) continue;
            const double f1 = p1[x] / TWO_PI, f2 = p2[x] / TWO_PI;
            double metres = 0.0, agreement = 1.0;
            if(unwrap) {
                double bestError = 1e9, best = 0.0;
                // Tries each number of full turns for the first frequency, finds the nearest
                // matching distance of the second, and keeps the pair that disagrees least. If the
                // ranges were 2 m and 1.6 m, fractions 0.2 and 0.5 would give 0.4 against 0.8 for
                // no turn, but 2.4 against 2.4 for one turn each.
                for(int n1 = 0; n1 <= level; ++n1) {
                    const double d1 = (f1 + n1) * TOF_RANGE1_M;
                    if(d1 > TOF_MAX_RANGE_M) break;
                    const int n2 = std::clamp(static_cast<int>(std::lround(d1 / TOF_RANGE2_M - f2)), 0, level + 1);
                    const double d2 = (f2 + n2) * TOF_RANGE2_M;
                    const double error = std::abs(d1 - d2);
                    if(error < bestError) {
                        bestError = error;
                        best = (w1 * d1 + w2 * d2) / (w1 + w2);
                    }
                }
                // Also rejects a pixel for which no candidate lay within the maximum range, as
                // bestError is then still 1e9.
                if(bestError > thresholdM) continue;
                metres = best;
                // A threshold of 0 lets only exact agreement through, and the test avoids dividing
                // 0 by 0.
                agreement = thresholdM > 0 ? 1.0 - bestError / thresholdM : 1.0;
            } else {
                // One frequency cannot count full turns, so distances beyond its range fold back
                // into it.
                metres = f1 * TOF_RANGE1_M;
            }
            depth[x] = cv::saturate_cast<std::uint16_t>(metres * axial[x] * 1000.0);
            // Amplitudes from 0.1 up count in full. With amplitude 0.05, an error of 0.01 m and a
            // threshold of 0.05 m, this is 255 * 0.5 * 0.8 = 102.
            confidence[x] = cv::saturate_cast<std::uint8_t>(255.0 * std::clamp(a / 0.1, 0.0, 1.0) * std::clamp(agreement, 0.0, 1.0));
        }
    }
    const int kernel = static_cast<int>(config.median);
    if(kernel == 3 || kernel == 5 || kernel == 7) images.depth = depthfilters::median(images.depth, kernel);
    return images;
}

// Counts captures in pairs and returns a value when one is ready for decode. Burst mode drops the
// first of a pair and returns the second as it is. Otherwise phases are mixed over time: for
// captures A, B, C, B goes out with the first phase of A, and C, if intermediate depth is on, with
// the second phase of B.
std::optional<ToFCapture> ToFStack::next(ToFCapture fresh, const ToFConfig& config) {
    const bool second = times % 2 == 1;
    ++times;
    if(!config.enablePhaseUnwrapping.value_or(true)) return fresh;
    if(config.enableBurstMode) {
        if(!second) return std::nullopt;
        return fresh;
    }
    // Only one frequency is new at each time; the other comes from the time before.
    if(second) {
        if(!lastPhase1.empty()) fresh.phase1 = lastPhase1;
        lastPhase2 = fresh.phase2;
    } else {
        if(!lastPhase2.empty()) fresh.phase2 = lastPhase2;
        lastPhase1 = fresh.phase1;
    }
    // Comes after the phase is stored, because the next capture needs it even when this one yields
    // nothing.
    if(!second && !config.enableIntermediateDepth) return std::nullopt;
    return fresh;
}

// Stacks four samples per frequency, a quarter turn apart, as eight pictures: frequency 1 with
// shift 2 starts at row 6 * h. The differences of opposite samples give sine and cosine of the
// phase without the ambient light. Dividing by 1.1 fits the largest sum, amplitude 1 plus ambient
// 0.1 at texture 1, into 16 bits.
cv::Mat rawSamples(const ToFCapture& capture) {
    const int h = capture.phase1.rows, w = capture.phase1.cols;
    cv::Mat raw(8 * h, w, CV_16U);
    const cv::Mat* phases[2] = {&capture.phase1, &capture.phase2};
    for(int f = 0; f < 2; ++f) {
        for(int k = 0; k < 4; ++k) {
            const double shift = k * TWO_PI / 4.0;
            for(int y = 0; y < h; ++y) {
                const auto* p = phases[f]->ptr<float>(y);
                const auto* a = capture.amplitude.ptr<float>(y);
                const auto* b = capture.ambient.ptr<float>(y);
                auto* out = raw.ptr<std::uint16_t>((f * 4 + k) * h + y);
                for(int x = 0; x < w; ++x) out[x] = cv::saturate_cast<std::uint16_t>((b[x] + a[x] * 0.5 * (1.0 + std::cos(p[x] - shift))) / 1.1 * 65535.0);
            }
        }
    }
    return raw;
}

namespace {

constexpr double TRUE_EMISSIVITY = 0.95;

// The module's radiometric settings: target emissivity, reflected temperature (K), atmospheric transmittance and
// temperature (K); unset ones as the scene is.
std::array<double, 4> radiometry(const ThermalConfig::ThermalAmbientParams& ambient) {
    // Emissivity and transmittance come in steps of 1/128, so 64 means 0.5. The floor of 0.01
    // keeps the division in corrected away from zero.
    return {ambient.targetEmissivity ? std::clamp(*ambient.targetEmissivity / 128.0, 0.01, 1.0) : TRUE_EMISSIVITY,
            ambient.reflectionTemperature ? static_cast<double>(*ambient.reflectionTemperature) : kelvin(THERMAL_WALL_C),
            ambient.atmosphericTransmittance ? std::clamp(*ambient.atmosphericTransmittance / 128.0, 0.01, 1.0) : 1.0,
            ambient.atmosphericTemperature ? static_cast<double>(*ambient.atmosphericTemperature) : kelvin(THERMAL_WALL_C)};
}

}  // namespace

// Stores radiance and not temperature, because it does not depend on the settings: a changed
// configuration needs only a new correction.
ThermalScene::ThermalScene(const camera::SceneHit& hit) : received(hit.rangeCm.size(), CV_64F) {
    const double trueReflected = kelvin(THERMAL_WALL_C);
    for(int y = 0; y < received.rows; ++y) {
        const auto* panel = hit.panel.ptr<std::uint8_t>(y);
        const auto* texture = hit.texture.ptr<float>(y);
        auto* r = received.ptr<double>(y);
        for(int x = 0; x < received.cols; ++x) {
            // The wall a little warmer towards the top, the panel with a warm centre: surfaces are not uniform.
            const double surface = panel[x] ? THERMAL_PANEL_C + 1.5 * (texture[x] - 0.5) : THERMAL_WALL_C + 0.8 * (0.5 - static_cast<double>(y) / received.rows) + 0.3 * (texture[x] - 0.5);
            // Radiance received (Stefan-Boltzmann, sigma 1).
            r[x] = TRUE_EMISSIVITY * std::pow(kelvin(surface), 4) + (1.0 - TRUE_EMISSIVITY) * std::pow(trueReflected, 4);
        }
    }
}

// Recomputes only when the radiometric settings differ from those of the last result. The
// reference leads to the cached matrix, so callers must not write to it, and a call with other
// settings overwrites it.
const cv::Mat& ThermalScene::corrected(const ThermalConfig& config) {
    const std::array<double, 4> settings = radiometry(config.ambientParams);
    if(correctedFor == settings) return corrected_;
    const auto [emissivity, reflected, transmittance, atmosphere] = settings;
    corrected_.create(received.size(), CV_64F);
    // Takes off the atmosphere's share and the reflected share, then divides by what the surface
    // itself contributes. With all settings unset this exactly reverses the constructor's mixture
    // and gives back the surface temperature, apart from rounding.
    for(int y = 0; y < received.rows; ++y) {
        const auto* r = received.ptr<double>(y);
        auto* t = corrected_.ptr<double>(y);
        for(int x = 0; x < received.cols; ++x) {
            // The module's correction with its settings.
            const double object = (r[x] - (1.0 - transmittance) * std::pow(atmosphere, 4) - transmittance * (1.0 - emissivity) * std::pow(reflected, 4))
                                  / (transmittance * emissivity);
            // Settings that claim more reflected or atmospheric radiance than was received make
            // object negative, and its fourth root would be NaN; the floor stands for 1 K.
            t[x] = std::pow(std::max(object, 1.0), 0.25) - 273.15;
        }
    }
    correctedFor = settings;
    return corrected_;
}

cv::Mat temperatures(const camera::SceneHit& hit, const ThermalConfig& config, std::mt19937& rng, cv::Mat& previous) {
    ThermalScene scene(hit);
    return temperatures(scene, config, rng, previous);
}

cv::Mat temperatures(ThermalScene& scene, const ThermalConfig& config, std::mt19937& rng, cv::Mat& previous) {
    const auto& ambient = config.ambientParams;
    const auto& image = config.imageParams;
    // Low gain trades precision for range: three times the noise, but an upper limit of 550
    // instead of 150 degrees. An unset mode counts as high gain.
    const bool lowGain = ambient.gainMode && *ambient.gainMode == ThermalConfig::ThermalGainMode::LOW;
    const double netd = THERMAL_NETD_C * (lowGain ? 3.0 : 1.0);
    const double highest = lowGain ? 550.0 : 150.0;
    std::normal_distribution<double> gauss(0.0, netd);

    const cv::Mat& corrected = scene.corrected(config);
    cv::Mat out(corrected.size(), CV_32F);
    for(int y = 0; y < out.rows; ++y) {
        const auto* c = corrected.ptr<double>(y);
        auto* t = out.ptr<float>(y);
        for(int x = 0; x < out.cols; ++x) t[x] = static_cast<float>(std::clamp(c[x] + gauss(rng), -20.0, highest));
    }
    const int temporal = std::clamp<int>(image.timeNoiseFilterLevel.value_or(0), 0, 3);
    // Level 1 weighs the old and new images equally, level 3 gives the old one three quarters. A
    // first frame or a changed size has no usable history and passes unmixed.
    if(temporal > 0 && previous.size() == out.size() && previous.type() == out.type()) {
        cv::addWeighted(previous, 1.0 - 1.0 / (1.0 + temporal), out, 1.0 / (1.0 + temporal), 0.0, out);
    }
    // Saved before the blur and the flip, which would otherwise build up from frame to frame or
    // mix images of different orientation. The clone is needed because out is changed in place
    // below.
    previous = out.clone();
    const int spatial = std::clamp<int>(image.spatialNoiseFilterLevel.value_or(0), 0, 3);
    if(spatial > 0) cv::GaussianBlur(out, out, cv::Size(0, 0), 0.5 * spatial);
    if(image.orientation) {
        using O = ThermalConfig::ThermalImageOrientation;
        switch(*image.orientation) {
            case O::Mirror: cv::flip(out, out, 1); break;
            case O::Flip: cv::flip(out, out, 0); break;
            case O::MirrorFlip: cv::flip(out, out, -1); break;
            case O::Normal: break;
        }
    }
    return out;
}

cv::Mat thermalGrey(const cv::Mat& temperatures, const ThermalConfig& config) {
    const auto& image = config.imageParams;
    double low = 0, high = 0;
    cv::minMaxLoc(temperatures, &low, &high);
    // The grey scale follows each image's own extremes; the floor of one degree avoids division by
    // zero and keeps a nearly uniform image from being stretched to full contrast.
    const double span = std::max(high - low, 1.0);
    const double contrast = image.contrastLevel.value_or(128) / 128.0;
    const double brightness = image.brightnessLevel.value_or(128);
    cv::Mat grey;
    // Maps the middle of the temperature range to the brightness level. With defaults and 20 to 30
    // degrees, the factor is 20 and the offset -372, so 20 becomes 28 and 30 becomes 228.
    temperatures.convertTo(grey, CV_32F, contrast * 200.0 / span, brightness - contrast * 200.0 / span * (low + high) / 2.0);
    const int detail = std::clamp<int>(image.digitalDetailEnhanceLevel.value_or(0), 0, 4);
    if(detail > 0) {
        cv::Mat blurred;
        cv::GaussianBlur(grey, blurred, cv::Size(0, 0), 2.0);
        // Sharpens by subtracting a blurred copy. The weights sum to 1, so even areas keep their
        // grey: level 4 is twice the image minus the blur.
        cv::addWeighted(grey, 1.0 + 0.25 * detail, blurred, -0.25 * detail, 0.0, grey);
    }
    cv::Mat out;
    // The conversion to 8 bits comes last because it clips to 0 to 255; until then, values outside
    // that range survive in floating point.
    grey.convertTo(out, CV_8U);
    return out;
}

}  // namespace vnt::sensor_model
