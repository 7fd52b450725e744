/*
 * Converts the version 1 archive configuration between JSON and C++ structs, using the from_json
 * and to_json pairs that nlohmann::json finds by argument-dependent lookup. Control descends from
 * Config through Model to its inputs, outputs and heads, as every nested get or json(...) call
 * invokes the pair of the inner type. Required keys are read with at, which throws when they are
 * missing, while optional ones go through readOptional and writeOptional. Readers fill a local
 * object and move it into the destination last, so a failed conversion leaves the destination
 * untouched. Failures surface as nlohmann exceptions or std::invalid_argument.
 */
#include "vantrel/nodes/nn/NNArchiveConfigV1.hpp"

#include <array>
#include <stdexcept>
#include <utility>

namespace vnt::nn_archive::v1 {

using json = nlohmann::json;

namespace config_json_detail {

// Searched in both directions, by name and by value, so one row serves reading and writing. The
// length is written out: a new type needs a row and a higher count. Too many rows fail to compile,
// but a count above the number of rows leaves null names that the lookups would compare against.
constexpr std::array<std::pair<DataType, const char*>, 15> DATA_TYPE_NAMES{{
    {DataType::BOOLEAN, "boolean"},
    {DataType::FLOAT16, "float16"},
    {DataType::FLOAT32, "float32"},
    {DataType::FLOAT64, "float64"},
    {DataType::INT16, "int16"},
    {DataType::INT32, "int32"},
    {DataType::INT4, "int4"},
    {DataType::INT64, "int64"},
    {DataType::INT8, "int8"},
    {DataType::STRING, "string"},
    {DataType::UINT16, "uint16"},
    {DataType::UINT32, "uint32"},
    {DataType::UINT4, "uint4"},
    {DataType::UINT64, "uint64"},
    {DataType::UINT8, "uint8"},
}};

// A key that is absent or null leaves the field absent; any other value must
// convert (nlohmann's conversions test the JSON type first).
template <class T>
void readOptional(const json& j, const char* key, std::optional<T>& field) {
    // On a JSON value that is not an object, find returns end, so the field is simply left alone.
    // The field is not reset either; callers pass members of a fresh local object.
    const auto it = j.find(key);
    if(it == j.end() || it->is_null()) return;
    field = it->template get<T>();
}

// An absent field becomes an explicit null instead of a missing key. readOptional treats the two
// alike, so the value survives a round trip.
template <class T>
void writeOptional(json& j, const char* key, const std::optional<T>& field) {
    j[key] = field ? json(*field) : json(nullptr);
}

// A value that is not a string throws nlohmann's type error, an unknown name
// std::invalid_argument.
DataType readDataType(const json& value) { return dataTypeFromString(value.get<std::string>()); }

}  // namespace config_json_detail

// The match is exact and case-sensitive: "float32" is found, "FLOAT32" throws.
DataType dataTypeFromString(const std::string& name) {
    using namespace config_json_detail;
    for(const auto& [type, text] : DATA_TYPE_NAMES) {
        if(name == text) return type;
    }
    throw std::invalid_argument("Unknown data type '" + name + "' in model archive configuration");
}

std::string dataTypeToString(DataType type) {
    using namespace config_json_detail;
    for(const auto& [value, text] : DATA_TYPE_NAMES) {
        if(value == type) return text;
    }
    // Reached when the enum holds a value without a row in the table; the number is printed
    // because there is no name for it.
    throw std::invalid_argument("Unknown data type value " + std::to_string(static_cast<int>(type)));
}

// Unlike the other readers, this one accepts a value that is not an object: the typed fields then
// stay absent and the value is kept in extraParams.
void from_json(const json& j, Metadata& m) {
    using namespace config_json_detail;
    Metadata local;
    if(j.is_object()) {
        readOptional(j, "anchors", local.anchors);
        readOptional(j, "classes", local.classes);
        readOptional(j, "conf_threshold", local.confThreshold);
        readOptional(j, "iou_threshold", local.iouThreshold);
        readOptional(j, "max_det", local.maxDet);
        readOptional(j, "n_classes", local.nClasses);
        readOptional(j, "postprocessor_path", local.postprocessorPath);
        readOptional(j, "is_softmax", local.isSoftmax);
        readOptional(j, "background_class", local.backgroundClass);
        readOptional(j, "boxes_outputs", local.boxesOutputs);
        readOptional(j, "scores_outputs", local.scoresOutputs);
        readOptional(j, "angles_outputs", local.anglesOutputs);
        readOptional(j, "keypoints_outputs", local.keypointsOutputs);
        readOptional(j, "mask_outputs", local.maskOutputs);
        readOptional(j, "n_keypoints", local.nKeypoints);
        readOptional(j, "n_prototypes", local.nPrototypes);
        readOptional(j, "protos_outputs", local.protosOutputs);
        readOptional(j, "subtype", local.subtype);
        readOptional(j, "yolo_outputs", local.yoloOutputs);
        readOptional(j, "strides", local.strides);
    }
    // Keeps the whole source value, known keys included, so that keys without a typed field are
    // still available and can be written back.
    local.extraParams = j;
    m = std::move(local);
}

void to_json(json& j, const Metadata& m) {
    using namespace config_json_detail;
    // The order matters: extraParams goes first as the base and the typed fields overwrite it. If
    // n_classes was read as 80 and the field is then set to 3, extraParams still says 80 but 3 is
    // written; if the field is cleared, null replaces the 80.
    j = m.extraParams.is_object() ? m.extraParams : json::object();
    writeOptional(j, "anchors", m.anchors);
    writeOptional(j, "classes", m.classes);
    writeOptional(j, "conf_threshold", m.confThreshold);
    writeOptional(j, "iou_threshold", m.iouThreshold);
    writeOptional(j, "max_det", m.maxDet);
    writeOptional(j, "n_classes", m.nClasses);
    writeOptional(j, "postprocessor_path", m.postprocessorPath);
    writeOptional(j, "is_softmax", m.isSoftmax);
    writeOptional(j, "background_class", m.backgroundClass);
    writeOptional(j, "boxes_outputs", m.boxesOutputs);
    writeOptional(j, "scores_outputs", m.scoresOutputs);
    writeOptional(j, "angles_outputs", m.anglesOutputs);
    writeOptional(j, "keypoints_outputs", m.keypointsOutputs);
    writeOptional(j, "mask_outputs", m.maskOutputs);
    writeOptional(j, "n_keypoints", m.nKeypoints);
    writeOptional(j, "n_prototypes", m.nPrototypes);
    writeOptional(j, "protos_outputs", m.protosOutputs);
    writeOptional(j, "subtype", m.subtype);
    writeOptional(j, "yolo_outputs", m.yoloOutputs);
    writeOptional(j, "strides", m.strides);
}

// A head needs metadata and parser; name and outputs may be missing or null.
void from_json(const json& j, Head& h) {
    using namespace config_json_detail;
    Head local;
    local.metadata = j.at("metadata").get<Metadata>();
    readOptional(j, "name", local.name);
    readOptional(j, "outputs", local.outputs);
    local.parser = j.at("parser").get<std::string>();
    h = std::move(local);
}

void to_json(json& j, const Head& h) {
    using namespace config_json_detail;
    j = json::object();
    // Building a json value from the metadata runs its own to_json, which carries the extra keys
    // along.
    j["metadata"] = json(h.metadata);
    writeOptional(j, "name", h.name);
    writeOptional(j, "outputs", h.outputs);
    j["parser"] = h.parser;
}

void from_json(const json& j, PreprocessingBlock& p) {
    using namespace config_json_detail;
    PreprocessingBlock local;
    // Null gives the same result as an empty object. Other non-objects are refused explicitly,
    // because readOptional would find no keys in an array or a number and the mistake would pass
    // as an empty block.
    if(!j.is_null()) {
        if(!j.is_object()) throw std::invalid_argument("Preprocessing block of a model archive input must be an object");
        readOptional(j, "vnt_type", local.vntType);
        readOptional(j, "interleaved_to_planar", local.interleavedToPlanar);
        readOptional(j, "mean", local.mean);
        readOptional(j, "reverse_channels", local.reverseChannels);
        readOptional(j, "scale", local.scale);
        readOptional(j, "resize_mode", local.resizeMode);
    }
    p = std::move(local);
}

void to_json(json& j, const PreprocessingBlock& p) {
    using namespace config_json_detail;
    j = json::object();
    writeOptional(j, "vnt_type", p.vntType);
    writeOptional(j, "interleaved_to_planar", p.interleavedToPlanar);
    writeOptional(j, "mean", p.mean);
    writeOptional(j, "reverse_channels", p.reverseChannels);
    writeOptional(j, "scale", p.scale);
    writeOptional(j, "resize_mode", p.resizeMode);
}

void from_json(const json& j, Input& i) {
    using namespace config_json_detail;
    Input local;
    local.name = j.at("name").get<std::string>();
    local.dtype = readDataType(j.at("dtype"));
    // When input_type is missing or null, the member keeps the default that Input gives it; other
    // text than "image" or "raw" is an error, not a fallback.
    const auto type = j.find("input_type");
    if(type != j.end() && !type->is_null()) {
        const auto text = type->get<std::string>();
        if(text == "image") {
            local.inputType = InputType::IMAGE;
        } else if(text == "raw") {
            local.inputType = InputType::RAW;
        } else {
            throw std::invalid_argument("Unknown input type '" + text + "' in model archive configuration");
        }
    }
    readOptional(j, "layout", local.layout);
    // The shape is required for an input, whereas an output may omit it. The extents are kept as
    // 64-bit values here and are range-checked where getInputSize narrows them.
    local.shape = j.at("shape").get<std::vector<std::int64_t>>();
    const auto pre = j.find("preprocessing");
    // A null block needs no test here, since the reader of PreprocessingBlock accepts null.
    if(pre != j.end()) local.preprocessing = pre->get<PreprocessingBlock>();
    i = std::move(local);
}

void to_json(json& j, const Input& i) {
    using namespace config_json_detail;
    j = json::object();
    j["name"] = i.name;
    j["dtype"] = dataTypeToString(i.dtype);
    // The key is written even if the source had none, with every value other than RAW becoming
    // "image".
    j["input_type"] = i.inputType == InputType::RAW ? "raw" : "image";
    writeOptional(j, "layout", i.layout);
    j["shape"] = i.shape;
    j["preprocessing"] = json(i.preprocessing);
}

// Name and dtype are required; layout and shape stay absent when missing or null.
void from_json(const json& j, Output& o) {
    using namespace config_json_detail;
    Output local;
    local.name = j.at("name").get<std::string>();
    local.dtype = readDataType(j.at("dtype"));
    readOptional(j, "layout", local.layout);
    readOptional(j, "shape", local.shape);
    o = std::move(local);
}

void to_json(json& j, const Output& o) {
    using namespace config_json_detail;
    j = json::object();
    j["name"] = o.name;
    j["dtype"] = dataTypeToString(o.dtype);
    writeOptional(j, "layout", o.layout);
    writeOptional(j, "shape", o.shape);
}

void from_json(const json& j, MetadataClass& m) {
    using namespace config_json_detail;
    MetadataClass local;
    local.name = j.at("name").get<std::string>();
    local.path = j.at("path").get<std::string>();
    const auto precision = j.find("precision");
    // Precision is stored as a data type name, so it is converted through readDataType, with null
    // treated like a missing key.
    if(precision != j.end() && !precision->is_null()) local.precision = readDataType(*precision);
    m = std::move(local);
}

void to_json(json& j, const MetadataClass& m) {
    using namespace config_json_detail;
    j = json::object();
    j["name"] = m.name;
    j["path"] = m.path;
    // Both branches are json values because the conditional operator needs a common type.
    j["precision"] = m.precision ? json(dataTypeToString(*m.precision)) : json(nullptr);
}

void from_json(const json& j, Model& m) {
    using namespace config_json_detail;
    Model local;
    local.metadata = j.at("metadata").get<MetadataClass>();
    // The key must hold an array, though an empty one is accepted; one bad element makes the whole
    // model fail.
    local.inputs = j.at("inputs").get<std::vector<Input>>();
    local.outputs = j.at("outputs").get<std::vector<Output>>();
    // An absent list stays distinct from an empty one here, while getHeadConfig counts both as
    // zero heads.
    readOptional(j, "heads", local.heads);
    m = std::move(local);
}

void to_json(json& j, const Model& m) {
    using namespace config_json_detail;
    j = json::object();
    j["metadata"] = json(m.metadata);
    j["inputs"] = json(m.inputs);
    j["outputs"] = json(m.outputs);
    writeOptional(j, "heads", m.heads);
}

void from_json(const json& j, Config& c) {
    using namespace config_json_detail;
    Config local;
    // The version is stored as read; deciding whether it is supported happens in
    // NNArchiveVersionedConfig::fromText before this conversion runs.
    readOptional(j, "config_version", local.configVersion);
    local.model = j.at("model").get<Model>();
    c = std::move(local);
}

void to_json(json& j, const Config& c) {
    using namespace config_json_detail;
    j = json::object();
    writeOptional(j, "config_version", c.configVersion);
    // Starts the descent through the nested writers, so an enum value without a name anywhere
    // below makes the whole write throw.
    j["model"] = json(c.model);
}

}  // namespace vnt::nn_archive::v1
