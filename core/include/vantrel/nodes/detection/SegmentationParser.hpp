#pragma once

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "vantrel/messages/nn/NNData.hpp"
#include "vantrel/messages/nn/SegmentationMask.hpp"
#include "vantrel/messages/nn/SegmentationParserConfig.hpp"
#include "vantrel/nodes/nn/ModelZoo.hpp"
#include "vantrel/nodes/nn/NNArchive.hpp"
#include "vantrel/pipeline/DeviceNode.hpp"
#include "vantrel/pipeline/Properties.hpp"

namespace vnt {

/**
 * Specify properties for SegmentationParser: the class labels (the label at index
 * i names the value i of the mask), the network output to parse (empty: the
 * first), whether the classes are already integer values in one layer (else argmax
 * across channels) and whether the first class (index 0) is background.
 */
struct SegmentationParserProperties : PropertiesSerializable<Properties, SegmentationParserProperties> {
    std::vector<std::string> labels;
    std::string networkOutputName;
    bool classesInOneLayer = false;
    bool backgroundClass = false;
};

namespace segmentation {

/**
 * The mask of one network output: one layer of class indices taken as they are (values
 * outside 0..254 become background 255), or one probability layer per class, of which
 * the most likely wins (below the confidence threshold, or class 0 when it is
 * background, the pixel is background). Every `stepSize`-th pixel of each axis is
 * parsed, so the mask is ceil(W / step) x ceil(H / step).
 * @throws std::runtime_error when the output is missing or its shape is no image of classes
 */
std::shared_ptr<SegmentationMask> parse(const NNData& data, const SegmentationParserProperties& properties,
                                        const SegmentationParserConfig& config);

}  // namespace segmentation

namespace node {

/**
 * SegmentationParser node. Turns the output of a segmentation network into a
 * SegmentationMask: either a single channel that already holds class indices (the
 * model applied argmax itself), or one probability channel per class, over which
 * the parser applies argmax; the first class (index 0) may be treated as background
 * and is then left out of the final mask.
 */
class SegmentationParser : public DeviceNodeCRTP<DeviceNode, SegmentationParser, SegmentationParserProperties>, public HostRunnable {
   public:
    static constexpr const char* NAME = "SegmentationParser";
    using Model = std::variant<NNModelDescription, NNArchive, std::string>;

    SegmentationParser() = default;
    explicit SegmentationParser(std::shared_ptr<Device> device) : DeviceNodeCRTP(std::move(device)) {}
    ~SegmentationParser() override;

    /// Initial config to use when parsing segmentation masks.
    std::shared_ptr<SegmentationParserConfig> initialConfig = std::make_shared<SegmentationParserConfig>();
    /// Input NN results with segmentation data to parser
    Input input{*this, {"in", "", true, 5, {{DatatypeEnum::NNData, true}}, true}};
    /// Input SegmentationParserConfig message with runtime parameters.
    Input inputConfig{*this, {"inputConfig", "", false, 4, {{DatatypeEnum::SegmentationParserConfig, false}}, false}};
    /// Outputs segmentation mask
    Output out{*this, {"out", "", {{DatatypeEnum::SegmentationMask, false}}}};

    /// Links `input` to this node and takes labels and layout from the model (a zoo model is downloaded first).
    SegmentationParser& build(Output& input, const Model& model);
    /// Links `input` to this node and takes labels and layout from one head of an archive.
    SegmentationParser& build(Output& input, const nn_archive::v1::Head& head);
    /// Takes labels and layout from the archive's first segmentation head (the first head when none says so).
    void setNNArchive(const NNArchive& nnArchive);
    /// Takes labels, background class and output name from one archive head.
    void setNNArchiveHead(const nn_archive::v1::Head& head);
    void setLabels(const std::vector<std::string>& labels);
    /// Returns the class labels associated with the segmentation mask.
    std::vector<std::string> getLabels() const;
    /// Whether the first class (index 0) is background; applies only with more than one class not in one layer.
    void setBackgroundClass(bool backgroundClass);
    /// Gets whether the first class (index 0) is considered the background class.
    bool getBackgroundClass() const;
    void setRunOnHost(bool runOnHost) { DeviceNode::setRunOnHost(runOnHost); }

   protected:
    void runHostImplementation() override;
};

}  // namespace node
}  // namespace vnt
