/*
 * Picks a ModelType from the lower-cased file name alone, without opening the file, so
 * "Net.TAR.GZ" gives NNARCHIVE and an unknown ending gives OTHER.
 */
#include "vantrel/messages/ModelType.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace vnt::model {

ModelType readModelType(const std::filesystem::path& modelPath) {
    std::string name = modelPath.filename().string();
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    const auto endsWith = [&](const std::string& suffix) {
        // The strict size test requires something before the suffix: a file named just ".blob"
        // gives OTHER.
        return name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
    };
    if(endsWith(".blob")) return ModelType::BLOB;
    if(endsWith(".superblob")) return ModelType::SUPERBLOB;
    if(endsWith(".dlc")) return ModelType::DLC;
    for(const char* suffix : {".tar", ".tar.gz", ".tgz", ".tar.xz"}) {
        if(endsWith(suffix)) return ModelType::NNARCHIVE;
    }
    return ModelType::OTHER;
}

}  // namespace vnt::model
