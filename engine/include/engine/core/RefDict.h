#pragma once

#include <string>
#include <unordered_map>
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
    bool has(const std::string& key) const { return index_.count(key) != 0; }
    RefArray* allKeys() const;  // autoreleased array of StringValue, in order
    std::vector<std::string> keys() const;
    RefDict* shallowCopy() const;  // autoreleased

    // A null value is refused and logged.
    void set(const std::string& key, RefObject* value);
    void remove(const std::string& key);
    void removeAll();

    std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
    std::vector<Entry>::const_iterator end() const { return entries_.end(); }

private:
    std::vector<Entry> entries_;
    std::unordered_map<std::string, size_t> index_;
};

}  // namespace engine
