#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "vantrel/messages/DatatypeEnum.hpp"
#include "vantrel/messages/MessageQueue.hpp"
#include "vantrel/pipeline/AssetManager.hpp"

namespace vnt {

class Capability;
class Device;
class Pipeline;
class PipelineImpl;
class InputQueue;

namespace node {
namespace internal {
struct XLinkInBridge;
struct XLinkOutBridge;
}  // namespace internal
}  // namespace node

namespace utility {
class PipelineEventDispatcherInterface;
class PipelineEventDispatcher;
}  // namespace utility

namespace detail {
struct PipelineControl;
struct InputHandle;
struct OutputHandle;
}  // namespace detail

/**
 * Abstract Node
 *
 * A node of a pipeline: it has inputs (queues messages arrive in) and outputs
 * (senders that deliver to every input linked to them), possibly maps of
 * inputs and outputs reached by name, and subnodes. A node joins a pipeline
 * when it is added; it then gets its id.
 */
class Node {
   public:
    /// Node identificator. Unique for every node on a single Pipeline
    using Id = std::int64_t;

    /// A message type an input accepts or an output produces, with or without its descendants.
    struct DatatypeHierarchy {
        DatatypeHierarchy(DatatypeEnum datatype, bool descendants) : datatype(datatype), descendants(descendants) {}
        DatatypeEnum datatype;
        bool descendants;
        bool operator==(const DatatypeHierarchy& other) const = default;
    };

    /// What an input is built from.
    struct InputDescription {
        std::string name;
        std::string group;
        bool blocking = true;
        std::int32_t queueSize = 3;
        std::vector<DatatypeHierarchy> types{{DatatypeEnum::Buffer, true}};
        bool waitForMessage = false;
    };

    /// What an output is built from.
    struct OutputDescription {
        std::string name;
        std::string group;
        std::vector<DatatypeHierarchy> types{{DatatypeEnum::Buffer, true}};
    };

    /// Connection between an Input and Output
    struct Connection {
        Id outputId = -1;
        std::string outputName;
        std::string outputGroup;
        Id inputId = -1;
        std::string inputName;
        std::string inputGroup;
        bool operator==(const Connection& other) const = default;
    };

    class Input;
    class Output;
    template <class Endpoint>
    class EndpointMap;
    using InputMap = EndpointMap<Input>;
    using OutputMap = EndpointMap<Output>;
    template <class T>
    class Subnode;

    // -----------------------------------------------------------------------
    /**
     * A sender owned by a node: every message sent is delivered to each input
     * linked to it and to each host queue made with createOutputQueue.
     */
    class Output {
       public:
        enum class Type : std::int32_t { MSender = 0,
                                         SSender = 1 };

        /// Registers the output with its parent; an empty name gets a unique one (after registration).
        Output(Node& parent, OutputDescription description, bool registerWithParent = true);
        /// A copy names the same parent and delivers to the same inputs and
        /// queues, but is not registered with the parent.
        Output(const Output& other);
        Output& operator=(const Output& other);
        virtual ~Output();

        /// @throws std::runtime_error when the node is gone (an output kept after its node)
        Node& getParent();
        const Node& getParent() const;
        /// Whether the node of this output still exists.
        bool hasParent() const { return !parentGone.load(); }
        /// Get type of the output
        Type getType() const { return type; }
        std::string getName() const;
        void setName(std::string newName);
        std::string getGroup() const;
        void setGroup(std::string newGroup);

        /// The message types this output produces.
        std::vector<DatatypeHierarchy> getPossibleDatatypes() const;
        /// Sets the message types this output produces.
        void setPossibleDatatypes(std::vector<DatatypeHierarchy> types);

        /**
         * Check if this output and given input are on the same pipeline.
         * @see canConnect for checking if connection is possible
         * @returns True if output and input are on the same pipeline
         */
        bool isSamePipeline(const Input& in) const;
        /**
         * Check if connection is possible: some type this output produces is
         * a type the input accepts, or (where the input accepts descendants)
         * derives from one.
         *
         * @param in Input to connect to
         * @returns True if connection is possible, false otherwise
         */
        bool canConnect(const Input& in) const;

        /**
         * Construct and return a shared pointer to an output message queue
         *
         * @param maxSize Maximum size of the output queue
         * @param blocking Whether the output queue should block when full
         * @returns Shared pointer to an output queue
         */
        std::shared_ptr<MessageQueue> createOutputQueue(unsigned int maxSize = 16, bool blocking = false);

