#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vantrel/nodes/nn/NeuralNetwork.hpp"

namespace vnt::node {

class DetectionParser;

/**
 * The settings every detecting network group forwards to its two first subnodes:
 * the model, blob and inference settings to the NeuralNetwork, the confidence
 * threshold and classes to the DetectionParser. DetectionNetwork and
 * SpatialDetectionNetwork derive from it. Each forwarded call holds the
 * settings lock of the subnode it reaches (Node::lockSettings), the network's
 * before the parser's where it needs both.
 */
class DetectingNetwork {
   public:
    DetectingNetwork(std::shared_ptr<NeuralNetwork> neuralNetwork, std::shared_ptr<DetectionParser> detectionParser)
        : neuralNetwork(std::move(neuralNetwork)), detectionParser(std::move(detectionParser)) {}
    virtual ~DetectingNetwork() = default;

    std::shared_ptr<NeuralNetwork> neuralNetwork;
    std::shared_ptr<DetectionParser> detectionParser;

    void setNNArchive(const NNArchive& nnArchive);
    void setNNArchive(const NNArchive& nnArchive, int numShaves);
    void setFromModelZoo(NNModelDescription description, bool useCached = true);
    void setFromModelZoo(NNModelDescription description, int numShaves, bool useCached = true);
    void setBlobPath(const std::filesystem::path& path);
    void setBlob(OpenVINO::Blob blob);
    void setBlob(const std::filesystem::path& path);
    void setModelPath(const std::filesystem::path& modelPath);
    void setNumPoolFrames(int numFrames);
    void setNumInferenceThreads(int numThreads);
    void setNumNCEPerInferenceThread(int numNCEPerThread);
    void setNumShavesPerInferenceThread(int numShavesPerThread);
    int getNumInferenceThreads() const;
    void setBackend(std::string backend);
    void setBackendProperties(std::map<std::string, std::string> properties);
    /// Specifies confidence threshold at which to filter the rest of the detections.
    void setConfidenceThreshold(float threshold);
    float getConfidenceThreshold() const;
    std::optional<std::vector<std::string>> getClasses() const;

   protected:
    /// Gives the parser the network's archive, under the parser's settings lock; the network's is held.
    void parserFromNetwork();
};

}  // namespace vnt::node
