/*
 * Turns synced depth frames into one point cloud on the host. Setters fill the node's properties,
 * initialConfig and the mutex-guarded depth names and calibrations, and buildStage1 links the sync
 * subnode to inSync. runHostImplementation copies those settings once. For each group it then
 * picks depth and colour frames by key, finds each camera's transform to the target, has deproject
 * write the points into one shared buffer, collects colours in the same order, and sends the
 * merged cloud followed by the depth frames. Once the loop runs, only a PointCloudConfig arriving
 * on inputConfig changes its settings.
 */
#include "vantrel/nodes/depth/PointCloud.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <stdexcept>
#include <thread>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "nodes/depth/StereoEngine.hpp"
#include "vantrel/device/Device.hpp"
#include "vantrel/messages/MessageGroup.hpp"
#include "vantrel/messages/image/ImgFrame.hpp"
#include "vantrel/messages/other/PointCloudData.hpp"
#include "vantrel/pipeline/Pipeline.hpp"

namespace vnt {

namespace pointcloud {

// Writes one point for each non-zero depth pixel, or for each pixel when organized, and returns
// how many. `out` needs room for width * height points even when few are valid, since parallel
// bands start at their own row offset before packing. `stride` counts elements between rows, not
// bytes. `scale` turns a raw depth value into output units, so the translation in `m` has to be in
// those units too.
std::size_t deproject(const std::uint16_t* depth, std::size_t width, std::size_t height, std::size_t stride, const Intrinsics& intrinsics,
                      float scale, const std::array<std::array<float, 4>, 4>& m, bool organized, unsigned threads, Point3f* out) {
    const float ifx = 1.0f / intrinsics.fx;
    const float ify = 1.0f / intrinsics.fy;
    const bool identity = m == std::array<std::array<float, 4>, 4>{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
    // Each band of rows writes its own stretch of `out`: organized output by
    // position, unorganized output packed band by band afterwards.
    const auto band = [&](std::size_t y0, std::size_t y1, Point3f* dst) {
        std::size_t n = 0;
        for(std::size_t y = y0; y < y1; ++y) {
            const std::uint16_t* row = depth + y * stride;
            const float dy = (static_cast<float>(y) - intrinsics.cy) * ify;
            for(std::size_t x = 0; x < width; ++x) {
                const float z = static_cast<float>(row[x]) * scale;
                // Zero marks a pixel without depth. Organized output keeps a (0, 0, 0)
                // placeholder, left untransformed, so that index y * width + x still names its
                // pixel; unorganized output leaves the pixel out.
                if(row[x] == 0) {
                    if(organized) dst[n++] = Point3f(0.0f, 0.0f, 0.0f);
                    continue;
                }
                // Pinhole model: with fx 800, cx 640 and scale 0.001, a raw 2000 at x = 720 gives
                // z = 2.0 and px = (720 - 640) / 800 * 2.0 = 0.2.
                float px = (static_cast<float>(x) - intrinsics.cx) * ifx * z;
                float py = dy * z;
                float pz = z;
                if(!identity) {
                    // Only the upper three rows of `m` are applied, with no division by a fourth
                    // coordinate, so a projective bottom row has no effect.
                    const float tx = m[0][0] * px + m[0][1] * py + m[0][2] * pz + m[0][3];
                    const float ty = m[1][0] * px + m[1][1] * py + m[1][2] * pz + m[1][3];
                    const float tz = m[2][0] * px + m[2][1] * py + m[2][2] * pz + m[2][3];
                    px = tx;
                    py = ty;
                    pz = tz;
                }
                dst[n++] = Point3f(px, py, pz);
            }
        }
        return n;
    };
    // Clamped to 1..height, so a request for 0 threads still works and no more threads than rows
    // are started. An empty image takes the single-threaded path and returns 0.
    threads = std::max(1u, std::min<unsigned>(threads, static_cast<unsigned>(std::max<std::size_t>(height, 1))));
    if(threads == 1) return band(0, height, out);
    std::vector<std::size_t> counts(threads, 0);
    std::vector<std::thread> workers;
    // Rounded up so the bands cover the whole height: 10 rows on 4 threads give 3, hence rows 0-3,
    // 3-6, 6-9 and 9-10, end excluded. When the rows run out early, as with 5 rows on 4 threads,
    // the `std::min` calls leave the last band empty.
    const std::size_t rowsPer = (height + threads - 1) / threads;
    for(unsigned t = 0; t < threads; ++t) {
        const std::size_t y0 = std::min(height, t * rowsPer);
        const std::size_t y1 = std::min(height, y0 + rowsPer);
        // t, y0 and y1 are captured by value because they change or go out of scope while the
        // thread runs. Each thread writes its own slot of `counts` and its own rows of `out`, so
        // no lock is needed; `counts` is read only after the joins.
        workers.emplace_back([&, t, y0, y1] { counts[t] = band(y0, y1, out + y0 * width); });
    }
    for(auto& w : workers) w.join();
    if(organized) return width * height;
    std::size_t total = 0;
    for(unsigned t = 0; t < threads; ++t) {
        const std::size_t y0 = std::min(height, t * rowsPer);
        // Closes the gaps between bands. The packed end cannot pass the band's start, so a forward
        // copy works on overlapping ranges as long as the bands are moved in ascending order. With
        // width 100, bands of 3 rows and 250 points in the first, the second band moves from index
        // 300 to 250.
        if(out + total != out + y0 * width) std::copy(out + y0 * width, out + y0 * width + counts[t], out + total);
        total += counts[t];
    }
    return total;
}

}  // namespace pointcloud

namespace node {

namespace {

using Matrix4 = std::array<std::array<float, 4>, 4>;

// Applied to a column vector, the product a * b lets `b` act first; the argument order in
// runHostImplementation relies on this.
Matrix4 multiply(const Matrix4& a, const Matrix4& b) {
    Matrix4 r{};
    for(int i = 0; i < 4; ++i)
        for(int j = 0; j < 4; ++j)
            for(int k = 0; k < 4; ++k) r[i][j] += a[i][k] * b[k][j];
    return r;
}

}  // namespace

// Both constructors place the node on the host, and buildStage1 reads that choice for the sync
// subnode.
PointCloud::PointCloud() {
    DeviceNode::setRunOnHost(true);
}

PointCloud::PointCloud(std::shared_ptr<Device> device) : DeviceNodeCRTP(std::move(device)) {
    DeviceNode::setRunOnHost(true);
}

PointCloud::~PointCloud() = default;

// The same key names the sync subnode's input and the frame inside the synced group, so
// getDepthInput and cloudInputs both have to build it here. An empty name gives "depth", "left"
// gives "depth/left".
std::string PointCloud::getDepthInputKey(const std::string& name) {
    return name.empty() ? "depth" : "depth/" + name;
}

std::string PointCloud::getColorInputKey(const std::string& name) {
    return name.empty() ? "color" : "color/" + name;
}

Node::Input& PointCloud::inputDepth() {
    if(!sync || depthInput == nullptr) throw std::runtime_error("PointCloud was built without its sync subnode: it has no depth input");
    return *depthInput;
}

Node::Input& PointCloud::getDepthInput(const std::string& name) {
    if(name.empty()) return inputDepth();
    if(!sync) throw std::runtime_error("PointCloud was built without its sync subnode: it has no depth inputs");
    {
        // Registers a name once, however often it is asked for. The list's order sets the order of
        // points in the merged cloud and which frame stamps it. The run loop works on a copy, so a
        // name added after its start is not picked up.
        const std::lock_guard<std::mutex> guard(streamsMutex);
        if(std::find(depthNames.begin(), depthNames.end(), name) == depthNames.end()) depthNames.push_back(name);
    }
    return sync->inputs[getDepthInputKey(name)];
}

Node::Input& PointCloud::getColorInput() {
    return getColorInput("");
}

Node::Input& PointCloud::getColorInput(const std::string& name) {
    if(!sync) throw std::runtime_error("PointCloud was built without its sync subnode: it has no colour inputs");
    // Colour names are not recorded: cloudInputs looks colour up under the depth names, so a
    // colour input counts only beside a depth input of the same name.
    return sync->inputs[getColorInputKey(name)];
}

std::vector<std::string> PointCloud::getDepthInputNames() const {
    const std::lock_guard<std::mutex> guard(streamsMutex);
    return depthNames;
}

void PointCloud::setNumFramesPool(int numFramesPool) {
    properties().numFramesPool = numFramesPool;
}

// CPU brings back the multithreaded method when the stored thread count is above 1: after
// useCPUMT(4) and useCPU(), setBackend(CPU) selects four threads again. AUTO is stored as GPU, so
// getBackend reports GPU for it.
PointCloud& PointCloud::setBackend(ImageManipProperties::Backend backend) {
    using Backend = ImageManipProperties::Backend;
    switch(backend) {
        case Backend::CPU:
            properties().computeMethod = properties().numThreads > 1 ? PointCloudProperties::ComputeMethod::CPU_MT : PointCloudProperties::ComputeMethod::CPU;
            break;
        case Backend::GPU:
        case Backend::AUTO: properties().computeMethod = PointCloudProperties::ComputeMethod::GPU; break;
        case Backend::HW: throw std::invalid_argument("PointCloud has no HW backend: use CPU, GPU or AUTO");
        default: throw std::invalid_argument(fmt::format("{} is not a backend", static_cast<int>(backend)));
    }
    return *this;
}

ImageManipProperties::Backend PointCloud::getBackend() const {
    return properties().computeMethod == PointCloudProperties::ComputeMethod::GPU ? ImageManipProperties::Backend::GPU : ImageManipProperties::Backend::CPU;
}

// While GPU is selected only the count is stored, and a later setBackend(CPU) turns it into CPU or
// CPU_MT, so the two setters can be called in either order. A count of 0 is taken as 1.
PointCloud& PointCloud::setNumThreads(std::uint32_t numThreads) {
    properties().numThreads = std::max<std::uint32_t>(numThreads, 1);
    if(properties().computeMethod != PointCloudProperties::ComputeMethod::GPU) {
        properties().computeMethod = numThreads > 1 ? PointCloudProperties::ComputeMethod::CPU_MT : PointCloudProperties::ComputeMethod::CPU;
    }
    return *this;
}

// Reports the threads the selected method asks for, not the stored count: after useCPUMT(4),
// useCPU() makes this 1 although 4 stays in the properties.
std::uint32_t PointCloud::getNumThreads() const {
    return properties().computeMethod == PointCloudProperties::ComputeMethod::CPU_MT ? properties().numThreads : 1;
}

void PointCloud::useCPU() {
    properties().computeMethod = PointCloudProperties::ComputeMethod::CPU;
}

void PointCloud::useCPUMT(std::uint32_t numThreads) {
    properties().computeMethod = PointCloudProperties::ComputeMethod::CPU_MT;
    properties().numThreads = std::max<std::uint32_t>(numThreads, 1);
}

void PointCloud::useGPU(std::uint32_t device) {
    properties().computeMethod = PointCloudProperties::ComputeMethod::GPU;
    properties().gpuDevice = device;
}

// Like its overloads below, this edits initialConfig, which the run loop copies once at its start;
// a running node takes a new target through inputConfig instead.
void PointCloud::setTargetCoordinateSystem(CameraBoardSocket targetCamera) {
    initialConfig->setTargetCoordinateSystem(targetCamera);
}

void PointCloud::setTargetCoordinateSystem(HousingCoordinateSystem housingCS) {
    initialConfig->setTargetCoordinateSystem(housingCS);
}

void PointCloud::setTargetCoordinateSystem(const std::string& targetDeviceId, CameraBoardSocket targetCamera) {
    initialConfig->setTargetCoordinateSystem(targetDeviceId, targetCamera);
}

void PointCloud::setTargetCoordinateSystem(const std::string& targetDeviceId, HousingCoordinateSystem housingCS) {
    initialConfig->setTargetCoordinateSystem(targetDeviceId, housingCS);
}

void PointCloud::setTargetCoordinateSystem(CameraBoardSocket targetCamera, bool useSpecTranslation) {
    initialConfig->setTargetCoordinateSystem(targetCamera, useSpecTranslation);
}

void PointCloud::setTargetCoordinateSystem(HousingCoordinateSystem housingCS, bool useSpecTranslation) {
    initialConfig->setTargetCoordinateSystem(housingCS, useSpecTranslation);
}

// Takes the place of the calibration read from the device with this id. The loop looks the entry
// up once, at its start, under the id of the device it works with; a second call for the same id
// replaces the first.
void PointCloud::setDeviceCalibration(const std::string& deviceId, const CalibrationHandler& calibration) {
    const std::lock_guard<std::mutex> guard(streamsMutex);
    deviceCalibrations[deviceId] = calibration;
}

void PointCloud::buildStage1() {
    if(!sync) return;
    // The subnode follows this node onto the host, and also goes there whenever it has no device
    // to run on.
    sync->setRunOnHost(runOnHost() || !sync->getDevice());
    // Linked only while nothing feeds inSync, so an existing link is kept and a repeated call adds
    // no second one.
    if(inSync.getConnectedOutputs().empty()) sync->out.link(inSync);
}

namespace {

// The device whose calibration places the cameras (the node's own, else the pipeline's default) and that calibration.
struct CloudCalibration {
    std::shared_ptr<Device> device;
    EepromData eeprom;
};

template <class DefaultDevice>
CloudCalibration cloudCalibration(std::shared_ptr<Device> device, const DefaultDevice& defaultDevice, const std::map<std::string, CalibrationHandler>& overrides) {
    // The default device comes as a callable and is asked for only when the node has none of its
    // own. Failing to get one, or to read its calibration, is not fatal: the result keeps a null
    // device or a default EepromData, and groups that need no other camera's pose still get their
    // cloud.
    CloudCalibration out;
    out.device = std::move(device);
    if(!out.device) {
        try {
            out.device = defaultDevice();
        } catch(const std::exception&) {
            out.device.reset();
        }
    }
    if(out.device) {
        const auto found = overrides.find(out.device->getDeviceId());
        try {
            out.eeprom = found != overrides.end() ? found->second.getEepromData() : out.device->readCalibration().getEepromData();
        } catch(const std::exception&) {
            // without calibration only the reference camera's own system is available
        }
    }
    return out;
}

// The group's depth frames in input order, each with its colour frame (or none).
struct CloudInputs {
    std::vector<std::shared_ptr<ImgFrame>> depth;
    std::vector<std::shared_ptr<ImgFrame>> color;
};

CloudInputs cloudInputs(MessageGroup& group, const std::vector<std::string>& names) {
    CloudInputs inputs;
    // `depth` and `color` grow together, so one index serves both. A name whose depth lookup gives
    // no ImgFrame is left out altogether, while a missing colour frame is kept as null.
    for(const auto& name : names) {
        auto frame = std::dynamic_pointer_cast<ImgFrame>(group[PointCloud::getDepthInputKey(name)]);
        if(!frame) continue;
        inputs.depth.push_back(frame);
        inputs.color.push_back(std::dynamic_pointer_cast<ImgFrame>(group[PointCloud::getColorInputKey(name)]));
    }
    return inputs;
}

// Reference camera to target, in output units; nothing (after a warning) when the group must be dropped.
std::optional<Matrix4> cloudReferenceToTarget(const PointCloudConfig& config, CameraBoardSocket reference, const CloudCalibration& calibration) {
    // The identity stands when the target is the reference camera itself, or when the coordinate
    // system type is neither of the two handled below.
    Matrix4 toTarget{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
    switch(config.getCoordinateSystemType()) {
        case PointCloudConfig::CoordinateSystemType::CAMERA_SOCKET: {
            const auto target = config.getTargetCameraSocket();
            if(target == reference) break;
            if(!config.getTargetDeviceId().empty() && calibration.device && config.getTargetDeviceId() != calibration.device->getDeviceId()) {
                spdlog::warn("PointCloud: no multi-device calibration reaches device {}; the group was dropped", config.getTargetDeviceId());
                return std::nullopt;
            }
            // Poses are given relative to the reference camera. A target absent from the map
            // cannot be placed, and the group is dropped rather than sent in the wrong system.
            const auto poses = stereo::cameraPoses(calibration.eeprom, reference, config.getUseSpecTranslation());
            const auto pose = poses.find(target);
            if(pose == poses.end()) {
                spdlog::warn("PointCloud: the calibration does not link {} to {}; the group was dropped", toString(reference), toString(target));
                return std::nullopt;
            }
            // p_target = R^T (p_ref - c)
            const cv::Matx33d rt = pose->second.rotation.t();
            // Positions are in centimetres, and lengthUnitScale / 100 converts them to output
            // units, matching the scale given to deproject. With no rotation and a target 7.5 cm
            // along x, output in metres gets a translation of -0.075.
            const cv::Vec3d c = -(rt * pose->second.position) * (lengthUnitScale(config.getLengthUnit()) / 100.0);
            for(int r = 0; r < 3; ++r) {
                for(int col = 0; col < 3; ++col) toTarget[r][col] = static_cast<float>(rt(r, col));
                toTarget[r][3] = static_cast<float>(c[r]);
            }
            break;
        }
        case PointCloudConfig::CoordinateSystemType::HOUSING:
            spdlog::warn("PointCloud: housing coordinate systems are not known for this device; the group was dropped");
            return std::nullopt;
        default: break;
    }
    return toTarget;
}

// The colour of every point a depth frame gives, in point order (black where the colour frame does not fit).
void appendCloudColors(const cv::Mat& depth, const std::shared_ptr<ImgFrame>& colorFrame, bool organized, std::vector<std::array<std::uint8_t, 4>>& colors) {
    cv::Mat rgb;
    if(colorFrame) rgb = colorFrame->getCvFrame();
    // Colour is read at the depth pixel's own coordinates, so the colour image has to be aligned
    // to the depth view beforehand; only its size and channel count are checked here.
    const bool fits = !rgb.empty() && rgb.cols == depth.cols && rgb.rows == depth.rows && rgb.channels() == 3;
    for(int y = 0; y < depth.rows; ++y) {
        const auto* d = depth.ptr<std::uint16_t>(y);
        for(int x = 0; x < depth.cols; ++x) {
            // Must skip exactly the pixels deproject skips and visit the rest in the same row
            // order, or the colours shift against the points.
            if(d[x] == 0 && !organized) continue;
            if(fits) {
                const auto bgr = rgb.at<cv::Vec3b>(y, x);
                // The frame's pixels are in OpenCV's BGR order; the cloud takes RGB with an opaque
                // alpha.
                colors.push_back({bgr[2], bgr[1], bgr[0], 255});
            } else {
                colors.push_back({0, 0, 0, 255});
            }
        }
    }
}

// The message of `count` points (with their colours when any input has colour), stamped as the first depth frame.
std::shared_ptr<PointCloudData> makeCloud(const std::vector<Point3f>& points,
                                          std::vector<std::array<std::uint8_t, 4>>& colors,
                                          std::size_t count,
                                          bool anyColor,
                                          const CloudInputs& inputs,
                                          bool organized) {
    auto cloud = std::make_shared<PointCloudData>();
    // Needs at least one depth frame, which the run loop checks before calling: front() of an
    // empty vector is undefined.
    const auto& first = *inputs.depth.front();
    if(anyColor) {
        colors.resize(count);
        cloud->setPointsRGB(std::span<const Point3f>(points.data(), count), std::span<const std::array<std::uint8_t, 4>>(colors.data(), count));
    } else {
        cloud->setPoints(std::span<const Point3f>(points.data(), count));
    }
    // Only a single organized frame has a pixel grid to keep. Several merged frames share none, so
    // two organized 640x400 frames become one row of 512000 points.
    if(organized && inputs.depth.size() == 1) {
        cloud->setSize(first.getWidth(), first.getHeight());
    } else {
        cloud->setSize(static_cast<std::uint32_t>(count), 1);
    }
    cloud->updateBoundingBox();
    cloud->setSequenceNum(first.getSequenceNum());
    cloud->setTimestamp(first.getTimestamp());
    cloud->setTimestampDevice(first.getTimestampDevice());
    cloud->setInstanceNum(first.getInstanceNum());
    return cloud;
}

}  // namespace

void PointCloud::runHostImplementation() {
    const PointCloudProperties props = properties();
    PointCloudConfig config;
    {
        const std::shared_ptr<PointCloudConfig> initial = shareSetting(initialConfig);
        const PointCloudConfig& source = initial ? *initial : props.initialConfig;
        // Locked while copying because the source may be shared with other threads; the loop then
        // uses its private copy without a lock.
        const auto guard = source.lock();
        config = source;
    }
    std::vector<std::string> names;
    std::map<std::string, CalibrationHandler> overrides;
    {
        const std::lock_guard<std::mutex> guard(streamsMutex);
        names = depthNames;
        overrides = deviceCalibrations;
    }
    const CloudCalibration calibration = cloudCalibration(
        getDevice(), [this] { return getParentPipeline().getDefaultDevice(); }, overrides);
    if(props.computeMethod == PointCloudProperties::ComputeMethod::GPU) {
        spdlog::warn("PointCloud: no GPU backend is available here; computing on the CPU");
    }
    // Only CPU_MT uses the stored count; with GPU selected the fallback runs on one thread,
    // whatever numThreads holds.
    const unsigned threads = props.computeMethod == PointCloudProperties::ComputeMethod::CPU_MT ? std::max<std::uint32_t>(props.numThreads, 1) : 1;
    std::vector<Point3f> points;

    while(mainLoop()) {
        auto group = inSync.get<MessageGroup>();
        if(!group) continue;
        // Drains the queue so the newest config wins. This happens after the group has arrived, so
        // a waiting change already applies to this group and stays for the later ones.
        while(auto update = inputConfig.tryGet<PointCloudConfig>()) {
            const auto guard = update->lock();
            config = *update;
        }
        const bool organized = config.getOrganized();
        // For output in metres the factor is 1 / 1000, so a raw depth of 1500 becomes 1.5.
        const float unitScale = lengthUnitScale(config.getLengthUnit()) / 1000.0f;  // per millimetre
        const Matrix4 userTransform = config.getTransformationMatrix();
        const CloudInputs inputs = cloudInputs(*group, names);
        if(inputs.depth.empty()) continue;

        std::size_t capacity = 0;
        // Counts all pixels, valid or not, because deproject needs a frame's full area behind
        // `count` before it packs. The buffer lives outside the loop to reuse its allocation; old
        // points past `count` are not read.
        for(const auto& f : inputs.depth) capacity += static_cast<std::size_t>(f->getWidth()) * f->getHeight();
        points.resize(capacity);
        std::vector<std::array<std::uint8_t, 4>> colors;
        const bool anyColor = std::any_of(inputs.color.begin(), inputs.color.end(), [](const auto& c) { return static_cast<bool>(c); });
        if(anyColor) colors.reserve(capacity);
        std::size_t count = 0;
        bool dropped = false;
        for(std::size_t i = 0; i < inputs.depth.size(); ++i) {
            const auto& frame = inputs.depth[i];
            const cv::Mat depth = frame->getFrame();
            // A frame skipped here or below adds neither points nor colours, so the two stay
            // aligned.
            if(depth.empty() || depth.type() != CV_16UC1) {
                spdlog::warn("PointCloud: depth frames must be RAW16; a frame was skipped");
                continue;
            }
            const auto t = frame->getTransformation();
            if(!t.isValid()) {
                spdlog::warn("PointCloud: a depth frame without intrinsics was skipped");
                continue;
            }
            const auto k = t.getIntrinsicMatrix();
            const pointcloud::Intrinsics intrinsics{k[0][0], k[1][1], k[0][2], k[1][2]};
            // The instance number serves as the frame's camera socket, so each frame gets its own
            // transform and several cameras can meet in one target system.
            const auto toTarget = cloudReferenceToTarget(config, static_cast<CameraBoardSocket>(frame->getInstanceNum()), calibration);
            if(!toTarget) {
                // One frame that cannot be placed drops the whole group, cloud and passthrough
                // alike, so no partial cloud goes out for this reason.
                dropped = true;
                break;
            }
            // Points go from the reference camera to the target first and through the user's
            // transformation second. step1() gives the row step in elements, as the uint16_t
            // pointer arithmetic needs; a step in bytes would skip rows. Writing starts behind the
            // earlier frames' points.
            const std::size_t n = pointcloud::deproject(depth.ptr<std::uint16_t>(), static_cast<std::size_t>(depth.cols), static_cast<std::size_t>(depth.rows),
                                                        depth.step1(), intrinsics, unitScale, multiply(userTransform, *toTarget), organized, threads,
                                                        points.data() + count);
            if(anyColor) appendCloudColors(depth, inputs.color[i], organized, colors);
            count += n;
        }
        if(dropped) continue;
        outputPointCloud.send(makeCloud(points, colors, count, anyColor, inputs, organized));
        // Follows the cloud with one message per depth frame in input order, including frames
        // skipped above.
        for(const auto& f : inputs.depth) passthroughDepth.send(f);
    }
}

}  // namespace node
}  // namespace vnt
