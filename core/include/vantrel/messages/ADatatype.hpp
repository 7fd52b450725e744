#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "vantrel/messages/DatatypeEnum.hpp"
#include "vantrel/messages/Memory.hpp"

namespace vnt {

/// Abstract message: the root of every message type. Holds the message's
/// memory, which may be shared with views and other messages.
class ADatatype {
   public:
    /// A message with empty memory of its own.
    ADatatype();
    explicit ADatatype(std::shared_ptr<Memory> memory);
    ADatatype(const ADatatype&) = default;
    ADatatype& operator=(const ADatatype&) = default;
    virtual ~ADatatype();

    /**
     * Serialises the message's metadata (not its data bytes).
     *
     * @param metadata receives the metadata bytes (JSON text)
     * @param datatype receives the message's type
     */
    virtual void serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const;

    /**
     * Get the datatype of this specific message
     *
     * Returns:
     *     DatatypeEnum
     */
    virtual DatatypeEnum getDatatype() const { return DatatypeEnum::ADatatype; }

    /// The message's memory. Replaced as a whole (never resized in place) when
    /// new data is set, so views of the old memory keep the old bytes.
    std::shared_ptr<Memory> data;
};

}  // namespace vnt
