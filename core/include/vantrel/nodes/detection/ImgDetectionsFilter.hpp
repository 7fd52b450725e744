#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vantrel/messages/image/ImgFrame.hpp"
#include "vantrel/messages/nn/ImgDetections.hpp"
#include "vantrel/messages/nn/ImgDetectionsFilterConfig.hpp"
#include "vantrel/pipeline/DeviceNode.hpp"
#include "vantrel/pipeline/Properties.hpp"

namespace vnt {

/// Properties for ImgDetectionsFilter.
struct ImgDetectionsFilterProperties : PropertiesSerializable<Properties, ImgDetectionsFilterProperties> {
    /// Configuration used until a message is received on inputConfig.
    ImgDetectionsFilterConfig initialConfig;
};

namespace detectionfilter {

/**
 * One round of the filter: the messages of the linked keys in key order, the
 * configuration (checked: std::invalid_argument naming the fault) and the latched
 * reference. Each message's detections are remapped into the reference when there is
 * one and the message has a transformation; then every detection is checked against
 * the labels, the confidence range, its box geometry in output pixels (width, height
 * and area of the box with its angle brought into [-45, 45) degrees; a normalized box
 * is scaled by the output size when there is one) and the region of interest (all four
 * corners inside). Duplicates of one label from different inputs whose rotated boxes
 * overlap by an IoU strictly above the threshold are suppressed (NMS: the most
 * confident stays) or averaged (AVERAGE: confidence-weighted box, the highest
 * confidence). With source masks (one per message, GRAY8 in output pixels, scaled
 * to the output size; empty for none), a detection whose rotated box holds no pixel
 * centre the mask shows is dropped; among duplicates the larger visible fraction of
 * the box leads before the higher confidence, and averaging weighs each box by
 * confidence times visible fraction. Then the detections are sorted and capped as configured. With one input
 * the segmentation mask goes along, its indices renumbered to the kept detections.
 * The result takes its metadata from the message with the newest host timestamp (the
 * earlier key on ties).
 */
std::shared_ptr<ImgDetections> filterRound(const std::vector<std::shared_ptr<ImgDetections>>& messages,
                                           const ImgDetectionsFilterConfig& config,
                                           const std::optional<ImgTransformation>& reference,
                                           const std::vector<cv::Mat>& sourceMasks = {});

}  // namespace detectionfilter

namespace node {

/**
 * Filter detections or combine already synchronized camera detections into a
 * reference image. Linked keys are consumed once per round in lexicographic order.
 * Use Sync and MessageDemux upstream. Multiple inputs or linked source masks run on
 * the host; one input otherwise runs on the device, or on the host for device-free
 * pipelines. Remapping uses calibration and rotation without depth or camera
 * translation. A source mask must be keyed like a linked input; the newest one
 * (GRAY8 or RAW8, others are ignored with a warning) is latched, and a round waits
 * until every linked mask has sent one.
 */
class ImgDetectionsFilter : public DeviceNodeCRTP<DeviceNode, ImgDetectionsFilter, ImgDetectionsFilterProperties>,
                            public HostRunnable {
   public:
    static constexpr const char* NAME = "ImgDetectionsFilter";

    ImgDetectionsFilter() = default;
    explicit ImgDetectionsFilter(std::shared_ptr<Device> device) : DeviceNodeCRTP(std::move(device)) {}
    ~ImgDetectionsFilter() override;

    /// Synchronized ImgDetections inputs. Only linked keys participate; keys are fixed at pipeline start.
    InputMap inputs{*this, "inputs", {"", "", true, 3, {{DatatypeEnum::ImgDetections, false}}, true}};
    /// Optional GRAY8 visibility masks in reference coordinates, keyed like inputs.
    InputMap inputSourceMasks{*this, "inputSourceMasks", {"", "", false, 1, {{DatatypeEnum::ImgFrame, false}}, false}};
    /// Optional reference frame. Pixels are ignored; the newest valid transformation is latched.
    Input inputReference{*this, {"inputReference", "", false, 1, {{DatatypeEnum::ImgFrame, false}}, false}};
    /// Optional runtime config. The last queued message is checked once a round has been collected.
    Input inputConfig{*this, {"inputConfig", "", false, 4, {{DatatypeEnum::ImgDetectionsFilterConfig, false}}, false}};
    /// One ImgDetections per round, with metadata from the newest host timestamp (earlier key wins ties).
    Output out{*this, {"out", "", {{DatatypeEnum::ImgDetections, false}}}};

    /// Initial configuration; runtime configs replace all filter options.
    std::shared_ptr<ImgDetectionsFilterConfig> initialConfig = std::make_shared<ImgDetectionsFilterConfig>();

    /// Override automatic placement. Device execution with multiple linked keys or source masks is rejected at start.
    ImgDetectionsFilter& setRunOnHost(bool runOnHost);
    /// The selected execution placement: the override when set, else the host without a device or with several linked keys.
    bool runOnHost() const override;

    void buildStage1() override;

   protected:
    void runHostImplementation() override;

   private:
    std::optional<bool> placement;
    std::size_t linkedKeys() const;
    std::vector<std::string> linkedMaskKeys() const;
};

}  // namespace node
}  // namespace vnt
