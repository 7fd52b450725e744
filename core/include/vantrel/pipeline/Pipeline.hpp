#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "vantrel/core/common/CalibrationRecords.hpp"
#include "vantrel/core/common/CameraBoardSocket.hpp"
#include "vantrel/core/common/WorldConstraints.hpp"
#include "vantrel/device/DeviceProperties.hpp"
#include "vantrel/device/DeviceState.hpp"
#include "vantrel/device/OpenVINO.hpp"
#include "vantrel/pipeline/AssetManager.hpp"
#include "vantrel/pipeline/GlobalProperties.hpp"
#include "vantrel/pipeline/Node.hpp"
#include "vantrel/pipeline/NodeError.hpp"
#include "vantrel/pipeline/RecordReplay.hpp"

namespace vnt {

class Device;
struct DeviceConfig;
struct BoardConfig;
class CalibrationHandler;
class MessageQueue;
class InputQueue;
class PipelineStateApi;
class PipelineState;

namespace detail {
struct PipelineControl;
class PipelineStateMerge;
}  // namespace detail

/// When the pipeline runs automatic calibration.
enum class PipelineAutoCalibrationMode : std::int32_t { OFF = 0,
                                                        ON_START = 1,
                                                        CONTINUOUS = 2 };

/**
 * The implementation behind Pipeline handles: the nodes, their links, the
 * configuration, and the run (node threads, stop requests, the task queue).
 *
 * Lifecycle: nodes are added; build() runs the nodes' build stages and
 * carries links that cross a device boundary over XLink bridges; start()
 * starts every node where it runs: nodes that run on the host on the host,
 * device nodes on their devices (each threaded node on its own thread); the pipeline runs until it is stopped (stop(), a node's
 * stopPipeline(), or destruction) or until every node thread has ended by
 * itself. A stopped pipeline cannot be started again.
 */
class PipelineImpl : public std::enable_shared_from_this<PipelineImpl> {
   public:
    /// A host-only pipeline when `defaultDevice` is empty.
    explicit PipelineImpl(std::shared_ptr<Device> defaultDevice = nullptr);
    /// Stops the pipeline and waits for its threads.
    ~PipelineImpl();
    PipelineImpl(const PipelineImpl&) = delete;
    PipelineImpl& operator=(const PipelineImpl&) = delete;

    // --- Nodes ---------------------------------------------------------------
    /// Adds a node (and its subnodes), giving each an id. Not while running.
    void add(std::shared_ptr<Node> node);
    /// Removes a node from pipeline, with every link to or from it. Not while running.
    void remove(std::shared_ptr<Node> node);
    /// Get a vector of all nodes
    std::vector<std::shared_ptr<Node>> getAllNodes() const;
    /// Get node with id if it exists, nullptr otherwise
    std::shared_ptr<Node> getNode(Node::Id id) const;
    /// The nodes that produce messages without inputs.
    std::vector<std::shared_ptr<Node>> getSourceNodes() const;
    /// Get all connections
    std::vector<Node::Connection> getConnections() const;
    /// Returns whole pipeline represented as JSON
    nlohmann::json serializeToJson(bool includeAssets = true) const;
    /// Get pipelines AssetManager as reference
    AssetManager& getAssetManager() { return assetManager; }
    const AssetManager& getAssetManager() const { return assetManager; }

    /// Creates a node of type N in this pipeline (post-create step run, then added).
    template <class N, class... Args>
    std::shared_ptr<N> create(Args&&... args) {
        auto node = std::make_shared<N>(std::forward<Args>(args)...);
        node->postCreateStage();
        add(node);
        return node;
    }

    /// Gives a subnode added to one of this pipeline's nodes its id and membership.
    void adopt(const std::shared_ptr<Node>& node);
    /// Adds a node of the library's own plumbing (input queues, state merging):
    /// built and run with the pipeline but not listed among its nodes. Started
    /// at once when the pipeline runs.
    void addInternalNode(std::shared_ptr<Node> node);

