#pragma once

#include <memory>

#include "vantrel/core/common/CameraBoardSocket.hpp"
#include "vantrel/messages/other/ThermalConfig.hpp"
#include "vantrel/pipeline/DeviceNode.hpp"
#include "vantrel/pipeline/Properties.hpp"

namespace vnt {

/// Specify properties for Thermal
struct ThermalProperties : PropertiesSerializable<Properties, ThermalProperties> {
    /// Initial Thermal config
    ThermalConfig initialConfig;
    /// Num frames in output pool
    std::int32_t numFramesPool = 4;
    /// Which socket will color camera use
    CameraBoardSocket boardSocket = CameraBoardSocket::AUTO;
    /// Camera sensor FPS
    float fps = 25.0f;
};

namespace node {

/**
 * Thermal node: a thermal sensor's temperature image and its grey image.
 *
 * It runs only on a device with a thermal sensor; elsewhere a pipeline with
 * this node fails to start, naming the node and the missing sensor.
 *
 * The emulated module (CAM_E of emulated devices, 256x192, at most 25 fps)
 * sees the scene of the emulated stereo cameras: the panel at about 36 C, the
 * wall at about 22 C, with 0.05 C temporal noise (high gain). The ambient
 * parameters drive the radiometric correction (emissivity, reflected and
 * atmospheric temperatures, transmittance, gain range), the image parameters
 * the noise filters, orientation and the grey image's brightness, contrast
 * and detail. `temperature` is GRAYF16 degrees Celsius, `color` the grey
 * image as YUV422i.
 */
class Thermal : public DeviceNodeCRTP<DeviceNode, Thermal, ThermalProperties> {
   public:
    static constexpr const char* NAME = "Thermal";

    explicit Thermal(std::shared_ptr<Device> device);
    ~Thermal() override;

    /// Initial config to use for thermal sensor.
    std::shared_ptr<ThermalConfig> initialConfig = std::make_shared<ThermalConfig>();
    /// Run-time ThermalConfig messages.
    Input inputConfig{*this, {"inputConfig", "", true, 3, {{DatatypeEnum::ThermalConfig, false}}, false}};
    /// Outputs FP16 (degC) thermal image.
    Output temperature{*this, {"temperature", "", {{DatatypeEnum::ImgFrame, false}}}};
    /// Outputs YUV422i grayscale thermal image.
    Output color{*this, {"color", "", {{DatatypeEnum::ImgFrame, false}}}};

    /// Build with a specific board socket and fps.
    Thermal& build(CameraBoardSocket boardSocket = CameraBoardSocket::AUTO, float fps = 25.0f);
    /// Sets the sensor's frame rate. @throws std::invalid_argument unless finite and positive
    void setFps(float fps);
    /// Retrieves which board socket to use
    CameraBoardSocket getBoardSocket() const;

    /// Checks, before anything starts, that the device has a thermal sensor.
    void buildStage1() override;

    bool hasHostImplementation() const override { return true; }
    void runHostImplementation() override;
};

}  // namespace node
}  // namespace vnt
