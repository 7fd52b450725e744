/*
 * Reads and writes the sections of a device's boot memory (bootloader, user bootloader,
 * configuration, boot header, application header, free ranges) over one bootloader connection, and
 * boots images through it. Connecting decides which bootloader answers and records it in the
 * device state. Writes meet in Impl::flashImage, which takes the operation lock, checks the
 * connection and range, and undoes the write if a progress callback throws. Refused flash
 * arguments come back as a false status with a text, while a closed connection throws. Facts about
 * the running bootloader have their own mutex, so queries for them need not wait for a flash.
 */
#include "vantrel/device/DeviceBootloader.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <optional>
#include <stdexcept>

#include "vantrel/core/JsonDepth.hpp"
#include "vantrel/core/Logging.hpp"
#include "vantrel/core/PrivateFiles.hpp"
#include "vantrel/core/RegularFile.hpp"
#include "vantrel/core/build/Version.hpp"
#include "vantrel/device/DeviceDiscovery.hpp"
#include "vantrel/device/EmulatedBootMemory.hpp"
#include "vantrel/device/EmulatedDevice.hpp"
#include "vantrel/device/XLinkConnection.hpp"

namespace vnt {
namespace {

// Boot header: "VNTHEAD" NUL, kind, frequency (MHz), dummy cycles, GPIO mode
// (int32 each), location (int64); little-endian, in BOOT_HEADER_SIZE bytes.
constexpr char BOOT_HEADER_MAGIC[8] = {'V', 'N', 'T', 'H', 'E', 'A', 'D', '\0'};
// bootHeader stores these values at byte 8 of the header, so renumbering them changes what is
// written to the device.
enum class BootHeaderKind : std::int32_t { BOOT = 1,
                                           FAST_BOOT = 2,
                                           GPIO_MODE = 3,
                                           USB_RECOVERY = 4 };
// Used by resolveBootHeader when a caller passes -1 as the frequency.
constexpr std::int32_t DEFAULT_SPI_FREQUENCY_MHZ = 24;
constexpr std::int32_t DEFAULT_DUMMY_CYCLES = 8;

// Stored configuration: "VNTCONF" NUL, text length (uint32), JSON text.
constexpr char CONFIG_MAGIC[8] = {'V', 'N', 'T', 'C', 'O', 'N', 'F', '\0'};
// 8 magic bytes and 4 length bytes. The JSON text starts here, and the longest text that fits is
// the section size minus 12.
constexpr std::size_t CONFIG_PREFIX = 12;

// Any value but EMMC gives "FLASH", AUTO included, which agrees with Impl::resolve.
const char* memoryName(bootloader::Memory memory) {
    return memory == bootloader::Memory::EMMC ? "EMMC" : "FLASH";
}

// Any value but NETWORK gives "USB", AUTO included, so callers pass a type that is already
// resolved or read from an image.
const char* typeName(bootloader::Type type) {
    return type == bootloader::Type::NETWORK ? "NETWORK" : "USB";
}

// Writes the lowest bytes first whatever the host's byte order: 300 in 4 bytes becomes 2C 01 00
// 00. Nothing is appended or checked, so out must already reach at + bytes.
void putLe(std::vector<std::uint8_t>& out, std::size_t at, std::uint64_t value, int bytes) {
    for(int i = 0; i < bytes; ++i) out[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Fields a kind does not use are passed as 0. The last field ends at byte 32 and the bytes after
// it stay zero, so BOOT_HEADER_SIZE must be at least 32.
std::vector<std::uint8_t> bootHeader(BootHeaderKind kind, std::int32_t frequency, std::int32_t dummyCycles, std::int32_t gpioMode,
                                     std::int64_t location) {
    std::vector<std::uint8_t> header(emulated::BOOT_HEADER_SIZE, 0);
    std::memcpy(header.data(), BOOT_HEADER_MAGIC, sizeof(BOOT_HEADER_MAGIC));
    putLe(header, 8, static_cast<std::uint32_t>(kind), 4);
    putLe(header, 12, static_cast<std::uint32_t>(frequency), 4);
    putLe(header, 16, static_cast<std::uint32_t>(dummyCycles), 4);
    putLe(header, 20, static_cast<std::uint32_t>(gpioMode), 4);
    putLe(header, 24, static_cast<std::uint64_t>(location), 8);
    return header;
}

// A file argument is refused before it is read when it is not a regular file
// or could not fit where it is going.
std::vector<std::uint8_t> readLimitedFile(const std::filesystem::path& path, const char* what, std::uint64_t maxBytes) {
    // The text in what ends up in the error message. The flash methods catch std::runtime_error
    // from here and return its text as a false status.
    return readRegularFile(path, maxBytes, std::string("Cannot read ") + what);
}

// A configuration document, refused as damaged when it is no JSON or nests too deep.
std::optional<nlohmann::json> parseConfigText(const std::vector<std::uint8_t>& text, const std::string& what) {
    // A syntax error alone becomes an empty result. Other exceptions of parseJson pass through,
    // which is why flashConfigFile has its own catch around this call.
    try {
        return parseJson(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()), what);
    } catch(const nlohmann::json::parse_error&) {
        return std::nullopt;
    }
}

}  // namespace

// State of one connection and the helpers the public methods share. Where both mutexes are needed,
// operation is taken before runningMutex.
struct DeviceBootloader::Impl {
    // Null until connect assigns it. requireOpen dereferences it without a test, so connect must
    // have succeeded first.
    std::unique_ptr<XLinkConnection> connection;
    // Taken from the connection once it is open. Boot memories and the waiting bootloader are
    // reached through its withState.
    std::shared_ptr<EmulatedDevice> device;
    // First the caller's description, then the one the connection reports, so later messages name
    // the device that was really opened.
    DeviceInfo info;
    // Set before connect and not changed afterwards, so it is read without a lock.
    bool allowFlashingBootloader = false;
    // The running bootloader (set at connection, changed by bootMemory),
    // guarded by `runningMutex`, which is never held while anything waits:
    // the queries that keep the interpreter lock take only this one.
    emulated::BootloaderImage running;
    // True when connect found no bootloader in the flash section and took the embedded image
    // instead. Booting another bootloader clears it.
    bool embedded = false;
    // True when the running image came from the user bootloader section, or when the waiting
    // bootloader was recorded as such.
    bool user = false;
    mutable std::mutex runningMutex;
    // Serialises the operations of one connection; recursive, so a progress
    // callback may use the connection again on its own thread.
    std::recursive_mutex operation;

