/*
 * Runs one background thread that takes connections in turn, reads a single request from each,
 * records it and replies. Tests talk to that thread through answer() and requests(), which share a
 * mutex with it. An answer stays in force until it is replaced, so it has to be set before the
 * request it is meant for.
 */
#pragma once

// A small HTTP server on 127.0.0.1 for the services tests: records every
// request and answers each with the status and body set at that moment.

// <utility> before Boost: Asio's awaitable.hpp calls std::exchange without including it.
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <boost/asio.hpp>
#include <boost/beast.hpp>

namespace vnt::test {

class LoopbackHttpServer {
   public:
    // A header the request did not carry is recorded as an empty string.
    struct Recorded {
        std::string method, target, authorization, contentType, body;
    };

    // Port 0 lets the system pick a free one. The acceptor already listens once constructed, so
    // clients may connect before the thread reaches its first accept.
    LoopbackHttpServer() : acceptor(io, {boost::asio::ip::make_address("127.0.0.1"), 0}) {
        thread = std::thread([this] { serve(); });
    }
    ~LoopbackHttpServer() {
        // Must precede the connection below: otherwise the loop would take it for a client and
        // wait for a request on it, while join() waits for the loop.
        stopped = true;
        // Wakes the blocking accept with one last connection.
        boost::system::error_code ignored;
        boost::asio::io_context wake;
        boost::asio::ip::tcp::socket socket(wake);
        socket.connect({boost::asio::ip::make_address("127.0.0.1"), port()}, ignored);
        thread.join();
    }

    unsigned short port() const { return acceptor.local_endpoint().port(); }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port()); }

    void answer(unsigned status, std::string body) {
        std::lock_guard<std::mutex> guard(mutex);
        nextStatus = status;
        nextBody = std::move(body);
    }
    std::vector<Recorded> requests() const {
        std::lock_guard<std::mutex> guard(mutex);
        return recorded;
    }

   private:
    void serve() {
        namespace http = boost::beast::http;
        while(!stopped) {
            boost::asio::ip::tcp::socket socket(io);
            boost::system::error_code error;
            acceptor.accept(socket, error);
            if(error || stopped) return;
            boost::beast::flat_buffer buffer;
            http::request<http::string_body> request;
            http::read(socket, buffer, request, error);
            if(error) continue;
            http::response<http::string_body> response;
            {
                // Recording comes before the reply is written, so a client that has its answer
                // will find its request in requests(). The one lock also keeps status and body
                // from different answer() calls apart.
                std::lock_guard<std::mutex> guard(mutex);
                recorded.push_back({std::string(request.method_string()), std::string(request.target()),
                                    std::string(request[http::field::authorization]),
                                    std::string(request[http::field::content_type]), request.body()});
                response.result(nextStatus);
                response.body() = nextBody;
            }
            response.set(http::field::content_type, "application/json");
            response.keep_alive(false);
            // Derives the Content-Length from the body, so it has to follow the body's assignment.
            response.prepare_payload();
            http::write(socket, response, error);
            socket.shutdown(boost::asio::ip::tcp::socket::shutdown_both, error);
        }
    }

    boost::asio::io_context io;
    boost::asio::ip::tcp::acceptor acceptor;
    std::atomic<bool> stopped{false};
    mutable std::mutex mutex;
    std::vector<Recorded> recorded;
    unsigned nextStatus = 200;
    std::string nextBody = R"({"id":"hub-1"})";
    std::thread thread;
};

}  // namespace vnt::test
