#pragma once

// The calling thread's implicit pipeline: the pipelines entered with `with`
// (innermost last), which nodes constructed directly from Python join, and
// the marker that Pipeline.create is constructing a host node. Both stacks are
// per thread and need no lock (nor the interpreter lock).
//
// An entry holds its own handle of the pipeline, so a pipeline stays alive
// while it is entered, even when __enter__ was called without __exit__.

#include "vantrel/pipeline/Pipeline.hpp"

namespace vantrel {

/**
 * The top entry of the calling thread's stack.
 * @throws std::runtime_error "No implicit pipeline was found. Use `with Pipeline()` to use one"
 */
vnt::Pipeline* getImplicitPipeline();
/// Pushes a handle of `pipeline` on the calling thread's stack.
void pushImplicitPipeline(const vnt::Pipeline& pipeline);
/// Removes the top entry; nothing on an empty stack.
void popImplicitPipeline();

/// Marks that Pipeline.create is constructing a host node on this thread.
void pushCreateInProgress();
/// Removes the top mark; nothing on an empty stack.
void popCreateInProgress();
/// Whether Pipeline.create is constructing a host node on this thread.
bool isCreateInProgress();

}  // namespace vantrel