    // Returns a copy, so the mutex is free again before the caller uses the image and a bootMemory
    // on another thread cannot change it underneath.
    emulated::BootloaderImage runningImage() const {
        std::lock_guard<std::mutex> lock(runningMutex);
        return running;
    }

    // Operations call this after taking the operation lock. Since close takes the same lock, no
    // other thread can close the connection between this check and the work that follows.
    void requireOpen() const {
        if(connection->isClosed()) throw std::runtime_error("DeviceBootloader already closed or disconnected: " + describeDevice(info));
    }

    // AUTO means FLASH for each operation; EMMC has to be asked for by name.
    Memory resolve(Memory memory) const {
        return memory == Memory::AUTO ? Memory::FLASH : memory;
    }

    // AUTO means the type of the running bootloader. This locks runningMutex, which is not
    // recursive, so it must not be called with that mutex held.
    Type resolve(Type type) const {
        return type == Type::AUTO ? runningImage().type : type;
    }

    // Just the shared pointer is fetched inside withState; the reads and writes that follow go
    // through the BootMemory itself and keep it alive.
    std::shared_ptr<emulated::BootMemory> memoryOf(Memory memory) const {
        const Memory resolved = resolve(memory);
        return device->withState([&](const EmulatedDeviceState& state) { return resolved == Memory::EMMC ? state.emmc : state.flash; });
    }

    // Empty when [offset, offset + size) lies inside the memory.
    static std::string rangeError(const emulated::BootMemory& memory, Memory which, std::uint64_t offset, std::uint64_t size) {
        const auto capacity = static_cast<std::uint64_t>(memory.size());
        // Compares size with the room left, because offset + size could wrap around in 64 bits.
        // The first test keeps the subtraction from going below zero. With 1000 bytes of capacity
        // and offset 990, a size of 10 passes and 20 is refused. Offset 1000 with size 0 passes.
        if(offset > capacity || size > capacity - offset) {
            return "Range of " + std::to_string(size) + " bytes at offset " + std::to_string(offset) + " exceeds " + memoryName(which) + " ("
                   + std::to_string(capacity) + " bytes)";
        }
        return "";
    }

    /**
     * Writes in transfer chunks, reporting the fraction written after each.
     * When the callback throws, the range is put back as it was before the
     * call, then the exception leaves: a boot section is never left half
     * written.
     */
    static void writeWithProgress(emulated::BootMemory& memory, std::uint64_t offset, const std::vector<std::uint8_t>& data,
                                  const ProgressCallback& progress) {
        // Without a callback nothing can throw between chunks, so one write is enough and no copy
        // of the old bytes is needed.
        if(!progress) {
            memory.write(offset, data.data(), data.size());
            return;
        }
        // Kept to undo the write. The range must already have passed rangeError, as flashImage
        // ensures.
        const auto before = memory.read(offset, data.size());
        const std::uint64_t total = data.size();
        std::uint64_t done = 0;
        try {
            // The body runs at least once, so empty data still reports 1.0 to the callback.
            do {
                // The last chunk is cut to what remains. With chunks of 100 bytes, 250 bytes would
                // go as 100, 100 and 50, reporting 0.4, 0.8 and 1.0.
                const std::uint64_t take = std::min<std::uint64_t>(emulated::TRANSFER_CHUNK, total - done);
                memory.write(offset + done, data.data() + done, take);
                done += take;
                progress(total == 0 ? 1.0f : static_cast<float>(static_cast<double>(done) / static_cast<double>(total)));
            } while(done < total);
        } catch(...) {
            // Puts back the whole range, including chunks already reported as written. The
            // callback's own exception then reaches the caller of the flash method instead of a
            // false status.
            memory.write(offset, before.data(), before.size());
            throw;
        }
    }

