#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "vantrel/core/SharedItems.hpp"
#include "vantrel/core/common/CameraModel.hpp"
#include "vantrel/core/common/LengthUnit.hpp"
#include "vantrel/core/common/Point3f.hpp"
#include "vantrel/messages/MessageGroup.hpp"
#include "vantrel/messages/image/ImgFrame.hpp"
#include "vantrel/pipeline/DeviceNode.hpp"
#include "vantrel/pipeline/Properties.hpp"
#include "vantrel/pipeline/node/Sync.hpp"

namespace vnt {

/// Serializable properties for the Stitching node.
struct StitchingProperties : PropertiesSerializable<Properties, StitchingProperties> {
    /// Stitching mode.
    enum class Mode : std::uint8_t { PANORAMA = 0,
                                     PLANAR_PROJECTION = 1 };
    /// Seam estimation method.
    enum class SeamFinder : std::uint8_t { NONE = 0,
                                           VORONOI = 1,
                                           DP_COLOR = 2,
                                           DP_COLOR_GRAD = 3,
                                           GRAPHCUT_COLOR = 4,
                                           GRAPHCUT_COLOR_GRAD = 5 };

    /// A plane used by planar projection stitching.
    struct Plane {
        /// A point lying on the plane.
        Point3f point;
        /// Normal of the plane; it does not have to be of unit length.
        Point3f normal;
        /// Length unit of `point`.
        LengthUnit unit = LengthUnit::CENTIMETER;
    };

    /// The pinhole camera used to render a planar projection.
    struct VirtualCamera {
        /// Pose of the camera with respect to the reference frame.
        std::array<std::array<float, 4>, 4> pose{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
        /// Length unit of the translation part of `pose`.
        LengthUnit unit = LengthUnit::CENTIMETER;
        /// Intrinsic matrix of the camera.
        std::array<std::array<float, 3>, 3> intrinsics{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
        /// Width of the rendered image in pixels.
        std::uint32_t width = 0;
        /// Height of the rendered image in pixels.
        std::uint32_t height = 0;
    };

    Mode mode = Mode::PANORAMA;
    CameraModel cameraModel = CameraModel::Equirectangular;
    std::uint32_t numInputs = 0;
    bool continuous = false;
    std::uint32_t estimationFrames = 10;
    std::uint32_t maxPanoramaWidth = std::numeric_limits<std::uint32_t>::max();
    std::uint32_t maxPanoramaHeight = std::numeric_limits<std::uint32_t>::max();
    double panoConfidenceThreshold = 1.0;
    SeamFinder seamFinder = SeamFinder::GRAPHCUT_COLOR;
    SharedOptional<Plane> plane;
    SharedOptional<VirtualCamera> view;
    std::uint32_t maxViewWidth = 1920;
    std::uint32_t maxViewHeight = 1920;
    /// Centimetres.
    float maxRange = 1000.0f;
    /// Degrees.
    float minIncidenceAngle = 5.0f;
    bool useInputCalibration = true;
};

/**
 * Composes one stitched image from synchronised frames and their calibration
 * (the frames' transformations: intrinsics, image transformation and
 * extrinsics into one common coordinate system). Lens distortion is not
 * modelled.
 *
 * PANORAMA (with input calibration): the panorama is a virtual camera of the
 * chosen model (Perspective, Cylindrical or Equirectangular) at the mean of
 * the input cameras' centres, with the axes of their common coordinate
 * system; its focal length is the inputs' mean focal length and its canvas
 * the extent of the inputs' views. Every pixel's viewing direction is looked
 * up in the inputs.
 * PANORAMA without input calibration: the images are registered from their
 * content by OpenCV's stitching module (cv::Stitcher: ORB features, matching,
 * rotation estimation with bundle adjustment, warping onto the chosen model's
 * surface, exposure compensation, the chosen seam finder and multi-band
 * blending). The registration is tried on up to estimationFrames groups (a
 * group that cannot be registered gives no output) and then fixed, unless
 * continuous; panoConfidenceThreshold drops weakly matched images. The
 * output is expressed through the first contributing input: its extrinsics,
 * the mean registered focal length, the principal point at the centre.
 * PLANAR_PROJECTION: every pixel of the view camera (setView) is followed to
 * the plane and looked up in the inputs; points beyond the maximum range or
 * seen at less than the minimum incidence angle are left black. Without a
 * fixed view the view is computed from the geometry alone: a pinhole looking
 * straight at the plane from the inputs' side, at their mean distance to it,
 * framing every point of the plane that an input sees (within range and
 * incidence), with the inputs' finest ground resolution, bounded by
 * maxViewWidth x maxViewHeight.
 * With SeamFinder NONE the first input (in input order) that sees a pixel
 * gives it; with calibration the other seam finders stand for blending:
 * overlapping inputs are averaged, each weighted by its distance to its image
 * border.
 */
class StitchingComposer {
   public:
    explicit StitchingComposer(const StitchingProperties& properties) : settings(properties) {}

