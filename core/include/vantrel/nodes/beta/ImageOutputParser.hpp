#pragma once

#include <string>

#include "vantrel/messages/image/ImgFrame.hpp"
#include "vantrel/nodes/beta/BetaNode.hpp"

namespace vnt::beta {

/// Settings of ImageOutputParser.
struct ImageOutputParserProperties : PropertiesSerializable<Properties, ImageOutputParserProperties> {
    /// The output layer to parse; empty: the single tensor of each message.
    std::string outputLayerName;
    /// Whether the model's colour output is in BGR order already (else RGB, swapped to BGR).
    bool outputIsBGR = false;
};

namespace parsing {
/**
 * The image of one image-to-image tensor, read in its stored order: a leading
 * batch dimension of 1 squeezed, then CHW (when the first dimension is 1 or
 * 3) or HWC (when the last is); values min-max normalized to [0, 255]
 * (rounded; a constant image gives 0). One channel gives a GRAY8 frame, three
 * a BGR888p (`planar`) or BGR888i frame, the channels swapped from RGB unless
 * the output is BGR already.
 * @throws std::runtime_error when the tensor is missing or is no 3D image of 1 or 3 channels
 */
std::shared_ptr<ImgFrame> decodeImageOutput(const NNData& data, const ImageOutputParserProperties& settings, bool planar);
}  // namespace parsing

namespace node {

/**
 * ImageOutputParser node. Turns the output of an image-to-image model (a
 * denoised or enhanced image, as DnCNN3 and zero-dce give) into an ImgFrame:
 * GRAY8 for one channel; for three, BGR888p when the node's device is a ZQV2
 * and BGR888i otherwise (also without a device). The frame's transformation is
 * the input's, scaled to the output image's size where that differs.
 */
class ImageOutputParser : public ParserNode<ImageOutputParser, ImageOutputParserProperties, ImgFrame> {
   public:
    static constexpr const char* NAME = "ImageOutputParser";
    using ParserNode::ParserNode;
    ~ImageOutputParser() override;

    void setOutputLayerName(const std::string& outputLayerName);
    std::string getOutputLayerName() const;
    /// Whether the model output is in BGR order (false: RGB, swapped before sending).
    void setBGROutput(bool outputIsBGR = true);
    bool getBGROutput() const;

   protected:
    std::shared_ptr<ImgFrame> decode(const NNData& data) override;
    std::shared_ptr<ImgFrame> process(const std::shared_ptr<NNData>& data) override;
    void configureFromHead(const Head& head) override;
    void prepareRun() override;

   private:
    bool planar = false;
};

}  // namespace node
}  // namespace vnt::beta
