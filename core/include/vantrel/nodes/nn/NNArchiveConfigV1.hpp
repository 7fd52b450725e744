#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// Version 1 of the configuration that a model archive carries as config.json.
// The JSON keys are the schema's own (snake case); the records use camel case.
namespace vnt::nn_archive::v1 {

/// Data type of an input, an output or the model's weights.
enum class DataType : std::int32_t {
    BOOLEAN = 0,
    FLOAT16 = 1,
    FLOAT32 = 2,
    FLOAT64 = 3,
    INT16 = 4,
    INT32 = 5,
    INT4 = 6,
    INT64 = 7,
    INT8 = 8,
    STRING = 9,
    UINT16 = 10,
    UINT32 = 11,
    UINT4 = 12,
    UINT64 = 13,
    UINT8 = 14,
};

/// Type of input data.
enum class InputType : std::int32_t { IMAGE = 0,
                                      RAW = 1 };

/// Metadata of the parser of one head; the fields of every head kind together.
struct Metadata {
    std::optional<std::vector<std::vector<std::vector<double>>>> anchors;
    std::optional<std::vector<std::string>> classes;
    std::optional<double> confThreshold;
    std::optional<double> iouThreshold;
    std::optional<std::int64_t> maxDet;
    std::optional<std::int64_t> nClasses;
    std::optional<std::string> postprocessorPath;
    std::optional<bool> isSoftmax;
    std::optional<bool> backgroundClass;
    std::optional<std::string> boxesOutputs;
    std::optional<std::string> scoresOutputs;
    std::optional<std::vector<std::string>> anglesOutputs;
    std::optional<std::vector<std::string>> keypointsOutputs;
    std::optional<std::vector<std::string>> maskOutputs;
    std::optional<std::int64_t> nKeypoints;
    std::optional<std::int64_t> nPrototypes;
    std::optional<std::string> protosOutputs;
    std::optional<std::string> subtype;
    std::optional<std::vector<std::string>> yoloOutputs;
    std::optional<std::vector<std::int64_t>> strides;
    /// Everything read, typed keys included; the base object when written.
    nlohmann::json extraParams;
};

/// One output head of a model and the parser that decodes it.
struct Head {
    Metadata metadata;
    std::optional<std::string> name;
    std::optional<std::vector<std::string>> outputs;
    std::string parser;
};

/// Preprocessing applied to an input.
struct PreprocessingBlock {
    std::optional<std::string> vntType;
    std::optional<bool> interleavedToPlanar;
    std::optional<std::vector<double>> mean;
    std::optional<bool> reverseChannels;
    std::optional<std::vector<double>> scale;
    std::optional<std::string> resizeMode;
};

struct Input {
    DataType dtype = DataType::BOOLEAN;
    InputType inputType = InputType::IMAGE;
    std::optional<std::string> layout;
    std::string name;
    PreprocessingBlock preprocessing;
    std::vector<std::int64_t> shape;
};

struct Output {
    DataType dtype = DataType::BOOLEAN;
    std::optional<std::string> layout;
    std::string name;
    std::optional<std::vector<std::int64_t>> shape;
};

/// Metadata of the model as a whole.
struct MetadataClass {
    std::string name;
    std::string path;
    std::optional<DataType> precision;
};

struct Model {
    std::optional<std::vector<Head>> heads;
    std::vector<Input> inputs;
    MetadataClass metadata;
    std::vector<Output> outputs;
};

struct Config {
    std::optional<std::string> configVersion;
    Model model;
};

/// Schema names of the data types ("float32", "uint8", ...); throws std::invalid_argument for an unknown one.
DataType dataTypeFromString(const std::string& name);
std::string dataTypeToString(DataType type);

void to_json(nlohmann::json& j, const Metadata& m);
void from_json(const nlohmann::json& j, Metadata& m);
void to_json(nlohmann::json& j, const Head& h);
void from_json(const nlohmann::json& j, Head& h);
void to_json(nlohmann::json& j, const PreprocessingBlock& p);
void from_json(const nlohmann::json& j, PreprocessingBlock& p);
void to_json(nlohmann::json& j, const Input& i);
void from_json(const nlohmann::json& j, Input& i);
void to_json(nlohmann::json& j, const Output& o);
void from_json(const nlohmann::json& j, Output& o);
void to_json(nlohmann::json& j, const MetadataClass& m);
void from_json(const nlohmann::json& j, MetadataClass& m);
void to_json(nlohmann::json& j, const Model& m);
void from_json(const nlohmann::json& j, Model& m);
void to_json(nlohmann::json& j, const Config& c);
void from_json(const nlohmann::json& j, Config& c);

}  // namespace vnt::nn_archive::v1
