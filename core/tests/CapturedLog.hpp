#pragma once

// Captures what the core logger writes, for tests of what is logged.

#include <spdlog/sinks/ostream_sink.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <sstream>
#include <string>

#include "vantrel/core/Logging.hpp"

namespace vnt::testing {

/// Captures what the core logger writes while it lives.
class CapturedLog {
   public:
    CapturedLog() : sink(std::make_shared<spdlog::sinks::ostream_sink_mt>(text)) {
        sink->set_pattern("%v");
        vnt::logger()->sinks().push_back(sink);
    }
    ~CapturedLog() {
        auto& sinks = vnt::logger()->sinks();
        sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
    }
    std::string str() const { return text.str(); }
    std::size_t lines() const {
        const std::string all = str();
        return static_cast<std::size_t>(std::count(all.begin(), all.end(), '\n'));
    }

   private:
    std::ostringstream text;
    std::shared_ptr<spdlog::sinks::ostream_sink_mt> sink;
};

}  // namespace vnt::testing
