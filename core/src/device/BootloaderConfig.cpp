// The bootloader configuration's text forms, JSON form and checks.

#include <cstdio>
#include <limits>
#include <stdexcept>
#include <string>

#include "vantrel/device/DeviceBootloader.hpp"

namespace vnt {
namespace {

using Json = nlohmann::json;

// "a.b.c.d" with four decimal parts of 0 to 255 (at most three digits each);
// the empty text is 0.0.0.0.
std::uint32_t parseIpv4(const std::string& text, const char* what) {
    // Callers use empty text for "not set", so it is accepted here rather than reported as an
    // error.
    if(text.empty()) return 0;
    std::uint32_t address = 0;
    std::size_t pos = 0;
    for(int part = 0; part < 4; ++part) {
        if(part > 0) {
            if(pos >= text.size() || text[pos] != '.') break;
            ++pos;
        }
        std::size_t digits = 0;
        unsigned value = 0;
        // Reads up to four digits so that a fourth one is noticed and refused below, while the
        // value stays at most 9999 and cannot overflow.
        while(pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && digits < 4) {
            value = value * 10 + static_cast<unsigned>(text[pos] - '0');
            ++pos;
            ++digits;
        }
        if(digits == 0 || digits > 3 || value > 255) {
            pos = std::string::npos;
            break;
        }
        address = (address << 8) | value;
        if(part == 3 && pos == text.size()) return address;
    }
    throw std::invalid_argument(std::string("Invalid IPv4 ") + what + " '" + text + "': expected four numbers from 0 to 255 separated by '.'");
}

std::string formatIpv4(std::uint32_t address) {
    return std::to_string(address >> 24) + "." + std::to_string((address >> 16) & 0xff) + "." + std::to_string((address >> 8) & 0xff) + "."
           + std::to_string(address & 0xff);
}

// Returns -1 for a character that is no hexadecimal digit; setMacAddress() relies on the negative
// value to detect bad input.
int hexDigit(char c) {
    if(c >= '0' && c <= '9') return c - '0';
    if(c >= 'a' && c <= 'f') return c - 'a' + 10;
    if(c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Time-outs are stored as 32-bit integers, so the range is checked on the wider count before
// narrowing. Zero is allowed.
std::int32_t checkedTimeout(std::chrono::milliseconds ms, const char* what) {
    if(ms.count() < 0 || ms.count() > std::numeric_limits<std::int32_t>::max()) {
        throw std::invalid_argument(std::string(what) + " time-out of " + std::to_string(ms.count()) + " ms is outside 0 to 2147483647 ms");
    }
    return static_cast<std::int32_t>(ms.count());
}

bool isContiguousMask(std::uint32_t mask) {
    // Ones from the top, then only zeros: the inverted mask plus one is a power of two.
    const std::uint32_t inverted = ~mask;
    return (inverted & (inverted + 1)) == 0;
}

// --- JSON reading: every known key is optional, and checked when present ---

[[noreturn]] void badKey(const std::string& key, const std::string& expected) {
    throw std::invalid_argument("Invalid bootloader configuration: '" + key + "' must be " + expected);
}

// Leaves out untouched when the key is absent, so the default stays. The limits come from the
// field's own type; a value of another kind, including null and 5.0, is refused with the full key
// path.
template <class T>
void readInteger(const Json& object, const char* key, const std::string& path, T& out) {
    const auto found = object.find(key);
    if(found == object.end()) return;
    const std::string name = path + key;
    const std::string range = "an integer from " + std::to_string(std::numeric_limits<T>::min()) + " to " + std::to_string(std::numeric_limits<T>::max());
    // Parsed non-negative numbers are stored as unsigned, while numbers put into the JSON from
    // signed C++ integers are stored as signed, so both kinds must be handled. Comparing as
    // unsigned here keeps values above the signed 64-bit range from turning negative.
    if(found->is_number_unsigned()) {
        const auto value = found->template get<std::uint64_t>();
        if(value > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) badKey(name, range);
        out = static_cast<T>(value);
    } else if(found->is_number_integer()) {
        const auto value = found->template get<std::int64_t>();
        if(value < static_cast<std::int64_t>(std::numeric_limits<T>::min()) || value > static_cast<std::int64_t>(std::numeric_limits<T>::max())) {
            badKey(name, range);
        }
        out = static_cast<T>(value);
    } else {
        badKey(name, range);
    }
}

void readBoolField(const Json& object, const char* key, const std::string& path, bool& out) {
    const auto found = object.find(key);
    if(found == object.end()) return;
    if(!found->is_boolean()) badKey(path + key, "true or false");
    out = found->get<bool>();
}

// Requires exactly N elements. They are collected in a local array, so out keeps its old contents
// if a later element is refused.
template <class T, std::size_t N>
void readArray(const Json& object, const char* key, const std::string& path, std::array<T, N>& out) {
    const auto found = object.find(key);
    if(found == object.end()) return;
    const std::string expected = "an array of " + std::to_string(N) + " integers from 0 to " + std::to_string(std::numeric_limits<T>::max());
    if(!found->is_array() || found->size() != N) badKey(path + key, expected);
    std::array<T, N> values{};
    for(std::size_t i = 0; i < N; ++i) {
        const Json& item = (*found)[i];
        // A non-negative number may be stored as signed or unsigned; a negative one must be
        // refused before the unsigned read below, where -1 would become a huge value.
        if(!item.is_number_unsigned() && !(item.is_number_integer() && item.get<std::int64_t>() >= 0)) badKey(path + key, expected);
        const auto value = item.get<std::uint64_t>();
        if(value > std::numeric_limits<T>::max()) badKey(path + key, expected);
        values[i] = static_cast<T>(value);
    }
    out = values;
}

// Null means the section is absent and its defaults stay. A present section of another type, JSON
// null included, is an error. The pointer refers into the object passed in and is valid only as
// long as that object is.
const Json* section(const Json& object, const char* key) {
    const auto found = object.find(key);
    if(found == object.end()) return nullptr;
    if(!found->is_object()) badKey(key, "an object");
    return &*found;
}

// The object to write a section into: the one the record was read from, so
// unknown keys stay.
Json sectionBase(const Json& data, const char* key) {
    // A missing section, or a value of another type, gives an empty object to fill.
    if(data.is_object()) {
        const auto found = data.find(key);
        if(found != data.end() && found->is_object()) return *found;
    }
    return Json::object();
}

}  // namespace

namespace {

// Parses all three texts before changing anything.
void setIpv4(bootloader::NetworkConfig& network, const std::string& ip, const std::string& mask, const std::string& gateway, bool isStatic) {
    // An invalid text throws here with the configuration still unchanged. Empty texts become 0, so
    // a static setup without an address is accepted at this point and reported by
    // validationError().
    const auto address = parseIpv4(ip, "address");
    const auto subnet = parseIpv4(mask, "mask");
    const auto route = parseIpv4(gateway, "gateway");
    network.ipv4 = address;
    network.ipv4Mask = subnet;
    network.ipv4Gateway = route;
    network.staticIpv4 = isStatic;
}

}  // namespace

void DeviceBootloader::Config::setStaticIPv4(const std::string& ip, const std::string& mask, const std::string& gateway) {
    setIpv4(network, ip, mask, gateway, true);
}

// The addresses are stored here as well, but with the static flag off validationError() skips its
// address and gateway checks. The mask must still be contiguous.
void DeviceBootloader::Config::setDynamicIPv4(const std::string& ip, const std::string& mask, const std::string& gateway) {
    setIpv4(network, ip, mask, gateway, false);
}

bool DeviceBootloader::Config::isStaticIPV4() const {
    return network.staticIpv4;
}

std::string DeviceBootloader::Config::getIPv4() const {
    return formatIpv4(network.ipv4);
}

std::string DeviceBootloader::Config::getIPv4Mask() const {
    return formatIpv4(network.ipv4Mask);
}

std::string DeviceBootloader::Config::getIPv4Gateway() const {
    return formatIpv4(network.ipv4Gateway);
}

// Both texts are parsed before either is stored, so a bad alternative does not leave a new primary
// behind. Empty text stores 0.0.0.0.
void DeviceBootloader::Config::setDnsIPv4(const std::string& dns, const std::string& dnsAlt) {
    const auto primary = parseIpv4(dns, "DNS address");
    const auto alternative = parseIpv4(dnsAlt, "DNS address");
    network.ipv4Dns = primary;
    network.ipv4DnsAlt = alternative;
}

std::string DeviceBootloader::Config::getDnsIPv4() const {
    return formatIpv4(network.ipv4Dns);
}

std::string DeviceBootloader::Config::getDnsAltIPv4() const {
    return formatIpv4(network.ipv4DnsAlt);
}

void DeviceBootloader::Config::setUsbTimeout(std::chrono::milliseconds ms) {
    usb.timeoutMs = checkedTimeout(ms, "USB");
}

std::chrono::milliseconds DeviceBootloader::Config::getUsbTimeout() const {
    return std::chrono::milliseconds(usb.timeoutMs);
}

void DeviceBootloader::Config::setNetworkTimeout(std::chrono::milliseconds ms) {
    network.timeoutMs = checkedTimeout(ms, "Network");
}

std::chrono::milliseconds DeviceBootloader::Config::getNetworkTimeout() const {
    return std::chrono::milliseconds(network.timeoutMs);
}

// Accepts forms such as "0a:1B:2c:3D:4e:5F" or the same with '-', in either letter case. The
// stored address changes only after the whole text has been accepted.
void DeviceBootloader::Config::setMacAddress(const std::string& mac) {
    std::array<std::uint8_t, 6> bytes{};
    // Six pairs and five separators make 17 characters. This test comes first because the indexing
    // below relies on the length.
    bool valid = mac.size() == 17;
    // The first separator sets the one expected throughout, so a text mixing ':' and '-' is
    // refused.
    const char separator = valid ? mac[2] : ':';
    if(separator != ':' && separator != '-') valid = false;
    for(std::size_t i = 0; valid && i < 6; ++i) {
        const int high = hexDigit(mac[i * 3]);
        const int low = hexDigit(mac[i * 3 + 1]);
        // Pair i starts at 3 * i, so the last pair occupies positions 15 and 16 and has no
        // separator after it; the i < 5 test keeps the index within the text.
        if(high < 0 || low < 0 || (i < 5 && mac[i * 3 + 2] != separator))
            valid = false;
        else
            bytes[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    if(!valid) {
        throw std::invalid_argument("Invalid MAC address '" + mac + "': expected six hexadecimal pairs separated by ':' or '-'");
    }
    network.mac = bytes;
}

std::string DeviceBootloader::Config::getMacAddress() const {
    // 17 characters plus the terminating zero.
    char text[18];
    std::snprintf(text, sizeof(text), "%02X:%02X:%02X:%02X:%02X:%02X", network.mac[0], network.mac[1], network.mac[2], network.mac[3],
                  network.mac[4], network.mac[5]);
    return text;
}

void DeviceBootloader::Config::setUsbMaxSpeed(UsbSpeed speed) {
    usb.maxUsbSpeed = static_cast<std::int32_t>(speed);
}

// The stored number may come from fromJson(), which accepts any 32-bit value, so the range is
// checked before the cast to the enum.
UsbSpeed DeviceBootloader::Config::getUsbMaxSpeed() const {
    if(usb.maxUsbSpeed < static_cast<std::int32_t>(UsbSpeed::UNKNOWN) || usb.maxUsbSpeed > static_cast<std::int32_t>(UsbSpeed::SUPER_PLUS)) {
        throw std::invalid_argument("maxUsbSpeed " + std::to_string(usb.maxUsbSpeed) + " names no USB speed");
    }
    return static_cast<UsbSpeed>(usb.maxUsbSpeed);
}

// Writes the known fields over the JSON the configuration was read from, so keys this code does
// not know survive a read and write. Nothing is validated here.
nlohmann::json DeviceBootloader::Config::toJson() const {
    Json json = data.is_object() ? data : Json::object();

    // Sections are copied, filled and then put back whole; replacing them with new objects would
    // lose their unknown keys.
    Json usbJson = sectionBase(data, "usb");
    usbJson["timeoutMs"] = usb.timeoutMs;
    usbJson["maxUsbSpeed"] = usb.maxUsbSpeed;
    usbJson["vid"] = usb.vid;
    usbJson["pid"] = usb.pid;

    Json networkJson = sectionBase(data, "network");
    networkJson["timeoutMs"] = network.timeoutMs;
    networkJson["ipv4"] = network.ipv4;
    networkJson["ipv4Mask"] = network.ipv4Mask;
    networkJson["ipv4Gateway"] = network.ipv4Gateway;
    networkJson["ipv4Dns"] = network.ipv4Dns;
    networkJson["ipv4DnsAlt"] = network.ipv4DnsAlt;
    networkJson["staticIpv4"] = network.staticIpv4;
    networkJson["ipv6"] = network.ipv6;
    networkJson["ipv6Prefix"] = network.ipv6Prefix;
    networkJson["ipv6Gateway"] = network.ipv6Gateway;
    networkJson["ipv6Dns"] = network.ipv6Dns;
    networkJson["ipv6DnsAlt"] = network.ipv6DnsAlt;
    networkJson["staticIpv6"] = network.staticIpv6;
    networkJson["mac"] = network.mac;

    // Written as a number, the form that fromJson() expects.
    json["appMem"] = static_cast<std::int32_t>(appMem);
    json["usb"] = std::move(usbJson);
    json["network"] = std::move(networkJson);
    json["userBootloaderSize"] = userBootloaderSize;
    json["userBootloaderCrc32"] = userBootloaderCrc32;
    return json;
}

// Checks the type and range of each known key, and keeps defaults for absent ones. Rules between
// fields, such as the gateway lying in the subnet, are left to validationError(), so a returned
// configuration may still be unusable.
DeviceBootloader::Config DeviceBootloader::Config::fromJson(nlohmann::json json) {
    if(!json.is_object()) throw std::invalid_argument("Invalid bootloader configuration: expected a JSON object, got " + std::string(json.type_name()));
    Config config;

    // The presence test keeps the default memory when the key is absent; without it the local 0
    // would select FLASH.
    if(json.contains("appMem")) {
        std::int32_t memory = 0;
        readInteger(json, "appMem", "", memory);
        if(memory < -1 || memory > 1) badKey("appMem", "-1 (AUTO), 0 (FLASH) or 1 (EMMC)");
        config.appMem = static_cast<Memory>(memory);
    }
    if(const Json* usbJson = section(json, "usb")) {
        readInteger(*usbJson, "timeoutMs", "usb.", config.usb.timeoutMs);
        readInteger(*usbJson, "maxUsbSpeed", "usb.", config.usb.maxUsbSpeed);
        readInteger(*usbJson, "vid", "usb.", config.usb.vid);
        readInteger(*usbJson, "pid", "usb.", config.usb.pid);
    }
    if(const Json* networkJson = section(json, "network")) {
        auto& net = config.network;
        readInteger(*networkJson, "timeoutMs", "network.", net.timeoutMs);
        readInteger(*networkJson, "ipv4", "network.", net.ipv4);
        readInteger(*networkJson, "ipv4Mask", "network.", net.ipv4Mask);
        readInteger(*networkJson, "ipv4Gateway", "network.", net.ipv4Gateway);
        readInteger(*networkJson, "ipv4Dns", "network.", net.ipv4Dns);
        readInteger(*networkJson, "ipv4DnsAlt", "network.", net.ipv4DnsAlt);
        readBoolField(*networkJson, "staticIpv4", "network.", net.staticIpv4);
        readArray(*networkJson, "ipv6", "network.", net.ipv6);
        readInteger(*networkJson, "ipv6Prefix", "network.", net.ipv6Prefix);
        readArray(*networkJson, "ipv6Gateway", "network.", net.ipv6Gateway);
        readArray(*networkJson, "ipv6Dns", "network.", net.ipv6Dns);
        readArray(*networkJson, "ipv6DnsAlt", "network.", net.ipv6DnsAlt);
        readBoolField(*networkJson, "staticIpv6", "network.", net.staticIpv6);
        readArray(*networkJson, "mac", "network.", net.mac);
    }
    readInteger(json, "userBootloaderSize", "", config.userBootloaderSize);
    readInteger(json, "userBootloaderCrc32", "", config.userBootloaderCrc32);
    // Must stay last: the section pointers and the reads above refer to this object. Keeping it is
    // what lets toJson() preserve unknown keys.
    config.data = std::move(json);
    return config;
}

// Returns a description of the first problem found, or an empty string if there is none; it does
// not throw for a bad value.
std::string DeviceBootloader::Config::validationError() const {
    if(appMem != Memory::AUTO && appMem != Memory::FLASH && appMem != Memory::EMMC) {
        return "appMem " + std::to_string(static_cast<std::int32_t>(appMem)) + " names no memory";
    }
    // The setters refuse negative time-outs, but fromJson() stores any 32-bit integer, so the sign
    // is tested here.
    if(usb.timeoutMs < 0) return "USB time-out " + std::to_string(usb.timeoutMs) + " ms is negative";
    if(network.timeoutMs < 0) return "Network time-out " + std::to_string(network.timeoutMs) + " ms is negative";
    if(usb.maxUsbSpeed < static_cast<std::int32_t>(UsbSpeed::UNKNOWN) || usb.maxUsbSpeed > static_cast<std::int32_t>(UsbSpeed::SUPER_PLUS)) {
        return "maxUsbSpeed " + std::to_string(usb.maxUsbSpeed) + " names no USB speed";
    }
    // Applies to dynamic configurations too, where a mask of 0 is accepted.
    if(!isContiguousMask(network.ipv4Mask)) return "IPv4 mask " + getIPv4Mask() + " is not contiguous";
    if(network.staticIpv4) {
        if(network.ipv4 == 0) return "Static IPv4 configuration without an address";
        if(network.ipv4Mask == 0) return "Static IPv4 configuration without a mask";
        if(network.ipv4Gateway != 0 && (network.ipv4Gateway & network.ipv4Mask) != (network.ipv4 & network.ipv4Mask)) {
            return "IPv4 gateway " + getIPv4Gateway() + " is outside the subnet of " + getIPv4() + "/" + getIPv4Mask();
        }
    }
    if(network.ipv6Prefix > 128) return "IPv6 prefix " + std::to_string(network.ipv6Prefix) + " is beyond 128";
    // The lowest bit of the first byte marks a group address, which cannot identify a single
    // device: 01:... is refused, 02:... passes.
    if((network.mac[0] & 1) != 0) return "MAC address " + getMacAddress() + " is a multicast address";
    return "";
}

}  // namespace vnt