        /**
         * Link current output to input.
         *
         * Throws an error if this output cannot be linked to given input,
         * or if they are already linked
         *
         * @param in Input to link to
         */
        void link(Input& in);
        /**
         * Unlink a previously linked connection
         *
         * Throws an error if not linked.
         *
         * @param in Input from which to unlink from
         */
        void unlink(Input& in);

        /**
         * Sends a Message to all connected inputs
         * @param msg Message to send to all connected inputs
         */
        void send(const std::shared_ptr<ADatatype>& msg);
        /**
         * As send(msg), waiting for space in at most 100 ms slices and calling
         * `betweenSlices` after each slice that ended without space; an
         * exception it throws ends the send (the inputs served so far keep the message).
         */
        void send(const std::shared_ptr<ADatatype>& msg, const std::function<void()>& betweenSlices);
        /**
         * One send in progress, in two phases: first to every target that has
         * room (never waiting), then, for targets that were full, waiting for
         * room. Lets a caller hold a lock (an interpreter's) for the first
         * phase and release it only when a wait is needed.
         */
        class Sending {
           public:
            /// Delivers to targets in order until one is full; true when all have the message.
            bool tryAll();
            /// Delivers to the remaining targets, waiting for room in 100 ms slices and calling
            /// `betweenSlices` after each slice without room (its exception ends the send).
            void finish(const std::function<void()>& betweenSlices);

           private:
            friend class Output;
            Sending(Output& output, std::shared_ptr<ADatatype> msg);
            std::shared_ptr<ADatatype> msg;
            std::vector<std::shared_ptr<detail::InputHandle>> inputs;
            std::vector<std::shared_ptr<MessageQueue>> queues;
            std::size_t next = 0;
            std::shared_ptr<void> event;
        };
        /// Starts a send to all connected inputs (see Sending).
        Sending beginSend(const std::shared_ptr<ADatatype>& msg);

        /**
         * Try sending a message to all connected inputs
         * @param msg Message to send to all connected inputs
         * @returns True if ALL connected inputs got the message, false otherwise
         */
        bool trySend(const std::shared_ptr<ADatatype>& msg);

        /// The inputs this output delivers to, that still exist.
        std::vector<Input*> getConnectedInputs() const;

        /**
         * Routes sends past the links: once set (by the pipeline, when it
         * carries links of this output across a device boundary over XLink
         * bridges), sends go to `inputs` and `queues` instead of the linked
         * inputs and the host queues. The links stay as they are: they
         * describe the graph. `queueDelegate` (optional, owned by
         * `delegateOwner`) is the bridge output that now serves this output's
         * host queues; queues made later are handed to it as well.
         */
        void setRoute(const std::vector<Input*>& inputs,
                      std::vector<std::shared_ptr<MessageQueue>> queues,
                      Output* queueDelegate = nullptr,
                      std::shared_ptr<Node> delegateOwner = nullptr);
        /// Sends go to the links again.
        void clearRoute();
        /// Whether a route is set.
        bool isRouted() const;
        /// The host queues made with createOutputQueue.
        std::vector<std::shared_ptr<MessageQueue>> getQueueConnections() const;
        /// Closes the host queues made with createOutputQueue; `note` (when not empty) says why (MessageQueue::close).
        void closeQueues(const std::string& note = {});

        /**
         * Get the XLink bridge of this output (set when the pipeline is built)
         * @returns The bridge, or nullptr when the output is not bridged
         */
        std::shared_ptr<node::internal::XLinkOutBridge> getXLinkBridge() const;
        void setXLinkBridge(std::shared_ptr<node::internal::XLinkOutBridge> bridge);

        Node& parent;
        Type type = Type::MSender;
        std::string name;
        std::string group;
        std::vector<DatatypeHierarchy> possibleDatatypes;
        utility::PipelineEventDispatcherInterface* pipelineEventDispatcher = nullptr;

       private:
        friend class Input;
        friend class Node;
        template <class>
        friend class EndpointMap;
        /// Where a send goes now: the route when one is set, else the links (copied under linksMutex).
        struct Targets {
            std::vector<std::shared_ptr<detail::InputHandle>> inputs;
            std::vector<std::shared_ptr<MessageQueue>> queues;
        };
        Targets targets() const;

