#pragma once

#include <atomic>
#include <opencv2/core.hpp>

namespace vnt::test {

// Hands out OpenCV's ordinary memory but counts allocations and marks them as
// its own, so a test can tell which matrices were born through it.
class CountingMatAllocator : public cv::MatAllocator {
   public:
    mutable std::atomic<int> allocations{0};
    mutable std::atomic<int> deallocations{0};

    cv::UMatData* allocate(int dims, const int* sizes, int type, void* data, size_t* step, cv::AccessFlag flags,
                           cv::UMatUsageFlags usage) const override {
        cv::UMatData* u = stdAllocator().allocate(dims, sizes, type, data, step, flags, usage);
        u->currAllocator = this;
        u->prevAllocator = this;
        ++allocations;
        return u;
    }

    bool allocate(cv::UMatData* u, cv::AccessFlag flags, cv::UMatUsageFlags usage) const override {
        return stdAllocator().allocate(u, flags, usage);
    }

    void deallocate(cv::UMatData* u) const override {
        if(u == nullptr) return;
        ++deallocations;
        u->currAllocator = &stdAllocator();
        u->prevAllocator = &stdAllocator();
        stdAllocator().deallocate(u);
    }

    /// Whether the matrix's storage came from this allocator.
    bool owns(const cv::Mat& m) const { return m.u != nullptr && m.u->currAllocator == this; }

   private:
    static const cv::MatAllocator& stdAllocator() { return *cv::Mat::getStdAllocator(); }
};

}  // namespace vnt::test
