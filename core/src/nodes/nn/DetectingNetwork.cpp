#include "vantrel/nodes/nn/DetectingNetwork.hpp"

#include "vantrel/nodes/nn/DetectionNetwork.hpp"

namespace vnt::node {

// Each subnode's settings are changed and read under that subnode's own lock (Node::lockSettings), as its own
// methods are: the group's lock does not guard them.

void DetectingNetwork::parserFromNetwork() {
    // Always the network's lock first, then the parser's.
    const auto settings = detectionParser->lockSettings();
    detectionParser->setNNArchive(neuralNetwork->getNNArchive()->get());
}

void DetectingNetwork::setNNArchive(const NNArchive& nnArchive) {
    {
        const auto settings = neuralNetwork->lockSettings();
        neuralNetwork->setNNArchive(nnArchive);
    }
    const auto settings = detectionParser->lockSettings();
    detectionParser->setNNArchive(nnArchive);
}
void DetectingNetwork::setNNArchive(const NNArchive& nnArchive, int numShaves) {
    {
        const auto settings = neuralNetwork->lockSettings();
        neuralNetwork->setNNArchive(nnArchive, numShaves);
    }
    const auto settings = detectionParser->lockSettings();
    detectionParser->setNNArchive(nnArchive);
}
void DetectingNetwork::setFromModelZoo(NNModelDescription description, bool useCached) {
    const auto networkSettings = neuralNetwork->lockSettings();
    neuralNetwork->setFromModelZoo(std::move(description), useCached);
    if(neuralNetwork->getNNArchive()) parserFromNetwork();
}
void DetectingNetwork::setFromModelZoo(NNModelDescription description, int numShaves, bool useCached) {
    const auto path = getModelFromZoo(description, useCached);
    setNNArchive(NNArchive(path), numShaves);
}
void DetectingNetwork::setBlobPath(const std::filesystem::path& path) {
    const auto settings = neuralNetwork->lockSettings();
    neuralNetwork->setBlobPath(path);
}
void DetectingNetwork::setBlob(OpenVINO::Blob blob) {
    const auto settings = neuralNetwork->lockSettings();
    neuralNetwork->setBlob(std::move(blob));
}
void DetectingNetwork::setBlob(const std::filesystem::path& path) {
    const auto settings = neuralNetwork->lockSettings();
    neuralNetwork->setBlob(path);
}
void DetectingNetwork::setModelPath(const std::filesystem::path& modelPath) {
    const auto settings = neuralNetwork->lockSettings();
    neuralNetwork->setModelPath(modelPath);
}
void DetectingNetwork::setNumPoolFrames(int numFrames) {
    const auto settings = neuralNetwork->lockSettings();
    neuralNetwork->setNumPoolFrames(numFrames);
}
void DetectingNetwork::setNumInferenceThreads(int numThreads) {
    const auto settings = neuralNetwork->lockSettings();
    neuralNetwork->setNumInferenceThreads(numThreads);
}
void DetectingNetwork::setNumNCEPerInferenceThread(int numNCEPerThread) {
    const auto settings = neuralNetwork->lockSettings();
    neuralNetwork->setNumNCEPerInferenceThread(numNCEPerThread);
}
void DetectingNetwork::setNumShavesPerInferenceThread(int numShavesPerThread) {
    const auto settings = neuralNetwork->lockSettings();
    neuralNetwork->setNumShavesPerInferenceThread(numShavesPerThread);
}
int DetectingNetwork::getNumInferenceThreads() const {
    const auto settings = neuralNetwork->lockSettings();
    return neuralNetwork->getNumInferenceThreads();
}
void DetectingNetwork::setBackend(std::string backend) {
    const auto settings = neuralNetwork->lockSettings();
    neuralNetwork->setBackend(std::move(backend));
}
void DetectingNetwork::setBackendProperties(std::map<std::string, std::string> backendProperties) {
    const auto settings = neuralNetwork->lockSettings();
    neuralNetwork->setBackendProperties(std::move(backendProperties));
}
void DetectingNetwork::setConfidenceThreshold(float threshold) {
    const auto settings = detectionParser->lockSettings();
    detectionParser->setConfidenceThreshold(threshold);
}
float DetectingNetwork::getConfidenceThreshold() const {
    const auto settings = detectionParser->lockSettings();
    return detectionParser->getConfidenceThreshold();
}
std::optional<std::vector<std::string>> DetectingNetwork::getClasses() const {
    const auto settings = detectionParser->lockSettings();
    return detectionParser->getClasses();
}

}  // namespace vnt::node
