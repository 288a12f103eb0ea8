#pragma once

// Collections of document objects: each owns its items and keeps their order;
// files refer to items by their index.

#include "mathlib/errors.h"

#include <memory>
#include <vector>

class TCollectionBase;

// Base of every item of a collection. An item knows its collection while it
// belongs to one.
class TCollectionItem {
public:
    TCollectionItem() = default;
    virtual ~TCollectionItem();
    TCollectionItem(const TCollectionItem&) = delete;
    TCollectionItem& operator=(const TCollectionItem&) = delete;

    TCollectionBase* collection() const { return collection_; }
    // Position in the collection; -1 when in none.
    int index() const;

private:
    friend class TCollectionBase;
    TCollectionBase* collection_ = nullptr;
};

class TCollectionBase {
public:
    TCollectionBase() = default;
    virtual ~TCollectionBase();
    TCollectionBase(const TCollectionBase&) = delete;
    TCollectionBase& operator=(const TCollectionBase&) = delete;

    int count() const { return static_cast<int>(items_.size()); }
    bool valid_index(int i) const { return i >= 0 && i < count(); }
    // ERangeError for an index outside 0 .. count - 1.
    TCollectionItem& item(int i) const;
    // -1 when the item is not in this collection.
    int index_of(const TCollectionItem* item) const;

    // Takes the item out and destroys it. While its destructor runs the item
    // is no longer in the collection, so it may walk the others.
    void free(int i);
    void free(TCollectionItem& item);
    // Frees every item, the last first.
    void clear();
    // Exchanges the items of the two collections: each item then belongs to
    // the other collection, in its order.
    void swap_items(TCollectionBase& other);

protected:
    TCollectionItem& append(std::unique_ptr<TCollectionItem> item);

private:
    std::vector<std::unique_ptr<TCollectionItem>> items_;
};

// A collection of items of type T (derived from TCollectionItem). T may be
// incomplete where the collection is declared.
template <class T>
class Tcollection : public TCollectionBase {
public:
    T& operator[](int i) const { return static_cast<T&>(item(i)); }
    // Appends the item and returns it.
    T& add(std::unique_ptr<T> item) { return static_cast<T&>(append(std::move(item))); }
    // The item at index, or nullptr for -1; ERangeError for any other index
    // outside the collection (references read from files).
    T* at_index(int i) const { return i == -1 ? nullptr : &(*this)[i]; }
    // The index of an item, -1 for nullptr or an item not in the collection.
    int index_of_item(const T* item) const { return item ? index_of(item) : -1; }
};
