#pragma once

#include <string>
#include <vector>

namespace engine {

// Android's priorities, so error is 6.
enum class LogPriority { VERBOSE = 2, DEBUG = 3, INFO = 4, WARN = 5, ERROR = 6, FATAL = 7 };

struct LogLine {
    LogPriority priority;
    std::string tag;
    std::string text;
};

// The platform log sink. Lines are kept so tests can read them.
class Log {
public:
    static void write(LogPriority priority, const std::string& tag, const std::string& text);
    static void error(const std::string& tag, const std::string& text) { write(LogPriority::ERROR, tag, text); }
    static void info(const std::string& tag, const std::string& text) { write(LogPriority::INFO, tag, text); }
    // Debug lines under the engine's fixed tag.
    static void engine(const std::string& text);
    static const char* engineTag() { return "engine"; }

    static std::vector<LogLine> lines();
    static bool contains(const std::string& fragment);
    static size_t count();
    static void clear();
    static void setEcho(bool echo);  // copy lines to stderr

    // Prefix put before the path relative to Classes/ in assertion lines.
    static void setSourcePrefix(const std::string& prefix);
    static std::string sourcePrefix();
    // Writes the soft-assertion line: file (prefix + path below Classes/), function, line.
    static void softAssertFailed(const char* file, const char* function, int line, const std::string& message);

    static void resetForTests();
};

}  // namespace engine

// Writes one error line naming the file, function and line, then continues.
#define SOFT_ASSERT(cond, msg)                                                          \
    do {                                                                                \
        if (!(cond)) ::engine::Log::softAssertFailed(__FILE__, __func__, __LINE__, msg); \
    } while (0)
