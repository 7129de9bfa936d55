/*
 * A dictionary from strings to reference-counted objects that keeps insertion order and owns one
 * reference to each value. The pairs live in entries_. Small dictionaries are searched by scanning
 * them; beyond kLinearLimit, or after a large enough reserve(), slots_ serves as a hash table of
 * positions in entries_. An empty slots_ means scanning, and the methods that add, replace or
 * remove entries choose their path by it.
 */
#include "engine/core/RefDict.h"

#include <functional>

#include "engine/core/RefArray.h"
#include "engine/core/Values.h"
#include "engine/platform/Log.h"

namespace engine {

RefDict* RefDict::create() { return autoreleased(new RefDict()); }

RefDict::~RefDict() { removeAll(); }

namespace {
size_t hashOf(const std::string& key) { return std::hash<std::string>{}(key); }
}  // namespace

size_t RefDict::find(const std::string& key) const {
    if (slots_.empty()) {
        for (size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].first == key) return i;
        return kMissing;
    }
    return find(key, hashOf(key));
}

size_t RefDict::find(const std::string& key, size_t hash) const {
    // The table size is a power of two, so the mask works as a modulo: with 16 slots it is 15.
    // Collisions move to the next slot and wrap around. The search ends at a free slot, which
    // exists because the table is at most half full.
    const size_t mask = slots_.size() - 1;
    for (size_t slot = hash & mask; slots_[slot] != 0; slot = (slot + 1) & mask) {
        // Slots hold the position plus one, so that 0 can mean free.
        const size_t entry = slots_[slot] - 1;
        if (entries_[entry].first == key) return entry;
    }
    return kMissing;
}

// Does not look for the key, so it must not be indexed yet, and the table needs a free slot or the
// probe would not end.
void RefDict::index(size_t entry, size_t hash) {
    const size_t mask = slots_.size() - 1;
    size_t slot = hash & mask;
    while (slots_[slot] != 0) slot = (slot + 1) & mask;
    slots_[slot] = static_cast<uint32_t>(entry + 1);
}

void RefDict::rebuildIndex() {
    // Cleared before the size check, so a dictionary that has shrunk to the limit goes back to
    // scanning.
    slots_.clear();
    if (entries_.size() <= kLinearLimit) return;
    // For 20 entries the size doubles from 16 to 32 to 64, the first that is at least 40.
    size_t size = 16;
    while (size < entries_.size() * 2) size *= 2;  // at most half full
    slots_.assign(size, 0);
    for (size_t i = 0; i < entries_.size(); ++i) index(i, hashOf(entries_[i].first));
}

RefObject* RefDict::get(const std::string& key) const {
    const size_t entry = find(key);
    return entry == kMissing ? nullptr : entries_[entry].second;
}

RefArray* RefDict::allKeys() const {
    RefArray* keys = RefArray::createWithCapacity(entries_.size());
    for (const auto& e : entries_) keys->append(StringValue::create(e.first));
    return keys;
}

std::vector<std::string> RefDict::keys() const {
    std::vector<std::string> out;
    out.reserve(entries_.size());
    for (const auto& e : entries_) out.push_back(e.first);
    return out;
}

RefDict* RefDict::shallowCopy() const {
    RefDict* copy = create();
    // Sizes the table once up front, so the copy does not rebuild it while filling.
    copy->reserve(entries_.size());
    for (const auto& e : entries_) copy->set(e.first, e.second);
    return copy;
}

size_t RefDict::replaceExisting(const std::string& key, size_t hash, RefObject* value) {
    // The hash means something only when a table exists; set() passes 0 otherwise.
    const size_t existing = slots_.empty() ? find(key) : find(key, hash);
    if (existing == kMissing) return kMissing;
    // Retained before the old value is released, so setting the object a key already holds cannot
    // free it in between.
    value->retain();
    RefObject* old = entries_[existing].second;
    entries_[existing].second = value;
    old->release();
    return existing;
}

// Hashed once, for the look-up and the new entry's slot alike.
void RefDict::set(const std::string& key, RefObject* value) {
    if (!value) {
        Log::error(Log::engineTag(), "RefDict: null value refused for key \"" + key + "\"");
        return;
    }
    const size_t hash = slots_.empty() ? 0 : hashOf(key);
    if (replaceExisting(key, hash, value) == kMissing) append(std::string(key), hash, value);
}

void RefDict::set(std::string&& key, RefObject* value) {
    if (!value) {
        Log::error(Log::engineTag(), "RefDict: null value refused for key \"" + key + "\"");
        return;
    }
    const size_t hash = slots_.empty() ? 0 : hashOf(key);
    // replaceExisting() only reads the key, so it is still intact to be moved into the new entry.
    if (replaceExisting(key, hash, value) == kMissing) append(std::move(key), hash, value);
}

void RefDict::append(std::string&& key, size_t hash, RefObject* value) {
    value->retain();
    entries_.emplace_back(std::move(key), value);
    // Keeps the table at most half full: with 32 slots the 16th entry is added in place, while the
    // 17th (34 > 32) is not and leads to a larger table once above kLinearLimit.
    if (!slots_.empty() && entries_.size() * 2 <= slots_.size()) {
        index(entries_.size() - 1, hash);
    } else if (entries_.size() > kLinearLimit) {
        rebuildIndex();
    }
}

// The table is sized for the entries announced, so filling the dictionary never rehashes
// the keys it holds (a save's records set dozens of keys each).
void RefDict::reserve(size_t entries) {
    entries_.reserve(entries);
    if (entries <= kLinearLimit) return;
    size_t size = 16;
    while (size < entries * 2) size *= 2;
    // The table only grows here; a request that the present one covers leaves it alone.
    if (size <= slots_.size()) return;
    slots_.assign(size, 0);
    for (size_t i = 0; i < entries_.size(); ++i) index(i, hashOf(entries_[i].first));
}

void RefDict::remove(const std::string& key) {
    const size_t pos = find(key);
    if (pos == kMissing) return;
    RefObject* old = entries_[pos].second;
    entries_.erase(entries_.begin() + static_cast<long>(pos));
    // Erasing moves each later entry down by one, so the positions in the table no longer match
    // and are built anew. Each removal from a large dictionary thus costs a full pass.
    rebuildIndex();
    // Released last, when entries and table agree again, since a destructor may use this
    // dictionary.
    old->release();
}

void RefDict::removeAll() {
    std::vector<Entry> old;
    // Moved out first, so destructors run by the releases below see an empty dictionary.
    old.swap(entries_);
    slots_.clear();
    for (auto& e : old) e.second->release();
}

}  // namespace engine
