/*
 * Holds a graph of nodes and takes it through its life: nodes are added and linked, build runs
 * their stages, start launches their threads, and a stop or the end of the threads leads through
 * waitForEnd to finishStop, after which no new start is possible. Pipeline is a thin handle on
 * PipelineImpl, which keeps nodes, devices and settings under one mutex. The stop request, thread
 * count, tasks and node failure sit in a shared control with mutexes of its own. Node and task
 * code mostly runs with the pipeline's mutex released, as it may call back.
 */
#include "vantrel/pipeline/Pipeline.hpp"

#include "pipeline/HolisticRecording.hpp"

#include <cxxabi.h>

#include <algorithm>
#include <deque>
#include <set>
#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "core/ForkGeneration.hpp"
#include "pipeline/PipelineStateMerge.hpp"
#include "vantrel/core/Logging.hpp"
#include "vantrel/core/ThreadEnd.hpp"
#include "vantrel/core/common/CalibrationHandler.hpp"
#include "vantrel/device/Device.hpp"
#include "vantrel/device/DeviceConfig.hpp"
#include "vantrel/pipeline/DeviceNode.hpp"
#include "vantrel/pipeline/InputQueue.hpp"
#include "vantrel/pipeline/PipelineControl.hpp"
#include "vantrel/pipeline/PipelineEventDispatcher.hpp"
#include "vantrel/pipeline/PipelineState.hpp"
#include "vantrel/pipeline/PipelineStateApi.hpp"

