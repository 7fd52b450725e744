#include "vantrel/services/RemoteConnection.hpp"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <thread>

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
/// Service requests one viewer may have waiting or running; more are answered with an error.
constexpr std::size_t MAX_REQUESTS_IN_FLIGHT = 4;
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

    asio::io_context io;
    std::optional<tcp::acceptor> webSocketAcceptor, httpAcceptor;
    std::string address;
    bool loopback = true;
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

    // Service requests wait in one line per viewer, and the viewers with
    // requests take turns: one viewer's flood does not hold up another's call.
    std::mutex jobsMutex;
    std::condition_variable jobsChanged;
    std::deque<std::shared_ptr<ViewerSession>> turns;  // viewers with requests waiting, in turn order
    std::size_t requestBytes = 0;                      // of the requests waiting or running
    bool stopping = false;
    std::thread serviceThread;

    void accept(tcp::acceptor& acceptor, bool webSocket);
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
    ViewerSession(beast::tcp_stream stream, RemoteConnection::Impl& owner) : ws(std::move(stream)), owner(owner) {}

    void start(http::request<http::string_body> request) {
        beast::get_lowest_layer(ws).expires_never();
        ws.set_option(websocket::stream_base::timeout::suggested(beast::role_type::server));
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

    /// A service request: it makes the reply.
    struct Request {
        std::function<std::shared_ptr<const Outgoing>()> run;
        std::size_t bytes = 0;
    };
    // Guarded by the owner's jobsMutex: the viewer is in the owner's turns exactly while `requests` is not empty.
    std::deque<Request> requests;
    std::size_t requestsInFlight = 0;  // waiting or running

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
};

// One HTTP request on either port: an upgrade to a viewer session on the
// WebSocket port, the viewer page on the HTTP port.
class HttpExchange : public std::enable_shared_from_this<HttpExchange> {
   public:
    HttpExchange(tcp::socket socket, RemoteConnection::Impl& owner, bool webSocket)
        : stream(std::move(socket)), owner(owner), webSocket(webSocket) {}

    void start() {
        parser.emplace();
        parser->header_limit(8 * 1024);
        parser->body_limit(64 * 1024);
        stream.expires_after(std::chrono::seconds(10));
        http::async_read(stream, buffer, *parser, [self = shared_from_this()](beast::error_code error, std::size_t) {
            if(!error) self->handle(self->parser->release());
        });
    }

