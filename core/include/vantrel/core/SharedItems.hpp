#pragma once

// Containers for message fields whose items are handed out as live views
// (to Python, to other threads). Each item lives in an allocation of its own
// that a view can co-own, so a view stays valid when the field is replaced,
// cleared or grows; it then goes on showing the item it was taken from.
// Copying a container copies the items (value semantics, like a message
// copy), so two messages never share items.

#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace vnt {

/// A list of records with vector-like access whose items can be shared (see above).
template <class T>
class SharedItemVector {
    using Slots = std::vector<std::shared_ptr<T>>;

    template <class Value, class SlotIterator>
    class Iterator {
       public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = std::remove_const_t<Value>;
        using difference_type = std::ptrdiff_t;
        using pointer = Value*;
        using reference = Value&;

        Iterator() = default;
        explicit Iterator(SlotIterator it) : it_(it) {}
        template <class V, class S>
        Iterator(const Iterator<V, S>& other) : it_(other.base()) {}

        reference operator*() const { return **it_; }
        pointer operator->() const { return it_->get(); }
        reference operator[](difference_type n) const { return *it_[n]; }
        Iterator& operator++() {
            ++it_;
            return *this;
        }
        Iterator operator++(int) { return Iterator(it_++); }
        Iterator& operator--() {
            --it_;
            return *this;
        }
        Iterator operator--(int) { return Iterator(it_--); }
        Iterator& operator+=(difference_type n) {
            it_ += n;
            return *this;
        }
        Iterator& operator-=(difference_type n) {
            it_ -= n;
            return *this;
        }
        friend Iterator operator+(Iterator a, difference_type n) { return a += n; }
        friend Iterator operator+(difference_type n, Iterator a) { return a += n; }
        friend Iterator operator-(Iterator a, difference_type n) { return a -= n; }
        friend difference_type operator-(const Iterator& a, const Iterator& b) { return a.it_ - b.it_; }
        friend bool operator==(const Iterator& a, const Iterator& b) { return a.it_ == b.it_; }
        friend auto operator<=>(const Iterator& a, const Iterator& b) { return a.it_ <=> b.it_; }
        SlotIterator base() const { return it_; }

       private:
        SlotIterator it_{};
    };

   public:
    using value_type = T;
    using size_type = std::size_t;
    using reference = T&;
    using const_reference = const T&;
    using iterator = Iterator<T, typename Slots::iterator>;
    using const_iterator = Iterator<const T, typename Slots::const_iterator>;

    SharedItemVector() = default;
    SharedItemVector(std::initializer_list<T> items) { assign(items.begin(), items.end()); }
    SharedItemVector(const std::vector<T>& items) { assign(items.begin(), items.end()); }  // NOLINT: converts like a vector
    SharedItemVector(const SharedItemVector& other) { assign(other.begin(), other.end()); }
    SharedItemVector(SharedItemVector&&) noexcept = default;
    SharedItemVector& operator=(const SharedItemVector& other) {
        if(this != &other) assign(other.begin(), other.end());
        return *this;
    }
    SharedItemVector& operator=(SharedItemVector&&) noexcept = default;
    SharedItemVector& operator=(const std::vector<T>& items) {
        assign(items.begin(), items.end());
        return *this;
    }

    /// Replaces every item with new items copied from the range.
    template <class It>
    void assign(It first, It last) {
        Slots fresh;
        for(; first != last; ++first) fresh.push_back(std::make_shared<T>(*first));
        slots_.swap(fresh);
    }

    size_type size() const { return slots_.size(); }
    bool empty() const { return slots_.empty(); }
    void reserve(size_type n) { slots_.reserve(n); }
    void clear() { slots_.clear(); }

    T& operator[](size_type i) { return *slots_[i]; }
    const T& operator[](size_type i) const { return *slots_[i]; }
    T& at(size_type i) { return *slots_.at(i); }
    const T& at(size_type i) const { return *slots_.at(i); }
    T& front() { return *slots_.front(); }
    const T& front() const { return *slots_.front(); }
    T& back() { return *slots_.back(); }
    const T& back() const { return *slots_.back(); }

