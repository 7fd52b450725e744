#include "vantrel/services/RemoteConnection.hpp"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <thread>

#include <ifaddrs.h>
#include <sys/random.h>
#include <unistd.h>

#include <boost/asio.hpp>
#include <boost/beast.hpp>

#include "services/Frontend.hpp"
#include "services/MessageEncoding.hpp"
#include "services/ViewerList.hpp"
#include "vantrel/core/JsonDepth.hpp"
#include "vantrel/core/Logging.hpp"
#include "vantrel/messages/Buffer.hpp"
#include "vantrel/messages/ImgAnnotations.hpp"
#include "vantrel/messages/MessageQueue.hpp"
#include "vantrel/messages/image/EncodedFrame.hpp"
#include "vantrel/messages/image/ImgFrame.hpp"
#include "vantrel/pipeline/Pipeline.hpp"

namespace vnt {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using json = nlohmann::json;

namespace remote_connection_detail {

/// Stream frames a viewer may have queued before the oldest are dropped.
constexpr std::size_t MAX_QUEUED_FRAMES = 8;
/// Other messages (replies above all) are never dropped: a viewer that lets
/// more of them pile up unread than this is disconnected instead.
constexpr std::size_t MAX_QUEUED_REPLIES = 64;
constexpr std::size_t MAX_QUEUED_REPLY_BYTES = 64 * 1024 * 1024;
constexpr std::size_t MAX_QUEUED_KEYS = 64;
/// Bytes of service requests waiting or running, all viewers together.
constexpr std::size_t MAX_REQUEST_BYTES = 64 * 1024 * 1024;

struct Outgoing {
    bool binary = false;
    std::string payload;
    bool droppable = false;  // a topic's message: a newer one makes up for it
};

std::shared_ptr<const Outgoing> textFrame(const json& value, bool droppable = false) {
    return std::make_shared<const Outgoing>(Outgoing{false, value.dump(-1, ' ', false, json::error_handler_t::replace), droppable});
}

/// A binary frame's start: the header's length and the header; the payload is appended after it.
Outgoing binaryHead(const json& header, bool droppable) {
    const std::string text = header.dump(-1, ' ', false, json::error_handler_t::replace);
    Outgoing out{true, {}, droppable};
    out.payload.resize(4 + text.size());
    const auto length = static_cast<std::uint32_t>(text.size());
    for(int i = 0; i < 4; ++i) out.payload[i] = static_cast<char>((length >> (8 * i)) & 0xFF);
    std::memcpy(out.payload.data() + 4, text.data(), text.size());
    return out;
}

std::shared_ptr<const Outgoing> binaryFrame(const json& header, const std::uint8_t* data, std::size_t size) {
    Outgoing out = binaryHead(header, false);
    out.payload.append(reinterpret_cast<const char*>(data), size);
    return std::make_shared<const Outgoing>(std::move(out));
}

std::string asciiLower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

/// The host part of a Host header ("[::1]:8765" -> "[::1]", "localhost:80" -> "localhost").
std::string hostPart(std::string_view host) {
    if(!host.empty() && host.front() == '[') {
        const auto end = host.find(']');
        return asciiLower(std::string(host.substr(0, end == std::string_view::npos ? host.size() : end + 1)));
    }
    return asciiLower(std::string(host.substr(0, host.find(':'))));
}

void replaceAll(std::string& text, std::string_view marker, const std::string& value) {
    for(auto at = text.find(marker); at != std::string::npos; at = text.find(marker, at + value.size())) text.replace(at, marker.size(), value);
}

/// A host part without the dot that may end a fully qualified name.
std::string hostName(std::string_view host) {
    std::string name = hostPart(host);
    if(!name.empty() && name.back() == '.') name.pop_back();
    return name;
}

/// The address a host part names ("[::1]" or "10.0.0.1"), if it is one.
std::optional<asio::ip::address> literalAddress(std::string_view name) {
    if(name.size() >= 2 && name.front() == '[' && name.back() == ']') name = name.substr(1, name.size() - 2);
    beast::error_code error;
    auto address = asio::ip::make_address(std::string(name), error);
    if(error) return std::nullopt;
    if(address.is_v6() && address.to_v6().is_v4_mapped()) return asio::ip::make_address_v4(asio::ip::v4_mapped, address.to_v6());
    return address;
}

/// Equal addresses; an IPv6 one's scope is left out (a Host never names it).
bool sameAddress(const asio::ip::address& a, const asio::ip::address& b) {
    if(a.is_v6() && b.is_v6()) return a.to_v6().to_bytes() == b.to_v6().to_bytes();
    return a == b;
}

/// Whether one of this machine's interfaces has the address, now (addresses come and go).
bool ownAddress(const asio::ip::address& address) {
    ifaddrs* list = nullptr;
    if(getifaddrs(&list) != 0) return false;
    bool found = false;
    for(const ifaddrs* it = list; it && !found; it = it->ifa_next) {
        if(!it->ifa_addr) continue;
        if(it->ifa_addr->sa_family == AF_INET) {
            const auto* in = reinterpret_cast<const sockaddr_in*>(it->ifa_addr);
            found = sameAddress(address, asio::ip::address_v4(ntohl(in->sin_addr.s_addr)));
        } else if(it->ifa_addr->sa_family == AF_INET6) {
            const auto* in = reinterpret_cast<const sockaddr_in6*>(it->ifa_addr);
            asio::ip::address_v6::bytes_type bytes;
            std::memcpy(bytes.data(), in->sin6_addr.s6_addr, bytes.size());
            found = sameAddress(address, asio::ip::address_v6(bytes));
        }
    }
    freeifaddrs(list);
    return found;
}

/// This machine's host name, lower case ("" when it has none).
std::string machineName() {
    char name[256] = {};
    if(gethostname(name, sizeof(name) - 1) != 0) return {};
    return hostName(name);
}

/// A random token: 24 bytes from the kernel's generator, as hex.
std::string makeToken() {
    std::uint8_t bytes[24];
    std::size_t got = 0;
    while(got < sizeof(bytes)) {
        const auto n = getrandom(bytes + got, sizeof(bytes) - got, 0);
        if(n < 0) {
            if(errno == EINTR) continue;
            throw std::runtime_error(std::string("RemoteConnection cannot make its token: ") + std::strerror(errno));
        }
        got += static_cast<std::size_t>(n);
    }
    static constexpr char digits[] = "0123456789abcdef";
    std::string token;
    for(const auto byte : bytes) {
        token += digits[byte >> 4];
        token += digits[byte & 15];
    }
    return token;
}

/// Compares a token given by a peer with the expected one in a time that does not depend on where they differ.
bool sameToken(std::string_view given, std::string_view expected) {
    unsigned char difference = given.size() == expected.size() ? 0 : 1;
    for(std::size_t i = 0; i < expected.size(); ++i) {
        difference |= static_cast<unsigned char>(expected[i] ^ (i < given.size() ? given[i] : 0));
    }
    return difference == 0;
}

/// The token a request gives: "token=" in its target's query, or an "Authorization: token <t>" (or Bearer) header.
std::string tokenOf(const http::request<http::string_body>& request) {
    const std::string_view target(request.target().data(), request.target().size());
    if(const auto query = target.find('?'); query != std::string_view::npos) {
        std::string_view rest = target.substr(query + 1);
        while(!rest.empty()) {
            const auto end = rest.find('&');
            const std::string_view pair = rest.substr(0, end);
            if(pair.substr(0, 6) == "token=") return std::string(pair.substr(6));
            if(end == std::string_view::npos) break;
            rest = rest.substr(end + 1);
        }
    }
    const auto field = request[http::field::authorization];
    const std::string_view authorization(field.data(), field.size());
    for(const std::string_view scheme : {"token ", "Bearer "}) {
        if(authorization.substr(0, scheme.size()) == scheme) return std::string(authorization.substr(scheme.size()));
    }
    return {};
}

/// Whom a connection counts against: its IPv4 address, or the /64 of an IPv6 one (one host gets a /64 or more).
std::string peerOf(const tcp::endpoint& endpoint) {
    auto address = endpoint.address();
    if(address.is_v6() && address.to_v6().is_v4_mapped()) return asio::ip::make_address_v4(asio::ip::v4_mapped, address.to_v6()).to_string();
    if(address.is_v4() || address.is_loopback()) return address.to_string();
    auto bytes = address.to_v6().to_bytes();
    std::fill(bytes.begin() + 8, bytes.end(), 0);
    return asio::ip::address_v6(bytes).to_string() + "/64";
}

/// The connections and viewers each peer holds, against the limits. Shared
/// with the slots it gives, which may outlive the connection's own state.
class PeerTable : public std::enable_shared_from_this<PeerTable> {
   public:
    enum class Kind { pending,
                      viewer };

