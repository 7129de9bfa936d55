/*
 * Collects entries reported by running code so that a test can later ask what happened and in
 * which order. The list and its on/off switch sit at file scope, shared by whatever Journal object
 * is used. Writers append under one mutex, and readers take the same mutex and return copies, so a
 * result stays valid while other threads go on recording.
 */
#include "engine/testing/Journal.h"

#include <atomic>
#include <mutex>

namespace engine {

namespace {
std::mutex g_mutex;
std::vector<JournalEntry> g_entries;
// Atomic so that record() can turn an entry away without taking the mutex.
std::atomic<bool> g_enabled{true};
}  // namespace

std::string JournalEntry::field(const std::string& name) const {
    // When a name occurs twice, the first value wins.
    for (const auto& f : fields)
        if (f.first == name) return f.second;
    // A missing field reads the same as one stored empty; hasField() tells the two apart.
    return {};
}

bool JournalEntry::hasField(const std::string& name) const {
    for (const auto& f : fields)
        if (f.first == name) return true;
    return false;
}

Journal& Journal::shared() {
    static Journal journal;
    return journal;
}

void Journal::record(const std::string& category, const std::string& op, Fields fields) {
    if (!g_enabled.load(std::memory_order_relaxed)) return;
    std::lock_guard<std::mutex> lock(g_mutex);
    g_entries.push_back(JournalEntry{category, op, std::move(fields)});
}

std::vector<JournalEntry> Journal::entries() const {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_entries;
}

std::vector<JournalEntry> Journal::ofCategory(const std::string& category) const {
    std::lock_guard<std::mutex> lock(g_mutex);
    std::vector<JournalEntry> out;
    for (const auto& e : g_entries)
        if (e.category == category) out.push_back(e);
    return out;
}

std::vector<JournalEntry> Journal::find(const std::string& category, const std::string& op) const {
    std::lock_guard<std::mutex> lock(g_mutex);
    std::vector<JournalEntry> out;
    for (const auto& e : g_entries)
        if (e.category == category && e.op == op) out.push_back(e);
    return out;
}

size_t Journal::size() const {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_entries.size();
}

void Journal::clear() {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_entries.clear();
}

void Journal::setEnabled(bool enabled) { g_enabled.store(enabled); }
bool Journal::enabled() const { return g_enabled.load(); }

std::string Journal::dump() const {
    std::lock_guard<std::mutex> lock(g_mutex);
    std::string out;
    for (const auto& e : g_entries) {
        // An entry "audio", "playEffect" with path set to a.mp3 becomes "audio.playEffect
        // path=a.mp3".
        out += e.category + "." + e.op;
        for (const auto& f : e.fields) out += " " + f.first + "=" + f.second;
        out += "\n";
    }
    return out;
}

void Journal::resetForTests() {
    clear();
    // A test that switched recording off must not silence the next one.
    setEnabled(true);
}

}  // namespace engine
