/*
 * Defines the Properties destructor out of line, with default behaviour.
 */
#include "vantrel/properties/Properties.hpp"

namespace vnt {

Properties::~Properties() = default;

}  // namespace vnt