        mutable std::mutex linksMutex;
        // Guards name, group and possibleDatatypes against callers on other threads.
        mutable std::mutex settingsMutex;
        std::vector<std::shared_ptr<detail::InputHandle>> connectedInputs;
        std::vector<std::shared_ptr<MessageQueue>> queueConnections;
        std::shared_ptr<node::internal::XLinkOutBridge> xlinkBridge;
        bool routed = false;
        std::vector<std::shared_ptr<detail::InputHandle>> routeInputs;
        std::vector<std::shared_ptr<MessageQueue>> routeQueues;
        Output* queueDelegate = nullptr;
        std::shared_ptr<Node> delegateOwner;
        std::shared_ptr<detail::OutputHandle> handle;
        std::shared_ptr<utility::PipelineEventDispatcherInterface> dispatcherOwner;
        std::atomic<bool> parentGone{false};
        bool registered = false;
    };

    // -----------------------------------------------------------------------
    /// A queue owned by a node, where the messages sent by linked outputs arrive.
    class Input : public MessageQueue {
       public:
        enum class Type : std::int32_t { SReceiver = 0,
                                         MReceiver = 1 };

        /// Registers the input with its parent (last); an empty name gets a unique one first.
        Input(Node& parent, InputDescription description, bool registerWithParent = true);
        /// A copy: the same settings and the same stored messages (shared), the
        /// same parent, not registered with the parent and not linked.
        Input(const Input& other);
        /// Takes over `other`'s queue state and settings; this input stays where it is (links, registration).
        Input& operator=(const Input& other);
        ~Input() override;

        /// @throws std::runtime_error when the node is gone (an input kept after its node)
        Node& getParent();
        const Node& getParent() const;
        /// Whether the node of this input still exists.
        bool hasParent() const { return !parentGone.load(); }
        /// Get group of the input
        std::string getGroup() const;
        /// Set group name for this input
        void setGroup(std::string group);
        Type getType() const { return type; }

        /**
         * Check if this input is connected
         * @returns True if connected, false otherwise
         */
        bool isConnected() const;

        /// Get possible datatypes that can be received
        std::vector<DatatypeHierarchy> getPossibleDatatypes() const;
        /// Set possible datatypes that can be received
        void setPossibleDatatypes(std::vector<DatatypeHierarchy> types);

        /**
         * Set whether or not this input waits for a message before the node runs
         * @param waitForMessage Whether to wait for message to arrive to this input
         */
        void setWaitForMessage(bool waitForMessage);
        /// Get whether or not this input waits for a message before the node runs
        bool getWaitForMessage() const;
        /**
         * Equivalent to setWaitForMessage but with inverted logic.
         */
        void setReusePreviousMessage(bool reusePreviousMessage);
        /**
         * Equivalent to getWaitForMessage but with inverted logic.
         */
        bool getReusePreviousMessage() const;

        /**
         * Create an shared pointer to an input queue that can be used to send messages to this input from onhost
         *
         * @param maxSize Maximum size of the input queue
         * @param blocking Whether the input queue should block when full
         * @returns std::shared_ptr<InputQueue>: shared pointer to an input queue
         */
        std::shared_ptr<InputQueue> createInputQueue(unsigned int maxSize = 16, bool blocking = false);

        /**
         * Get the XLink bridge of this input (set when the pipeline is built)
         * @returns The bridge, or nullptr when the input is not bridged
         */
        std::shared_ptr<node::internal::XLinkInBridge> getXLinkBridge() const;
        void setXLinkBridge(std::shared_ptr<node::internal::XLinkInBridge> bridge);
        /**
         * The device that produces this input's data, resolved when the pipeline is built.
         * @returns The device, or nullptr for an input fed from the host
         */
        std::shared_ptr<Device> getSourceDevice() const;

        /// The outputs linked to this input, that still exist.
        std::vector<Output*> getConnectedOutputs() const;

        Node& parent;
        bool waitForMessage = false;
        std::string group;
        Type type = Type::SReceiver;
        std::vector<DatatypeHierarchy> possibleDatatypes;

