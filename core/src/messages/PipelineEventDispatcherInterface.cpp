// Scoped block events: what every dispatcher shares, including the queues' receive events.
#include "vantrel/messages/PipelineEventDispatcherInterface.hpp"

#include <cxxabi.h>

#include <exception>
#include <string>
#include <utility>

#include "vantrel/core/Logging.hpp"
#include "vantrel/core/ThreadEnd.hpp"

namespace vnt {
namespace utility {

PipelineEventDispatcherInterface::~PipelineEventDispatcherInterface() = default;

// Keeps only the address of the dispatcher, which must outlive the event because the destructor
// calls through it. Construction reports nothing: start() has to be called, whereas the end is
// also reported by the destructor.
PipelineEventDispatcherInterface::BlockPipelineEvent::BlockPipelineEvent(PipelineEventDispatcherInterface& dispatcher,
                                                                         PipelineEvent::Type type,
                                                                         std::string source,
                                                                         std::int64_t sequenceNum)
    : dispatcher(&dispatcher), type(type), source(std::move(source)), sequenceNum(sequenceNum) {}

PipelineEventDispatcherInterface::BlockPipelineEvent::BlockPipelineEvent(BlockPipelineEvent&& other) noexcept
    : dispatcher(other.dispatcher),
      type(other.type),
      source(std::move(other.source)),
      sequenceNum(other.sequenceNum),
      cancelled(other.cancelled),
      queueSize(other.queueSize),
      endTimestamp(other.endTimestamp) {
    // Disarms the moved-from event: with a null dispatcher its start(), end() and destructor
    // return at once, so the destructor of the emptied object reports no end of its own.
    other.dispatcher = nullptr;
}

// Destructors are noexcept by default, so an exception escaping from end() would terminate the
// process; failures are logged instead. The forced-unwind handler has to come before catch(...),
// which would otherwise take the thread's cancellation as an ordinary error.
PipelineEventDispatcherInterface::BlockPipelineEvent::~BlockPipelineEvent() {
    if(dispatcher == nullptr) return;
    try {
        end();
    } catch(abi::__forced_unwind&) {
        parkForGood();  // its end reached a Python callback at exit; the unwinding cannot leave a destructor
    } catch(const std::exception& e) {
        logger()->warn("Pipeline event '{}' could not report its end: {}", source, e.what());
    } catch(...) {
        logger()->warn("Pipeline event '{}' could not report its end", source);
    }
}

PipelineEvent PipelineEventDispatcherInterface::BlockPipelineEvent::makeReport(bool forEnd) const {
    PipelineEvent report;  // fresh, empty vector-backed data, zero timestamps
    report.sequenceNum = sequenceNum;
    report.nodeId = -1;
    report.interval = PipelineEvent::Interval::NONE;
    report.type = type;
    report.source = source;
    // Outcome and queue size are known only once the operation is over, so a start report keeps
    // the PipelineEvent defaults for both.
    if(forEnd) {
        report.status = cancelled ? PipelineEvent::Status::CANCELLED : PipelineEvent::Status::SUCCESS;
        report.queueSize = queueSize;
    }
    return report;
}

void PipelineEventDispatcherInterface::BlockPipelineEvent::start() {
    if(dispatcher == nullptr) return;
    // No timestamp is passed for a start; only end() hands one on, through endTimestamp.
    dispatcher->startEvent(makeReport(false), std::nullopt);
}

void PipelineEventDispatcherInterface::BlockPipelineEvent::end() {
    // An event left by an unwinding stack (a queue closed during a wait) ends silently.
    if(dispatcher == nullptr || std::uncaught_exceptions() > 0) return;
    dispatcher->endEvent(makeReport(true), endTimestamp);
    cancelled = true;
}

}  // namespace utility
}  // namespace vnt
