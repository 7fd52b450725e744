#pragma once

#include <cstdint>

namespace vnt {

/// How many fork() calls this process came out of as the child. A thread started under another count belongs to an
/// ancestor process: its thread object was copied by the fork, the thread itself was not, so it is never waited for.
std::uint64_t forkGeneration() noexcept;

}  // namespace vnt
