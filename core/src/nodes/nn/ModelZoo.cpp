/*
 * Fetches models from a zoo service over HTTP and keeps them in a private cache with one folder
 * per model description. A request hashes the description into a folder name and returns the
 * cached files if that folder's marker is intact. Otherwise it posts the description, downloads
 * each link of the answer into the folder and writes the marker last. Endpoints and default
 * folders live in one process-wide object behind a mutex, reached through the accessors at the
 * end. Descriptions can also be read from YAML files, one at a time or a folder at once.
 */
#include "vantrel/nodes/nn/ModelZoo.hpp"

#include <nettle/sha2.h>
#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <sstream>
#include <stdexcept>

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "vantrel/core/JsonDepth.hpp"
#include "vantrel/core/PrivateFiles.hpp"
#include "vantrel/core/RegularFile.hpp"

#include "core/HttpLibrary.hpp"

namespace vnt {

namespace model_zoo_detail {

// 4 GiB for each file, not for a whole model. The ull suffix keeps the product in 64 bits, as
// 4294967296 does not fit in 32.
constexpr std::uint64_t MAX_DOWNLOAD = 4096ull * 1024 * 1024;
// 1 MiB; bounds the zoo's answer held in memory and also the marker file read back from the cache.
constexpr std::size_t MAX_ANSWER = 1024 * 1024;

// The process-wide settings; the accessors in modelzoo hold the mutex for every read and write of
// a field.
struct Settings {
    std::mutex mutex;
    // No zoo service is configured by default: the ".invalid" names never resolve.
    std::string healthEndpoint = "https://zoo.vantrel.invalid/health";
    std::string downloadEndpoint = "https://zoo.vantrel.invalid/models/download";
    std::filesystem::path cachePath;
    std::filesystem::path modelsPath = "vantrel_models";
    // The user's cache folder, else the user's runtime folder; never a folder relative to the current one (which
    // another account may share, and which a later chdir changes): without any, there is no default.
    Settings() {
        const char* xdg = std::getenv("XDG_CACHE_HOME");
        const char* home = std::getenv("HOME");
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        // Only absolute values count, and an empty one fails the same test on its terminating
        // zero. With XDG_CACHE_HOME=cache and HOME=/home/u the result is
        // /home/u/.cache/vantrel/models.
        if(xdg != nullptr && *xdg == '/') {
            cachePath = std::filesystem::path(xdg) / "vantrel" / "models";
        } else if(home != nullptr && *home == '/') {
            cachePath = std::filesystem::path(home) / ".cache" / "vantrel" / "models";
        } else if(runtime != nullptr && *runtime == '/') {
            cachePath = std::filesystem::path(runtime) / "vantrel" / "models";
        }
    }
};

Settings& settings() {
    // Built on first use, which C++ makes thread-safe, so the environment behind the default cache
    // folder is read once and later changes to it go unnoticed.
    static Settings instance;
    return instance;
}

std::string environment(const char* name) {
    // Unset and empty variables both give "", so callers need just one test for emptiness.
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// A file or folder name from anything outside our control: letters, digits,
// '.', '-' and '_' kept, the rest replaced, never empty, "." or "..".
std::string safeName(const std::string& text, const std::string& fallback) {
    std::string name;
    for(const char c : text) {
        // Works byte by byte: "a b/c" becomes "a_b_c". The cast is needed because isalnum is
        // undefined for negative char values.
        const bool keep = std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '.' || c == '-' || c == '_';
        name += keep ? c : '_';
    }
    // Keeps the name well under the 255 bytes that common Linux file systems allow.
    if(name.size() > 200) name.resize(200);
    // Covers names made of dots alone, of any length, after the cut above; "." and ".." would name
    // a folder instead of a file.
    if(name.empty() || std::all_of(name.begin(), name.end(), [](char c) { return c == '.'; })) return fallback;
    return name;
}

// The last path segment of a URL, without query or fragment, made safe.
std::string baseNameOfUrl(const std::string& url) {
    auto end = url.find_first_of("?#");
    std::string path = url.substr(0, end);
    const auto scheme = path.find("://");
    // Removes scheme and host first, so that a URL without a path gives the fallback and not the
    // host's name. A path of /a/b.tar/?x=1 gives b.tar.
    if(scheme != std::string::npos) {
        const auto slash = path.find('/', scheme + 3);
        path = slash == std::string::npos ? "" : path.substr(slash);
    }
    while(!path.empty() && path.back() == '/') path.pop_back();
    const auto last = path.find_last_of('/');
    return safeName(last == std::string::npos ? path : path.substr(last + 1), "model");
}

// Scheme, host and port in lower case, since the first two ignore case. The comparison is textual:
// a default port written out counts as another origin than the same host without it, and such a
// link is fetched without the key.
std::string originOf(const std::string& url) {
    const auto scheme = url.find("://");
    if(scheme == std::string::npos) return "";
    const auto slash = url.find_first_of("/?#", scheme + 3);
    std::string origin = url.substr(0, slash);
    std::transform(origin.begin(), origin.end(), origin.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return origin;
}

// A request no redirect may take elsewhere (it could carry the key) and that a stalled peer cannot hold for ever.
HttpRequest zooRequest(const std::string& url) {
    HttpRequest request;
    request.url = url;
    // Limits silence, not total time, so a large file may take as long as data keeps coming; the
    // zoo query adds a total limit of its own.
    request.stallSeconds = 30;
    request.failOnHttpError = true;
    return request;
}

// Runs the request; errors name the URL, never a header (the key is in one). Only a 200 answer carries what was
// asked for: the body of a redirect (which is not followed), of "no content" or of a partial answer is refused.
void perform(const HttpRequest& request, const char* what) {
    // The text in `what` completes "Cannot ... at", so callers pass a verb phrase such as "query
    // the model zoo".
    const auto result = httpLibrary().perform(request);
    if(!result.transferred) {
        std::string detail = result.error;
        if(result.status != 0) detail += " (HTTP " + std::to_string(result.status) + ")";
        throw std::runtime_error(std::string("Cannot ") + what + " at '" + request.url + "': " + detail);
    }
    if(result.status != 200) {
        throw std::runtime_error(std::string("Cannot ") + what + " at '" + request.url + "': the answer was HTTP " + std::to_string(result.status)
                                 + ", not 200");
    }
}

// Connects a request's receive callback to a file. It does not own the file, which has to outlive
// the transfer.
struct FileSink {
    NewFile* file;
    std::uint64_t written = 0;
    bool append(const char* data, std::size_t size) {
        written += size;
        // Counted before writing, so the chunk that crosses the limit is refused whole.
        if(written > MAX_DOWNLOAD) return false;
        // The exception is turned into a refusal here, so it does not travel through the HTTP
        // library that calls back; perform then reports the failed transfer.
        try {
            file->write(data, size);
        } catch(const std::runtime_error&) {
            return false;
        }
        return true;
    }
};

// Goes to standard error, which leaves standard output to the program. The format "none" matches
// neither branch and prints nothing.
void progress(const std::string& format, const std::string& event, const std::string& name) {
    if(format == "pretty") {
        std::cerr << (event == "start" ? "Downloading " : "Downloaded ") << name << std::endl;
    } else if(format == "json") {
        std::cerr << nlohmann::json{{"event", event}, {"file", name}}.dump() << std::endl;
    }
}

// Serves as both the request body and the source of the cache key, so adding or renaming a field
// here gives every model a new cache folder. globalMetadataEntryName is not part of it:
// descriptions that differ in that field alone share an entry.
nlohmann::json descriptionJson(const NNModelDescription& d) {
    return {{"model", d.model},
            {"platform", d.platform},
            {"optimization_level", d.optimizationLevel},
            {"compression_level", d.compressionLevel},
            {"snpe_version", d.snpeVersion},
            {"model_precision_type", d.modelPrecisionType}};
}

// SHA-256 of `text`, as 64 hexadecimal digits.
std::string sha256Hex(const std::string& text) {
    sha256_ctx context;
    sha256_init(&context);
    sha256_update(&context, text.size(), reinterpret_cast<const std::uint8_t*>(text.data()));
    std::array<std::uint8_t, SHA256_DIGEST_SIZE> digest{};
    sha256_digest(&context, digest.size(), digest.data());
    static constexpr char HEX[] = "0123456789abcdef";
    std::string hex;
    for(const auto byte : digest) {
        // High half first: the byte 0xA7 gives 'a' (10), then '7'.
        hex += HEX[byte >> 4];
        hex += HEX[byte & 15];
    }
    return hex;
}

// The model's name for a reader, then a hash of the whole description: two descriptions share an entry only when
// every field is the same (the fields joined by a separator collided: ("a_b", "c") and ("a", "b_c")).
std::string cacheKeyOf(const NNModelDescription& d) {
    // The prefix is only for readers; "a/b" and "a:b" both become "a_b" and differ in the hash.
    // The key is at most 48 + 1 + 64 = 113 characters long.
    std::string prefix = safeName(d.model, "model");
    if(prefix.size() > 48) prefix.resize(48);
    // The JSON object keeps its keys sorted, so equal descriptions give equal text. dump() throws
    // for strings that are not valid UTF-8.
    return prefix + "-" + sha256Hex(descriptionJson(d).dump());
}

// A cached model is a folder with a complete-marker listing its files.
std::filesystem::path cachedResult(const std::filesystem::path& folder) {
    // An empty path means "not cached": a missing or unreadable marker, or a missing file, leads
    // to a new download and not to an error.
    std::error_code error;
    // symlink_status does not follow links, so a symbolic link in the marker's place counts as a
    // miss.
    if(!std::filesystem::is_regular_file(std::filesystem::symlink_status(folder / ".complete", error))) return {};
    std::string listing;
    try {
        listing = readRegularTextFile(folder / ".complete", MAX_ANSWER, "Cannot read the model cache's marker");
    } catch(const std::runtime_error&) {
        return {};
    }
    std::vector<std::string> files;
    std::istringstream marker(listing);
    for(std::string line; std::getline(marker, line);) {
        // Names are made safe again on reading, so a line "../x" becomes ".._x" and stays inside
        // the folder. Names written by getModelFromZoo pass unchanged.
        if(!line.empty()) files.push_back(safeName(line, "model"));
    }
    for(const auto& file : files) {
        if(!std::filesystem::is_regular_file(std::filesystem::symlink_status(folder / file, error))) return {};
    }
    // The same rule as at the end of getModelFromZoo, so a cached and a fresh model give the same
    // path.
    return files.size() == 1 ? folder / files.front() : folder;
}

// The cache folder, absolute (a later chdir must not change what a returned path names).
std::filesystem::path resolveCache(const std::filesystem::path& cacheDirectory) {
    // The caller's folder wins over the environment variable, and that over the default in the
    // settings.
    std::filesystem::path folder = cacheDirectory;
    if(folder.empty()) folder = environment("VANTREL_ZOO_CACHE_PATH");
    if(folder.empty()) folder = modelzoo::getDefaultCachePath();
    if(folder.empty()) {
        throw std::runtime_error(
            "No folder for the model cache: set XDG_CACHE_HOME or HOME (or XDG_RUNTIME_DIR), set VANTREL_ZOO_CACHE_PATH, "
            "or pass cacheDirectory");
    }
    return std::filesystem::absolute(folder);
}

// The folder of one cached model, checked as its owner would: the cache folder is one no other account may change
// (made private when missing), and an entry is a private folder of this user's (made so when `create`). An entry
// another account made, or that is open to others, is refused rather than used or changed.
std::filesystem::path cacheEntry(const std::filesystem::path& cache, const std::string& key, bool create) {
    std::error_code error;
    const bool exists = std::filesystem::exists(std::filesystem::symlink_status(cache, error));
    // Both checks return the reason for a refusal, or an empty string when the folder will do. An
    // existing folder is only examined; a missing one is made private if `create` is set.
    const std::string cacheReason = exists ? checkParentFolder(cache) : checkPrivateFolder(cache, create);
    if(!cacheReason.empty() && (exists || create)) throw std::runtime_error("Cannot use the model cache '" + cache.string() + "': it " + cacheReason);
    const auto entry = cache / key;
    // A lookup in a cache that does not exist yet is no error: the returned path names nothing,
    // and cachedResult reports a miss.
    if(!exists && !create) return entry;
    const std::string reason = checkPrivateFolder(entry, create);
    // Compares with the exact text checkPrivateFolder returns. If that wording changes, a plain
    // cache miss on lookup becomes an exception.
    if(!reason.empty() && (create || reason != "does not exist")) {
        throw std::runtime_error("Cannot use the model cache entry '" + entry.string() + "': it " + reason + "; remove it or choose another cache folder");
    }
    return entry;
}

void checkProgressFormat(const std::string& format) {
    if(format != "none" && format != "pretty" && format != "json") {
        throw std::invalid_argument("Unknown progress format '" + format + "' (use \"none\", \"pretty\" or \"json\")");
    }
}

std::string yamlString(const YAML::Node& node, const char* key) {
    const auto value = node[key];
    // A missing key and an explicit null both read as empty, the form in which saveToYamlFile
    // leaves a field out.
    if(!value || value.IsNull()) return "";
    if(!value.IsScalar()) throw std::runtime_error(std::string("Model description field '") + key + "' must be a string");
    // Gives the scalar as it was written: an unquoted 2.10 stays "2.10" and does not turn into the
    // number 2.1.
    return value.as<std::string>();
}

}  // namespace model_zoo_detail

NNModelDescription NNModelDescription::fromYamlFile(const std::filesystem::path& yamlPath, const std::filesystem::path& modelsPath) {
    using namespace model_zoo_detail;
    std::filesystem::path path = yamlPath;
    // Only a plain name is looked up in the models folder: "net" becomes net.yaml there, while
    // "./net" has a parent path and is used exactly as given.
    const bool bare = !yamlPath.is_absolute() && !yamlPath.has_parent_path();
    if(bare) {
        // += appends and does not replace an extension, so "net.v2" becomes "net.v2.yaml".
        if(path.extension() != ".yaml" && path.extension() != ".yml") path += ".yaml";
        std::filesystem::path folder = modelsPath;
        if(folder.empty()) folder = environment("VANTREL_ZOO_MODELS_PATH");
        if(folder.empty()) folder = modelzoo::getDefaultModelsPath();
        path = folder / path;
    }
    if(!std::filesystem::is_regular_file(path)) throw std::runtime_error("Model description file '" + path.string() + "' does not exist");
    try {
        const auto root = YAML::Load(readRegularTextFile(path, MAX_DOCUMENT_FILE_BYTES, "Cannot read model description file"));
        if(!root.IsMap()) throw std::runtime_error("Model description file '" + path.string() + "' is not a YAML mapping");
        NNModelDescription description;
        description.model = yamlString(root, "model");
        description.platform = yamlString(root, "platform");
        description.optimizationLevel = yamlString(root, "optimization_level");
        description.compressionLevel = yamlString(root, "compression_level");
        description.snpeVersion = yamlString(root, "snpe_version");
        description.modelPrecisionType = yamlString(root, "model_precision_type");
        description.globalMetadataEntryName = yamlString(root, "global_metadata_entry_name");
        return description;
    } catch(const YAML::Exception& e) {
        throw std::runtime_error("Cannot read model description file '" + path.string() + "': " + e.what());
    }
}

void NNModelDescription::saveToYamlFile(const std::filesystem::path& yamlPath) const {
    YAML::Emitter out;
    out << YAML::BeginMap;
    // These keys have to match those in fromYamlFile, or a saved field is lost on reading.
    const std::pair<const char*, const std::string*> fields[] = {{"model", &model},
                                                                 {"platform", &platform},
                                                                 {"optimization_level", &optimizationLevel},
                                                                 {"compression_level", &compressionLevel},
                                                                 {"snpe_version", &snpeVersion},
                                                                 {"model_precision_type", &modelPrecisionType},
                                                                 {"global_metadata_entry_name", &globalMetadataEntryName}};
    for(const auto& [key, value] : fields) {
        // Quoted so that each value reads back as text: a bare null would come back as an empty
        // field. Empty fields are left out, which yamlString reads as empty again.
        if(!value->empty()) out << YAML::Key << key << YAML::Value << YAML::DoubleQuoted << *value;
    }
    out << YAML::EndMap;
    writeNewFile(yamlPath, std::string(out.c_str()) + "\n", NewFilePlacement::Replace, "Cannot write model description file");
}

// The least a zoo query needs; the other fields may stay empty and are sent that way.
bool NNModelDescription::check() const { return !model.empty() && !platform.empty(); }

std::string NNModelDescription::toString() const {
    return "NNModelDescription [\n  model: " + model + "\n  platform: " + platform + "\n  optimizationLevel: " + optimizationLevel
           + "\n  compressionLevel: " + compressionLevel + "\n  snpeVersion: " + snpeVersion + "\n  modelPrecisionType: " + modelPrecisionType
           + "\n  globalMetadataEntryName: " + globalMetadataEntryName + "\n]";
}

std::string SlugComponents::merge() const {
    std::string slug = teamName.empty() ? modelSlug : teamName + "/" + modelSlug;
    // A reference without a variant keeps the empty place: team t, model m and reference r give
    // "t/m::r", which split() takes apart into the same fields.
    if(!modelVariantSlug.empty() || !modelRef.empty()) slug += ":" + modelVariantSlug;
    if(!modelRef.empty()) slug += ":" + modelRef;
    return slug;
}

// Cuts at the first slash, then at the first two colons: "t/m:v:r" gives t, m, v and r. Missing
// parts stay empty, and further colons stay in the reference.
SlugComponents SlugComponents::split(const std::string& slug) {
    SlugComponents parts;
    std::string rest = slug;
    const auto slash = rest.find('/');
    if(slash != std::string::npos) {
        parts.teamName = rest.substr(0, slash);
        rest = rest.substr(slash + 1);
    }
    const auto colon = rest.find(':');
    parts.modelSlug = rest.substr(0, colon);
    if(colon != std::string::npos) {
        rest = rest.substr(colon + 1);
        const auto second = rest.find(':');
        parts.modelVariantSlug = rest.substr(0, second);
        if(second != std::string::npos) parts.modelRef = rest.substr(second + 1);
    }
    return parts;
}

// Returns the file itself when the model has one, else the folder that holds them all. Arguments
// are checked before the cache or the network is touched, and with useCached false the files are
// fetched again and replaced.
std::filesystem::path getModelFromZoo(const NNModelDescription& modelDescription,
                                      bool useCached,
                                      const std::filesystem::path& cacheDirectory,
                                      const std::string& apiKey,
                                      const std::string& progressFormat) {
    using namespace model_zoo_detail;
    checkProgressFormat(progressFormat);
    if(!modelDescription.check()) {
        throw std::invalid_argument("Model description is incomplete: model and platform are required (" + modelDescription.model + ", "
                                    + modelDescription.platform + ")");
    }
    const auto cache = resolveCache(cacheDirectory);
    const auto key = cacheKeyOf(modelDescription);
    if(useCached) {
        // Looks without creating anything, so a miss leaves no empty entry behind if the query
        // then fails.
        const auto cached = cachedResult(cacheEntry(cache, key, false));
        if(!cached.empty()) return cached;
    }

    // Read once, so the query and the origin test for the key use the same endpoint even if
    // another thread sets a new one meanwhile.
    const auto endpoint = modelzoo::getDownloadEndpoint();
    const auto apiKeyUsed = apiKey.empty() ? environment("VANTREL_ZOO_API_KEY") : apiKey;
    std::string answer;
    {
        auto query = zooRequest(endpoint);
        query.body = descriptionJson(modelDescription).dump();
        query.headers.push_back("Content-Type: application/json");
        if(!apiKeyUsed.empty()) query.headers.push_back("Authorization: Bearer " + apiKeyUsed);
        // One minute for the whole query, on top of the stall limit; the file downloads below do
        // not set this.
        query.timeoutMs = 60000;
        query.receive = [&answer](const char* data, std::size_t size) {
            // Refuses the chunk before appending it, so the answer in memory stays within
            // MAX_ANSWER.
            if(answer.size() + size > MAX_ANSWER) return false;
            answer.append(data, size);
            return true;
        };
        perform(query, "query the model zoo");
    }
    std::vector<std::string> links;
    // Bad JSON, a missing download_links and entries that are not strings throw different
    // exceptions; all become one message here.
    try {
        const auto json = parseJson(answer, "Model zoo answer");
        links = json.at("download_links").get<std::vector<std::string>>();
    } catch(const std::exception& e) {
        throw std::runtime_error(std::string("The model zoo answered with something that is not a model listing: ") + e.what());
    }
    if(links.empty()) throw std::runtime_error("The model zoo lists no files for model '" + modelDescription.model + "'");

    // The folder is created only now, once the zoo has answered with at least one link.
    const auto folder = cacheEntry(cache, key, true);
    std::vector<std::string> names;
    for(const auto& link : links) {
        const auto name = baseNameOfUrl(link);
        // Files are stored under the last part of their URL, so /a/net.bin and /b/net.bin would
        // overwrite each other. A file named .complete would pass for the marker.
        if(std::find(names.begin(), names.end(), name) != names.end() || name == ".complete") {
            throw std::runtime_error("The model zoo lists two files named '" + name + "'");
        }
        progress(progressFormat, "start", name);
        {
            // Written under a temporary name and renamed into place once complete (a failed download leaves nothing).
            NewFile file(folder / name, NewFilePlacement::Replace, "Cannot write into the model cache");
            FileSink sink{&file};
            auto fetch = zooRequest(link);
            // The key goes along only when the link has the endpoint's origin; a link to another
            // host is fetched without it.
            if(!apiKeyUsed.empty() && originOf(link) == originOf(endpoint)) fetch.headers.push_back("Authorization: Bearer " + apiKeyUsed);
            fetch.receive = [&sink](const char* data, std::size_t size) { return sink.append(data, size); };
            perform(fetch, "download a model file");
            // Reached only after perform has accepted a full answer with status 200, since it
            // throws otherwise.
            file.commit();
        }
        progress(progressFormat, "done", name);
        names.push_back(name);
    }
    std::string listing;
    // One name per line is unambiguous, because safeName has replaced any line break in a name.
    for(const auto& name : names) listing += name + "\n";
    // Written last because cachedResult takes the marker as the sign that the listed files are
    // there. A first download that fails earlier leaves no marker, so the next call fetches again.
    writeNewFile(folder / ".complete", listing, NewFilePlacement::Replace, "Cannot write into the model cache");
    return names.size() == 1 ? folder / names.front() : folder;
}

// Goes on after a model that fails: it is logged and makes the result false. A folder without
// descriptions gives true, while a missing folder or an unknown progress format throws.
bool downloadModelsFromZoo(const std::filesystem::path& path,
                           const std::filesystem::path& cacheDirectory,
                           const std::string& apiKey,
                           const std::string& progressFormat) {
    using namespace model_zoo_detail;
    checkProgressFormat(progressFormat);
    if(!std::filesystem::is_directory(path)) throw std::runtime_error("Model description folder '" + path.string() + "' does not exist");
    std::vector<std::filesystem::path> files;
    for(const auto& entry : std::filesystem::directory_iterator(path)) {
        const auto extension = entry.path().extension();
        // Looks at the folder's own files, not at subfolders, and the extension is compared with
        // case: net.YAML is passed over.
        if(entry.is_regular_file() && (extension == ".yaml" || extension == ".yml")) files.push_back(entry.path());
    }
    // directory_iterator gives no particular order; sorting makes downloads and warnings come in
    // the same order on each run.
    std::sort(files.begin(), files.end());
    bool all = true;
    for(const auto& file : files) {
        try {
            // Each path carries its folder, so fromYamlFile takes it as given and does not search
            // the models folder.
            getModelFromZoo(NNModelDescription::fromYamlFile(file), true, cacheDirectory, apiKey, progressFormat);
        } catch(const std::exception& e) {
            spdlog::warn("Model described in '{}' was not downloaded: {}", file.string(), e.what());
            all = false;
        }
    }
    return all;
}

namespace modelzoo {

// These accessors lock a mutex that is not recursive, so none of them may be called by code that
// already holds it.
void setHealthEndpoint(const std::string& endpoint) {
    using namespace model_zoo_detail;
    std::lock_guard guard(settings().mutex);
    settings().healthEndpoint = endpoint;
}
void setDownloadEndpoint(const std::string& endpoint) {
    using namespace model_zoo_detail;
    std::lock_guard guard(settings().mutex);
    settings().downloadEndpoint = endpoint;
}
void setDefaultCachePath(const std::filesystem::path& path) {
    using namespace model_zoo_detail;
    std::lock_guard guard(settings().mutex);
    // An empty path removes the default; resolveCache then throws unless the caller or the
    // environment names a folder.
    settings().cachePath = path;
}
void setDefaultModelsPath(const std::filesystem::path& path) {
    using namespace model_zoo_detail;
    std::lock_guard guard(settings().mutex);
    settings().modelsPath = path;
}
std::string getHealthEndpoint() {
    using namespace model_zoo_detail;
    std::lock_guard guard(settings().mutex);
    return settings().healthEndpoint;
}
// Returns a copy made under the lock, so the caller can use it while another thread sets a new
// value.
std::string getDownloadEndpoint() {
    using namespace model_zoo_detail;
    std::lock_guard guard(settings().mutex);
    return settings().downloadEndpoint;
}
// The name of the folder that holds this description's model inside the cache folder.
std::string cacheKey(const NNModelDescription& description) {
    return model_zoo_detail::cacheKeyOf(description);
}

std::filesystem::path getDefaultCachePath() {
    using namespace model_zoo_detail;
    std::lock_guard guard(settings().mutex);
    return settings().cachePath;
}
std::filesystem::path getDefaultModelsPath() {
    using namespace model_zoo_detail;
    std::lock_guard guard(settings().mutex);
    return settings().modelsPath;
}

}  // namespace modelzoo

}  // namespace vnt