    class Slot {
       public:
        Slot(std::shared_ptr<PeerTable> table, std::string peer, Kind kind) : table(std::move(table)), peerName(std::move(peer)), kind(kind) {}
        ~Slot() { table->release(peerName, kind); }
        Slot(const Slot&) = delete;
        Slot& operator=(const Slot&) = delete;
        const std::string& peer() const { return peerName; }

       private:
        std::shared_ptr<PeerTable> table;
        std::string peerName;
        Kind kind;
    };

    explicit PeerTable(const RemoteConnectionLimits& limits) : limits(limits) {}

    /// A slot of `kind` for `peer`; null when the peer, or everyone together, holds as many as allowed.
    std::unique_ptr<Slot> take(const std::string& peer, Kind kind) {
        std::lock_guard<std::mutex> guard(mutex);
        auto& counts = peers[peer];
        const bool viewer = kind == Kind::viewer;
        std::size_t& mine = viewer ? counts.viewers : counts.pending;
        std::size_t& all = viewer ? total.viewers : total.pending;
        if(mine >= (viewer ? limits.viewersPerPeer : limits.pendingPerPeer) || all >= (viewer ? limits.viewers : limits.pending)) {
            if(counts.viewers == 0 && counts.pending == 0) peers.erase(peer);
            return nullptr;
        }
        ++mine;
        ++all;
        return std::make_unique<Slot>(shared_from_this(), peer, kind);
    }

   private:
    struct Counts {
        std::size_t pending = 0, viewers = 0;
    };

    void release(const std::string& peer, Kind kind) {
        std::lock_guard<std::mutex> guard(mutex);
        auto it = peers.find(peer);
        if(it == peers.end()) return;
        if(kind == Kind::viewer) {
            --it->second.viewers;
            --total.viewers;
        } else {
            --it->second.pending;
            --total.pending;
        }
        if(it->second.viewers == 0 && it->second.pending == 0) peers.erase(it);
    }

    const RemoteConnectionLimits limits;
    std::mutex mutex;
    std::map<std::string, Counts> peers;
    Counts total;
};

/// A warning that a peer can make happen often: logged at most once per interval, with the count since the last.
class ThrottledWarning {
   public:
    void warn(const std::string& text) {
        ++count;
        const auto now = std::chrono::steady_clock::now();
        if(logged && now - last < std::chrono::seconds(5)) return;
        logger()->warn(count > 1 ? text + " (" + std::to_string(count) + " times since the last warning)" : text);
        logged = true;
        last = now;
        count = 0;
    }

   private:
    bool logged = false;
    std::chrono::steady_clock::time_point last;
    std::size_t count = 0;
};

class ViewerSession;

}  // namespace remote_connection_detail

// ---------------------------------------------------------------- state

struct RemoteConnection::Impl {
    using Outgoing = remote_connection_detail::Outgoing;
    using ViewerSession = remote_connection_detail::ViewerSession;

    struct Topic {
        std::string name, group;
        std::shared_ptr<MessageQueue> queue;
        bool useVisualization = true;
        std::size_t jpegSize = 0;  // of the last frame sent: the room to make for the next
        std::atomic<bool> stop{false};
        std::thread thread;
    };

