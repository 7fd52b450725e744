#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "vantrel/core/common/CameraBoardSocket.hpp"
#include "vantrel/core/common/Enumerations.hpp"

namespace vnt::node {

/**
 * The sensor settings ColorCamera and MonoCamera share: socket, name, orientation,
 * resolution, rates, frame events and the raw output. Both keep them in
 * properties fields of the same names; `Props` is given apart from `Derived`
 * because the node class is still incomplete where this base is named.
 */
template <typename Derived, typename Props>
class SensorSettings {
   public:
    using SensorResolution = typename Props::SensorResolution;

    void setBoardSocket(CameraBoardSocket boardSocket) { props().boardSocket = boardSocket; }
    CameraBoardSocket getBoardSocket() const { return props().boardSocket; }
    void setCamera(std::string name) { props().cameraName = std::move(name); }
    std::string getCamera() const { return props().cameraName; }
    /// The deprecated board-socket number.
    void setCamId(std::int64_t id) { props().boardSocket = static_cast<CameraBoardSocket>(id); }
    std::int64_t getCamId() const { return static_cast<std::int64_t>(props().boardSocket); }
    void setImageOrientation(CameraImageOrientation imageOrientation) { props().imageOrientation = imageOrientation; }
    CameraImageOrientation getImageOrientation() const { return props().imageOrientation; }
    void setResolution(SensorResolution resolution) { props().resolution = resolution; }
    SensorResolution getResolution() const { return props().resolution; }
    void setFps(float fps) { props().fps = fps; }
    void setIsp3aFps(int isp3aFps) { props().isp3aFps = isp3aFps; }
    float getFps() const { return props().fps; }
    void setFrameEventFilter(const std::vector<FrameEvent>& events) { props().eventFilter = events; }
    std::vector<FrameEvent> getFrameEventFilter() const { return props().eventFilter; }
    std::tuple<int, int> getResolutionSize() const {
        const auto size = sensorResolutionSize(props().resolution);
        return {size.first, size.second};
    }
    int getResolutionWidth() const { return sensorResolutionSize(props().resolution).first; }
    int getResolutionHeight() const { return sensorResolutionSize(props().resolution).second; }
    void setRawNumFramesPool(int num) { props().numFramesPoolRaw = num; }
    int getRawNumFramesPool() const { return props().numFramesPoolRaw; }
    void setRawOutputPacked(bool packed) { props().rawPacked = packed; }

   private:
    Props& props() { return static_cast<Derived&>(*this).properties(); }
    const Props& props() const { return static_cast<const Derived&>(*this).properties(); }
};

}  // namespace vnt::node
