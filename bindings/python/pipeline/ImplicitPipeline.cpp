/*
 * Keeps two stacks for each thread: the pipelines entered and the marks of node constructions in
 * progress. Pushes and pops must pair up on the same thread, since no other thread sees the
 * entries. Lookups read only the innermost pipeline, or whether a mark exists.
 */
#include "pipeline/ImplicitPipeline.hpp"

#include <deque>
#include <memory>
#include <stdexcept>

#include <pybind11/pybind11.h>

namespace vantrel {

namespace implicitpipeline_unit {

struct ThreadStacks {
    std::deque<vnt::Pipeline> implicitPipelineStack;
    std::deque<bool> createInProgressStack;

    ~ThreadStacks() {
        // Entries left by __enter__ without __exit__. Once the interpreter is
        // gone their pipelines (which may hold Python nodes) are left alone.
        if(!implicitPipelineStack.empty() && (!Py_IsInitialized() || Py_IsFinalizing())) {
            // Moved to a heap object that is never freed, so no pipeline destructor touches Python
            // objects.
            new std::deque<vnt::Pipeline>(std::move(implicitPipelineStack));
        }
    }
};

ThreadStacks& stacks() {
    thread_local ThreadStacks instance;
    return instance;
}

}  // namespace implicitpipeline_unit

vnt::Pipeline* getImplicitPipeline() {
    auto& stack = implicitpipeline_unit::stacks().implicitPipelineStack;
    if(stack.empty()) throw std::runtime_error("No implicit pipeline was found. Use `with Pipeline()` to use one");
    // Points into the deque: later pushes leave it valid, popping this entry does not.
    return &stack.back();
}

void pushImplicitPipeline(const vnt::Pipeline& pipeline) {
    implicitpipeline_unit::stacks().implicitPipelineStack.push_back(pipeline);
}

void popImplicitPipeline() {
    auto& stack = implicitpipeline_unit::stacks().implicitPipelineStack;
    if(!stack.empty()) stack.pop_back();
}

void pushCreateInProgress() {
    implicitpipeline_unit::stacks().createInProgressStack.push_back(true);
}

void popCreateInProgress() {
    auto& stack = implicitpipeline_unit::stacks().createInProgressStack;
    if(!stack.empty()) stack.pop_back();
}

bool isCreateInProgress() {
    // Only the depth counts: after two pushes and one pop this is still true.
    return !implicitpipeline_unit::stacks().createInProgressStack.empty();
}

}  // namespace vantrel
