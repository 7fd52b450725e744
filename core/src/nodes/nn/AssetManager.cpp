/*
 * Keeps assets in a map by key under one mutex that each method holds throughout, and hands them
 * out as shared pointers to const, so an asset a caller already has outlives its replacement or
 * removal.
 */
#include "vantrel/nodes/nn/AssetManager.hpp"

#include <stdexcept>

namespace vnt {

void AssetManager::add(Asset asset) {
    std::lock_guard lock(mutex);
    if(assets.count(asset.key) != 0) throw std::invalid_argument("An asset with the key '" + asset.key + "' already exists");
    // The key is copied first because the next line moves the whole asset, its key included.
    auto key = asset.key;
    assets.emplace(std::move(key), std::make_shared<const Asset>(std::move(asset)));
}

void AssetManager::set(Asset asset) {
    std::lock_guard lock(mutex);
    auto key = asset.key;
    assets[key] = std::make_shared<const Asset>(std::move(asset));
}

std::shared_ptr<const Asset> AssetManager::get(const std::string& key) const {
    std::lock_guard lock(mutex);
    auto it = assets.find(key);
    return it == assets.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<const Asset>> AssetManager::getAll() const {
    std::lock_guard lock(mutex);
    // The snapshot shares the assets without copying them; later changes to the map do not alter
    // it.
    std::vector<std::shared_ptr<const Asset>> all;
    all.reserve(assets.size());
    for(const auto& entry : assets) all.push_back(entry.second);
    return all;
}

bool AssetManager::remove(const std::string& key) {
    std::lock_guard lock(mutex);
    return assets.erase(key) != 0;
}

std::size_t AssetManager::size() const {
    std::lock_guard lock(mutex);
    return assets.size();
}

}  // namespace vnt
