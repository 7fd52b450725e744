// The multi-device calibration node's work: the cycle of commands, the board
// seen in synchronised image sets, and the cross-device edges solved from it.

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <optional>
#include <set>

#include <fmt/format.h>
#include <opencv2/calib3d.hpp>
#include <opencv2/imgproc.hpp>

#include "core/common/RigidTransform.hpp"
#include "vantrel/messages/MessageGroup.hpp"
#include "vantrel/messages/beta/MultiDeviceCalibrationControl.hpp"
#include "vantrel/messages/beta/MultiDeviceCalibrationResult.hpp"
#include "vantrel/messages/image/ImgFrame.hpp"
#include "vantrel/nodes/beta/MultiDeviceCalibration.hpp"

namespace vnt::beta::node {
namespace multi_device_run {

using Configuration = MultiDeviceCalibration::Configuration;

/// One device's view of the board in one image set.
struct Observation {
    CameraBoardSocket socket = CameraBoardSocket::AUTO;  ///< the camera that saw it
    cv::Matx33d cameraMatrix;
    cv::Mat distortion;
    cv::Matx44d originFromCamera = cv::Matx44d::eye();  ///< camera into the device's origin (cm)
    std::vector<cv::Point2f> corners;
    cv::Matx44d originFromBoard;  ///< board into the device's origin (cm)
};
/// The devices that saw the board in one image set.
using Sample = std::map<std::string, Observation>;

cv::Matx44d toMatx(const std::vector<std::vector<float>>& m) {
    cv::Matx44d out = cv::Matx44d::eye();
    for(int i = 0; i < 4 && i < static_cast<int>(m.size()); ++i) {
        for(int j = 0; j < 4 && j < static_cast<int>(m[i].size()); ++j) out(i, j) = m[i][j];
    }
    return out;
}

// A stream's device: its device ID, or its own name for a stream added without one.
std::string deviceNameOf(const std::string& stream, const Configuration& config) {
    const auto it = config.cameras.find(stream);
    return it == config.cameras.end() || it->second.first.empty() ? stream : it->second.first;
}

// A device's local calibration origin: the left camera of its stereo pair, else the lowest socket it was added with.
std::optional<CameraBoardSocket> originOf(const std::string& device, const Configuration& config) {
    if(const auto pair = config.stereoPairs.find(device); pair != config.stereoPairs.end()) return pair->second.first;
    std::optional<CameraBoardSocket> lowest;
    for(const auto& [stream, camera] : config.cameras) {
        if(deviceNameOf(stream, config) != device || camera.second == CameraBoardSocket::AUTO) continue;
        if(!lowest || camera.second < *lowest) lowest = camera.second;
    }
    return lowest;
}

// What one frame shows of the board, as its device's observation; none when the board is not seen or the camera is unknown.
std::optional<Observation> observe(const std::string& stream, const ImgFrame& frame, const Configuration& config) {
    const auto device = deviceNameOf(stream, config);
    const auto named = config.cameras.count(stream) != 0 ? config.cameras.at(stream).second : CameraBoardSocket::AUTO;
    Observation seen;
    seen.socket = named != CameraBoardSocket::AUTO ? named : static_cast<CameraBoardSocket>(frame.getInstanceNum());
    const auto origin = originOf(device, config).value_or(seen.socket);
    const int width = static_cast<int>(frame.getWidth()), height = static_cast<int>(frame.getHeight());
    if(const auto calibration = config.deviceCalibrations.find(device); calibration != config.deviceCalibrations.end()) {
        try {
            const auto k = calibration->second.getCameraIntrinsics(seen.socket, width, height);
            for(int i = 0; i < 3; ++i) {
                for(int j = 0; j < 3; ++j) seen.cameraMatrix(i, j) = k[i][j];
            }
            const auto d = calibration->second.getDistortionCoefficients(seen.socket);
            seen.distortion = cv::Mat(std::vector<double>(d.begin(), d.end())).clone();
            if(seen.socket != origin) seen.originFromCamera = toMatx(calibration->second.getCameraExtrinsics(seen.socket, origin));
        } catch(const std::exception&) {
            return std::nullopt;  // the calibration does not know this camera, or does not link it to the origin
        }
    } else {
        // Without the device's calibration: the frame's own intrinsics, and only the origin's camera.
        if(seen.socket != origin) return std::nullopt;
        const auto k = frame.getTransformation().getIntrinsicMatrix();
        if(!(k[0][0] > 0.0f) || !(k[1][1] > 0.0f)) return std::nullopt;
        for(int i = 0; i < 3; ++i) {
            for(int j = 0; j < 3; ++j) seen.cameraMatrix(i, j) = k[i][j];
        }
        seen.distortion = cv::Mat::zeros(1, 5, CV_64F);
    }
    cv::Mat gray = frame.getCvFrame();
    if(gray.channels() == 3) cv::cvtColor(gray, gray, cv::COLOR_BGR2GRAY);
    if(gray.depth() != CV_8U) gray.convertTo(gray, CV_8U);
    auto corners = calibration::detectChessboard(gray, config.board);
    if(!corners) return std::nullopt;
    seen.corners = std::move(*corners);
    seen.originFromBoard = seen.originFromCamera * calibration::boardPose(seen.corners, config.board, seen.cameraMatrix, seen.distortion);
    return seen;
}

// Pixel errors of the board corners seen by `to`, predicted from what `from` saw through the edge (from's origin into to's).
void reprojectionErrors(const Observation& from, const Observation& to, const cv::Matx44d& edge, const Configuration& config, std::vector<double>& errors) {
    const cv::Matx44d cameraFromBoard = rigid::inverse(to.originFromCamera) * edge * from.originFromBoard;
    cv::Matx33d r;
    cv::Vec3d t;
    for(int i = 0; i < 3; ++i) {
        for(int j = 0; j < 3; ++j) r(i, j) = cameraFromBoard(i, j);
        t[i] = cameraFromBoard(i, 3);
    }
    cv::Vec3d rvec;
    cv::Rodrigues(r, rvec);
    std::vector<cv::Point2f> predicted;
    cv::projectPoints(calibration::chessboardCorners(config.board), rvec, t, to.cameraMatrix, to.distortion, predicted);
    for(std::size_t i = 0; i < predicted.size(); ++i) errors.push_back(cv::norm(predicted[i] - to.corners[i]));
}

MultiDeviceExtrinsics edgeOf(const std::string& from, CameraBoardSocket fromSocket, const std::string& to, CameraBoardSocket toSocket, const cv::Matx44d& t) {
    MultiDeviceExtrinsics edge;
    edge.fromDeviceId = from;
    edge.fromSocket = fromSocket;
    edge.extrinsics.rotationMatrix.assign(3, std::vector<float>(3));
    for(int i = 0; i < 3; ++i) {
        for(int j = 0; j < 3; ++j) edge.extrinsics.rotationMatrix[i][j] = static_cast<float>(t(i, j));
    }
    edge.extrinsics.translation = Point3f(static_cast<float>(t(0, 3)), static_cast<float>(t(1, 3)), static_cast<float>(t(2, 3)));
    edge.extrinsics.toCameraSocket = toSocket;
    edge.extrinsics.toDeviceId = to;
    edge.extrinsics.lengthUnit = LengthUnit::CENTIMETER;
    return edge;
}

cv::Matx44d matrixOf(const Extrinsics& e) {
    const auto cm = e.withLengthUnit(LengthUnit::CENTIMETER);
    cv::Matx44d t = cv::Matx44d::eye();
    const auto r = cm.getRotationMatrix();
    for(int i = 0; i < 3; ++i) {
        for(int j = 0; j < 3; ++j) t(i, j) = r[i][j];
    }
    t(0, 3) = cm.translation.x;
    t(1, 3) = cm.translation.y;
    t(2, 3) = cm.translation.z;
    return t;
}

// The camera `socket` of `device` into the device's origin, when known.
std::optional<cv::Matx44d> originFromCamera(const std::string& device, CameraBoardSocket socket, CameraBoardSocket origin, const Configuration& config) {
    if(socket == origin) return cv::Matx44d::eye();
    const auto calibration = config.deviceCalibrations.find(device);
    if(calibration == config.deviceCalibrations.end()) return std::nullopt;
    try {
        return toMatx(calibration->second.getCameraExtrinsics(socket, origin));
    } catch(const std::exception&) {
        return std::nullopt;
    }
}

/// An edge of the device graph: `to`'s origin from `from`'s, seen with the board or taken from an initial guess.
struct Edge {
    std::string from, to;
    cv::Matx44d transform;
    bool observed;
};

/// The devices the chosen edges join into one tree, and those no edge reaches.
struct Forest {
    std::vector<Edge> edges;
    std::vector<std::string> apart;
};

/// Which devices the edges chosen so far already join (a union-find over device names).
struct Components {
    std::map<std::string, std::string> parent;

