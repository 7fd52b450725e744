#pragma once

// The XLink transport's public C types. They stay unscoped and at global scope,
// as the transport declares them, so that their members convert to plain
// integers like the transport's own C API expects.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

enum XLinkDeviceState_t : std::int32_t {
    X_LINK_ANY_STATE = 0,
    X_LINK_BOOTED = 1,
    X_LINK_UNBOOTED = 2,
    X_LINK_BOOTLOADER = 3,
    X_LINK_FLASH_BOOTED = 4,
    X_LINK_BOOTED_NON_EXCLUSIVE = X_LINK_FLASH_BOOTED,
    X_LINK_GATE = 5,
    X_LINK_GATE_BOOTED = 6,
    X_LINK_GATE_SETUP = 7,
};

enum XLinkProtocol_t : std::int32_t {
    X_LINK_USB_VSC = 0,
    X_LINK_USB_CDC = 1,
    X_LINK_PCIE = 2,
    X_LINK_IPC = 3,
    X_LINK_TCP_IP = 4,
    X_LINK_LOCAL_SHDMEM = 5,
    X_LINK_TCP_IP_OR_LOCAL_SHDMEM = 6,
    X_LINK_USB_EP = 7,
    X_LINK_NMB_OF_PROTOCOLS = 8,
    X_LINK_ANY_PROTOCOL = 9,
};

enum XLinkPlatform_t : std::int32_t {
    X_LINK_ANY_PLATFORM = 0,
    X_LINK_MYRIAD_2 = 2450,
    X_LINK_MYRIAD_X = 2480,
    X_LINK_ZQV3 = 3000,
    X_LINK_ZQV4 = 4000,
};

enum XLinkError_t : std::int32_t {
    X_LINK_SUCCESS = 0,
    X_LINK_ALREADY_OPEN = 1,
    X_LINK_COMMUNICATION_NOT_OPEN = 2,
    X_LINK_COMMUNICATION_FAIL = 3,
    X_LINK_COMMUNICATION_UNKNOWN_ERROR = 4,
    X_LINK_DEVICE_NOT_FOUND = 5,
    X_LINK_TIMEOUT = 6,
    X_LINK_ERROR = 7,
    X_LINK_OUT_OF_MEMORY = 8,
    X_LINK_INSUFFICIENT_PERMISSIONS = 9,
    X_LINK_DEVICE_ALREADY_IN_USE = 10,
    X_LINK_NOT_IMPLEMENTED = 11,
    X_LINK_INIT_USB_ERROR = 12,
    X_LINK_INIT_TCP_IP_ERROR = 13,
    // 14 and 15 are unused by the transport.
    X_LINK_INIT_PCIE_ERROR = 16,
};

/// Lengths of the fixed text fields of deviceDesc_t, in bytes.
inline constexpr std::size_t XLINK_MAX_NAME_SIZE = 64;
inline constexpr std::size_t XLINK_MAX_MX_ID_SIZE = 32;

/**
 * The transport's own record of one device. Plain and zero-initialisable:
 * `deviceDesc_t{}` is all zero, so its protocol reads X_LINK_USB_VSC.
 *
 * `name` and `mxid` are zero-terminated unless the text fills the whole array;
 * read them only through vnt::readFixedText, never as C strings.
 */
struct deviceDesc_t {
    XLinkProtocol_t protocol;
    XLinkPlatform_t platform;
    char name[XLINK_MAX_NAME_SIZE];
    XLinkDeviceState_t state;
    char mxid[XLINK_MAX_MX_ID_SIZE];
    XLinkError_t status;
    bool nameHintOnly;  ///< the name is only a hint for the search, not a filter
};

