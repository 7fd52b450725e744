#pragma once

// A map of records whose values can be handed out as live views, the map
// counterpart of SharedItemVector (SharedItems.hpp): every value lives in an
// allocation of its own that a view can co-own, so a view stays valid when
// the map is replaced, cleared or rehashed; it then goes on showing the value
// it was taken from. Copying a map copies the values (value semantics).

#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <unordered_map>
#include <utility>

namespace vnt {

template <class Key, class T, class Hash = std::hash<Key>>
class SharedItemMap {
    using Slots = std::unordered_map<Key, std::shared_ptr<T>, Hash>;

   public:
    using key_type = Key;
    using mapped_type = T;
    using size_type = std::size_t;
    using Plain = std::unordered_map<Key, T, Hash>;

    SharedItemMap() = default;
    SharedItemMap(const Plain& values) { assign(values); }  // NOLINT: converts like a map
    SharedItemMap(const SharedItemMap& other) { copyFrom(other); }
    SharedItemMap(SharedItemMap&&) noexcept = default;
    SharedItemMap& operator=(const SharedItemMap& other) {
        if(this != &other) copyFrom(other);
        return *this;
    }
    SharedItemMap& operator=(SharedItemMap&&) noexcept = default;
    SharedItemMap& operator=(const Plain& values) {
        assign(values);
        return *this;
    }

    /// Replaces every entry with new values copied from `values`.
    void assign(const Plain& values) {
        Slots fresh;
        fresh.reserve(values.size());
        for(const auto& [key, value] : values) fresh.emplace(key, std::make_shared<T>(value));
        slots_.swap(fresh);
    }

    size_type size() const { return slots_.size(); }
    bool empty() const { return slots_.empty(); }
    void clear() { slots_.clear(); }
    size_type count(const Key& key) const { return slots_.count(key); }
    bool contains(const Key& key) const { return slots_.count(key) != 0; }
    size_type erase(const Key& key) { return slots_.erase(key); }

    /// The value under `key`, a default value inserted when there is none.
    T& operator[](const Key& key) {
        auto& slot = slots_[key];
        if(!slot) slot = std::make_shared<T>();
        return *slot;
    }
    T& at(const Key& key) { return *slots_.at(key); }
    const T& at(const Key& key) const { return *slots_.at(key); }

    /// Stores a copy of `value` under `key`, replacing the entry (views of the
    /// old value keep it).
    void insert_or_assign(const Key& key, const T& value) { slots_.insert_or_assign(key, std::make_shared<T>(value)); }

    /// A handle that co-owns the value under `key`; empty when there is none.
    std::shared_ptr<T> share(const Key& key) const {
        auto it = slots_.find(key);
        return it == slots_.end() ? nullptr : it->second;
    }

    /// The entries with shared values, for iteration (key, shared value).
    const Slots& entries() const { return slots_; }

    /// Visits every (key, value) pair.
    template <class F>
    void forEach(F&& f) const {
        for(const auto& [key, value] : slots_) f(key, static_cast<const T&>(*value));
    }
    template <class F>
    void forEach(F&& f) {
        for(auto& [key, value] : slots_) f(key, *value);
    }

    /// A plain copy.
    Plain toMap() const {
        Plain plain;
        plain.reserve(slots_.size());
        for(const auto& [key, value] : slots_) plain.emplace(key, *value);
        return plain;
    }

   private:
    void copyFrom(const SharedItemMap& other) {
        Slots fresh;
        fresh.reserve(other.slots_.size());
        for(const auto& [key, value] : other.slots_) fresh.emplace(key, std::make_shared<T>(*value));
        slots_.swap(fresh);
    }

    Slots slots_;
};

}  // namespace vnt
