#include "core/SimpleBaseTypes.hpp"
#include "core/PybindInternals.hpp"

#include <cstddef>

#include <pybind11/pybind11.h>

namespace vantrel {

namespace py = pybind11;

namespace simplebasetypes_unit {

// The casts pybind11 keeps for a base are static_casts from each registered
// derived class: pointer arithmetic only, so a probe address shows the offset.
bool descendantsHoldItAtOffsetZero(const pybind_internals::TypeInfo* base) {
    alignas(std::max_align_t) static unsigned char probe[512];
    void* const address = probe + 256;
    for(const auto& [derived, cast] : base->implicit_casts) {
        if(cast(address) != address) return false;
        const pybind_internals::TypeInfo* info = pybind_internals::typeInfo(*derived);
        if(info == nullptr || !descendantsHoldItAtOffsetZero(info)) return false;
    }
    return true;
}

}  // namespace simplebasetypes_unit

void restoreSimpleBaseTypes(std::initializer_list<const std::type_info*> types) {
    using namespace simplebasetypes_unit;
    for(const std::type_info* type : types) {
        pybind_internals::TypeInfo* info = pybind_internals::typeInfo(*type);
        if(info != nullptr && descendantsHoldItAtOffsetZero(info)) info->simple_type = true;
    }
}

bool isSimpleBaseType(const std::type_info& type) {
    const pybind_internals::TypeInfo* info = pybind_internals::typeInfo(type);
    return info != nullptr && info->simple_type;
}

}  // namespace vantrel
