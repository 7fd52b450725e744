#include "vantrel/nodes/camera/SensorEmulation.hpp"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <cmath>
#include <thread>

#include <fmt/format.h>
#include <opencv2/imgproc.hpp>

#include "vantrel/device/Device.hpp"
#include "vantrel/messages/MessageQueue.hpp"

namespace vnt {
namespace camera {

namespace {

// Classic bars, left to right: white, yellow, cyan, green, magenta, red, blue, black (BGR).
constexpr std::array<std::array<std::uint8_t, 3>, 8> BARS = {{{255, 255, 255},
                                                             {0, 255, 255},
                                                             {255, 255, 0},
                                                             {0, 255, 0},
                                                             {255, 0, 255},
                                                             {0, 0, 255},
                                                             {255, 0, 0},
                                                             {0, 0, 0}}};

// Reference width of the pattern's motion: bars move by 4 and the square by 8 of its pixels per frame.
constexpr double REFERENCE_WIDTH = 1920.0;

struct View {
    // The sensor region shown, in sensor pixels.
    double x = 0, y = 0, width = 0, height = 0;
};

std::uint8_t greyOf(const std::array<std::uint8_t, 3>& bgr) {
    return static_cast<std::uint8_t>((bgr[0] * 29 + bgr[1] * 150 + bgr[2] * 77) >> 8);
}

// Renders `view` of a sensor of `sensorWidth` x `sensorHeight` into `target` (CV_8UC3 or CV_8UC1).
void renderView(cv::Mat target, const View& view, double sensorWidth, double sensorHeight, std::int64_t sequenceNum) {
    if(target.empty()) return;
    const int channels = target.channels();
    const double scale = sensorWidth / REFERENCE_WIDTH;
    const double barWidth = sensorWidth / static_cast<double>(BARS.size());
    const double shift = std::fmod(static_cast<double>(sequenceNum) * 4.0 * scale, sensorWidth);
    // One row, then copied down: every row of the bars is the same.
    cv::Mat row = target.row(0);
    for(int x = 0; x < target.cols; ++x) {
        const double sx = view.x + (x + 0.5) * view.width / target.cols;
        auto index = static_cast<long>(std::floor((sx + shift) / barWidth)) % static_cast<long>(BARS.size());
        if(index < 0) index += static_cast<long>(BARS.size());
        const auto& bgr = BARS[static_cast<std::size_t>(index)];
        if(channels == 3) {
            row.at<cv::Vec3b>(0, x) = cv::Vec3b(bgr[0], bgr[1], bgr[2]);
        } else {
            row.at<std::uint8_t>(0, x) = greyOf(bgr);
        }
    }
    for(int y = 1; y < target.rows; ++y) row.copyTo(target.row(y));
    // A grey square crossing the lower half of the sensor.
    const double side = sensorHeight / 6.0;
    const double travel = sensorWidth + side;
    const double squareX = std::fmod(static_cast<double>(sequenceNum) * 8.0 * scale, travel) - side;
    const double squareY = sensorHeight * 0.6;
    const auto toTarget = [&](double sx, double sy) {
        return cv::Point(static_cast<int>(std::lround((sx - view.x) * target.cols / view.width)),
                         static_cast<int>(std::lround((sy - view.y) * target.rows / view.height)));
    };
    cv::rectangle(target, toTarget(squareX, squareY), toTarget(squareX + side, squareY + side),
                  channels == 3 ? cv::Scalar(128, 128, 128) : cv::Scalar(128), cv::FILLED);
}

void putLabel(cv::Mat target, const std::string& text) {
    if(target.empty() || text.empty()) return;
    const double fontScale = std::max(0.3, target.rows / 720.0);
    const int thickness = std::max(1, static_cast<int>(std::lround(fontScale * 2)));
    int baseline = 0;
    const cv::Size size = cv::getTextSize(text, cv::FONT_HERSHEY_SIMPLEX, fontScale, thickness, &baseline);
    const int pad = std::max(2, size.height / 3);
    const cv::Rect box(0, 0, std::min(target.cols, size.width + 2 * pad), std::min(target.rows, size.height + baseline + 2 * pad));
    const bool colour = target.channels() == 3;
    target(box).setTo(colour ? cv::Scalar(0, 0, 0) : cv::Scalar(0));
    cv::putText(target, text, cv::Point(pad, pad + size.height), cv::FONT_HERSHEY_SIMPLEX, fontScale,
                colour ? cv::Scalar(255, 255, 255) : cv::Scalar(255), thickness, cv::LINE_8);  // pure white: no grey edges
}

void orient(cv::Mat& image, CameraImageOrientation orientation) {
    switch(orientation) {
        case CameraImageOrientation::HORIZONTAL_MIRROR: cv::flip(image, image, 1); break;
        case CameraImageOrientation::VERTICAL_FLIP: cv::flip(image, image, 0); break;
        case CameraImageOrientation::ROTATE_180_DEG: cv::flip(image, image, -1); break;
        default: break;
    }
}

}  // namespace

void SensorState::apply(const CameraControl& control) {
    using Command = CameraControl::Command;
    const auto guard = control.lock();
    const auto has = [&](Command cmd) { return ((control.cmdMask >> static_cast<unsigned>(cmd)) & 1U) != 0; };
    if(has(Command::STOP_STREAM)) streaming = false;
    if(has(Command::START_STREAM)) streaming = true;
    if(has(Command::AE_MANUAL)) {
        autoExposure = false;
        exposureTimeUs = control.expManual.exposureTimeUs;
        sensitivityIso = control.expManual.sensitivityIso;
    }
    if(has(Command::AE_AUTO)) {
        autoExposure = true;
        aeMaxExposureTimeUs = control.aeMaxExposureTimeUs;
    }
    if(has(Command::MOVE_LENS)) lensPosition = control.lensPosition;
    if(has(Command::MOVE_LENS_RAW)) lensPositionRaw = control.lensPositionRaw;
    if(has(Command::WB_COLOR_TEMP)) wbColorTemp = control.wbColorTemp;
    if(has(Command::STILL_CAPTURE)) stillRequested = true;
}

std::pair<std::int32_t, std::int32_t> SensorState::exposureAt(float fps) const {
    if(!autoExposure) return {static_cast<std::int32_t>(std::min<std::uint32_t>(exposureTimeUs, INT32_MAX)), static_cast<std::int32_t>(std::min<std::uint32_t>(sensitivityIso, INT32_MAX))};
    // Auto exposure on the pattern's fixed scene: half a frame period, at most 20 ms and at most the limit.
    const double period = fps > 0 ? 1e6 / fps : 33333.0;
    double exposure = std::min(period / 2.0, 20000.0);
    if(aeMaxExposureTimeUs > 0) exposure = std::min<double>(exposure, aeMaxExposureTimeUs);
    return {static_cast<std::int32_t>(exposure), 400};
}

cv::Mat drawTestPattern(std::uint32_t width, std::uint32_t height, std::int64_t sequenceNum, bool color, const std::string& text) {
    cv::Mat image(static_cast<int>(height), static_cast<int>(width), color ? CV_8UC3 : CV_8UC1);
    renderView(image, View{0, 0, static_cast<double>(width), static_cast<double>(height)}, width, height, sequenceNum);
    putLabel(image, text);
    return image;
}

CameraFeatures connectedCamera(Device& device, CameraBoardSocket socket) {
    const std::vector<CameraFeatures> cameras = device.getConnectedCameraFeatures();
    for(const auto& camera : cameras) {
        if(socket == CameraBoardSocket::AUTO || camera.socket == socket) return camera;
    }
    throw std::runtime_error(fmt::format("No camera is connected on socket {}", toString(socket)));
}

bool hasConsumers(const Node::Output& output) {
    return output.isRouted() || !output.getConnectedInputs().empty() || !output.getQueueConnections().empty();
}

SensorEmulation::SensorEmulation(SensorSpec sensor, std::vector<StreamSpec> streams, SensorState initial)
    : spec(std::move(sensor)), streamSpecs(std::move(streams)), sensorState(initial) {
    if(!(spec.fps > 0.0f)) spec.fps = 30.0f;
    for(auto& stream : streamSpecs) {
        if(!(stream.fps > 0.0f) || stream.fps > spec.fps) stream.fps = spec.fps;
    }
}

std::shared_ptr<ImgFrame> SensorEmulation::cut(const StreamSpec& stream,
                                               std::int64_t sequenceNum,
                                               std::chrono::steady_clock::time_point timestamp,
                                               std::pair<std::int32_t, std::int32_t> exposure) const {
    auto frame = std::make_shared<ImgFrame>();
    const double sw = spec.width;
    const double sh = spec.height;
    const std::uint32_t w = stream.eventOnly ? 0 : stream.width;
    const std::uint32_t h = stream.eventOnly ? 0 : stream.height;
    ImgTransformation transformation(spec.width, spec.height);
    if(!stream.eventOnly) {
        const bool colour = spec.color;
        cv::Mat image = cv::Mat::zeros(static_cast<int>(h), static_cast<int>(w), colour ? CV_8UC3 : CV_8UC1);
        const double outAspect = static_cast<double>(w) / std::max<std::uint32_t>(h, 1);
        const double sensorAspect = sw / sh;
        View view{0, 0, sw, sh};
        cv::Rect target(0, 0, static_cast<int>(w), static_cast<int>(h));
        switch(stream.resizeMode) {
            case ImgResizeMode::CROP: {
                // The largest region of the output's aspect ratio, centred unless a crop corner is given.
                if(outAspect < sensorAspect) {
                    view.width = sh * outAspect;
                    const double room = sw - view.width;
                    view.x = stream.cropX >= 0 ? std::min(stream.cropX * sw, room) : room / 2.0;
                } else {
                    view.height = sw / outAspect;
                    const double room = sh - view.height;
                    view.y = stream.cropY >= 0 ? std::min(stream.cropY * sh, room) : room / 2.0;
                }
                const int cx = static_cast<int>(std::lround(view.x));
                const int cy = static_cast<int>(std::lround(view.y));
                const int cw = static_cast<int>(std::lround(view.width));
                const int ch = static_cast<int>(std::lround(view.height));
                if(cx != 0 || cy != 0 || cw != static_cast<int>(sw) || ch != static_cast<int>(sh)) transformation.addCrop(cx, cy, cw, ch);
                transformation.addScale(static_cast<float>(w / view.width), static_cast<float>(h / view.height));
                break;
            }
            case ImgResizeMode::STRETCH:
                transformation.addScale(static_cast<float>(w / sw), static_cast<float>(h / sh));
                break;
            case ImgResizeMode::LETTERBOX: {
                const double s = std::min(w / sw, h / sh);
                const int tw = static_cast<int>(std::lround(sw * s));
                const int th = static_cast<int>(std::lround(sh * s));
                target = cv::Rect((static_cast<int>(w) - tw) / 2, (static_cast<int>(h) - th) / 2, tw, th);
                transformation.addScale(static_cast<float>(s), static_cast<float>(s));
                const int left = target.x;
                const int top = target.y;
                transformation.addPadding(top, static_cast<int>(h) - th - top, left, static_cast<int>(w) - tw - left);
                break;
            }
        }
        if(sensorImage != nullptr) {
            // A recorded sensor image: the view cut from it, as it was captured.
            const cv::Rect region(static_cast<int>(std::lround(view.x)), static_cast<int>(std::lround(view.y)),
                                  static_cast<int>(std::lround(view.width)), static_cast<int>(std::lround(view.height)));
            cv::Mat source = (*sensorImage)(region & cv::Rect(0, 0, sensorImage->cols, sensorImage->rows));
            if(source.channels() != image.channels()) {
                cv::Mat converted;
                cv::cvtColor(source, converted, colour ? cv::COLOR_GRAY2BGR : cv::COLOR_BGR2GRAY);
                source = converted;
            }
            if(target.width > 0 && target.height > 0 && !source.empty()) cv::resize(source, image(target), target.size(), 0, 0, cv::INTER_AREA);
        } else {
            renderView(image(target), view, sw, sh, sequenceNum);
            orient(image, spec.orientation);
            putLabel(image, fmt::format("{} seq {} exp {}us iso {}", spec.label, sequenceNum, exposure.first, exposure.second));
        }
        frame->setCvFrame(image, stream.type);
    } else {
        frame->setType(stream.type);
    }
    frame->setSequenceNum(sequenceNum);
    const Buffer::SteadyTimePoint ts(std::chrono::duration_cast<std::chrono::nanoseconds>(timestamp.time_since_epoch()));
    frame->setTimestamp(ts);
    frame->setTimestampDevice(ts);
    frame->setInstanceNum(static_cast<std::uint32_t>(spec.socket));
    frame->setSourceSize(spec.width, spec.height);
    frame->setTransformation(transformation);
    {
        const auto guard = frame->lock();
        frame->cam.exposureTimeUs = exposure.first;
        frame->cam.sensitivityIso = exposure.second;
        frame->cam.lensPosition = sensorState.lensPosition;
        frame->cam.lensPositionRaw = sensorState.lensPositionRaw;
        frame->cam.wbColorTemp = sensorState.wbColorTemp;
        frame->cam.fps = stream.fps;
        frame->event = stream.eventOnly ? FrameEvent::READOUT_START : FrameEvent::NONE;
    }
    return frame;
}

std::vector<std::pair<std::size_t, std::shared_ptr<ImgFrame>>> SensorEmulation::capture(std::int64_t sequenceNum,
                                                                                      std::chrono::steady_clock::time_point timestamp) {
    std::vector<std::pair<std::size_t, std::shared_ptr<ImgFrame>>> frames;
    const auto exposure = sensorState.exposureAt(spec.fps);
    const bool still = sensorState.stillRequested;
    sensorState.stillRequested = false;
    for(std::size_t i = 0; i < streamSpecs.size(); ++i) {
        const StreamSpec& stream = streamSpecs[i];
        if(stream.stillOnly) {
            if(!still) continue;
        } else {
            // Due when the stream's frame count steps up at this sensor frame.
            const double ratio = stream.fps / spec.fps;
            const auto now = static_cast<std::int64_t>(std::floor(static_cast<double>(sensorFrames + 1) * ratio + 1e-9));
            const auto before = static_cast<std::int64_t>(std::floor(static_cast<double>(sensorFrames) * ratio + 1e-9));
            if(now == before) continue;
        }
        if(stream.output != nullptr && !hasConsumers(*stream.output)) continue;
        frames.emplace_back(i, cut(stream, sequenceNum, timestamp, exposure));
    }
    ++sensorFrames;
    return frames;
}

std::vector<std::pair<std::size_t, std::shared_ptr<ImgFrame>>> SensorEmulation::captureFrom(const ImgFrame& sensorFrame) {
    cv::Mat image = sensorFrame.getCvFrame();
    if(image.depth() != CV_8U) image.convertTo(image, CV_8U, image.depth() == CV_16U ? 1.0 / 256.0 : 255.0);
    if(image.cols != static_cast<int>(spec.width) || image.rows != static_cast<int>(spec.height)) {
        cv::resize(image, image, cv::Size(static_cast<int>(spec.width), static_cast<int>(spec.height)), 0, 0, cv::INTER_AREA);
    }
    const auto timestamp = std::chrono::steady_clock::time_point(std::chrono::duration_cast<std::chrono::steady_clock::duration>(sensorFrame.getTimestamp().time_since_epoch()));
    sensorImage = &image;
    auto frames = capture(sensorFrame.getSequenceNum(), timestamp);
    sensorImage = nullptr;
    for(auto& [index, frame] : frames) frame->setTimestampDevice(sensorFrame.getTimestampDevice());
    return frames;
}

void SensorEmulation::run(Node::Input* control, const std::function<bool()>& keepGoing) {
    using clock = std::chrono::steady_clock;
    const auto period = std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / spec.fps));
    auto next = clock::now();
    std::int64_t sequenceNum = 0;
    while(keepGoing()) {
        // Wait for the frame time, taking control messages as they come.
        for(;;) {
            const auto now = clock::now();
            if(now >= next) break;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(next - now);
            if(control == nullptr) {
                std::this_thread::sleep_until(next);
                break;
            }
            if(control->isClosed()) return;
            if(left.count() == 0) {
                std::this_thread::sleep_until(next);
                break;
            }
            bool timedOut = false;
            std::shared_ptr<ADatatype> message;
            try {
                message = control->get(left, timedOut);
            } catch(const MessageQueue::QueueException&) {
                return;  // closed: the node is stopping
            }
            if(auto cc = std::dynamic_pointer_cast<CameraControl>(message)) sensorState.apply(*cc);
        }
        if(control != nullptr) {
            while(auto cc = control->tryGet<CameraControl>()) sensorState.apply(*cc);
        }
        if(!keepGoing()) return;
        const auto timestamp = clock::now();
        next += period;
        if(timestamp > next + period) next = timestamp + period;  // fell behind: skip frames instead of bursting
        // A stopped sensor captures nothing, so sequence numbers continue where they stopped.
        if(!sensorState.streaming) continue;
        for(auto& [index, frame] : capture(sequenceNum, timestamp)) {
            if(Node::Output* output = streamSpecs[index].output) output->send(frame);
        }
        ++sequenceNum;
    }
}

}  // namespace camera
}  // namespace vnt
