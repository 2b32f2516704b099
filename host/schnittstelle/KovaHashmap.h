#pragma once

#include <cstddef>
#include <functional>
#include <iterator>
#include <list>
#include <utility>
#include <vector>

namespace kova::common {

// The host's hash map: chained buckets, starting with 8 and doubling whenever
// more than 4 elements per bucket would be held.
//
// The order in which it yields its entries is part of its contract, because
// callers publish it: buckets in ascending order of hash modulo the bucket
// count, and within a bucket the entry inserted last first. Growth keeps that
// order (doubling splits each bucket into two without reordering). So years
// 2002 to 2010 inserted in turn, hashed as themselves, come out as 2008,
// 2009, 2010, 2002, 2003, ..., 2007.
//
// A map moved from is left empty and without buckets (moving allocates
// nothing, so it cannot fail); it gets its 8 buckets again with its next
// insertion.
//
// References to entries stay valid until the entry is erased, also across
// growth. Not synchronised: concurrent readers are fine, a writer needs
// exclusive access.
template <typename Key, typename Value, typename Hash, typename Equal = std::equal_to<Key>>
class KovaHashmap {
 public:
  using key_type = Key;
  using mapped_type = Value;
  using value_type = std::pair<const Key, Value>;
  using size_type = std::size_t;

  static constexpr size_type anfangsBuckets = 8;
  static constexpr size_type maxElementeJeBucket = 4;

 private:
  using Bucket = std::list<value_type>;
  using Buckets = std::vector<Bucket>;

  template <bool Konstant>
  class Iterator {
    using BucketIter = std::conditional_t<Konstant, typename Buckets::const_iterator, typename Buckets::iterator>;
    using EntryIter = std::conditional_t<Konstant, typename Bucket::const_iterator, typename Bucket::iterator>;

   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = KovaHashmap::value_type;
    using difference_type = std::ptrdiff_t;
    using pointer = std::conditional_t<Konstant, const value_type*, value_type*>;
    using reference = std::conditional_t<Konstant, const value_type&, value_type&>;

    Iterator() = default;
    Iterator(BucketIter bucket, BucketIter bucketsEnde, EntryIter entry)
        : bucket_(bucket), bucketsEnde_(bucketsEnde), entry_(entry) {}
    // A mutable iterator converts to a constant one.
    template <bool K = Konstant, typename = std::enable_if_t<K>>
    Iterator(const Iterator<false>& other)
        : bucket_(other.bucket_), bucketsEnde_(other.bucketsEnde_), entry_(other.entry_) {}

    reference operator*() const { return *entry_; }
    pointer operator->() const { return &*entry_; }

    Iterator& operator++() {
      ++entry_;
      if (entry_ == bucket_->end()) {
        ++bucket_;
        skipEmpty();
      }
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++*this;
      return before;
    }

    // The end iterator has bucket_ == bucketsEnde_; its entry_ is not used.
    friend bool operator==(const Iterator& a, const Iterator& b) {
      if (a.bucket_ != b.bucket_) {
        return false;
      }
      return a.bucket_ == a.bucketsEnde_ || a.entry_ == b.entry_;
    }

   private:
    friend class KovaHashmap;
    friend class Iterator<!Konstant>;

    // Moves to the first entry of the first non-empty bucket from bucket_ on.
    void skipEmpty() {
      while (bucket_ != bucketsEnde_ && bucket_->empty()) {
        ++bucket_;
      }
      if (bucket_ != bucketsEnde_) {
        entry_ = bucket_->begin();
      }
    }

    BucketIter bucket_{};
    BucketIter bucketsEnde_{};
    EntryIter entry_{};
  };

 public:
  using iterator = Iterator<false>;
  using const_iterator = Iterator<true>;

  KovaHashmap() : buckets_(anfangsBuckets) {}
  KovaHashmap(const KovaHashmap&) = default;
  KovaHashmap(KovaHashmap&& other) noexcept
      : buckets_(std::exchange(other.buckets_, Buckets())), size_(std::exchange(other.size_, 0)),
        hash_(std::move(other.hash_)), equal_(std::move(other.equal_)) {}
  KovaHashmap& operator=(const KovaHashmap&) = default;
  KovaHashmap& operator=(KovaHashmap&& other) noexcept {
    if (this != &other) {
      buckets_ = std::exchange(other.buckets_, Buckets());
      size_ = std::exchange(other.size_, 0);
      hash_ = std::move(other.hash_);
      equal_ = std::move(other.equal_);
    }
    return *this;
  }
  virtual ~KovaHashmap() = default;