    /// A service request: it makes the reply, which goes to the session if it is still there.
    struct Job {
        std::function<std::shared_ptr<const Outgoing>()> run;
        std::size_t bytes = 0;
        std::weak_ptr<ViewerSession> session;
    };
    /// The requests of one peer's viewers, in their order.
    struct PeerJobs {
        std::string peer;
        std::deque<Job> requests;
        std::size_t inFlight = 0;  // waiting or running
    };

    asio::io_context io;
    // Accepting waits on these after the process ran out of descriptors.
    asio::steady_timer webSocketPause{io}, httpPause{io};
    std::optional<tcp::acceptor> webSocketAcceptor, httpAcceptor;
    std::string address;
    asio::ip::address bound;
    std::string urlHost;  // the host of the address given out
    bool loopback = true;
    std::string token;
    std::vector<std::string> allowedNames;            // lower case
    std::vector<asio::ip::address> allowedAddresses;  // of the allowed hosts that are addresses
    RemoteConnectionLimits limits;
    std::shared_ptr<remote_connection_detail::PeerTable> peerTable;
    remote_connection_detail::ThrottledWarning refusals, descriptorShortage;  // io thread only
    bool serveFrontend = true;
    std::uint16_t webSocketPort = 0, httpPort = 0;
    std::thread ioThread;

    std::mutex mutex;
    services::ViewerList<ViewerSession> viewers;
    std::map<std::string, std::shared_ptr<Topic>> topics;
    std::optional<json> pipeline;
    std::map<std::string, JsonService> services;
    std::map<std::string, BinaryService> binaryServices;
    std::deque<int> keys;
    std::condition_variable keyArrived;

    // Service requests wait in one line per peer, and the peers with requests
    // take turns: one peer's flood, over however many connections, does not
    // hold up another's call.
    std::mutex jobsMutex;
    std::condition_variable jobsChanged;
    std::map<std::string, std::shared_ptr<PeerJobs>> peerJobs;  // peers with requests waiting or running
    std::deque<std::shared_ptr<PeerJobs>> turns;                // peers with requests waiting, in turn order
    std::size_t requestBytes = 0;                               // of the requests waiting or running
    bool stopping = false;
    std::thread serviceThread;

    void accept(tcp::acceptor& acceptor, bool webSocket);
    void admit(tcp::socket socket, bool webSocket);
    bool tokenAllowed(const http::request<http::string_body>& request) const;
    void broadcast(const std::string& topic, const std::shared_ptr<const Outgoing>& out);
    void sendToAll(const std::shared_ptr<const Outgoing>& out);
    json topicList();
    void publish(Topic& topic);
    // Registers a topic fed by queue and starts its publishing thread (both forms of addTopic).
    void startTopic(const std::string& name, const std::string& group, std::shared_ptr<MessageQueue> queue, bool useVisualization);
    void runJobs();
    bool hostAllowed(std::string_view host) const;
    bool originAllowed(std::string_view origin, std::string_view host) const;
    void handleText(const std::shared_ptr<ViewerSession>& session, const std::string& text);
    void handleBinary(const std::shared_ptr<ViewerSession>& session, const std::string& data);
    template <class Handler, class Request, class MakeReply>
    void serve(const std::shared_ptr<ViewerSession>& session,
               const std::map<std::string, Handler>& registry,
               const json& request,
               Request body,
               std::size_t bytes,
               MakeReply makeReply);
};

// ---------------------------------------------------------------- viewers

namespace remote_connection_detail {

class ViewerSession : public std::enable_shared_from_this<ViewerSession> {
   public:
    ViewerSession(beast::tcp_stream stream, RemoteConnection::Impl& owner, std::unique_ptr<PeerTable::Slot> slot)
        : ws(std::move(stream)), owner(owner), slot(std::move(slot)) {}

    void start(http::request<http::string_body> request) {
        beast::get_lowest_layer(ws).expires_never();
        // A viewer that has gone without a word (or holds its connection and
        // reads nothing) would keep its descriptor for good: it is pinged
        // halfway through the idle time and dropped when nothing came back.
        websocket::stream_base::timeout timeouts;
        timeouts.handshake_timeout = owner.limits.requestTimeout;
        timeouts.idle_timeout = owner.limits.idleTimeout;
        timeouts.keep_alive_pings = true;
        ws.set_option(timeouts);
        ws.read_message_max(RemoteConnection::MAX_INCOMING_MESSAGE);
        // A message goes out as one frame in one gathered write: fragments of a
        // few kilobytes would cost a system call each here and a frame to parse
        // each in the viewer.
        ws.auto_fragment(false);
        ws.async_accept(request, [self = shared_from_this()](beast::error_code error) {
            if(error) return;
            self->accepted();
        });
    }

    /// Queues a message for this viewer; any thread.
    void send(std::shared_ptr<const Outgoing> out) {
        asio::post(ws.get_executor(), [self = shared_from_this(), out = std::move(out)]() mutable { self->queue(std::move(out)); });
    }

    bool subscribed(const std::string& topic) {
        std::lock_guard<std::mutex> guard(subscriptionMutex);
        return all || subscriptions.count(topic) > 0;
    }

    /// Names are topics that exist (or "*"): the caller checks, so the set stays as small as the topic list.
    void subscribe(const std::vector<std::string>& names, bool on) {
        std::lock_guard<std::mutex> guard(subscriptionMutex);
        for(const auto& name : names) {
            if(name == "*") {
                all = on;
            } else if(on) {
                subscriptions.insert(name);
            } else {
                subscriptions.erase(name);
            }
        }
    }

    /// Whether the viewer's connection has ended; any thread.
    bool closed() const { return ended.load(); }

    /// Whom the viewer counts against.
    const std::string& peer() const { return slot->peer(); }

