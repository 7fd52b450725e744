#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "vantrel/core/common/CameraFeatures.hpp"
#include "vantrel/core/common/Enumerations.hpp"
#include "vantrel/nodes/depth/NeuralDepth.hpp"
#include "vantrel/nodes/depth/StereoDepth.hpp"
#include "vantrel/pipeline/DeviceNode.hpp"

namespace vnt {

/// The Depth group keeps its choices in the node itself.
struct DepthProperties : PropertiesSerializable<Properties, DepthProperties> {};

namespace node {

class ToF;

class Camera;

class DepthAlignment;

/**
 * Depth node. Unified depth output from StereoDepth, NeuralDepth,
 * NeuralAssistedStereo, ToF, or GPUStereo.
 *
 * The backend (algorithm), stereo pair, algorithm-specific configuration,
 * rate, output size and alignment target are requested first; the first
 * access to an output (or hasRectifiedOutputs()) resolves AUTO and wires the
 * backend's nodes as subnodes of the group, after which the requests are
 * locked.
 */
class Depth : public DeviceNodeCRTP<DeviceNodeGroup, Depth, DepthProperties> {
   public:
    static constexpr const char* NAME = "Depth";

    /// Backend selection for the Depth node.
    enum class Algorithm : std::int32_t { AUTO = 0,
                                          STEREO = 1,
                                          NEURAL = 2,
                                          NEURAL_ASSISTED_STEREO = 3,
                                          TOF = 4,
                                          GPU_STEREO = 5,
                                          TOF_STEREO_FUSION = 6 };
    /// An algorithm-specific configuration: none, a neural model or a stereo preset.
    using Config = std::variant<std::monostate, DeviceModelZoo, StereoDepth::PresetMode>;

    Depth() = default;
    ~Depth() override;

    /// @throws std::runtime_error for a null device
    static std::vector<Algorithm> getSupportedAlgorithms(const std::shared_ptr<Device>& device);
    /// @throws std::runtime_error for a null device or one without the sensors AUTO needs
    static Algorithm getDefaultAlgorithm(const std::shared_ptr<Device>& device);

    /// AUTO re-enables automatic selection. @throws std::runtime_error once wired
    Depth& setAlgorithm(Algorithm algorithm);
    /// Empty: the device's first pair. @throws std::runtime_error for AUTO or identical sockets, or once wired
    Depth& setStereoPair(std::optional<StereoPair> stereoPair);
    /// Get the requested pair, or std::nullopt when using the device's first pair.
    std::optional<StereoPair> getRequestedStereoPair() const { return requestedPair; }
    /// The wired pair; empty before wiring or for time-of-flight.
    std::optional<StereoPair> getResolvedStereoPair() const { return resolvedPair; }
    /// Pins the algorithm-specific configuration (effective with a concrete algorithm). @throws std::runtime_error once wired
    Depth& setConfig(Config config);
    /// Aligns the depth output to another camera output: the depth is reprojected into that camera's view, at its size,
    /// with the device calibration. @throws std::runtime_error once wired
    Depth& setAlignTo(Output& alignTo);
    Depth& build(std::optional<float> fps = std::nullopt);
    Depth& build(Algorithm algorithm, std::optional<float> fps = std::nullopt,
                 std::optional<std::pair<unsigned int, unsigned int>> size = std::nullopt);
    /// Set algorithm and config before wiring. algorithm must not be AUTO.
    Depth& build(Algorithm algorithm, Config config, std::optional<float> fps = std::nullopt,
                 std::optional<std::pair<unsigned int, unsigned int>> size = std::nullopt);
    /// Resolves AUTO and wires the graph; false for time-of-flight and GPU stereo.
    bool hasRectifiedOutputs();
    /// @throws std::runtime_error when the resolved backend has no rectified outputs
    Output& rectifiedLeft();
    Output& rectifiedRight();
    /// Output depth map from the active backend.
    Output& depth();
    Output& confidence();
    /// Whether the group reprojects its backend's depth into the alignment target's view (set and wired).
    bool alignsDepth() const { return alignment != nullptr; }

    Algorithm requestedAlgorithm = Algorithm::AUTO;
    Algorithm resolvedAlgorithm = Algorithm::AUTO;
    Config resolvedConfig;
    std::optional<Config> requestedConfig;

   private:
    void requireUnwired(const char* what) const;
    void wire();
    void alignBackend(Output& backendDepth);

    std::optional<StereoPair> requestedPair;
    std::optional<StereoPair> resolvedPair;
    std::optional<float> fps;
    std::optional<std::pair<unsigned int, unsigned int>> size;
    Output* alignTo = nullptr;
    bool wired = false;
    std::shared_ptr<StereoDepth> stereo;
    std::shared_ptr<NeuralDepth> neural;
    std::shared_ptr<NeuralAssistedStereo> assisted;
    std::shared_ptr<GPUStereo> gpu;
    std::shared_ptr<ToF> tof;
    // Aligns the backends that cannot align by themselves (all but stereo matching).
    std::shared_ptr<DepthAlignment> alignment;
};

}  // namespace node
}  // namespace vnt
