#pragma once

#include <memory>

#include "vantrel/messages/ADatatype.hpp"

namespace vnt {

/// Base Properties structure: the settings of a device node, copied to the
/// device when the pipeline is built.
struct Properties {
    virtual ~Properties();
    /// A copy of the most derived properties.
    virtual std::unique_ptr<Properties> clone() const = 0;
};

/// Gives a properties structure its clone().
template <class Base, class Derived>
struct PropertiesSerializable : Base {
    std::unique_ptr<Properties> clone() const override {
        // Messages held by value are read under their own locks, as they are replaced (assignMessage).
        const MessageCopyScope lockedCopies;
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

}  // namespace vnt
