#pragma once

#include <string>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/RefObject.h"

namespace engine {

class RefArray;

// String-keyed dictionary that retains its values and iterates in insertion order.
// Setting an existing key keeps its place; removing and re-adding moves it to the end.
class RefDict : public RefObject {
public:
    using Entry = std::pair<std::string, RefObject*>;

    static RefDict* create();
    ~RefDict() override;

    size_t count() const { return entries_.size(); }
    RefObject* get(const std::string& key) const;
    template <class T>
    T* getAs(const std::string& key) const { return dynamic_cast<T*>(get(key)); }
    bool has(const std::string& key) const { return find(key) != kMissing; }
    RefArray* allKeys() const;  // autoreleased array of StringValue, in order
    std::vector<std::string> keys() const;
    RefDict* shallowCopy() const;  // autoreleased

    // A null value is refused and logged. A key built for the call (a literal) is moved into
    // a new entry, not copied a second time.
    void set(const std::string& key, RefObject* value);
    void set(std::string&& key, RefObject* value);
    void set(const char* key, RefObject* value) { set(std::string(key), value); }
    // Room for this many entries (and their look-up table), for a caller that knows how many
    // it will set.
    void reserve(size_t entries);
    void remove(const std::string& key);
    void removeAll();

    std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
    std::vector<Entry>::const_iterator end() const { return entries_.end(); }

private:
    static constexpr size_t kMissing = SIZE_MAX;
    // Up to this many keys a lookup compares them in turn; beyond, a table finds them.
    static constexpr size_t kLinearLimit = 8;
    size_t find(const std::string& key) const;
    size_t find(const std::string& key, size_t hash) const;
    void index(size_t entry, size_t hash);
    void rebuildIndex();
    // The existing entry of the key, given its hash (0 while the dictionary is small), or kMissing.
    size_t replaceExisting(const std::string& key, size_t hash, RefObject* value);
    void append(std::string&& key, size_t hash, RefObject* value);

    std::vector<Entry> entries_;
    // Open addressing over entries_: entry index + 1, 0 for a free slot; empty while small.
    // No allocation per key: saves build many dictionaries of dozens of keys.
    std::vector<uint32_t> slots_;
};

}  // namespace engine
