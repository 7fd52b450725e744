#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "vantrel/messages/image/FrameType.hpp"

namespace vnt {

/// What a consumer wants from a node's output. Concrete capabilities derive from it.
class Capability {
   public:
    virtual ~Capability();
    /// The capability's name (static text owned by the library).
    virtual const char* getName() const = 0;
};

/**
 * The constraint on one quantity of a capability: nothing (unconstrained),
 * one fixed value, an inclusive minimum-maximum pair, or a list of allowed
 * values. The setters store their values unchecked: a minimum above the
 * maximum, an empty or unsorted list are kept as given.
 */
template <class T>
struct CapabilityRange {
    /// Alternative 0: the fixed value; 1: (minimum, maximum); 2: the allowed values.
    using Value = std::variant<T, std::pair<T, T>, std::vector<T>>;

    std::optional<Value> value;

    void fixed(const T& v) { value.emplace(std::in_place_index<0>, v); }
    void minMax(const std::pair<T, T>& range) { value.emplace(std::in_place_index<1>, range); }
    void minMax(const T& minimum, const T& maximum) { value.emplace(std::in_place_index<1>, minimum, maximum); }
    void discrete(const std::vector<T>& values) {
        std::vector<T> copy(values);  // a failed copy leaves the range as it was
        value.emplace(std::in_place_index<2>, std::move(copy));
    }
};

/// How a produced image is fitted to the requested size.
enum class ImgResizeMode : std::int32_t {
    CROP = 0,       ///< cut away what exceeds the requested aspect ratio
    STRETCH = 1,    ///< scale to the requested size regardless of aspect ratio
    LETTERBOX = 2,  ///< scale keeping the aspect ratio and fill the rest
};

/// The capability of outputs that carry image frames.
class ImgFrameCapability : public Capability {
   public:
    ImgFrameCapability() = default;
    const char* getName() const override { return "ImgFrameCapability"; }

    /// Frame size in pixels (width, height).
    CapabilityRange<std::pair<std::uint32_t, std::uint32_t>> size;
    /// Frame rate in frames per second.
    CapabilityRange<float> fps;
    /// Frame type of the output; empty lets the library choose.
    std::optional<FrameType> type;
    ImgResizeMode resizeMode = ImgResizeMode::CROP;
    /// Whether the output is undistorted; empty lets the library decide.
    std::optional<bool> enableUndistortion;
    /// Free scaling of the undistortion, 0 (only valid pixels) to 1 (all source pixels); empty lets the library decide.
    std::optional<float> alphaScaling;
    /// The output is the image-signal-processor output.
    bool ispOutput = false;
};

}  // namespace vnt
