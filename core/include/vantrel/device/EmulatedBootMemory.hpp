#pragma once

// The boot memories of emulated devices (flash and eMMC) and the images the
// emulated bootloader writes into them. The memories live in the device's
// state, so what is flashed lasts for the process.

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "vantrel/device/BootloaderConfig.hpp"

namespace vnt::emulated {

/// Where each section of a boot memory lies (the same in flash and eMMC).
inline constexpr std::uint64_t BOOT_HEADER_OFFSET = 0;
inline constexpr std::uint64_t BOOT_HEADER_SIZE = 512;
inline constexpr std::uint64_t BOOTLOADER_OFFSET = 64 * 1024;
inline constexpr std::uint64_t BOOTLOADER_MAX_SIZE = 960 * 1024;
inline constexpr std::uint64_t USER_BOOTLOADER_OFFSET = 1024 * 1024;
inline constexpr std::uint64_t USER_BOOTLOADER_MAX_SIZE = 1024 * 1024;
inline constexpr std::uint64_t BOOTLOADER_CONFIG_OFFSET = 2 * 1024 * 1024;
inline constexpr std::uint64_t BOOTLOADER_CONFIG_MAX_SIZE = 64 * 1024;
inline constexpr std::uint64_t APPLICATION_OFFSET = 4 * 1024 * 1024;
inline constexpr std::uint64_t APPLICATION_HEADER_SIZE = 512;

/// Size of the emulated NOR flash.
inline constexpr std::int64_t FLASH_SIZE = 64LL * 1024 * 1024;

/// What unwritten and erased bytes read as.
inline constexpr std::uint8_t ERASED_BYTE = 0xFF;

/// How much is written or read between two progress reports.
inline constexpr std::uint64_t TRANSFER_CHUNK = 64 * 1024;

/**
 * One boot memory: a sparse byte store of a fixed size, allocated in blocks
 * as it is written. Every member locks the memory's own mutex; ranges must lie
 * inside the memory (checked by callers).
 */
class BootMemory {
   public:
    BootMemory(std::int64_t size, std::string description);

    std::int64_t size() const {
        return size_;
    }
    const std::string& description() const {
        return description_;
    }

    std::vector<std::uint8_t> read(std::uint64_t offset, std::uint64_t count) const;
    void write(std::uint64_t offset, const std::uint8_t* data, std::uint64_t count);
    /// Sets the range to ERASED_BYTE (blocks left all erased are freed).
    void erase(std::uint64_t offset, std::uint64_t count);

   private:
    static constexpr std::uint64_t BLOCK_SIZE = 1024 * 1024;

    const std::int64_t size_;
    const std::string description_;
    mutable std::mutex mutex_;
    std::map<std::uint64_t, std::vector<std::uint8_t>> blocks_;
};

/// A bootloader image as the emulated bootloader reads it.
struct BootloaderImage {
    bootloader::Type type = bootloader::Type::USB;
    std::string version;
    /// Whole image, header included.
    std::uint64_t size = 0;
};

/// The bootloader image the core carries for a type (USB or NETWORK): a
/// header naming type and version, and a checked body.
std::vector<std::uint8_t> bootloaderImage(bootloader::Type type, const std::string& version);

/// bootloaderImage of the type with the version this core carries (AUTO is USB).
const std::vector<std::uint8_t>& embeddedBootloaderImage(bootloader::Type type);

/// Reads a bootloader image's header and checks its body; empty when `data`
/// (which may run past the image) holds none.
std::optional<BootloaderImage> parseBootloaderImage(const std::vector<std::uint8_t>& data);

/// The header at APPLICATION_OFFSET that marks a flashed application.
std::vector<std::uint8_t> applicationHeader(const std::string& firmwareVersion, const std::string& applicationName);

/// CRC-32 (the common reflected 0xEDB88320 polynomial).
std::uint32_t crc32(const std::uint8_t* data, std::size_t size);

}  // namespace vnt::emulated
