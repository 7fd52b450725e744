#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <boost/asio.hpp>
#include <boost/beast.hpp>
#include <nlohmann/json.hpp>

#include "vantrel/messages/MessageQueue.hpp"
#include "vantrel/messages/image/ImgFrame.hpp"
#include "vantrel/services/RemoteConnection.hpp"

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using nlohmann::json;

namespace {

/// A TCP connection to 127.0.0.1 from `from`, another loopback address standing for another peer.
void connectFrom(tcp::socket& socket, std::uint16_t port, const std::string& from, int receiveBuffer = 0) {
    socket.open(tcp::v4());
    // The client side's own port is the system's pick: only its address matters here.
    socket.bind(tcp::endpoint(asio::ip::make_address(from), 0));
    if(receiveBuffer > 0) socket.set_option(asio::socket_base::receive_buffer_size(receiveBuffer));
    socket.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
}

struct ViewerOptions {
    std::string origin;
    /// Bytes (0: the system's): a small one makes a viewer that does not read stall the sender soon.
    int receiveBuffer = 0;
    std::string from = "127.0.0.1";
    /// The request target; empty: "/?token=" with the connection's token.
    std::string target;
};

// A blocking WebSocket viewer with a read timeout.
struct Viewer {
    asio::io_context io;
    websocket::stream<beast::tcp_stream> ws{io};

    explicit Viewer(const vnt::RemoteConnection& connection, const ViewerOptions& options = {}) {
        const auto port = connection.getWebSocketPort();
        connectFrom(beast::get_lowest_layer(ws).socket(), port, options.from, options.receiveBuffer);
        ws.set_option(websocket::stream_base::decorator([origin = options.origin](websocket::request_type& request) {
            if(!origin.empty()) request.set(http::field::origin, origin);
        }));
        beast::get_lowest_layer(ws).expires_after(std::chrono::seconds(10));
        ws.handshake("127.0.0.1:" + std::to_string(port), options.target.empty() ? "/?token=" + connection.getToken() : options.target);
    }
    /// The next frame: (binary, bytes). Read asynchronously: the stream's time limit holds only there.
    std::pair<bool, std::string> next() {
        beast::flat_buffer buffer;
        beast::error_code error;
        beast::get_lowest_layer(ws).expires_after(std::chrono::seconds(10));
        ws.async_read(buffer, [&](beast::error_code result, std::size_t) { error = result; });
        io.restart();
        io.run();
        if(error) throw beast::system_error(error);
        return {ws.got_binary(), beast::buffers_to_string(buffer.data())};
    }
    /// The next text frame of the given type.
    json nextOfType(const std::string& type) {
        for(;;) {
            auto [binary, data] = next();
            if(binary) continue;
            auto value = json::parse(data);
            if(value.value("type", "") == type) return value;
        }
    }
    void sendText(const json& value) {
        ws.text(true);
        ws.write(asio::buffer(value.dump()));
    }
};

// A topic of large frames and a viewer subscribed to it that does not read: once the frames
// sent fill what the connection holds, everything more for the viewer waits in its outbox.
struct StalledViewer {
    vnt::RemoteConnection connection{"127.0.0.1", 0, false, 0};
    std::shared_ptr<vnt::MessageQueue> topic = connection.addTopic("frames", "", 1, true);
    std::shared_ptr<vnt::ImgFrame> frame = std::make_shared<vnt::ImgFrame>();
    std::optional<Viewer> viewer;

