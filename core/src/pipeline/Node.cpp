/*
 * Implements the part common to pipeline nodes: a register of inputs, outputs and endpoint maps, a
 * list of subnodes, and the tie to the parent pipeline. refsMutex guards the lists and
 * pipelineMutex the tie; the code copies what it needs under one lock and releases it before
 * calling subnodes, maps or the pipeline, so the two are not held together here. Joining and
 * leaving a pipeline go down the subnode tree, while closing queues covers this node's own
 * endpoints.
 */
#include "vantrel/pipeline/Node.hpp"

#include <algorithm>
#include <atomic>
#include <stdexcept>

#include <fmt/format.h>

#include "vantrel/pipeline/DeviceNode.hpp"
#include "vantrel/pipeline/NodeError.hpp"
#include "vantrel/pipeline/Pipeline.hpp"
#include "vantrel/pipeline/PipelineControl.hpp"
#include "vantrel/pipeline/PipelineEventDispatcher.hpp"

namespace vnt {

Node::Node() : eventDispatcher(std::make_shared<utility::PipelineEventDispatcher>()) {
    // Plain pointer to the object that eventDispatcher owns; shareEventDispatcher() gives out
    // shared ownership.
    pipelineEventDispatcher = eventDispatcher.get();
}

Node::~Node() {
    // Endpoints held elsewhere (by Python objects) outlive the node: from now
    // on they refuse everything that needs the node.
    for(auto& input : ownedInputs) {
        // A count of 1 means only this node's list holds the endpoint, which then goes with the
        // node and needs no mark.
        if(input.use_count() > 1) input->parentGone = true;
    }
    for(auto& output : ownedOutputs) {
        if(output.use_count() > 1) output->parentGone = true;
    }
}

namespace {

std::atomic<Node::SettingsWait> settingsWait{nullptr};

}  // namespace

// Applies to all nodes, as the hook is one atomic global; a null hook restores plain blocking.
void Node::setSettingsWait(SettingsWait wait) {
    settingsWait.store(wait);
}

std::unique_lock<std::recursive_mutex> Node::lockSettings() const {
    // An uncontended lock is taken without the hook. Otherwise the hook receives the lock unowned
    // and has to acquire it, since it is returned as the hook leaves it. The mutex is recursive,
    // so a thread may nest calls.
    std::unique_lock lock(settingsLock, std::try_to_lock);
    if(lock.owns_lock()) return lock;
    if(const SettingsWait wait = settingsWait.load()) {
        wait(lock);
    } else {
        lock.lock();
    }
    return lock;
}

std::shared_ptr<utility::PipelineEventDispatcherInterface> Node::shareEventDispatcher() const {
    return eventDispatcher;
}

// Counts up until no registered input has the name: with the counter at 0 and "_in1" taken, it
// returns "_in2". The name is not reserved; it counts as taken once an input bearing it is
// registered.
std::string Node::createUniqueInputName() {
    while(true) {
        std::string candidate = "_in" + std::to_string(++uniqueInputCounter);
        std::lock_guard lock(refsMutex);
        bool taken = false;
        for(const Input* input : inputRefs) taken = taken || input->getName() == candidate;
        if(!taken) return candidate;
    }
}

std::string Node::createUniqueOutputName() {
    while(true) {
        std::string candidate = "_out" + std::to_string(++uniqueOutputCounter);
        std::lock_guard lock(refsMutex);
        bool taken = false;
        for(const Output* output : outputRefs) taken = taken || output->name == candidate;
        if(!taken) return candidate;
    }
}

void Node::setInputRefs(Input* input) {
    std::lock_guard lock(refsMutex);
    inputRefs.push_back(input);
}

void Node::setOutputRefs(Output* output) {
    std::lock_guard lock(refsMutex);
    outputRefs.push_back(output);
}

void Node::setInputMapRefs(InputMap* map) {
    std::lock_guard lock(refsMutex);
    inputMapRefs.push_back(map);
}

void Node::setOutputMapRefs(OutputMap* map) {
    std::lock_guard lock(refsMutex);
    outputMapRefs.push_back(map);
}

void Node::removeInputRef(Input* input) {
    std::lock_guard lock(refsMutex);
    std::erase(inputRefs, input);
}

void Node::removeOutputRef(Output* output) {
    std::lock_guard lock(refsMutex);
    std::erase(outputRefs, output);
}

void Node::removeInputMapRef(InputMap* map) {
    std::lock_guard lock(refsMutex);
    std::erase(inputMapRefs, map);
}

void Node::removeOutputMapRef(OutputMap* map) {
    std::lock_guard lock(refsMutex);
    std::erase(outputMapRefs, map);
}

// Registered outputs come first, then the entries of each map, read after the lock is released.
// The pointers are not owning.
std::vector<Node::Output*> Node::getOutputRefs() {
    std::vector<Output*> refs;
    std::vector<OutputMap*> maps;
    {
        std::lock_guard lock(refsMutex);
        refs = outputRefs;
        maps = outputMapRefs;
    }
    for(OutputMap* map : maps) {
        for(const auto& entry : map->entries()) refs.push_back(entry.second.get());
    }
    return refs;
}

std::vector<const Node::Output*> Node::getOutputRefs() const {
    auto refs = const_cast<Node*>(this)->getOutputRefs();
    return {refs.begin(), refs.end()};
}

std::vector<Node::Input*> Node::getInputRefs() {
    std::vector<Input*> refs;
    std::vector<InputMap*> maps;
    {
        std::lock_guard lock(refsMutex);
        refs = inputRefs;
        maps = inputMapRefs;
    }
    for(InputMap* map : maps) {
        for(const auto& entry : map->entries()) refs.push_back(entry.second.get());
    }
    return refs;
}

std::vector<const Node::Input*> Node::getInputRefs() const {
    auto refs = const_cast<Node*>(this)->getInputRefs();
    return {refs.begin(), refs.end()};
}

std::vector<Node::OutputMap*> Node::getOutputMapRefs() {
    std::lock_guard lock(refsMutex);
    return outputMapRefs;
}

std::vector<Node::InputMap*> Node::getInputMapRefs() {
    std::lock_guard lock(refsMutex);
    return inputMapRefs;
}

std::vector<Node::Output> Node::getOutputs() {
    std::vector<Output> copies;
    for(Output* output : getOutputRefs()) copies.emplace_back(*output);
    return copies;
}

std::vector<Node::Input> Node::getInputs() {
    std::vector<Input> copies;
    for(Input* input : getInputRefs()) copies.emplace_back(*input);
    return copies;
}

Node::Output* Node::getOutputRef(const std::string& name) {
    return getOutputRef("", name);
}

// An empty group matches outputs whose own group is empty. The first match is returned, or null
// when there is none.
Node::Output* Node::getOutputRef(const std::string& group, const std::string& name) {
    for(Output* output : getOutputRefs()) {
        if(output->group == group && output->name == name) return output;
    }
    return nullptr;
}

Node::Input* Node::getInputRef(const std::string& name) {
    return getInputRef("", name);
}

Node::Input* Node::getInputRef(const std::string& group, const std::string& name) {
    for(Input* input : getInputRefs()) {
        if(input->group == group && input->getName() == name) return input;
    }
    return nullptr;
}

Node::OutputMap* Node::getOutputMapRef(const std::string& group) {
    for(OutputMap* map : getOutputMapRefs()) {
        if(map->name == group) return map;
    }
    return nullptr;
}

Node::InputMap* Node::getInputMapRef(const std::string& group) {
    for(InputMap* map : getInputMapRefs()) {
        if(map->name == group) return map;
    }
    return nullptr;
}

// Direct subnodes only, as a copy, so callers can walk and recurse without holding refsMutex.
std::vector<std::shared_ptr<Node>> Node::getAllNodes() const {
    std::lock_guard lock(refsMutex);
    return nodeMap;
}

void Node::add(std::shared_ptr<Node> node) {
    if(!node) throw std::invalid_argument("Node::add: the node is empty");
    if(node.get() == this) throw std::invalid_argument("Node::add: a node cannot be its own subnode");
    std::shared_ptr<PipelineImpl> pipeline;
    {
        std::lock_guard lock(pipelineMutex);
        pipeline = parentPipeline.lock();
    }
    {
        std::lock_guard lock(refsMutex);
        // Adding a node twice is a silent no-op, and adopt() is not called again.
        if(std::find(nodeMap.begin(), nodeMap.end(), node) != nodeMap.end()) return;
        nodeMap.push_back(node);
    }
    // Without a pipeline the child just stays in the list; joinPipeline() on this node reaches it
    // later.
    if(pipeline) pipeline->adopt(node);
}

// Drops the list entry only; the node's tie to the pipeline is cleared by leavePipeline().
bool Node::remove(const std::shared_ptr<Node>& node) {
    std::lock_guard lock(refsMutex);
    auto it = std::find(nodeMap.begin(), nodeMap.end(), node);
    if(it == nodeMap.end()) return false;
    nodeMap.erase(it);
    return true;
}

// Sets the tie for this node and everything below it. The pipeline is held weakly, so nodes do not
// keep it alive; the control is shared.
void Node::joinPipeline(const std::weak_ptr<PipelineImpl>& pipeline, const std::shared_ptr<detail::PipelineControl>& control) {
    {
        std::lock_guard lock(pipelineMutex);
        parentPipeline = pipeline;
        pipelineControl = control;
    }
    for(const auto& child : getAllNodes()) child->joinPipeline(pipeline, control);
}

void Node::leavePipeline() {
    {
        std::lock_guard lock(pipelineMutex);
        parentPipeline.reset();
        pipelineControl.reset();
    }
    for(const auto& child : getAllNodes()) child->leavePipeline();
}

bool Node::hasParentPipeline() const {
    std::lock_guard lock(pipelineMutex);
    return !parentPipeline.expired();
}

Pipeline Node::getParentPipeline() {
    std::shared_ptr<PipelineImpl> pipeline;
    {
        std::lock_guard lock(pipelineMutex);
        // The shared pointer keeps the pipeline alive while the handle is made, so it cannot
        // expire between the test and its use.
        pipeline = parentPipeline.lock();
    }
    if(!pipeline) throw std::runtime_error(fmt::format("Node '{}' is not part of a pipeline", getName()));
    return Pipeline(pipeline);
}

const Pipeline Node::getParentPipeline() const {
    return const_cast<Node*>(this)->getParentPipeline();
}

std::shared_ptr<detail::PipelineControl> Node::getPipelineControl() const {
    std::lock_guard lock(pipelineMutex);
    return pipelineControl;
}

void Node::stopPipeline() {
    if(auto control = getPipelineControl()) control->requestStop();
}

std::shared_ptr<Node::Input> Node::createInput(InputDescription description) {
    // Constructed before refsMutex is taken, so that construction is free to call setInputRefs(),
    // which locks the same mutex.
    auto input = std::make_shared<Input>(*this, std::move(description));
    std::lock_guard lock(refsMutex);
    ownedInputs.push_back(input);
    return input;
}

// Base behaviour for nodes without outputs on demand; both arguments are ignored.
Node::Output* Node::requestOutput(const Capability& /*capability*/, bool /*onHost*/) {
    throw std::runtime_error(std::string("Node '") + getName() + "' does not provide outputs on request");
}

std::shared_ptr<Node::Output> Node::createOutput(OutputDescription description) {
    auto output = std::make_shared<Output>(*this, std::move(description));
    std::lock_guard lock(refsMutex);
    ownedOutputs.push_back(output);
    return output;
}

void Node::closeQueues() {
    // Each queue's note says why the pipeline stopped (Output::closeQueues asks for its own).
    const auto control = getPipelineControl();
    // Inputs are closed first, with a note that is empty when there is no control, and then the
    // outputs' queues.
    for(Input* input : getInputRefs()) input->close(control ? control->closeNote(input->getName()) : std::string());
    for(Output* output : getOutputRefs()) output->closeQueues();
}

void Node::requestStop() {
    closeQueues();
}

// child must not be null, as it is used before add() can check it. Alias and device are set before
// add(), which may hand the child to the pipeline, and postCreateStage() runs last, when both are
// in place.
void Node::attachSubnode(const std::shared_ptr<Node>& child, const std::string& childAlias) {
    child->alias = childAlias;
    if(auto* childDevice = dynamic_cast<DeviceNode*>(child.get())) {
        if(auto* parentDevice = dynamic_cast<DeviceNode*>(this)) {
            // A device child takes the parent's device, even a null one. Under a parent that is
            // not a DeviceNode, a device child is accepted only if it is a HostRunnable; otherwise
            // the call throws before the child is added.
            childDevice->setDevice(parentDevice->getDevice());
        } else if(dynamic_cast<HostRunnable*>(child.get()) == nullptr) {
            throw std::runtime_error("The parent node of a non HostRunnable DeviceNode must be a DeviceNode");
        }
    }
    add(child);
    child->postCreateStage();
}

}  // namespace vnt
