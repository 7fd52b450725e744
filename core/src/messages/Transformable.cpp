/*
 * Gives guarded access to the transformation attached to a message, and supplies the base
 * behaviour for buffers that can be transformed. The getter returns its result by value, built
 * while the guard is still held.
 */
#include "vantrel/messages/Transformable.hpp"

#include <stdexcept>

#include "vantrel/messages/ADatatype.hpp"
#include "vantrel/messages/TransformableBuffer.hpp"

namespace vnt {

Transformable::~Transformable() = default;

std::optional<ImgTransformation> Transformable::getTransformation() const {
    const auto guard = lockIfMessage(*this);
    return transformation.toOptional();
}

void Transformable::setTransformation(const ImgTransformation& newTransformation) {
    const auto guard = lockIfMessage(*this);
    transformation = newTransformation;
}

TransformableBuffer::~TransformableBuffer() = default;

// The base version only replaces the stored transformation; a subclass with coordinates has to
// remap them itself.
void TransformableBuffer::transformToInternal(const ImgTransformation& target) {
    setTransformation(target);
}

std::shared_ptr<TransformableBuffer> TransformableBuffer::transformTo(const ImgTransformation&) const {
    throw std::runtime_error(
        "TransformableBuffer::transformTo is not implemented: the base message cannot carry the state of a derived "
        "message. Override transformTo in the subclass.");
}

}  // namespace vnt
