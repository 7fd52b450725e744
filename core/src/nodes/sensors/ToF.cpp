/*
 * Emulates a time-of-flight camera in two layers. The base node paces captures, draws noise over a
 * scene traced once, lets the stack decide which frame times publish, and decodes those into
 * depth, amplitude, intensity, confidence and phase. The composite node wraps it together with a
 * host filter stage fed by its depth, and takes its other outputs from the base node. Initial
 * settings are read once when the loop starts; changes to a running node go through `inputConfig`.
 */
#include "vantrel/nodes/sensors/ToF.hpp"

#include <cmath>
#include <stdexcept>
#include <utility>

#include <fmt/format.h>

#include <algorithm>

#include "nodes/sensors/SensorModels.hpp"
#include "vantrel/device/Device.hpp"
#include "vantrel/messages/image/ImgFrame.hpp"
#include "vantrel/nodes/sensors/SensorPresence.hpp"

namespace vnt::node {

namespace {

// The host filter stage: a filtering node on the host, fed by the decoder's depth.
std::shared_ptr<ImageFilters> makeFilterStage(const std::shared_ptr<Device>& device) {
    auto filters = std::make_shared<ImageFilters>(device);
    filters->setRunOnHost(true);
    return filters;
}

}  // namespace

// ---- ToFBase ----

ToFBase::ToFBase() = default;
ToFBase::ToFBase(std::shared_ptr<Device> device) : DeviceNodeCRTP(std::move(device)) {}
ToFBase::~ToFBase() = default;

ToFBase& ToFBase::build(CameraBoardSocket boardSocket, ToFConfig::Profile profile, std::optional<float> fps) {
    // Checked before anything is stored, so a bad rate leaves socket, rate and profile as they
    // were. Without a rate the earlier one stays.
    if(fps && (!std::isfinite(*fps) || *fps <= 0.0f)) {
        throw std::invalid_argument(fmt::format("ToF frame rate must be finite and positive, got {}", *fps));
    }
    properties().boardSocket = boardSocket;
    if(fps) properties().fps = *fps;
    initialConfig->setProfilePreset(profile);
    return *this;
}

ToFBase& ToFBase::setOutputUndistortion(bool enable) {
    properties().enableUndistortion = enable;
    return *this;
}

CameraBoardSocket ToFBase::getBoardSocket() const {
    return properties().boardSocket;
}

void ToFBase::buildStage1() {
    // With no device this check passes, and runHostImplementation throws instead.
    requireSensor(*this, properties().boardSocket, CameraSensorType::TOF);
}

void ToFBase::runHostImplementation() {
    const auto device = getDevice();
    if(!device) throw std::runtime_error("ToFBase: the node needs a device with a time-of-flight sensor");
    const ToFProperties props = properties();
    ToFConfig config;
    {
        const std::shared_ptr<ToFConfig> initial = shareSetting(initialConfig);
        const ToFConfig& source = initial ? *initial : props.initialConfig;
        const auto guard = source.lock();
        config = source;
    }
    const sensor_model::Module module = sensor_model::findModule(*device, props.boardSocket, CameraSensorType::TOF, 70.0);
    // The scene does not move: what each capture shares is worked out once, the noise drawn per capture.
    const sensor_model::ToFScene scene(camera::traceScene(module.width, module.height, module.view));
    // A rate of zero or below means the module's own maximum; a positive one is capped by it, so
    // 60 on a 30 fps module runs at 30.
    const float fps = props.fps > 0.0f ? std::min(props.fps, module.maxFps) : module.maxFps;
    std::mt19937 rng(static_cast<std::uint32_t>(id) * 7919U + 17U);
    sensor_model::FrameClock clock(fps);
    sensor_model::ToFStack stack;

    while(mainLoop()) {
        bool closed = false;
        const bool due = clock.wait(inputConfig, closed);
        if(closed) break;
        // Drains the queue, so the newest of several waiting configurations wins and already holds
        // for a frame due now.
        while(auto update = inputConfig.tryGet<ToFConfig>()) {
            const auto guard = update->lock();
            config = *update;
        }
        if(!due) continue;
        // Frames count frame times, so the times that publish no depth show as gaps in the sequence.
        const std::int64_t sequenceNum = stack.frameTimes();
        // A capture is measured at every due frame time, even one that publishes nothing, because
        // the stack may need its phases later. With the temporal filter, averaging two captures
        // divides the noise by the square root of two: about 1 mm at the panel becomes 0.7 mm.
        const auto capture = stack.next(sensor_model::measure(scene, rng, config.enablePhaseShuffleTemporalFilter ? 2 : 1), config);
        if(!capture) continue;
        const auto images = sensor_model::decode(*capture, config);
        const auto timestamp = clock.frameTime();
        const auto frame = [&](const cv::Mat& image, ImgFrame::Type type) { return sensor_model::moduleFrame(module, image, type, sequenceNum, timestamp); };
        depth.send(frame(images.depth, ImgFrame::Type::RAW16));
        amplitude.send(frame(images.amplitude, ImgFrame::Type::RAW16));
        intensity.send(frame(images.intensity, ImgFrame::Type::RAW16));
        confidence.send(frame(images.confidence, ImgFrame::Type::RAW8));
        phase.send(frame(images.phase, ImgFrame::Type::RAW16));
        // Eight stacked images, four samples for each of two frequencies, are built only when
        // hasConsumers says so; a height of 480 would make 3840 rows.
        if(camera::hasConsumers(raw)) raw.send(frame(sensor_model::rawSamples(*capture), ImgFrame::Type::RAW16));
    }
}

// ---- ToF ----

ToF::ToF(std::shared_ptr<Device> device)
    : NodeCRTP(device, nullptr),
      tofBaseNode(std::make_shared<ToFBase>(device)),
      imageFiltersNode(makeFilterStage(device)),
      rawDepth(tofBaseNode->depth),
      depth(imageFiltersNode ? imageFiltersNode->output : tofBaseNode->depth),
      amplitude(tofBaseNode->amplitude),
      intensity(tofBaseNode->intensity),
      confidence(tofBaseNode->confidence),
      phase(tofBaseNode->phase),
      raw(tofBaseNode->raw),
      inputConfig(tofBaseNode->inputConfig),
      tofBaseInputConfig(tofBaseNode->inputConfig) {
    // With a filter stage `depth` is its output, while `rawDepth` stays the unfiltered one from
    // the base node. The mid-range preset set below holds until build() picks another.
    add(tofBaseNode);
    if(imageFiltersNode) {
        add(imageFiltersNode);
        tofBaseNode->depth.link(imageFiltersNode->input);
        imageFiltersNode->setDefaultProfilePreset(ImageFiltersPresetMode::TOF_MID_RANGE);
    }
}

ToF::~ToF() = default;

// Mirrors presetFor one to one, so a profile given to build() comes back unchanged after the
// detour through a preset.
ToFConfig::Profile ToF::profileFor(ImageFiltersPresetMode presetMode) {
    switch(presetMode) {
        case ImageFiltersPresetMode::TOF_LOW_RANGE:
            return ToFConfig::Profile::LOW_RANGE;
        case ImageFiltersPresetMode::TOF_HIGH_RANGE:
            return ToFConfig::Profile::HIGH_RANGE;
        case ImageFiltersPresetMode::TOF_MID_RANGE:
            break;
    }
    return ToFConfig::Profile::MID_RANGE;
}

ImageFiltersPresetMode ToF::presetFor(ToFConfig::Profile profile) {
    switch(profile) {
        case ToFConfig::Profile::LOW_RANGE:
            return ImageFiltersPresetMode::TOF_LOW_RANGE;
        case ToFConfig::Profile::HIGH_RANGE:
            return ImageFiltersPresetMode::TOF_HIGH_RANGE;
        case ToFConfig::Profile::MID_RANGE:
            break;
    }
    return ImageFiltersPresetMode::TOF_MID_RANGE;
}

// The subnodes' settings are changed and read under each subnode's own lock (Node::lockSettings), as by their
// own methods.

ToF& ToF::build(CameraBoardSocket boardSocket, ImageFiltersPresetMode presetMode, std::optional<float> fps) {
    {
        // Each subnode is locked in its own block, so this method does not hold both locks
        // together. A bad rate throws here, before the filter preset is touched.
        const auto settings = tofBaseNode->lockSettings();
        tofBaseNode->build(boardSocket, profileFor(presetMode), fps);
    }
    if(imageFiltersNode) {
        const auto settings = imageFiltersNode->lockSettings();
        imageFiltersNode->setDefaultProfilePreset(presetMode);
    }
    return *this;
}

ToF& ToF::build(CameraBoardSocket boardSocket, ToFConfig::Profile profile, std::optional<float> fps) {
    return build(boardSocket, presetFor(profile), fps);
}

ToF& ToF::setOutputUndistortion(bool enable) {
    const auto settings = tofBaseNode->lockSettings();
    tofBaseNode->setOutputUndistortion(enable);
    return *this;
}

std::shared_ptr<ToFConfig> ToF::getInitialConfig() const {
    // The shared pointer keeps this configuration alive even if setInitialConfig swaps in another
    // meanwhile. The caller gets a copy, so edits to it count only once passed to
    // setInitialConfig.
    const std::shared_ptr<ToFConfig> current = tofBaseNode->shareSetting(tofBaseNode->initialConfig);
    const auto guard = current->lock();
    return std::make_shared<ToFConfig>(*current);
}

void ToF::setInitialConfig(const ToFConfig& config) {
    std::shared_ptr<ToFConfig> copy;
    {
        // The copy is made under the source's lock and swapped in under the node's, one after the
        // other, so the two are not nested here.
        const auto guard = config.lock();
        copy = std::make_shared<ToFConfig>(config);
    }
    {
        const auto settings = tofBaseNode->lockSettings();
        tofBaseNode->initialConfig.swap(copy);
    }
    // The replaced configuration is released here, after the lock.
}

ImageFilters& ToF::getImageFiltersNode() const {
    if(!imageFiltersNode) throw std::runtime_error("imageFiltersNode is not available on this platform");
    return *imageFiltersNode;
}

Node::Input& ToF::getImageFiltersInputConfig() const {
    if(!imageFiltersNode) throw std::runtime_error("imageFiltersInputConfig is not available on this platform");
    // Not the same input as `inputConfig`, which takes the base node's ToFConfig messages.
    return imageFiltersNode->inputConfig;
}

}  // namespace vnt::node
