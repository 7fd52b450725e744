#pragma once

#include <filesystem>
#include <string>

namespace vnt {

/// Which model of the zoo, for which platform, in which variant.
struct NNModelDescription {
    /// Model slug = REQUIRED parameter
    std::string model;
    /// Hardware platform - ZQV2, ZQV3, ZQV4, ... = REQUIRED parameter
    std::string platform;
    /// Optimization level = OPTIONAL parameter
    std::string optimizationLevel;
    /// Compression level = OPTIONAL parameter
    std::string compressionLevel;
    /// SNPE version = OPTIONAL parameter
    std::string snpeVersion;
    /// modelPrecisionType = OPTIONAL parameter
    std::string modelPrecisionType;
    /// Name of the entry in the global metadata file
    std::string globalMetadataEntryName;

    /**
     * Initialize NNModelDescription from yaml file. A relative path holding a
     * folder ("./yolo.yaml") or a full path is used as given; a bare name
     * ("yolo" or "yolo.yaml") is looked up in `modelsPath`, else in the folder
     * of VANTREL_ZOO_MODELS_PATH, else in the default models path.
     * @throws std::runtime_error when the file cannot be read or is no description
     */
    static NNModelDescription fromYamlFile(const std::filesystem::path& yamlPath, const std::filesystem::path& modelsPath = {});
    /// Save NNModelDescription to yaml file
    void saveToYamlFile(const std::filesystem::path& yamlPath) const;
    /// True when model and platform are set.
    bool check() const;
    /// Multi-line text of every field, for printing and debugging.
    std::string toString() const;
};

/// The parts of a model slug "team/model:variant:ref" (missing parts empty).
struct SlugComponents {
    std::string teamName;
    std::string modelSlug;
    std::string modelVariantSlug;
    std::string modelRef;

    std::string merge() const;
    static SlugComponents split(const std::string& slug);
};

/**
 * Get model from model zoo into the cache and return its path (the file
 * when the model is one file, else its folder).
 *
 * The zoo: a POST of the description as JSON to the download endpoint answers
 * {"hash": ..., "download_links": [...]}; each link is fetched over HTTP(S)
 * into a temporary file and renamed into the cache folder under a safe base
 * name. The API key (argument, else VANTREL_ZOO_API_KEY) goes only to the
 * download endpoint (and links on its origin), never into logs or files.
 *
 * @param cacheDirectory empty: VANTREL_ZOO_CACHE_PATH, else the default cache path
 * @param progressFormat "none", "pretty" or "json" (progress on standard error)
 * @throws std::invalid_argument for an invalid description or progress format
 * @throws std::runtime_error when the zoo cannot be reached or answers badly, and no cached copy serves
 */
std::filesystem::path getModelFromZoo(const NNModelDescription& modelDescription,
                                      bool useCached = true,
                                      const std::filesystem::path& cacheDirectory = {},
                                      const std::string& apiKey = "",
                                      const std::string& progressFormat = "none");

/// Downloads the models of every YAML file in `path`; true when all were downloaded.
bool downloadModelsFromZoo(const std::filesystem::path& path,
                           const std::filesystem::path& cacheDirectory = {},
                           const std::string& apiKey = "",
                           const std::string& progressFormat = "none");

namespace modelzoo {
void setHealthEndpoint(const std::string& endpoint);
void setDownloadEndpoint(const std::string& endpoint);
void setDefaultCachePath(const std::filesystem::path& path);
void setDefaultModelsPath(const std::filesystem::path& path);
std::string getHealthEndpoint();
std::string getDownloadEndpoint();
std::filesystem::path getDefaultCachePath();
std::filesystem::path getDefaultModelsPath();
/// The name of a description's entry in the model cache: the model's name, then a hash of every field.
std::string cacheKey(const NNModelDescription& description);
}  // namespace modelzoo

}  // namespace vnt
