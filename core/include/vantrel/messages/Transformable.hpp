#pragma once

#include <memory>
#include <optional>

#include "vantrel/core/SharedItems.hpp"
#include "vantrel/messages/image/ImgTransformation.hpp"

namespace vnt {

/// Interface for messages that carry image transformation metadata and can be
/// remapped to another image transformation.
class Transformable {
   public:
    /// Remaps the message's contents from its current transformation to `target`.
    virtual void transformToInternal(const ImgTransformation& target) = 0;
    virtual ~Transformable();

    /**
     * Get the image transformation of the message
     *
     * Returns:
     *     The transformation if set, else nothing
     */
    std::optional<ImgTransformation> getTransformation() const;

    /**
     * Set the image transformation of the message (a copy is stored)
     *
     * Parameter ``transformation``:
     *     The transformation of the image the message refers to
     */
    void setTransformation(const ImgTransformation& transformation);

    /// The current transformation, if any. Held in shared storage so that a
    /// view of it stays valid when it is cleared. Guarded by the lock of the
    /// message this interface is part of (lockIfMessage).
    SharedOptional<ImgTransformation> transformation;
};

}  // namespace vnt