    iterator begin() { return iterator(slots_.begin()); }
    iterator end() { return iterator(slots_.end()); }
    const_iterator begin() const { return const_iterator(slots_.begin()); }
    const_iterator end() const { return const_iterator(slots_.end()); }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }

    void push_back(const T& item) { slots_.push_back(std::make_shared<T>(item)); }
    void push_back(T&& item) { slots_.push_back(std::make_shared<T>(std::move(item))); }
    template <class... Args>
    T& emplace_back(Args&&... args) {
        slots_.push_back(std::make_shared<T>(std::forward<Args>(args)...));
        return *slots_.back();
    }
    void pop_back() { slots_.pop_back(); }
    iterator erase(const_iterator pos) { return iterator(slots_.erase(pos.base())); }
    iterator erase(const_iterator first, const_iterator last) { return iterator(slots_.erase(first.base(), last.base())); }
    iterator insert(const_iterator pos, const T& item) { return iterator(slots_.insert(pos.base(), std::make_shared<T>(item))); }
    void resize(size_type n) {
        if(n < slots_.size()) {
            slots_.resize(n);
            return;
        }
        slots_.reserve(n);
        while(slots_.size() < n) slots_.push_back(std::make_shared<T>());
    }

    /// A handle that co-owns item `i`: it stays valid whatever happens to the list.
    std::shared_ptr<T> share(size_type i) const { return slots_.at(i); }

    /// A plain copy of the items.
    std::vector<T> toVector() const { return std::vector<T>(begin(), end()); }
    operator std::vector<T>() const { return toVector(); }  // NOLINT: reads like a vector

    friend bool operator==(const SharedItemVector& a, const SharedItemVector& b) {
        if(a.size() != b.size()) return false;
        for(size_type i = 0; i < a.size(); ++i) {
            if(!(a[i] == b[i])) return false;
        }
        return true;
    }

   private:
    Slots slots_;
};

/// An optional record whose value can be shared (see above). Assigning a value
/// to a present one assigns in place, so views see the new value; clearing
/// detaches the views, which keep the last value.
template <class T>
class SharedOptional {
   public:
    SharedOptional() = default;
    SharedOptional(std::nullopt_t) {}                                       // NOLINT: converts like an optional
    SharedOptional(const T& value) : value_(std::make_shared<T>(value)) {}  // NOLINT
    SharedOptional(const std::optional<T>& value) {                         // NOLINT
        if(value) value_ = std::make_shared<T>(*value);
    }
    SharedOptional(const SharedOptional& other) : value_(other.value_ ? std::make_shared<T>(*other.value_) : nullptr) {}
    SharedOptional(SharedOptional&&) noexcept = default;
    SharedOptional& operator=(const SharedOptional& other) {
        if(this == &other) return *this;
        if(other.value_) {
            *this = *other.value_;
        } else {
            value_.reset();
        }
        return *this;
    }
    SharedOptional& operator=(SharedOptional&&) noexcept = default;
    SharedOptional& operator=(const T& value) {
        if(value_) {
            *value_ = value;
        } else {
            value_ = std::make_shared<T>(value);
        }
        return *this;
    }
    SharedOptional& operator=(std::nullopt_t) {
        value_.reset();
        return *this;
    }
    SharedOptional& operator=(const std::optional<T>& value) {
        if(value) return *this = *value;
        value_.reset();
        return *this;
    }

    bool has_value() const { return static_cast<bool>(value_); }
    explicit operator bool() const { return has_value(); }
    T& operator*() { return *value_; }
    const T& operator*() const { return *value_; }
    T* operator->() { return value_.get(); }
    const T* operator->() const { return value_.get(); }
    T& value() {
        if(!value_) throw std::bad_optional_access();
        return *value_;
    }
    const T& value() const {
        if(!value_) throw std::bad_optional_access();
        return *value_;
    }
    void reset() { value_.reset(); }

    /// A handle that co-owns the value (empty when there is none).
    std::shared_ptr<T> share() const { return value_; }
    /// A plain copy.
    std::optional<T> toOptional() const { return value_ ? std::optional<T>(*value_) : std::nullopt; }
    operator std::optional<T>() const { return toOptional(); }  // NOLINT: reads like an optional

   private:
    std::shared_ptr<T> value_;
};

}  // namespace vnt
