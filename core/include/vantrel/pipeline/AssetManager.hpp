#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace vnt {

/**
 * Asset is identified with string key and can store arbitrary binary data.
 *
 * Its bytes live in a storage of their own: replacing them (setData) leaves
 * any share of the old storage intact, so readers holding one never see
 * freed memory. A file-backed asset (setFile) reads its file when its bytes
 * are first asked for. Copies get their own storage and share the lock.
 */
class Asset {
   public:
    Asset();
    explicit Asset(std::string key);
    Asset(const Asset& other);
    Asset& operator=(const Asset& other);
    Asset(Asset&&) noexcept = default;
    Asset& operator=(Asset&&) noexcept = default;

    std::string key;
    std::uint32_t alignment = 1;

    /// The storage (read from the backing file first when there is one).
    /// @throws std::runtime_error when the backing file is missing or changed size
    std::vector<std::uint8_t>& getData();
    const std::vector<std::uint8_t>& getData() const;
    /// A share of the current storage, valid however the asset changes later.
    std::shared_ptr<std::vector<std::uint8_t>> shareData() const;
    /// Replaces the storage.
    void setData(std::vector<std::uint8_t> data);
    /// Size of the bytes: the expected file size while a backing file is not read yet.
    std::uint64_t getSize() const;
    /// "asset:" followed by the key.
    std::string getRelativeUri() const;
    /**
     * Set the backing file and its expected size. The file must remain available and
     * unchanged until the asset is materialized or serialized.
     */
    void setFile(const std::filesystem::path& path, std::uint64_t size);

   private:
    void materialize() const;
    std::shared_ptr<std::mutex> lock;
    mutable std::shared_ptr<std::vector<std::uint8_t>> data;
    std::filesystem::path file;
    std::uint64_t fileSize = 0;
    mutable bool fileBacked = false;
};

/// AssetManager can store assets and serialize
class AssetManager {
   public:
    AssetManager() = default;
    explicit AssetManager(std::string rootPath);
    AssetManager(const AssetManager&) = delete;
    AssetManager& operator=(const AssetManager&) = delete;

    /// Adds an asset under its key; throws std::invalid_argument when the key is taken.
    void add(Asset asset);
    /// Stores the asset under its key (replacing one there); returns the stored asset.
    std::shared_ptr<Asset> set(Asset asset);
    /// Stores the asset under `key`.
    std::shared_ptr<Asset> set(const std::string& key, Asset asset);
    /// Stores the bytes of a file, read now. @throws std::runtime_error when it cannot be read
    std::shared_ptr<Asset> set(const std::string& key, const std::filesystem::path& path, int alignment = 64);
    /// Stores bytes. @param alignment [Optional] alignment of asset data in asset storage. Default is 64B
    std::shared_ptr<Asset> set(const std::string& key, const std::vector<std::uint8_t>& data, int alignment = 64);
    /// Stores a file-backed asset, read when first needed. @throws std::runtime_error when the file does not exist
    std::shared_ptr<Asset> setLazy(const std::string& key, const std::filesystem::path& path, int alignment = 64);
    /// Adds assets themselves (shared, not copied).
    void addExisting(const std::vector<std::shared_ptr<Asset>>& assets);
    /// The asset under `key`, or nullptr.
    std::shared_ptr<Asset> get(const std::string& key) const;
    /// Every asset, by key order.
    std::vector<std::shared_ptr<Asset>> getAll() const;
    bool remove(const std::string& key);
    std::size_t size() const;
    void setRootPath(const std::string& rootPath);
    std::string getRootPath() const;
    /// Calculates the size of the serialized data: the assets in key order,
    /// each starting at a multiple of its alignment, counted from `offset`.
    std::uint64_t getSerializedSize(std::uint64_t offset = 0) const;

   private:
    static std::uint32_t checkedAlignment(int alignment);
    mutable std::mutex mutex;
    std::string rootPath;
    std::map<std::string, std::shared_ptr<Asset>> assets;
};

}  // namespace vnt
