/*
 * Renders camera configs, features and stereo pairs as one-line text in braces. Each overload
 * fills a string stream, sends floats through one shared formatter and enums through their own
 * toString overloads, and prints flags as 1 or 0. Strings and keys go in unquoted and unescaped,
 * so the result is for reading and not parseable as JSON.
 */
#include "vantrel/core/common/CameraFeatures.hpp"

#include <cstdio>
#include <sstream>

namespace vnt {

namespace {

// %g keeps six significant digits and drops trailing zeros, so 30.0f prints as 30 and 0.5f as 0.5.
std::string formatFloat(float value) {
    char buffer[64];
    std::snprintf(buffer, sizeof(buffer), "%g", static_cast<double>(value));
    return buffer;
}

}  // namespace

std::string toString(const CameraSensorConfig& config) {
    std::ostringstream out;
    out << "{width: " << config.width << ", height: " << config.height << ", minFps: " << formatFloat(config.minFps)
        << ", maxFps: " << formatFloat(config.maxFps) << ", type: " << toString(config.type) << ", fov: {x:" << formatFloat(config.fov.x)
        << ", y: " << formatFloat(config.fov.y) << ", width: " << formatFloat(config.fov.width) << ", height: " << formatFloat(config.fov.height)
        << "}, hdr: " << (config.hdr ? 1 : 0) << ", hfr: " << (config.hfr ? 1 : 0) << "}";
    return out.str();
}

std::string toString(const CameraFeatures& features) {
    std::ostringstream out;
    out << "{socket: " << toString(features.socket) << ", sensorName: " << features.sensorName << ", width: " << features.width
        << ", height: " << features.height << ", supportedTypes: [";
    for(std::size_t i = 0; i < features.supportedTypes.size(); i++) {
        // The separator goes before each element but the first, so an empty list prints as [].
        if(i > 0) out << ", ";
        out << toString(features.supportedTypes[i]);
    }
    out << "], hasAutofocus: " << (features.hasAutofocus ? 1 : 0) << ", hasAutofocusIC: " << (features.hasAutofocusIC ? 1 : 0)
        << ", name: " << features.name << "}";
    return out.str();
}

std::string toString(const StereoPair& pair) {
    std::ostringstream out;
    out << "{left: " << toString(pair.left) << ", right: " << toString(pair.right) << ", baseline: " << formatFloat(pair.baseline)
        << ", isVertical: " << (pair.isVertical ? 1 : 0) << "}";
    return out.str();
}

}  // namespace vnt
