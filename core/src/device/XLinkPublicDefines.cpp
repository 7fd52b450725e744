/*
 * Turns XLink enum values into text by a linear search through the member table of each enum, with
 * one template behind the public converters.
 */
#include "vantrel/device/XLinkPublicDefines.hpp"

#include <iterator>
#include <string>

namespace vnt {
namespace {

template <typename Enum, std::size_t N>
std::string memberName(const XLinkEnumMember<Enum> (&members)[N], Enum value) {
    // The first member with the number names it, so aliases never do.
    for(const auto& member : members) {
        if(member.value == value) return member.name;
    }
    // A number that the table lacks still gives text instead of an error, so 99 without a member
    // becomes UNKNOWN(99).
    return "UNKNOWN(" + std::to_string(static_cast<std::int32_t>(value)) + ")";
}

}  // namespace

std::string XLinkDeviceStateToStr(XLinkDeviceState_t value) {
    return memberName(XLINK_DEVICE_STATE_MEMBERS, value);
}
std::string XLinkProtocolToStr(XLinkProtocol_t value) {
    return memberName(XLINK_PROTOCOL_MEMBERS, value);
}
std::string XLinkPlatformToStr(XLinkPlatform_t value) {
    return memberName(XLINK_PLATFORM_MEMBERS, value);
}
std::string XLinkErrorToStr(XLinkError_t value) {
    return memberName(XLINK_ERROR_MEMBERS, value);
}

}  // namespace vnt
