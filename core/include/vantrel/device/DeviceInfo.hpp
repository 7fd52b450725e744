#pragma once

#include <string>

#include "vantrel/device/XLinkPublicDefines.hpp"

namespace vnt {

/**
 * Describes a connected device: what a search found, or what a caller wants to
 * connect to. A plain value; copies are independent.
 */
struct DeviceInfo {
    DeviceInfo() = default;
    DeviceInfo(std::string name,
               std::string deviceId,
               XLinkDeviceState_t state,
               XLinkProtocol_t protocol,
               XLinkPlatform_t platform,
               XLinkError_t status);

    /**
     * Creates a description from a device identifier or a name, without
     * contacting any device. A text made only of upper-case letters, digits,
     * '-' and '_' (as device identifiers are, "EMULATED-0000000001") becomes
     * `deviceId`; any other text becomes `name`. A name in dotted-quad IPv4 form
     * sets protocol X_LINK_TCP_IP; any other name keeps X_LINK_ANY_PROTOCOL (a
     * search still finds a USB port path that looks like an IPv4 address).
     */
    explicit DeviceInfo(std::string deviceIdOrName);

    /// Copies a transport record; its text fields are read with their bounds.
    explicit DeviceInfo(const deviceDesc_t& desc);

    /**
     * The description of the local device, reached over shared memory by a
     * pipeline process that runs on the device itself: booted, protocol
     * X_LINK_LOCAL_SHDMEM, so opening it needs no device search.
     */
    static DeviceInfo local();

    std::string getDeviceId() const;

    /// The transport record of this description; texts longer than the record's
    /// fields are cut at 64 (name) and 32 (device id) bytes.
    deviceDesc_t getXLinkDeviceDesc() const;

    /// "DeviceInfo(name=..., deviceId=..., X_LINK_..., X_LINK_..., X_LINK_..., X_LINK_...)"
    std::string toString() const;

    std::string name;
    std::string deviceId;
    XLinkDeviceState_t state = X_LINK_ANY_STATE;
    XLinkProtocol_t protocol = X_LINK_ANY_PROTOCOL;
    XLinkPlatform_t platform = X_LINK_ANY_PLATFORM;
    XLinkError_t status = X_LINK_SUCCESS;
};

/// True when `text` is an IPv4 address in dotted-quad form ("192.168.1.44").
bool isIPv4Address(const std::string& text);

}  // namespace vnt
