#pragma once

#include <cstdint>
#include <filesystem>

namespace vnt::model {

/// Neural network model type
enum class ModelType : std::int32_t { BLOB = 0,
                                      SUPERBLOB = 1,
                                      DLC = 2,
                                      NNARCHIVE = 3,
                                      OTHER = 4 };

/**
 * Read the model type from the model path
 *
 * The type follows from the file name's extension (case-insensitive):
 * ".blob" is BLOB, ".superblob" SUPERBLOB, ".dlc" DLC, ".tar", ".tar.gz",
 * ".tgz" and ".tar.xz" NNARCHIVE, anything else OTHER. The file need not exist.
 *
 * @param modelPath Path to model
 * @return ModelType
 */
ModelType readModelType(const std::filesystem::path& modelPath);

}  // namespace vnt::model
