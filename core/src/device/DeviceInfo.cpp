/*
 * Describes a device by name, ID, protocol, platform, state and status, and converts between that
 * form and XLink's descriptor. A single text is sorted into ID or name by its characters alone,
 * without asking a device.
 */
#include "vantrel/device/DeviceInfo.hpp"

#include <utility>

namespace vnt {
namespace {

bool looksLikeDeviceId(const std::string& text) {
    if(text.empty()) return false;
    for(char c : text) {
        const bool allowed = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        if(!allowed) return false;
    }
    return true;
}

}  // namespace

// Each round reads one number and then needs the end or a dot. "1.2.3" ends after three parts and
// "1.2.3.4." has a dot after the fourth, so both fail; an empty part fails on digits == 0. Three
// digits at most keep value below 1000.
bool isIPv4Address(const std::string& text) {
    int parts = 0;
    std::size_t pos = 0;
    while(true) {
        std::size_t digits = 0;
        int value = 0;
        while(pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            if(++digits > 3) return false;
            value = value * 10 + (text[pos] - '0');
            ++pos;
        }
        if(digits == 0 || value > 255) return false;
        ++parts;
        if(pos == text.size()) return parts == 4;
        if(text[pos] != '.' || parts == 4) return false;
        ++pos;
    }
}

DeviceInfo::DeviceInfo(std::string name,
                       std::string deviceId,
                       XLinkDeviceState_t state,
                       XLinkProtocol_t protocol,
                       XLinkPlatform_t platform,
                       XLinkError_t status)
    : name(std::move(name)), deviceId(std::move(deviceId)), state(state), protocol(protocol), platform(platform), status(status) {}

DeviceInfo::DeviceInfo(std::string deviceIdOrName) {
    if(looksLikeDeviceId(deviceIdOrName)) {
        deviceId = std::move(deviceIdOrName);
    } else {
        // Tested before the move below takes the text away; names that are not addresses keep the
        // default protocol.
        if(isIPv4Address(deviceIdOrName)) protocol = X_LINK_TCP_IP;
        name = std::move(deviceIdOrName);
    }
}

DeviceInfo::DeviceInfo(const deviceDesc_t& desc)
    : name(readFixedText(desc.name)),
      deviceId(readFixedText(desc.mxid)),
      state(desc.state),
      protocol(desc.protocol),
      platform(desc.platform),
      status(desc.status) {}

DeviceInfo DeviceInfo::local() {
    return DeviceInfo("127.0.0.1", "", X_LINK_BOOTED, X_LINK_LOCAL_SHDMEM, X_LINK_ANY_PLATFORM, X_LINK_SUCCESS);
}

std::string DeviceInfo::getDeviceId() const {
    return deviceId;
}

deviceDesc_t DeviceInfo::getXLinkDeviceDesc() const {
    // Value-initialised, so that fields not set below hold no stray values.
    deviceDesc_t desc{};
    desc.protocol = protocol;
    desc.platform = platform;
    writeFixedText(desc.name, name);
    desc.state = state;
    writeFixedText(desc.mxid, deviceId);
    desc.status = status;
    desc.nameHintOnly = false;
    return desc;
}

std::string DeviceInfo::toString() const {
    return "DeviceInfo(name=" + name + ", deviceId=" + deviceId + ", " + XLinkDeviceStateToStr(state) + ", " + XLinkProtocolToStr(protocol) + ", "
           + XLinkPlatformToStr(platform) + ", " + XLinkErrorToStr(status) + ")";
}

}  // namespace vnt
