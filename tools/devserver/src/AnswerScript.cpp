/*
 * Queues scripted answers by request path and hands them out one at a time. add parses and checks
 * a whole script before it takes the lock, then appends the answers; loadFile feeds it a file's
 * text. take removes the front answer of the best matching queue, or returns nothing so that the
 * caller can answer normally. The mutex guards queues_, the only shared state.
 */
#include "AnswerScript.h"

#include "JsonText.h"
#include "PathRules.h"

#include <vector>

namespace devserver {

namespace {

constexpr int kMaxTimes = 10000;

// "xxx/hand/" keeps its trailing "/" so that it stays a prefix key.
std::string scriptKey(std::string_view key) {
    std::string normal = normalisePath(key);
    // A key that normalises to nothing stays empty, so add refuses it rather than storing a bare
    // "/" that would stand for every path.
    if (!key.empty() && key.back() == '/' && !normal.empty()) normal += '/';
    return normal;
}

}  // namespace

bool AnswerScript::add(std::string_view jsonText, std::string& error) {
    rapidjson::Document doc;
    if (!parseJson(jsonText, doc, error)) return false;
    if (!doc.IsObject()) {
        error = "a script is an object of path to answers";
        return false;
    }
    // Collected here first, so a bad entry late in the script returns before queues_ has been
    // touched.
    std::vector<std::pair<std::string, ScriptedAnswer>> parsed;
    for (auto it = doc.MemberBegin(); it != doc.MemberEnd(); ++it) {
        std::string key = scriptKey(std::string_view(it->name.GetString(), it->name.GetStringLength()));
        if (key.empty()) {
            error = "a script path must not be empty";
            return false;
        }
        const rapidjson::Value& list = it->value;
        auto addOne = [&](const rapidjson::Value& entry) {
            ScriptedAnswer answer;
            if (!ScriptedAnswer::fromJson(entry, answer, error)) {
                error = key + ": " + error;
                return false;
            }
            // The limit applies to each entry, because "times" is expanded into that many queued
            // copies below.
            if (answer.times > kMaxTimes) {
                error = key + ": \"times\" above " + std::to_string(kMaxTimes);
                return false;
            }
            parsed.emplace_back(key, answer);
            return true;
        };
        if (list.IsArray()) {
            for (const auto& entry : list.GetArray())
                if (!addOne(entry)) return false;
        } else if (!addOne(list)) {
            return false;
        }
    }
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& [key, answer] : parsed) {
        // An answer with times 3 becomes three queued answers with times 1, so take just pops one
        // and pendingCount can add up queue sizes.
        int times = answer.times;
        answer.times = 1;
        auto& queue = queues_[key];
        for (int i = 0; i < times; ++i) queue.push_back(answer);
    }
    return true;
}

bool AnswerScript::loadFile(const std::string& path, std::string& error) {
    std::string text;
    if (!readTextFile(path, text)) {
        error = "cannot read " + path;
        return false;
    }
    if (!add(text, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

std::optional<ScriptedAnswer> AnswerScript::take(std::string_view path) {
    std::string wanted = normalisePath(path);
    std::lock_guard<std::mutex> lock(mutex_);
    auto chosen = queues_.end();
    auto exact = queues_.find(wanted);
    // Drained queues stay in the map, so an exact key counts only while it holds answers; after
    // that a prefix key may serve the path.
    if (exact != queues_.end() && !exact->second.empty()) {
        chosen = exact;
    } else {
        size_t best = 0;
        for (auto it = queues_.begin(); it != queues_.end(); ++it) {
            const std::string& key = it->first;
            // back() needs a non-empty key, which add guarantees by refusing empty ones.
            if (key.back() != '/' || it->second.empty()) continue;
            std::string_view prefix(key.data(), key.size() - 1);
            // The longest key wins: for "xxx/hand/a", "xxx/hand/" (9 characters) beats "xxx/" (4).
            if (pathHasPrefix(wanted, prefix) && key.size() > best) {
                best = key.size();
                chosen = it;
            }
        }
    }
    if (chosen == queues_.end()) return std::nullopt;
    ScriptedAnswer answer = chosen->second.front();
    chosen->second.pop_front();
    return answer;
}

void AnswerScript::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    queues_.clear();
}

size_t AnswerScript::pendingCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    size_t count = 0;
    for (const auto& entry : queues_) count += entry.second.size();
    return count;
}

}  // namespace devserver
