#include "core/ForkGeneration.hpp"

#include <pthread.h>

#include <atomic>

namespace vnt {

namespace fork_generation {

std::atomic<std::uint64_t> generation{0};

void childAfterFork() {
    generation.fetch_add(1, std::memory_order_relaxed);
}

// Registered when the library is loaded, before any thread of it can start.
const int registered = ::pthread_atfork(nullptr, nullptr, childAfterFork);

}  // namespace fork_generation

std::uint64_t forkGeneration() noexcept {
    return fork_generation::generation.load(std::memory_order_relaxed);
}

}  // namespace vnt
