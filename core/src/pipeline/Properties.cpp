/*
 * Defines the defaulted Properties destructor, which adds no cleanup of its own.
 */
#include "vantrel/pipeline/Properties.hpp"

namespace vnt {

Properties::~Properties() = default;

}  // namespace vnt
