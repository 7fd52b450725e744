#pragma once

// Trampolines of the host nodes written in Python. The core calls run,
// processGroup, onStart and onStop on its own threads; each call takes the
// interpreter lock only while it looks up and calls the Python method and
// converts arguments and results. trampoline_self_life_support keeps the
// Python object (and its attributes: inputs, outputs, state) alive while the
// core holds the node.

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>

#include <pybind11/pybind11.h>

#include "vantrel/messages/MessageGroup.hpp"
#include "vantrel/pipeline/node/HostNode.hpp"
#include "vantrel/pipeline/node/ThreadedHostNode.hpp"

namespace vantrel {

/**
 * Rethrows the Python error being handled (a pybind11::error_already_set):
 * as vnt::MessageQueue::QueueException with the error's text when it is a
 * MessageQueue.QueueException (or a subclass), so the core sees a closed
 * queue whether a native or a Python node hit it; unchanged otherwise.
 * Call it from a catch block, with the interpreter lock not held.
 */
[[noreturn]] void rethrowQueueException();

/**
 * The interpreter lock, held by a core thread for one call into Python. A
 * finalising interpreter ends a thread that takes its lock back (inside the
 * Python code it calls: a sleep, a wait) with pthread_exit, a forced unwind:
 * on that way no destructor may touch Python, so such a call holds its
 * references raw, and this guard leaves the thread state of a thread ended
 * so to the interpreter.
 */
class PythonCallLock {
   public:
    PythonCallLock() : state(PyGILState_Ensure()) {}
    ~PythonCallLock() {
        if(PyThreadState_GetUnchecked() != nullptr) PyGILState_Release(state);
    }
    PythonCallLock(const PythonCallLock&) = delete;
    PythonCallLock& operator=(const PythonCallLock&) = delete;

   private:
    PyGILState_STATE state;
};

class PyThreadedHostNode : public vnt::NodeCRTP<vnt::node::ThreadedHostNode, PyThreadedHostNode, false>,
                           public pybind11::trampoline_self_life_support {
   public:
    static constexpr const char* NAME = "HostNode";

    const char* getName() const override { return name.c_str(); }
    bool runOnHost() const override { return true; }
    bool isBuiltInNode() const override { return false; }
    void run() override;
    void onStart() override;
    void onStop() override;

    std::string name = "HostNode";
};

class PyHostNode : public vnt::NodeCRTP<vnt::node::HostNode, PyHostNode, false>, public pybind11::trampoline_self_life_support {
   public:
    /// Releases the interpreter lock around the loop's waits (it is held while the loop works).
    class ReleaseWhileWaiting : public vnt::utility::BlockingHooks {
       public:
        void beforeWait() override;
        /// @throws std::runtime_error when the interpreter is shutting down (the lock can no longer be taken)
        void afterWait() override;

        PyThreadState* saved = nullptr;
        bool locked = false;
    };

    static constexpr const char* NAME = "HostNode";

    const char* getName() const override { return name.c_str(); }
    bool runOnHost() const override { return true; }
    bool isBuiltInNode() const override { return false; }
    std::shared_ptr<vnt::Buffer> processGroup(std::shared_ptr<vnt::MessageGroup> group) override;
    /// The core's host-node loop, holding the interpreter lock except while it waits.
    void run() override;
    void onStart() override;
    void onStop() override;

    std::string name = "HostNode";

   protected:
    vnt::utility::BlockingHooks* blockingHooks() override { return releaseWhileWaiting.locked ? &releaseWhileWaiting : nullptr; }
    /// The input of the process found when the loop started (none: groups go to processGroup).
    std::string directInput() override {
        const std::shared_ptr<const DirectProcess> found = direct.load();
        return found ? found->input : std::string();
    }
    /// The message straight to the process found (the call processGroup makes with the group's one message).
    std::shared_ptr<vnt::Buffer> processMessage(const std::string& input, std::shared_ptr<vnt::ADatatype> message) override;

   private:
    /**
     * The `process` of a class whose processGroup the host-node prelude made
     * for a single input, looked up when the loop starts: each group's one
     * message then goes straight to it (the call the prelude makes), without
     * a Python group object, an item lookup and the prelude's own frame. Its
     * objects are made and dropped with the interpreter lock held.
     */
    struct DirectProcess {
        pybind11::object self;
        pybind11::object process;
        std::string input;
    };
    /// Lock held.
    void findDirectProcess();
    /// `message` to the process found; what it returned as the node's result. Lock held.
    std::shared_ptr<vnt::Buffer> callProcess(const DirectProcess& found, const std::shared_ptr<vnt::ADatatype>& message) const {
        // The callable and its arguments are held raw across the call (see PythonCallLock); the caller's share
        // of `found` keeps its objects alive meanwhile.
        PyObject* argument = pybind11::cast(message).release().ptr();
        PyObject* result = PyObject_CallFunctionObjArgs(found.process.ptr(), found.self.ptr(), argument, nullptr);
        Py_DECREF(argument);
        if(result == nullptr) throw pybind11::error_already_set();
        return messageOf(pybind11::reinterpret_steal<pybind11::object>(result));
    }

    /**
     * What process returned, as the node's result (None: none). Lock held.
     * @throws pybind11::cast_error naming the node and the type returned, for anything but a message (pybind11's own
     * text names neither, and a release build calls the type wanted '?')
     */
    std::shared_ptr<vnt::Buffer> messageOf(const pybind11::object& returned) const {
        if(returned.is_none()) return nullptr;
        if(pybind11::isinstance<vnt::Buffer>(returned)) return returned.cast<std::shared_ptr<vnt::Buffer>>();
        const pybind11::handle type = pybind11::type::handle_of(returned);
        const std::string module = pybind11::str(type.attr("__module__"));
        const std::string qualname = pybind11::str(type.attr("__qualname__"));
        throw pybind11::cast_error("The process of HostNode '" + name + "' returned an object of type "
                                   + (module == "builtins" ? qualname : module + "." + qualname)
                                   + "; it may return a message (vantrel.Buffer or a subclass such as vantrel.ImgFrame) or None");
    }

    ReleaseWhileWaiting releaseWhileWaiting;
    // Read by whichever thread processes a group (the loop's, or the pipeline's task thread).
    std::atomic<std::shared_ptr<const DirectProcess>> direct;
};

}  // namespace vantrel
