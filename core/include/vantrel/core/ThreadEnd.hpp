#pragma once

#include <chrono>
#include <thread>

namespace vnt {

/**
 * Never returns. For a thread that is being ended by a forced unwind (pthread_exit: CPython ends so a thread that
 * wants the lock of an interpreter that is finalising) at a place the unwinding cannot pass, a destructor: it may not
 * go on either (a forced unwind that is caught must be rethrown), so it stays here until the process exits, as
 * CPython's later versions keep such threads.
 */
[[noreturn]] inline void parkForGood() {
    while(true) std::this_thread::sleep_for(std::chrono::hours(1));
}

}  // namespace vnt
