// The endpoints of a node: its outputs and inputs, the maps that make them on demand, and the links between
// them, which senders follow while the endpoints may be destroyed.

#include "vantrel/pipeline/Node.hpp"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

#include "pipeline/EndpointHandles.hpp"
#include "vantrel/messages/QueueActivity.hpp"
#include "vantrel/pipeline/DeviceNode.hpp"
#include "vantrel/pipeline/InputQueue.hpp"
#include "vantrel/pipeline/Pipeline.hpp"
#include "vantrel/pipeline/PipelineControl.hpp"
#include "vantrel/pipeline/PipelineEventDispatcher.hpp"
#include "vantrel/pipeline/node/internal/XLinkBridges.hpp"

namespace vnt {

namespace {

// Throws, as getParent does, when the endpoint's node is gone.
template <class Endpoint>
void requireParent(const Endpoint& endpoint) {
    // The node itself is not wanted here, just the throw: callers run this before they read the
    // parent reference, which dangles once the node is gone.
    static_cast<void>(endpoint.getParent());
}

// Builds the type list for link errors, in the order given. A type A taken with its descendants,
// followed by a plain B, gives "[A and its descendants, B]", and no types at all give "[]".
std::string describeTypes(const std::vector<Node::DatatypeHierarchy>& types) {
    std::string text;
    for(const auto& type : types) {
        if(!text.empty()) text += ", ";
        text += datatypeName(type.datatype);
        if(type.descendants) text += " and its descendants";
    }
    return "[" + text + "]";
}

// Refused before the cast because a negative size would wrap around: -1 would become 4294967295, a
// queue with practically no limit. Zero passes through unchanged.
unsigned int checkedQueueSize(std::int32_t queueSize) {
    if(queueSize < 0) throw std::invalid_argument(fmt::format("Input queue size must not be negative, got {}", queueSize));
    return static_cast<unsigned int>(queueSize);
}

}  // namespace

// ---------------------------------------------------------------------------
// Output

Node::Output::Output(Node& parent, OutputDescription description, bool registerWithParent)
    : parent(parent),
      name(std::move(description.name)),
      group(std::move(description.group)),
      possibleDatatypes(std::move(description.types)),
      pipelineEventDispatcher(parent.pipelineEventDispatcher),
      handle(std::make_shared<detail::OutputHandle>(this)),
      dispatcherOwner(parent.shareEventDispatcher()) {
    // registered records that the node's list holds this output, so the destructor knows whether
    // there is an entry to take out. Outputs made by an EndpointMap pass false, as the map is what
    // the node lists.
    if(registerWithParent) {
        parent.setOutputRefs(this);
        registered = true;
    }
    // Named only after registration (an output takes the next free name then).
    if(name.empty()) name = parent.createUniqueOutputName();
}

// The copy sends to the same inputs and queues as the other output but gets a handle of its own,
// since a handle points at one output object. The inputs' lists of connected outputs are not
// extended and go on naming just the original.
Node::Output::Output(const Output& other)
    : parent(other.parent),
      type(other.type),
      name(other.name),
      group(other.group),
      possibleDatatypes(other.possibleDatatypes),
      pipelineEventDispatcher(other.pipelineEventDispatcher),
      handle(std::make_shared<detail::OutputHandle>(this)),
      dispatcherOwner(other.dispatcherOwner),
      parentGone(other.parentGone.load()) {
    // The links are copied in the body and not in the initialiser list, because they are read
    // under the other output's mutex.
    std::lock_guard lock(other.linksMutex);
    connectedInputs = other.connectedInputs;
    queueConnections = other.queueConnections;
    xlinkBridge = other.xlinkBridge;
}

// Takes over the settings and links but keeps this output's parent, handle and registration, so
// inputs that hold its handle still reach the same object.
Node::Output& Node::Output::operator=(const Output& other) {
    if(this == &other) return *this;
    std::vector<std::shared_ptr<detail::InputHandle>> inputs;
    std::vector<std::shared_ptr<MessageQueue>> queues;
    std::shared_ptr<node::internal::XLinkOutBridge> bridge;
    {
        // The two mutexes are taken one after the other and not nested: with a = b on one thread
        // and b = a on another, nesting would let each hold the mutex the other waits for.
        std::lock_guard lock(other.linksMutex);
        inputs = other.connectedInputs;
        queues = other.queueConnections;
        bridge = other.xlinkBridge;
    }
    type = other.type;
    name = other.name;
    group = other.group;
    possibleDatatypes = other.possibleDatatypes;
    pipelineEventDispatcher = other.pipelineEventDispatcher;
    dispatcherOwner = other.dispatcherOwner;
    std::lock_guard lock(linksMutex);
    // After the swaps the locals hold the old links. They were declared before the lock, so they
    // are destroyed after it, and the last reference to a queue or bridge goes with the mutex
    // already free.
    connectedInputs.swap(inputs);
    queueConnections.swap(queues);
    xlinkBridge.swap(bridge);
    return *this;
}

Node::Output::~Output() {
    {
        // The exclusive lock waits for readers that hold the handle shared, such as isConnected,
        // and once the pointer is null later ones skip this output. Inputs may keep the handle
        // long after the output is gone.
        std::unique_lock lock(handle->mutex);
        handle->output = nullptr;
    }
    // parent is a reference, so after the node's end it may not be touched, not even to
    // unregister.
    if(registered && !parentGone) parent.removeOutputRef(this);
}

namespace {
[[noreturn]] void throwParentGone(const char* kind, const std::string& name) {
    throw std::runtime_error(fmt::format("The node of {} '{}' no longer exists", kind, name));
}
}  // namespace

Node& Node::Output::getParent() {
    if(parentGone) throwParentGone("output", name);
    return parent;
}

const Node& Node::Output::getParent() const {
    if(parentGone) throwParentGone("output", name);
    return parent;
}

std::vector<Node::DatatypeHierarchy> Node::Output::getPossibleDatatypes() const {
    const std::lock_guard guard(settingsMutex);
    return possibleDatatypes;
}

void Node::Output::setPossibleDatatypes(std::vector<DatatypeHierarchy> types) {
    const std::lock_guard guard(settingsMutex);
    // Swapped and not assigned: the old types land in the parameter, which outlives the guard, so
    // they are freed after the mutex is released. The name and group setters work the same way.
    possibleDatatypes.swap(types);
}

std::string Node::Output::getName() const {
    const std::lock_guard guard(settingsMutex);
    return name;
}

void Node::Output::setName(std::string newName) {
    const std::lock_guard guard(settingsMutex);
    name.swap(newName);
}

std::string Node::Output::getGroup() const {
    const std::lock_guard guard(settingsMutex);
    return group;
}

void Node::Output::setGroup(std::string newGroup) {
    const std::lock_guard guard(settingsMutex);
    group.swap(newGroup);
}

bool Node::Output::isSamePipeline(const Input& in) const {
    requireParent(*this);
    requireParent(in);
    std::shared_ptr<PipelineImpl> mine;
    std::shared_ptr<PipelineImpl> theirs;
    {
        // Each mutex is released before the next is taken. When a node is linked to itself, both
        // sides have the same mutex, and nested locking would take it twice.
        std::lock_guard lock(parent.pipelineMutex);
        mine = parent.parentPipeline.lock();
    }
    {
        std::lock_guard lock(in.parent.pipelineMutex);
        theirs = in.parent.parentPipeline.lock();
    }
    // Two nodes that are both in no pipeline yield two null pointers, which compare equal, so they
    // can be linked before they are added.
    return mine == theirs;
}

// One matching pair is enough, and an empty list on either side matches nothing. Descendants count
// on the input's side only: an input taking a base type with its descendants accepts an output of
// a derived type, whereas an output declared with the base type does not fit an input that takes
// just the derived one.
bool Node::Output::canConnect(const Input& in) const {
    for(const auto& produced : possibleDatatypes) {
        for(const auto& accepted : in.possibleDatatypes) {
            if(produced.datatype == accepted.datatype) return true;
            if(accepted.descendants && isDatatypeSubclassOf(accepted.datatype, produced.datatype)) return true;
        }
    }
    return false;
}

std::shared_ptr<MessageQueue> Node::Output::createOutputQueue(unsigned int maxSize, bool blocking) {
    auto queue = std::make_shared<MessageQueue>(name, maxSize, blocking);
    // The check holds the control weakly and the node's name and id by value, so a queue kept by a
    // receiver neither prolongs the control's life nor touches a destroyed node. An empty string
    // from it means there is nothing to explain.
    if(const auto control = parent.getPipelineControl()) {
        // A receiver that waits long on a pipeline nobody started hears why nothing comes.
        queue->setFeedCheck([control = std::weak_ptr(control), node = fmt::format("Node '{}' (id {})", parent.getName(), parent.id)] {
            const auto running = control.lock();
            if(!running || running->wasStarted()) return std::string();
            return fmt::format("the pipeline of {} was never started: nothing is sent before its start()", node);
        });
    }
    Output* delegate = nullptr;
    std::shared_ptr<Node> delegateNode;
    {
        // The queue is added and the delegate read under one lock, so a concurrent setRoute falls
        // wholly before or after both. delegateNode keeps the delegate's node alive once this lock
        // is released.
        std::lock_guard lock(linksMutex);
        queueConnections.push_back(queue);
        delegate = queueDelegate;
        delegateNode = delegateOwner;
    }
    if(delegate != nullptr) {
        // Host queues of a routed output are served by its bridge on the host side.
        std::lock_guard lock(delegate->linksMutex);
        delegate->routeQueues.push_back(queue);
    }
    return queue;
}

// Diverts sending to the given inputs and queues while connectedInputs and queueConnections stay
// as they are, so the reported connections do not change and clearRoute restores plain sending.
// Inputs are kept by handle, which lets one be destroyed while the route still lists it.
void Node::Output::setRoute(const std::vector<Input*>& inputs,
                            std::vector<std::shared_ptr<MessageQueue>> queues,
                            Output* delegate,
                            std::shared_ptr<Node> owner) {
    std::vector<std::shared_ptr<detail::InputHandle>> handles;
    handles.reserve(inputs.size());
    for(Input* input : inputs) handles.push_back(input->handle);
    std::lock_guard lock(linksMutex);
    routed = true;
    routeInputs = std::move(handles);
    routeQueues = std::move(queues);
    queueDelegate = delegate;
    delegateOwner = std::move(owner);
}

void Node::Output::clearRoute() {
    // The delegate's owner is taken out under the mutex and let go of after it: if this was the
    // last reference, the node is destroyed here, with linksMutex free.
    std::shared_ptr<Node> owner;
    {
        std::lock_guard lock(linksMutex);
        routed = false;
        routeInputs.clear();
        routeQueues.clear();
        queueDelegate = nullptr;
        owner.swap(delegateOwner);
    }
}

bool Node::Output::isRouted() const {
    std::lock_guard lock(linksMutex);
    return routed;
}

std::vector<std::shared_ptr<MessageQueue>> Node::Output::getQueueConnections() const {
    std::lock_guard lock(linksMutex);
    return queueConnections;
}

// The checks throw before anything changes. The link is then entered on both sides, here as the
// input's handle and there as this output's, under one mutex at a time, so for a moment the output
// knows of the link and the input does not yet.
void Node::Output::link(Input& in) {
    if(!isSamePipeline(in)) {
        throw std::invalid_argument(fmt::format("Cannot link output '{}' of node '{}' to input '{}' of node '{}': the nodes are in different pipelines",
                                                name,
                                                parent.getName(),
                                                in.getName(),
                                                in.parent.getName()));
    }
    if(!canConnect(in)) {
        throw std::invalid_argument(fmt::format(
            "Cannot link output '{}' of node '{}' to input '{}' of node '{}': incompatible message types (output produces {}, input accepts {})",
            name,
            parent.getName(),
            in.getName(),
            in.parent.getName(),
            describeTypes(possibleDatatypes),
            describeTypes(in.possibleDatatypes)));
    }
    {
        std::lock_guard lock(linksMutex);
        for(const auto& existing : connectedInputs) {
            // Handles are compared by identity. Each input object has its own, so linking the same
            // input again is refused, while two inputs of the same name are not confused.
            if(existing == in.handle) {
                throw std::invalid_argument(fmt::format("Output '{}' of node '{}' is already linked to input '{}' of node '{}'",
                                                        name,
                                                        parent.getName(),
                                                        in.getName(),
                                                        in.parent.getName()));
            }
        }
        connectedInputs.push_back(in.handle);
    }
    std::lock_guard lock(in.linksMutex);
    in.connectedOutputs.push_back(handle);
}

void Node::Output::unlink(Input& in) {
    bool found = false;
    {
        std::lock_guard lock(linksMutex);
        // The output's list decides whether the link exists, and the input's side is changed only
        // after the entry was found here. Unlike link, this works for endpoints whose node is
        // gone, which is why the message asks hasParent before it names a node.
        auto it = std::find(connectedInputs.begin(), connectedInputs.end(), in.handle);
        if(it != connectedInputs.end()) {
            connectedInputs.erase(it);
            found = true;
        }
    }
    if(!found) {
        throw std::invalid_argument(fmt::format("Output '{}' of node '{}' is not linked to input '{}' of node '{}'",
                                                name,
                                                hasParent() ? parent.getName() : "?",
                                                in.getName(),
                                                in.hasParent() ? in.parent.getName() : "?"));
    }
    std::lock_guard lock(in.linksMutex);
    std::erase(in.connectedOutputs, handle);
}

// Returns copies, so senders walk the lists without linksMutex, and link, unlink or setRoute can
// go on meanwhile. A send already under way keeps to the targets it started with.
Node::Output::Targets Node::Output::targets() const {
    std::lock_guard lock(linksMutex);
    return routed ? Targets{routeInputs, routeQueues} : Targets{connectedInputs, queueConnections};
}

void Node::Output::send(const std::shared_ptr<ADatatype>& msg) {
    send(msg, std::function<void()>());
}

void Node::Output::send(const std::shared_ptr<ADatatype>& msg, const std::function<void()>& betweenSlices) {
    // The first pass hands the message to the targets that take it at once; finish then waits for
    // the rest, starting at the one that refused. Both passes share the position kept in Sending,
    // so a target that took the message does not get it twice.
    auto sending = beginSend(msg);
    if(!sending.tryAll()) sending.finish(betweenSlices);
}

// For callers that drive the two passes themselves: tryAll can be called again after it returned
// false, and continues where it stopped.
Node::Output::Sending Node::Output::beginSend(const std::shared_ptr<ADatatype>& msg) {
    if(!msg) throw std::invalid_argument("Output::send: the message is empty");
    return Sending(*this, msg);
}

Node::Output::Sending::Sending(Output& output, std::shared_ptr<ADatatype> message) : msg(std::move(message)) {
    auto* dispatcher = output.pipelineEventDispatcher;
    // Read relaxed because the flag just switches reporting on or off; a send that misses a fresh
    // change lacks or adds one event at most.
    if(dispatcher != nullptr && dispatcher->sendEvents.load(std::memory_order_relaxed)) {
        // Ends (reports) when the send is over.
        event = std::static_pointer_cast<void>(
            std::make_shared<utility::PipelineEventDispatcherInterface::BlockPipelineEvent>(dispatcher->blockEvent(PipelineEvent::Type::OUTPUT, output.name)));
    }
    // The targets are fixed here for the whole send, and next counts through them as one row,
    // inputs first and then queues. With two inputs and one queue, 0 and 1 are the inputs and 2 is
    // queues[2 - 2].
    auto [linkedInputs, linkedQueues] = output.targets();
    inputs = std::move(linkedInputs);
    queues = std::move(linkedQueues);
}

bool Node::Output::Sending::tryAll() {
    const std::size_t total = inputs.size() + queues.size();
    for(; next < total; ++next) {
        if(next < inputs.size()) {
            auto& target = inputs[next];
            // Held shared for as long as the input is in use, so ~Input cannot clear the pointer
            // and go on meanwhile. A null pointer means the input is gone, and it counts as
            // served.
            std::shared_lock lock(target->mutex);
            if(target->input != nullptr && !target->input->send(msg, std::chrono::milliseconds(0))) return false;
        } else if(!queues[next - inputs.size()]->send(msg, std::chrono::milliseconds(0))) {
            return false;
        }
    }
    return true;
}

void Node::Output::Sending::finish(const std::function<void()>& betweenSlices) {
    // Waiting for room, also between the slices of a sliced send.
    const QueueActivity::Waiting waiting;
    const std::size_t total = inputs.size() + queues.size();
    for(; next < total; ++next) {
        if(next < inputs.size()) {
            auto& target = inputs[next];
            // This lock may be held through a long wait for room. An input being destroyed closes
            // its queue before it asks for the handle exclusively, which ends that wait.
            std::shared_lock lock(target->mutex);
            if(target->input != nullptr) target->input->sendInSlices(msg, betweenSlices);
        } else {
            queues[next - inputs.size()]->sendInSlices(msg, betweenSlices);
        }
    }
}

bool Node::Output::trySend(const std::shared_ptr<ADatatype>& msg) {
    if(!msg) throw std::invalid_argument("Output::trySend: the message is empty");
    const auto [inputs, queues] = targets();
    bool all = true;
    for(const auto& target : inputs) {
        std::shared_lock lock(target->mutex);
        // The call stands before "&& all" so that it runs even after an earlier refusal; the other
        // way round, one full target would keep the message from those behind it. Targets that
        // refuse are not tried again.
        if(target->input != nullptr) all = target->input->trySend(msg) && all;
    }
    for(const auto& queue : queues) all = queue->trySend(msg) && all;
    return all;
}

// Reports the plain links, whether the output is routed or not. The pointers are raw and the
// handles are unlocked again on return, so the caller has to make sure the inputs stay alive while
// it uses them.
std::vector<Node::Input*> Node::Output::getConnectedInputs() const {
    std::vector<std::shared_ptr<detail::InputHandle>> inputs;
    {
        std::lock_guard lock(linksMutex);
        inputs = connectedInputs;
    }
    std::vector<Input*> result;
    for(const auto& target : inputs) {
        std::shared_lock lock(target->mutex);
        if(target->input != nullptr) result.push_back(target->input);
    }
    return result;
}

void Node::Output::closeQueues(const std::string& note) {
    // Routed, the output closes only the queues it sends to: those a bridge serves are the bridge's to close when it
    // stops, after what it carries has arrived. Without a note of the caller's, each queue's says why the pipeline
    // stopped.
    const auto control = note.empty() ? parent.getPipelineControl() : nullptr;
    for(const auto& queue : targets().queues) queue->close(control ? control->closeNote(queue->getName()) : note);
}

std::shared_ptr<node::internal::XLinkOutBridge> Node::Output::getXLinkBridge() const {
    std::lock_guard lock(linksMutex);
    return xlinkBridge;
}

void Node::Output::setXLinkBridge(std::shared_ptr<node::internal::XLinkOutBridge> bridge) {
    std::lock_guard lock(linksMutex);
    xlinkBridge = std::move(bridge);
}

// ---------------------------------------------------------------------------
// Input

Node::Input::Input(Node& parent, InputDescription description, bool registerWithParent)
    : MessageQueue(description.name.empty() ? parent.createUniqueInputName() : std::move(description.name),
                   checkedQueueSize(description.queueSize),
                   description.blocking,
                   parent.pipelineEventDispatcher),
      parent(parent),
      waitForMessage(description.waitForMessage),
      group(description.group),
      possibleDatatypes(std::move(description.types)),
      handle(std::make_shared<detail::InputHandle>(this)),
      dispatcherOwner(parent.shareEventDispatcher()) {
    // Unlike an output, an input has its name before it is registered, because the MessageQueue
    // base takes it on construction.
    if(registerWithParent) {
        parent.setInputRefs(this);
        registered = true;
    }
}

// The copy starts without connected outputs: those hold the handle of the other input and would
// not send here. The bridge is shared, and the handle is a new one that points at the copy.
Node::Input::Input(const Input& other)
    : MessageQueue(other),
      parent(other.parent),
      waitForMessage(other.waitForMessage),
      group(other.group),
      type(other.type),
      possibleDatatypes(other.possibleDatatypes),
      handle(std::make_shared<detail::InputHandle>(this)),
      reusePreviousMessage(other.reusePreviousMessage.load()),
      dispatcherOwner(other.dispatcherOwner),
      parentGone(other.parentGone.load()) {
    std::lock_guard lock(other.linksMutex);
    xlinkBridge = other.xlinkBridge;
}

Node::Input& Node::Input::operator=(const Input& other) {
    if(this == &other) return *this;
    // The links, the handle and the bridge are left alone, so outputs linked to this input go on
    // sending to it after the assignment.
    MessageQueue::operator=(other);
    waitForMessage = other.waitForMessage;
    group = other.group;
    type = other.type;
    possibleDatatypes = other.possibleDatatypes;
    reusePreviousMessage = other.reusePreviousMessage.load();
    dispatcherOwner = other.dispatcherOwner;
    return *this;
}

Node::Input::~Input() {
    // Closed first: a sender blocked on this input lets go of the handle.
    close();
    {
        // Waits until no sender holds the handle shared. From then on senders find null and skip
        // this input, even if their list of targets still names the handle.
        std::unique_lock lock(handle->mutex);
        handle->input = nullptr;
    }
    if(registered && !parentGone) parent.removeInputRef(this);
}

Node& Node::Input::getParent() {
    if(parentGone) throwParentGone("input", getName());
    return parent;
}

const Node& Node::Input::getParent() const {
    if(parentGone) throwParentGone("input", getName());
    return parent;
}

std::string Node::Input::getGroup() const {
    const std::lock_guard guard(settingsMutex);
    return group;
}

void Node::Input::setGroup(std::string newGroup) {
    const std::lock_guard guard(settingsMutex);
    group.swap(newGroup);
}

bool Node::Input::isConnected() const {
    std::lock_guard lock(linksMutex);
    for(const auto& source : connectedOutputs) {
        // The order here is linksMutex first, then a handle's mutex. Code that holds a handle's
        // mutex exclusively must therefore not ask for an input's linksMutex.
        std::shared_lock handleLock(source->mutex);
        // A destroyed output leaves its handle in the list, so the list's size alone does not tell
        // whether the input is connected.
        if(source->output != nullptr) return true;
    }
    return false;
}

std::vector<Node::DatatypeHierarchy> Node::Input::getPossibleDatatypes() const {
    const std::lock_guard guard(settingsMutex);
    return possibleDatatypes;
}

void Node::Input::setPossibleDatatypes(std::vector<DatatypeHierarchy> types) {
    const std::lock_guard guard(settingsMutex);
    possibleDatatypes.swap(types);
}

void Node::Input::setWaitForMessage(bool value) {
    const std::lock_guard guard(settingsMutex);
    waitForMessage = value;
}

bool Node::Input::getWaitForMessage() const {
    const std::lock_guard guard(settingsMutex);
    return waitForMessage;
}

void Node::Input::setReusePreviousMessage(bool value) {
    // An atomic, so it needs no settingsMutex, unlike waitForMessage.
    reusePreviousMessage = value;
}

bool Node::Input::getReusePreviousMessage() const {
    return reusePreviousMessage;
}

std::shared_ptr<InputQueue> Node::Input::createInputQueue(unsigned int maxSize, bool blocking) {
    requireParent(*this);
    std::shared_ptr<PipelineImpl> pipeline;
    {
        std::lock_guard lock(parent.pipelineMutex);
        pipeline = parent.parentPipeline.lock();
    }
    if(!pipeline) {
        throw std::runtime_error(
            fmt::format("Cannot create an input queue for input '{}': node '{}' is not part of a pipeline", getName(), parent.getName()));
    }
    auto queue = std::make_shared<InputQueue>(maxSize, blocking);
    // Added before it is linked, since link refuses nodes of different pipelines. The pipeline
    // keeps it as an internal node, which getAllNodes and the serialised form leave out.
    pipeline->addInternalNode(queue->getNode());
    // The queue carries whatever this input accepts.
    queue->getNodeOutput().setPossibleDatatypes(possibleDatatypes);
    // The types must be in place by now, because link checks them against this input's.
    queue->getNodeOutput().link(*this);
    return queue;
}

std::shared_ptr<node::internal::XLinkInBridge> Node::Input::getXLinkBridge() const {
    std::lock_guard lock(linksMutex);
    return xlinkBridge;
}

void Node::Input::setXLinkBridge(std::shared_ptr<node::internal::XLinkInBridge> bridge) {
    std::lock_guard lock(linksMutex);
    xlinkBridge = std::move(bridge);
}

std::vector<Node::Output*> Node::Input::getConnectedOutputs() const {
    std::lock_guard lock(linksMutex);
    std::vector<Output*> result;
    for(const auto& source : connectedOutputs) {
        std::shared_lock handleLock(source->mutex);
        if(source->output != nullptr) result.push_back(source->output);
    }
    return result;
}

// Follows the links one step back. Outputs whose node is gone, host nodes and device nodes without
// a device are passed over. Several outputs of one device are fine, while two different devices
// throw. The result is null when no source has a device.
std::shared_ptr<Device> Node::Input::getSourceDevice() const {
    requireParent(*this);
    std::shared_ptr<Device> found;
    for(const Output* source : getConnectedOutputs()) {
        if(!source->hasParent()) continue;
        const auto* deviceNode = dynamic_cast<const DeviceNode*>(&source->getParent());
        std::shared_ptr<Device> device = deviceNode != nullptr ? deviceNode->getDevice() : nullptr;
        if(!device) continue;
        if(found && found != device) {
            throw std::runtime_error(fmt::format("Cannot resolve the source device of input '{}': it is connected to more than one device", getName()));
        }
        found = device;
    }
    return found;
}

// ---------------------------------------------------------------------------
// Maps

template <class Endpoint>
Node::EndpointMap<Endpoint>::EndpointMap(Node& parent, std::string name, Description defaultDescription, bool registerWithParent)
    : parent(parent), defaultDescription(std::move(defaultDescription)), name(std::move(name)), registered(registerWithParent) {
    // The map registers itself in place of its endpoints, which are created later and
    // unregistered.
    if(!registered) return;
    if constexpr(std::is_same_v<Endpoint, Input>) {
        parent.setInputMapRefs(this);
    } else {
        parent.setOutputMapRefs(this);
    }
}

template <class Endpoint>
Node::EndpointMap<Endpoint>::~EndpointMap() {
    if(registered) {
        if constexpr(std::is_same_v<Endpoint, Input>) {
            parent.removeInputMapRef(this);
        } else {
            parent.removeOutputMapRef(this);
        }
    }
    // The map's own reference counts as one, so a count above one means somebody else still holds
    // the endpoint. It may outlive the node then, and the flag makes getParent throw and keeps the
    // endpoint's destructor away from the node.
    for(auto& [key, endpoint] : endpoints) {
        if(endpoint.use_count() > 1) endpoint->parentGone = true;
    }
}

template <class Endpoint>
std::shared_ptr<Endpoint> Node::EndpointMap<Endpoint>::share(const Key& key) {
    std::lock_guard lock(mutex);
    // Lookup and creation happen under one lock, so two threads asking for the same key get the
    // same endpoint. A new one starts from the default description with group and name taken from
    // the key: {"cams", "left"} makes the endpoint left of the group cams.
    auto& entry = endpoints[key];
    if(!entry) {
        Description description = defaultDescription;
        description.group = key.first;
        description.name = key.second;
        entry = std::make_shared<Endpoint>(parent, std::move(description), false);
    }
    return entry;
}

template <class Endpoint>
Endpoint& Node::EndpointMap<Endpoint>::operator[](const std::string& endpointName) {
    // The map's own name serves as the group, so asking a map called cams for left finds the entry
    // {"cams", "left"}.
    return *share({name, endpointName});
}

template <class Endpoint>
Endpoint& Node::EndpointMap<Endpoint>::operator[](Key key) {
    return *share(key);
}

template <class Endpoint>
bool Node::EndpointMap<Endpoint>::has(const Key& key) const {
    // Looks without creating, unlike operator[].
    std::lock_guard lock(mutex);
    return endpoints.count(key) != 0;
}

template <class Endpoint>
bool Node::EndpointMap<Endpoint>::erase(const Key& key) {
    std::shared_ptr<Endpoint> removed;
    {
        std::lock_guard lock(mutex);
        auto it = endpoints.find(key);
        if(it == endpoints.end()) return false;
        // Moved out first, so that erasing the entry does not destroy the endpoint under the
        // mutex. If others share the endpoint, it lives on without the map.
        removed = std::move(it->second);
        endpoints.erase(it);
    }
    // Released outside the mutex (closing an input wakes its waiters).
    return true;
}

template <class Endpoint>
void Node::EndpointMap<Endpoint>::set(const Key& key, const Endpoint& value) {
    std::shared_ptr<Endpoint> existing;
    {
        std::lock_guard lock(mutex);
        auto it = endpoints.find(key);
        if(it != endpoints.end()) existing = it->second;
    }
    // An existing endpoint is assigned in place and not replaced, so references from operator[]
    // and links through its handle stay valid. The assignment runs with the map's mutex free.
    if(existing) {
        *existing = value;
        return;
    }
    auto copy = std::make_shared<Endpoint>(value);
    std::lock_guard lock(mutex);
    endpoints[key] = std::move(copy);
}

template <class Endpoint>
std::size_t Node::EndpointMap<Endpoint>::size() const {
    std::lock_guard lock(mutex);
    return endpoints.size();
}

template <class Endpoint>
std::vector<std::pair<typename Node::EndpointMap<Endpoint>::Key, std::shared_ptr<Endpoint>>> Node::EndpointMap<Endpoint>::entries() const {
    std::lock_guard lock(mutex);
    // A copy whose shared pointers keep the endpoints alive, so callers can walk it while others
    // add or erase entries.
    return {endpoints.begin(), endpoints.end()};
}

template <class Endpoint>
std::map<std::string, std::shared_ptr<Device>> Node::EndpointMap<Endpoint>::getSourceDevices() const
    requires std::is_same_v<Endpoint, Input>
{
    std::map<std::string, std::shared_ptr<Device>> devices;
    for(const auto& [key, input] : entries()) {
        // The key {"cams", "left"} becomes "cams/left", and an entry without a group keeps its
        // bare name. Inputs with no device behind them are listed too, with a null device.
        const std::string id = key.first.empty() ? key.second : key.first + "/" + key.second;
        devices[id] = input->getSourceDevice();
    }
    return devices;
}

// The member templates are defined here and not in a header, so the two kinds in use are
// instantiated here for other sources to link against.
template class Node::EndpointMap<Node::Input>;
template class Node::EndpointMap<Node::Output>;

}  // namespace vnt