namespace vnt {

/// One member of an XLink enumeration: its name and number.
template <typename Enum>
struct XLinkEnumMember {
    const char* name;
    Enum value;
};

// Every member of each enumeration, in their fixed order (aliases included,
// after the member they alias), so that callers can list or register them.
inline constexpr XLinkEnumMember<XLinkDeviceState_t> XLINK_DEVICE_STATE_MEMBERS[] = {
    {"X_LINK_ANY_STATE", X_LINK_ANY_STATE},
    {"X_LINK_BOOTED", X_LINK_BOOTED},
    {"X_LINK_UNBOOTED", X_LINK_UNBOOTED},
    {"X_LINK_BOOTLOADER", X_LINK_BOOTLOADER},
    {"X_LINK_FLASH_BOOTED", X_LINK_FLASH_BOOTED},
    {"X_LINK_BOOTED_NON_EXCLUSIVE", X_LINK_BOOTED_NON_EXCLUSIVE},
    {"X_LINK_GATE", X_LINK_GATE},
    {"X_LINK_GATE_BOOTED", X_LINK_GATE_BOOTED},
    {"X_LINK_GATE_SETUP", X_LINK_GATE_SETUP},
};
inline constexpr XLinkEnumMember<XLinkProtocol_t> XLINK_PROTOCOL_MEMBERS[] = {
    {"X_LINK_USB_VSC", X_LINK_USB_VSC},
    {"X_LINK_USB_CDC", X_LINK_USB_CDC},
    {"X_LINK_PCIE", X_LINK_PCIE},
    {"X_LINK_IPC", X_LINK_IPC},
    {"X_LINK_TCP_IP", X_LINK_TCP_IP},
    {"X_LINK_LOCAL_SHDMEM", X_LINK_LOCAL_SHDMEM},
    {"X_LINK_TCP_IP_OR_LOCAL_SHDMEM", X_LINK_TCP_IP_OR_LOCAL_SHDMEM},
    {"X_LINK_USB_EP", X_LINK_USB_EP},
    {"X_LINK_NMB_OF_PROTOCOLS", X_LINK_NMB_OF_PROTOCOLS},
    {"X_LINK_ANY_PROTOCOL", X_LINK_ANY_PROTOCOL},
};
inline constexpr XLinkEnumMember<XLinkPlatform_t> XLINK_PLATFORM_MEMBERS[] = {
    {"X_LINK_ANY_PLATFORM", X_LINK_ANY_PLATFORM},
    {"X_LINK_MYRIAD_2", X_LINK_MYRIAD_2},
    {"X_LINK_MYRIAD_X", X_LINK_MYRIAD_X},
    {"X_LINK_ZQV3", X_LINK_ZQV3},
    {"X_LINK_ZQV4", X_LINK_ZQV4},
};
inline constexpr XLinkEnumMember<XLinkError_t> XLINK_ERROR_MEMBERS[] = {
    {"X_LINK_SUCCESS", X_LINK_SUCCESS},
    {"X_LINK_ALREADY_OPEN", X_LINK_ALREADY_OPEN},
    {"X_LINK_COMMUNICATION_NOT_OPEN", X_LINK_COMMUNICATION_NOT_OPEN},
    {"X_LINK_COMMUNICATION_FAIL", X_LINK_COMMUNICATION_FAIL},
    {"X_LINK_COMMUNICATION_UNKNOWN_ERROR", X_LINK_COMMUNICATION_UNKNOWN_ERROR},
    {"X_LINK_DEVICE_NOT_FOUND", X_LINK_DEVICE_NOT_FOUND},
    {"X_LINK_TIMEOUT", X_LINK_TIMEOUT},
    {"X_LINK_ERROR", X_LINK_ERROR},
    {"X_LINK_OUT_OF_MEMORY", X_LINK_OUT_OF_MEMORY},
    {"X_LINK_INSUFFICIENT_PERMISSIONS", X_LINK_INSUFFICIENT_PERMISSIONS},
    {"X_LINK_DEVICE_ALREADY_IN_USE", X_LINK_DEVICE_ALREADY_IN_USE},
    {"X_LINK_NOT_IMPLEMENTED", X_LINK_NOT_IMPLEMENTED},
    {"X_LINK_INIT_USB_ERROR", X_LINK_INIT_USB_ERROR},
    {"X_LINK_INIT_TCP_IP_ERROR", X_LINK_INIT_TCP_IP_ERROR},
    {"X_LINK_INIT_PCIE_ERROR", X_LINK_INIT_PCIE_ERROR},
};

/// Member names, as the enumerations spell them ("X_LINK_BOOTED"). A number
/// shared by two members gives the first one's name (X_LINK_FLASH_BOOTED for
/// 4); a number that is no member gives "UNKNOWN(<number>)".
std::string XLinkDeviceStateToStr(XLinkDeviceState_t value);
std::string XLinkProtocolToStr(XLinkProtocol_t value);
std::string XLinkPlatformToStr(XLinkPlatform_t value);
std::string XLinkErrorToStr(XLinkError_t value);

/// Reads a fixed-size text field: the bytes up to the first zero byte, or all
/// N bytes when the field holds no zero. Never reads beyond the field.
template <std::size_t N>
std::string readFixedText(const char (&field)[N]) {
    const void* zero = std::memchr(field, 0, N);
    const std::size_t length = zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - field) : N;
    return std::string(field, length);
}

/// Writes a fixed-size text field: zeroes all N bytes, then copies the text up
/// to its first zero byte and at most N bytes. A text of N bytes or more fills
/// the field and leaves no terminating zero.
template <std::size_t N>
void writeFixedText(char (&field)[N], std::string_view text) {
    std::memset(field, 0, N);
    const std::size_t stop = std::min(text.find('\0'), text.size());
    std::memcpy(field, text.data(), std::min(stop, N));
}

}  // namespace vnt
