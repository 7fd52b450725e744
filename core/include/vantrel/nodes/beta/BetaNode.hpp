#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "vantrel/messages/Buffer.hpp"
#include "vantrel/messages/Transformable.hpp"
#include "vantrel/messages/image/ImgFrame.hpp"
#include "vantrel/messages/nn/NNData.hpp"
#include "vantrel/nodes/nn/ModelZoo.hpp"
#include "vantrel/nodes/nn/NNArchive.hpp"
#include "vantrel/pipeline/DeviceNode.hpp"
#include "vantrel/pipeline/Properties.hpp"

namespace vnt::beta {

/// Base of the experimental parser nodes: a device node that can also run on the host.
class BetaNode : public DeviceNode, public HostRunnable {
   public:
    BetaNode() = default;
    using DeviceNode::DeviceNode;
    ~BetaNode() override;
};

/**
 * What every parser shares: tensor selection and checks, archive heads, model
 * resolution and the metadata a result inherits from its input. Every check
 * throws with the parser's name first, so an error that stops a pipeline says
 * which decoding refused what.
 */
namespace parsing {

using Model = std::variant<NNModelDescription, NNArchive, std::string>;

/**
 * The archive of a model: the archive itself, or the zoo's archive for a
 * description or model name (the platform, when left empty, is the device's).
 * @throws std::invalid_argument when the zoo's model is no archive
 */
NNArchive resolveModel(const Model& model, const std::shared_ptr<Device>& device, std::string_view parser);

/// Whether a head is one of `parser`'s (its parser name, case ignored).
bool isHeadOf(const nn_archive::v1::Head& head, std::string_view parser);
/**
 * The one head of the archive that `parser` decodes.
 * @throws std::invalid_argument when the archive has none or several
 */
const nn_archive::v1::Head& findHead(const NNArchive& archive, std::string_view parser);
/// @throws std::invalid_argument when the head is not one of `parser`'s
void checkHead(const nn_archive::v1::Head& head, std::string_view parser);
/// The head's only output layer. @throws std::invalid_argument unless it has exactly one
std::string singleOutput(const nn_archive::v1::Head& head, std::string_view parser);
/**
 * (width, height) of the archive's only model input, from its declared shape
 * and layout (NHWC or NCHW; NCHW when no layout is declared).
 * @throws std::invalid_argument when the model has not exactly one input or its size cannot be read
 */
std::pair<std::uint32_t, std::uint32_t> singleInputSize(const NNArchive& archive, std::string_view parser);

/**
 * The tensor to decode: the named layer, or when no name is set the message's
 * only tensor.
 * @throws std::runtime_error when the layer is missing or no name is set and the message holds not exactly one tensor
 */
std::string selectTensor(const NNData& data, const std::string& layerName, std::string_view parser);

/// A tensor read as dequantized floats, with its dimensions in stored order.
struct FloatTensor {
    std::string name;
    std::vector<std::size_t> shape;
    std::vector<float> values;

    /// The dimensions larger than 1, in order.
    std::vector<std::size_t> squeezedShape() const;
    /// "(1, 3, 4)"
    std::string shapeText() const;
};
/// Reads a tensor through its descriptor (bounds checked against the message's data).
FloatTensor readTensor(const NNData& data, const std::string& name);

/// Logs that a runtime configuration failed its validation and was dropped.
void logDroppedConfig(std::string_view parser, const std::string& text);

/// Copies sequence number, timestamps and image transformation of `input` to `result`.
template <class Result>
void inheritMetadata(const std::shared_ptr<NNData>& input, Result& result) {
    result.setBufferMetadataFrom(input);
    std::optional<ImgTransformation> transformation;
    {
        const auto guard = input->lock();
        transformation = input->transformation;
    }
    if(!transformation) return;
    if constexpr(std::is_base_of_v<Transformable, Result> || std::is_base_of_v<ImgFrame, Result>) {
        result.setTransformation(*transformation);
    } else if constexpr(std::is_base_of_v<NNData, Result>) {
        const auto guard = result.lock();
        result.transformation = transformation;
    }
}

}  // namespace parsing

namespace node {

/**
 * The shape of a parser node: the settings it takes from an archive, a head or
 * the zoo, and one run loop. Each message on the data input is decoded by the
 * parser's decode() into one result, which inherits the input's sequence
 * number, timestamps and transformation and is sent on `out`. The loop runs
 * wherever the node runs: on the host, or on an emulated device that runs
 * device nodes with this same implementation.
 *
 * A tensor that does not fit the parser makes decode() throw: the node stops
 * and the pipeline reports the error, naming the node. Settings a parser
 * cannot start without are checked by checkSettings() when the pipeline is
 * built; refuseStart() words that refusal.
 *
 * Derived classes declare their endpoints themselves (ParserNode and
 * ConfigurableParserNode below do it for the single-input shape) and give the
 * loop its input and output through dataInput() and resultOutput().
 */
template <class Derived, class Props, class Result>
class ParserBase : public DeviceNodeCRTP<BetaNode, Derived, Props> {
   public:
    using Model = parsing::Model;
    using Head = nn_archive::v1::Head;
    using ResultType = Result;