    std::string rootOf(std::string d) {
        while(parent[d] != d) d = parent[d];
        return d;
    }
    // Joins the components of `a` and `b`; false when they were joined already.
    bool join(const std::string& a, const std::string& b) {
        if(rootOf(a) == rootOf(b)) return false;
        parent[rootOf(a)] = rootOf(b);
        return true;
    }
};

// Every device a camera was added for or that saw the board.
std::set<std::string> devicesOf(const std::vector<Sample>& samples, const Configuration& config) {
    std::set<std::string> devices;
    for(const auto& [stream, camera] : config.cameras) devices.insert(deviceNameOf(stream, config));
    for(const auto& sample : samples) {
        for(const auto& [device, seen] : sample) devices.insert(device);
    }
    return devices;
}

// Each device's origin socket: the configured one, else the camera that last saw the board for it (AUTO: none).
std::map<std::string, CameraBoardSocket> originsOf(const std::set<std::string>& devices, const std::vector<Sample>& samples, const Configuration& config) {
    std::map<std::string, CameraBoardSocket> origins;
    for(const auto& device : devices) {
        origins[device] = originOf(device, config).value_or(CameraBoardSocket::AUTO);
        for(const auto& sample : samples) {
            if(origins[device] == CameraBoardSocket::AUTO && sample.count(device) != 0) origins[device] = sample.at(device).socket;
        }
    }
    return origins;
}

// The pairs of devices that saw the board together, most often first (ties by name).
std::vector<std::pair<std::string, std::string>> pairsBySharedViews(const std::vector<Sample>& samples) {
    std::map<std::pair<std::string, std::string>, int> together;
    for(const auto& sample : samples) {
        for(auto a = sample.begin(); a != sample.end(); ++a) {
            for(auto b = std::next(a); b != sample.end(); ++b) ++together[{a->first, b->first}];
        }
    }
    std::vector<std::pair<std::pair<std::string, std::string>, int>> counted(together.begin(), together.end());
    std::stable_sort(counted.begin(), counted.end(), [](const auto& x, const auto& y) { return x.second > y.second; });
    std::vector<std::pair<std::string, std::string>> pairs;
    for(const auto& [pair, count] : counted) pairs.push_back(pair);
    return pairs;
}

// `b`'s origin from `a`'s: the mean over the samples in which both saw the board.
cv::Matx44d observedTransform(const std::string& a, const std::string& b, const std::vector<Sample>& samples) {
    std::vector<cv::Matx44d> estimates;
    for(const auto& sample : samples) {
        if(sample.count(a) != 0 && sample.count(b) != 0) estimates.push_back(sample.at(b).originFromBoard * rigid::inverse(sample.at(a).originFromBoard));
    }
    return calibration::meanTransform(estimates);
}

// The spanning forest: edges of the pairs seen together most often, then initial guesses between origins for
// what stays apart; the devices still not joined to the first one.
Forest spanningForest(const std::set<std::string>& devices,
                      const std::map<std::string, CameraBoardSocket>& origins,
                      const std::vector<Sample>& samples,
                      const Configuration& config) {
    Forest forest;
    Components components;
    for(const auto& d : devices) components.parent[d] = d;
    for(const auto& [a, b] : pairsBySharedViews(samples)) {
        if(components.join(a, b)) forest.edges.push_back({a, b, observedTransform(a, b, samples), true});
    }
    for(const auto& guess : config.initialGuesses) {
        const auto& a = guess.fromDeviceId;
        const auto& b = guess.extrinsics.toDeviceId;
        if(devices.count(a) == 0 || devices.count(b) == 0 || components.rootOf(a) == components.rootOf(b)) continue;
        if(guess.fromSocket != origins.at(a) || guess.extrinsics.toCameraSocket != origins.at(b)) continue;  // not between the devices' origins
        components.join(a, b);
        forest.edges.push_back({a, b, matrixOf(guess.extrinsics), false});
    }
    for(const auto& d : devices) {
        if(components.rootOf(d) != components.rootOf(*devices.begin())) forest.apart.push_back(d);
    }
    return forest;
}

// The RMS pixel error of the board corners reprojected through the edges that were seen, both ways.
double reprojectionRms(const std::vector<Edge>& edges, const std::vector<Sample>& samples, const Configuration& config) {
    std::vector<double> errors;
    for(const auto& edge : edges) {
        if(!edge.observed) continue;
        for(const auto& sample : samples) {
            if(sample.count(edge.from) == 0 || sample.count(edge.to) == 0) continue;
            reprojectionErrors(sample.at(edge.from), sample.at(edge.to), edge.transform, config, errors);
            reprojectionErrors(sample.at(edge.to), sample.at(edge.from), rigid::inverse(edge.transform), config, errors);
        }
    }
    return errors.empty() ? 0.0 : std::sqrt(std::inner_product(errors.begin(), errors.end(), errors.begin(), 0.0) / static_cast<double>(errors.size()));
}

// Per known distance between two devices' cameras, its ratio to the distance the graph gives (the board's printed
// size may differ from the one assumed, which scales every translation alike).
std::vector<double> knownDistanceRatios(const std::vector<MultiDeviceExtrinsics>& graph,
                                        const std::set<std::string>& devices,
                                        const std::map<std::string, CameraBoardSocket>& origins,
                                        const Configuration& config) {
    std::vector<double> ratios;
    const MultiDeviceCalibrationHandler solved(graph);
    for(const auto& [fromDevice, fromSocket, toDevice, toSocket, metres] : config.knownDistances) {
        if(devices.count(fromDevice) == 0 || devices.count(toDevice) == 0 || fromDevice == toDevice) continue;
        const auto a = originFromCamera(fromDevice, fromSocket, origins.at(fromDevice), config);
        const auto b = originFromCamera(toDevice, toSocket, origins.at(toDevice), config);
        if(!a || !b) continue;
        const cv::Matx44d between = matrixOf(solved.getExtrinsics(fromDevice, toDevice));
        const cv::Matx44d bFromA = rigid::inverse(*b) * between * *a;
        const double estimated = cv::norm(cv::Vec3d(bFromA(0, 3), bFromA(1, 3), bFromA(2, 3)));
        if(estimated > 1e-6) ratios.push_back(metres * 100.0 / estimated);
    }
    return ratios;
}

/**
 * The result of a cycle from its samples: a spanning forest over the devices
 * whose edges join the pairs that saw the board together most often (ties by
 * name), each the mean over those samples; pairs never seen together take an
 * initial guess; known distances fix the scale.
 */
MultiDeviceCalibrationResult solve(const std::vector<Sample>& samples, const Configuration& config) {
    MultiDeviceCalibrationResult result;
    const auto devices = devicesOf(samples, config);
    if(devices.size() < 2) {
        result.info = "Multi-device calibration needs cameras of at least two devices";
        return result;
    }
    const auto origins = originsOf(devices, samples, config);

    // The graph and how well the board's views agree through it.
    const Forest forest = spanningForest(devices, origins, samples, config);
    const double rms = reprojectionRms(forest.edges, samples, config);
    const auto observed = std::count_if(forest.edges.begin(), forest.edges.end(), [](const Edge& e) { return e.observed; });
    result.sampsonError = rms;
    result.dataConfidence = forest.edges.empty() ? 0.0 : static_cast<double>(observed) / static_cast<double>(forest.edges.size()) / (1.0 + rms);

    // The edges between the devices' origins, scaled to the known distances when the graph joins every device.
    std::vector<MultiDeviceExtrinsics> graph;
    for(const auto& edge : forest.edges) graph.push_back(edgeOf(edge.from, origins.at(edge.from), edge.to, origins.at(edge.to), edge.transform));
    const std::vector<double> ratios = !graph.empty() && forest.apart.empty() ? knownDistanceRatios(graph, devices, origins, config) : std::vector<double>{};
    const double scale = ratios.empty() ? 1.0 : std::accumulate(ratios.begin(), ratios.end(), 0.0) / static_cast<double>(ratios.size());
    for(auto& edge : graph) {
        auto& t = edge.extrinsics.translation;
        t = Point3f(static_cast<float>(t.x * scale), static_cast<float>(t.y * scale), static_cast<float>(t.z * scale));
    }

    // The verdict.
    if(!forest.apart.empty()) {
        result.info = fmt::format("Devices {} were never seen with the board together with {} (and no initial guess joins them)",
                                  fmt::join(forest.apart, ", "),
                                  *devices.begin());
    } else if(observed == 0) {
        result.info = "No two devices saw the board together";
    } else if(rms > MultiDeviceCalibration::MAX_REPROJECTION_ERROR_PX) {
        result.info = fmt::format("The reprojection error of {:.2f} px is above {:.2f} px", rms, MultiDeviceCalibration::MAX_REPROJECTION_ERROR_PX);
    } else {
        result.passed = true;
        result.graph = std::move(graph);
        result.info = fmt::format("Calibrated {} devices from {} samples: reprojection error {:.3f} px{}",
                                  devices.size(),
                                  samples.size(),
                                  rms,
                                  ratios.empty() ? "" : fmt::format(", scaled by {:.4f} to the known distances", scale));
    }
    return result;
}

}  // namespace multi_device_run

void MultiDeviceCalibration::run() {
    namespace run = multi_device_run;
    using Commands = MultiDeviceCalibrationControl::Commands;
    enum class State { Idle,
                       Collecting,
                       Completed };
    State state = State::Idle;
    Configuration config;
    std::vector<run::Sample> samples;

    auto finish = [&](MultiDeviceCalibrationResult result) {
        calibrationOutput.send(std::make_shared<MultiDeviceCalibrationResult>(std::move(result)));
        state = State::Completed;
    };

    while(mainLoop()) {
        if(!MessageQueue::waitAny({inputControl, syncInput}, std::chrono::milliseconds(100))) continue;
        while(auto control = inputControl.tryGet<MultiDeviceCalibrationControl>()) {
            MultiDeviceCalibrationControl::Command command;
            {
                const auto guard = control->lock();
                command = control->command;
            }
            if(std::holds_alternative<Commands::Start>(command)) {
                if(state == State::Idle) {
                    config = getConfiguration();  // what was set before the start is what this cycle uses
                    samples.clear();
                    state = State::Collecting;
                } else {
                    logger()->warn("Multi-device calibration: start ignored; {}",
                                   state == State::Collecting ? "a cycle is running" : "the cycle has completed, reset first");
                }
            } else if(std::holds_alternative<Commands::Stop>(command)) {
                if(state == State::Collecting) finish(MultiDeviceCalibrationResult(fmt::format("Stopped after {} of {} samples", samples.size(), config.sampleCount)));
            } else if(std::holds_alternative<Commands::Reset>(command)) {
                samples.clear();
                state = State::Idle;
            }
        }
        auto group = syncInput.tryGet<MessageGroup>();
        if(!group || state != State::Collecting) continue;
        std::vector<std::pair<std::string, std::shared_ptr<ImgFrame>>> frames;
        {
            const auto guard = group->lock();
            for(const auto& [name, message] : *group) {
                if(auto frame = std::dynamic_pointer_cast<ImgFrame>(message)) frames.emplace_back(name, std::move(frame));
            }
        }
        run::Sample sample;
        for(const auto& [name, frame] : frames) {
            const auto device = run::deviceNameOf(name, config);
            if(sample.count(device) != 0) continue;  // one view of the board per device and set
            if(auto seen = run::observe(name, *frame, config)) sample.emplace(device, std::move(*seen));
        }
        if(sample.size() < 2) continue;
        samples.push_back(std::move(sample));
        if(samples.size() >= std::max<std::uint64_t>(1, config.sampleCount)) finish(run::solve(samples, config));
    }
}

}  // namespace vnt::beta::node
