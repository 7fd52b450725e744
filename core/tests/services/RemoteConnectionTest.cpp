#include <atomic>
#include <optional>
#include <thread>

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

// A blocking WebSocket viewer on 127.0.0.1 with a read timeout.
struct Viewer {
    asio::io_context io;
    websocket::stream<beast::tcp_stream> ws{io};

    /// `receiveBuffer` (bytes, 0: the system's): a small one makes a viewer that does not read stall the sender soon.
    explicit Viewer(std::uint16_t port, const std::string& origin = "", int receiveBuffer = 0) {
        if(receiveBuffer > 0) {
            auto& socket = beast::get_lowest_layer(ws).socket();
            socket.open(tcp::v4());
            socket.set_option(asio::socket_base::receive_buffer_size(receiveBuffer));
        }
        beast::get_lowest_layer(ws).connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
        ws.set_option(websocket::stream_base::decorator([origin](websocket::request_type& request) {
            if(!origin.empty()) request.set(http::field::origin, origin);
        }));
        beast::get_lowest_layer(ws).expires_after(std::chrono::seconds(10));
        ws.handshake("127.0.0.1:" + std::to_string(port), "/");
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
        viewer.emplace(connection.getWebSocketPort(), "", 4096);
        viewer->sendText({{"type", "subscribe"}, {"topics", {"frames"}}});
        viewer->sendText({{"type", "getPipeline"}});
        viewer->nextOfType("pipeline");  // handled in order: subscribed from here on
    }
    void sendFrames(int count) {
        for(int i = 0; i < count; ++i) topic->send(frame);
    }
};

std::pair<unsigned, std::string> httpGet(std::uint16_t port, const std::string& target, const std::string& host) {
    asio::io_context io;
    beast::tcp_stream stream(io);
    stream.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
    stream.expires_after(std::chrono::seconds(10));
    http::request<http::empty_body> request(http::verb::get, target, 11);
    request.set(http::field::host, host);
    http::write(stream, request);
    beast::flat_buffer buffer;
    http::response<http::string_body> response;
    http::read(stream, buffer, response);
    return {response.result_int(), response.body()};
}

}  // namespace

TEST(RemoteConnection, PublishesFramesAsJpegToSubscribedViewers) {
    vnt::RemoteConnection connection("127.0.0.1", 0, false, 0);
    auto queue = connection.addTopic("frames", "cams");
    Viewer viewer(connection.getWebSocketPort());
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
    Viewer viewer(connection.getWebSocketPort());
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
    EXPECT_THROW(Viewer(connection.getWebSocketPort(), "http://evil.example"), beast::system_error);
    Viewer fromPage(connection.getWebSocketPort(), "http://127.0.0.1:" + std::to_string(http));
    fromPage.nextOfType("topics");

    const auto [status, page] = httpGet(http, "/", "127.0.0.1:" + std::to_string(http));
    EXPECT_EQ(status, 200u);
    EXPECT_NE(page.find("data-port=\"" + std::to_string(connection.getWebSocketPort()) + "\""), std::string::npos);
    EXPECT_EQ(httpGet(http, "/viewer.js", "localhost").first, 200u);
    EXPECT_EQ(httpGet(http, "/missing", "localhost").first, 404u);
    EXPECT_EQ(httpGet(http, "/", "rebound.example:" + std::to_string(http)).first, 403u);

    Viewer viewer(connection.getWebSocketPort());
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
