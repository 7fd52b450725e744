#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <pybind11/pybind11.h>

namespace vnt {
class Device;
class Node;
class Pipeline;
}  // namespace vnt

namespace vantrel {

// Module-wide objects built when the module file is loaded and released at
// process exit (after the interpreter has finished).

/// Makes a node of a registered class in a pipeline: (pipeline, node class,
/// device or empty) -> the new node, already added to the pipeline. Called
/// with the interpreter lock held; reports failure by throwing. The helpers
/// in pipeline/NodeBindingHelpers.hpp make the creators of every node unit.
using NodeCreator =
    std::function<std::shared_ptr<vnt::Node>(vnt::Pipeline&, pybind11::object, const std::shared_ptr<vnt::Device>&)>;

struct NodeCreatorEntry {
    pybind11::handle nodeClass;  // compared by identity; not owned (classes live as long as the module)
    NodeCreator creator;
};

/// Entries are destroyed from the last to the first at exit, without touching the classes.
class NodeCreatorRegistry {
   public:
    ~NodeCreatorRegistry();
    void add(pybind11::handle nodeClass, NodeCreator creator);
    /// The creator registered for exactly this class, or nullptr.
    const NodeCreator* find(pybind11::handle nodeClass) const;
    const std::vector<NodeCreatorEntry>& entries() const { return entries_; }

   private:
    std::vector<NodeCreatorEntry> entries_;
};

extern NodeCreatorRegistry nodeCreatorRegistry;

/// An owned reference to a Python object that is released at exit only while
/// the interpreter is still alive (afterwards it is deliberately leaked).
class InterpreterBoundReference {
   public:
    InterpreterBoundReference() = default;
    ~InterpreterBoundReference();
    InterpreterBoundReference(const InterpreterBoundReference&) = delete;
    InterpreterBoundReference& operator=(const InterpreterBoundReference&) = delete;

    /// Replaces the held object (the previous one is released). Lock held.
    void reset(pybind11::object object);
    pybind11::handle get() const { return handle_; }
    explicit operator bool() const { return static_cast<bool>(handle_); }

   private:
    pybind11::handle handle_;
};

/// The Python type QueueException, filled by the message-queue unit.
extern InterpreterBoundReference queueExceptionType;

}  // namespace vantrel
