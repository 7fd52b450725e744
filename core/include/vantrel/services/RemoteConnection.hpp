#pragma once

// A remote viewer's endpoint: a WebSocket server publishing topics, answering
// services and taking key presses, and an optional HTTP server for the viewer
// page. Both listen on 127.0.0.1 unless another address is given.
//
// WebSocket protocol (our own). Text frames are JSON objects with a "type":
//   viewer -> here: {"type": "subscribe"/"unsubscribe", "topics": ["name" | "*", ..]},
//                   {"type": "getPipeline"}, {"type": "key", "key": <int>},
//                   {"type": "service", "id": <int>, "name": "..", "request": <json>}
//   here -> viewer: {"type": "topics", "topics": [{"name", "group"}, ..]} (on connect and on change),
//                   {"type": "pipeline", "pipeline": <json>},
//                   {"type": "message", "topic", "group", "data": <message json>},
//                   {"type": "serviceResponse", "id", "response": <json>} or {.., "error": ".."}
// Binary frames are a 4-byte little-endian header length, a JSON header, then
// the payload:
//   viewer -> here: {"type": "binaryService", "id", "name"} + request bytes
//   here -> viewer: {"type": "image", "topic", "group", "width", "height",
//                    "sequenceNum", "timestamp"} + JPEG, and
//                   {"type": "binaryServiceResponse", "id"} + response bytes
// Frames are published as JPEG, other messages as JSON. A slow viewer loses
// the oldest queued messages rather than holding up a topic. Subscriptions
// name existing topics (other names are ignored; removing a topic ends its
// subscriptions). The viewers of one peer (an IPv4 address, an IPv6 /64) may
// have 4 service requests waiting or running together; more are answered
// with an error, and peers with requests take turns. Connections and
// viewers are capped in all and per peer (RemoteConnectionLimits); a viewer
// that answers no ping within the idle time is disconnected.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "vantrel/pipeline/Node.hpp"

namespace vnt {

class MessageQueue;
class Pipeline;

/// What viewers may hold of a remote connection; the excess is refused.
struct RemoteConnectionLimits {
    /// WebSocket viewers, all peers together and one peer's.
    std::size_t viewers = 32;
    std::size_t viewersPerPeer = 8;
    /// Connections whose request has not been answered yet (the page, an upgrade).
    std::size_t pending = 64;
    std::size_t pendingPerPeer = 16;
    /// Service requests waiting or running, of all the viewers of one peer.
    std::size_t requestsPerPeer = 4;
    /// A viewer that sends nothing, not even the answer to a ping sent halfway, for this long is disconnected.
    std::chrono::milliseconds idleTimeout{60000};
    /// The time a connection has to send its request and take the answer.
    std::chrono::milliseconds requestTimeout{10000};
    /// Accepting pauses this long when the process runs out of descriptors.
    std::chrono::milliseconds acceptPause{250};
};

class RemoteConnection {
   public:
    static constexpr const char* DEFAULT_ADDRESS = "127.0.0.1";
    static constexpr std::uint16_t DEFAULT_WEBSOCKET_PORT = 8765;
    static constexpr std::uint16_t DEFAULT_HTTP_PORT = 8082;
    /// The largest frame a viewer may send.
    static constexpr std::size_t MAX_INCOMING_MESSAGE = 1024 * 1024;

    using JsonService = std::function<nlohmann::json(const nlohmann::json&)>;
    using BinaryService = std::function<std::vector<std::uint8_t>(const std::vector<std::uint8_t>&)>;

    /**
     * Starts the servers (port 0: any free port). An address other than a
     * loopback one is logged as a warning, since viewers anywhere on the
     * network that have the token can then connect.
     *
     * @param allowedHosts Names (besides this machine's own) that a request's Host may give,
     *        such as a name other machines know this one by.
     * @throws std::runtime_error when a port cannot be bound
     */
    explicit RemoteConnection(const std::string& address = DEFAULT_ADDRESS,
                              std::uint16_t webSocketPort = DEFAULT_WEBSOCKET_PORT,
                              bool serveFrontend = true,
                              std::uint16_t httpPort = DEFAULT_HTTP_PORT,
                              const std::vector<std::string>& allowedHosts = {},
                              const RemoteConnectionLimits& limits = {});
    ~RemoteConnection();
    RemoteConnection(const RemoteConnection&) = delete;
    RemoteConnection& operator=(const RemoteConnection&) = delete;

    /**
     * Adds a topic to the remote connection.
     *
     * @param topicName The name of the topic.
     * @param output The output to link to the topic.
     * @param group The group to which the topic belongs.
     * @param useVisualizationIfAvailable Whether to use visualization if available.
     * @throws std::invalid_argument when a topic of that name exists
     */
    void addTopic(const std::string& topicName,
                  Node::Output& output,
                  const std::string& group = "",
                  bool useVisualizationIfAvailable = true);
    /// Adds a topic fed through the returned queue.
    std::shared_ptr<MessageQueue> addTopic(const std::string& topicName,
                                           const std::string& group = "",
                                           unsigned int maxSize = 16,
                                           bool blocking = false,
                                           bool useVisualizationIfAvailable = true);
    /**
     * Removes a topic from the remote connection; its queue is closed.
     *
     * @param topicName The name of the topic to remove.
     * @return True if the topic was successfully removed, false otherwise.
     */
    bool removeTopic(const std::string& topicName);
    /// Registers a pipeline with the remote connection: its description is sent to viewers.
    void registerPipeline(const Pipeline& pipeline);
    /// Registers a service answering JSON requests with JSON.
    void registerService(const std::string& serviceName, JsonService callback);
    /// Registers a service answering byte requests with bytes.
    void registerBinaryService(const std::string& serviceName, BinaryService callback);
    /**
     * Waits for a key event.
     *
     * @param delayMs The delay in milliseconds to wait for a key press (0 or less: until one comes).
     * @return The key code of the pressed key, or -1 when none came in time.
     */
    int waitKey(int delayMs);

    /// The ports actually bound (useful with port 0); the HTTP one is 0 without a front end.
    std::uint16_t getWebSocketPort() const;
    std::uint16_t getHttpPort() const;
    /// The token every request must carry.
    const std::string& getToken() const;
    /// The address to open, token included: the viewer page's, or the WebSocket's without a front end.
    std::string getViewerUrl() const;

    struct Impl;

   private:
    std::shared_ptr<Impl> impl;
};

}  // namespace vnt
