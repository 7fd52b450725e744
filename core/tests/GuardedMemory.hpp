#pragma once

// Memory that ends where an inaccessible page begins, for tests of code that reads or writes in vector-sized
// steps: a read or write past the end stops the test at the faulting access, not somewhere later.

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <new>

namespace vnt::testing {

class GuardedBytes {
   public:
    explicit GuardedBytes(std::size_t size) : size_(size) {
        const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
        mapped_ = (size + page - 1) / page * page + page;
        void* base = mmap(nullptr, mapped_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if(base == MAP_FAILED) throw std::bad_alloc();
        base_ = static_cast<std::uint8_t*>(base);
        if(mprotect(base_ + mapped_ - page, page, PROT_NONE) != 0) {
            munmap(base_, mapped_);
            throw std::bad_alloc();
        }
        data_ = base_ + mapped_ - page - size;
    }
    ~GuardedBytes() {
        munmap(base_, mapped_);
    }
    GuardedBytes(const GuardedBytes&) = delete;
    GuardedBytes& operator=(const GuardedBytes&) = delete;

    std::uint8_t* data() const {
        return data_;
    }
    std::size_t size() const {
        return size_;
    }

   private:
    std::size_t size_;
    std::size_t mapped_ = 0;
    std::uint8_t* base_ = nullptr;
    std::uint8_t* data_ = nullptr;
};

}  // namespace vnt::testing
