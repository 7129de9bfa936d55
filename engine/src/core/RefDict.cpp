#include "engine/core/RefDict.h"

#include "engine/core/RefArray.h"
#include "engine/core/Values.h"
#include "engine/platform/Log.h"

namespace engine {

RefDict* RefDict::create() { return autoreleased(new RefDict()); }

RefDict::~RefDict() { removeAll(); }

RefObject* RefDict::get(const std::string& key) const {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : entries_[it->second].second;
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
    for (const auto& e : entries_) copy->set(e.first, e.second);
    return copy;
}

void RefDict::set(const std::string& key, RefObject* value) {
    if (!value) {
        Log::error(Log::engineTag(), "RefDict: null value refused for key \"" + key + "\"");
        return;
    }
    auto it = index_.find(key);
    value->retain();
    if (it != index_.end()) {
        RefObject* old = entries_[it->second].second;
        entries_[it->second].second = value;
        old->release();
        return;
    }
    index_.emplace(key, entries_.size());
    entries_.emplace_back(key, value);
}

void RefDict::remove(const std::string& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return;
    size_t pos = it->second;
    RefObject* old = entries_[pos].second;
    index_.erase(it);
    entries_.erase(entries_.begin() + static_cast<long>(pos));
    for (size_t i = pos; i < entries_.size(); ++i) index_[entries_[i].first] = i;
    old->release();
}

void RefDict::removeAll() {
    std::vector<Entry> old;
    old.swap(entries_);
    index_.clear();
    for (auto& e : old) e.second->release();
}

}  // namespace engine
