/*
 * Builds a versioned configuration from bytes, a path or callbacks. Each constructor reads the
 * members with readArchive and passes them to fromMembers, which picks out config.json for
 * fromText to parse, version-check and convert. Problems found in the JSON content are reported as
 * std::runtime_error.
 */
#include "vantrel/nodes/nn/NNArchiveVersionedConfig.hpp"

#include <stdexcept>
#include <string_view>

#include "vantrel/core/JsonDepth.hpp"

namespace vnt {

NNArchiveVersionedConfig::NNArchiveVersionedConfig(const std::vector<std::uint8_t>& data, NNArchiveEntry::Compression compression)
    : NNArchiveVersionedConfig(fromMembers(nn_archive::readArchive(data, compression))) {}

NNArchiveVersionedConfig::NNArchiveVersionedConfig(const std::filesystem::path& path, NNArchiveEntry::Compression compression)
    : NNArchiveVersionedConfig(fromMembers(nn_archive::readArchive(path, compression))) {}

NNArchiveVersionedConfig::NNArchiveVersionedConfig(const std::function<int()>& openCallback,
                                                   const std::function<std::shared_ptr<std::vector<std::uint8_t>>()>& readCallback,
                                                   const std::function<std::int64_t(std::int64_t, NNArchiveEntry::Seek)>& seekCallback,
                                                   const std::function<std::int64_t(std::int64_t)>& skipCallback,
                                                   const std::function<int()>& closeCallback,
                                                   NNArchiveEntry::Compression compression)
    : NNArchiveVersionedConfig(
        fromMembers(nn_archive::readArchive(nn_archive::ArchiveSource{openCallback, readCallback, seekCallback, skipCallback, closeCallback}, compression))) {}

NNArchiveVersionedConfig NNArchiveVersionedConfig::fromMembers(const nn_archive::ArchiveMembers& members) {
    // The same key that readArchive assigns to RAW_FS input, so a bare configuration and a full
    // archive take one route from here.
    const auto it = members.find("config.json");
    if(it == members.end()) throw std::runtime_error("Model archive has no config.json");
    return fromText(it->second);
}

NNArchiveVersionedConfig NNArchiveVersionedConfig::fromText(const std::vector<std::uint8_t>& text) {
    NNArchiveVersionedConfig result;
    try {
        const auto json = parseJson(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()), "Model archive configuration");
        // Rejects arrays and scalars here, with a clearer message than a failed key lookup would
        // give.
        if(!json.is_object()) throw std::runtime_error("Model archive configuration is not a JSON object");
        const auto version = json.find("config_version");
        if(version != json.end() && !version->is_null()) {
            const auto name = version->get<std::string>();
            // rfind at position 0 is a prefix test: "1", "1.0" and "1.12" pass, "10" and "2.0" do
            // not. A missing or null version is accepted and read as version 1.
            if(name != "1" && name.rfind("1.", 0) != 0) throw std::runtime_error("Unsupported model archive configuration version '" + name + "'");
        }
        // Runs after the version test so that an unsupported version is reported as such, not as
        // some missing field.
        result.config = json.get<nn_archive::v1::Config>();
    } catch(const nlohmann::json::exception& e) {
        // Two handlers are needed because nlohmann's exceptions do not derive from
        // std::invalid_argument, which the version 1 readers also throw. The runtime_errors raised
        // above match neither and keep their own text.
        throw std::runtime_error(std::string("Model archive configuration is not valid: ") + e.what());
    } catch(const std::invalid_argument& e) {
        throw std::runtime_error(std::string("Model archive configuration is not valid: ") + e.what());
    }
    return result;
}

}  // namespace vnt
