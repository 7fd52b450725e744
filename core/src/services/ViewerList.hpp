#pragma once

// The viewers a remote connection publishes to. They are held weakly, and a
// viewer that has gone (its session object released, or its connection
// closed) is dropped every time the list is read, so neither memory nor the
// work of a publish grows with connections of the past.

#include <algorithm>
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

namespace vnt::services {

/// `Viewer` has `bool closed() const`, callable from any thread.
template <class Viewer>
class ViewerList {
   public:
    void add(std::weak_ptr<Viewer> viewer) {
        std::lock_guard<std::mutex> guard(mutex);
        viewers.push_back(std::move(viewer));
    }

    /// The viewers still connected; the others are forgotten.
    std::vector<std::shared_ptr<Viewer>> live() {
        std::vector<std::shared_ptr<Viewer>> out;
        std::lock_guard<std::mutex> guard(mutex);
        out.reserve(viewers.size());
        const auto gone = std::remove_if(viewers.begin(), viewers.end(), [&](const std::weak_ptr<Viewer>& weak) {
            auto viewer = weak.lock();
            if(!viewer || viewer->closed()) return true;
            out.push_back(std::move(viewer));
            return false;
        });
        viewers.erase(gone, viewers.end());
        // Give back the room of a crowd that has left.
        if(viewers.capacity() > 64 && viewers.size() < viewers.capacity() / 4) viewers.shrink_to_fit();
        return out;
    }

    /// Entries held, gone or not (for tests and diagnostics).
    std::size_t size() const {
        std::lock_guard<std::mutex> guard(mutex);
        return viewers.size();
    }

   private:
    mutable std::mutex mutex;
    std::vector<std::weak_ptr<Viewer>> viewers;
};

}  // namespace vnt::services
