#pragma once

#include <string>
#include <utility>
#include <vector>

namespace engine {

// One recorded call: which service, what operation, and its fields in order.
struct JournalEntry {
    std::string category;
    std::string op;
    std::vector<std::pair<std::string, std::string>> fields;

    // The value of a field, or "" when absent.
    std::string field(const std::string& name) const;
    bool hasField(const std::string& name) const;
};

// The single ordered record of what the stand-in platform was asked to do, so tests
// can assert order across services. Main-thread and worker calls are both safe.
class Journal {
public:
    using Fields = std::vector<std::pair<std::string, std::string>>;

    static Journal& shared();

    void record(const std::string& category, const std::string& op, Fields fields = {});
    std::vector<JournalEntry> entries() const;
    std::vector<JournalEntry> ofCategory(const std::string& category) const;
    // Entries of a category and operation, in order.
    std::vector<JournalEntry> find(const std::string& category, const std::string& op) const;
    size_t size() const;
    void clear();
    // Long-running hosts and benchmarks turn recording off.
    void setEnabled(bool enabled);
    bool enabled() const;
    // "category.op k=v k=v" per line, for failure messages and the demo.
    std::string dump() const;

    void resetForTests();
};

}  // namespace engine