       private:
        friend class Output;
        friend class Node;
        template <class>
        friend class EndpointMap;
        mutable std::mutex linksMutex;
        // Guards group, possibleDatatypes and waitForMessage against callers on other threads.
        mutable std::mutex settingsMutex;
        std::vector<std::shared_ptr<detail::OutputHandle>> connectedOutputs;
        std::shared_ptr<node::internal::XLinkInBridge> xlinkBridge;
        std::shared_ptr<detail::InputHandle> handle;
        std::atomic<bool> reusePreviousMessage{false};
        std::shared_ptr<utility::PipelineEventDispatcherInterface> dispatcherOwner;
        std::atomic<bool> parentGone{false};
        bool registered = false;
    };

    // -----------------------------------------------------------------------
    /// Hash of a (group, name) key: the two strings' hashes combined by exclusive or.
    struct KeyHash {
        std::size_t operator()(const std::pair<std::string, std::string>& key) const {
            return std::hash<std::string>{}(key.first) ^ std::hash<std::string>{}(key.second);
        }
    };

    /**
     * Inputs (InputMap) or outputs (OutputMap) of a node reached by name. A
     * plain name stands for the key (map name, name). Each entry lives in an
     * allocation of its own, so a reference taken to it stays valid while it
     * is held, even after the entry is removed from the map.
     */
    template <class Endpoint>
    class EndpointMap {
       public:
        using Key = std::pair<std::string, std::string>;
        using Description = std::conditional_t<std::is_same_v<Endpoint, Input>, InputDescription, OutputDescription>;

        /// `registerWithParent` lists the map among the parent's input or output maps.
        EndpointMap(Node& parent, std::string name, Description defaultDescription, bool registerWithParent = true);
        ~EndpointMap();
        EndpointMap(const EndpointMap&) = delete;
        EndpointMap& operator=(const EndpointMap&) = delete;

        /// The entry under (map name, name), made from the default description when absent.
        Endpoint& operator[](const std::string& name);
        /// The entry under `key`, made from the default description when absent.
        Endpoint& operator[](Key key);
        /// Shares the entry under `key`, made when absent.
        std::shared_ptr<Endpoint> share(const Key& key);

        bool has(const Key& key) const;
        /// Removes an entry; false when there was none.
        bool erase(const Key& key);
        /// Copies `value` into the entry under `key` (assigned in place when present, inserted as a copy otherwise).
        void set(const Key& key, const Endpoint& value);
        std::size_t size() const;
        bool empty() const { return size() == 0; }
        /// The entries now in the map, in the map's own order.
        std::vector<std::pair<Key, std::shared_ptr<Endpoint>>> entries() const;

        /**
         * Resolves, at pipeline build, the device that produces the data of
         * each input of the map; nullptr for inputs fed from the host. Inputs
         * created with a group are keyed "<group>/<name>".
         */
        std::map<std::string, std::shared_ptr<Device>> getSourceDevices() const
            requires std::is_same_v<Endpoint, Input>;

        const std::string& getName() const { return name; }

        Node& parent;
        Description defaultDescription;
        const std::string name;

       private:
        mutable std::mutex mutex;
        std::unordered_map<Key, std::shared_ptr<Endpoint>, KeyHash> endpoints;
        bool registered;
    };

    // -----------------------------------------------------------------------
    Node();
    /// Inputs and outputs that outlive the node (held elsewhere) are marked as orphaned.
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    /// The node's name (its kind).
    virtual const char* getName() const = 0;
    /// Starts the node's work (threaded nodes start their thread).
    virtual void start() {}
    /// Waits until the node's work has ended.
    virtual void wait() {}
    /// Stops the node's work and waits for it.
    virtual void stop() {}
    virtual void buildStage1() {}
    virtual void buildStage2() {}
    virtual void buildStage3() {}
    virtual void postBuildStage() {}
    /// Whether the node produces messages without inputs.
    virtual bool isSourceNode() const { return false; }
    /// Whether the node runs on the host.
    virtual bool runOnHost() const { return false; }
    /// Whether the node is one of the library's own kinds.
    virtual bool isBuiltInNode() const { return true; }
    /// Runs once the node is created, before it joins a pipeline.
    virtual void postCreateStage() {}
    /// Called when the pipeline starts the node (on the starting thread).
    virtual void onStart() {}
    /// Called when the pipeline has stopped the node (on the stopping thread).
    virtual void onStop() {}

