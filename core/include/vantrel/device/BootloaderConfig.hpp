#pragma once

// The vocabulary of device bootloaders: bootloader kinds, boot memories and
// their sections, and the configuration record a bootloader reads at start.

#include <array>
#include <cstdint>

#include <nlohmann/json.hpp>

namespace vnt {
namespace bootloader {

/// Kind of bootloader: how the host reaches the device.
enum class Type : std::int32_t { AUTO = -1,
                                 USB = 0,
                                 NETWORK = 1 };

/// Memory a bootloader, its configuration or an application is kept in.
enum class Memory : std::int32_t { AUTO = -1,
                                   FLASH = 0,
                                   EMMC = 1 };

/// Sections of a boot memory.
enum class Section : std::int32_t { AUTO = -1,
                                    HEADER = 0,
                                    BOOTLOADER = 1,
                                    BOOTLOADER_CONFIG = 2,
                                    APPLICATION = 3 };

/// USB settings of the bootloader.
struct UsbConfig {
    /// How long the bootloader waits for a host, in milliseconds.
    std::int32_t timeoutMs = 3000;
    /// The highest USB speed, as a UsbSpeed number (3 is HIGH).
    std::int32_t maxUsbSpeed = 3;
    std::uint16_t vid = 0x03E7;
    std::uint16_t pid = 0xF63C;
};

/**
 * Network settings of the bootloader. IPv4 addresses, masks and gateways are
 * held as numbers whose most significant byte is the first part of the dotted
 * form ("192.168.1.2" is 0xC0A80102); IPv6 addresses as four such 32-bit
 * words, most significant first. A zero MAC address means the device's own.
 */
struct NetworkConfig {
    /// How long the bootloader waits for a host, in milliseconds.
    std::int32_t timeoutMs = 30000;
    std::uint32_t ipv4 = 0;
    std::uint32_t ipv4Mask = 0;
    std::uint32_t ipv4Gateway = 0;
    std::uint32_t ipv4Dns = 0;
    std::uint32_t ipv4DnsAlt = 0;
    bool staticIpv4 = false;
    std::array<std::uint32_t, 4> ipv6{};
    std::uint32_t ipv6Prefix = 0;
    std::array<std::uint32_t, 4> ipv6Gateway{};
    std::array<std::uint32_t, 4> ipv6Dns{};
    std::array<std::uint32_t, 4> ipv6DnsAlt{};
    bool staticIpv6 = false;
    std::array<std::uint8_t, 6> mac{};
};

/**
 * The whole bootloader configuration. Besides the settings it keeps the size
 * and CRC-32 of a flashed user bootloader (which the bootloader checks before
 * starting it) and the JSON form it was read from, so keys this version does
 * not know survive a read, change and write back.
 */
struct Config {
    Memory appMem = Memory::AUTO;
    UsbConfig usb;
    NetworkConfig network;
    std::uint32_t userBootloaderSize = 0;
    std::uint32_t userBootloaderCrc32 = 0;
    /// The JSON form this record was made from (null when made in code).
    nlohmann::json data;
};

}  // namespace bootloader
}  // namespace vnt
