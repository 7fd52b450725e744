#pragma once

// The least of the image-annotations message: enough for it to be one of the
// visualisation results of a message. The annotations area completes it.

#include "vantrel/messages/Buffer.hpp"

namespace vnt {

class ImgAnnotations : public Buffer {
   public:
    ImgAnnotations() = default;
    ~ImgAnnotations() override;
    DatatypeEnum getDatatype() const override { return DatatypeEnum::ImgAnnotations; }
};

}  // namespace vnt
