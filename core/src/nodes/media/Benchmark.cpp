#include "vantrel/nodes/media/Benchmark.hpp"

#include <algorithm>
#include <chrono>
#include <optional>
#include <vector>

#include "vantrel/messages/Buffer.hpp"
#include "vantrel/messages/other/BenchmarkReport.hpp"

namespace vnt {
namespace node {

namespace {

using Clock = std::chrono::steady_clock;

Buffer::SteadyTimePoint stamp(Clock::time_point at) {
    return std::chrono::time_point_cast<std::chrono::nanoseconds>(at);
}

}  // namespace

BenchmarkOut::~BenchmarkOut() = default;

void BenchmarkOut::runHostImplementation() {
    std::shared_ptr<ADatatype> message = input.get();
    const std::int32_t total = properties().numMessages;
    const float fps = properties().fps;
    const auto period = fps > 0 ? std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps)) : Clock::duration::zero();
    auto next = Clock::now();
    for(std::int64_t sent = 0; mainLoop() && (total < 0 || sent < total); ++sent) {
        if(period > Clock::duration::zero()) {
            // Paced by waiting on the input: a newer message replaces the one
            // sent, and a stop closes the queue instead of sleeping through it.
            for(auto now = Clock::now(); now < next; now = Clock::now()) {
                bool timedOut = false;
                const auto wait = std::chrono::ceil<std::chrono::milliseconds>(next - now);
                if(auto newer = input.get(wait, timedOut); newer && !timedOut) message = std::move(newer);
            }
            next += period;
        } else if(auto newer = input.tryGet()) {
            message = std::move(newer);
        }
        // The same message goes out each time, restamped: a receiver measures
        // from the moment of the latest send.
        if(auto* buffer = dynamic_cast<Buffer*>(message.get())) {
            const auto now = stamp(Clock::now());
            const auto guard = buffer->lock();
            buffer->setTimestamp(now);
            buffer->setTimestampDevice(now);
            buffer->setSequenceNum(sent);
        }
        std::optional<BlockPipelineEvent> event;
        if(eventsEnabled()) event.emplace(outputBlockEvent());
        out.send(message);
    }
}

BenchmarkIn::~BenchmarkIn() = default;

void BenchmarkIn::runHostImplementation() {
    const std::uint32_t perReport = std::max<std::uint32_t>(1, properties().reportEveryNMessages);
    const bool attach = properties().attachLatencies;
    const bool warn = properties().logReportsAsWarnings;
    std::optional<Clock::time_point> batchStart;
    std::uint32_t received = 0;
    double latencySum = 0.0;
    std::vector<float> latencies;
    while(mainLoop()) {
        auto message = input.get();
        const auto now = Clock::now();
        // The first message starts the clock and counts in the first report, so a
        // report comes each time the set number of messages has arrived.
        if(!batchStart) batchStart = now;
        // Latency: from the message's host timestamp to its arrival; an unstamped message counts 0.
        double latency = 0.0;
        if(const auto* buffer = dynamic_cast<const Buffer*>(message.get())) {
            const auto sentAt = buffer->getTimestamp();
            if(sentAt.time_since_epoch().count() != 0) latency = std::max(0.0, std::chrono::duration<double>(stamp(now) - sentAt).count());
        }
        latencySum += latency;
        if(attach) latencies.push_back(static_cast<float>(latency));
        ++received;
        passthrough.send(message);
        if(received < perReport) continue;

        auto result = std::make_shared<BenchmarkReport>();
        const double elapsed = std::chrono::duration<double>(now - *batchStart).count();
        result->numMessagesReceived = static_cast<float>(received);
        result->timeTotal = static_cast<float>(elapsed);
        result->fps = elapsed > 0 ? static_cast<float>(received / elapsed) : 0.0f;
        result->averageLatency = static_cast<float>(latencySum / received);
        result->latencies = std::move(latencies);
        result->setTimestamp(stamp(now));
        result->setTimestampDevice(stamp(now));
        const auto level = warn ? spdlog::level::warn : spdlog::level::trace;
        getLogger()->log(level, "FPS: {:.1f}, messages: {}, time: {:.3f} s, average latency: {:.3f} ms", result->fps, received, elapsed,
                         result->averageLatency * 1000);
        std::optional<BlockPipelineEvent> event;
        if(eventsEnabled()) event.emplace(outputBlockEvent());
        report.send(result);
        batchStart = now;
        received = 0;
        latencySum = 0.0;
        latencies = {};
    }
}

}  // namespace node
}  // namespace vnt
