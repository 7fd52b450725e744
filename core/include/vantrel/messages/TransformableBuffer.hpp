#pragma once

#include <memory>

#include "vantrel/messages/Buffer.hpp"
#include "vantrel/messages/Transformable.hpp"

namespace vnt {

/**
 * Base message type for custom transformable messages.
 *
 * This class combines Buffer storage with the Transformable interface and provides
 * a virtual transformTo() entry point for host-side polymorphic dispatch. Python
 * users should inherit from TransformableBuffer, not Transformable, when
 * implementing custom messages that need transformation support.
 */
class TransformableBuffer : public Buffer, public Transformable {
   public:
    TransformableBuffer() = default;
    TransformableBuffer(const TransformableBuffer&) = default;
    TransformableBuffer& operator=(const TransformableBuffer&) = default;
    ~TransformableBuffer() override;

    DatatypeEnum getDatatype() const override { return DatatypeEnum::Transformable; }

    /// Records `target` as the message's transformation; a plain buffer has no contents to remap.
    void transformToInternal(const ImgTransformation& target) override;

    /**
     * Returns a new message remapped to the target transformation.
     *
     * The base implementation cannot carry the state of a derived message and
     * always fails; Python subclasses should override transformTo and return a
     * new message of their own type.
     *
     * @param target transformation to remap to
     * @throws std::runtime_error always, in this base implementation
     */
    virtual std::shared_ptr<TransformableBuffer> transformTo(const ImgTransformation& target) const;
};

}  // namespace vnt