    StalledViewer() {
        cv::Mat noise(480, 640, CV_8UC3);  // noise: each frame is a few hundred kilobytes as JPEG
        cv::randu(noise, cv::Scalar::all(0), cv::Scalar::all(256));
        frame->setCvFrame(noise, vnt::ImgFrame::Type::BGR888i);
    }
    void connect() {
        viewer.emplace(connection, ViewerOptions{.receiveBuffer = 4096});
        viewer->sendText({{"type", "subscribe"}, {"topics", {"frames"}}});
        viewer->sendText({{"type", "getPipeline"}});
        viewer->nextOfType("pipeline");  // handled in order: subscribed from here on
    }
    void sendFrames(int count) {
        for(int i = 0; i < count; ++i) topic->send(frame);
    }
};

/// One request on `port`, its answer and whether the server then closed the connection.
struct HttpAnswer {
    unsigned status = 0;
    std::string body;
    bool closed = false;
};

HttpAnswer httpRequest(std::uint16_t port, const std::string& target, const std::string& host, const std::map<std::string, std::string>& fields = {}) {
    asio::io_context io;
    beast::tcp_stream stream(io);
    stream.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
    stream.expires_after(std::chrono::seconds(10));
    http::request<http::empty_body> request(http::verb::get, target, 11);
    request.set(http::field::host, host);
    for(const auto& [name, value] : fields) request.set(name, value);
    http::write(stream, request);
    beast::flat_buffer buffer;
    http::response<http::string_body> response;
    http::read(stream, buffer, response);
    HttpAnswer answer{response.result_int(), response.body()};
    beast::error_code error;
    char byte = 0;
    stream.read_some(asio::buffer(&byte, 1), error);
    answer.closed = error == asio::error::eof;
    return answer;
}

std::pair<unsigned, std::string> httpGet(std::uint16_t port, const std::string& target, const std::string& host) {
    auto answer = httpRequest(port, target, host);
    return {answer.status, answer.body};
}

/// Whether the server closes `socket` (which reads without answering anything) within 10 s.
bool closedByServer(tcp::socket& socket) {
    std::atomic<bool> closed{false};
    std::thread reader([&] {
        char data[4096];
        beast::error_code error;
        while(!error) socket.read_some(asio::buffer(data), error);
        closed = true;
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while(!closed && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const bool byServer = closed;  // before the shutdown below, which ends the reader too
    if(!byServer) {
        beast::error_code ignored;
        socket.shutdown(tcp::socket::shutdown_both, ignored);
    }
    reader.join();
    return byServer;
}

/// Retries `attempt` (which throws while it cannot succeed yet) for up to 10 s.
template <class Attempt>
auto eventually(Attempt attempt) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for(;;) {
        try {
            return attempt();
        } catch(const std::exception&) {
            if(std::chrono::steady_clock::now() > deadline) throw;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
}

}  // namespace

TEST(RemoteConnection, PublishesFramesAsJpegToSubscribedViewers) {
    vnt::RemoteConnection connection("127.0.0.1", 0, false, 0);
    auto queue = connection.addTopic("frames", "cams");
    Viewer viewer(connection);
    const auto topics = viewer.nextOfType("topics");
    EXPECT_EQ(topics["topics"], json::parse(R"([{"name":"frames","group":"cams"}])"));
    viewer.sendText({{"type", "subscribe"}, {"topics", {"frames"}}});
    // The subscription is processed before the frame only once it has been read; resend until one arrives.
    auto frame = std::make_shared<vnt::ImgFrame>();
    frame->setCvFrame(cv::Mat(48, 64, CV_8UC3, cv::Scalar(0, 0, 255)), vnt::ImgFrame::Type::BGR888i);
    std::thread feeder([&] {
        try {
            // Until the topic is removed (bounded by time, not by a count a loaded machine could run out of).
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while(!queue->isClosed() && std::chrono::steady_clock::now() < deadline) {
                queue->trySend(frame);
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        } catch(const vnt::MessageQueue::QueueException&) {
        }
    });
    auto [binary, data] = viewer.next();
    while(!binary) std::tie(binary, data) = viewer.next();
    const std::uint32_t length = static_cast<unsigned char>(data[0]) | static_cast<unsigned char>(data[1]) << 8;
    const auto header = json::parse(data.substr(4, length));
    EXPECT_EQ(header["type"], "image");
    EXPECT_EQ(header["width"], 64);
    EXPECT_EQ(static_cast<unsigned char>(data[4 + length]), 0xFF);
    EXPECT_TRUE(connection.removeTopic("frames"));
    EXPECT_FALSE(connection.removeTopic("frames"));
    EXPECT_THROW(queue->send(frame), vnt::MessageQueue::QueueException);
    feeder.join();
}

TEST(RemoteConnection, ServicesAndKeys) {
    vnt::RemoteConnection connection("127.0.0.1", 0, false, 0);
    connection.registerService("echo", [](const json& request) { return json{{"got", request}}; });
    connection.registerService("fails", [](const json&) -> json { throw std::runtime_error("no luck"); });
    Viewer viewer(connection);
    viewer.sendText({{"type", "service"}, {"id", 1}, {"name", "echo"}, {"request", {1, 2}}});
    EXPECT_EQ(viewer.nextOfType("serviceResponse")["response"], json::parse(R"({"got":[1,2]})"));
    viewer.sendText({{"type", "service"}, {"id", 2}, {"name", "fails"}});
    EXPECT_EQ(viewer.nextOfType("serviceResponse")["error"], "no luck");
    viewer.sendText({{"type", "service"}, {"id", 3}, {"name", "missing"}});
    EXPECT_EQ(viewer.nextOfType("serviceResponse")["error"], "Unknown service 'missing'");
    EXPECT_EQ(connection.waitKey(1), -1);
    viewer.sendText({{"type", "key"}, {"key", 113}});
    EXPECT_EQ(connection.waitKey(5000), 113);
}

TEST(RemoteConnection, AViewerThatReadsLateStillGetsItsReply) {
    StalledViewer stalled;
    std::atomic<bool> called{false};
    stalled.connection.registerService("ping", [&](const json&) {
        called = true;
        return json("pong");
    });
    stalled.connect();
    stalled.sendFrames(40);
    stalled.viewer->sendText({{"type", "service"}, {"id", 7}, {"name", "ping"}});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while(!called && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(called);
    // Many more frames than a viewer may have waiting come after the reply before the viewer reads.
    stalled.sendFrames(40);
    const auto reply = stalled.viewer->nextOfType("serviceResponse");
    EXPECT_EQ(reply["id"], 7);
    EXPECT_EQ(reply["response"], "pong");
}

TEST(RemoteConnection, AViewerThatLeavesItsRepliesUnreadIsDisconnected) {
    StalledViewer stalled;
    stalled.connection.registerService("ping", [](const json&) { return json("pong"); });
    stalled.connect();
    stalled.sendFrames(40);
    // Each request is answered, many with a refusal: more replies than are kept for a viewer. What was
    // sent before still reaches the viewer, then the connection ends (it may end before all are sent).
    try {
        for(int i = 0; i < 200; ++i) stalled.viewer->sendText({{"type", "service"}, {"id", i}, {"name", "ping"}});
        for(;;) stalled.viewer->next();
    } catch(const beast::system_error& e) {
        EXPECT_NE(e.code(), beast::error::timeout);
    }
}

TEST(RemoteConnection, RefusesForeignOriginsHostsAndOversizedFrames) {
    vnt::RemoteConnection connection("127.0.0.1", 0, true, 0);
    const auto http = connection.getHttpPort();
    EXPECT_THROW(Viewer(connection, {.origin = "http://evil.example"}), beast::system_error);
    Viewer fromPage(connection, {.origin = "http://127.0.0.1:" + std::to_string(http)});
    fromPage.nextOfType("topics");

    const std::string token = "?token=" + connection.getToken();
    const auto [status, page] = httpGet(http, "/" + token, "127.0.0.1:" + std::to_string(http));
    EXPECT_EQ(status, 200u);
    EXPECT_NE(page.find("data-port=\"" + std::to_string(connection.getWebSocketPort()) + "\""), std::string::npos);
    EXPECT_EQ(httpGet(http, "/viewer.js" + token, "localhost").first, 200u);
    EXPECT_EQ(httpGet(http, "/missing" + token, "localhost").first, 404u);
    EXPECT_EQ(httpGet(http, "/" + token, "rebound.example:" + std::to_string(http)).first, 403u);

    Viewer viewer(connection);
    viewer.nextOfType("topics");
    viewer.ws.binary(true);
    viewer.ws.write(asio::buffer(std::string(vnt::RemoteConnection::MAX_INCOMING_MESSAGE + 1, 'x')));
    EXPECT_THROW(viewer.next(), beast::system_error);
}

TEST(RemoteConnection, BindsLoopbackByDefault) {
    vnt::RemoteConnection connection(vnt::RemoteConnection::DEFAULT_ADDRESS, 0, false, 0);
    EXPECT_STREQ(vnt::RemoteConnection::DEFAULT_ADDRESS, "127.0.0.1");
    EXPECT_THROW(vnt::RemoteConnection("not an address", 0, false, 0), std::invalid_argument);
    EXPECT_THROW(vnt::RemoteConnection("127.0.0.1", connection.getWebSocketPort(), false, 0), std::runtime_error);
}

TEST(RemoteConnection, EveryRequestNeedsTheToken) {
    vnt::RemoteConnection connection("127.0.0.1", 0, true, 0);
    connection.addTopic("secret");
    const std::string token = connection.getToken();
    EXPECT_EQ(token.size(), 48u);
    EXPECT_EQ(token.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_NE(vnt::RemoteConnection("127.0.0.1", 0, false, 0).getToken(), token);
    const auto ws = connection.getWebSocketPort();
    const auto page = connection.getHttpPort();
    const std::map<std::string, std::string> upgrade{
        {"Connection", "Upgrade"}, {"Upgrade", "websocket"}, {"Sec-WebSocket-Version", "13"}, {"Sec-WebSocket-Key", "dGhlIHNhbXBsZSBub25jZQ=="}};
    std::string wrong = token;
    wrong.back() = wrong.back() == '0' ? '1' : '0';
    auto withHeader = [&](const std::string& authorization) {
        auto fields = upgrade;
        fields["Authorization"] = authorization;
        return fields;
    };
    struct Case {
        std::uint16_t port;
        std::string target;
        std::map<std::string, std::string> fields;
    };
    const std::vector<Case> refused{
        {ws, "/", upgrade},
        {ws, "/?token=", upgrade},
        {ws, "/?token=" + wrong, upgrade},
        {ws, "/?token=" + token.substr(0, token.size() - 1), upgrade},
        {ws, "/?token=" + token + "0", upgrade},
        {ws, "/?tokens=" + token, upgrade},
        {ws, "/", withHeader("token " + wrong)},
        {page, "/", {}},
        {page, "/index.html", {}},
        {page, "/viewer.js", {}},
        {page, "/missing", {}},
        {page, "/?token=" + wrong, {}},
    };
    for(const auto& [port, target, fields] : refused) {
        const auto answer = httpRequest(port, target, "127.0.0.1:" + std::to_string(port), fields);
        EXPECT_EQ(answer.status, 403u) << port << target;
        EXPECT_EQ(answer.body.find("secret"), std::string::npos) << target;
        EXPECT_EQ(answer.body.find("<script"), std::string::npos) << target;
        EXPECT_TRUE(answer.closed) << target;
    }
    // With it: the page, which carries it on to its script and the WebSocket, and viewers in either form.
    const auto [status, html] = httpGet(page, "/?token=" + token, "127.0.0.1:" + std::to_string(page));
    EXPECT_EQ(status, 200u);
    EXPECT_NE(html.find("src=\"/viewer.js?token=" + token + "\""), std::string::npos);
    EXPECT_NE(html.find("data-token=\"" + token + "\""), std::string::npos);
    EXPECT_EQ(httpRequest(page, "/viewer.js", "localhost", {{"Authorization", "token " + token}}).status, 200u);
    EXPECT_EQ(httpRequest(ws, "/?a=1&token=" + token, "localhost", upgrade).status, 101u);
    EXPECT_EQ(httpRequest(ws, "/", "localhost", withHeader("Bearer " + token)).status, 101u);
    Viewer viewer(connection);
    EXPECT_EQ(viewer.nextOfType("topics")["topics"][0]["name"], "secret");
    EXPECT_EQ(connection.getViewerUrl(), "http://127.0.0.1:" + std::to_string(page) + "/?token=" + token);
    vnt::RemoteConnection bare("127.0.0.1", 0, false, 0);
    EXPECT_EQ(bare.getViewerUrl(), "ws://127.0.0.1:" + std::to_string(bare.getWebSocketPort()) + "/?token=" + bare.getToken());
}

TEST(RemoteConnection, ViewersAreCappedPerPeerAndInAll) {
    vnt::RemoteConnectionLimits limits;
    limits.viewers = 3;
    limits.viewersPerPeer = 2;
    vnt::RemoteConnection connection("127.0.0.1", 0, false, 0, {}, limits);
    auto first = std::make_unique<Viewer>(connection, ViewerOptions{.from = "127.0.0.2"});
    Viewer second(connection, {.from = "127.0.0.2"});
    EXPECT_THROW(Viewer(connection, {.from = "127.0.0.2"}), beast::system_error);
    Viewer other(connection, {.from = "127.0.0.3"});
    EXPECT_THROW(Viewer(connection, {.from = "127.0.0.4"}), beast::system_error);
    other.nextOfType("topics");
    // A viewer that leaves gives its place back.
    first.reset();
    eventually([&] { return std::make_unique<Viewer>(connection, ViewerOptions{.from = "127.0.0.2"}); })->nextOfType("topics");
}

TEST(RemoteConnection, ConnectionsThatSendNothingAreCappedPerPeerAndInAll) {
    vnt::RemoteConnectionLimits limits;
    limits.pending = 3;
    limits.pendingPerPeer = 2;
    limits.requestTimeout = std::chrono::seconds(60);  // they are closed for the caps, long before this
    vnt::RemoteConnection connection("127.0.0.1", 0, false, 0, {}, limits);
    const auto port = connection.getWebSocketPort();
    asio::io_context io;
    auto open = [&](const std::string& from) {
        auto socket = std::make_unique<tcp::socket>(io);
        connectFrom(*socket, port, from);
        return socket;
    };
    std::vector<std::unique_ptr<tcp::socket>> held;
    held.push_back(open("127.0.0.2"));
    held.push_back(open("127.0.0.2"));
    EXPECT_TRUE(closedByServer(*open("127.0.0.2")));  // the peer's third
    held.push_back(open("127.0.0.3"));
    EXPECT_TRUE(closedByServer(*open("127.0.0.4")));  // the fourth in all
    // Connections that end give their places back.
    held.clear();
    eventually([&] { return std::make_unique<Viewer>(connection, ViewerOptions{.from = "127.0.0.2"}); })->nextOfType("topics");
}

TEST(RemoteConnection, AViewerThatAnswersNoPingIsDisconnected) {
    vnt::RemoteConnectionLimits limits;
    limits.idleTimeout = std::chrono::milliseconds(400);
    vnt::RemoteConnection connection("127.0.0.1", 0, false, 0, {}, limits);
    connection.registerService("slow", [](const json&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        return json("done");
    });
    // Upgraded, then silent: read below the WebSocket layer, so its pings go unanswered.
    Viewer silent(connection);
    EXPECT_TRUE(closedByServer(beast::get_lowest_layer(silent.ws).socket()));
    // A viewer that reads answers the pings (the WebSocket layer does) and stays, however long it waits.
    Viewer reading(connection);
    reading.sendText({{"type", "service"}, {"id", 1}, {"name", "slow"}});
    EXPECT_EQ(reading.nextOfType("serviceResponse")["response"], "done");
}
