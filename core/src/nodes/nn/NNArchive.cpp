/*
 * Turns a model archive, given as a path or as bytes, into one immutable bundle of configuration,
 * model bytes and model type, then answers questions about it. Both constructors unpack through
 * readArchive and hand the members to contentsFrom, which does the validation, so a constructed
 * object has a parsed configuration and a model that was present. The getters read that shared
 * bundle: some test the model type before wrapping the bytes, others interpret the configuration's
 * inputs and heads. An absent or inapplicable answer comes back as an empty optional, while a bad
 * index or a malformed value throws.
 */
#include "vantrel/nodes/nn/NNArchive.hpp"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <utility>

namespace vnt {

// Held through a pointer to const, so nothing changes after construction and the references handed
// out by the getters stay valid as long as this bundle lives.
struct NNArchive::Contents {
    NNArchiveVersionedConfig config;
    std::string modelPath;
    std::vector<std::uint8_t> model;
    model::ModelType type;
};

namespace archive_contents_detail {

// The index is unsigned, so the upper bound is the whole check; with no inputs even index 0
// throws. The returned reference points into the given configuration.
const nn_archive::v1::Input& inputAt(const nn_archive::v1::Config& config, unsigned int index) {
    const auto& inputs = config.model.inputs;
    if(index >= inputs.size()) {
        throw std::out_of_range("Input index " + std::to_string(index) + " is out of range: the model has " + std::to_string(inputs.size()) + " inputs");
    }
    return inputs[index];
}

// The layout letters of an input; an absent layout of a four-dimensional image
// input is read as NCHW when the second dimension looks like channels, else NHWC.
std::string layoutOf(const nn_archive::v1::Input& input) {
    if(input.layout) {
        std::string layout = *input.layout;
        // The lambda takes unsigned char because toupper is undefined for negative values, which a
        // plain char can hold for non-ASCII bytes.
        std::transform(layout.begin(), layout.end(), layout.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        return layout;
    }
    // For example, {1, 3, 480, 640} is read as NCHW and {1, 480, 640, 3} as NHWC. Other ranks
    // yield an empty layout, which getInputSize reports as no size.
    if(input.shape.size() == 4) return (input.shape[1] == 1 || input.shape[1] == 3) ? "NCHW" : "NHWC";
    return "";
}

}  // namespace archive_contents_detail

NNArchive::NNArchive(const std::filesystem::path& archivePath, NNArchiveOptions options) {
    // Refused before reading, because readArchive would return a lone config.json for this form
    // and the model lookup could not succeed.
    if(options.compression == NNArchiveEntry::Compression::RAW_FS) {
        throw std::invalid_argument("A model archive cannot be read as RAW_FS: that form holds the configuration alone");
    }
    contents = contentsFrom(nn_archive::readArchive(archivePath, options.compression));
}

NNArchive::NNArchive(const std::vector<std::uint8_t>& archiveBytes, NNArchiveOptions options) {
    if(options.compression == NNArchiveEntry::Compression::RAW_FS) {
        throw std::invalid_argument("A model archive cannot be read as RAW_FS: that form holds the configuration alone");
    }
    contents = contentsFrom(nn_archive::readArchive(archiveBytes, options.compression));
}

// Parses the configuration first, since it names the member that holds the model.
std::shared_ptr<const NNArchive::Contents> NNArchive::contentsFrom(const nn_archive::ArchiveMembers& members) {
    auto config = NNArchiveVersionedConfig::fromMembers(members);
    const auto& v1 = config.getConfig<nn_archive::v1::Config>();
    const auto path = nn_archive::checkedMemberPath(v1.model.metadata.path);
    // The lookup uses the checked key rather than the configured spelling.
    const auto model = members.find(path);
    if(model == members.end()) throw std::runtime_error("Model archive has no regular file '" + path + "', which its configuration names as the model");
    auto type = model::readModelType(path);
    if(type == model::ModelType::NNARCHIVE) throw std::runtime_error("Model archive names another archive ('" + path + "') as its model");
    // v1 refers into config and must not be used once config is moved from; path is a separate
    // string, and the model bytes are copied because members is const.
    return std::make_shared<const NNArchive::Contents>(NNArchive::Contents{std::move(config), path, model->second, type});
}

const NNArchiveVersionedConfig& NNArchive::getVersionedConfig() const { return contents->config; }

model::ModelType NNArchive::getModelType() const { return contents->type; }

std::optional<OpenVINO::Blob> NNArchive::getBlob() const {
    if(contents->type != model::ModelType::BLOB) return std::nullopt;
    return OpenVINO::Blob(contents->model);
}

std::optional<OpenVINO::SuperBlob> NNArchive::getSuperBlob() const {
    if(contents->type != model::ModelType::SUPERBLOB) return std::nullopt;
    return OpenVINO::SuperBlob(contents->model);
}

// DLC models are returned here as raw bytes too, as they have no getter of their own.
std::optional<std::vector<std::uint8_t>> NNArchive::getOtherModelFormat() const {
    if(contents->type != model::ModelType::OTHER && contents->type != model::ModelType::DLC) return std::nullopt;
    return contents->model;
}

const std::vector<std::uint8_t>& NNArchive::getModelData() const { return contents->model; }

const std::string& NNArchive::getModelPath() const { return contents->modelPath; }

std::optional<std::pair<int, int>> NNArchive::getInputSize(unsigned int index) const {
    using namespace archive_contents_detail;
    const auto& input = inputAt(getConfig<nn_archive::v1::Config>(), index);
    const auto layout = layoutOf(input);
    // Each letter must name one dimension, otherwise the positions found below could index past
    // the end of the shape.
    if(layout.size() != input.shape.size()) return std::nullopt;
    if(layout != "NCHW" && layout != "NHWC") return std::nullopt;
    // With NCHW and {1, 3, 480, 640}, W is at position 3 and H at 2, so the result is the pair
    // (640, 480), width first.
    const auto w = input.shape[layout.find('W')];
    const auto h = input.shape[layout.find('H')];
    // Narrowed only when it fits: a wrapped extent would size reads as a different one.
    if(!std::in_range<int>(w) || !std::in_range<int>(h)) {
        throw std::runtime_error("Model archive input " + std::to_string(index) + " has a width or height out of range (" + std::to_string(w) + "x"
                                 + std::to_string(h) + ")");
    }
    return std::make_pair(static_cast<int>(w), static_cast<int>(h));
}

// Goes through getInputSize, so an unusable height also makes the width throw.
std::optional<int> NNArchive::getInputWidth(unsigned int index) const {
    const auto size = getInputSize(index);
    return size ? std::optional<int>(size->first) : std::nullopt;
}

std::optional<int> NNArchive::getInputHeight(unsigned int index) const {
    const auto size = getInputSize(index);
    return size ? std::optional<int>(size->second) : std::nullopt;
}

std::optional<ImgResizeMode> NNArchive::getInputResizeMode(unsigned int index) const {
    using namespace archive_contents_detail;
    const auto& input = inputAt(getConfig<nn_archive::v1::Config>(), index);
    if(!input.preprocessing.resizeMode) return std::nullopt;
    std::string mode = *input.preprocessing.resizeMode;
    // Upper-casing makes the match case-insensitive: "letterbox" and "Letterbox" are both
    // accepted. The error below quotes the original spelling.
    std::transform(mode.begin(), mode.end(), mode.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if(mode == "CROP") return ImgResizeMode::CROP;
    if(mode == "STRETCH") return ImgResizeMode::STRETCH;
    if(mode == "LETTERBOX") return ImgResizeMode::LETTERBOX;
    throw std::runtime_error("Model archive input " + std::to_string(index) + " names the unknown resize mode '" + *input.preprocessing.resizeMode + "'");
}

nn_archive::v1::Head NNArchive::getHeadConfig(unsigned int index) const {
    const auto& heads = getConfig<nn_archive::v1::Config>().model.heads;
    // A missing head list counts as zero heads, so the dereference below is reached only when the
    // list exists.
    const std::size_t count = heads ? heads->size() : 0;
    if(index >= count) throw std::out_of_range("Head index " + std::to_string(index) + " is out of range: the model has " + std::to_string(count) + " heads");
    return (*heads)[index];
}

std::vector<Platform> NNArchive::getSupportedPlatforms() const {
    // Decided by the model type alone; NNARCHIVE cannot arrive here because contentsFrom rejects
    // it.
    switch(contents->type) {
        case model::ModelType::BLOB:
        case model::ModelType::SUPERBLOB:
            return {Platform::ZQV2, Platform::ZQV3};
        case model::ModelType::DLC:
            return {Platform::ZQV4};
        default:
            // Other formats run where a runtime for them is: the host, and emulated devices for what OpenCV reads.
            return {Platform::ZQV4};
    }
}

}  // namespace vnt
