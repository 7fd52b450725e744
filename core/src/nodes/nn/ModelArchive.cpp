#include "nodes/nn/ModelArchive.hpp"

#include <stdexcept>

#include <fmt/format.h>

#include "vantrel/messages/ModelType.hpp"

namespace vnt {

NNArchive archiveOfModel(const std::variant<NNModelDescription, NNArchive, std::string>& model,
                         std::string_view who,
                         const std::function<std::string()>& platform,
                         std::string_view consequence) {
    if(const auto* archive = std::get_if<NNArchive>(&model)) return *archive;
    NNModelDescription description;
    if(const auto* given = std::get_if<NNModelDescription>(&model)) {
        description = *given;
    } else {
        description.model = std::get<std::string>(model);
    }
    if(description.platform.empty()) description.platform = platform();
    const auto path = getModelFromZoo(description, true);
    if(model::readModelType(path) != model::ModelType::NNARCHIVE) {
        throw std::invalid_argument(
            fmt::format("{}: the zoo's model '{}' is no model archive ('{}'){}", who, description.model, path.filename().string(), consequence));
    }
    return NNArchive(path);
}

}  // namespace vnt
