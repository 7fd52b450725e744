/*
 * Resizes two byte buffers within the capacity they already have, throwing std::length_error
 * beyond it, so a resize never reallocates.
 */
#include "vantrel/messages/Memory.hpp"

#include <cstring>
#include <stdexcept>
#include <string>

namespace vnt {

Memory::~Memory() = default;

void VectorMemory::setSize(std::size_t size) {
    if(size > bytes_.capacity()) {
        throw std::length_error("VectorMemory::setSize: " + std::to_string(size) + " bytes exceed the capacity of "
                                + std::to_string(bytes_.capacity()));
    }
    bytes_.resize(size);
}

// The bytes are left unset, which saves a fill; write them before reading.
UninitializedMemory::UninitializedMemory(std::size_t size)
    : bytes_(std::make_unique_for_overwrite<std::uint8_t[]>(size)), size_(size), capacity_(size) {}

void UninitializedMemory::setSize(std::size_t size) {
    if(size > capacity_) {
        throw std::length_error("UninitializedMemory::setSize: " + std::to_string(size) + " bytes exceed the capacity of "
                                + std::to_string(capacity_));
    }
    // Only the added bytes are zeroed: growing from 40 to 60 clears bytes 40 to 59. Shrinking
    // clears nothing.
    if(size > size_) std::memset(bytes_.get() + size_, 0, size - size_);
    size_ = size;
}

}  // namespace vnt
