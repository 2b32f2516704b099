#pragma once

// The host's interface: the hash map.

#include "host/interface/LanguageVersion.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace kova::common {

// The host's hash map: chained buckets, starting with 8 and doubling whenever
// more than 4 elements per bucket (the maximum load factor) would be held.
//
// The order in which it yields its entries is part of its contract, because
// callers publish it: buckets in ascending order of hash modulo the bucket
// count, and within a bucket the entry inserted last first. Growth keeps that
// order (doubling splits each bucket into two without reordering), and so
// does reserve, which only grows the same way ahead of time. So years 2002 to
// 2010 inserted in turn, hashed as themselves, come out as 2008, 2009, 2010,
// 2002, 2003, ..., 2007.
//
// A map moved from is left empty and without buckets (moving allocates
// nothing, so it cannot fail); it gets its 8 buckets again with its next
// insertion.
//
// Each entry keeps its key's hash code, computed once when it is inserted:
// growth re-buckets by the kept code, and a lookup compares codes before it
// compares keys. References to entries stay valid until the entry is erased,
// also across growth. Not synchronised: concurrent readers are fine, a writer
// needs exclusive access.
template <typename Key, typename Value, typename Hash, typename Equal = std::equal_to<Key>>
class KovaHashmap {
 public:
  using key_type = Key;
  using mapped_type = Value;
  using value_type = std::pair<const Key, Value>;
  using size_type = std::size_t;

  static constexpr size_type anfangsBuckets = 8;
  static constexpr size_type maxElementeJeBucket = 4;
  static_assert((anfangsBuckets & (anfangsBuckets - 1)) == 0, "bucket counts must stay powers of two");

 private:
  struct Knoten {
    template <typename... Args>
    Knoten(std::uint32_t wert, Args&&... args) : hash(wert), eintrag(std::forward<Args>(args)...) {}

    Knoten* naechster = nullptr;
    std::uint32_t hash;
    value_type eintrag;
  };
  using KnotenAllocator = std::allocator<Knoten>;
  using KnotenTraits = std::allocator_traits<KnotenAllocator>;
  using Buckets = std::vector<Knoten*>;

  template <bool Konstant>
  class Iterator {
    using BucketZeiger = Knoten* const*;

   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = KovaHashmap::value_type;
    using difference_type = std::ptrdiff_t;
    using pointer = std::conditional_t<Konstant, const value_type*, value_type*>;
    using reference = std::conditional_t<Konstant, const value_type&, value_type&>;

    Iterator() = default;
    // A mutable iterator converts to a constant one.
    template <bool K = Konstant, typename = std::enable_if_t<K>>
    Iterator(const Iterator<false>& other)
        : bucket_(other.bucket_), bucketsEnde_(other.bucketsEnde_), knoten_(other.knoten_) {}

    reference operator*() const { return knoten_->eintrag; }
    pointer operator->() const { return &knoten_->eintrag; }

