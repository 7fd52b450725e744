/*
 * Makes the core message queue usable from Python without a long wait holding up the interpreter.
 * Blocking calls go through waitInSlices with two lambdas: an attempt made with the interpreter
 * lock held, and a slice that waits a bounded time with it released. Receives store what they take
 * in locals captured by reference, so a successful attempt leaves its result for the code after
 * the wait. Python overloads with and without a timeout share one helper, where std::nullopt
 * stands for no time limit. Python callables are adapted by their parameter count.
 */
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <pybind11/chrono.h>
#include <pybind11/stl.h>
#include <pybind11/typing.h>

#include "core/ArgumentHints.hpp"
#include "core/CheckedDuration.hpp"
#include "core/DocText.hpp"
#include "core/ExceptionTranslation.hpp"
#include "core/ModuleStatics.hpp"
#include "core/PythonCallable.hpp"
#include "core/RegistrationUnits.hpp"
#include "core/SlicedWait.hpp"
#include "messages/PyMessage.hpp"
#include "vantrel/messages/MessageQueue.hpp"

namespace vantrel {

namespace py = pybind11;

namespace messagequeue_unit {

using vnt::ADatatype;
using vnt::MessageQueue;
using Message = std::shared_ptr<ADatatype>;
// A message, or None where the call found none (typed so for checkers).
using MaybeMessage = py::typing::Optional<ADatatype>;
using Millis = std::chrono::milliseconds;
using QueueList = std::vector<std::shared_ptr<MessageQueue>>;
using QueueMap = std::unordered_map<std::string, std::shared_ptr<MessageQueue>>;

// Every blocking receive waits for a message with the lock released and takes
// it with the lock held, right after the signal check: a message is never
// taken in a slice that ends in a raising signal handler.

// A receive that waits long on a queue nothing will feed says so once (MessageQueue::WaitWatch); the watch
// starts with the first slice, so a receive that finds a message at once pays nothing for it.
bool waitSlice(MessageQueue& queue, std::optional<MessageQueue::WaitWatch>& watch, Millis slice) {
    if(!watch) watch.emplace(queue);
    // The wait only reports that something may have arrived and takes nothing, so a message stays
    // in the queue until the next attempt.
    queue.waitForMessage(slice);
    watch->check();
    // False even if a message came in: it sends waitInSlices back to the attempt, which does the
    // taking. Returning true here would end the receive with nothing taken.
    return false;
}

// Returns null when the time runs out first, which pybind11 turns into None. On a queue that
// already holds a message the first attempt takes it and no slice is run.
Message sliceGet(MessageQueue& queue, std::optional<Millis> timeout) {
    Message message;
    std::optional<MessageQueue::WaitWatch> watch;
    // The assignment inside the condition both stores the message and tests it, so the message
    // that ends the wait is the one returned.
    waitInSlices(
        timeout, [&] { return static_cast<bool>(message = queue.tryGet()); },
        [&](Millis slice) { return waitSlice(queue, watch, slice); });
    return message;
}

// Has no time limit. An empty result counts as a failed attempt, so the wait goes on until at
// least one message is there; if three are queued by then, one call returns all three.
std::vector<Message> sliceGetAll(MessageQueue& queue) {
    std::vector<Message> messages;
    std::optional<MessageQueue::WaitWatch> watch;
    waitInSlices(
        std::nullopt,
        [&] {
            messages = queue.tryGetAll();
            return !messages.empty();
        },
        [&](Millis slice) { return waitSlice(queue, watch, slice); });
    return messages;
}

// A send that finds room and no callback to run is done at once, keeping the
// interpreter lock; one that must wait for room, or run callbacks, sends with
// the lock released, so that a waiting sender never holds up other threads.
bool sliceSend(MessageQueue& queue, const Message& message, std::optional<Millis> timeout) {
    // Unlike the receives, the slice here does the work itself: queue.send waits for room and adds
    // the message, and its true result ends the wait. The wait stops at the first success, so the
    // message is added at most once. With a full blocking queue the attempt fails, then send is
    // tried slice by slice until room appears or the time is up, which gives false.
    return waitInSlices(
        timeout, [&] { return queue.trySendUnobserved(message); },
        [&](Millis slice) { return queue.send(message, slice); });
}

// The wrappers own nothing, so the caller must keep the shared pointers alive for as long as it
// uses the result.
std::vector<std::reference_wrapper<MessageQueue>> references(const QueueList& queues) {
    std::vector<std::reference_wrapper<MessageQueue>> refs;
    refs.reserve(queues.size());
    for(const auto& queue : queues) {
        // None in a Python list arrives as a null pointer. It is refused before the dereference
        // below, so a bad list raises ValueError before any waiting starts.
        if(!queue) throw py::value_error("Queues must not contain None");
        refs.emplace_back(*queue);
    }
    return refs;
}

// True for an empty list as well, so waiting on no queues ends at the first attempt instead of
// blocking with nothing that could wake it.
bool allClosed(const std::vector<std::reference_wrapper<MessageQueue>>& queues) {
    for(const MessageQueue& queue : queues) {
        if(!queue.isClosed()) return false;
    }
    return true;
}

// Closed queues are finished: once every queue is closed the waits end.
bool sliceWaitAny(const QueueList& queues, std::optional<Millis> timeout) {
    const auto refs = references(queues);  // the shared pointers in `queues` keep them alive
    // Set by the attempt to tell the two ways a wait can succeed apart: every queue closed, or a
    // message present.
    bool finished = false;
    const bool woken = waitInSlices(
        timeout,
        [&] {
            finished = allClosed(refs);
            return finished;
        },
        [&](Millis slice) { return MessageQueue::waitAny(refs, slice); });
    // A message gives woken true and finished false, so true. All queues closed gives true and
    // true, so false. A timeout gives woken false, so false.
    return woken && !finished;
}

// Needs the queues in two shapes: by name for getAny, which labels what it takes, and as a plain
// list for allClosed and waitAny.
py::dict sliceGetAny(const QueueMap& queues, std::optional<Millis> timeout) {
    std::unordered_map<std::string, std::reference_wrapper<MessageQueue>> named;
    QueueList list;
    for(const auto& [name, queue] : queues) {
        // Checked here as well as in references(), because the next line already dereferences the
        // pointer.
        if(!queue) throw py::value_error("Queues must not contain None");
        named.emplace(name, *queue);
        list.push_back(queue);
    }
    const auto refs = references(list);
    std::unordered_map<std::string, Message> messages;
    waitInSlices(
        timeout,
        [&] {
            // Tested before taking: once every queue is closed the wait ends with messages still
            // empty, and so does a call with an empty dict.
            if(allClosed(refs)) return true;
            // The zero timeout keeps this attempt from waiting, since it runs with the interpreter
            // lock held; the waiting is left to the slice below.
            messages = MessageQueue::getAny(named, Millis(0));
            return !messages.empty();
        },
        [&](Millis slice) {
            // The result is dropped on purpose: another consumer may take the message before this
            // thread does, so only a getAny that returns something counts as success.
            MessageQueue::waitAny(refs, slice);
            return false;
        });
    // Python objects are built only after the wait, from the names and messages already taken. On
    // a timeout the loop has nothing to add and the dict is empty.
    py::dict result;
    for(auto& [name, message] : messages) result[py::str(name)] = py::cast(message);
    return result;
}

// The queue calls back with (name, message); Python callables may take both,
// the message only, or nothing. Each callable is held by a PythonCallable, so
// the core may copy, call and drop it on any thread.
MessageQueue::CallbackId addPythonCallback(MessageQueue& queue, const py::function& callback) {
    // Counts declared parameters once, at registration, including those with defaults: f(msg,
    // extra=None) counts as 2 and receives name and message, while f(*args) counts as 1 and
    // receives the message only. A bound method's self is not counted. If inspect cannot find a
    // signature, its exception propagates and no callback is added.
    const auto parameters =
        py::len(py::module_::import("inspect").attr("signature")(callback).attr("parameters"));
    PythonCallable holder(callback);
    switch(parameters) {
        case 2:
            return queue.addCallback(MessageQueue::Callback(
                [holder = std::move(holder)](std::string name, Message message) { holder(name, message); }));
        case 1:
            // The explicit std::function type selects the core's overload for a callback that
            // takes the message alone.
            return queue.addCallback(std::function<void(Message)>(
                [holder = std::move(holder)](Message message) { holder(message); }));
        case 0:
            return queue.addCallback(std::function<void()>([holder = std::move(holder)] { holder(); }));
        default:
            throw py::value_error("Callback must take either zero, one or two arguments");
    }
}

constexpr const char* HAS_DOC =
    "Check whether front of the queue has message of type T\n\n"
    "Returns:\n    True if queue isn't empty and the first element is of type T, false otherwise";
// These texts speak of nullptr; Python code sees None.
constexpr const char* TRY_GET_DOC =
    "Try to retrieve message T from queue. If message isn't of type T it returns nullptr\n\n"
    "Returns:\n    Message of type T or nullptr if no message available";
constexpr const char* GET_DOC =
    "Block until a message is available.\n\n"
    "Returns:\n    Message of type T or nullptr if no message available";
constexpr const char* FRONT_DOC =
    "Gets first message in the queue.\n\n"
    "Returns:\n    Message of type T or nullptr if no message available";
const char* const GET_TIMEOUT_DOC =
    parameterDoc("Block until a message is available with a timeout.",
                 {{"timeout", "Duration for which the function should block"}},
                 "Returns:\n"
                 "    Message of type T otherwise returns nullptr if message isn't type T or timeout occurred");
constexpr const char* TRY_GET_ALL_DOC =
    "Try to retrieve all messages in the queue.\n\n"
    "Returns:\n    Vector of messages which can either be of type T or nullptr";
constexpr const char* GET_ALL_DOC =
    "Block until at least one message in the queue.\n"
    "Then return all messages from the queue.\n\n"
    "Returns:\n    Vector of messages which can either be of type T or nullptr";
// Shown for the send overload without a timeout, which discards the helper's result and returns
// None; the overload with a timeout returns the bool.
const char* const SEND_DOC =
    parameterDoc(
        "Adds a message to the queue, which will be picked up and sent to the device.\n"
        "Can either block if 'blocking' behavior is true or overwrite oldest",
        {{"msg", "Message to add to the queue"}});
const char* const SEND_TIMEOUT_DOC =
    parameterDoc(
        "Adds message to the queue, which will be picked up and sent to the device.\n"
        "Can either block until timeout if 'blocking' behavior is true or overwrite oldest",
        {{"msg", "Message to add to the queue"},
         {"timeout", "Maximum duration to block in milliseconds"}},
        "Returns:\n"
        "    True if the message was added, false if the time ran out first");
const char* const TRY_SEND_DOC =
    parameterDoc("Tries sending a message",
                 {{"msg", "message to send"}},
                 "Returns:\n"
                 "    True if the message was added; false when a blocking queue is full");
const char* const WAIT_ANY_DOC =
    parameterDoc("Waits until any of the given queues holds a message.",
                 {{"queues", "Queues to wait on"}},
                 "Returns:\n"
                 "    True when an open queue holds a message; false when every queue is closed or the time ran out");
const char* const GET_ANY_DOC =
    parameterDoc(
        "Takes at most one message from each of the given queues, waiting until\n"
        "at least one is available.",
        {{"queues", "Queues by name"}},
        "Returns:\n"
        "    Messages by the name of the queue they came from; empty when every queue is closed or the time ran out");
const char* const ADD_CALLBACK_DOC =
    parameterDoc("Adds a callback on message received",
                 {{"callback", "Callback function with queue name and message pointer"}},
                 "Returns:\n"
                 "    Callback id");
const char* const REMOVE_CALLBACK_DOC =
    parameterDoc("Removes a callback",
                 {{"callbackId", "Id of callback to be removed"}},
                 "Returns:\n"
                 "    True if callback was removed, false otherwise");

}  // namespace messagequeue_unit

// Overloads are tried in the order they are added. MessageQueue("q") matches the first
// constructor, while MessageQueue() and MessageQueue("q", 4) fall to the second, which fills in an
// empty name, size 16 and blocking behaviour as needed. The sends mark msg with none(false), so
// None raises TypeError before the queue is touched.
void MessageQueueBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using namespace messagequeue_unit;
    // Declarations.
    py::classh<MessageQueue> messageQueue(m, "MessageQueue", "Thread safe queue to send messages between nodes");
    // Created as "MessageQueue.QueueException": __module__ "MessageQueue", __name__ "QueueException".
    queueExceptionType.reset(declareException<MessageQueue::QueueException>(messageQueue, "QueueException", PyExc_Exception));

