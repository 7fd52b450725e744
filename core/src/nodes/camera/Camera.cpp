/*
 * Emulates a camera: build() binds the node to a connected camera, the request methods record the
 * wanted streams, and running picks a sensor mode for them and sends frames. Every request ends in
 * addRequest, which checks it and appends to two lists, the request properties and the created
 * outputs. Streams are later paired by position, so both lists must stay in step. build() has to
 * come before any request. A linked replay node supplies the sensor frames in place of the
 * emulated sensor, and setMockIsp settles which side decides the size.
 */
#include "vantrel/nodes/camera/Camera.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <tuple>

#include <fmt/format.h>

#include "vantrel/core/ImageLimits.hpp"
#include "vantrel/device/Device.hpp"
#include "vantrel/messages/MessageQueue.hpp"
#include "vantrel/nodes/camera/SensorEmulation.hpp"
#include "vantrel/nodes/media/Replay.hpp"

namespace vnt {

// A capability holds one fixed size, a range or a list. The fixed size is returned as it is, a
// range gives its second value, and a list gives the entry with the most pixels: from 1920x1080
// and 1280x1280 it is 1920x1080, with 2073600 against 1638400. No value or an empty list gives
// nullopt.
std::optional<std::pair<std::uint32_t, std::uint32_t>> largestSize(const CapabilityRange<std::pair<std::uint32_t, std::uint32_t>>& range) {
    if(!range.value) return std::nullopt;
    // Widened before multiplying: 65536 x 65536 would wrap to 0 in 32 bits.
    const auto area = [](const std::pair<std::uint32_t, std::uint32_t>& s) { return std::uint64_t{s.first} * s.second; };
    switch(range.value->index()) {
        case 0: return std::get<0>(*range.value);
        case 1: return std::get<1>(*range.value).second;
        default: {
            const auto& values = std::get<2>(*range.value);
            if(values.empty()) return std::nullopt;
            return *std::max_element(values.begin(), values.end(), [&](const auto& a, const auto& b) { return area(a) < area(b); });
        }
    }
}

// Follows the same three cases as largestSize: a range gives its second value, and a list of 15,
// 60 and 30 gives 60.
std::optional<float> highestFps(const CapabilityRange<float>& range) {
    if(!range.value) return std::nullopt;
    switch(range.value->index()) {
        case 0: return std::get<0>(*range.value);
        case 1: return std::get<1>(*range.value).second;
        default: {
            const auto& values = std::get<2>(*range.value);
            if(values.empty()) return std::nullopt;
            return *std::max_element(values.begin(), values.end());
        }
    }
}

namespace node {

namespace {

// Sensor modes above this size are left out of full-resolution requests unless the highest is asked for.
constexpr std::uint64_t FULL_RESOLUTION_LIMIT = 5000ULL * 4000ULL;

// A negative side counts as 0, as a direct cast to unsigned would turn it into a huge area.
std::uint64_t areaOf(const CameraSensorConfig& c) {
    return static_cast<std::uint64_t>(std::max(c.width, 0)) * static_cast<std::uint64_t>(std::max(c.height, 0));
}

}  // namespace

Camera::Camera(std::shared_ptr<Device> device) : DeviceNodeCRTP(std::move(device)) {}

Camera::~Camera() = default;

// Everything that can throw comes before built is set, so a failed call leaves the node unbuilt
// and build() can be tried again.
Camera& Camera::build(CameraBoardSocket boardSocket,
                      std::optional<std::pair<std::uint32_t, std::uint32_t>> sensorResolution,
                      std::optional<float> sensorFps) {
    if(built) throw std::runtime_error("Camera is already built");
    // Written as a negated comparison so that NaN is refused along with zero and negative rates.
    if(sensorFps && !(*sensorFps > 0.0f)) throw std::invalid_argument(fmt::format("Camera sensor fps must be positive, not {}", *sensorFps));
    // The emulation draws a sensor of any size asked for.
    if(sensorResolution) checkImageSize("Camera: the sensor resolution", sensorResolution->first, sensorResolution->second);
    const std::shared_ptr<Device> device = getDevice();
    if(!device) throw std::runtime_error("Camera has no device to build for");
    features = camera::connectedCamera(*device, boardSocket);
    // Stores the socket of the camera that was found, not the argument, which may be AUTO.
    properties().boardSocket = features.socket;
    properties().resolution = sensorResolution;
    properties().fps = sensorFps;
    built = true;
    return *this;
}

Camera& Camera::build(CameraBoardSocket boardSocket, ReplayVideo& replayNode) {
    build(boardSocket);
    return setMockIsp(replayNode);
}

Camera& Camera::build(ReplayVideo& replayNode) {
    return build(CameraBoardSocket::AUTO, replayNode);
}

// Brings camera and replay to one size. A size set on the replay wins, even over the one given to
// build(): a replay at 1280x720 turns a 1920x1080 camera into 1280x720. Otherwise the camera's
// resolution is given to the replay, and if neither has one, it is resolved from the video file.
// With no file either, the resolution stays unset.
Camera& Camera::setMockIsp(ReplayVideo& mockIspNode) {
    if(auto size = mockIspNode.getSize()) {
        properties().resolution = std::make_pair(static_cast<std::uint32_t>(size->first), static_cast<std::uint32_t>(size->second));
    } else if(properties().resolution) {
        mockIspNode.setSize(static_cast<std::int32_t>(properties().resolution->first), static_cast<std::int32_t>(properties().resolution->second));
    } else if(!mockIspNode.getReplayVideoFile().empty()) {
        properties().resolution = mockIspNode.resolveSize();
    }
    mockIspNode.setOutFrameType(FrameType::BGR888i);  // what outputs are cut from, without another conversion
    mockIspNode.out.link(mockIsp);
    // Makes runHostImplementation read frames from the linked replay instead of emulating the
    // sensor.
    replaying = true;
    return *this;
}

void Camera::requireBuilt(const char* what) const {
    if(!built) throw std::runtime_error(fmt::format("Camera: call build() before {}", what));
}

std::uint32_t Camera::getMaxWidth() const {
    requireBuilt("getMaxWidth()");
    // A negative reported width is returned as 0 rather than wrapping to a huge unsigned number.
    return static_cast<std::uint32_t>(std::max(features.width, 0));
}

std::uint32_t Camera::getMaxHeight() const {
    requireBuilt("getMaxHeight()");
    return static_cast<std::uint32_t>(std::max(features.height, 0));
}

// ISP outputs are left out, and requests without a rate add nothing: requests at 15 and 25 with an
// ISP output at 60 give 25. The result is 0 when no request names a rate, which
// resolveSensorConfig replaces with 30.
float Camera::getMaxRequestedFps() const {
    float best = 0.0f;
    for(const auto& request : properties().outputRequests) {
        if(request.capability.ispOutput) continue;
        if(auto fps = highestFps(request.capability.fps)) best = std::max(best, *fps);
    }
    return best;
}

// Width and height maxima are taken separately and may come from different requests: 1920x1080 and
// 1280x1280 give 1920 and 1280, so a sensor mode must be at least 1920x1280 to cover both.
std::uint32_t Camera::getMaxRequestedWidth() const {
    std::uint32_t best = 0;
    for(const auto& request : properties().outputRequests) {
        if(auto size = largestSize(request.capability.size)) best = std::max(best, size->first);
    }
    return best;
}

std::uint32_t Camera::getMaxRequestedHeight() const {
    std::uint32_t best = 0;
    for(const auto& request : properties().outputRequests) {
        if(auto size = largestSize(request.capability.size)) best = std::max(best, size->second);
    }
    return best;
}

bool Camera::isColor() const {
    switch(properties().sensorType) {
        case CameraSensorType::COLOR: return true;
        case CameraSensorType::AUTO:
            // With AUTO the first supported type decides, and a camera that reports no types is
            // taken as colour.
            return features.supportedTypes.empty() || features.supportedTypes.front() == CameraSensorType::COLOR;
        default: return false;
    }
}

// Refuses a request whose crop region would vanish. Only CROP requests with a size are tested; ISP
// outputs and other resize modes return at once.
void Camera::checkCroppable(const ImgFrameCapability& capability) const {
    const auto size = capability.ispOutput ? std::nullopt : largestSize(capability.size);
    if(!size || capability.resizeMode != ImgResizeMode::CROP) return;
    // The sensor the stream is cut from: the size asked at build, else the largest mode, which is what runs when no
    // mode covers the request (a mode that covers it crops at least the request's own pixels).
    std::uint64_t sensorWidth = static_cast<std::uint64_t>(std::max(features.width, 0));
    std::uint64_t sensorHeight = static_cast<std::uint64_t>(std::max(features.height, 0));
    // Starts from the reported size and lets any mode with a larger area replace it, so width and
    // height always come from the same source.
    for(const auto& config : features.configs) {
        if(areaOf(config) > sensorWidth * sensorHeight) {
            sensorWidth = static_cast<std::uint64_t>(config.width);
            sensorHeight = static_cast<std::uint64_t>(config.height);
        }
    }
    // A resolution given to build() overrides every mode.
    if(properties().resolution) std::tie(sensorWidth, sensorHeight) = *properties().resolution;
    // With no known sensor size there is nothing to measure against, so the request passes.
    if(sensorWidth == 0 || sensorHeight == 0) return;
    const auto [width, height] =
        camera::cropExtent(static_cast<double>(sensorWidth), static_cast<double>(sensorHeight), size->first, size->second);
    // Tested after rounding: a region 0.4 pixels high rounds to 0 and is refused, while 0.5 rounds
    // to 1 and is accepted.
    if(std::lround(width) < 1 || std::lround(height) < 1) {
        throw std::invalid_argument(fmt::format("Camera output size {}x{} cannot be cropped from the {}x{} sensor: its region would be {}x{} pixels",
                                                size->first, size->second, sensorWidth, sensorHeight, std::lround(width), std::lround(height)));
    }
}

// All checks run before the output is created, so a refused request leaves neither an output nor
// an entry in either list. The checks look at the largest size and highest rate only, and a
// capability without a size or rate skips the matching check.
Node::Output* Camera::addRequest(const ImgFrameCapability& capability, bool onHost) {
    if(auto size = largestSize(capability.size); size && (size->first == 0 || size->second == 0)) {
        throw std::invalid_argument(fmt::format("Camera output size {}x{} is empty", size->first, size->second));
    }
    if(auto size = largestSize(capability.size); size && (size->first > MAX_IMAGE_SIDE || size->second > MAX_IMAGE_SIDE)) {
        throw std::invalid_argument(fmt::format("Camera output size {}x{} is larger than {} on a side", size->first, size->second, MAX_IMAGE_SIDE));
    }
    // NaN is refused too, since it is not greater than zero.
    if(auto fps = highestFps(capability.fps); fps && !(*fps > 0.0f)) {
        throw std::invalid_argument(fmt::format("Camera output fps must be positive, not {}", *fps));
    }
    checkCroppable(capability);
    auto output = createOutput({"", "", {{DatatypeEnum::ImgFrame, false}}});
    // These two appends must stay together: streamsOf pairs request i with output i, and a missing
    // entry would send later streams to the wrong outputs.
    properties().outputRequests.push_back({capability, onHost});
    requested.push_back(output);
    // The pointer does not own the output; the camera's list holds the shared reference.
    return output.get();
}

Node::Output* Camera::requestOutput(std::pair<std::uint32_t, std::uint32_t> size,
                                    std::optional<FrameType> type,
                                    ImgResizeMode resizeMode,
                                    std::optional<float> fps,
                                    std::optional<bool> enableUndistortion,
                                    std::optional<float> alphaScaling) {
    requireBuilt("requesting outputs");
    ImgFrameCapability capability;
    capability.size.fixed(size);
    // Without a rate the request does not influence the choice of sensor rate, and its stream runs
    // at whatever rate the sensor gets.
    if(fps) capability.fps.fixed(*fps);
    capability.type = type;
    capability.resizeMode = resizeMode;
    capability.enableUndistortion = enableUndistortion;
    capability.alphaScaling = alphaScaling;
    return addRequest(capability, false);
}

// No size is set, so the stream takes the full size of the sensor mode. The ispOutput mark also
// keeps its rate out of getMaxRequestedFps, so this request alone cannot make the sensor run
// faster.
Node::Output* Camera::requestIspOutput(std::optional<float> fps) {
    requireBuilt("requesting outputs");
    ImgFrameCapability capability;
    if(fps) capability.fps.fixed(*fps);
    capability.type = FrameType::YUV420p;
    capability.ispOutput = true;
    return addRequest(capability, false);
}

// Picks the mode with the largest area, by default among those up to 20 million pixels. With modes
// of 4000x3000 and 8000x6000 it takes 4000x3000, and 8000x6000 only if the highest is asked for.
// The first listed wins between equal areas.
Node::Output* Camera::requestFullResolutionOutput(std::optional<FrameType> type, std::optional<float> fps, bool useHighestResolution) {
    requireBuilt("requesting outputs");
    const CameraSensorConfig* best = nullptr;
    for(const auto& config : features.configs) {
        if(!useHighestResolution && areaOf(config) > FULL_RESOLUTION_LIMIT) continue;
        if(best == nullptr || areaOf(config) > areaOf(*best)) best = &config;
    }
    ImgFrameCapability capability;
    if(best != nullptr) {
        capability.size.fixed({static_cast<std::uint32_t>(best->width), static_cast<std::uint32_t>(best->height)});
        // The default rate is the mode's maximum but no more than 30: a maximum of 60 gives 30,
        // one of 12 gives 12, and an unknown maximum of 0 gives 30. A rate from the caller is
        // taken as it is.
        capability.fps.fixed(fps ? *fps : std::min(best->maxFps > 0 ? best->maxFps : 30.0f, 30.0f));
    } else {
        // Reached when no mode is listed or all of them exceed the limit; the size the camera
        // reports is used instead.
        capability.size.fixed({static_cast<std::uint32_t>(features.width), static_cast<std::uint32_t>(features.height)});
        capability.fps.fixed(fps ? *fps : 30.0f);
    }
    capability.type = type;
    return addRequest(capability, false);
}

Node::Output* Camera::requestOutput(const Capability& capability, bool onHost) {
    // The pointer form of the cast gives null for another kind of capability, which is then
    // refused by name instead of with a bad_cast.
    const auto* frameCapability = dynamic_cast<const ImgFrameCapability*>(&capability);
    if(frameCapability == nullptr) {
        throw std::invalid_argument(fmt::format("Camera outputs are requested with an ImgFrameCapability, not {}", capability.getName()));
    }
    requireBuilt("requesting outputs");
    return addRequest(*frameCapability, onHost);
}

Camera& Camera::setSensorType(CameraSensorType sensorType) {
    properties().sensorType = sensorType;
    return *this;
}

CameraSensorType Camera::getSensorType() const {
    return properties().sensorType;
}

Camera& Camera::setImageOrientation(CameraImageOrientation imageOrientation) {
    properties().imageOrientation = imageOrientation;
    return *this;
}

CameraImageOrientation Camera::getImageOrientation() const {
    return properties().imageOrientation;
}

CameraBoardSocket Camera::getBoardSocket() const {
    return properties().boardSocket;
}

Camera& Camera::setRawNumFramesPool(int num) {
    properties().numFramesPoolRaw = num;
    return *this;
}
Camera& Camera::setMaxSizePoolRaw(int size) {
    properties().maxSizePoolRaw = size;
    return *this;
}
Camera& Camera::setIspNumFramesPool(int num) {
    properties().numFramesPoolIsp = num;
    return *this;
}
Camera& Camera::setMaxSizePoolIsp(int size) {
    properties().maxSizePoolIsp = size;
    return *this;
}
// Replaces all three counts at once, including any set earlier through the single setters.
Camera& Camera::setNumFramesPools(int raw, int isp, int outputs) {
    properties().numFramesPoolRaw = raw;
    properties().numFramesPoolIsp = isp;
    properties().numFramesPoolOutputs = outputs;
    return *this;
}
Camera& Camera::setMaxSizePools(int raw, int isp, std::uint64_t outputs) {
    properties().maxSizePoolRaw = raw;
    properties().maxSizePoolIsp = isp;
    properties().maxSizePoolOutputs = outputs;
    return *this;
}
Camera& Camera::setOutputsNumFramesPool(int num) {
    properties().numFramesPoolOutputs = num;
    return *this;
}
Camera& Camera::setOutputsMaxSizePool(std::uint64_t size) {
    properties().maxSizePoolOutputs = size;
    return *this;
}
int Camera::getRawNumFramesPool() const {
    return properties().numFramesPoolRaw;
}
int Camera::getMaxSizePoolRaw() const {
    return properties().maxSizePoolRaw;
}
int Camera::getIspNumFramesPool() const {
    return properties().numFramesPoolIsp;
}
int Camera::getMaxSizePoolIsp() const {
    return properties().maxSizePoolIsp;
}
// Optional, unlike the raw and ISP counts, so that an unset number can be told from a chosen one.
std::optional<int> Camera::getOutputsNumFramesPool() const {
    return properties().numFramesPoolOutputs;
}
std::optional<std::uint64_t> Camera::getOutputsMaxSizePool() const {
    return properties().maxSizePoolOutputs;
}

// Keeps the order in which the outputs were requested, which streamsOf depends on. The pointers
// are borrowed from the camera.
std::vector<Node::Output*> Camera::getRequestedOutputs() const {
    std::vector<Output*> outputs;
    for(const auto& output : requested) outputs.push_back(output.get());
    return outputs;
}

// Chooses the mode the sensor runs in and the rate it runs at. With modes 1280x720 at 120,
// 1920x1080 at 60 and 3840x2160 at 30, a request for 1920x1080 at 100 finds no covering mode that
// is fast enough, so it gets 1920x1080 at 60.
CameraSensorConfig Camera::resolveSensorConfig() const {
    requireBuilt("starting");
    const auto& props = properties();
    // A rate given to build() wins even when an output asks for more; startSensorConfig then warns
    // about it.
    float requestedFps = props.fps ? *props.fps : getMaxRequestedFps();
    if(!(requestedFps > 0.0f)) requestedFps = 30.0f;
    std::vector<CameraSensorConfig> configs = features.configs;
    // A camera that lists no modes gets a single one from its reported size, so the list is never
    // empty when back() is called below.
    if(configs.empty()) {
        CameraSensorConfig only;
        only.width = features.width;
        only.height = features.height;
        only.maxFps = 30.0f;
        configs.push_back(only);
    }
    // Ascending area makes each search below stop at the smallest mode that fits, and puts the
    // largest last as the choice when none covers the requests.
    std::sort(configs.begin(), configs.end(), [](const auto& a, const auto& b) { return areaOf(a) < areaOf(b); });
    CameraSensorConfig chosen = configs.back();
    if(props.resolution) {
        // A size the sensor has no mode for is still run: the emulation draws any size.
        chosen.width = static_cast<std::int32_t>(props.resolution->first);
        chosen.height = static_cast<std::int32_t>(props.resolution->second);
        // An exact match brings the mode's own rates along. Without one, the asked size is
        // combined with the rates of the largest mode.
        for(const auto& c : configs) {
            if(static_cast<std::uint32_t>(c.width) == props.resolution->first && static_cast<std::uint32_t>(c.height) == props.resolution->second) chosen = c;
        }
    } else {
        const std::uint32_t needW = getMaxRequestedWidth();
        const std::uint32_t needH = getMaxRequestedHeight();
        const auto covers = [&](const CameraSensorConfig& c) {
            return static_cast<std::uint32_t>(c.width) >= needW && static_cast<std::uint32_t>(c.height) >= needH;
        };
        // Speed comes before small size: for 1280x720 at 60, a 1920x1080 mode at 60 is preferred
        // to a 1280x800 mode at 30. Only if no covering mode is fast enough does the smallest
        // covering one win.
        const auto fast = std::find_if(configs.begin(), configs.end(), [&](const auto& c) { return covers(c) && c.maxFps >= requestedFps; });
        const auto big = std::find_if(configs.begin(), configs.end(), covers);
        if(fast != configs.end()) {
            chosen = *fast;
        } else if(big != configs.end()) {
            chosen = *big;
        }
    }
    chosen.minFps = std::min(chosen.minFps, requestedFps);
    // From here maxFps is the rate the sensor will run at: a mode of 60 with 25 requested gives
    // 25. A mode without a known maximum takes the requested rate.
    chosen.maxFps = chosen.maxFps > 0 ? std::min(chosen.maxFps, requestedFps) : requestedFps;
    return chosen;
}

// Resolves the sensor mode and logs where it falls short of what was asked. Both run paths start
// here, so the warnings appear once per run, before the first frame.
CameraSensorConfig Camera::startSensorConfig() {
    const CameraSensorConfig config = resolveSensorConfig();
    // A rate the sensor cannot give still runs, slower: without a word the user sees fewer frames and no reason.
    const float asked = properties().fps ? *properties().fps : getMaxRequestedFps();
    const float outputs = getMaxRequestedFps();
    const std::string socket = toString(properties().boardSocket);
    // maxFps was already capped at the requested rate, so asking for more than it means the mode
    // itself is the limit: 60 asked of a mode with 30.
    if(asked > config.maxFps) {
        getLogger()->warn("{:g} frames/s requested on {}, but the sensor mode {}x{} runs at most {:g} frames/s: the camera runs at {:g} frames/s",
                          asked,
                          socket,
                          config.width,
                          config.height,
                          config.maxFps,
                          config.maxFps);
    } else if(outputs > config.maxFps) {
        getLogger()->warn("An output requests {:g} frames/s on {}, but build() set the sensor to {:g} frames/s: the output runs at {:g} frames/s",
                          outputs,
                          socket,
                          config.maxFps,
                          config.maxFps);
    }
    // So is a size larger than the sensor mode: the frames are scaled up from it, holding no more detail.
    for(const auto& request : properties().outputRequests) {
        // ISP outputs take the sensor's own size and so cannot exceed it.
        const auto size = request.capability.ispOutput ? std::nullopt : largestSize(request.capability.size);
        // One side beyond the mode is enough for a warning: 1280x1200 from a 1920x1080 mode is
        // still scaled up.
        if(!size || (size->first <= static_cast<std::uint32_t>(config.width) && size->second <= static_cast<std::uint32_t>(config.height))) continue;
        getLogger()->warn("An output requests {}x{} on {}, larger than the sensor mode {}x{}: its frames are scaled up from {}x{}",
                          size->first,
                          size->second,
                          socket,
                          config.width,
                          config.height,
                          config.width,
                          config.height);
    }
    return config;
}

namespace camera_streams {

/// One stream per requested output; with `everySensorFrame` each takes every sensor frame, else its own rate.
std::vector<camera::StreamSpec> streamsOf(const CameraProperties& props, const std::vector<Node::Output*>& outputs, const camera::SensorSpec& sensor,
                                          bool everySensorFrame) {
    std::vector<camera::StreamSpec> streams;
    const auto& requests = props.outputRequests;
    // Request and output are matched by index, and the loop ends with the shorter list.
    for(std::size_t i = 0; i < requests.size() && i < outputs.size(); ++i) {
        const ImgFrameCapability& capability = requests[i].capability;
        camera::StreamSpec stream;
        stream.output = outputs[i];
        const auto size = capability.ispOutput ? std::nullopt : largestSize(capability.size);
        // Without a requested size, as for ISP outputs, the stream has the size of the sensor.
        stream.width = size ? size->first : sensor.width;
        stream.height = size ? size->second : sensor.height;
        // The default type follows the sensor: NV12 for colour, GRAY8 otherwise.
        stream.type = capability.type ? *capability.type : (sensor.color ? FrameType::NV12 : FrameType::GRAY8);
        // With every frame taken, the request's own rate is ignored: an output asked for at 10
        // still gets all frames of a replay at 30. Otherwise a request without a rate follows the
        // sensor.
        stream.fps = everySensorFrame ? sensor.fps : highestFps(capability.fps).value_or(sensor.fps);
        stream.resizeMode = capability.resizeMode;
        streams.push_back(stream);
    }
    return streams;
}

}  // namespace camera_streams

using camera_streams::streamsOf;

// Feeds replayed frames through the emulation, which is created only at the first usable frame
// because the sensor size comes from that frame. Control messages are applied between frames.
void Camera::runFromReplay() {
    const CameraSensorConfig config = startSensorConfig();
    std::unique_ptr<camera::SensorEmulation> emulation;
    camera::SensorState state;
    // The control in the properties goes first and the node's own initialControl second; the
    // emulated path keeps this order too.
    state.apply(properties().initialControl);
    state.apply(initialControl);
    while(mainLoop()) {
        std::shared_ptr<ImgFrame> sensorFrame;
        try {
            // Blocks until a frame comes, and a queue exception ends the run. A message that is
            // not an image becomes null and is skipped below.
            sensorFrame = std::dynamic_pointer_cast<ImgFrame>(mockIsp.get());
        } catch(const MessageQueue::QueueException&) {
            break;
        }
        while(auto cc = inputControl.tryGet<CameraControl>()) state.apply(*cc);
        // Tested after the pending controls were applied, so a command that resumes streaming
        // still gets through while stopped. Frames that arrive in the meantime are consumed and
        // dropped.
        if(!sensorFrame || !state.streaming) continue;
        if(!emulation) {
            // The sensor is as large as the replayed frames.
            camera::SensorSpec sensor;
            sensor.socket = properties().boardSocket;
            sensor.width = sensorFrame->getWidth();
            sensor.height = sensorFrame->getHeight();
            // The rate comes from the resolved sensor mode, although the size comes from the
            // frame.
            sensor.fps = config.maxFps;
            sensor.color = isColor();
            // Every replayed frame is a sensor frame: streams take them all.
            std::vector<camera::StreamSpec> streams = streamsOf(properties(), getRequestedOutputs(), sensor, true);
            emulation = std::make_unique<camera::SensorEmulation>(sensor, std::move(streams), state);
        }
        // The emulation holds its own state, so the local one, updated by the controls above, is
        // copied in before each capture.
        emulation->state() = state;
        // Each captured frame comes with the index of its stream, which leads back to the output
        // that requested it.
        for(auto& [index, frame] : emulation->captureFrom(*sensorFrame)) {
            if(Node::Output* output = emulation->streams()[index].output) output->send(frame);
        }
    }
}

void Camera::runHostImplementation() {
    // The replay path returns before the raw stream is added, so the raw output sends nothing
    // during a replay.
    if(replaying) {
        runFromReplay();
        return;
    }
    // A camera nobody built is built with the default arguments here; this must precede
    // startSensorConfig, which throws on an unbuilt one.
    if(!built) build();
    const CameraSensorConfig config = startSensorConfig();
    const bool colour = isColor();
    const camera::SensorSpec sensor = camera::emulatedSensor(getDevice().get(),
                                                             properties().boardSocket,
                                                             static_cast<std::uint32_t>(config.width),
                                                             static_cast<std::uint32_t>(config.height),
                                                             config.maxFps,
                                                             colour,
                                                             properties().imageOrientation);

    std::vector<camera::StreamSpec> streams = streamsOf(properties(), getRequestedOutputs(), sensor, false);
    // The raw output is served without a request, at the full size and rate of the sensor. It is
    // appended last, so the requested streams keep their positions.
    camera::StreamSpec rawStream;
    rawStream.output = &raw;
    rawStream.width = sensor.width;
    rawStream.height = sensor.height;
    rawStream.type = FrameType::RAW10;
    rawStream.fps = sensor.fps;
    streams.push_back(rawStream);

    camera::SensorState state;
    state.apply(properties().initialControl);
    state.apply(initialControl);
    camera::SensorEmulation emulation(sensor, std::move(streams), state);
    // The callback lets the emulation ask mainLoop() whether to go on, so it ends with the node.
    emulation.run(&inputControl, [this] { return mainLoop(); });
}

}  // namespace node
}  // namespace vnt
