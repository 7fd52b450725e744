#include "vantrel/nodes/nn/DetectingNetwork.hpp"

#include "vantrel/nodes/nn/DetectionNetwork.hpp"

namespace vnt::node {

void DetectingNetwork::setNNArchive(const NNArchive& nnArchive) {
    neuralNetwork->setNNArchive(nnArchive);
    detectionParser->setNNArchive(nnArchive);
}
void DetectingNetwork::setNNArchive(const NNArchive& nnArchive, int numShaves) {
    neuralNetwork->setNNArchive(nnArchive, numShaves);
    detectionParser->setNNArchive(nnArchive);
}
void DetectingNetwork::setFromModelZoo(NNModelDescription description, bool useCached) {
    neuralNetwork->setFromModelZoo(std::move(description), useCached);
    if(const auto archive = neuralNetwork->getNNArchive()) detectionParser->setNNArchive(archive->get());
}
void DetectingNetwork::setFromModelZoo(NNModelDescription description, int numShaves, bool useCached) {
    const auto path = getModelFromZoo(description, useCached);
    setNNArchive(NNArchive(path), numShaves);
}
void DetectingNetwork::setBlobPath(const std::filesystem::path& path) { neuralNetwork->setBlobPath(path); }
void DetectingNetwork::setBlob(OpenVINO::Blob blob) { neuralNetwork->setBlob(std::move(blob)); }
void DetectingNetwork::setBlob(const std::filesystem::path& path) { neuralNetwork->setBlob(path); }
void DetectingNetwork::setModelPath(const std::filesystem::path& modelPath) { neuralNetwork->setModelPath(modelPath); }
void DetectingNetwork::setNumPoolFrames(int numFrames) { neuralNetwork->setNumPoolFrames(numFrames); }
void DetectingNetwork::setNumInferenceThreads(int numThreads) { neuralNetwork->setNumInferenceThreads(numThreads); }
void DetectingNetwork::setNumNCEPerInferenceThread(int numNCEPerThread) { neuralNetwork->setNumNCEPerInferenceThread(numNCEPerThread); }
void DetectingNetwork::setNumShavesPerInferenceThread(int numShavesPerThread) {
    neuralNetwork->setNumShavesPerInferenceThread(numShavesPerThread);
}
int DetectingNetwork::getNumInferenceThreads() const { return neuralNetwork->getNumInferenceThreads(); }
void DetectingNetwork::setBackend(std::string backend) { neuralNetwork->setBackend(std::move(backend)); }
void DetectingNetwork::setBackendProperties(std::map<std::string, std::string> backendProperties) {
    neuralNetwork->setBackendProperties(std::move(backendProperties));
}
void DetectingNetwork::setConfidenceThreshold(float threshold) { detectionParser->setConfidenceThreshold(threshold); }
float DetectingNetwork::getConfidenceThreshold() const { return detectionParser->getConfidenceThreshold(); }
std::optional<std::vector<std::string>> DetectingNetwork::getClasses() const { return detectionParser->getClasses(); }

}  // namespace vnt::node