    // The queue class and its exception exist by now, so bindings made further along the chain can
    // name MessageQueue in their signatures.
    passChainOn(m, callstack);

    // Definitions.
    messageQueue.def(py::init<std::string>(), py::arg("name"))
        .def(py::init<std::string, unsigned int, bool>(), py::arg("name") = "", py::arg("maxSize") = 16,
             py::arg("blocking") = true)
        .def("getName", &MessageQueue::getName, "Get name of the queue")
        .def("setName", &MessageQueue::setName, py::arg("name"), "Set the name of the queue")
        .def("isClosed", &MessageQueue::isClosed, "Check whether queue is closed")
        .def("close", py::overload_cast<>(&MessageQueue::close), "Closes the queue and unblocks any waiting consumers or producers")
        .def("setBlocking", &MessageQueue::setBlocking, py::arg("blocking"),
             parameterDoc("Sets queue behavior when full (maxSize)",
                          {{"blocking", "Specifies if block or overwrite the oldest message in the queue"}}))
        .def("getBlocking", &MessageQueue::getBlocking,
             "Gets current queue behavior when full (maxSize)\n\nReturns:\n    True if blocking, false otherwise")
        .def("setMaxSize", &MessageQueue::setMaxSize, py::arg("maxSize"),
             parameterDoc("Sets queue maximum size",
                          {{"maxSize", "Specifies maximum number of messages in the queue"}}))
        .def("getMaxSize", &MessageQueue::getMaxSize, "Gets queue maximum size\n\nReturns:\n    Maximum queue size")
        .def("getSize", &MessageQueue::getSize, "Gets queue current size\n\nReturns:\n    Current queue size")
        .def("isFull", &MessageQueue::isFull,
             "Gets whether queue is full\n\nReturns:\n    Nonzero if queue is full, 0 otherwise")
        .def("addCallback", &addPythonCallback, py::arg("callback"), ADD_CALLBACK_DOC)
        .def("removeCallback", &MessageQueue::removeCallback, py::arg("callbackId"), REMOVE_CALLBACK_DOC)
        .def("has", &MessageQueue::has, HAS_DOC)
        .def(
            "tryGet", [](MessageQueue& self) -> MaybeMessage { return py::cast(self.tryGet()); }, TRY_GET_DOC)
        .def(
            "get", [](MessageQueue& self) { return sliceGet(self, std::nullopt); }, GET_DOC)
        .def(
            "front", [](MessageQueue& self) -> MaybeMessage { return py::cast(self.front()); }, FRONT_DOC)
        .def(
            "get", [](MessageQueue& self, QueueTimeout timeout) -> MaybeMessage { return py::cast(sliceGet(self, timeout.value)); }, py::arg("timeout"),
            GET_TIMEOUT_DOC)
        .def("tryGetAll", &MessageQueue::tryGetAll, TRY_GET_ALL_DOC)
        .def("getAll", &sliceGetAll, GET_ALL_DOC)
        .def(
            "send", [](MessageQueue& self, const Message& msg) { sliceSend(self, msg, std::nullopt); },
            py::arg("msg").none(false), SEND_DOC)
        .def(
            "send", [](MessageQueue& self, const Message& msg, QueueTimeout timeout) { return sliceSend(self, msg, timeout.value); },
            py::arg("msg").none(false), py::arg("timeout"), SEND_TIMEOUT_DOC)
        .def("trySend", &MessageQueue::trySend, py::arg("msg").none(false),
             ReleaseLock(), TRY_SEND_DOC)
        .def_static(
            "waitAny", [](const QueueList& queues) { return sliceWaitAny(queues, std::nullopt); }, py::arg("queues"),
            WAIT_ANY_DOC)
        .def_static(
            "waitAny", [](const QueueList& queues, QueueTimeout timeout) { return sliceWaitAny(queues, timeout.value); },
            py::arg("queues"), py::arg("timeout"), WAIT_ANY_DOC)
        .def_static(
            "getAny", [](const QueueMap& queues) { return sliceGetAny(queues, std::nullopt); }, py::arg("queues"),
            GET_ANY_DOC)
        .def_static(
            "getAny", [](const QueueMap& queues, QueueTimeout timeout) { return sliceGetAny(queues, timeout.value); },
            py::arg("queues"), py::arg("timeout"), GET_ANY_DOC);
    // Both type checkers take an int where a float is expected; the timeouts refuse it.
    addArgumentHint(messageQueue, "get", intTimeoutHint(1));
    // The number is the argument's position with self as 0: timeout is 2 in send(self, msg,
    // timeout) but 1 in get(self, timeout).
    addArgumentHint(messageQueue, "send", intTimeoutHint(2));
    // waitAny and getAny are static and have no self, so queues is 0 and timeout is 1.
    addArgumentHint(messageQueue, "waitAny", intTimeoutHint(1));
    addArgumentHint(messageQueue, "getAny", intTimeoutHint(1));
}

}  // namespace vantrel
