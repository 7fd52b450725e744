#pragma once

// Helpers shared by the core library's tests.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>

#include "vantrel/messages/MessageQueue.hpp"
#include "vantrel/messages/image/FrameGeometry.hpp"

namespace vnt::testing {

/// Sets (or unsets) an environment variable for the scope's lifetime.
class ScopedEnv {
   public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if(const char* old = std::getenv(name)) old_ = old;
        set(value);
    }
    ~ScopedEnv() {
        set(old_);
    }

   private:
    void set(const std::optional<std::string>& value) {
        if(value) {
            setenv(name_, value->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    const char* name_;
    std::optional<std::string> old_;
};

inline vnt::FrameGeometry geometry(vnt::FrameType type, std::uint32_t w, std::uint32_t h, std::uint32_t stride = 0, std::uint32_t p1 = 0,
                                   std::uint32_t p2 = 0, std::uint32_t p3 = 0) {
    vnt::FrameGeometry g;
    g.type = type;
    g.width = w;
    g.height = h;
    g.stride = stride;
    g.p1Offset = p1;
    g.p2Offset = p2;
    g.p3Offset = p3;
    return g;
}

// Expects a runtime_error whose text contains every fragment.
template <typename Fn>
void expectError(Fn&& fn, std::initializer_list<std::string> fragments) {
    try {
        fn();
        ADD_FAILURE() << "no exception";
    } catch(const std::runtime_error& e) {
        for(const auto& f : fragments) EXPECT_NE(std::string(e.what()).find(f), std::string::npos) << e.what() << " lacks " << f;
    }
}

/// The text of the std::invalid_argument `fn` throws (a refused argument or setting), "" when it throws none.
template <typename Fn>
std::string refusalText(Fn&& fn) {
    try {
        fn();
    } catch(const std::invalid_argument& e) {
        return e.what();
    }
    return "";
}

/// Waits (bounded) until `done` holds; the condition is checked under `mutex`.
template <typename Done>
bool waitUntil(std::mutex& mutex, std::condition_variable& cv, Done done,
               std::chrono::milliseconds timeout = std::chrono::milliseconds(5000)) {
    std::unique_lock<std::mutex> lock(mutex);
    return cv.wait_for(lock, timeout, done);
}

/// The text of the runtime_error the call throws, or "" when it throws none.
inline std::string errorText(const std::function<void()>& call) {
    try {
        call();
    } catch(const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

/// The next message of a queue of type T; a test failure (and null) when none arrives in time or it is of another type.
template <class T>
std::shared_ptr<T> nextWithin(vnt::MessageQueue& queue, std::chrono::milliseconds timeout = std::chrono::milliseconds(10000)) {
    bool timedOut = false;
    auto message = std::dynamic_pointer_cast<T>(queue.get(timeout, timedOut));
    if(timedOut) ADD_FAILURE() << "no message within " << timeout.count() << " ms";
    return message;
}

}  // namespace vnt::testing
