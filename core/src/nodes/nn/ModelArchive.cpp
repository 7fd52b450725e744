/*
 * Turns any of the three ways to name a model into an archive. An archive passes straight through;
 * a description or a string becomes a complete description, is fetched through the zoo's cache,
 * and is opened once its type is checked. When a string fails to resolve, the error gains a note
 * on how a model file should be passed.
 */
#include "nodes/nn/ModelArchive.hpp"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

#include <fmt/format.h>

#include "vantrel/core/ErrorNotes.hpp"
#include "vantrel/messages/ModelType.hpp"

namespace vnt {

namespace model_archive {

// A string model reads as a zoo name; a user who passes a file's path, or has no zoo at all, learns how a file is
// given instead of reading a name-resolution error as a network fault.
std::string noteOnStringModel(const std::string& model) {
    // With an error code, a name that cannot be looked up as a path counts as no file instead of
    // throwing.
    std::error_code error;
    if(std::filesystem::is_regular_file(model, error)) {
        return "'" + model +
               "' names a file, but a string model is a model-zoo name: open the file with vantrel.NNArchive(path)"
               " and pass that archive";
    }
    const std::string endpoint = modelzoo::getDownloadEndpoint();
    // The built-in endpoint contains this text, so the note appears until a real endpoint replaces
    // it.
    const std::string placeholder = ".invalid/";
    if(endpoint.find(placeholder) != std::string::npos) {
        return "No model zoo is configured (vantrel.modelzoo.setDownloadEndpoint sets one): a string model is a model-zoo "
               "name; a model file goes through vantrel.NNArchive(path)";
    }
    return {};
}

std::filesystem::path fromZoo(const std::variant<NNModelDescription, NNArchive, std::string>& model, const NNModelDescription& description) {
    try {
        return getModelFromZoo(description, true);
    } catch(const std::runtime_error& e) {
        const auto* name = std::get_if<std::string>(&model);
        // Descriptions and strings without a note rethrow the original exception unchanged.
        if(name == nullptr) throw;
        const std::string note = noteOnStringModel(*name);
        if(note.empty()) throw;
        throw NotedError<std::runtime_error>(e.what(), {note});
    }
}

}  // namespace model_archive

NNArchive archiveOfModel(const std::variant<NNModelDescription, NNArchive, std::string>& model,
                         std::string_view who,
                         const std::function<std::string()>& platform,
                         std::string_view consequence) {
    using namespace model_archive;
    // Returns before the platform callback or the zoo is touched.
    if(const auto* archive = std::get_if<NNArchive>(&model)) return *archive;
    NNModelDescription description;
    if(const auto* given = std::get_if<NNModelDescription>(&model)) {
        description = *given;
    } else {
        description.model = std::get<std::string>(model);
    }
    // A string leaves the platform empty, so it always needs the callback; the zoo refuses a
    // description without one.
    if(description.platform.empty()) description.platform = platform();
    const auto path = fromZoo(model, description);
    if(model::readModelType(path) != model::ModelType::NNARCHIVE) {
        throw std::invalid_argument(
            fmt::format("{}: the zoo's model '{}' is no model archive ('{}'){}", who, description.model, path.filename().string(), consequence));
    }
    return NNArchive(path);
}

}  // namespace vnt
