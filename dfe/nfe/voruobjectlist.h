#pragma once
// The owning object list of the document models: items live on the heap,
// are freed with the list, and copying the list copies every item deeply.
#include "platform/rtl/exception.h"

#include <QString>
#include <memory>
#include <vector>

namespace nfe {

class EListError : public Exception {
public:
  using Exception::Exception;
};

template <class T> class TVORuObjectList {
public:
  TVORuObjectList() = default;
  TVORuObjectList(const TVORuObjectList &o) { Assign(o); }
  TVORuObjectList &operator=(const TVORuObjectList &o) {
    if (this != &o) Assign(o);
    return *this;
  }
  TVORuObjectList(TVORuObjectList &&) noexcept = default;
  TVORuObjectList &operator=(TVORuObjectList &&) noexcept = default;

  // A new item with its defaults, appended.
  T &New() {
    items_.push_back(std::make_unique<T>());
    return *items_.back();
  }
  T &Add() { return New(); }
  T &Items(int index) { return *items_.at(check(index)); }
  const T &Items(int index) const { return *items_.at(check(index)); }
  // Replacing an item copies the given one into the item at that place.
  void SetItems(int index, const T &value) { Items(index) = value; }
  T &operator[](int index) { return Items(index); }
  const T &operator[](int index) const { return Items(index); }
  int Count() const { return int(items_.size()); }
  void Clear() { items_.clear(); }
  void Delete(int index) { items_.erase(items_.begin() + check(index)); }
  void Assign(const TVORuObjectList &Source) {
    if (this == &Source) return;
    Clear();
    items_.reserve(Source.items_.size());
    for (const auto &item : Source.items_)
      New() = *item;
  }

  bool operator==(const TVORuObjectList &o) const {
    if (items_.size() != o.items_.size()) return false;
    for (std::size_t i = 0; i < items_.size(); ++i)
      if (!(*items_[i] == *o.items_[i])) return false;
    return true;
  }

  // Range-for over the items themselves.
  template <class It, class V> struct Iter {
    It it;
    V &operator*() const { return **it; }
    Iter &operator++() {
      ++it;
      return *this;
    }
    bool operator!=(const Iter &o) const { return it != o.it; }
  };
  auto begin() { return Iter<typename Storage::iterator, T>{items_.begin()}; }
  auto end() { return Iter<typename Storage::iterator, T>{items_.end()}; }
  auto begin() const { return Iter<typename Storage::const_iterator, const T>{items_.begin()}; }
  auto end() const { return Iter<typename Storage::const_iterator, const T>{items_.end()}; }

private:
  using Storage = std::vector<std::unique_ptr<T>>;
  std::size_t check(int index) const {
    if (index < 0 || index >= Count()) throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
    return std::size_t(index);
  }
  Storage items_;
};

} // namespace nfe
