// The Display node's X server check and window program, against endpoints on 127.0.0.1 that answer the X
// connection set-up in the ways a working, refusing or absent X server (or something else) does.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "ParallelSafe.hpp"
#include "nodes/processing/DisplayWindow.hpp"

using vnt::node::display_window::checkXServer;
using vnt::node::display_window::DisplayWindow;

namespace {

using Answer = std::function<void(int connection)>;

/// The first free X display port of 127.0.0.1 (6000 + the display's number), held while it lives: no sibling test
/// run in parallel can listen there meanwhile. Scanned for: display numbers stop at 9999, below the ports the
/// kernel picks.
vnt::testing::HeldPort holdFreeXDisplay() {
    for(int number = 400; number < 700; ++number) {
        try {
            return vnt::testing::HeldPort(static_cast<std::uint16_t>(6000 + number));
        } catch(const std::system_error&) {
        }
    }
    throw std::runtime_error("no free X display port on 127.0.0.1");
}

std::string displayOf(const vnt::testing::HeldPort& held) {
    return "127.0.0.1:" + std::to_string(held.port() - 6000);
}

/// Listens on a free X display port of 127.0.0.1 and answers each connection with `answer`, then closes it.
class FakeXEndpoint {
   public:
    explicit FakeXEndpoint(Answer answer) : answer(std::move(answer)) {
        display = displayOf(held);
        if(::listen(held.fd(), 8) != 0) throw std::runtime_error("cannot listen on X display " + display);
        server = std::thread([this] {
            while(true) {
                const int connection = ::accept(held.fd(), nullptr, nullptr);
                if(connection < 0) return;
                this->answer(connection);
                ::close(connection);
            }
        });
    }
    ~FakeXEndpoint() {
        ::shutdown(held.fd(), SHUT_RDWR);  // ends the accept
        server.join();
    }

    std::string display;

   private:
    Answer answer;
    vnt::testing::HeldPort held = holdFreeXDisplay();
    std::thread server;
};

void readRequest(int connection) {
    char request[12];
    [[maybe_unused]] const auto n = ::recv(connection, request, sizeof(request), MSG_WAITALL);
}

void sendBytes(int connection, const std::vector<unsigned char>& bytes) {
    [[maybe_unused]] const auto n = ::send(connection, bytes.data(), bytes.size(), MSG_NOSIGNAL);
}

// An X server's "Failed" answer: status 0, reason length 4, protocol 11.0, one word of reason.
const std::vector<unsigned char> REFUSAL{0, 4, 11, 0, 0, 0, 1, 0, 'n', 'o', 'p', 'e'};

// How long the check waits for the set-up's answer: short where the endpoint stays silent on purpose, long
// where it answers (the check returns on the answer, and a loaded machine may run the endpoint late).
constexpr std::chrono::milliseconds SHORT{300};
constexpr std::chrono::milliseconds LONG{20000};

}  // namespace

TEST(DisplayXServerCheck, NoListenerIsUnreachable) {
    const auto held = holdFreeXDisplay();  // held, so no sibling test listens there meanwhile
    const auto display = displayOf(held);
    EXPECT_EQ(checkXServer(display, SHORT), "cannot reach the X server of DISPLAY=" + display);
}

struct EndpointCase {
    const char* name;
    Answer answer;
    std::optional<std::string> problem;  // after "the endpoint accepts connections but is no working X server "
};

class DisplayXServerEndpoints : public ::testing::TestWithParam<EndpointCase> {};

TEST_P(DisplayXServerEndpoints, AreTriedWithTheConnectionSetUp) {
    FakeXEndpoint endpoint(GetParam().answer);
    const bool silent = GetParam().name == std::string("Silent");
    const auto problem = checkXServer(endpoint.display, silent ? SHORT : LONG);
    if(!GetParam().problem) {
        EXPECT_EQ(problem, std::nullopt);
    } else {
        EXPECT_EQ(problem, "cannot use DISPLAY=" + endpoint.display + ": the endpoint accepts connections but is no working X server " + *GetParam().problem);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Answers,
    DisplayXServerEndpoints,
    ::testing::Values(EndpointCase{"Closes", [](int) {}, "(it closed the connection)"},
                      EndpointCase{"Junk",
                                   [](int c) {
                                       readRequest(c);
                                       sendBytes(c, {'S', 'S', 'H', '-', '2', '.', '0', '-', 'x', '\r', '\n'});
                                   },
                                   "(its answer is not the X protocol's)"},
                      EndpointCase{"Silent",
                                   [](int c) {
                                       readRequest(c);
                                       char byte;
                                       [[maybe_unused]] const auto n = ::recv(c, &byte, 1, 0);  // until the check gives up
                                   },
                                   "(it did not answer the connection set-up within 300 ms)"},
                      EndpointCase{"Refuses",
                                   [](int c) {
                                       readRequest(c);
                                       sendBytes(c, REFUSAL);
                                   },
                                   std::nullopt},
                      EndpointCase{"Accepts",
                                   [](int c) {
                                       readRequest(c);
                                       sendBytes(c, {1, 0, 11, 0, 0, 0, 0, 0});
                                   },
                                   std::nullopt},
                      EndpointCase{"AsksToAuthenticate",
                                   [](int c) {
                                       readRequest(c);
                                       sendBytes(c, {2, 0, 0, 0, 0, 0, 0, 0});
                                   },
                                   std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DisplayWindowProgram, ReportsTheXServerRefusingItWithoutEndingThisProcess) {
    FakeXEndpoint endpoint([](int c) {
        readRequest(c);
        sendBytes(c, REFUSAL);
    });
    try {
        DisplayWindow window(
            "w", endpoint.display, [] { return true; }, std::chrono::seconds(20));
        FAIL() << "the window opened";
    } catch(const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Display 'w' cannot open its window on DISPLAY=" + endpoint.display + ": the X server of DISPLAY=" + endpoint.display + " refused the connection");
    }
}