    static std::vector<std::uint8_t> readWithProgress(const emulated::BootMemory& memory, std::uint64_t offset, std::uint64_t size,
                                                      const ProgressCallback& progress) {
        if(!progress) return memory.read(offset, size);
        // Chunks are gathered here, so a callback that throws drops the partial result and no
        // caller sees a short read.
        std::vector<std::uint8_t> out;
        out.reserve(size);
        std::uint64_t done = 0;
        // As in writeWithProgress, a size of 0 makes one pass and reports 1.0.
        do {
            const std::uint64_t take = std::min<std::uint64_t>(emulated::TRANSFER_CHUNK, size - done);
            const auto chunk = memory.read(offset + done, take);
            out.insert(out.end(), chunk.begin(), chunk.end());
            done += take;
            progress(size == 0 ? 1.0f : static_cast<float>(static_cast<double>(done) / static_cast<double>(size)));
        } while(done < size);
        return out;
    }

    // The common path of the flash methods. Many callers already hold the operation lock, which
    // works because the mutex is recursive.
    std::tuple<bool, std::string> flashImage(Memory memory, std::uint64_t offset, const std::vector<std::uint8_t>& data, const ProgressCallback& progress) {
        std::lock_guard<std::recursive_mutex> lock(operation);
        requireOpen();
        const auto target = memoryOf(memory);
        // Checked before the first byte is written, so a refused range leaves the memory
        // untouched. The memory is resolved so that the message names the real one.
        if(auto error = rangeError(*target, resolve(memory), offset, data.size()); !error.empty()) return {false, error};
        writeWithProgress(*target, offset, data, progress);
        return {true, ""};
    }