    // --- Lifecycle -----------------------------------------------------------
    void build();
    bool isBuilt() const;
    /// Builds if needed and starts every node that runs on the host.
    void start();
    /// Stops the pipeline and waits until every node thread has ended. Never
    /// throws a node's failure: a stopped pipeline ends quietly.
    void stop();
    /// As stop(), waiting for at most `timeout`: true when the stop is complete.
    bool stop(std::chrono::milliseconds timeout);
    /// As stop(timeout); `reason` (when not empty) says why, in the note of every queue the stop closes.
    bool stop(std::chrono::milliseconds timeout, std::string reason);
    /// Asks the pipeline to stop and returns at once (see Node::stopPipeline).
    void requestStop();
    /**
     * Blocks until the pipeline has ended (stopped, or every node thread ended
     * by itself), then completes its stop.
     * @throws NodeError when a node failed (the first failure of the run)
     */
    void wait();
    /// As wait(), for at most `timeout`: true when the pipeline has ended and its stop is complete.
    bool wait(std::chrono::milliseconds timeout);
    /// True between start and the end: a stop request, a node's failure, or every node thread having ended.
    bool isRunning() const;
    /// The first node failure of the run (which stopped the pipeline); empty while none failed.
    std::shared_ptr<const NodeError> getNodeFailure() const;

    /**
     * Runs tasks queued for the pipeline's thread (by nodes whose processing
     * is sent to the pipeline), on the calling thread.
     *
     * @param waitForTasks wait for a first task when none is queued
     * @param timeoutSeconds longest wait in seconds; negative waits without limit
     * @returns false when a wait ended by its timeout, true otherwise
     * @throws NodeError when a node failed (after running the queued tasks;
     * a task that fails throws it at once)
     */
    bool processTasks(bool waitForTasks = false, double timeoutSeconds = -1.0);
    /// Queues a task for processTasks.
    void addTask(std::function<void()> task);

    // --- Configuration -------------------------------------------------------
    void setGlobalProperties(GlobalProperties globalProperties);
    GlobalProperties getGlobalProperties() const;
    void setDefaultDeviceProperties(DeviceProperties properties);
    /// The default device's properties, or for a host-only pipeline the host properties.
    std::optional<DeviceProperties> getDefaultDeviceProperties() const;
    void setDeviceProperties(const std::shared_ptr<Device>& device, DeviceProperties properties);
    DeviceProperties getDeviceProperties(const std::shared_ptr<Device>& device) const;

    void setCameraTuningBlobPath(const std::filesystem::path& path);
    void setCameraTuningBlobPath(const std::shared_ptr<Device>& device, const std::filesystem::path& path);
    /// Set a camera IQ (Image Quality) tuning blob, used for the camera on `socket`
    void setCameraTuningBlobPath(CameraBoardSocket socket, const std::filesystem::path& path);
    void setCameraTuningBlobPath(const std::shared_ptr<Device>& device, CameraBoardSocket socket, const std::filesystem::path& path);
    std::optional<std::filesystem::path> getCameraTuningBlobPath() const;
    /// Forces the OpenVINO version the pipeline's devices are configured for.
    void setOpenVINOVersion(OpenVINO::Version version) {
        std::lock_guard lock(mutex);
        forcedOpenVINOVersion = version;
    }
    std::optional<OpenVINO::Version> getOpenVINOVersion() const {
        std::lock_guard lock(mutex);
        return forcedOpenVINOVersion;
    }
    /**
     * The configuration a device needs for this pipeline: the forced OpenVINO
     * version (else the universal one) and the board configuration set for it.
     * @throws std::invalid_argument for a device that is not part of the pipeline
     */
    DeviceConfig getDeviceConfig() const;
    DeviceConfig getDeviceConfig(const std::shared_ptr<Device>& device) const;
    /// The board configuration of the default device (of the host for a host-only pipeline).
    void setBoardConfig(BoardConfig board);
    void setBoardConfig(const std::shared_ptr<Device>& device, BoardConfig board);
    /// The board configuration set for the device; a default one when none was set.
    BoardConfig getBoardConfig() const;
    BoardConfig getBoardConfig(const std::shared_ptr<Device>& device) const;
    void setXLinkChunkSize(int sizeBytes);
    void setXLinkChunkSize(const std::shared_ptr<Device>& device, int sizeBytes);
    void setSippBufferSize(int sizeBytes);
    void setSippBufferSize(const std::shared_ptr<Device>& device, int sizeBytes);
    void setSippDmaBufferSize(int sizeBytes);
    void setSippDmaBufferSize(const std::shared_ptr<Device>& device, int sizeBytes);