   private:
    void accepted() {
        owner.viewers.add(weak_from_this());
        send(textFrame(owner.topicList()));
        std::optional<json> pipeline;
        {
            std::lock_guard<std::mutex> guard(owner.mutex);
            pipeline = owner.pipeline;
        }
        if(pipeline) send(textFrame({{"type", "pipeline"}, {"pipeline", *pipeline}}));
        read();
    }

    void read() {
        ws.async_read(buffer, [self = shared_from_this()](beast::error_code error, std::size_t) {
            if(error) {  // closed, too large or broken: the session ends
                self->ended = true;
                return;
            }
            const bool binary = self->ws.got_binary();
            std::string data = beast::buffers_to_string(self->buffer.data());
            self->buffer.consume(self->buffer.size());
            try {
                if(binary) {
                    self->owner.handleBinary(self, data);
                } else {
                    self->owner.handleText(self, data);
                }
            } catch(const std::exception& e) {
                self->send(textFrame({{"type", "error"}, {"error", e.what()}}));
            }
            self->read();
        });
    }

    using Outbox = std::deque<std::shared_ptr<const Outgoing>>;

    // A viewer that reads slowly misses stream frames, oldest first, but never
    // a reply: a call would wait for it forever.
    void queue(std::shared_ptr<const Outgoing> out) {
        if(ended) return;
        if(out->droppable) {
            ++framesQueued;
        } else {
            ++repliesQueued;
            replyBytesQueued += out->payload.size();
        }
        outbox.push_back(std::move(out));
        auto it = outbox.begin() + (writing ? 1 : 0);  // never the one being written
        while(framesQueued > MAX_QUEUED_FRAMES) {
            it = forget(std::find_if(it, outbox.end(), [](const auto& waiting) { return waiting->droppable; }));
        }
        if(repliesQueued > MAX_QUEUED_REPLIES || (repliesQueued > 1 && replyBytesQueued > MAX_QUEUED_REPLY_BYTES)) {
            logger()->warn("RemoteConnection disconnected a viewer that leaves its replies unread");
            ended = true;
            beast::get_lowest_layer(ws).close();  // the pending write ends with an error and empties the outbox
            if(!writing) clearOutbox();
            return;
        }
        if(!writing) writeNext();
    }

    Outbox::iterator forget(Outbox::iterator it) {
        if((*it)->droppable) {
            --framesQueued;
        } else {
            --repliesQueued;
            replyBytesQueued -= (*it)->payload.size();
        }
        return outbox.erase(it);
    }

    void clearOutbox() {
        outbox.clear();
        framesQueued = repliesQueued = replyBytesQueued = 0;
    }

    void writeNext() {
        writing = true;
        ws.binary(outbox.front()->binary);
        ws.async_write(asio::buffer(outbox.front()->payload), [self = shared_from_this()](beast::error_code error, std::size_t) {
            self->writing = false;
            if(error || self->ended) {
                self->ended = true;
                self->clearOutbox();
                return;
            }
            self->forget(self->outbox.begin());
            if(!self->outbox.empty()) self->writeNext();
        });
    }

    websocket::stream<beast::tcp_stream> ws;
    RemoteConnection::Impl& owner;
    beast::flat_buffer buffer;
    // io thread only
    Outbox outbox;
    std::size_t framesQueued = 0, repliesQueued = 0, replyBytesQueued = 0;
    bool writing = false;
    std::mutex subscriptionMutex;
    std::set<std::string> subscriptions;
    bool all = false;
    std::atomic<bool> ended{false};
    std::unique_ptr<PeerTable::Slot> slot;
};

// One HTTP request on either port: an upgrade to a viewer session on the
// WebSocket port, the viewer page on the HTTP port.
class HttpExchange : public std::enable_shared_from_this<HttpExchange> {
   public:
    HttpExchange(tcp::socket socket, RemoteConnection::Impl& owner, bool webSocket, std::unique_ptr<PeerTable::Slot> slot)
        : stream(std::move(socket)), owner(owner), webSocket(webSocket), slot(std::move(slot)) {}

    void start() {
        parser.emplace();
        parser->header_limit(8 * 1024);
        parser->body_limit(64 * 1024);
        stream.expires_after(owner.limits.requestTimeout);
        http::async_read(stream, buffer, *parser, [self = shared_from_this()](beast::error_code error, std::size_t) {
            if(!error) self->handle(self->parser->release());
        });
    }

   private:
    void handle(http::request<http::string_body> request) {
        const std::string host(request[http::field::host]);
        if(!owner.hostAllowed(host)) {
            owner.refusals.warn("RemoteConnection refused a request for host '" + hostPart(host) + "' from " + slot->peer());
            return reply(request, http::status::forbidden, "text/plain", "Forbidden host\n");
        }
        if(!owner.tokenAllowed(request)) {
            owner.refusals.warn("RemoteConnection refused a request without its token from " + slot->peer());
            return reply(request, http::status::forbidden, "text/plain", "Forbidden: open the address with its token\n");
        }
        if(webSocket) {
            if(!websocket::is_upgrade(request)) return reply(request, http::status::bad_request, "text/plain", "WebSocket only\n");
            if(!owner.originAllowed(std::string(request[http::field::origin]), host)) {
                owner.refusals.warn("RemoteConnection refused a viewer from origin '" + std::string(request[http::field::origin]) + "'");
                return reply(request, http::status::forbidden, "text/plain", "Forbidden origin\n");
            }
            auto viewerSlot = owner.peerTable->take(slot->peer(), PeerTable::Kind::viewer);
            if(!viewerSlot) {
                owner.refusals.warn("RemoteConnection refused a viewer from " + slot->peer() + ": too many viewers");
                return reply(request, http::status::service_unavailable, "text/plain", "Too many viewers\n");
            }
            std::make_shared<ViewerSession>(std::move(stream), owner, std::move(viewerSlot))->start(std::move(request));
            return;
        }
        if(request.method() != http::verb::get && request.method() != http::verb::head) {
            return reply(request, http::status::method_not_allowed, "text/plain", "Method not allowed\n");
        }
        const std::string target(request.target().substr(0, request.target().find('?')));
        if(target == "/" || target == "/index.html") {
            std::string page = services::FRONTEND_HTML;
            replaceAll(page, "__WS_PORT__", std::to_string(owner.webSocketPort));
            replaceAll(page, "__TOKEN__", owner.token);  // hex: nothing to escape
            return reply(request, http::status::ok, "text/html; charset=utf-8", std::move(page));
        }
        if(target == "/viewer.js") return reply(request, http::status::ok, "text/javascript; charset=utf-8", services::FRONTEND_JS);
        reply(request, http::status::not_found, "text/plain", "Not found\n");
    }