   private:
    void handle(http::request<http::string_body> request) {
        const std::string host(request[http::field::host]);
        if(!owner.hostAllowed(host)) return reply(request, http::status::forbidden, "text/plain", "Forbidden host\n");
        if(webSocket) {
            if(!websocket::is_upgrade(request)) return reply(request, http::status::bad_request, "text/plain", "WebSocket only\n");
            if(!owner.originAllowed(std::string(request[http::field::origin]), host)) {
                logger()->warn("RemoteConnection refused a viewer from origin '{}'", std::string(request[http::field::origin]));
                return reply(request, http::status::forbidden, "text/plain", "Forbidden origin\n");
            }
            std::make_shared<ViewerSession>(std::move(stream), owner)->start(std::move(request));
            return;
        }
        if(request.method() != http::verb::get && request.method() != http::verb::head) {
            return reply(request, http::status::method_not_allowed, "text/plain", "Method not allowed\n");
        }
        const std::string target(request.target().substr(0, request.target().find('?')));
        if(target == "/" || target == "/index.html") {
            std::string page = services::FRONTEND_HTML;
            const std::string marker = "__WS_PORT__";
            page.replace(page.find(marker), marker.size(), std::to_string(owner.webSocketPort));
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
        const std::string host = hostPart(std::string(request[http::field::host]));
        response->set("Content-Security-Policy", "default-src 'none'; script-src 'self'; style-src 'unsafe-inline'; img-src 'self' blob:; connect-src ws://"
                                                     + host + ":" + std::to_string(owner.webSocketPort));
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
    beast::flat_buffer buffer;
    std::optional<http::request_parser<http::string_body>> parser;
};

}  // namespace remote_connection_detail

// ---------------------------------------------------------------- Impl

void RemoteConnection::Impl::accept(tcp::acceptor& acceptor, bool webSocket) {
    using namespace remote_connection_detail;
    acceptor.async_accept([this, &acceptor, webSocket](beast::error_code error, tcp::socket socket) {
        if(error == asio::error::operation_aborted) return;
        if(!error) std::make_shared<HttpExchange>(std::move(socket), *this, webSocket)->start();
        accept(acceptor, webSocket);
    });
}

bool RemoteConnection::Impl::hostAllowed(std::string_view host) const {
    using namespace remote_connection_detail;
    // Bound to loopback only, a page must name a loopback host: a foreign
    // name resolving to 127.0.0.1 (DNS rebinding) is refused.
    if(!loopback) return true;
    const std::string name = hostPart(host);
    return name == "localhost" || name == "127.0.0.1" || name == "[::1]" || name == asciiLower(address)
           || name == "[" + asciiLower(address) + "]";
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
        auto session = std::move(turns.front());
        turns.pop_front();
        std::deque<ViewerSession::Request> dropped;
        std::optional<ViewerSession::Request> request;
        if(session->closed()) {
            // Nobody is left to read the answers.
            dropped.swap(session->requests);
            for(const auto& gone : dropped) requestBytes -= gone.bytes;
            session->requestsInFlight -= dropped.size();
        } else {
            request = std::move(session->requests.front());
            session->requests.pop_front();
            if(!session->requests.empty()) turns.push_back(session);  // its next request waits for the others' turns
        }
        guard.unlock();
        // Handlers' copies are released here, without the lock (they may take the interpreter lock).
        dropped.clear();
        if(request) {
            auto reply = request->run();
            request->run = nullptr;
            session->send(std::move(reply));
        }
        guard.lock();
        if(request) {
            requestBytes -= request->bytes;
            --session->requestsInFlight;
        }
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
    ViewerSession::Request job{[id, errorReply, makeReply, handler = std::move(*handler), body = std::move(body)]() mutable {
                                   std::shared_ptr<const Outgoing> reply;
                                   try {
                                       reply = makeReply(id, handler(body));
                                   } catch(const std::exception& e) {
                                       reply = errorReply(e.what());
                                   }
                                   handler = nullptr;
                                   return reply;
                               },
                               bytes};
    std::string refusal;
    {
        std::lock_guard<std::mutex> guard(jobsMutex);
        if(stopping) return;
        if(session->requestsInFlight >= MAX_REQUESTS_IN_FLIGHT) {
            refusal = "Too many requests in flight: at most " + std::to_string(MAX_REQUESTS_IN_FLIGHT) + " per viewer";
        } else if(requestBytes + bytes > MAX_REQUEST_BYTES) {
            refusal = "Too many requests in flight: the services are busy";
        } else {
            ++session->requestsInFlight;
            requestBytes += bytes;
            session->requests.push_back(std::move(job));
            if(session->requests.size() == 1) turns.push_back(session);
        }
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

RemoteConnection::RemoteConnection(const std::string& address, std::uint16_t webSocketPort, bool serveFrontend, std::uint16_t httpPort)
    : impl(std::make_shared<Impl>()) {
    using namespace remote_connection_detail;
    beast::error_code error;
    const auto ip = asio::ip::make_address(address, error);
    if(error) throw std::invalid_argument("RemoteConnection address '" + address + "' is not an IP address");
    impl->address = address;
    impl->loopback = ip.is_loopback();
    impl->serveFrontend = serveFrontend;
    if(!impl->loopback) {
        logger()->warn(
            "RemoteConnection listens on {}, which is not a loopback address: any machine that reaches it can "
            "view the topics and call the services",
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
    std::deque<std::shared_ptr<ViewerSession>> waiting;
    std::deque<ViewerSession::Request> left;
    {
        std::lock_guard<std::mutex> guard(impl->jobsMutex);
        waiting.swap(impl->turns);
        for(const auto& session : waiting) {
            for(auto& request : session->requests) left.push_back(std::move(request));
            session->requests.clear();
        }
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

}  // namespace vnt