    void setAutoCalibrationMode(PipelineAutoCalibrationMode mode);
    PipelineAutoCalibrationMode getAutoCalibrationMode() const;
    void setAutoCalibrationWorldConstraints(WorldConstraints constraints);
    void clearAutoCalibrationWorldConstraints();
    std::optional<WorldConstraints> getAutoCalibrationWorldConstraints() const;

    // --- Calibration data --------------------------------------------------------
    /// Sets the EEPROM (calibration) data sent with the pipeline; empty clears it. Each set gives a new EEPROM id.
    void setEepromData(std::optional<EepromData> eepromData);
    void setEepromData(const std::shared_ptr<Device>& device, std::optional<EepromData> eepromData);
    std::optional<EepromData> getEepromData() const;
    std::optional<EepromData> getEepromData(const std::shared_ptr<Device>& device) const;
    std::uint32_t getEepromId() const;
    std::uint32_t getEepromId(const std::shared_ptr<Device>& device) const;
    bool isCalibrationDataAvailable() const;
    bool isCalibrationDataAvailable(const std::shared_ptr<Device>& device) const;
    /// Sets the handler's record as the EEPROM data (see setEepromData).
    void setCalibrationData(const CalibrationHandler& calibrationDataHandler);
    void setCalibrationData(const std::shared_ptr<Device>& device, const CalibrationHandler& calibrationDataHandler);
    /**
     * A handler over the EEPROM data.
     * @throws std::runtime_error when no calibration data is set
     */
    CalibrationHandler getCalibrationData() const;
    CalibrationHandler getCalibrationData(const std::shared_ptr<Device>& device) const;

    /**
     * Sets the cross-device calibration graph.
     * @throws std::invalid_argument for an invalid graph structure: an edge
     * without a source or target device id, an edge from a camera to itself,
     * or the same edge twice
     */
    void setMultiDeviceCalibration(std::vector<MultiDeviceExtrinsics> graph);
    std::optional<std::vector<MultiDeviceExtrinsics>> getMultiDeviceCalibration() const;
    void clearMultiDeviceCalibration();

    // --- Devices -------------------------------------------------------------
    std::shared_ptr<Device> getDefaultDevice() const { return defaultDevice; }
    /// Adds a device to a multi-device pipeline; the same device added twice is kept once.
    std::shared_ptr<Device> addDevice(std::shared_ptr<Device> device);
    /// The default device first, then the added ones in order.
    std::vector<std::shared_ptr<Device>> getDevices() const;
    /// @throws std::invalid_argument for a device that is not part of the pipeline
    DeviceState getDeviceState(const std::shared_ptr<Device>& device) const;
    /**
     * Follows a device of this pipeline: its state changes reach the state
     * callback, and losing it for good stops the pipeline when stop on device
     * loss is set. The constructors and addDevice call it; once per device.
     */
    void observeDevice(const std::shared_ptr<Device>& device);
    void setDeviceStateCallback(std::function<void(std::shared_ptr<Device>, DeviceState)> callback);
    void setStopOnDeviceLoss(bool stop) { stopOnDeviceLoss.store(stop); }
    bool getStopOnDeviceLoss() const { return stopOnDeviceLoss.load(); }