    ParserBase() = default;
    explicit ParserBase(std::shared_ptr<Device> device) : DeviceNodeCRTP<BetaNode, Derived, Props>(std::move(device)) {}

    /// Links `nnInput` to the node's input and configures the parser from the model's head.
    Derived& build(Node::Output& nnInput, const Model& model) {
        setNNArchive(parsing::resolveModel(model, this->getDevice(), Derived::NAME));
        nnInput.link(dataInput());
        return static_cast<Derived&>(*this);
    }
    /// Links `nnInput` to the node's input and configures the parser from one archive head.
    Derived& build(Node::Output& nnInput, const Head& head) {
        setNNArchiveHead(head);
        nnInput.link(dataInput());
        return static_cast<Derived&>(*this);
    }
    /// Configures the parser from the archive's one head of this parser's kind.
    void setNNArchive(const NNArchive& nnArchive) { configureFromArchive(nnArchive, parsing::findHead(nnArchive, Derived::NAME)); }
    /// Configures the parser from one head, which must be of this parser's kind.
    void setNNArchiveHead(const Head& head) {
        parsing::checkHead(head, Derived::NAME);
        configureFromHead(head);
    }
    void setRunOnHost(bool runOnHost) { DeviceNode::setRunOnHost(runOnHost); }

   protected:
    /// The input whose messages are decoded.
    virtual Node::Input& dataInput() = 0;
    /// Where results go.
    virtual Node::Output& resultOutput() = 0;
    /// One result per input message; throws when the message does not fit.
    virtual std::shared_ptr<Result> decode(const NNData& data) = 0;
    /// The result of one message: decode() with the input's metadata (a parser that forwards its input overrides this).
    virtual std::shared_ptr<Result> process(const std::shared_ptr<NNData>& data) {
        auto result = decode(*data);
        parsing::inheritMetadata(data, *result);
        return result;
    }
    /// Takes the settings of a head already checked to be of this parser's kind.
    virtual void configureFromHead(const Head& head) = 0;
    /// Takes the settings of an archive (by default those of its head).
    virtual void configureFromArchive(const NNArchive& archive, const Head& head) {
        (void)archive;
        configureFromHead(head);
    }
    /// Throws (through refuseStart) when a setting the parser needs is missing or out of range.
    virtual void checkSettings() const {}
    /// Called on the node's thread before the first message: take a working copy of settings and configuration.
    virtual void prepareRun() {}
    /// Called before each message is decoded: configuration updates.
    virtual void beforeDecode() {}

    [[noreturn]] void refuseStart(const std::string& why) const {
        throw std::runtime_error("Node '" + std::string(Derived::NAME) + "' (id " + std::to_string(this->id) + ") cannot start: " + why);
    }

    void buildStage1() override { checkSettings(); }

    /// The settings of the running node: a copy taken when it starts, so setters called meanwhile change nothing under decode().
    const Props& settings() const { return runSettings; }

    void runHostImplementation() override {
        runSettings = this->properties();
        prepareRun();
        auto& input = dataInput();
        auto& out = resultOutput();
        while(this->mainLoop()) {
            std::vector<std::reference_wrapper<MessageQueue>> queues{input};
            if(!MessageQueue::waitAny(queues)) {
                if(!this->isRunning()) break;
                continue;
            }
            const auto message = input.tryGet();
            if(!message) continue;
            const auto data = std::dynamic_pointer_cast<NNData>(message);
            if(!data) continue;  // the input accepts NNData and its descendants only
            beforeDecode();
            if(!this->isRunning()) break;
            out.send(process(data));
        }
    }

