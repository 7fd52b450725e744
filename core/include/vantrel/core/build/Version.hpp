#pragma once

namespace vnt::build {

// Version of this core library (as the project's version).
inline constexpr const char* LIBRARY_VERSION = "0.1.0";
inline constexpr const char* LIBRARY_VERSION_MAJOR = "0";
inline constexpr const char* LIBRARY_VERSION_MINOR = "1";
inline constexpr const char* LIBRARY_VERSION_PATCH = "0";

// Versions of the device-side software this core library was released with.
inline constexpr const char* DEVICE_VERSION = "5e1b2c7d9a04f3e8b6c0d1a2f4e5b7c8d9e0a1b2";
inline constexpr const char* BOOTLOADER_VERSION = "0.0.28";
inline constexpr const char* DEVICE_ZQV3_VERSION = "0.0.1+8c3f1a2b4d5e6f708192a3b4c5d6e7f801234567";
inline constexpr const char* DEVICE_ZQV4_VERSION = "0.0.4+1f2e3d4c5b6a79880716253443526170a9b8c7d6";

}  // namespace vnt::build