    /**
     * The stitched frame (BGR888i) of frames given in input order; the first call fixes the composition.
     * Null while a panorama registered from the content could not be registered yet.
     */
    std::shared_ptr<ImgFrame> compose(const std::vector<std::shared_ptr<ImgFrame>>& frames);
    /// Per-input masks of the fixed composition (GRAY8, 255 where the input contributes); none for registered panoramas.
    std::vector<std::shared_ptr<ImgFrame>> sourceMasks() const;
    /// Forgets the composition; the next call of compose works it out again.
    void reset() {
        composition.reset();
        registration.reset();
    }

   private:
    struct Composition;
    struct Registration;
    std::shared_ptr<ImgFrame> composeCalibrated(const std::vector<std::shared_ptr<ImgFrame>>& frames);
    std::shared_ptr<ImgFrame> composeRegistered(const std::vector<std::shared_ptr<ImgFrame>>& frames);
    StitchingProperties settings;
    std::shared_ptr<Composition> composition;
    std::shared_ptr<Registration> registration;
};

namespace node {

/**
 * Stitching node. Combines N time-synced image streams into a single stitched image
 * (see StitchingComposer). Inputs are fixed by build() and synced by the Sync
 * subnode, which runs where this node runs: on the host by default.
 */
class Stitching : public DeviceNodeCRTP<DeviceNode, Stitching, StitchingProperties>, public HostRunnable {
   public:
    static constexpr const char* NAME = "Stitching";

    Stitching();
    explicit Stitching(std::shared_ptr<Device> device);
    ~Stitching() override;

    /// Internal Sync node time-aligning the inputs.
    Subnode<Sync> sync{*this, "sync"};

   private:
    std::unique_ptr<InputMap> ownInputs;

   public:
    /// A map of inputs, one per stitched source. Populated by build().
    InputMap& inputs;
    /// Stitched image, ImgFrame of type BGR888i.
    Output out{*this, {"out", "", {{DatatypeEnum::ImgFrame, false}}}};
    /// Optional GRAY8 visibility masks, keyed input0..inputN-1 in source order.
    OutputMap outSourceMasks{*this, "outSourceMasks", {"", "", {{DatatypeEnum::ImgFrame, false}}}, true};

   private:
    std::shared_ptr<StitchingComposer> pendingComposer;
    bool resetRequested = false;
    std::mutex stateMutex;

   public:
    Input inSync{*this, {"inSync", "", false, 4, {{DatatypeEnum::MessageGroup, true}}, false}};

    /// Fixes the inputs from the given outputs (at least two), named input0..inputN-1 in this order.
    Stitching& build(const std::vector<Output*>& sources);
    /// Fixes a number of unlinked inputs (at least two), named input0..inputN-1.
    Stitching& build(unsigned long numInputs);
    /// Number of inputs the node was built with.
    std::uint32_t getNumInputs() const;
    void setSyncThreshold(std::chrono::nanoseconds syncThreshold);
    /// Specify whether to run on host or an ZQV4 device. By default, the node runs on host.
    void setRunOnHost(bool runOnHost);
    bool runOnHost() const override { return onHost; }

    void setMode(StitchingProperties::Mode mode);
    StitchingProperties::Mode getMode() const;
    void setPlane(const StitchingProperties::Plane& plane);
    void setPlane(const Point3f& point, const Point3f& normal, LengthUnit unit = LengthUnit::CENTIMETER);
    std::optional<StitchingProperties::Plane> getPlane() const;
    void setView(const StitchingProperties::VirtualCamera& view);
    void setViewAuto();
    std::optional<StitchingProperties::VirtualCamera> getView() const;
    void setMaxViewSize(unsigned int width, unsigned int height);
    void setMaxRange(float range, LengthUnit unit = LengthUnit::CENTIMETER);
    float getMaxRange(LengthUnit unit = LengthUnit::CENTIMETER) const;
    void setMinIncidenceAngle(float degrees);
    float getMinIncidenceAngle() const;
    /// @throws std::invalid_argument for any other model than Equirectangular, Cylindrical and Perspective
    void setCameraModel(CameraModel model);
    CameraModel getCameraModel() const;
    void setUseInputCalibration(bool useInputCalibration);
    bool getUseInputCalibration() const;
    void setContinuous(bool continuous);
    bool getContinuous() const;
    void setEstimationFrames(unsigned int frames);
    unsigned int getEstimationFrames() const;
    void setMaxPanoramaSize(unsigned int width, unsigned int height);
    /// Discards the fixed transform and composition state and re-runs the estimation.
    void resetTransform();
    void setPanoConfidenceThreshold(double threshold);
    double getPanoConfidenceThreshold() const;
    void setSeamFinder(StitchingProperties::SeamFinder finder);
    StitchingProperties::SeamFinder getSeamFinder() const;

   protected:
    void runHostImplementation() override;

   private:
    bool onHost = true;
};

}  // namespace node
}  // namespace vnt