   private:
    Props runSettings;
};

/// Descriptions shared by every parser's endpoints.
inline Node::InputDescription parserDataInput(std::string name = "input") {
    return {std::move(name), "", true, 3, {{DatatypeEnum::NNData, true}}, false};
}
inline Node::InputDescription parserConfigInput(DatatypeEnum config) {
    return {"inputConfig", "", false, 4, {{config, false}}, false};
}
inline Node::OutputDescription parserOutput(DatatypeEnum result) {
    return {"out", "", {{result, false}}};
}

/// A parser with one data input and no runtime configuration.
template <class Derived, class Props, class Result>
class ParserNode : public ParserBase<Derived, Props, Result> {
   public:
    ParserNode() = default;
    explicit ParserNode(std::shared_ptr<Device> device) : ParserBase<Derived, Props, Result>(std::move(device)) {}

    Node::Input input{*this, parserDataInput()};
    Node::Output out{*this, parserOutput(Result().getDatatype())};

   protected:
    Node::Input& dataInput() override { return input; }
    Node::Output& resultOutput() override { return out; }
};

/**
 * The runtime configuration of a running parser: a copy of `initialConfig`
 * first, then what arrives on the parser's `inputConfig`. With that input set
 * to wait for messages (synchronized), one configuration is taken per step;
 * otherwise the waiting ones are drained and the newest valid one is kept
 * (invalid ones are logged and dropped). Used on the node's thread only.
 */
template <class Config>
class RuntimeConfig {
   public:
    /// Starts over from a copy of `initial`.
    void start(const Config& initial) {
        const auto guard = initial.lock();
        current = std::make_shared<Config>(initial);
    }
    /// Takes the configurations waiting on `input`; a synchronized wait ends when `running` turns false.
    template <class Running>
    void update(Node::Input& input, Running&& running, std::string_view parser) {
        if(input.getWaitForMessage()) {
            std::vector<std::reference_wrapper<MessageQueue>> queues{input};
            while(running() && !MessageQueue::waitAny(queues, std::chrono::milliseconds(100))) {
            }
            if(auto next = input.template tryGet<Config>()) take(std::move(next), parser);
            return;
        }
        while(auto next = input.template tryGet<Config>()) take(std::move(next), parser);
    }
    /// The configuration in force.
    const Config& get() const { return *current; }

   private:
    void take(std::shared_ptr<Config> next, std::string_view parser) {
        if(!next->validate()) {
            parsing::logDroppedConfig(parser, next->str());
            return;
        }
        const auto guard = next->lock();
        current = std::make_shared<Config>(*next);
    }
    std::shared_ptr<Config> current = std::make_shared<Config>();
};

/**
 * A parser with one data input and a runtime configuration: `initialConfig`
 * applies until a configuration arrives on `inputConfig` (RuntimeConfig).
 * decode() reads the configuration in force through config().
 */
template <class Derived, class Props, class Result, class Config>
class ConfigurableParserNode : public ParserBase<Derived, Props, Result> {
   public:
    using ConfigType = Config;

    ConfigurableParserNode() = default;
    explicit ConfigurableParserNode(std::shared_ptr<Device> device) : ParserBase<Derived, Props, Result>(std::move(device)) {}

    /// Configuration used until a message is received on inputConfig.
    std::shared_ptr<Config> initialConfig = std::make_shared<Config>();
    Node::Input inputConfig{*this, parserConfigInput(Config().getDatatype())};
    Node::Input input{*this, parserDataInput()};
    Node::Output out{*this, parserOutput(Result().getDatatype())};

   protected:
    Node::Input& dataInput() override { return input; }
    Node::Output& resultOutput() override { return out; }

    /// The configuration in force (valid on the node's thread while it runs).
    const Config& config() const { return runtime.get(); }

    void prepareRun() override { runtime.start(*this->shareSetting(initialConfig)); }
    void beforeDecode() override {
        runtime.update(
            inputConfig, [this] { return this->isRunning(); }, Derived::NAME);
    }

   private:
    RuntimeConfig<Config> runtime;
};

}  // namespace node
}  // namespace vnt::beta
