#pragma once

#include <cstdint>

// Small device-level enumerations that many subsystems name.

namespace vnt {

/// Get USB Speed
enum class UsbSpeed : std::int32_t { UNKNOWN,
                                     LOW,
                                     FULL,
                                     HIGH,
                                     SUPER,
                                     SUPER_PLUS };

/// The processor on which a node or a script runs.
enum class ProcessorType : std::int32_t { LEON_CSS,
                                          LEON_MSS,
                                          CPU,
                                          DSP };

/// Serialization formats.
enum class SerializationType : std::int32_t { LIBNOP,
                                              JSON,
                                              JSON_MSGPACK };

/// The point within a frame's exposure to which an image timestamp refers.
enum class CameraExposureOffset : std::int32_t { START,
                                                 MIDDLE,
                                                 END };

/// Colormap applied to a grayscale image.
enum class Colormap : std::int32_t { NONE = 0,
                                     TURBO,
                                     JET,
                                     STEREO_TURBO,
                                     STEREO_JET };

/// Camera frame events.
enum class FrameEvent : std::int32_t { NONE,
                                       READOUT_START,
                                       READOUT_END };

/// Interpolation type
enum class Interpolation : std::int32_t {
    AUTO = -1,
    BILINEAR = 0,
    BICUBIC = 1,
    NEAREST_NEIGHBOR = 2,
    BYPASS = NEAREST_NEIGHBOR,
    DEFAULT = BICUBIC,
    DEFAULT_DISPARITY_DEPTH = NEAREST_NEIGHBOR,
};

/// On device models, relevant for ZQV4 platform
enum class DeviceModelZoo : std::int32_t {
    NEURAL_DEPTH_1248X780 = 0,
    NEURAL_DEPTH_768X480 = 1,
    NEURAL_DEPTH_576X360 = 2,
    NEURAL_DEPTH_480X300 = 3,
    NEURAL_DEPTH_384X240 = 4,
    NEURAL_DEPTH_1056X660 = 5,
    NEURAL_DEPTH_960X600 = 6,
    NEURAL_DEPTH_864X540 = 7,
    NEURAL_DEPTH_288X180 = 8,
    NEURAL_DEPTH_192X120 = 9,
    TOF_NEURAL_FUSION_672X804 = 10,
    NEURAL_DEPTH_EXTRA_LARGE = NEURAL_DEPTH_1248X780,
    NEURAL_DEPTH_LARGE = NEURAL_DEPTH_768X480,
    NEURAL_DEPTH_MEDIUM = NEURAL_DEPTH_576X360,
    NEURAL_DEPTH_SMALL = NEURAL_DEPTH_480X300,
    NEURAL_DEPTH_NANO = NEURAL_DEPTH_384X240,
};

}  // namespace vnt