    // --- Record, replay, debugging, state -------------------------------------
    void enableHolisticRecord(const RecordConfig& config);
    void enableHolisticReplay(const std::string& recordingPath);
    bool isHolisticRecordEnabled() const;
    bool isHolisticReplayEnabled() const;
    std::optional<RecordConfig> getRecordConfig() const;
    std::optional<std::string> getReplayPath() const;
    /// Switches pipeline events and state tracking of every node on or off.
    void enablePipelineDebugging(bool enable = true);
    bool isPipelineDebuggingEnabled() const;
    /// Host queue on which pipeline states arrive, one per request.
    std::shared_ptr<MessageQueue> getPipelineStateOut();
    /// Queue that takes state requests (any message asks for one state).
    std::shared_ptr<InputQueue> getPipelineStateRequest();
    /// Query interface over the pipeline's nodes.
    PipelineStateApi getPipelineState();
    /// The state of the given nodes (of all nodes when `nodeIds` is empty); events only when `withEvents`.
    PipelineState collectState(const std::vector<Node::Id>& nodeIds, bool withEvents) const;

    std::shared_ptr<Device> defaultDevice;
    std::atomic<bool> stopOnDeviceLoss{true};

   private:
    /**
     * Carries the links of these nodes that cross a device boundary (host to
     * device, device to host, one device to another) over XLink bridges:
     * internal bridge nodes on both sides and a stream on the device's link.
     * The links stay as they are; the outputs get routes. Returns the bridge
     * nodes made (see PipelineRouting.cpp).
     */
    std::vector<std::shared_ptr<Node>> routeAcrossDevices(const std::vector<std::shared_ptr<Node>>& nodes);
    /// Adds a node of the pipeline's own plumbing, not started (see addInternalNode).
    void addBridgeNode(const std::shared_ptr<Node>& node);
    /// Starts nodes where they run: on the host, or on their device; every device node is checked before any node starts.
    void startAll(const std::vector<std::shared_ptr<Node>>& nodes);
    void assignIds(const std::shared_ptr<Node>& node);
    std::vector<std::shared_ptr<Node>> collectAll(bool withInternal) const;
    void finishStop();
    /// In a fork() child of the process that started the pipeline: ends the run without waiting for threads that
    /// are not in this process. True when the run was another process's.
    bool endInheritedRun();
    /// Stops the running nodes upstream first, each once its inputs are drained (see PipelineStopOrder.cpp), until `deadline`.
    void stopInOrder(std::chrono::steady_clock::time_point deadline);
    bool waitForEnd(std::chrono::milliseconds timeout);
    bool runTasks(bool waitForTasks, double timeoutSeconds);
    void checkNotStarted(const char* action) const;
    DeviceProperties& propertiesFor(const std::shared_ptr<Device>& device);
    /// Applies `change` to the properties of `*device`, or of the default device when `device` is null
    /// (an empty `*device` is refused, naming `operation`). Takes the mutex.
    template <class Change>
    void changeProperties(const std::shared_ptr<Device>* device, const char* operation, Change&& change);
    const DeviceProperties* findProperties(const std::shared_ptr<Device>& device) const;
    void ensureStateMerge();
    void onDeviceState(const std::shared_ptr<Device>& device, DeviceState state);

    mutable std::mutex mutex;
    std::vector<std::shared_ptr<Node>> nodes;
    std::vector<std::shared_ptr<Node>> internalNodes;
    Node::Id latestId = 0;
    bool built = false;
    bool started = false;
    bool finished = false;
    /// The fork generation the run was started in (see core/ForkGeneration.hpp).
    std::atomic<std::uint64_t> runGeneration{0};
    std::vector<std::shared_ptr<Node>> runningNodes;
    /// Nodes whose work was started (host and device); their onStop runs at the stop.
    std::vector<std::shared_ptr<Node>> startedNodes;
    std::shared_ptr<detail::PipelineControl> control;
    std::mutex stopMutex;
    std::mutex orderedStopMutex;