    /// Id of node. Assigned after being placed on the pipeline
    Id id{-1};
    /// Alias of the node (free text)
    std::string alias;
    /// Receives the node's pipeline events; never null.
    utility::PipelineEventDispatcherInterface* pipelineEventDispatcher = nullptr;
    /// Set by the library to build a node without its subnodes (holders stay empty).
    bool suppressSubnodeCreation = false;

    /// Retrieves reference to node outputs
    Output* getOutputRef(const std::string& name);
    Output* getOutputRef(const std::string& group, const std::string& name);
    /// Retrieves reference to node inputs
    Input* getInputRef(const std::string& name);
    Input* getInputRef(const std::string& group, const std::string& name);
    /// Retrieves reference to specific output map
    OutputMap* getOutputMapRef(const std::string& group);
    /// Retrieves reference to specific input map
    InputMap* getInputMapRef(const std::string& group);

    /// Retrieves all nodes outputs (copies)
    std::vector<Output> getOutputs();
    /// Retrieves all nodes inputs (copies)
    std::vector<Input> getInputs();
    /// Retrieves reference to node outputs
    std::vector<Output*> getOutputRefs();
    std::vector<const Output*> getOutputRefs() const;
    /// Retrieves reference to node inputs
    std::vector<Input*> getInputRefs();
    std::vector<const Input*> getInputRefs() const;
    /// Retrieves reference to node output maps
    std::vector<OutputMap*> getOutputMapRefs();
    /// Retrieves reference to node input maps
    std::vector<InputMap*> getInputMapRefs();

    /// Get the subnodes of this node
    std::vector<std::shared_ptr<Node>> getAllNodes() const;
    /// Add existing node to nodeMap
    void add(std::shared_ptr<Node> node);
    /// Removes a subnode; false when it is none
    bool remove(const std::shared_ptr<Node>& node);

    /// The pipeline this node belongs to
    /// @throws std::runtime_error when the node is in no pipeline
    Pipeline getParentPipeline();
    const Pipeline getParentPipeline() const;
    /// Whether the node belongs to a pipeline
    bool hasParentPipeline() const;

    /// Get node AssetManager as a reference
    AssetManager& getAssetManager() { return assetManager; }
    const AssetManager& getAssetManager() const { return assetManager; }

    /**
     * Stops the pipeline the node belongs to. Returns at once; safe to call
     * from node threads and pipeline tasks. The pipeline's run and wait return
     * only after the stop has completed.
     */
    void stopPipeline();

    /**
     * Asks the node for an output that provides `capability` (for image
     * outputs an ImgFrameCapability); `onHost` lets the node do the last
     * step of the work on the host. Nodes that produce outputs on request
     * override it; the base has none to give.
     * @returns the node's own output, which lives as long as the node
     * @throws std::runtime_error when the node gives no outputs on request
     */
    virtual Output* requestOutput(const Capability& capability, bool onHost);

    /// A new input owned by this node (also when nothing else holds the returned pointer).
    std::shared_ptr<Input> createInput(InputDescription description);
    /// A new output owned by this node (also when nothing else holds the returned pointer).
    std::shared_ptr<Output> createOutput(OutputDescription description);

    std::string createUniqueInputName();
    std::string createUniqueOutputName();
    void setInputRefs(Input* input);
    void setOutputRefs(Output* output);
    void setInputMapRefs(InputMap* map);
    void setOutputMapRefs(OutputMap* map);

    /// The node's dispatcher, shared.
    std::shared_ptr<utility::PipelineEventDispatcherInterface> shareEventDispatcher() const;
    /// The node's own dispatcher (pipeline events and state).
    utility::PipelineEventDispatcher& getEventDispatcher() { return *eventDispatcher; }
    const utility::PipelineEventDispatcher& getEventDispatcher() const { return *eventDispatcher; }

    /**
     * The lock of the node's settings: every call that reads or changes them
     * from outside the node's own thread holds it (the Python bindings take
     * it around each method of a node class). Recursive, so such a call may
     * make another on the same node. A running node reads the copy it took
     * when it started (DeviceNode), never the record being changed.
     */
    std::recursive_mutex& settingsMutex() const { return settingsLock; }