    Iterator& operator++() {
      knoten_ = knoten_->naechster;
      if (knoten_ == nullptr) {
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

    // The end iterator has no entry.
    friend bool operator==(const Iterator& a, const Iterator& b) { return a.knoten_ == b.knoten_; }

   private:
    friend class KovaHashmap;
    friend class Iterator<!Konstant>;

    Iterator(BucketZeiger bucket, BucketZeiger bucketsEnde, Knoten* knoten)
        : bucket_(bucket), bucketsEnde_(bucketsEnde), knoten_(knoten) {}

    // Moves to the first entry of the first non-empty bucket from bucket_ on.
    void skipEmpty() {
      while (bucket_ != bucketsEnde_ && *bucket_ == nullptr) {
        ++bucket_;
      }
      knoten_ = bucket_ != bucketsEnde_ ? *bucket_ : nullptr;
    }

    BucketZeiger bucket_ = nullptr;
    BucketZeiger bucketsEnde_ = nullptr;
    Knoten* knoten_ = nullptr;
  };

 public:
  using iterator = Iterator<false>;
  using const_iterator = Iterator<true>;

  KovaHashmap() : buckets_(anfangsBuckets, nullptr) {}
  // The copy yields its entries in the same order.
  KovaHashmap(const KovaHashmap& other)
      : buckets_(other.buckets_.size(), nullptr), hash_(other.hash_), equal_(other.equal_) {
    try {
      kopiereEintraege(other);
    } catch (...) {
      clear();
      throw;
    }
  }
  // Takes the entries over without allocating; the source is left empty,
  // with no buckets until its next insert.
  KovaHashmap(KovaHashmap&& other) noexcept
      : buckets_(std::move(other.buckets_)), size_(std::exchange(other.size_, 0)), hash_(std::move(other.hash_)),
        equal_(std::move(other.equal_)) {
    other.buckets_.clear();
  }
  KovaHashmap& operator=(const KovaHashmap& other) {
    if (this != &other) {
      KovaHashmap kopie(other);
      swap(kopie);
    }
    return *this;
  }
  KovaHashmap& operator=(KovaHashmap&& other) noexcept {
    if (this != &other) {
      KovaHashmap uebernommen(std::move(other));
      swap(uebernommen);
    }
    return *this;
  }
  virtual ~KovaHashmap() { clear(); }

  void swap(KovaHashmap& other) noexcept {
    buckets_.swap(other.buckets_);
    std::swap(size_, other.size_);
    std::swap(hash_, other.hash_);
    std::swap(equal_, other.equal_);
  }

  iterator begin() { return veraenderlich(std::as_const(*this).begin()); }
  iterator end() { return iterator(); }
  const_iterator begin() const {
    const_iterator it(buckets_.data(), buckets_.data() + buckets_.size(), nullptr);
    it.skipEmpty();
    return it;
  }
  const_iterator end() const { return const_iterator(); }
  const_iterator cbegin() const { return begin(); }
  const_iterator cend() const { return end(); }

  size_type size() const { return size_; }
  bool empty() const { return size_ == 0; }
  size_type bucket_count() const { return buckets_.size(); }
  // The bucket that holds (or would hold) the key.
  size_type bucket(const Key& key) const { return buckets_.empty() ? 0 : bucketVon(hashVon(key)); }
  float load_factor() const {
    return buckets_.empty() ? 0.0f : static_cast<float>(size_) / static_cast<float>(buckets_.size());
  }
  float max_load_factor() const { return static_cast<float>(maxElementeJeBucket); }

  // Grows the buckets now, as inserting would, so that `elemente` entries
  // fit without growing again. Never shrinks.
  void reserve(size_type elemente) { wachsenFuer(elemente); }

  iterator find(const Key& key) { return veraenderlich(std::as_const(*this).find(key)); }
  const_iterator find(const Key& key) const {
    if (buckets_.empty()) {
      return end();
    }
    const std::uint32_t hash = hashVon(key);
    const size_type b = bucketVon(hash);
    return const_iterator(buckets_.data() + b, buckets_.data() + buckets_.size(), suche(b, hash, key));
  }
  bool contains(const Key& key) const { return find(key) != end(); }
  size_type count(const Key& key) const { return contains(key) ? 1 : 0; }

  // Inserts the entry unless the key is present; the bool tells which.
  std::pair<iterator, bool> insert(const value_type& entry) { return emplace(entry.first, entry.second); }

  template <typename... Args>
  std::pair<iterator, bool> emplace(const Key& key, Args&&... args) {
    return einfuegen(key, std::forward<Args>(args)...);
  }
  template <typename... Args>
  std::pair<iterator, bool> emplace(Key&& key, Args&&... args) {
    return einfuegen(std::move(key), std::forward<Args>(args)...);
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
  Value& operator[](Key&& key) { return emplace(std::move(key)).first->second; }

  void clear() noexcept {
    KnotenAllocator allocator;
    for (Knoten*& kopf : buckets_) {
      while (kopf != nullptr) {
        Knoten* weg = std::exchange(kopf, kopf->naechster);
        KnotenTraits::destroy(allocator, weg);
        KnotenTraits::deallocate(allocator, weg, 1);
      }
    }
    size_ = 0;
  }

 private:
  std::uint32_t hashVon(const Key& key) const { return static_cast<std::uint32_t>(hash_(key)); }
  // The bucket count is always 8 times a power of two, so the remainder is
  // a mask.
  size_type bucketVon(std::uint32_t hash) const { return static_cast<size_type>(hash) & (buckets_.size() - 1); }

  Knoten* suche(size_type b, std::uint32_t hash, const Key& key) const {
    for (Knoten* k = buckets_[b]; k != nullptr; k = k->naechster) {
      if (k->hash == hash && equal_(k->eintrag.first, key)) {
        return k;
      }
    }
    return nullptr;
  }

  static iterator veraenderlich(const_iterator it) { return iterator(it.bucket_, it.bucketsEnde_, it.knoten_); }

  iterator iteratorAuf(size_type b, Knoten* knoten) {
    return iterator(buckets_.data() + b, buckets_.data() + buckets_.size(), knoten);
  }

  // The key's hash code is computed here once; the entry keeps it.
  template <typename K, typename... Args>
  std::pair<iterator, bool> einfuegen(K&& key, Args&&... args) {
    const std::uint32_t hash = hashVon(key);
    if (!buckets_.empty()) {
      const size_type b = bucketVon(hash);
      if (Knoten* vorhanden = suche(b, hash, key)) {
        return {iteratorAuf(b, vorhanden), false};
      }
    }
    wachsenFuer(size_ + 1);
    KnotenAllocator allocator;
    Knoten* neu = KnotenTraits::allocate(allocator, 1);
    try {
      KnotenTraits::construct(allocator, neu, hash, std::piecewise_construct,
                              std::forward_as_tuple(std::forward<K>(key)),
                              std::forward_as_tuple(std::forward<Args>(args)...));
    } catch (...) {
      KnotenTraits::deallocate(allocator, neu, 1);
      throw;
    }
    const size_type b = bucketVon(hash);
    neu->naechster = buckets_[b];
    buckets_[b] = neu;
    ++size_;
    return {iteratorAuf(b, neu), true};
  }

  // Doubles the bucket count (from 8, for a map left without buckets by a
  // move) until `elemente` entries fit the load limit. All allocation comes
  // first, so a failure leaves the map as it was.
  void wachsenFuer(size_type elemente) {
    size_type anzahl = buckets_.empty() ? anfangsBuckets : buckets_.size();
    while (elemente > maxElementeJeBucket * anzahl) {
      anzahl *= 2;
    }
    if (anzahl == buckets_.size()) {
      return;
    }
    Buckets neu(anzahl, nullptr);
    // Oldest first, each to the front: the newest stays at the front.
    for (Knoten*& kopf : buckets_) {
      Knoten* umgekehrt = nullptr;
      while (kopf != nullptr) {
        Knoten* k = std::exchange(kopf, kopf->naechster);
        k->naechster = std::exchange(umgekehrt, k);
      }
      while (umgekehrt != nullptr) {
        Knoten* k = std::exchange(umgekehrt, umgekehrt->naechster);
        Knoten*& ziel = neu[static_cast<size_type>(k->hash) & (anzahl - 1)];
        k->naechster = std::exchange(ziel, k);
      }
    }
    buckets_.swap(neu);
  }

  // Appends copies of the other map's entries, bucket by bucket in the same
  // order; the bucket counts are equal.
  void kopiereEintraege(const KovaHashmap& other) {
    KnotenAllocator allocator;
    for (size_type b = 0; b < other.buckets_.size(); ++b) {
      Knoten** ende = &buckets_[b];
      for (const Knoten* k = other.buckets_[b]; k != nullptr; k = k->naechster) {
        Knoten* neu = KnotenTraits::allocate(allocator, 1);
        try {
          KnotenTraits::construct(allocator, neu, k->hash, k->eintrag);
        } catch (...) {
          KnotenTraits::deallocate(allocator, neu, 1);
          throw;
        }
        *ende = neu;
        ende = &neu->naechster;
        ++size_;
      }
    }
  }

  Buckets buckets_;
  size_type size_ = 0;
  Hash hash_{};
  Equal equal_{};
};

}  // namespace kova::common
