/*
 * Passes settings on to two subnodes, the neural network and the detection parser, each under its
 * own settings lock. An archive goes to both, since the parser takes its decoding setup from the
 * same archive the network runs. Blobs, model paths, backend and thread settings reach only the
 * network, while the confidence threshold and classes belong to the parser. Where both locks are
 * held at once, the network's is taken first.
 */
#include "vantrel/nodes/nn/DetectingNetwork.hpp"

#include "vantrel/nodes/nn/DetectionNetwork.hpp"

namespace vnt::node {

// Each subnode's settings are changed and read under that subnode's own lock (Node::lockSettings), as its own
// methods are: the group's lock does not guard them.

namespace {

/// `change(node)` under the node's settings lock.
template <class N, class Change>
decltype(auto) underSettingsLock(N& node, Change&& change) {
    // The lock lives until the result has been built. The getters' lambdas return by value, so
    // what they read is copied out before another thread can change it.
    const auto settings = node.lockSettings();
    return std::forward<Change>(change)(node);
}

}  // namespace

// Reads the network's archive without locking the network, so the caller must already hold that
// lock. It must also have checked that there is an archive, because the result is dereferenced
// directly.
void DetectingNetwork::parserFromNetwork() {
    // Always the network's lock first, then the parser's.
    underSettingsLock(*detectionParser, [&](DetectionParser& parser) { parser.setNNArchive(neuralNetwork->getNNArchive()->get()); });
}

void DetectingNetwork::setNNArchive(const NNArchive& nnArchive) {
    // This lock is released at the end of the statement, before the parser's is taken, so the two
    // are not nested here.
    underSettingsLock(*neuralNetwork, [&](NeuralNetwork& network) { network.setNNArchive(nnArchive); });
    underSettingsLock(*detectionParser, [&](DetectionParser& parser) { parser.setNNArchive(nnArchive); });
}
// The shave count concerns only the network; the parser gets the archive alone.
void DetectingNetwork::setNNArchive(const NNArchive& nnArchive, int numShaves) {
    underSettingsLock(*neuralNetwork, [&](NeuralNetwork& network) { network.setNNArchive(nnArchive, numShaves); });
    underSettingsLock(*detectionParser, [&](DetectionParser& parser) { parser.setNNArchive(nnArchive); });
}
void DetectingNetwork::setFromModelZoo(NNModelDescription description, bool useCached) {
    underSettingsLock(*neuralNetwork, [&](NeuralNetwork& network) {
        network.setFromModelZoo(std::move(description), useCached);
        // Runs inside the network's lock, so the parser gets the very archive that was just set. A
        // model that leaves the network without an archive leaves the parser's settings as they
        // were.
        if(network.getNNArchive()) parserFromNetwork();
    });
}
void DetectingNetwork::setFromModelZoo(NNModelDescription description, int numShaves, bool useCached) {
    // The model is fetched and its archive opened before either subnode is locked, so a failure
    // here changes neither of them.
    const auto path = getModelFromZoo(description, useCached);
    setNNArchive(NNArchive(path), numShaves);
}
void DetectingNetwork::setBlobPath(const std::filesystem::path& path) {
    underSettingsLock(*neuralNetwork, [&](NeuralNetwork& network) { network.setBlobPath(path); });
}
void DetectingNetwork::setBlob(OpenVINO::Blob blob) {
    underSettingsLock(*neuralNetwork, [&](NeuralNetwork& network) { network.setBlob(std::move(blob)); });
}
void DetectingNetwork::setBlob(const std::filesystem::path& path) {
    underSettingsLock(*neuralNetwork, [&](NeuralNetwork& network) { network.setBlob(path); });
}
void DetectingNetwork::setModelPath(const std::filesystem::path& modelPath) {
    underSettingsLock(*neuralNetwork, [&](NeuralNetwork& network) { network.setModelPath(modelPath); });
}
void DetectingNetwork::setNumPoolFrames(int numFrames) {
    underSettingsLock(*neuralNetwork, [&](NeuralNetwork& network) { network.setNumPoolFrames(numFrames); });
}
void DetectingNetwork::setNumInferenceThreads(int numThreads) {
    underSettingsLock(*neuralNetwork, [&](NeuralNetwork& network) { network.setNumInferenceThreads(numThreads); });
}
void DetectingNetwork::setNumNCEPerInferenceThread(int numNCEPerThread) {
    underSettingsLock(*neuralNetwork, [&](NeuralNetwork& network) { network.setNumNCEPerInferenceThread(numNCEPerThread); });
}
void DetectingNetwork::setNumShavesPerInferenceThread(int numShavesPerThread) {
    underSettingsLock(*neuralNetwork, [&](NeuralNetwork& network) { network.setNumShavesPerInferenceThread(numShavesPerThread); });
}
int DetectingNetwork::getNumInferenceThreads() const {
    return underSettingsLock(*neuralNetwork, [](const NeuralNetwork& network) { return network.getNumInferenceThreads(); });
}
void DetectingNetwork::setBackend(std::string backend) {
    underSettingsLock(*neuralNetwork, [&](NeuralNetwork& network) { network.setBackend(std::move(backend)); });
}
void DetectingNetwork::setBackendProperties(std::map<std::string, std::string> backendProperties) {
    underSettingsLock(*neuralNetwork, [&](NeuralNetwork& network) { network.setBackendProperties(std::move(backendProperties)); });
}
void DetectingNetwork::setConfidenceThreshold(float threshold) {
    underSettingsLock(*detectionParser, [&](DetectionParser& parser) { parser.setConfidenceThreshold(threshold); });
}
float DetectingNetwork::getConfidenceThreshold() const {
    return underSettingsLock(*detectionParser, [](const DetectionParser& parser) { return parser.getConfidenceThreshold(); });
}
std::optional<std::vector<std::string>> DetectingNetwork::getClasses() const {
    return underSettingsLock(*detectionParser, [](const DetectionParser& parser) { return parser.getClasses(); });
}

}  // namespace vnt::node
