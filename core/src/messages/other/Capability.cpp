/*
 * Defines the destructor of Capability out of line, with default behaviour.
 */
#include "vantrel/messages/other/Capability.hpp"

namespace vnt {

Capability::~Capability() = default;

}  // namespace vnt
