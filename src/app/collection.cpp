/*
 * Implements the owning collections. Items live in a vector of unique pointers, and each item's
 * back pointer to its collection is set when it is appended and rewritten when items change
 * collections. An item finds its index by a linear search, so the index always matches its current
 * position after removals.
 */
#include "app/collection.h"

TCollectionItem::~TCollectionItem() = default;

int TCollectionItem::index() const
{
    // An item that was never appended has no collection and reports -1.
    return collection_ ? collection_->index_of(this) : -1;
}

TCollectionBase::~TCollectionBase()
{
    clear();
}

TCollectionItem& TCollectionBase::item(int i) const
{
    if (!valid_index(i))
        throw ERangeError("List index out of bounds");
    return *items_[static_cast<std::size_t>(i)];
}

int TCollectionBase::index_of(const TCollectionItem* item) const
{
    // Compares addresses, so index_of runs in time linear in the count.
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == item)
            return static_cast<int>(i);
    return -1;
}

TCollectionItem& TCollectionBase::append(std::unique_ptr<TCollectionItem> item)
{
    item->collection_ = this;
    items_.push_back(std::move(item));
    return *items_.back();
}

void TCollectionBase::free(int i)
{
    if (!valid_index(i))
        throw ERangeError("List index out of bounds");
    std::unique_ptr<TCollectionItem> gone = std::move(items_[static_cast<std::size_t>(i)]);
    items_.erase(items_.begin() + i);
    gone.reset();
}

void TCollectionBase::free(TCollectionItem& item)
{
    // An item of another collection gives index -1, which this call turns into ERangeError.
    free(index_of(&item));
}

void TCollectionBase::clear()
{
    while (!items_.empty()) {
        std::unique_ptr<TCollectionItem> gone = std::move(items_.back());
        items_.pop_back();
        gone.reset();
    }
}

void TCollectionBase::swap_items(TCollectionBase& other)
{
    // The vectors are exchanged first. Then every back pointer is rewritten, so index() searches
    // the collection that now holds the item.
    items_.swap(other.items_);
    for (auto& item : items_)
        item->collection_ = this;
    for (auto& item : other.items_)
        item->collection_ = &other;
}