    // Opens the link, then settles the running bootloader in this order: the given binary, one
    // already waiting on the device, the flashed user or main one, the embedded one. A given
    // binary must already have been parsed successfully.
    void connect(const DeviceInfo& devInfo, const std::vector<std::uint8_t>* bootloaderBinary) {
        info = devInfo;
        // Real devices fail here, as they do for Device: nothing is sent.
        connection = bootloaderBinary ? std::make_unique<XLinkConnection>(devInfo, *bootloaderBinary, X_LINK_BOOTLOADER)
                                      : std::make_unique<XLinkConnection>(devInfo, X_LINK_BOOTLOADER);
        device = connection->getEmulatedDevice();
        info = connection->getDeviceInfo();
        // Taken before the device state. No withState callback here takes runningMutex inside, and
        // adding one would reverse the order and could deadlock.
        std::lock_guard<std::mutex> runningLock(runningMutex);
        device->withState([&](EmulatedDeviceState& state) {
            if(bootloaderBinary) {
                // Dereferenced without a test, because the constructor that takes a path has
                // already refused files that hold no bootloader image.
                running = *emulated::parseBootloaderImage(*bootloaderBinary);
                embedded = false;
                user = false;
            } else if(state.bootloader) {
                // It already waits in a bootloader: that one answers.
                running = state.bootloader->image;
                // A bootloader found waiting counts as not embedded, whatever image it runs.
                embedded = false;
                user = state.bootloader->user;
            } else {
                // The device starts a flashed bootloader (the user one when
                // it is intact), else this connection boots the embedded one.
                const auto userImage =
                    emulated::parseBootloaderImage(state.flash->read(emulated::USER_BOOTLOADER_OFFSET, emulated::USER_BOOTLOADER_MAX_SIZE));
                const auto flashed = emulated::parseBootloaderImage(state.flash->read(emulated::BOOTLOADER_OFFSET, emulated::BOOTLOADER_MAX_SIZE));
                // The user image needs a main bootloader beside it. With a user image alone, the
                // last branch runs the embedded bootloader and user stays false.
                if(userImage && flashed) {
                    running = *userImage;
                    user = true;
                } else if(flashed) {
                    running = *flashed;
                    user = false;
                } else {
                    running = *emulated::parseBootloaderImage(emulated::embeddedBootloaderImage(Type::USB));
                    user = false;
                }
                // Depends on the main section alone, so it is false for both the user and the main
                // bootloader started from flash.
                embedded = !flashed.has_value();
            }
            // A connection that finds this record takes the waiting branch above, with the same
            // image and user flag.
            state.bootloader = EmulatedDeviceState::WaitingBootloader{running, user};
        });
        // Reads running directly because runningLock is still held; runningImage would lock the
        // same mutex a second time.
        logger()->debug("Connected to the {} bootloader {} of {}", typeName(running.type), running.version, describeDevice(info));
    }
};

// Searches and embedded images

std::tuple<bool, DeviceInfo> DeviceBootloader::getFirstAvailableDevice() {
    return DeviceDiscovery::getFirstAvailableDevice();
}

std::vector<DeviceInfo> DeviceBootloader::getAllAvailableDevices() {
    std::vector<DeviceInfo> found;
    // Two states are wanted, so the search asks for any state and the loop drops the rest. The
    // list is a temporary, so its entries can be moved out.
    for(auto& device : XLinkConnection::getAllConnectedDevices(X_LINK_ANY_STATE, true, XLINK_DEFAULT_SEARCH_TIMEOUT_MS)) {
        if(device.state == X_LINK_UNBOOTED || device.state == X_LINK_BOOTLOADER) found.push_back(std::move(device));
    }
    return found;
}

Version DeviceBootloader::getEmbeddedBootloaderVersion() {
    // Comes from the build constant, without parsing the embedded image.
    return Version(build::BOOTLOADER_VERSION);
}

std::vector<std::uint8_t> DeviceBootloader::getEmbeddedBootloaderBinary(Type type) {
    return emulated::embeddedBootloaderImage(type);
}

// Connection

DeviceBootloader::DeviceBootloader(const DeviceInfo& devInfo, bool allowFlashingBootloader) : impl(std::make_unique<Impl>()) {
    impl->allowFlashingBootloader = allowFlashingBootloader;
    // Without a binary, connect picks among the waiting, flashed and embedded bootloaders.
    impl->connect(devInfo, nullptr);
}

DeviceBootloader::DeviceBootloader(const DeviceInfo& devInfo, const std::filesystem::path& pathToBootloader, bool allowFlashingBootloader)
    : impl(std::make_unique<Impl>()) {
    impl->allowFlashingBootloader = allowFlashingBootloader;
    // Tested before the file is read, so for a device that is not emulated the connection error is
    // the one reported, even when the path is wrong too. This relies on connect throwing.
    if(!EmulatedDeviceRegistry::isEmulatedDescription(devInfo)) {
        impl->connect(devInfo, nullptr);  // fails: no transport
    }
    // The larger of the two section limits applies, so an image that fits either section is
    // accepted for booting.
    const auto binary = readLimitedFile(pathToBootloader, "bootloader file", std::max(emulated::BOOTLOADER_MAX_SIZE, emulated::USER_BOOTLOADER_MAX_SIZE));
    // connect dereferences the parsed image without a test, so a file that does not parse has to
    // be refused here.
    if(!emulated::parseBootloaderImage(binary)) throw std::runtime_error("File '" + pathToBootloader.string() + "' holds no bootloader image");
    impl->connect(devInfo, &binary);
}

DeviceBootloader::DeviceBootloader(const std::string& nameOrDeviceId, bool allowFlashingBootloader)
    : DeviceBootloader(DeviceInfo(nameOrDeviceId), allowFlashingBootloader) {}

DeviceBootloader::~DeviceBootloader() {
    close();
}

void DeviceBootloader::close() {
    // With no Impl or no connection there is nothing to close, nor a connection to lock for. The
    // destructor comes through here too.
    if(!impl || !impl->connection) return;
    // Waits for an operation another thread runs.
    std::lock_guard<std::recursive_mutex> lock(impl->operation);
    // A progress callback may get here on its own thread, since the lock is recursive. The
    // transfer under way tests the connection just once, at its start.
    impl->connection->close();
}

bool DeviceBootloader::isClosed() const {
    // Takes no operation lock, so it answers while another thread is flashing.
    return impl->connection->isClosed();
}

// Queries

DeviceBootloader::ApplicationInfo DeviceBootloader::readApplicationInfo(Memory memory) {
    std::lock_guard<std::recursive_mutex> lock(impl->operation);
    impl->requireOpen();
    ApplicationInfo result;
    // Set before the header is examined, so the caller learns which memory AUTO stood for even
    // when no application is found.
    result.memory = impl->resolve(memory);
    const auto header = impl->memoryOf(memory)->read(emulated::APPLICATION_OFFSET, emulated::APPLICATION_HEADER_SIZE);
    // Built with empty names because just its first 8 bytes, the marker, are compared.
    const auto expected = emulated::applicationHeader("", "");
    if(std::memcmp(header.data(), expected.data(), 8) != 0) return result;
    result.hasApplication = true;
    // The text starts at byte 8 and the next one at 72, which leaves 64 bytes: at most 63
    // characters and a NUL. strnlen stops at 63 even when no NUL is stored.
    result.firmwareVersion = std::string(reinterpret_cast<const char*>(header.data() + 8), strnlen(reinterpret_cast<const char*>(header.data() + 8), 63));
    // Same scheme from byte 72, with at most 127 characters, so APPLICATION_HEADER_SIZE must be at
    // least 199 for this read to stay inside the header.
    result.applicationName =
        std::string(reinterpret_cast<const char*>(header.data() + 72), strnlen(reinterpret_cast<const char*>(header.data() + 72), 127));
    return result;
}

DeviceBootloader::MemoryInfo DeviceBootloader::getMemoryInfo(Memory memory) {
    std::lock_guard<std::recursive_mutex> lock(impl->operation);
    impl->requireOpen();
    const auto target = impl->memoryOf(memory);
    MemoryInfo result;
    // Both memories count as available once the connection is open; neither is probed.
    result.available = true;
    result.size = target->size();
    result.info = target->description();
    return result;
}

bool DeviceBootloader::isUserBootloader() {
    // Needs an open connection but not the operation lock, so it does not wait for a flash on
    // another thread.
    impl->requireOpen();
    std::lock_guard<std::mutex> lock(impl->runningMutex);
    return impl->user;
}

bool DeviceBootloader::isUserBootloaderSupported() {
    // The answer is fixed, yet a closed connection still throws, as in isUserBootloader.
    impl->requireOpen();
    // Every emulated bootloader can start a user bootloader.
    return true;
}

Version DeviceBootloader::getVersion() const {
    impl->requireOpen();
    return Version(impl->runningImage().version);
}

bool DeviceBootloader::isEmbeddedVersion() const {
    // No open check: this keeps answering after the connection is closed, from the last recorded
    // state.
    std::lock_guard<std::mutex> lock(impl->runningMutex);
    return impl->embedded;
}

DeviceBootloader::Type DeviceBootloader::getType() const {
    // Like isEmbeddedVersion, this works on a closed connection and gives the type of the last
    // running bootloader.
    return impl->runningImage().type;
}

bool DeviceBootloader::isAllowedFlashingBootloader() const {
    return impl->allowFlashingBootloader;
}

// Bootloaders

std::tuple<bool, std::string> DeviceBootloader::flashBootloader(ProgressCallback progressCallback, const std::filesystem::path& path) {
    // AUTO for both means the FLASH memory and the type of the running bootloader.
    return flashBootloader(Memory::AUTO, Type::AUTO, std::move(progressCallback), path);
}

std::tuple<bool, std::string> DeviceBootloader::flashBootloader(Memory memory, Type type, ProgressCallback progressCallback,
                                                                const std::filesystem::path& path) {
    std::lock_guard<std::recursive_mutex> lock(impl->operation);
    impl->requireOpen();
    // Refused before any file is opened or the memory is touched.
    if(!impl->allowFlashingBootloader) {
        return {false, "Flashing the bootloader is not allowed on this connection: open it allowing bootloader flashing"};
    }
    // Resolved once, so that the comparison with the file's type and the message below use a
    // concrete type.
    const Type wanted = impl->resolve(type);
    std::vector<std::uint8_t> image;
    if(path.empty()) {
        image = emulated::embeddedBootloaderImage(wanted);
    } else {
        // A file that cannot be read becomes a false status like the other refusals, while an
        // exception thrown by the progress callback still passes through.
        try {
            image = readLimitedFile(path, "bootloader file", emulated::BOOTLOADER_MAX_SIZE);
        } catch(const std::runtime_error& e) {
            return {false, e.what()};
        }
        const auto parsed = emulated::parseBootloaderImage(image);
        if(!parsed) return {false, "File '" + path.string() + "' holds no bootloader image"};
        // With a USB bootloader running and type AUTO, a NETWORK file is refused here and nothing
        // is written.
        if(parsed->type != wanted) {
            return {false, "File '" + path.string() + "' holds a " + typeName(parsed->type) + " bootloader, not a " + typeName(wanted) + " one"};
        }
    }
    // The embedded image did not pass readLimitedFile. flashImage checks just against the end of
    // the memory, so without this test an image that is too large would run on past its section.
    if(image.size() > emulated::BOOTLOADER_MAX_SIZE) return {false, "Bootloader image is larger than its section"};
    return impl->flashImage(memory, emulated::BOOTLOADER_OFFSET, image, progressCallback);
}

// Works in two steps under one lock: the image goes into its section, then its size and checksum
// go into the configuration. The callback follows the first step alone, so it reports 1.0 before
// the configuration is written.
std::tuple<bool, std::string> DeviceBootloader::flashUserBootloader(ProgressCallback progressCallback, const std::filesystem::path& path) {
    std::lock_guard<std::recursive_mutex> lock(impl->operation);
    impl->requireOpen();
    std::vector<std::uint8_t> image;
    if(path.empty()) {
        // With no file given, the embedded image of the running bootloader's type is used.
        image = emulated::embeddedBootloaderImage(impl->runningImage().type);
    } else {
        try {
            image = readLimitedFile(path, "bootloader file", emulated::USER_BOOTLOADER_MAX_SIZE);
        } catch(const std::runtime_error& e) {
            return {false, e.what()};
        }
        if(!emulated::parseBootloaderImage(image)) return {false, "File '" + path.string() + "' holds no bootloader image"};
    }
    if(image.size() > emulated::USER_BOOTLOADER_MAX_SIZE) return {false, "Bootloader image is larger than its section"};
    // Written to FLASH in each case, because connect looks for the user bootloader there.
    auto status = impl->flashImage(Memory::FLASH, emulated::USER_BOOTLOADER_OFFSET, image, progressCallback);
    // Stops here so that the configuration does not describe an image that was not written.
    if(!std::get<0>(status)) return status;
    // The configuration records the image, which the bootloader checks before starting it.
    Config config = readConfig(Memory::FLASH, Type::AUTO);
    // Size and checksum must cover the same bytes. The configuration was read first so that its
    // other settings survive the rewrite.
    config.userBootloaderSize = static_cast<std::uint32_t>(image.size());
    config.userBootloaderCrc32 = emulated::crc32(image.data(), image.size());
    return flashConfig(config, Memory::FLASH, Type::AUTO);
}

// Configuration

nlohmann::json DeviceBootloader::readConfigData(Memory memory, Type type) {
    std::lock_guard<std::recursive_mutex> lock(impl->operation);
    impl->requireOpen();
    impl->resolve(type);  // one configuration serves both types
    const auto target = impl->memoryOf(memory);
    // The prefix is read alone first, because the length of the text is known only from it.
    const auto prefix = target->read(emulated::BOOTLOADER_CONFIG_OFFSET, CONFIG_PREFIX);
    // A section without the magic is not an error: it counts as unconfigured and the defaults are
    // returned.
    if(std::memcmp(prefix.data(), CONFIG_MAGIC, sizeof(CONFIG_MAGIC)) != 0) return Config().toJson();
    std::uint32_t length = 0;
    // Little-endian, the reverse of putLe: the bytes 2C 01 00 00 give 44 + 256 = 300.
    for(int i = 0; i < 4; ++i) length |= static_cast<std::uint32_t>(prefix[8 + i]) << (8 * i);
    // Checked before the text is read, as a damaged length could reach up to 4 GiB, far past the
    // section.
    if(length > emulated::BOOTLOADER_CONFIG_MAX_SIZE - CONFIG_PREFIX) {
        throw std::runtime_error(std::string("Bootloader configuration in ") + memoryName(impl->resolve(memory)) + " is damaged");
    }
    const auto text = target->read(emulated::BOOTLOADER_CONFIG_OFFSET + CONFIG_PREFIX, length);
    auto json = parseConfigText(text, std::string("Bootloader configuration in ") + memoryName(impl->resolve(memory)));
    if(!json) throw std::runtime_error(std::string("Bootloader configuration in ") + memoryName(impl->resolve(memory)) + " is damaged");
    // The move is spelled out because a value inside an optional would otherwise be copied on
    // return.
    return std::move(*json);
}

// The last step of each configuration write, whether it starts from a Config, a file or raw JSON,
// so the checks here apply to all three.
std::tuple<bool, std::string> DeviceBootloader::flashConfigData(nlohmann::json configData, Memory memory, Type type) {
    std::lock_guard<std::recursive_mutex> lock(impl->operation);
    impl->requireOpen();
    impl->resolve(type);
    Config config;
    try {
        // The Config serves for checking alone; what gets stored is the caller's own JSON.
        config = Config::fromJson(configData);
    } catch(const std::invalid_argument& e) {
        return {false, e.what()};
    }
    if(auto error = config.validationError(); !error.empty()) return {false, "Invalid bootloader configuration: " + error};
    const std::string text = configData.dump();
    // Leaves room for the prefix: a section of 1000 bytes would hold at most 988 bytes of text.
    if(text.size() > emulated::BOOTLOADER_CONFIG_MAX_SIZE - CONFIG_PREFIX) {
        return {false, "Bootloader configuration of " + std::to_string(text.size()) + " bytes does not fit its section"};
    }
    // Built in full first and flashed in one write. Bytes of a longer earlier text may remain
    // behind it, and the stored length keeps readConfigData from reading them.
    std::vector<std::uint8_t> section(CONFIG_PREFIX + text.size());
    std::memcpy(section.data(), CONFIG_MAGIC, sizeof(CONFIG_MAGIC));
    putLe(section, 8, text.size(), 4);
    std::memcpy(section.data() + CONFIG_PREFIX, text.data(), text.size());
    return impl->flashImage(memory, emulated::BOOTLOADER_CONFIG_OFFSET, section, {});
}

std::tuple<bool, std::string> DeviceBootloader::flashConfigFile(const std::filesystem::path& configPath, Memory memory, Type type) {
    // The file is read and parsed without the lock. flashConfigData takes it later and checks the
    // connection, so a bad file is reported first even on a closed connection.
    std::vector<std::uint8_t> text;
    try {
        // Larger than the section, it could not be stored however it is written.
        text = readLimitedFile(configPath, "bootloader configuration file", emulated::BOOTLOADER_CONFIG_MAX_SIZE);
    } catch(const std::runtime_error& e) {
        return {false, e.what()};
    }
    std::optional<nlohmann::json> json;
    try {
        json = parseConfigText(text, "Bootloader configuration file '" + configPath.string() + "'");
    } catch(const std::invalid_argument& e) {
        return {false, e.what()};
    }
    if(!json) return {false, "File '" + configPath.string() + "' holds no JSON"};
    return flashConfigData(std::move(*json), memory, type);
}

std::tuple<bool, std::string> DeviceBootloader::flashConfigClear(Memory memory, Type type) {
    std::lock_guard<std::recursive_mutex> lock(impl->operation);
    impl->requireOpen();
    impl->resolve(type);
    // Erases the whole section, magic included, so readConfigData then returns the defaults.
    impl->memoryOf(memory)->erase(emulated::BOOTLOADER_CONFIG_OFFSET, emulated::BOOTLOADER_CONFIG_MAX_SIZE);
    return {true, ""};
}

DeviceBootloader::Config DeviceBootloader::readConfig(Memory memory, Type type) {
    // A damaged stored configuration throws here, as it does in readConfigData, instead of turning
    // into defaults.
    return Config::fromJson(readConfigData(memory, type));
}

std::tuple<bool, std::string> DeviceBootloader::flashConfig(const Config& config, Memory memory, Type type) {
    // Goes through JSON, so a Config filled in by hand is validated like any other.
    return flashConfigData(config.toJson(), memory, type);
}

// Booting

void DeviceBootloader::bootMemory(const std::vector<std::uint8_t>& fw) {
    // What happens depends on the bytes: a bootloader image restarts the device and keeps the
    // link, while anything else counts as firmware and ends the connection.
    std::lock_guard<std::recursive_mutex> lock(impl->operation);
    impl->requireOpen();
    if(fw.empty()) throw std::invalid_argument("Firmware image to boot is empty");
    if(const auto image = emulated::parseBootloaderImage(fw)) {
        // The device restarts into this bootloader; the link is kept.
        {
            // The inner block frees runningMutex before the device state is entered, so the two
            // are not held together here.
            std::lock_guard<std::mutex> runningLock(impl->runningMutex);
            impl->running = *image;
            // The image came from the caller, so it counts as neither embedded nor user, even if
            // its bytes match one of those.
            impl->embedded = false;
            impl->user = false;
        }
        // Keeps the device's record in step with running, so a connection that finds it sees this
        // image. The false is the user flag.
        impl->device->withState([&](EmulatedDeviceState& state) { state.bootloader = EmulatedDeviceState::WaitingBootloader{*image, false}; });
        return;
    }
    // Device firmware: the device leaves its bootloader.
    impl->device->withState([](EmulatedDeviceState& state) { state.bootloader.reset(); });
    // Closed after the state change. Operations that need an open connection throw from now on,
    // while getType still answers.
    impl->connection->close();
}

void DeviceBootloader::bootUsbRomBootloader() {
    std::lock_guard<std::recursive_mutex> lock(impl->operation);
    impl->requireOpen();
    // Without a waiting bootloader on record, a later connection chooses from the flash again.
    // Apart from taking no image, this ends like booting firmware.
    impl->device->withState([](EmulatedDeviceState& state) { state.bootloader.reset(); });
    impl->connection->close();
}

// Boot headers and custom data

std::tuple<bool, std::string> DeviceBootloader::flashClear(Memory memory) {
    std::lock_guard<std::recursive_mutex> lock(impl->operation);
    impl->requireOpen();
    // Just the header goes and the application's other bytes stay. Without the marker,
    // readApplicationInfo reports no application.
    impl->memoryOf(memory)->erase(emulated::APPLICATION_OFFSET, emulated::APPLICATION_HEADER_SIZE);
    return {true, ""};
}

std::tuple<bool, std::string> DeviceBootloader::flashGpioModeBootHeader(Memory memory, int gpioMode) {
    // The mode has to fit in four bits: 15 passes and 16 is refused. This comes before the
    // connection check, which flashImage makes.
    if(gpioMode < 0 || gpioMode > 0xF) return {false, "GPIO boot mode " + std::to_string(gpioMode) + " is outside 0 to 15"};
    // Frequency, dummy cycles and location play no part in this kind and are stored as 0.
    return impl->flashImage(memory, emulated::BOOT_HEADER_OFFSET, bootHeader(BootHeaderKind::GPIO_MODE, 0, 0, gpioMode, 0), {});
}

std::tuple<bool, std::string> DeviceBootloader::flashUsbRecoveryBootHeader(Memory memory) {
    return impl->flashImage(memory, emulated::BOOT_HEADER_OFFSET, bootHeader(BootHeaderKind::USB_RECOVERY, 0, 0, 0, 0), {});
}

namespace {

// The checks and defaults both SPI boot headers share; empty text when fine.
std::string resolveBootHeader(std::int32_t& frequency, std::int64_t& location, std::int32_t& dummyCycles, std::int64_t& offset,
                              std::int64_t memorySize) {
    // -1 asks for the default. The parameters are references, so the caller builds its header from
    // the values filled in here. Defaults come before the range checks, which would refuse -1; any
    // other negative value is refused.
    if(frequency == -1) frequency = DEFAULT_SPI_FREQUENCY_MHZ;
    if(dummyCycles == -1) dummyCycles = DEFAULT_DUMMY_CYCLES;
    // By default the header points at the main bootloader section.
    if(location == -1) location = static_cast<std::int64_t>(emulated::BOOTLOADER_OFFSET);
    if(offset == -1) offset = static_cast<std::int64_t>(emulated::BOOT_HEADER_OFFSET);
    if(frequency <= 0 || frequency > 200) return "SPI frequency " + std::to_string(frequency) + " MHz is outside 1 to 200 MHz";
    if(dummyCycles < 0 || dummyCycles > 32) return "Dummy cycles " + std::to_string(dummyCycles) + " are outside 0 to 32";
    // The location is an offset, so memorySize itself is already outside and memorySize - 1 is the
    // last one accepted.
    if(location < 0 || location >= memorySize) return "Boot location " + std::to_string(location) + " is outside the memory";
    // Stopped here because callers cast to unsigned, where -2 would become 18446744073709551614.
    // The upper end is left to the range check in flashImage.
    if(offset < 0) return "Boot header offset " + std::to_string(offset) + " is negative";
    return "";
}

}  // namespace

std::tuple<bool, std::string> DeviceBootloader::flashBootHeader(Memory memory, std::int32_t frequency, std::int64_t location,
                                                                std::int32_t dummyCycles, std::int64_t offset) {
    std::lock_guard<std::recursive_mutex> lock(impl->operation);
    impl->requireOpen();
    const auto target = impl->memoryOf(memory);
    // Must run before bootHeader is called, since it replaces the -1 markers in the local
    // variables.
    if(auto error = resolveBootHeader(frequency, location, dummyCycles, offset, target->size()); !error.empty()) return {false, error};
    return impl->flashImage(memory, static_cast<std::uint64_t>(offset), bootHeader(BootHeaderKind::BOOT, frequency, dummyCycles, 0, location), {});
}

std::tuple<bool, std::string> DeviceBootloader::flashFastBootHeader(Memory memory, std::int32_t frequency, std::int64_t location,
                                                                    std::int32_t dummyCycles, std::int64_t offset) {
    std::lock_guard<std::recursive_mutex> lock(impl->operation);
    impl->requireOpen();
    const auto target = impl->memoryOf(memory);
    // Noted before resolveBootHeader overwrites the -1, as the two cases cannot be told apart
    // afterwards.
    const bool locationGiven = location != -1;
    if(auto error = resolveBootHeader(frequency, location, dummyCycles, offset, target->size()); !error.empty()) return {false, error};
    // Fast boot skips the checks of a normal boot: what it starts must be there.
    if(!locationGiven && !emulated::parseBootloaderImage(target->read(static_cast<std::uint64_t>(location), emulated::BOOTLOADER_MAX_SIZE))) {
        return {false, std::string("No bootloader is flashed in ") + memoryName(impl->resolve(memory)) + " to fast-boot; flash one or give its location"};
    }
    return impl->flashImage(memory, static_cast<std::uint64_t>(offset), bootHeader(BootHeaderKind::FAST_BOOT, frequency, dummyCycles, 0, location),
                            {});
}

std::tuple<bool, std::string> DeviceBootloader::flashCustom(Memory memory, std::uint64_t offset, const std::vector<std::uint8_t>& data,
                                                            const ProgressCallback& progressCb) {
    // Connection and range are checked in flashImage, so nothing has to be tested here.
    return impl->flashImage(memory, offset, data, progressCb);
}

std::tuple<bool, std::string> DeviceBootloader::flashCustom(Memory memory, std::uint64_t offset, const std::string& filename,
                                                            const ProgressCallback& progressCb) {
    std::lock_guard<std::recursive_mutex> lock(impl->operation);
    impl->requireOpen();
    // No more than fits between the offset and the end of the memory.
    const auto capacity = static_cast<std::uint64_t>(impl->memoryOf(memory)->size());
    std::vector<std::uint8_t> data;
    try {
        // With a capacity of 1000 and offset 900, the file may have at most 100 bytes. An offset
        // at or past the end gives a limit of 0 instead of a wrapped subtraction.
        data = readLimitedFile(filename, "file", offset < capacity ? capacity - offset : 0);
    } catch(const std::runtime_error& e) {
        return {false, e.what()};
    }
    // flashImage checks the range again, which also catches an empty file at an offset past the
    // end.
    return impl->flashImage(memory, offset, data, progressCb);
}

std::tuple<bool, std::string> DeviceBootloader::readCustom(Memory memory, std::uint64_t offset, std::uint64_t size, const std::string& filename,
                                                           const ProgressCallback& progressCb) {
    // The other overload takes the lock and frees it on return, so writing the file does not hold
    // up the connection.
    auto [ok, message, data] = readCustom(memory, offset, size, progressCb);
    if(!ok) return {false, message};
    // Written only once everything was read: a failed read leaves the file alone.
    try {
        // An existing file of that name is replaced.
        writeNewFile(filename, data, NewFilePlacement::Replace, "Cannot write file");
    } catch(const std::runtime_error& e) {
        return {false, e.what()};
    }
    return {true, ""};
}

std::tuple<bool, std::string, std::vector<std::uint8_t>> DeviceBootloader::readCustom(Memory memory, std::uint64_t offset, std::uint64_t size,
                                                                                      const ProgressCallback& progressCb) {
    std::lock_guard<std::recursive_mutex> lock(impl->operation);
    impl->requireOpen();
    const auto target = impl->memoryOf(memory);
    // A refused range gives an empty data vector, so callers must look at the status and not at
    // the size: reading 0 bytes succeeds with empty data too.
    if(auto error = Impl::rangeError(*target, impl->resolve(memory), offset, size); !error.empty()) return {false, error, {}};
    return {true, "", Impl::readWithProgress(*target, offset, size, progressCb)};
}

}  // namespace vnt
