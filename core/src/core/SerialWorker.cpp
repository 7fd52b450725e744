/*
 * Runs posted jobs on one long-lived thread, with the flags `posted` and `ran` under one mutex as
 * the handshake. post() sets `posted`, loop() sets `ran` once the job has ended, and finish()
 * clears both. Owner and thread wait on the same condition variable for different conditions.
 */
#include "core/SerialWorker.hpp"

#include <stdexcept>
#include <utility>

namespace vnt {

SerialWorker::SerialWorker() : thread([this] { loop(); }) {}

SerialWorker::~SerialWorker() {
    {
        std::unique_lock lock(mutex);
        // Without this wait, loop() could see `stopping` first and return with the posted job
        // never run.
        changed.wait(lock, [this] { return !posted || ran; });
        stopping = true;
    }
    changed.notify_all();
    thread.join();
}

void SerialWorker::post(std::function<void()> next) {
    {
        const std::lock_guard lock(mutex);
        if(posted) throw std::logic_error("SerialWorker: a job was handed over before the last one was collected");
        job = std::move(next);
        posted = true;
        ran = false;
    }
    changed.notify_all();
}

bool SerialWorker::pending() const {
    const std::lock_guard lock(mutex);
    return posted;
}

bool SerialWorker::done() const {
    const std::lock_guard lock(mutex);
    return posted && ran;
}

bool SerialWorker::waitFor(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, timeout, [this] { return !posted || ran; });
}

void SerialWorker::finish() {
    std::exception_ptr error;
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [this] { return !posted || ran; });
        posted = false;
        ran = false;
        // Taking the failure out keeps it from being reported again for the next job.
        error = std::exchange(failure, nullptr);
    }
    if(error) std::rethrow_exception(error);
}

void SerialWorker::loop() {
    std::unique_lock lock(mutex);
    for(;;) {
        changed.wait(lock, [this] { return stopping || (posted && !ran); });
        if(stopping) return;
        std::function<void()> current = std::move(job);
        job = nullptr;
        // The job runs unlocked, so the owner can call pending(), done() or waitFor() meanwhile.
        lock.unlock();
        std::exception_ptr error;
        try {
            current();
        } catch(...) {
            error = std::current_exception();
        }
        // What the job captured goes before its end is reported: the owner may free what it refers to then.
        current = nullptr;
        lock.lock();
        failure = std::move(error);
        ran = true;
        changed.notify_all();
    }
}

}  // namespace vnt
