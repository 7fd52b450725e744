/*
 * Stores named binary assets, each either held as bytes or tied to a file that is read on first
 * use. AssetManager maps keys to shared Asset objects under its own mutex, while an Asset guards
 * its bytes and file fields with a mutex it shares with its copies. get() hands out the stored
 * object itself, so a change made through it is seen by other holders. Where both locks are
 * needed, the manager's is taken first.
 */
#include "vantrel/pipeline/AssetManager.hpp"

#include "vantrel/core/RegularFile.hpp"

#include <fstream>
#include <stdexcept>

namespace vnt {

namespace asset_store_detail {

std::vector<std::uint8_t> readAssetFile(const std::filesystem::path& path) {
    return readRegularFile(path, MAX_DATA_FILE_BYTES, "Cannot read asset file");
}

}  // namespace asset_store_detail

Asset::Asset() : lock(std::make_shared<std::mutex>()), data(std::make_shared<std::vector<std::uint8_t>>()) {}

Asset::Asset(std::string key) : Asset() { this->key = std::move(key); }

// The bytes are duplicated but the mutex is shared with the source. Copying a file-backed asset
// reads nothing: the copy takes the path, size and flag and loads for itself later.
Asset::Asset(const Asset& other) : key(other.key), alignment(other.alignment), lock(other.lock) {
    std::lock_guard guard(*other.lock);
    data = std::make_shared<std::vector<std::uint8_t>>(*other.data);
    file = other.file;
    fileSize = other.fileSize;
    fileBacked = other.fileBacked;
}

Asset& Asset::operator=(const Asset& other) {
    // The temporary selects move assignment; if only this overload existed, the line would call
    // itself without end.
    if(this != &other) *this = Asset(other);
    return *this;
}

// Needs the lock held by the caller. On a failed read or a size mismatch fileBacked stays true, so
// the next access tries again; after success the file is not read again unless setFile() is
// called.
void Asset::materialize() const {
    if(!fileBacked) return;
    auto bytes = asset_store_detail::readAssetFile(file);
    if(bytes.size() != fileSize) {
        throw std::runtime_error("Asset file '" + file.string() + "' has " + std::to_string(bytes.size()) + " bytes, expected "
                                 + std::to_string(fileSize) + ": it changed after it was registered");
    }
    data = std::make_shared<std::vector<std::uint8_t>>(std::move(bytes));
    fileBacked = false;
}

// The reference lasts until setData() or setFile() replaces the vector; shareData() keeps the
// bytes alive beyond that.
std::vector<std::uint8_t>& Asset::getData() {
    std::lock_guard guard(*lock);
    materialize();
    return *data;
}

const std::vector<std::uint8_t>& Asset::getData() const {
    std::lock_guard guard(*lock);
    materialize();
    return *data;
}

std::shared_ptr<std::vector<std::uint8_t>> Asset::shareData() const {
    std::lock_guard guard(*lock);
    materialize();
    return data;
}

void Asset::setData(std::vector<std::uint8_t> bytes) {
    // Allocated before the lock is taken. After the swap it holds the old bytes, which are freed
    // once the lock is released, since guard is destroyed first.
    auto storage = std::make_shared<std::vector<std::uint8_t>>(std::move(bytes));
    std::lock_guard guard(*lock);
    data.swap(storage);
    fileBacked = false;
}

std::uint64_t Asset::getSize() const {
    std::lock_guard guard(*lock);
    return fileBacked ? fileSize : data->size();
}

std::string Asset::getRelativeUri() const { return "asset:" + key; }

void Asset::setFile(const std::filesystem::path& path, std::uint64_t size) {
    std::lock_guard guard(*lock);
    file = path;
    fileSize = size;
    fileBacked = true;
    data = std::make_shared<std::vector<std::uint8_t>>();
}

AssetManager::AssetManager(std::string rootPath) : rootPath(std::move(rootPath)) {}

std::uint32_t AssetManager::checkedAlignment(int alignment) {
    if(alignment < 1) throw std::invalid_argument("Asset alignment must be at least 1, got " + std::to_string(alignment));
    return static_cast<std::uint32_t>(alignment);
}

void AssetManager::add(Asset asset) {
    std::lock_guard guard(mutex);
    if(assets.count(asset.key) != 0) throw std::invalid_argument("An asset with the key '" + asset.key + "' already exists");
    auto key = asset.key;
    assets.emplace(std::move(key), std::make_shared<Asset>(std::move(asset)));
}

std::shared_ptr<Asset> AssetManager::set(Asset asset) {
    auto stored = std::make_shared<Asset>(std::move(asset));
    std::lock_guard guard(mutex);
    assets[stored->key] = stored;
    return stored;
}

std::shared_ptr<Asset> AssetManager::set(const std::string& key, Asset asset) {
    asset.key = key;
    return set(std::move(asset));
}

std::shared_ptr<Asset> AssetManager::set(const std::string& key, const std::filesystem::path& path, int alignment) {
    Asset asset(key);
    asset.alignment = checkedAlignment(alignment);
    asset.setData(asset_store_detail::readAssetFile(path));
    return set(std::move(asset));
}

std::shared_ptr<Asset> AssetManager::set(const std::string& key, const std::vector<std::uint8_t>& data, int alignment) {
    Asset asset(key);
    asset.alignment = checkedAlignment(alignment);
    asset.setData(data);
    return set(std::move(asset));
}

std::shared_ptr<Asset> AssetManager::setLazy(const std::string& key, const std::filesystem::path& path, int alignment) {
    std::error_code error;
    // The size recorded now is what getSize() reports until the file is loaded, and what the later
    // read must match.
    const auto size = std::filesystem::file_size(path, error);
    if(error) throw std::runtime_error("Cannot register asset file '" + path.string() + "': " + error.message());
    Asset asset(key);
    asset.alignment = checkedAlignment(alignment);
    asset.setFile(path, size);
    return set(std::move(asset));
}

void AssetManager::addExisting(const std::vector<std::shared_ptr<Asset>>& existing) {
    std::lock_guard guard(mutex);
    for(const auto& asset : existing) {
        // Stores the pointers themselves, skipping null ones; for a repeated key the last one
        // wins.
        if(asset) assets[asset->key] = asset;
    }
}

std::shared_ptr<Asset> AssetManager::get(const std::string& key) const {
    std::lock_guard guard(mutex);
    auto it = assets.find(key);
    return it == assets.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<Asset>> AssetManager::getAll() const {
    std::lock_guard guard(mutex);
    std::vector<std::shared_ptr<Asset>> all;
    all.reserve(assets.size());
    for(const auto& entry : assets) all.push_back(entry.second);
    return all;
}

bool AssetManager::remove(const std::string& key) {
    std::lock_guard guard(mutex);
    return assets.erase(key) != 0;
}

std::size_t AssetManager::size() const {
    std::lock_guard guard(mutex);
    return assets.size();
}

void AssetManager::setRootPath(const std::string& path) {
    std::lock_guard guard(mutex);
    rootPath = path;
}

std::string AssetManager::getRootPath() const {
    std::lock_guard guard(mutex);
    return rootPath;
}

std::uint64_t AssetManager::getSerializedSize(std::uint64_t offset) const {
    std::lock_guard guard(mutex);
    std::uint64_t end = offset;
    for(const auto& [key, asset] : assets) {
        // add() and set(Asset) do not check the alignment, so 0 is taken as 1 to avoid dividing by
        // zero.
        const std::uint64_t alignment = asset->alignment == 0 ? 1 : asset->alignment;
        // Rounds end up to the alignment, then adds the size. From offset 10, an asset of 5 bytes
        // aligned to 8 starts at 16 and ends at 21, so 11 is returned, padding included.
        // File-backed assets count at their registered size without being read.
        end = (end + alignment - 1) / alignment * alignment + asset->getSize();
    }
    return end - offset;
}

}  // namespace vnt
