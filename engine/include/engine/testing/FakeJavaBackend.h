#pragma once

#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/bridge/JavaBackend.h"
#include "engine/bridge/JavaValue.h"

namespace engine {

struct JavaLookupRecord {
    std::string className;  // the instance's class for instance lookups, when the instance is known
    std::string instance;
    std::string name;
    std::string signature;
    bool found;
};

struct JavaCallRecord {
    std::string className;
    std::string instance;
    std::string name;
    std::string signature;
    JavaArgs args;
};

// A registry of Java methods keyed by the exact (class, name, signature) strings, each
// with a canned answer or a handler. Lookups of anything else fail. Records every lookup
// and call with its arguments.
class FakeJavaBackend : public JavaBackend {
public:
    using Handler = std::function<JavaValue(const JavaArgs&)>;

    // A fresh registry installed as the bridge's backend.
    static FakeJavaBackend& install();

    const std::vector<JavaLookupRecord>& lookups() const { return lookups_; }
    std::vector<JavaLookupRecord> failedLookups() const;
    const std::vector<JavaCallRecord>& calls() const { return calls_; }
    // Calls of the method with this name, in order.
    std::vector<JavaCallRecord> callsTo(const std::string& name) const;

    // Void methods need no answer.
    void define(const std::string& className, const std::string& name, const std::string& signature,
                const JavaValue& answer = JavaValue());
    void define(const std::string& className, const std::string& name, const std::string& signature,
                Handler handler);
    void remove(const std::string& className, const std::string& name, const std::string& signature);
    // Makes an object of the class reachable by name; its methods are the class's entries.
    void addInstance(const std::string& instance, const std::string& className);
    void clearRecords();

    int lookupStatic(const std::string& className, const std::string& name, const std::string& signature) override;
    int lookupInstance(const std::string& instance, const std::string& name, const std::string& signature) override;
    JavaValue invoke(int id, const JavaArgs& args) override;

private:
    using Key = std::tuple<std::string, std::string, std::string>;
    struct Entry {
        JavaValue answer;
        Handler handler;
    };
    struct Resolved {
        Key key;
        std::string instance;
    };

    std::map<Key, Entry> entries_;
    std::map<std::string, std::string> instances_;
    int methodId(const Key& key, const std::string& instance);

    std::vector<Resolved> resolved_;  // method id - 1 indexes this
    std::map<std::pair<Key, std::string>, int> ids_;
    std::vector<JavaLookupRecord> lookups_;
    std::vector<JavaCallRecord> calls_;
};

}  // namespace engine