    void reply(const http::request<http::string_body>& request, http::status status, const char* type, std::string body) {
        auto response = std::make_shared<http::response<http::string_body>>(status, request.version());
        response->set(http::field::server, "vantrel");
        response->set(http::field::content_type, type);
        response->set(http::field::cache_control, "no-store");
        response->set("X-Content-Type-Options", "nosniff");
        response->set("X-Frame-Options", "DENY");
        response->set("Referrer-Policy", "no-referrer");  // the page's address holds the token
        // Only the page may connect, and only to the WebSocket of the host it was opened under (one allowed).
        std::string policy = "default-src 'none'";
        if(status == http::status::ok) {
            policy += "; script-src 'self'; style-src 'unsafe-inline'; img-src 'self' blob:; connect-src ws://"
                      + hostPart(std::string(request[http::field::host])) + ":" + std::to_string(owner.webSocketPort);
        }
        response->set("Content-Security-Policy", policy);
        response->keep_alive(false);
        response->body() = request.method() == http::verb::head ? std::string() : std::move(body);
        response->prepare_payload();
        http::async_write(stream, *response, [self = shared_from_this(), response](beast::error_code, std::size_t) {
            beast::error_code ignored;
            self->stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
        });
    }

    beast::tcp_stream stream;
    RemoteConnection::Impl& owner;
    bool webSocket;
    std::unique_ptr<PeerTable::Slot> slot;
    beast::flat_buffer buffer;
    std::optional<http::request_parser<http::string_body>> parser;
};

}  // namespace remote_connection_detail

// ---------------------------------------------------------------- Impl

void RemoteConnection::Impl::accept(tcp::acceptor& acceptor, bool webSocket) {
    using namespace remote_connection_detail;
    acceptor.async_accept([this, &acceptor, webSocket](beast::error_code error, tcp::socket socket) {
        if(error == asio::error::operation_aborted) return;
        const int code = error.category() == boost::system::system_category() ? error.value() : 0;
        if(code == EMFILE || code == ENFILE || code == ENOBUFS || code == ENOMEM) {
            // The connection stays in the backlog and the next accept would fail
            // at once: waiting a while lets the process free descriptors instead
            // of spinning.
            descriptorShortage.warn("RemoteConnection pauses accepting connections: " + error.message());
            auto& pause = webSocket ? webSocketPause : httpPause;
            pause.expires_after(limits.acceptPause);
            pause.async_wait([this, &acceptor, webSocket](beast::error_code waited) {
                if(waited != asio::error::operation_aborted) accept(acceptor, webSocket);
            });
            return;
        }
        if(!error) admit(std::move(socket), webSocket);
        accept(acceptor, webSocket);
    });
}

void RemoteConnection::Impl::admit(tcp::socket socket, bool webSocket) {
    using namespace remote_connection_detail;
    beast::error_code error;
    const auto endpoint = socket.remote_endpoint(error);
    if(error) return;  // gone already
    const std::string peer = peerOf(endpoint);
    auto slot = peerTable->take(peer, PeerTable::Kind::pending);
    if(!slot) {
        // Closed at once: a peer holding connections open takes no more descriptors.
        refusals.warn("RemoteConnection refused a connection from " + peer + ": too many connections");
        return;
    }
    std::make_shared<HttpExchange>(std::move(socket), *this, webSocket, std::move(slot))->start();
}

bool RemoteConnection::Impl::tokenAllowed(const http::request<http::string_body>& request) const {
    return remote_connection_detail::sameToken(remote_connection_detail::tokenOf(request), token);
}

bool RemoteConnection::Impl::hostAllowed(std::string_view host) const {
    using namespace remote_connection_detail;
    // A page can only reach this server under a name of this machine or one
    // the user gave: any other name that resolves here is DNS rebinding, on
    // every binding.
    const std::string name = hostName(host);
    if(name.empty()) return false;
    if(name == "localhost" || std::find(allowedNames.begin(), allowedNames.end(), name) != allowedNames.end()) return true;
    if(const auto literal = literalAddress(name)) {
        if(literal->is_loopback() || (!bound.is_unspecified() && sameAddress(*literal, bound))) return true;
        for(const auto& allowed : allowedAddresses) {
            if(sameAddress(*literal, allowed)) return true;
        }
        return ownAddress(*literal);
    }
    return name == machineName();
}

bool RemoteConnection::Impl::originAllowed(std::string_view origin, std::string_view host) const {
    using namespace remote_connection_detail;
    if(origin.empty()) return true;  // not a browser: no page can have made it
    if(!serveFrontend) return false;
    return asciiLower(std::string(origin)) == "http://" + hostPart(host) + ":" + std::to_string(httpPort);
}

json RemoteConnection::Impl::topicList() {
    json list = json::array();
    std::lock_guard<std::mutex> guard(mutex);
    for(const auto& [name, topic] : topics) list.push_back({{"name", name}, {"group", topic->group}});
    return {{"type", "topics"}, {"topics", std::move(list)}};
}

void RemoteConnection::Impl::sendToAll(const std::shared_ptr<const Outgoing>& out) {
    for(const auto& session : viewers.live()) session->send(out);
}

void RemoteConnection::Impl::broadcast(const std::string& topic, const std::shared_ptr<const Outgoing>& out) {
    for(const auto& session : viewers.live()) {
        if(session->subscribed(topic)) session->send(out);
    }
}

void RemoteConnection::Impl::publish(Topic& topic) {
    using namespace remote_connection_detail;
    RepeatedFailureLog failures;
    while(!topic.stop) {
        std::shared_ptr<ADatatype> message;
        try {
            if(!topic.queue->waitForMessage(std::chrono::milliseconds(100))) {
                if(topic.queue->isClosed()) return;
                continue;
            }
            message = topic.queue->tryGet();
        } catch(const MessageQueue::QueueException&) {
            return;  // closed
        }
        if(!message) continue;
        try {
            std::shared_ptr<ADatatype> shown = message;
            if(topic.useVisualization) {
                if(auto buffer = std::dynamic_pointer_cast<Buffer>(message)) {
                    auto visual = buffer->getVisualizationMessage();
                    if(auto* frame = std::get_if<std::shared_ptr<ImgFrame>>(&visual); frame && *frame) shown = *frame;
                    if(auto* notes = std::get_if<std::shared_ptr<ImgAnnotations>>(&visual); notes && *notes) shown = *notes;
                }
            }
            const json base{{"topic", topic.name}, {"group", topic.group}};
            // Frames go out as JPEG with their size, sequence number and timestamp in the header.
            const auto imageHead = [&](const auto& image) {
                json header = base;
                header.update({{"type", "image"},
                               {"width", image.getWidth()},
                               {"height", image.getHeight()},
                               {"sequenceNum", image.getSequenceNum()},
                               {"timestamp", image.getTimestamp().time_since_epoch().count()}});
                return binaryHead(header, true);
            };
            if(auto frame = std::dynamic_pointer_cast<ImgFrame>(shown)) {
                // Encoded straight behind the header: the image is not copied again on its way out.
                Outgoing out = imageHead(*frame);
                const std::size_t headSize = out.payload.size();
                services::appendJpeg(*frame, out.payload, services::JPEG_QUALITY, topic.jpegSize);
                topic.jpegSize = out.payload.size() - headSize;
                broadcast(topic.name, std::make_shared<const Outgoing>(std::move(out)));
                continue;
            }
            if(auto encoded = std::dynamic_pointer_cast<EncodedFrame>(shown); encoded && encoded->getProfile() == EncodedFrame::Profile::JPEG) {
                Outgoing out = imageHead(*encoded);
                if(const auto memory = encoded->shareData()) {
                    const auto bytes = memory->getData();
                    out.payload.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
                }
                broadcast(topic.name, std::make_shared<const Outgoing>(std::move(out)));
                continue;
            }
            json out = base;
            out["type"] = "message";
            out["data"] = services::messageToJson(*shown);
            broadcast(topic.name, textFrame(out, true));
        } catch(const std::exception& e) {
            failures.failed("Topic '" + topic.name + "'", e.what());
        }
    }
}

void RemoteConnection::Impl::runJobs() {
    std::unique_lock<std::mutex> guard(jobsMutex);
    for(;;) {
        jobsChanged.wait(guard, [&] { return stopping || !turns.empty(); });
        if(stopping) return;
        auto peer = std::move(turns.front());
        turns.pop_front();
        Job job = std::move(peer->requests.front());
        peer->requests.pop_front();
        if(!peer->requests.empty()) turns.push_back(peer);  // its next request waits for the other peers' turns
        guard.unlock();
        // A request of a viewer that has gone is dropped: nobody is left to read the answer.
        if(auto session = job.session.lock(); session && !session->closed()) session->send(job.run());
        // The handler's copy is released here, without the lock (it may take the interpreter lock).
        job.run = nullptr;
        guard.lock();
        requestBytes -= job.bytes;
        if(--peer->inFlight == 0) peerJobs.erase(peer->peer);
    }
}

/// Answers a service request (its "id" and "name" in `request`): the handler
/// runs on the service thread, never on the network one; an unknown name or a
/// failing handler is answered with an error reply.
template <class Handler, class Request, class MakeReply>
void RemoteConnection::Impl::serve(const std::shared_ptr<ViewerSession>& session,
                                   const std::map<std::string, Handler>& registry,
                                   const json& request,
                                   Request body,
                                   std::size_t bytes,
                                   MakeReply makeReply) {
    using namespace remote_connection_detail;
    const json id = request.value("id", json());
    const std::string name = request.at("name").get<std::string>();
    const auto errorReply = [id](const std::string& error) {
        return textFrame({{"type", "serviceResponse"}, {"id", id}, {"error", error}});
    };
    std::optional<Handler> handler;
    {
        std::lock_guard<std::mutex> guard(mutex);
        if(auto it = registry.find(name); it != registry.end()) handler = it->second;
    }
    if(!handler) {
        session->send(errorReply("Unknown service '" + name + "'"));
        return;
    }
    Job job{[id, errorReply, makeReply, handler = std::move(*handler), body = std::move(body)]() mutable {
                std::shared_ptr<const Outgoing> reply;
                try {
                    reply = makeReply(id, handler(body));
                } catch(const std::exception& e) {
                    reply = errorReply(e.what());
                }
                handler = nullptr;
                return reply;
            },
            bytes, session};
    std::string refusal;
    {
        std::lock_guard<std::mutex> guard(jobsMutex);
        if(stopping) return;
        auto& peer = peerJobs[session->peer()];
        if(!peer) peer = std::make_shared<PeerJobs>(PeerJobs{session->peer(), {}, 0});
        if(peer->inFlight >= limits.requestsPerPeer) {
            // Counted per peer, not per connection: more connections earn no more.
            refusal = "Too many requests in flight: at most " + std::to_string(limits.requestsPerPeer) + " per viewer address";
        } else if(requestBytes + bytes > MAX_REQUEST_BYTES) {
            refusal = "Too many requests in flight: the services are busy";
        } else {
            ++peer->inFlight;
            requestBytes += bytes;
            peer->requests.push_back(std::move(job));
            if(peer->requests.size() == 1) turns.push_back(peer);
        }
        if(peer->inFlight == 0) peerJobs.erase(session->peer());
    }
    if(refusal.empty()) {
        jobsChanged.notify_one();
    } else {
        session->send(errorReply(refusal));
    }
}

void RemoteConnection::Impl::handleText(const std::shared_ptr<ViewerSession>& session, const std::string& text) {
    using namespace remote_connection_detail;
    const json message = parseJson(text, "Viewer message");
    const std::string type = message.value("type", "");
    if(type == "subscribe" || type == "unsubscribe") {
        const json names = message.value("topics", json::array());
        if(!names.is_array()) throw std::invalid_argument("\"topics\" must be a list of topic names");
        const bool on = type == "subscribe";
        std::vector<std::string> kept;
        {
            // Only topics that exist are subscribed to: made-up names would pile up.
            std::lock_guard<std::mutex> guard(mutex);
            for(const auto& name : names) {
                if(!name.is_string()) continue;
                auto text = name.get<std::string>();
                if(!on || text == "*" || topics.count(text)) kept.push_back(std::move(text));
            }
        }
        session->subscribe(kept, on);
    } else if(type == "getPipeline") {
        std::lock_guard<std::mutex> guard(mutex);
        session->send(textFrame({{"type", "pipeline"}, {"pipeline", pipeline.value_or(json())}}));
    } else if(type == "key") {
        const auto& key = message.at("key");
        if(!key.is_number_integer()) throw std::invalid_argument("A key must be an integer");
        {
            std::lock_guard<std::mutex> guard(mutex);
            if(keys.size() >= MAX_QUEUED_KEYS) keys.pop_front();
            keys.push_back(key.get<int>());
        }
        keyArrived.notify_all();
    } else if(type == "service") {
        serve(session, services, message, message.value("request", json()), text.size(), [](const json& id, const json& response) {
            return textFrame({{"type", "serviceResponse"}, {"id", id}, {"response", response}});
        });
    } else {
        throw std::invalid_argument("Unknown message type '" + type + "'");
    }
}

void RemoteConnection::Impl::handleBinary(const std::shared_ptr<ViewerSession>& session, const std::string& data) {
    using namespace remote_connection_detail;
    if(data.size() < 4) throw std::invalid_argument("A binary message starts with its header length");
    std::uint32_t length = 0;
    for(int i = 0; i < 4; ++i) length |= static_cast<std::uint32_t>(static_cast<unsigned char>(data[i])) << (8 * i);
    if(length > data.size() - 4) throw std::invalid_argument("A binary message's header is longer than the message");
    const json header = parseJson(std::string_view(data).substr(4, length), "Viewer message header");
    if(header.value("type", "") != "binaryService") throw std::invalid_argument("Unknown binary message type");
    std::vector<std::uint8_t> body(data.begin() + 4 + length, data.end());
    serve(session, binaryServices, header, std::move(body), data.size(), [](const json& id, const std::vector<std::uint8_t>& response) {
        return binaryFrame({{"type", "binaryServiceResponse"}, {"id", id}}, response.data(), response.size());
    });
}

// ---------------------------------------------------------------- RemoteConnection

namespace remote_connection_detail {

tcp::acceptor listenOn(asio::io_context& io, const asio::ip::address& address, std::uint16_t port, const char* what) {
    tcp::acceptor acceptor(io);
    const tcp::endpoint endpoint(address, port);
    beast::error_code error;
    acceptor.open(endpoint.protocol(), error);
    if(!error) acceptor.set_option(asio::socket_base::reuse_address(true), error);
    if(!error) acceptor.bind(endpoint, error);
    if(!error) acceptor.listen(asio::socket_base::max_listen_connections, error);
    if(error) {
        throw std::runtime_error(std::string("RemoteConnection cannot listen for ") + what + " on " + address.to_string() + ":"
                                 + std::to_string(port) + ": " + error.message());
    }
    return acceptor;
}

}  // namespace remote_connection_detail

RemoteConnection::RemoteConnection(const std::string& address,
                                   std::uint16_t webSocketPort,
                                   bool serveFrontend,
                                   std::uint16_t httpPort,
                                   const std::vector<std::string>& allowedHosts,
                                   const RemoteConnectionLimits& limits)
    : impl(std::make_shared<Impl>()) {
    using namespace remote_connection_detail;
    beast::error_code error;
    const auto ip = asio::ip::make_address(address, error);
    if(error) throw std::invalid_argument("RemoteConnection address '" + address + "' is not an IP address");
    impl->address = address;
    impl->bound = ip;
    impl->loopback = ip.is_loopback();
    impl->serveFrontend = serveFrontend;
    impl->limits = limits;
    impl->peerTable = std::make_shared<PeerTable>(limits);
    impl->token = makeToken();
    for(const auto& host : allowedHosts) {
        const std::string name = hostName(host);
        if(name.empty()) throw std::invalid_argument("RemoteConnection allowed host '" + host + "' is not a host name");
        if(const auto literal = literalAddress(name)) {
            impl->allowedAddresses.push_back(*literal);
        } else {
            impl->allowedNames.push_back(name);
        }
    }
    // The address given out must be one a browser on this machine can open.
    if(ip.is_unspecified()) {
        impl->urlHost = ip.is_v4() ? "127.0.0.1" : "[::1]";
    } else {
        impl->urlHost = ip.is_v6() ? "[" + ip.to_string() + "]" : ip.to_string();
    }
    if(!impl->loopback) {
        logger()->warn(
            "RemoteConnection listens on {}, which is not a loopback address: any machine that reaches it can "
            "view the topics and call the services once it has the token",
            address);
    }
    impl->webSocketAcceptor.emplace(listenOn(impl->io, ip, webSocketPort, "viewers"));
    impl->webSocketPort = impl->webSocketAcceptor->local_endpoint().port();
    if(serveFrontend) {
        impl->httpAcceptor.emplace(listenOn(impl->io, ip, httpPort, "the viewer page"));
        impl->httpPort = impl->httpAcceptor->local_endpoint().port();
    }
    impl->accept(*impl->webSocketAcceptor, true);
    if(impl->httpAcceptor) impl->accept(*impl->httpAcceptor, false);
    impl->ioThread = std::thread([impl = impl.get()] { impl->io.run(); });
    impl->serviceThread = std::thread([impl = impl.get()] { impl->runJobs(); });
    logger()->info("RemoteConnection serves viewers at {}", getViewerUrl());
}

RemoteConnection::~RemoteConnection() {
    using namespace remote_connection_detail;
    std::map<std::string, std::shared_ptr<Impl::Topic>> topics;
    {
        std::lock_guard<std::mutex> guard(impl->mutex);
        topics.swap(impl->topics);
    }
    for(auto& [name, topic] : topics) {
        topic->stop = true;
        topic->queue->close();
    }
    for(auto& [name, topic] : topics) {
        if(topic->thread.joinable()) topic->thread.join();
    }
    {
        std::lock_guard<std::mutex> guard(impl->jobsMutex);
        impl->stopping = true;
    }
    impl->jobsChanged.notify_all();
    impl->keyArrived.notify_all();
    if(impl->serviceThread.joinable()) impl->serviceThread.join();
    impl->io.stop();
    if(impl->ioThread.joinable()) impl->ioThread.join();
    // Requests never run: their handlers are released here, without the lock.
    std::map<std::string, std::shared_ptr<Impl::PeerJobs>> left;
    {
        std::lock_guard<std::mutex> guard(impl->jobsMutex);
        left.swap(impl->peerJobs);
        impl->turns.clear();
    }
}

void RemoteConnection::Impl::startTopic(const std::string& name, const std::string& group, std::shared_ptr<MessageQueue> queue, bool useVisualization) {
    using namespace remote_connection_detail;
    auto topic = std::make_shared<Topic>();
    topic->name = name;
    topic->group = group;
    topic->queue = std::move(queue);
    topic->useVisualization = useVisualization;
    {
        std::lock_guard<std::mutex> guard(mutex);
        if(topics.count(name)) throw std::invalid_argument("Topic '" + name + "' already exists");
        topics[name] = topic;
    }
    topic->thread = std::thread([this, topic] { publish(*topic); });
    sendToAll(textFrame(topicList()));
}

void RemoteConnection::addTopic(const std::string& topicName, Node::Output& output, const std::string& group, bool useVisualizationIfAvailable) {
    {
        // Checked before the output gets a queue it would keep feeding.
        std::lock_guard<std::mutex> guard(impl->mutex);
        if(impl->topics.count(topicName)) throw std::invalid_argument("Topic '" + topicName + "' already exists");
    }
    // A viewer that cannot keep up must not hold up the pipeline: the topic's
    // queue drops the oldest messages.
    impl->startTopic(topicName, group, output.createOutputQueue(4, false), useVisualizationIfAvailable);
}

std::shared_ptr<MessageQueue> RemoteConnection::addTopic(
    const std::string& topicName, const std::string& group, unsigned int maxSize, bool blocking, bool useVisualizationIfAvailable) {
    auto queue = std::make_shared<MessageQueue>(maxSize, blocking);
    queue->setName(topicName);
    impl->startTopic(topicName, group, queue, useVisualizationIfAvailable);
    return queue;
}

bool RemoteConnection::removeTopic(const std::string& topicName) {
    using namespace remote_connection_detail;
    std::shared_ptr<Impl::Topic> topic;
    {
        std::lock_guard<std::mutex> guard(impl->mutex);
        auto it = impl->topics.find(topicName);
        if(it == impl->topics.end()) return false;
        topic = it->second;
        impl->topics.erase(it);
    }
    topic->stop = true;
    topic->queue->close();
    if(topic->thread.joinable()) topic->thread.join();
    // Subscriptions name existing topics only; a topic added again under the name is subscribed to anew.
    const std::vector<std::string> gone{topicName};
    for(const auto& session : impl->viewers.live()) session->subscribe(gone, false);
    impl->sendToAll(textFrame(impl->topicList()));
    return true;
}

void RemoteConnection::registerPipeline(const Pipeline& pipeline) {
    using namespace remote_connection_detail;
    json description = pipeline.serializeToJson(false);
    {
        std::lock_guard<std::mutex> guard(impl->mutex);
        impl->pipeline = description;
    }
    impl->sendToAll(textFrame({{"type", "pipeline"}, {"pipeline", std::move(description)}}));
}

void RemoteConnection::registerService(const std::string& serviceName, JsonService callback) {
    std::lock_guard<std::mutex> guard(impl->mutex);
    impl->services[serviceName] = std::move(callback);
}

void RemoteConnection::registerBinaryService(const std::string& serviceName, BinaryService callback) {
    std::lock_guard<std::mutex> guard(impl->mutex);
    impl->binaryServices[serviceName] = std::move(callback);
}

int RemoteConnection::waitKey(int delayMs) {
    std::unique_lock<std::mutex> guard(impl->mutex);
    const auto ready = [&] { return !impl->keys.empty(); };
    if(delayMs <= 0) {
        impl->keyArrived.wait(guard, ready);
    } else if(!impl->keyArrived.wait_for(guard, std::chrono::milliseconds(delayMs), ready)) {
        return -1;
    }
    const int key = impl->keys.front();
    impl->keys.pop_front();
    return key;
}

std::uint16_t RemoteConnection::getWebSocketPort() const {
    return impl->webSocketPort;
}

std::uint16_t RemoteConnection::getHttpPort() const {
    return impl->httpPort;
}

const std::string& RemoteConnection::getToken() const {
    return impl->token;
}

std::string RemoteConnection::getViewerUrl() const {
    const bool page = impl->serveFrontend;
    return (page ? "http://" : "ws://") + impl->urlHost + ":" + std::to_string(page ? impl->httpPort : impl->webSocketPort) + "/?token=" + impl->token;
}

}  // namespace vnt