    AssetManager assetManager;
    GlobalProperties globalProperties;
    DeviceProperties hostProperties;
    std::map<std::shared_ptr<Device>, DeviceProperties, std::owner_less<>> deviceProperties;
    std::vector<std::shared_ptr<Device>> extraDevices;
    std::optional<std::filesystem::path> cameraTuningBlobPath;
    std::optional<OpenVINO::Version> forcedOpenVINOVersion;
    /// Board configurations set per device (the empty key: a host-only pipeline's own).
    std::map<std::shared_ptr<Device>, std::shared_ptr<const BoardConfig>, std::owner_less<>> boardConfigs;
    std::optional<WorldConstraints> worldConstraints;
    PipelineAutoCalibrationMode autoCalibrationMode = PipelineAutoCalibrationMode::OFF;
    std::function<void(std::shared_ptr<Device>, DeviceState)> deviceStateCallback;
    /// The devices this pipeline follows, with their registration ids.
    std::vector<std::pair<std::weak_ptr<Device>, int>> deviceObservers;
    /// The devices told that this pipeline runs, told again when it stops.
    std::vector<std::weak_ptr<Device>> devicesRunning;
    std::optional<RecordConfig> recordConfig;
    std::optional<std::string> replayPath;
    /// Whether build has added the nodes of holistic record or replay (once).
    bool holisticPrepared = false;
    bool debugging = false;
    std::shared_ptr<detail::PipelineStateMerge> stateMerge;
    std::shared_ptr<MessageQueue> stateOut;
    std::shared_ptr<InputQueue> stateRequest;
};

/**
 * Represents the pipeline, set of nodes and connections between them. A small
 * handle: copies share the implementation.
 */
class Pipeline {
   public:
    /**
     * Creates a pipeline
     * @param createImplicitDevice If true, creates a default device; false makes a host-only pipeline
     */
    explicit Pipeline(bool createImplicitDevice = true);
    /// Creates a pipeline with the given device as its default device
    explicit Pipeline(std::shared_ptr<Device> defaultDevice);
    /// A handle of an existing implementation.
    explicit Pipeline(std::shared_ptr<PipelineImpl> impl);

    PipelineImpl* impl() { return pimpl.get(); }
    const PipelineImpl* impl() const { return pimpl.get(); }
    std::shared_ptr<PipelineImpl> getImpl() const { return pimpl; }

    /// Creates a node of type N in this pipeline.
    template <class N, class... Args>
    std::shared_ptr<N> create(Args&&... args) {
        return pimpl->create<N>(std::forward<Args>(args)...);
    }

    void add(std::shared_ptr<Node> node) { pimpl->add(std::move(node)); }
    void remove(std::shared_ptr<Node> node) { pimpl->remove(std::move(node)); }
    std::vector<std::shared_ptr<Node>> getAllNodes() const { return pimpl->getAllNodes(); }
    std::shared_ptr<Node> getNode(Node::Id id) const { return pimpl->getNode(id); }
    std::vector<std::shared_ptr<Node>> getSourceNodes() const { return pimpl->getSourceNodes(); }
    std::vector<Node::Connection> getConnections() const { return pimpl->getConnections(); }
    nlohmann::json serializeToJson(bool includeAssets = true) const;
    AssetManager& getAssetManager() { return pimpl->getAssetManager(); }
    const AssetManager& getAssetManager() const { return pimpl->getAssetManager(); }

    void build() { pimpl->build(); }
    bool isBuilt() const { return pimpl->isBuilt(); }
    void start() { pimpl->start(); }
    void stop() { pimpl->stop(); }
    void wait() { pimpl->wait(); }
    bool isRunning() const { return pimpl->isRunning(); }
    void processTasks(bool waitForTasks = false, double timeoutSeconds = -1.0) { pimpl->processTasks(waitForTasks, timeoutSeconds); }
    /// Starts the pipeline and runs its tasks on the calling thread until it ends; then stops it.
    /// @throws NodeError when a node failed (after the stop)
    void run();

    void setGlobalProperties(GlobalProperties globalProperties) { pimpl->setGlobalProperties(std::move(globalProperties)); }
    GlobalProperties getGlobalProperties() const { return pimpl->getGlobalProperties(); }
    std::shared_ptr<Device> getDefaultDevice() const { return pimpl->getDefaultDevice(); }
    std::vector<std::shared_ptr<Device>> getDevices() const { return pimpl->getDevices(); }
    void enablePipelineDebugging(bool enable = true) { pimpl->enablePipelineDebugging(enable); }
    bool isPipelineDebuggingEnabled() const { return pimpl->isPipelineDebuggingEnabled(); }
    PipelineStateApi getPipelineState();

   private:
    std::shared_ptr<PipelineImpl> pimpl;
};

}  // namespace vnt
