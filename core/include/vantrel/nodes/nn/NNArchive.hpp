#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "vantrel/device/OpenVINO.hpp"
#include "vantrel/messages/ModelType.hpp"
#include "vantrel/messages/Platform.hpp"
#include "vantrel/messages/other/Capability.hpp"
#include "vantrel/nodes/nn/NNArchiveVersionedConfig.hpp"

namespace vnt {

struct NNArchiveOptions {
    NNArchiveEntry::Compression compression = NNArchiveEntry::Compression::AUTO;
};

/**
 * A container holding a model and its configuration, read completely when
 * constructed and unchanged afterwards. Copies share the contents.
 *
 * The model is the member the configuration's metadata path names; the path
 * must be relative and stay inside the archive. Its type follows from its
 * extension (readModelType).
 */
class NNArchive {
   public:
    /**
     * Construct a new NNArchive object - a container holding a model and its
     * configuration
     * @param archivePath Path to the archive file
     * @param options Archive options such as compression, number of shaves, etc. See
     *     NNArchiveOptions.
     */
    explicit NNArchive(const std::filesystem::path& archivePath, NNArchiveOptions options = {});
    /// The same from an archive held in memory.
    explicit NNArchive(const std::vector<std::uint8_t>& archiveBytes, NNArchiveOptions options = {});

    const NNArchiveVersionedConfig& getVersionedConfig() const;
    template <class T>
    const T& getConfig() const {
        return getVersionedConfig().getConfig<T>();
    }
    model::ModelType getModelType() const;
    std::optional<OpenVINO::Blob> getBlob() const;
    std::optional<OpenVINO::SuperBlob> getSuperBlob() const;
    std::optional<std::vector<std::uint8_t>> getOtherModelFormat() const;
    /// The model's bytes, whatever its type.
    const std::vector<std::uint8_t>& getModelData() const;
    /// Name of the model member (its extension names the format).
    const std::string& getModelPath() const;

    /// (width, height) of an image input laid out NCHW or NHWC; nullopt for other layouts.
    /// @throws std::out_of_range for an index beyond the model's inputs
    std::optional<std::pair<int, int>> getInputSize(unsigned int index = 0) const;
    std::optional<int> getInputWidth(unsigned int index = 0) const;
    std::optional<int> getInputHeight(unsigned int index = 0) const;
    /// The resize mode the input's preprocessing names, or nullopt.
    /// @throws std::runtime_error for a name that is no resize mode
    std::optional<ImgResizeMode> getInputResizeMode(unsigned int index = 0) const;
    /// @throws std::out_of_range for an index beyond the model's heads
    nn_archive::v1::Head getHeadConfig(unsigned int index = 0) const;
    std::vector<Platform> getSupportedPlatforms() const;

   private:
    struct Contents;
    static std::shared_ptr<const Contents> contentsFrom(const nn_archive::ArchiveMembers& members);
    std::shared_ptr<const Contents> contents;
};

}  // namespace vnt
