#include "vantrel/messages/Memory.hpp"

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

}  // namespace vnt
