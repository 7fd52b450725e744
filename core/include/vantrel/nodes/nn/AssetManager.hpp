#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace vnt {

/// A named block of bytes that a pipeline ships to its device with the nodes that use it.
struct Asset {
    Asset() = default;
    explicit Asset(std::string key) : key(std::move(key)) {}
    std::string key;
    std::vector<std::uint8_t> data;
    std::uint32_t alignment = 64;
};

/// The assets of a node or a pipeline, by key.
class AssetManager {
   public:
    AssetManager() = default;
    AssetManager(const AssetManager&) = delete;
    AssetManager& operator=(const AssetManager&) = delete;

    /// Adds an asset under its key; throws std::invalid_argument when the key is taken.
    void add(Asset asset);
    /// Adds or replaces the asset under its key.
    void set(Asset asset);
    /// The asset under `key`, or nullptr.
    std::shared_ptr<const Asset> get(const std::string& key) const;
    /// Every asset, by key order.
    std::vector<std::shared_ptr<const Asset>> getAll() const;
    bool remove(const std::string& key);
    std::size_t size() const;

   private:
    mutable std::mutex mutex;
    std::map<std::string, std::shared_ptr<const Asset>> assets;
};

}  // namespace vnt