  iterator begin() {
    iterator it(buckets_.begin(), buckets_.end(), {});
    it.skipEmpty();
    return it;
  }
  iterator end() { return iterator(buckets_.end(), buckets_.end(), {}); }
  const_iterator begin() const {
    const_iterator it(buckets_.cbegin(), buckets_.cend(), {});
    it.skipEmpty();
    return it;
  }
  const_iterator end() const { return const_iterator(buckets_.cend(), buckets_.cend(), {}); }
  const_iterator cbegin() const { return begin(); }
  const_iterator cend() const { return end(); }

  size_type size() const { return size_; }
  bool empty() const { return size_ == 0; }
  size_type bucket_count() const { return buckets_.size(); }
  // The bucket that holds (or would hold) the key; 0 while there are none.
  size_type bucket(const Key& key) const {
    return buckets_.empty() ? 0 : static_cast<size_type>(hash_(key)) % buckets_.size();
  }

  iterator find(const Key& key) {
    if (buckets_.empty()) {
      return end();
    }
    const auto b = buckets_.begin() + static_cast<std::ptrdiff_t>(bucket(key));
    for (auto entry = b->begin(); entry != b->end(); ++entry) {
      if (equal_(entry->first, key)) {
        return iterator(b, buckets_.end(), entry);
      }
    }
    return end();
  }
  const_iterator find(const Key& key) const {
    if (buckets_.empty()) {
      return end();
    }
    const auto b = buckets_.cbegin() + static_cast<std::ptrdiff_t>(bucket(key));
    for (auto entry = b->cbegin(); entry != b->cend(); ++entry) {
      if (equal_(entry->first, key)) {
        return const_iterator(b, buckets_.cend(), entry);
      }
    }
    return end();
  }
  bool contains(const Key& key) const { return find(key) != end(); }
  size_type count(const Key& key) const { return contains(key) ? 1 : 0; }

  // Inserts the entry unless the key is present; the bool tells which.
  std::pair<iterator, bool> insert(const value_type& entry) { return emplace(entry.first, entry.second); }

  template <typename... Args>
  std::pair<iterator, bool> emplace(const Key& key, Args&&... args) {
    if (auto found = find(key); found != end()) {
      return {found, false};
    }
    wachsenFuer(size_ + 1);
    auto& b = buckets_[bucket(key)];
    b.emplace_front(std::piecewise_construct, std::forward_as_tuple(key),
                    std::forward_as_tuple(std::forward<Args>(args)...));
    ++size_;
    return {find(key), true};
  }

  // Inserts the entry, or replaces the value of a present key.
  template <typename V>
  std::pair<iterator, bool> insert_or_assign(const Key& key, V&& value) {
    if (auto found = find(key); found != end()) {
      found->second = std::forward<V>(value);
      return {found, false};
    }
    return emplace(key, std::forward<V>(value));
  }

  // The value of the key, inserting a default-constructed one if absent.
  Value& operator[](const Key& key) { return emplace(key).first->second; }

  void clear() {
    for (auto& b : buckets_) {
      b.clear();
    }
    size_ = 0;
  }

 private:
  // Doubles the bucket count until `elemente` entries fit the load limit;
  // a map moved from starts again with the first buckets.
  void wachsenFuer(size_type elemente) {
    if (buckets_.empty()) {
      buckets_ = Buckets(anfangsBuckets);
    }
    while (elemente > maxElementeJeBucket * buckets_.size()) {
      Buckets neu(buckets_.size() * 2);
      // Oldest first, each to the front: the newest stays at the front.
      for (auto& alt : buckets_) {
        while (!alt.empty()) {
          auto oldest = std::prev(alt.end());
          auto& ziel = neu[static_cast<size_type>(hash_(oldest->first)) % neu.size()];
          ziel.splice(ziel.begin(), alt, oldest);
        }
      }
      buckets_.swap(neu);
    }
  }

  Buckets buckets_;
  size_type size_ = 0;
  Hash hash_{};
  Equal equal_{};
};

}  // namespace kova::common
