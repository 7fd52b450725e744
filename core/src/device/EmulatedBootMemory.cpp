/*
 * Keeps the contents of emulated boot storage in memory, and builds and checks boot images.
 * BootMemory maps a block's start offset to its bytes: a block appears on its first write, goes
 * away when erased whole, and reads as erased while absent. Reads, writes and erases cut their
 * range at block borders with forEachBlock and hold the memory's mutex throughout. The image
 * builders and the parser share the number and text helpers and must agree on every field offset.
 */
#include "vantrel/device/EmulatedBootMemory.hpp"

#include <algorithm>
#include <array>
#include <cstring>

#include "vantrel/core/build/Version.hpp"

namespace vnt::emulated {
namespace {

// Bootloader image: "VNTBOOT" NUL, type (int32), body size, body CRC-32 (both
// uint32), version text (32 bytes, NUL padded), zeros up to the header size;
// then the body. Numbers are little-endian.
constexpr char BOOTLOADER_MAGIC[8] = {'V', 'N', 'T', 'B', 'O', 'O', 'T', '\0'};
constexpr std::size_t BOOTLOADER_HEADER_SIZE = 64;
constexpr std::size_t VERSION_FIELD = 32;
// Header and body fill four transfer chunks, so flashing reports progress four times.
constexpr std::size_t EMBEDDED_BODY_SIZE = 4 * TRANSFER_CHUNK - BOOTLOADER_HEADER_SIZE;

constexpr char APPLICATION_MAGIC[8] = {'V', 'N', 'T', 'A', 'P', 'P', '\0', '\0'};

// Shifts instead of copying memory, so the result does not depend on the host's byte order:
// 0x01020304 is stored as 04 03 02 01. The caller must leave room for four bytes.
void putU32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value) {
    for(int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint32_t getU32(const std::vector<std::uint8_t>& in, std::size_t at) {
    std::uint32_t value = 0;
    for(int i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(in[at + i]) << (8 * i);
    return value;
}

// Never touches the last byte of the field, so the buffer must be zeroed beforehand for the text
// to end in NUL. A 40-character text in a 32-byte field keeps 31 characters.
void putText(std::vector<std::uint8_t>& out, std::size_t at, std::size_t field, const std::string& text) {
    std::memcpy(out.data() + at, text.data(), std::min(text.size(), field - 1));
}

std::string getText(const std::vector<std::uint8_t>& in, std::size_t at, std::size_t field) {
    const auto* begin = reinterpret_cast<const char*>(in.data() + at);
    return std::string(begin, strnlen(begin, field));
}

}  // namespace

// Table-driven CRC-32, one byte per step. Empty input gives 0, as the start value and the final
// XOR cancel out; the text 123456789 gives 0xCBF43926.
std::uint32_t crc32(const std::uint8_t* data, std::size_t size) {
    static const auto table = [] {
        std::array<std::uint32_t, 256> entries{};
        for(std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t value = i;
            for(int bit = 0; bit < 8; ++bit) value = (value & 1) ? (value >> 1) ^ 0xEDB88320u : value >> 1;
            entries[i] = value;
        }
        return entries;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for(std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

// BootMemory

BootMemory::BootMemory(std::int64_t size, std::string description) : size_(size), description_(std::move(description)) {}

// Calls f(block start, offset in block, bytes, bytes done so far) for each
// block the range touches.
template <class F>
void forEachBlock(std::uint64_t offset, std::uint64_t count, std::uint64_t blockSize, F&& f) {
    std::uint64_t done = 0;
    while(done < count) {
        // With blocks of 100 bytes, offset 250 and count 180 give the calls (200, 50, 50, 0),
        // (300, 0, 100, 50) and (400, 0, 30, 150). A count of 0 makes no call.
        const std::uint64_t at = offset + done;
        const std::uint64_t inBlock = at % blockSize;
        const std::uint64_t take = std::min(count - done, blockSize - inBlock);
        f(at - inBlock, inBlock, take, done);
        done += take;
    }
}

std::vector<std::uint8_t> BootMemory::read(std::uint64_t offset, std::uint64_t count) const {
    // Filled as erased up front, so blocks missing from the map need no work below.
    std::vector<std::uint8_t> out(count, ERASED_BYTE);
    std::lock_guard<std::mutex> lock(mutex_);
    forEachBlock(offset, count, BLOCK_SIZE, [&](std::uint64_t start, std::uint64_t inBlock, std::uint64_t take, std::uint64_t done) {
        const auto block = blocks_.find(start);
        if(block != blocks_.end()) std::memcpy(out.data() + done, block->second.data() + inBlock, take);
    });
    return out;
}

void BootMemory::write(std::uint64_t offset, const std::uint8_t* data, std::uint64_t count) {
    std::lock_guard<std::mutex> lock(mutex_);
    forEachBlock(offset, count, BLOCK_SIZE, [&](std::uint64_t start, std::uint64_t inBlock, std::uint64_t take, std::uint64_t done) {
        auto& block = blocks_[start];
        // A block that was just created is empty; filling it whole keeps the bytes around a
        // partial write reading as erased.
        if(block.empty()) block.assign(BLOCK_SIZE, ERASED_BYTE);
        std::memcpy(block.data() + inBlock, data + done, take);
    });
}

void BootMemory::erase(std::uint64_t offset, std::uint64_t count) {
    std::lock_guard<std::mutex> lock(mutex_);
    forEachBlock(offset, count, BLOCK_SIZE, [&](std::uint64_t start, std::uint64_t inBlock, std::uint64_t take, std::uint64_t) {
        const auto block = blocks_.find(start);
        if(block == blocks_.end()) return;
        // Dropping a whole block frees its memory and reads the same as erased bytes. A partly
        // covered block must stay, as its other bytes may hold data.
        if(take == BLOCK_SIZE) {
            blocks_.erase(block);
        } else {
            std::memset(block->second.data() + inBlock, ERASED_BYTE, take);
        }
    });
}

// Images

std::vector<std::uint8_t> bootloaderImage(bootloader::Type type, const std::string& version) {
    std::vector<std::uint8_t> image(BOOTLOADER_HEADER_SIZE + EMBEDDED_BODY_SIZE, 0);
    std::memcpy(image.data(), BOOTLOADER_MAGIC, sizeof(BOOTLOADER_MAGIC));
    putU32(image, 8, static_cast<std::uint32_t>(type));
    putU32(image, 12, static_cast<std::uint32_t>(EMBEDDED_BODY_SIZE));
    putText(image, 20, VERSION_FIELD, version);
    // A body that differs per type and version, so images are told apart.
    std::uint32_t state = crc32(image.data(), BOOTLOADER_HEADER_SIZE) | 1u;
    // Xorshift generator: a state of 0 would stay 0 for good, which the low bit set in the seed
    // rules out. The same type and version give the same body.
    for(std::size_t i = BOOTLOADER_HEADER_SIZE; i < image.size(); ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        image[i] = static_cast<std::uint8_t>(state);
    }
    // Written last because it covers the finished body; the seed above was taken while these four
    // bytes were still zero.
    putU32(image, 16, crc32(image.data() + BOOTLOADER_HEADER_SIZE, EMBEDDED_BODY_SIZE));
    return image;
}

const std::vector<std::uint8_t>& embeddedBootloaderImage(bootloader::Type type) {
    static const std::vector<std::uint8_t> usb = bootloaderImage(bootloader::Type::USB, build::BOOTLOADER_VERSION);
    static const std::vector<std::uint8_t> network = bootloaderImage(bootloader::Type::NETWORK, build::BOOTLOADER_VERSION);
    return type == bootloader::Type::NETWORK ? network : usb;
}

std::optional<BootloaderImage> parseBootloaderImage(const std::vector<std::uint8_t>& data) {
    if(data.size() < BOOTLOADER_HEADER_SIZE || std::memcmp(data.data(), BOOTLOADER_MAGIC, sizeof(BOOTLOADER_MAGIC)) != 0) return std::nullopt;
    const std::uint32_t type = getU32(data, 8);
    const std::uint64_t bodySize = getU32(data, 12);
    // The size test above keeps this subtraction from wrapping. Data longer than header and body
    // is accepted, and the extra bytes count neither for the checksum nor for the reported size.
    if(type > 1 || data.size() - BOOTLOADER_HEADER_SIZE < bodySize) return std::nullopt;
    if(crc32(data.data() + BOOTLOADER_HEADER_SIZE, bodySize) != getU32(data, 16)) return std::nullopt;
    BootloaderImage image;
    image.type = static_cast<bootloader::Type>(type);
    image.version = getText(data, 20, VERSION_FIELD);
    image.size = BOOTLOADER_HEADER_SIZE + bodySize;
    return image;
}

std::vector<std::uint8_t> applicationHeader(const std::string& firmwareVersion, const std::string& applicationName) {
    std::vector<std::uint8_t> header(APPLICATION_HEADER_SIZE, 0);
    std::memcpy(header.data(), APPLICATION_MAGIC, sizeof(APPLICATION_MAGIC));
    putText(header, 8, 64, firmwareVersion);
    // The name field ends at byte 200 (72 + 128), so the header size must not drop below that.
    putText(header, 72, 128, applicationName);
    return header;
}

}  // namespace vnt::emulated
