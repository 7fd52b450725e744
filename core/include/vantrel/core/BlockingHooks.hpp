#pragma once

#include <cxxabi.h>

#include <type_traits>

namespace vnt {
namespace utility {

/**
 * Called around the waits of a node loop that may block (for a message, for
 * room in a queue, for a task to be taken). Lets a node whose work needs a
 * lock of its own (an interpreter's) hold it while it works and release it
 * only while it waits. afterWait() always follows beforeWait(), also when
 * the wait ends with an exception.
 */
class BlockingHooks {
   public:
    virtual ~BlockingHooks() = default;
    virtual void beforeWait() = 0;
    virtual void afterWait() = 0;

    /// Runs `wait` between beforeWait() and afterWait() (hooks may be null).
    template <class Wait>
    static auto around(BlockingHooks* hooks, Wait&& wait) -> decltype(wait()) {
        if(hooks == nullptr) return wait();
        // afterWait() is not run from a destructor: it may have to throw.
        hooks->beforeWait();
        try {
            if constexpr(std::is_void_v<decltype(wait())>) {
                wait();
                hooks->afterWait();
            } else {
                auto result = wait();
                hooks->afterWait();
                return result;
            }
        } catch(abi::__forced_unwind&) {
            throw;  // the thread is being ended: it takes no lock back on its way out
        } catch(...) {
            hooks->afterWait();
            throw;
        }
    }
};

}  // namespace utility
}  // namespace vnt
