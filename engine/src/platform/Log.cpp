/*
 * Keeps log lines in a process-wide list guarded by one mutex, can echo them to stderr, and lets
 * callers search, count or copy what was logged. engine() and softAssertFailed() build their text
 * and hand it to write(), the one place that appends. Whatever touches the shared state takes the
 * mutex itself, and the mutex is not recursive, so code that already holds it must not call back
 * into this class.
 */
#include "engine/platform/Log.h"

#include <cstdio>
#include <cstring>
#include <mutex>

namespace engine {

namespace {
std::mutex g_mutex;
std::vector<LogLine> g_lines;
bool g_echo = false;
std::string g_prefix = "jni/../../Classes/";
const size_t kMaxLines = 100000;  // a long host run must not grow without bound
}  // namespace

void Log::write(LogPriority priority, const std::string& tag, const std::string& text) {
    std::lock_guard<std::mutex> lock(g_mutex);
    // At 100000 lines the oldest 50000 go in one erase, so the costly shift of the vector is rare.
    // After the push the count is 50001, so count() can fall between two calls.
    if (g_lines.size() >= kMaxLines) g_lines.erase(g_lines.begin(), g_lines.begin() + kMaxLines / 2);
    g_lines.push_back(LogLine{priority, tag, text});
    if (g_echo) std::fprintf(stderr, "%d/%s: %s\n", static_cast<int>(priority), tag.c_str(), text.c_str());
}

void Log::engine(const std::string& text) { write(LogPriority::DEBUG, engineTag(), text); }

std::vector<LogLine> Log::lines() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_lines;
}

bool Log::contains(const std::string& fragment) {
    std::lock_guard<std::mutex> lock(g_mutex);
    for (const auto& l : g_lines)
        if (l.text.find(fragment) != std::string::npos || l.tag.find(fragment) != std::string::npos) return true;
    return false;
}

size_t Log::count() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_lines.size();
}

void Log::clear() {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_lines.clear();
}

void Log::setEcho(bool echo) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_echo = echo;
}

void Log::setSourcePrefix(const std::string& prefix) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_prefix = prefix;
}

std::string Log::sourcePrefix() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_prefix;
}

void Log::softAssertFailed(const char* file, const char* function, int line, const std::string& message) {
    std::string path = file ? file : "";
    // The last "Classes/" wins: "jni/../../Classes/ui/Foo.cpp" becomes "ui/Foo.cpp", then "ui/Foo"
    // below. Without that folder only the bare file name stays.
    size_t at = path.rfind("Classes/");
    if (at != std::string::npos) {
        path = path.substr(at + std::strlen("Classes/"));
    } else {
        size_t slash = path.rfind('/');
        if (slash != std::string::npos) path = path.substr(slash + 1);
    }
    // Drop the extension so lines read "jni/../../Classes/TestBattleLayer".
    size_t dot = path.rfind('.');
    if (dot != std::string::npos) path = path.substr(0, dot);
    // sourcePrefix() locks and unlocks before write() locks again, which is why this function
    // holds no lock of its own.
    std::string text = "Assert failed: " + sourcePrefix() + path + " function:" + (function ? function : "") +
                       " line:" + std::to_string(line) + (message.empty() ? "" : " " + message);
    write(LogPriority::ERROR, "assert", text);
}

void Log::resetForTests() {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_lines.clear();
    g_echo = false;
    g_prefix = "jni/../../Classes/";
}

}  // namespace engine