namespace vnt {

namespace {
// The longest an explicit stop spends stopping nodes in order before it stops the rest at once.
constexpr std::chrono::milliseconds ORDERED_STOP_TIME{5000};
}  // namespace

// ---------------------------------------------------------------------------
// State merge node

void detail::PipelineStateMerge::run() {
    // Each request yields one state, whatever the request contains. The pipeline is held weakly,
    // or this node, which the pipeline owns, would keep its owner alive.
    while(mainLoop()) {
        auto message = request.get();
        if(!message) continue;
        auto impl = pipeline.lock();
        if(!impl) return;
        auto state = std::make_shared<PipelineState>(impl->collectState({}, true));
        // Let go of before sending, which can wait for room: a strong reference held through that
        // wait would keep the pipeline from being destroyed.
        impl.reset();
        out.send(state);
    }
}

// ---------------------------------------------------------------------------
// Pipeline handle

Pipeline::Pipeline(bool createImplicitDevice) {
    // The implicit device is the first available one (the search's errors propagate).
    pimpl = std::make_shared<PipelineImpl>(createImplicitDevice ? std::make_shared<Device>() : nullptr);
    // Done here and not in PipelineImpl's constructor, because observeDevice needs weak_from_this,
    // which is empty until the shared pointer exists.
    if(pimpl->defaultDevice) pimpl->observeDevice(pimpl->defaultDevice);
}

Pipeline::Pipeline(std::shared_ptr<Device> defaultDevice) : pimpl(std::make_shared<PipelineImpl>(std::move(defaultDevice))) {
    if(pimpl->defaultDevice) pimpl->observeDevice(pimpl->defaultDevice);
}

Pipeline::Pipeline(std::shared_ptr<PipelineImpl> impl) : pimpl(std::move(impl)) {
    if(!pimpl) throw std::invalid_argument("Pipeline: the implementation is empty");
}

nlohmann::json Pipeline::serializeToJson(bool includeAssets) const {
    return pimpl->serializeToJson(includeAssets);
}

void Pipeline::run() {
    pimpl->start();
    // Runs queued tasks on the calling thread until the run ends. With no task, processTasks
    // returns after 0.1 s, so the end is noticed within about that time. A failing task or node
    // leaves the loop by exception, and the pipeline is stopped before the exception travels on.
    try {
        while(pimpl->isRunning()) pimpl->processTasks(true, 0.1);
    } catch(...) {
        pimpl->stop();
        throw;
    }
    pimpl->stop();
    // A failure may have ended the loop through isRunning before processTasks could throw it, so
    // it is asked for once more.
    if(auto failure = pimpl->getNodeFailure()) throw NodeError(*failure);
}

PipelineStateApi Pipeline::getPipelineState() {
    return pimpl->getPipelineState();
}

// ---------------------------------------------------------------------------
// Implementation: nodes

PipelineImpl::PipelineImpl(std::shared_ptr<Device> device) : defaultDevice(std::move(device)), control(std::make_shared<detail::PipelineControl>()) {}

PipelineImpl::~PipelineImpl() {
    try {
        stop();
    } catch(abi::__forced_unwind&) {
        parkForGood();  // the unwinding cannot leave a destructor
    } catch(const std::exception& e) {
        logger()->error("Stopping a pipeline on its destruction failed: {}", e.what());
    } catch(...) {
        logger()->error("Stopping a pipeline on its destruction failed");
    }
    // The devices hold this pipeline's callbacks under these ids. A device that is already gone
    // needs no detaching.
    for(const auto& [weakDevice, id] : deviceObservers) {
        if(auto device = weakDevice.lock()) device->detachPipeline(id);
    }
}

void PipelineImpl::checkNotStarted(const char* action) const {
    // The caller holds mutex. started stays true after a stop, so a finished pipeline is refused
    // as well.
    if(started) throw std::runtime_error(fmt::format("Cannot {} a pipeline that has been started", action));
}

// Numbers a node before its children, depth first: with latestId at 5, a node with two childless
// children gets 5 and they get 6 and 7. The caller holds mutex, so ids are not given out twice.
void PipelineImpl::assignIds(const std::shared_ptr<Node>& node) {
    node->id = latestId++;
    node->getEventDispatcher().setNodeId(node->id);
    for(const auto& child : node->getAllNodes()) assignIds(child);
}

void PipelineImpl::add(std::shared_ptr<Node> node) {
    if(!node) throw std::invalid_argument("Cannot add an empty node to the pipeline");
    {
        std::lock_guard lock(mutex);
        checkNotStarted("add nodes to");
        // Adding a node again does nothing. This has to come before the next check, which would
        // refuse a node of this very pipeline as already taken.
        if(std::find(nodes.begin(), nodes.end(), node) != nodes.end()) return;
        if(node->hasParentPipeline()) {
            throw std::invalid_argument(fmt::format("Node '{}' is already part of a pipeline; remove it there first", node->getName()));
        }
        nodes.push_back(node);
        assignIds(node);
    }
    // Joined with the mutex free, so that node code run by the joining can call the pipeline.
    node->joinPipeline(weak_from_this(), control);
}

// Gives a node its ids and the pipeline without listing it in nodes, so collectAll meets it only
// as the child of a listed one.
void PipelineImpl::adopt(const std::shared_ptr<Node>& node) {
    {
        std::lock_guard lock(mutex);
        assignIds(node);
    }
    node->joinPipeline(weak_from_this(), control);
}

// Internal nodes, such as those behind input queues, are left out of getAllNodes, getConnections
// and the serialised form. They may be added while the pipeline runs; as build and start are past
// by then, the node goes through its build stages and is started right here.
void PipelineImpl::addInternalNode(std::shared_ptr<Node> node) {
    bool startNow = false;
    {
        std::lock_guard lock(mutex);
        internalNodes.push_back(node);
        assignIds(node);
        startNow = started && !finished;
    }
    node->joinPipeline(weak_from_this(), control);
    if(!startNow) return;
    node->buildStage1();
    node->buildStage2();
    node->buildStage3();
    node->postBuildStage();
    // A queue into a node on a device needs its own bridge.
    std::vector<std::shared_ptr<Node>> toStart{node};
    for(auto& bridge : routeAcrossDevices({node})) toStart.push_back(std::move(bridge));
    const bool events = isPipelineDebuggingEnabled();
    for(const auto& added : toStart) added->pipelineEventDispatcher->sendEvents = events;
    {
        // The stop request is checked and the nodes are entered under one lock: a stop that came
        // earlier prevents their start, and one that comes later finds them in the list.
        std::lock_guard lock(control->mutex);
        if(control->stopRequested) return;
        for(const auto& added : toStart) control->runningNodes.push_back(added.get());
    }
    {
        // These shared pointers keep the nodes alive for the raw ones in the control, and
        // finishStop waits for the nodes listed here.
        std::lock_guard lock(mutex);
        runningNodes.insert(runningNodes.end(), toStart.begin(), toStart.end());
    }
    startAll(toStart);
}

void PipelineImpl::remove(std::shared_ptr<Node> node) {
    if(!node) throw std::invalid_argument("Cannot remove an empty node from the pipeline");
    {
        std::lock_guard lock(mutex);
        checkNotStarted("remove nodes from");
        auto it = std::find(nodes.begin(), nodes.end(), node);
        if(it == nodes.end()) throw std::invalid_argument(fmt::format("Node '{}' is not part of this pipeline", node->getName()));
        nodes.erase(it);
    }
    // Links are cut in both directions through unlink, which clears both ends. getConnectedInputs
    // and getConnectedOutputs return copies, so unlinking does not disturb the loops.
    for(Node::Output* output : node->getOutputRefs()) {
        for(Node::Input* input : output->getConnectedInputs()) output->unlink(*input);
    }
    for(Node::Input* input : node->getInputRefs()) {
        for(Node::Output* output : input->getConnectedOutputs()) output->unlink(*input);
    }
    node->leavePipeline();
}

std::vector<std::shared_ptr<Node>> PipelineImpl::getAllNodes() const {
    std::lock_guard lock(mutex);
    return nodes;
}

// Walks the graph breadth first: A with the child A1, followed by B, gives A, B, A1. The mutex is
// held just while the top-level lists are copied, not while nodes are asked for their children.
std::vector<std::shared_ptr<Node>> PipelineImpl::collectAll(bool withInternal) const {
    std::vector<std::shared_ptr<Node>> all;
    std::deque<std::shared_ptr<Node>> pending;
    {
        std::lock_guard lock(mutex);
        pending.assign(nodes.begin(), nodes.end());
        if(withInternal) pending.insert(pending.end(), internalNodes.begin(), internalNodes.end());
    }
    while(!pending.empty()) {
        auto node = std::move(pending.front());
        pending.pop_front();
        for(const auto& child : node->getAllNodes()) pending.push_back(child);
        all.push_back(std::move(node));
    }
    return all;
}

// Finds nested nodes too, but not internal ones, and returns null for an unknown id.
std::shared_ptr<Node> PipelineImpl::getNode(Node::Id id) const {
    for(const auto& node : collectAll(false)) {
        if(node->id == id) return node;
    }
    return nullptr;
}

std::vector<std::shared_ptr<Node>> PipelineImpl::getSourceNodes() const {
    std::vector<std::shared_ptr<Node>> sources;
    // Top-level nodes only; a source nested in another node is not reported.
    for(const auto& node : getAllNodes()) {
        if(node->isSourceNode()) sources.push_back(node);
    }
    return sources;
}

std::vector<Node::Connection> PipelineImpl::getConnections() const {
    const auto all = collectAll(false);
    std::set<const Node*> visible;
    for(const auto& node : all) visible.insert(node.get());
    std::vector<Node::Connection> connections;
    for(const auto& node : all) {
        for(Node::Output* output : node->getOutputRefs()) {
            for(Node::Input* input : output->getConnectedInputs()) {
                // Leaves out links into nodes that are not listed, such as internal ones.
                // hasParent comes first because getParent throws for an input whose node is gone.
                if(!input->hasParent() || visible.count(&input->getParent()) == 0) continue;
                connections.push_back(
                    {node->id, output->getName(), output->getGroup(), input->getParent().id, input->getName(), input->getGroup()});
            }
        }
    }
    return connections;
}

nlohmann::json PipelineImpl::serializeToJson(bool includeAssets) const {
    nlohmann::json nodesJson = nlohmann::json::array();
    for(const auto& node : collectAll(false)) {
        nlohmann::json inputs = nlohmann::json::array();
        for(const Node::Input* input : node->getInputRefs()) {
            inputs.push_back({{"name", input->getName()},
                              {"group", input->getGroup()},
                              {"blocking", input->getBlocking()},
                              {"queueSize", input->getMaxSize()},
                              {"waitForMessage", input->getWaitForMessage()}});
        }
        nlohmann::json outputs = nlohmann::json::array();
        for(const Node::Output* output : node->getOutputRefs()) outputs.push_back({{"name", output->getName()}, {"group", output->getGroup()}});
        nodesJson.push_back({{"id", node->id},
                             {"name", node->getName()},
                             {"alias", node->alias},
                             {"runOnHost", node->runOnHost()},
                             {"inputs", inputs},
                             {"outputs", outputs}});
    }
    nlohmann::json connectionsJson = nlohmann::json::array();
    for(const auto& c : getConnections()) {
        connectionsJson.push_back({{"outputId", c.outputId},
                                   {"outputName", c.outputName},
                                   {"outputGroup", c.outputGroup},
                                   {"inputId", c.inputId},
                                   {"inputName", c.inputName},
                                   {"inputGroup", c.inputGroup}});
    }
    GlobalProperties global = getGlobalProperties();
    // An unset name or version is written as null, so both keys are present either way.
    nlohmann::json globalJson = {{"pipelineName", global.pipelineName ? nlohmann::json(*global.pipelineName) : nlohmann::json(nullptr)},
                                 {"pipelineVersion", global.pipelineVersion ? nlohmann::json(*global.pipelineVersion) : nlohmann::json(nullptr)}};
    nlohmann::json result = {{"pipeline", {{"globalProperties", globalJson}, {"nodes", nodesJson}, {"connections", connectionsJson}}}};
    // Describes the pipeline's own assets by key, size and alignment; their bytes are not part of
    // the result.
    if(includeAssets) {
        nlohmann::json assets = nlohmann::json::array();
        for(const auto& asset : assetManager.getAll()) assets.push_back({{"key", asset->key}, {"size", asset->getSize()}, {"alignment", asset->alignment}});
        result["assets"] = assets;
    }
    return result;
}

// ---------------------------------------------------------------------------
// Implementation: lifecycle

void PipelineImpl::build() {
    std::optional<RecordConfig> record;
    std::optional<std::string> replay;
    {
        std::lock_guard lock(mutex);
        if(built) return;
        // Marked before the setup runs, so that a build repeated after an exception does not add
        // the recording or replay nodes a second time. The setup runs with the mutex free, as
        // adding nodes takes it.
        if(!holisticPrepared) {
            record = recordConfig;
            replay = replayPath;
            holisticPrepared = true;
        }
    }
    // First: recording and replay add nodes and links of their own.
    if(record) detail::setUpHolisticRecord(*this, *record);
    if(replay) detail::setUpHolisticReplay(*this, *replay);
    // Collected after the setup, so that its nodes are built too. Each stage is finished for all
    // of these nodes before the next begins, and a node can rely on what the others did in the
    // stage before.
    const auto all = collectAll(true);
    for(const auto& node : all) node->buildStage1();
    for(const auto& node : all) node->buildStage2();
    for(const auto& node : all) node->buildStage3();
    for(const auto& node : all) node->postBuildStage();
    // Last: the build stages may still link nodes.
    routeAcrossDevices(all);
    std::lock_guard lock(mutex);
    // Set last: if a stage throws, the pipeline does not count as built.
    built = true;
}

bool PipelineImpl::isBuilt() const {
    std::lock_guard lock(mutex);
    return built;
}

void PipelineImpl::start() {
    {
        std::lock_guard lock(mutex);
        if(started) throw std::runtime_error(finished ? "Pipeline was stopped and cannot be started again" : "Pipeline is already running");
    }
    {
        std::lock_guard lock(control->mutex);
        // A stop requested before the first start counts as well, because the control keeps the
        // request.
        if(control->stopRequested) throw std::runtime_error("Pipeline was stopped and cannot be started again");
    }
    build();
    const auto all = collectAll(true);
    const bool events = isPipelineDebuggingEnabled();
    {
        std::lock_guard lock(mutex);
        // Asked again because the mutex was free during the build, and another thread may have
        // started the pipeline in the meantime.
        if(started) throw std::runtime_error("Pipeline is already running");
        started = true;
        // Remembers the fork generation in which the run began. A forked child finds another one
        // and knows that the threads are not its own.
        runGeneration = forkGeneration();
        runningNodes = all;
    }
    {
        std::lock_guard lock(control->mutex);
        control->started = true;
        control->runningNodes.clear();
        for(const auto& node : all) control->runningNodes.push_back(node.get());
        // Held while the threads start: one that ends at once must not look like the end of all.
        ++control->runningThreads;
    }
    for(const auto& node : all) {
        // Reset before the threads start; done later, it could wipe events of the new run.
        node->getEventDispatcher().reset();
        node->pipelineEventDispatcher->sendEvents = events;
    }
    try {
        startAll(all);
    } catch(...) {
        // Takes back the extra count from above, or waitForEnd would wait for a thread that does
        // not exist.
        control->threadFinished();
        // The started threads are joined by stop() or the destructor, where
        // the caller's locks (an interpreter's) are not held.
        requestStop();
        throw;
    }
    // Reached only when the nodes were started without an exception. Each device is noted once it
    // has been told, and finishStop tells the noted ones that the run is over.
    for(const auto& device : getDevices()) {
        device->setPipelineRunning(true);
        std::lock_guard lock(mutex);
        devicesRunning.push_back(device);
    }
    // Gives up the extra count. If the nodes' threads have all ended meanwhile, this is the step
    // that lets the run count as over.
    control->threadFinished();
}

void PipelineImpl::requestStop() {
    control->requestStop();
}

bool PipelineImpl::isRunning() const {
    // Compared before a lock is taken: in a forked child, a mutex that a thread of the parent held
    // at the fork would never be released.
    if(runGeneration.load() != forkGeneration()) return false;
    {
        std::lock_guard lock(mutex);
        if(!started || finished) return false;
    }
    std::lock_guard lock(control->mutex);
    // False does not mean that the threads are gone: after a stop request they may still be
    // winding down, and waitForEnd is what waits for them.
    return !control->stopRequested && control->runningThreads > 0;
}

bool PipelineImpl::wait(std::chrono::milliseconds timeout) {
    // On a timeout nothing is thrown, even if a node has failed; the failure is reported once the
    // run has ended.
    if(!waitForEnd(timeout)) return false;
    control->rethrowFailure();
    return true;
}

std::shared_ptr<const NodeError> PipelineImpl::getNodeFailure() const {
    return control->getFailure();
}

bool PipelineImpl::waitForEnd(std::chrono::milliseconds timeout) {
    if(endInheritedRun()) return true;
    {
        std::lock_guard lock(mutex);
        if(!started || finished) return true;
    }
    // One deadline covers both waits below, first for a stop request or the end of the threads,
    // then for the threads to be gone. False means the time ran out, and the call can be repeated.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::unique_lock lock(control->mutex);
    const bool onNodeThread = control->nodeThreads.count(std::this_thread::get_id()) != 0;
    if(!control->changed.wait_until(lock, deadline, [&] { return control->stopRequested || control->runningThreads == 0; })) return false;
    const bool stopRequested = control->stopRequested;
    lock.unlock();
    // Ended by itself: close what is left open, so readers of host queues see the end.
    if(!stopRequested) control->requestStop();
    lock.lock();
    // A node's thread cannot wait for its own end. With three threads left and the caller among
    // them, the wait is over when the count reaches 1, not 0.
    const int self = onNodeThread ? 1 : 0;
    if(!control->changed.wait_until(lock, deadline, [&] { return control->runningThreads <= self; })) return false;
    lock.unlock();
    finishStop();
    return true;
}

void PipelineImpl::wait() {
    // Waits a day at a time and repeats, as adding the largest duration to the current time would
    // overflow.
    while(!waitForEnd(std::chrono::hours(24))) {
    }
    control->rethrowFailure();
}

void PipelineImpl::stop() {
    if(endInheritedRun()) return;
    // The nodes are first stopped in order, for up to five seconds; requestStop then ends whatever
    // still runs. A second call finds the run finished and returns soon. A node's failure is not
    // thrown here, unlike in wait.
    stopInOrder(std::chrono::steady_clock::now() + ORDERED_STOP_TIME);
    control->requestStop();
    while(!waitForEnd(std::chrono::hours(24))) {
    }
}

bool PipelineImpl::stop(std::chrono::milliseconds timeout) {
    return stop(timeout, std::string());
}

bool PipelineImpl::stop(std::chrono::milliseconds timeout, std::string reason) {
    if(endInheritedRun()) return true;
    // Set before the ordered stop begins, so the reason is in place when the first nodes end.
    if(!reason.empty()) control->setStopReason(std::move(reason));
    // With a timeout of 4000 ms the ordered part gets up to 2000 ms; with 20000 ms it gets the cap
    // of 5000 ms and not 10000.
    const auto start = std::chrono::steady_clock::now();
    // Half the time for the ordered part, the rest for what is left to end.
    stopInOrder(start + std::min<std::chrono::steady_clock::duration>(ORDERED_STOP_TIME, timeout / 2));
    control->requestStop();
    // Negative if the ordered part overran the timeout. Raised to 0, it still lets waitForEnd test
    // its conditions once and return true if the threads are gone.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(start + timeout - std::chrono::steady_clock::now());
    return waitForEnd(std::max(left, std::chrono::milliseconds(0)));
}

// True means this process is a fork and the run belongs to the parent, so the caller has nothing
// left to stop or wait for. The first such call marks the run as finished and drops the node and
// device lists, and later ones just see finished. If nothing was started, or there was no fork
// since the start, the result is false.
bool PipelineImpl::endInheritedRun() {
    if(runGeneration.load() == forkGeneration()) return false;
    std::vector<std::shared_ptr<Node>> inherited;
    {
        std::lock_guard lock(mutex);
        if(!started) return false;
        if(finished) return true;
        // Its nodes' threads, stops and devices are the parent's: none of them is waited for or told here.
        finished = true;
        inherited.swap(runningNodes);
        startedNodes.clear();
        devicesRunning.clear();
    }
    // Only the thread objects are let go of: nothing the parent's threads may have held at the fork (a queue's
    // lock, the control's) is taken here.
    for(const auto& node : inherited) node->wait();
    return true;
}

void PipelineImpl::finishStop() {
    // One caller at a time does the work. Others wait here and then leave by the finished check,
    // so whoever returns can rely on the onStop calls being over.
    std::lock_guard stopLock(stopMutex);
    std::vector<std::shared_ptr<Node>> stopping;
    {
        std::lock_guard lock(mutex);
        if(!started || finished) return;
        // Copied and not taken, because runningNodes has to own the nodes until the control's raw
        // pointers are cleared further down.
        stopping = runningNodes;
    }
    for(const auto& node : stopping) node->wait();
    std::vector<std::shared_ptr<Node>> started;
    {
        std::lock_guard lock(mutex);
        // startedNodes is emptied as it is taken, so onStop is not called again for the same
        // start. The calls come after the nodes' threads were waited for and with the pipeline's
        // mutex free. One that fails with an exception is logged and does not keep the next from
        // running.
        started.swap(startedNodes);
    }
    for(const auto& node : started) {
        try {
            node->onStop();
        } catch(abi::__forced_unwind&) {
            throw;  // a thread the finalising interpreter ends (a Python onStop at exit): never swallowed
        } catch(const std::exception& e) {
            logger()->error("onStop of node '{}' failed: {}", node->getName(), e.what());
        } catch(...) {
            logger()->error("onStop of node '{}' failed", node->getName());
        }
    }
    {
        std::lock_guard lock(control->mutex);
        control->runningNodes.clear();
    }
    std::vector<std::weak_ptr<Device>> devices;
    {
        std::lock_guard lock(mutex);
        // Taken out first so that the devices are told with the mutex free: a state they report in
        // return reaches onDeviceState, which locks it.
        devices.swap(devicesRunning);
    }
    for(const auto& weakDevice : devices) {
        if(auto device = weakDevice.lock()) device->setPipelineRunning(false);
    }
    std::lock_guard lock(mutex);
    // Set at the very end, since waitForEnd on another thread returns at once when it sees
    // finished and would otherwise do so while onStop calls are still under way.
    finished = true;
    runningNodes.clear();
}

bool PipelineImpl::processTasks(bool waitForTasks, double timeoutSeconds) {
    const bool result = runTasks(waitForTasks, timeoutSeconds);
    // Checked after the tasks, so those already queued get their turn even if a node has failed.
    control->rethrowFailure();
    return result;
}

// Runs the queued tasks, after waiting for a first one if asked to. False means that the wait
// timed out with nothing to do. A stop seen by the wait gives true and leaves the queued tasks
// alone. With a negative timeout the wait lasts until a task or a stop arrives.
bool PipelineImpl::runTasks(bool waitForTasks, double timeoutSeconds) {
    auto& c = *control;
    const auto takeFront = [&](std::unique_lock<std::mutex>& lock) {
        // The task leaves the queue and the mutex is released before it runs, so it may add tasks
        // itself. If it throws, it is gone, and the rest stay queued for the next call.
        std::function<void()> task = std::move(c.tasks.front());
        c.tasks.pop_front();
        ++c.tasksTaken;
        lock.unlock();
        c.taskTaken.notify_all();
        task();  // std::bad_function_call for an empty task
    };
    bool waited = true;
    if(waitForTasks) {
        std::unique_lock lock(c.taskMutex);
        const auto ready = [&] { return !c.tasks.empty() || c.taskStop; };
        if(timeoutSeconds >= 0) {
            // 0.1 s becomes 100000000 ns. With a timeout of 0 the deadline has already come, and
            // ready is still tested once.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<double>(timeoutSeconds));
            c.taskArrival.wait_until(lock, deadline, ready);
            if(c.taskStop) return true;
            if(c.tasks.empty()) return false;
        } else {
            while(c.tasks.empty()) {
                if(c.taskStop) return true;
                c.taskArrival.wait(lock);
            }
            if(c.taskStop) return true;
        }
        takeFront(lock);
    }
    // Goes on until the queue is empty, including tasks added by the ones that run. The mutex is
    // taken anew for each, as takeFront gives it up.
    while(true) {
        std::unique_lock lock(c.taskMutex);
        if(c.tasks.empty()) return waited;
        takeFront(lock);
    }
}

void PipelineImpl::addTask(std::function<void()> task) {
    control->addTask(std::move(task));
}

// ---------------------------------------------------------------------------
// Implementation: configuration

void PipelineImpl::setGlobalProperties(GlobalProperties properties) {
    std::lock_guard lock(mutex);
    // Replaces the whole record, including the graph stored by setMultiDeviceCalibration.
    globalProperties = std::move(properties);
}

GlobalProperties PipelineImpl::getGlobalProperties() const {
    std::lock_guard lock(mutex);
    return globalProperties;
}

// The caller holds mutex, also while it uses the reference. No device means the host's record, and
// a device of this pipeline gets its record on first use. Others are refused, so the map does not
// fill with devices the pipeline does not have.
DeviceProperties& PipelineImpl::propertiesFor(const std::shared_ptr<Device>& device) {
    if(!device) return hostProperties;
    auto it = deviceProperties.find(device);
    if(it != deviceProperties.end()) return it->second;
    const bool known = device == defaultDevice || std::find(extraDevices.begin(), extraDevices.end(), device) != extraDevices.end();
    if(!known) throw std::invalid_argument("The device is not part of this pipeline");
    return deviceProperties[device];
}

// Device-or-default setters: the default form passes no device, the device
// form one that must not be empty; both forms apply the same change.

template <class Change>
void PipelineImpl::changeProperties(const std::shared_ptr<Device>* device, const char* operation, Change&& change) {
    // A null pointer is the default form. A pointer to an empty shared pointer is refused, since
    // propertiesFor would otherwise take it for the host and change the wrong record.
    if(device != nullptr && !*device) throw std::invalid_argument(std::string(operation) + ": the device is empty");
    std::lock_guard lock(mutex);
    change(propertiesFor(device != nullptr ? *device : defaultDevice));
}

namespace {
// The changes of the device-or-default setters, each written once for both forms.

std::optional<std::uint32_t> fileSize(const std::filesystem::path& path) {
    // With the error code, a missing file does not throw: it yields no size, and the setters leave
    // the stored size as it was.
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if(error) return std::nullopt;
    return static_cast<std::uint32_t>(size);
}

void setTuningBlob(DeviceProperties& properties, const std::filesystem::path& path) {
    // Just the URI and the size are entered here; the file's content is not read.
    properties.cameraTuningBlobUri = "asset:__camTuning";
    if(auto size = fileSize(path)) properties.cameraTuningBlobSize = *size;
}

auto setSocketTuningBlob(CameraBoardSocket socket, const std::filesystem::path& path) {
    // path is captured by reference, so the change must be applied while the caller's path exists;
    // changeProperties does so before it returns. A socket with the value 2 gets the URI
    // asset:__camTuning_2.
    return [socket, &path](DeviceProperties& properties) {
        properties.cameraSocketTuningBlobUri[socket] = "asset:__camTuning_" + std::to_string(static_cast<std::int32_t>(socket));
        if(auto size = fileSize(path)) properties.cameraSocketTuningBlobSize[socket] = *size;
    };
}

auto setChunkSize(int sizeBytes) {
    return [sizeBytes](DeviceProperties& properties) { properties.xlinkChunkSize = sizeBytes; };
}

auto setSippSize(int sizeBytes) {
    return [sizeBytes](DeviceProperties& properties) { properties.sippBufferSize = static_cast<std::uint32_t>(sizeBytes); };
}

auto setSippDmaSize(int sizeBytes) {
    return [sizeBytes](DeviceProperties& properties) { properties.sippDmaBufferSize = static_cast<std::uint32_t>(sizeBytes); };
}
}  // namespace

void PipelineImpl::setDefaultDeviceProperties(DeviceProperties properties) {
    // Replaces everything in the record, including the calibration data and eepromId.
    changeProperties(nullptr, "setDefaultDeviceProperties", [&](DeviceProperties& target) { target = std::move(properties); });
}

std::optional<DeviceProperties> PipelineImpl::getDefaultDeviceProperties() const {
    std::lock_guard lock(mutex);
    if(!defaultDevice) return hostProperties;
    auto it = deviceProperties.find(defaultDevice);
    // A default device without a record reads as default properties, and no record is created for
    // it.
    return it == deviceProperties.end() ? DeviceProperties() : it->second;
}

void PipelineImpl::setDeviceProperties(const std::shared_ptr<Device>& device, DeviceProperties properties) {
    changeProperties(&device, "setDeviceProperties", [&](DeviceProperties& target) { target = std::move(properties); });
}

DeviceProperties PipelineImpl::getDeviceProperties(const std::shared_ptr<Device>& device) const {
    if(!device) throw std::invalid_argument("getDeviceProperties: the device is empty");
    std::lock_guard lock(mutex);
    auto it = deviceProperties.find(device);
    if(it != deviceProperties.end()) return it->second;
    const bool known = device == defaultDevice || std::find(extraDevices.begin(), extraDevices.end(), device) != extraDevices.end();
    if(!known) throw std::invalid_argument("The device is not part of this pipeline");
    return DeviceProperties();
}

void PipelineImpl::setCameraTuningBlobPath(const std::filesystem::path& path) {
    changeProperties(nullptr, "setCameraTuningBlobPath", [&](DeviceProperties& properties) {
        // The path itself is kept by this form alone, so getCameraTuningBlobPath does not report a
        // blob set for a given device or socket.
        cameraTuningBlobPath = path;
        setTuningBlob(properties, path);
    });
}

void PipelineImpl::setCameraTuningBlobPath(const std::shared_ptr<Device>& device, const std::filesystem::path& path) {
    changeProperties(&device, "setCameraTuningBlobPath", [&](DeviceProperties& properties) { setTuningBlob(properties, path); });
}

void PipelineImpl::setCameraTuningBlobPath(CameraBoardSocket socket, const std::filesystem::path& path) {
    changeProperties(nullptr, "setCameraTuningBlobPath", setSocketTuningBlob(socket, path));
}

void PipelineImpl::setCameraTuningBlobPath(const std::shared_ptr<Device>& device, CameraBoardSocket socket, const std::filesystem::path& path) {
    // An empty device stands for the default one here.
    changeProperties(device ? &device : nullptr, "setCameraTuningBlobPath", setSocketTuningBlob(socket, path));
}

std::optional<std::filesystem::path> PipelineImpl::getCameraTuningBlobPath() const {
    std::lock_guard lock(mutex);
    return cameraTuningBlobPath;
}

void PipelineImpl::setXLinkChunkSize(int sizeBytes) {
    changeProperties(nullptr, "setXLinkChunkSize", setChunkSize(sizeBytes));
}

void PipelineImpl::setXLinkChunkSize(const std::shared_ptr<Device>& device, int sizeBytes) {
    changeProperties(&device, "setXLinkChunkSize", setChunkSize(sizeBytes));
}

void PipelineImpl::setSippBufferSize(int sizeBytes) {
    changeProperties(nullptr, "setSippBufferSize", setSippSize(sizeBytes));
}

void PipelineImpl::setSippBufferSize(const std::shared_ptr<Device>& device, int sizeBytes) {
    changeProperties(&device, "setSippBufferSize", setSippSize(sizeBytes));
}

void PipelineImpl::setSippDmaBufferSize(int sizeBytes) {
    changeProperties(nullptr, "setSippDmaBufferSize", setSippDmaSize(sizeBytes));
}

void PipelineImpl::setSippDmaBufferSize(const std::shared_ptr<Device>& device, int sizeBytes) {
    changeProperties(&device, "setSippDmaBufferSize", setSippDmaSize(sizeBytes));
}

void PipelineImpl::setAutoCalibrationMode(PipelineAutoCalibrationMode mode) {
    std::lock_guard lock(mutex);
    autoCalibrationMode = mode;
}

PipelineAutoCalibrationMode PipelineImpl::getAutoCalibrationMode() const {
    std::lock_guard lock(mutex);
    return autoCalibrationMode;
}

void PipelineImpl::setAutoCalibrationWorldConstraints(WorldConstraints constraints) {
    std::lock_guard lock(mutex);
    worldConstraints = std::move(constraints);
}

void PipelineImpl::clearAutoCalibrationWorldConstraints() {
    std::lock_guard lock(mutex);
    worldConstraints.reset();
}

std::optional<WorldConstraints> PipelineImpl::getAutoCalibrationWorldConstraints() const {
    std::lock_guard lock(mutex);
    return worldConstraints;
}

// ---------------------------------------------------------------------------
// Implementation: calibration data

const DeviceProperties* PipelineImpl::findProperties(const std::shared_ptr<Device>& device) const {
    // The reading counterpart of propertiesFor: it creates nothing and returns null for a known
    // device without a record, which the callers turn into no data or an id of 0. The pointer may
    // be used only while the caller holds mutex.
    if(!device) return &hostProperties;
    auto it = deviceProperties.find(device);
    if(it != deviceProperties.end()) return &it->second;
    const bool known = device == defaultDevice || std::find(extraDevices.begin(), extraDevices.end(), device) != extraDevices.end();
    if(!known) throw std::invalid_argument("The device is not part of this pipeline");
    return nullptr;
}

void PipelineImpl::setEepromData(std::optional<EepromData> eepromData) {
    setEepromData(defaultDevice, std::move(eepromData));
}

void PipelineImpl::setEepromData(const std::shared_ptr<Device>& device, std::optional<EepromData> eepromData) {
    std::lock_guard lock(mutex);
    auto& properties = propertiesFor(device);
    properties.calibData = eepromData;
    // Counts each call, even one that clears the data or sets the same again, so a reader that
    // remembers the last id can tell that something was set since.
    ++properties.eepromId;
}

std::optional<EepromData> PipelineImpl::getEepromData() const {
    return getEepromData(defaultDevice);
}

std::optional<EepromData> PipelineImpl::getEepromData(const std::shared_ptr<Device>& device) const {
    std::lock_guard lock(mutex);
    const DeviceProperties* properties = findProperties(device);
    return properties != nullptr ? properties->calibData.toOptional() : std::nullopt;
}

std::uint32_t PipelineImpl::getEepromId() const {
    return getEepromId(defaultDevice);
}

std::uint32_t PipelineImpl::getEepromId(const std::shared_ptr<Device>& device) const {
    std::lock_guard lock(mutex);
    const DeviceProperties* properties = findProperties(device);
    return properties != nullptr ? properties->eepromId : 0;
}

bool PipelineImpl::isCalibrationDataAvailable() const {
    return isCalibrationDataAvailable(defaultDevice);
}

bool PipelineImpl::isCalibrationDataAvailable(const std::shared_ptr<Device>& device) const {
    std::lock_guard lock(mutex);
    const DeviceProperties* properties = findProperties(device);
    return properties != nullptr && properties->calibData.has_value();
}

void PipelineImpl::setCalibrationData(const CalibrationHandler& calibrationDataHandler) {
    // Without a default device this goes to the host's record.
    setEepromData(defaultDevice, calibrationDataHandler.getEepromData());
}

void PipelineImpl::setCalibrationData(const std::shared_ptr<Device>& device, const CalibrationHandler& calibrationDataHandler) {
    // setEepromData takes an empty device for the host, so it is refused here before it can get
    // that far.
    if(!device) throw std::invalid_argument("setCalibrationData: the device is empty");
    setEepromData(device, calibrationDataHandler.getEepromData());
}

CalibrationHandler PipelineImpl::getCalibrationData() const {
    return getCalibrationData(defaultDevice);
}

CalibrationHandler PipelineImpl::getCalibrationData(const std::shared_ptr<Device>& device) const {
    auto eepromData = getEepromData(device);
    if(!eepromData) {
        throw std::runtime_error("No calibration data is set for this pipeline's device; set it with setCalibrationData or setEepromData");
    }
    // Unchecked, as a record read from a device: setEepromData takes any record.
    return CalibrationHandler(std::move(*eepromData));
}

// ---------------------------------------------------------------------------
// Implementation: device and board configuration

void PipelineImpl::setBoardConfig(BoardConfig board) {
    std::lock_guard lock(mutex);
    (void)propertiesFor(defaultDevice);
    // Without a default device the key is a null pointer, and getBoardConfig finds the entry under
    // the same null key.
    boardConfigs[defaultDevice] = std::make_shared<const BoardConfig>(std::move(board));
}

void PipelineImpl::setBoardConfig(const std::shared_ptr<Device>& device, BoardConfig board) {
    if(!device) throw std::invalid_argument("setBoardConfig: the device is empty");
    std::lock_guard lock(mutex);
    (void)propertiesFor(device);  // refuses a device of another pipeline
    boardConfigs[device] = std::make_shared<const BoardConfig>(std::move(board));
}

BoardConfig PipelineImpl::getBoardConfig() const {
    return getBoardConfig(defaultDevice);
}

BoardConfig PipelineImpl::getBoardConfig(const std::shared_ptr<Device>& device) const {
    std::lock_guard lock(mutex);
    (void)findProperties(device);
    // The call above is there for its throw when the device is not part of the pipeline. A known
    // one without a board configuration gets a default one.
    auto it = boardConfigs.find(device);
    return it != boardConfigs.end() ? *it->second : BoardConfig();
}

DeviceConfig PipelineImpl::getDeviceConfig() const {
    return getDeviceConfig(defaultDevice);
}

DeviceConfig PipelineImpl::getDeviceConfig(const std::shared_ptr<Device>& device) const {
    DeviceConfig config;
    config.board = getBoardConfig(device);
    // When no version is given, the field keeps the value it has in a new DeviceConfig.
    if(auto version = getOpenVINOVersion()) config.version = *version;
    return config;
}

void PipelineImpl::setMultiDeviceCalibration(std::vector<MultiDeviceExtrinsics> graph) {
    // The whole graph is checked before it is stored, so a refused one leaves the earlier graph in
    // place. Two cameras of one device may be joined, and an edge and its reverse count as
    // different.
    for(std::size_t i = 0; i < graph.size(); ++i) {
        const auto& edge = graph[i];
        if(edge.fromDeviceId.empty() || edge.extrinsics.toDeviceId.empty()) {
            throw std::invalid_argument(fmt::format("Multi-device calibration edge {} has no source or target device id", i));
        }
        if(edge.fromDeviceId == edge.extrinsics.toDeviceId && edge.fromSocket == edge.extrinsics.toCameraSocket) {
            throw std::invalid_argument(fmt::format("Multi-device calibration edge {} leads from a camera to itself", i));
        }
        // Compares with earlier edges only, so each pair is looked at once: if edges 0 and 2 are
        // equal, the error comes at i = 2 with j = 0.
        for(std::size_t j = 0; j < i; ++j) {
            const auto& earlier = graph[j];
            if(earlier.fromDeviceId == edge.fromDeviceId && earlier.fromSocket == edge.fromSocket
               && earlier.extrinsics.toDeviceId == edge.extrinsics.toDeviceId && earlier.extrinsics.toCameraSocket == edge.extrinsics.toCameraSocket) {
                throw std::invalid_argument(fmt::format("Multi-device calibration edges {} and {} are the same edge", j, i));
            }
        }
    }
    std::lock_guard lock(mutex);
    globalProperties.multiDeviceCalibration = SharedItemVector<MultiDeviceExtrinsics>(graph);
}

std::optional<std::vector<MultiDeviceExtrinsics>> PipelineImpl::getMultiDeviceCalibration() const {
    std::lock_guard lock(mutex);
    if(!globalProperties.multiDeviceCalibration) return std::nullopt;
    return globalProperties.multiDeviceCalibration->toVector();
}

void PipelineImpl::clearMultiDeviceCalibration() {
    std::lock_guard lock(mutex);
    globalProperties.multiDeviceCalibration.reset();
}

// ---------------------------------------------------------------------------
// Implementation: devices

std::shared_ptr<Device> PipelineImpl::addDevice(std::shared_ptr<Device> device) {
    if(!device) throw std::invalid_argument("addDevice: the device is empty");
    // A device already known is returned without being observed again, or its states would be
    // reported twice. observeDevice is called after the lock, because it takes the mutex itself.
    bool added = false;
    {
        std::lock_guard lock(mutex);
        if(device != defaultDevice && std::find(extraDevices.begin(), extraDevices.end(), device) == extraDevices.end()) {
            extraDevices.push_back(device);
            added = true;
        }
    }
    if(added) observeDevice(device);
    return device;
}

void PipelineImpl::observeDevice(const std::shared_ptr<Device>& device) {
    // Weak both ways: the device must not keep the pipeline alive, nor the
    // pipeline's callback the device.
    std::weak_ptr<PipelineImpl> weakSelf = weak_from_this();
    std::weak_ptr<Device> weakDevice = device;
    const int id = device->attachPipeline([weakSelf, weakDevice](DeviceState state) {
        auto self = weakSelf.lock();
        auto followed = weakDevice.lock();
        if(self && followed) self->onDeviceState(followed, state);
    });
    // Taken after attaching, so that a callback made during it can enter onDeviceState, which
    // needs this mutex. The id is kept for the destructor, which detaches the callback with it.
    std::lock_guard lock(mutex);
    deviceObservers.emplace_back(device, id);
}

void PipelineImpl::onDeviceState(const std::shared_ptr<Device>& device, DeviceState state) {
    std::function<void(std::shared_ptr<Device>, DeviceState)> callback;
    {
        std::lock_guard lock(mutex);
        // Called as a copy and with the mutex free, so the callback may use the pipeline or even
        // replace itself.
        callback = deviceStateCallback;
    }
    if(callback) callback(device, state);
    if(state == DeviceState::FAILED && stopOnDeviceLoss.load()) {
        logger()->warn("A device of the pipeline was lost; stopping the pipeline");
        // Only requested, not waited for: joining the nodes is left to stop, wait or the
        // destructor and not to the thread that reports the device.
        requestStop();
    }
}

std::vector<std::shared_ptr<Device>> PipelineImpl::getDevices() const {
    std::lock_guard lock(mutex);
    std::vector<std::shared_ptr<Device>> devices;
    if(defaultDevice) devices.push_back(defaultDevice);
    devices.insert(devices.end(), extraDevices.begin(), extraDevices.end());
    return devices;
}

DeviceState PipelineImpl::getDeviceState(const std::shared_ptr<Device>& device) const {
    std::lock_guard lock(mutex);
    const bool known = device && (device == defaultDevice || std::find(extraDevices.begin(), extraDevices.end(), device) != extraDevices.end());
    if(!known) throw std::invalid_argument("The device is not part of this pipeline");
    return device->getDeviceState();
}

void PipelineImpl::setDeviceStateCallback(std::function<void(std::shared_ptr<Device>, DeviceState)> callback) {
    // Declared before the lock and so destroyed after it: whatever the old callback captured is
    // released with the mutex free.
    std::function<void(std::shared_ptr<Device>, DeviceState)> previous;
    std::lock_guard lock(mutex);
    previous = std::move(deviceStateCallback);
    deviceStateCallback = std::move(callback);
}

// ---------------------------------------------------------------------------
// Implementation: record, replay, debugging, state

void PipelineImpl::enableHolisticRecord(const RecordConfig& config) {
    std::lock_guard lock(mutex);
    checkNotStarted("enable recording on");
    // Recording and replay exclude each other, whichever is enabled first; enableHolisticReplay
    // has the matching check.
    if(replayPath) throw std::runtime_error("Holistic record and replay cannot both be enabled");
    recordConfig = config;
    // Overrides the state in the caller's configuration, since this call means recording whatever
    // was set there.
    recordConfig->state = RecordConfig::RecordReplayState::RECORD;
}

void PipelineImpl::enableHolisticReplay(const std::string& recordingPath) {
    std::lock_guard lock(mutex);
    checkNotStarted("enable replay on");
    if(recordConfig) throw std::runtime_error("Holistic record and replay cannot both be enabled");
    replayPath = recordingPath;
}

bool PipelineImpl::isHolisticRecordEnabled() const {
    std::lock_guard lock(mutex);
    return recordConfig.has_value();
}

bool PipelineImpl::isHolisticReplayEnabled() const {
    std::lock_guard lock(mutex);
    return replayPath.has_value();
}

std::optional<RecordConfig> PipelineImpl::getRecordConfig() const {
    std::lock_guard lock(mutex);
    return recordConfig;
}

std::optional<std::string> PipelineImpl::getReplayPath() const {
    std::lock_guard lock(mutex);
    return replayPath;
}

void PipelineImpl::enablePipelineDebugging(bool enable) {
    std::vector<std::shared_ptr<Node>> running;
    {
        std::lock_guard lock(mutex);
        debugging = enable;
        // Running nodes are switched at once. Before a start it is enough to store the flag, which
        // start hands to the nodes.
        if(started && !finished) running = runningNodes;
    }
    for(const auto& node : running) node->pipelineEventDispatcher->sendEvents = enable;
}

bool PipelineImpl::isPipelineDebuggingEnabled() const {
    std::lock_guard lock(mutex);
    return debugging;
}

void PipelineImpl::ensureStateMerge() {
    std::shared_ptr<detail::PipelineStateMerge> merge;
    {
        std::lock_guard lock(mutex);
        if(stateMerge) return;
        stateMerge = std::make_shared<detail::PipelineStateMerge>(weak_from_this());
        merge = stateMerge;
    }
    // Added before its queues are made, because createInputQueue throws for a node without a
    // pipeline. The mutex is free here, as addInternalNode takes it.
    addInternalNode(merge);
    auto out = merge->out.createOutputQueue(8, false);
    auto request = merge->request.createInputQueue(8, false);
    std::lock_guard lock(mutex);
    stateOut = std::move(out);
    stateRequest = std::move(request);
}

std::shared_ptr<MessageQueue> PipelineImpl::getPipelineStateOut() {
    ensureStateMerge();
    std::lock_guard lock(mutex);
    return stateOut;
}

std::shared_ptr<InputQueue> PipelineImpl::getPipelineStateRequest() {
    ensureStateMerge();
    std::lock_guard lock(mutex);
    return stateRequest;
}

PipelineStateApi PipelineImpl::getPipelineState() {
    auto source = std::make_shared<detail::PipelineStateSource>();
    // Weak, so a PipelineStateApi that someone keeps does not keep the pipeline alive. The ids it
    // gets are those of the nodes present now, without the internal ones.
    source->pipeline = weak_from_this();
    std::vector<Node::Id> ids;
    for(const auto& node : collectAll(false)) ids.push_back(node->id);
    return PipelineStateApi(std::move(source), std::move(ids));
}

PipelineState PipelineImpl::collectState(const std::vector<Node::Id>& nodeIds, bool withEvents) const {
    PipelineState state;
    const auto all = collectAll(false);
    // An empty list of ids selects all the nodes collected above, and ids that match none are
    // ignored.
    const auto wanted = [&](Node::Id id) { return nodeIds.empty() || std::find(nodeIds.begin(), nodeIds.end(), id) != nodeIds.end(); };
    for(const auto& node : all) {
        if(wanted(node->id)) state.nodeStates.insert_or_assign(node->id, node->getEventDispatcher().getState(withEvents));
    }
    // A failure overrides the state the node's dispatcher reported. The contains test is needed
    // because operator[] would otherwise add an entry for a failed node that is not collected
    // here, such as an internal one.
    if(auto failure = control->getFailure(); failure && wanted(failure->getNodeId()) && state.nodeStates.contains(failure->getNodeId())) {
        state.nodeStates[failure->getNodeId()].state = NodeState::State::FAILED;
    }
    // Taken from steady_clock, so these times can be compared with each other within a run but say
    // nothing of the time of day.
    state.ts = std::chrono::time_point_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now());
    return state;
}

}  // namespace vnt
