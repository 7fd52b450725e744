#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "vantrel/messages/beta/Keypoints.hpp"
#include "vantrel/nodes/beta/BetaNode.hpp"
#include "vantrel/nodes/beta/HeatmapKeypointDecoding.hpp"

namespace vnt::beta::node {

/**
 * What the heat-map keypoint parsers (HRNet, SuperAnimal) share: one output
 * layer, a score threshold carried by their runtime configuration, label
 * names and skeleton edges. Props has outputLayerName, initialConfig,
 * labelNames and edges; Config has scoreThreshold.
 */
template <class Derived, class Props, class Config>
class HeatmapKeypointParser : public ConfigurableParserNode<Derived, Props, Keypoints, Config> {
   public:
    using Edge = std::array<std::uint32_t, 2>;
    using ConfigurableParserNode<Derived, Props, Keypoints, Config>::ConfigurableParserNode;

    void setOutputLayerName(const std::string& outputLayerName) { this->properties().outputLayerName = outputLayerName; }
    std::string getOutputLayerName() const { return this->properties().outputLayerName; }
    /// Startup behaviour; a running node takes configuration messages on inputConfig.
    /// @throws std::invalid_argument outside [0, 1]
    void setScoreThreshold(float threshold) {
        if(!(threshold >= 0.0f && threshold <= 1.0f)) {
            throw std::invalid_argument(fmt::format("{}: the score threshold must lie in [0, 1], not {}", Derived::NAME, threshold));
        }
        this->initialConfig->setScoreThreshold(threshold);
        this->properties().initialConfig.setScoreThreshold(threshold);
    }
    float getScoreThreshold() const { return this->initialConfig->getScoreThreshold(); }
    void setLabelNames(const std::vector<std::string>& labelNames) { this->properties().labelNames = labelNames; }
    std::vector<std::string> getLabelNames() const { return this->properties().labelNames; }
    void setEdges(const std::vector<Edge>& edges) { this->properties().edges = edges; }
    std::vector<Edge> getEdges() const { return this->properties().edges; }

   protected:
    /// The decoding settings of the running node.
    parsing::HeatmapKeypointSettings decodingSettings() const {
        parsing::HeatmapKeypointSettings s;
        s.outputLayerName = this->settings().outputLayerName;
        s.scoreThreshold = this->config().scoreThreshold;
        s.labelNames = this->settings().labelNames;
        s.edges = this->settings().edges;
        return s;
    }
    /// The head's one output layer.
    void configureFromHead(const nn_archive::v1::Head& head) override {
        this->properties().outputLayerName = parsing::singleOutput(head, Derived::NAME);
    }
};

}  // namespace vnt::beta::node
