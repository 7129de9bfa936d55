/*
 * Stands in for the Java side of the bridge and records what is asked of it. Tests define methods
 * by class, name and signature with a fixed answer or a handler. A lookup turns a defined method
 * into a number, which invoke() turns back into the method to record the call and find the answer.
 * install() makes a new instance the bridge's backend, so definitions and records start empty.
 */
#include "engine/testing/FakeJavaBackend.h"

#include <memory>

#include "engine/bridge/JavaBridge.h"

namespace engine {

namespace {
const size_t kMaxRecords = 100000;  // a long host run must not grow without bound

template <class T>
void keepBounded(std::vector<T>& records) {
    // At 100000 records the oldest 50000 are dropped at once, so the newest remain and the costly
    // shift happens rarely.
    if (records.size() >= kMaxRecords) records.erase(records.begin(), records.begin() + kMaxRecords / 2);
}
}  // namespace

FakeJavaBackend& FakeJavaBackend::install() {
    auto fake = std::make_shared<FakeJavaBackend>();
    JavaBridge::shared().setBackend(fake);
    return *fake;  // the bridge keeps it until the next reset or install
}

std::vector<JavaLookupRecord> FakeJavaBackend::failedLookups() const {
    std::vector<JavaLookupRecord> out;
    for (const auto& l : lookups_)
        if (!l.found) out.push_back(l);
    return out;
}

std::vector<JavaCallRecord> FakeJavaBackend::callsTo(const std::string& name) const {
    std::vector<JavaCallRecord> out;
    for (const auto& c : calls_)
        if (c.name == name) out.push_back(c);
    return out;
}

void FakeJavaBackend::define(const std::string& className, const std::string& name, const std::string& signature,
                             const JavaValue& answer) {
    // Defining the same method again replaces its answer or handler. Numbers already handed out
    // then give the new one, because invoke() searches by key each time.
    entries_[Key{className, name, signature}] = Entry{answer, nullptr};
}

void FakeJavaBackend::define(const std::string& className, const std::string& name, const std::string& signature,
                             Handler handler) {
    entries_[Key{className, name, signature}] = Entry{JavaValue(), std::move(handler)};
}

void FakeJavaBackend::remove(const std::string& className, const std::string& name, const std::string& signature) {
    // The number from an earlier lookup stays taken; calling it is still recorded but returns an
    // empty value.
    entries_.erase(Key{className, name, signature});
}

void FakeJavaBackend::addInstance(const std::string& instance, const std::string& className) {
    instances_[instance] = className;
}

// Definitions, instances and numbers are kept, so a test can clear what its preparation recorded
// and go on with the same methods.
void FakeJavaBackend::clearRecords() {
    lookups_.clear();
    calls_.clear();
}

int FakeJavaBackend::lookupStatic(const std::string& className, const std::string& name,
                                  const std::string& signature) {
    Key key{className, name, signature};
    bool found = entries_.count(key) > 0;
    keepBounded(lookups_);
    lookups_.push_back({className, "", name, signature, found});
    return found ? methodId(key, "") : 0;
}

int FakeJavaBackend::lookupInstance(const std::string& instance, const std::string& name,
                                    const std::string& signature) {
    auto it = instances_.find(instance);
    // An unknown instance is recorded with an empty class name and always fails, even if a method
    // was defined under an empty class.
    std::string className = it == instances_.end() ? "" : it->second;
    Key key{className, name, signature};
    bool found = it != instances_.end() && entries_.count(key) > 0;
    keepBounded(lookups_);
    lookups_.push_back({className, instance, name, signature, found});
    return found ? methodId(key, instance) : 0;
}

int FakeJavaBackend::methodId(const Key& key, const std::string& instance) {
    // The same method on the same instance keeps its number, while another instance gets its own,
    // so invoke() can tell which one was called.
    auto it = ids_.find({key, instance});
    if (it != ids_.end()) return it->second;
    resolved_.push_back({key, instance});
    // Taken after the push, so numbers start at 1 and 0 is left to mean not found; invoke()
    // subtracts 1 to get the position.
    int id = static_cast<int>(resolved_.size());
    ids_.emplace(std::make_pair(key, instance), id);
    return id;
}

JavaValue FakeJavaBackend::invoke(int id, const JavaArgs& args) {
    if (id <= 0 || static_cast<size_t>(id) > resolved_.size()) return JavaValue();
    const Resolved& r = resolved_[static_cast<size_t>(id) - 1];
    keepBounded(calls_);
    // Recorded before the answer is worked out, so a handler can already find its own call in the
    // records.
    calls_.push_back({std::get<0>(r.key), r.instance, std::get<1>(r.key), std::get<2>(r.key), args});
    auto it = entries_.find(r.key);
    if (it == entries_.end()) return JavaValue();  // removed since the lookup
    if (it->second.handler) return it->second.handler(args);
    return it->second.answer;
}

}  // namespace engine