    /**
     * How a thread waits for a settings lock that another thread holds,
     * given the lock to take. Installed once by an embedding whose threads
     * hold a lock of their own while they call in (an interpreter's), so that
     * they let go of it while they wait; without one the thread just waits.
     */
    using SettingsWait = void (*)(std::unique_lock<std::recursive_mutex>& lock);
    static void setSettingsWait(SettingsWait wait);
    /**
     * The settings lock, held while the result lives, waited for through the
     * installed SettingsWait. The one way to take it from outside the node:
     * the bindings around each method, and a group around each change it makes
     * to a subnode's settings (one record, one lock).
     */
    [[nodiscard]] std::unique_lock<std::recursive_mutex> lockSettings() const;
    /**
     * A setting the node's thread reads while other threads may replace it
     * (a shared configuration such as `initialConfig`): the pointer, copied
     * under the settings lock it is replaced under.
     */
    template <class T>
    std::shared_ptr<T> shareSetting(const std::shared_ptr<T>& setting) const {
        const auto lock = lockSettings();
        return setting;
    }

    /// Closes every input and map input of this node, and the host queues of its outputs. When the pipeline
    /// stops because a node failed, the queues carry that failure as their note (MessageQueue::close).
    void closeQueues();
    /// Asks the node to stop without waiting (flags, closed queues). Threaded nodes extend it.
    virtual void requestStop();

   protected:
    /// Shared state of the pipeline this node belongs to (null outside a pipeline).
    std::shared_ptr<detail::PipelineControl> getPipelineControl() const;
    /// Adds a freshly made subnode: device, alias, post-create step.
    void attachSubnode(const std::shared_ptr<Node>& child, const std::string& alias);

    std::vector<const void*> subnodeRefs;

   private:
    friend class PipelineImpl;
    template <class T>
    friend class Subnode;
    friend class Input;
    friend class Output;

    void joinPipeline(const std::weak_ptr<PipelineImpl>& pipeline, const std::shared_ptr<detail::PipelineControl>& control);
    void leavePipeline();
    void removeInputRef(Input* input);
    void removeOutputRef(Output* output);
    void removeInputMapRef(InputMap* map);
    void removeOutputMapRef(OutputMap* map);

    // Shared with the node's endpoints, which may outlive the node.
    std::shared_ptr<utility::PipelineEventDispatcher> eventDispatcher;
    AssetManager assetManager;

    mutable std::mutex refsMutex;
    std::vector<Input*> inputRefs;
    std::vector<Output*> outputRefs;
    std::vector<InputMap*> inputMapRefs;
    std::vector<OutputMap*> outputMapRefs;
    std::vector<std::shared_ptr<Node>> nodeMap;
    std::atomic<int> uniqueInputCounter{0};
    std::atomic<int> uniqueOutputCounter{0};

    mutable std::recursive_mutex settingsLock;

    mutable std::mutex pipelineMutex;
    std::weak_ptr<PipelineImpl> parentPipeline;
    std::shared_ptr<detail::PipelineControl> pipelineControl;

    // Destroyed before the lists above (registered endpoints unregister themselves).
    std::vector<std::shared_ptr<Input>> ownedInputs;
    std::vector<std::shared_ptr<Output>> ownedOutputs;
};

/**
 * A subnode holder: a member of a parent node that makes and owns one child
 * node. The child joins the parent (and the parent's device, where both are
 * device nodes) and runs its post-create step. When the parent suppresses
 * subnode creation the holder stays empty.
 */
template <class T>
class Node::Subnode {
   public:
    Subnode(Node& parent, std::string alias) {
        if(!parent.suppressSubnodeCreation) {
            auto child = std::make_shared<T>();
            parent.attachSubnode(child, alias);
            node = std::move(child);
        }
        parent.subnodeRefs.push_back(this);
    }
    Subnode(const Subnode&) = delete;
    Subnode& operator=(const Subnode&) = delete;

    T& operator*() const { return *node; }
    T* operator->() const { return node.get(); }
    std::shared_ptr<T> get() const { return node; }
    explicit operator bool() const { return static_cast<bool>(node); }

   private:
    std::shared_ptr<T> node;
};

/**
 * Gives a node class its name and its built-in answer: `Derived::NAME` is the
 * name the node reports.
 */
template <class Base, class Derived, bool BuiltIn = true>
class NodeCRTP : public Base {
   public:
    using Base::Base;
    const char* getName() const override { return Derived::NAME; }
    bool isBuiltInNode() const override { return BuiltIn; }
};

}  // namespace vnt
