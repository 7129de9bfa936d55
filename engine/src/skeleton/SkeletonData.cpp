#include "engine/skeleton/SkeletonData.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/skeleton/SkeletonAtlas.h"
#include "engine/testing/EngineTestEnv.h"
#include "engine/testing/Journal.h"

namespace engine {

namespace {

// The largest "time" anywhere below an animation: bone, slot, deform, event and
// draw-order timelines all key their frames with it. Walked without recursion so a
// deeply nested file cannot exhaust the stack. False when a time is not a number of 0 or more.
bool largestKeyTime(const rapidjson::Value& animation, float* out) {
    float largest = 0;
    std::vector<const rapidjson::Value*> pending{&animation};
    while (!pending.empty()) {
        const rapidjson::Value* v = pending.back();
        pending.pop_back();
        if (v->IsArray()) {
            for (const auto& e : v->GetArray()) pending.push_back(&e);
        } else if (v->IsObject()) {
            for (auto m = v->MemberBegin(); m != v->MemberEnd(); ++m) {
                if (std::strcmp(m->name.GetString(), "time") == 0 && !m->value.IsObject() && !m->value.IsArray()) {
                    if (!m->value.IsNumber() || m->value.GetDouble() < 0) return false;
                    largest = std::max(largest, static_cast<float>(m->value.GetDouble()));
                } else {
                    pending.push_back(&m->value);
                }
            }
        }
    }
    *out = largest;
    return true;
}

// What a skeleton text parses to. Battles stage the same few files again and again (each
// character through one scratch folder), so parses are kept by the whole text: the same
// bytes always parse the same, whatever path or file times they come with.
struct ParsedSkeleton {
    bool ok = false;
    std::vector<std::string> names;
    std::vector<float> durations;
};

// A bound on the texts kept; past it the next new text starts the table again.
constexpr size_t kKeptParses = 64;

struct KeptParses {
    std::mutex mutex;
    std::unordered_map<std::string, std::shared_ptr<const ParsedSkeleton>> byText;
};

KeptParses& keptParses() {
    static KeptParses* kept = [] {
        auto* k = new KeptParses();
        registerTestReset("SkeletonParses", [k] {
            std::lock_guard<std::mutex> lock(k->mutex);
            k->byText.clear();
        });
        return k;
    }();
    return *kept;
}

}  // namespace

SkeletonData* SkeletonData::load(const std::string& jsonPath, SkeletonAtlas* atlas, float scale) {
    const std::string path = Files::shared().resolve(jsonPath);
    std::string text;
    const bool read = Files::shared().readBytes(path, text);
    auto* data = new SkeletonData();
    data->path_ = path;
    data->scale_ = scale;
    const bool ok = read && data->parseKept(text);
    Journal::shared().record("skeleton", "readData", {{"path", path}, {"ok", ok ? "true" : "false"}});
    if (!ok) {
        Log::error(Log::engineTag(), read ? "skeleton file is not a skeleton: " + path : "skeleton file missing: " + path);
        data->release();
        return nullptr;
    }
    assignRetained(data->atlas_, atlas);
    return autoreleased(data);
}

SkeletonData::~SkeletonData() { safeRelease(atlas_); }

bool SkeletonData::parseKept(const std::string& text) {
    KeptParses& kept = keptParses();
    {
        std::lock_guard<std::mutex> lock(kept.mutex);
        auto it = kept.byText.find(text);
        if (it != kept.byText.end()) {
            names_ = it->second->names;
            durations_ = it->second->durations;
            return it->second->ok;
        }
    }
    auto parsed = std::make_shared<ParsedSkeleton>();
    parsed->ok = parse(text);
    parsed->names = names_;
    parsed->durations = durations_;
    std::lock_guard<std::mutex> lock(kept.mutex);
    if (kept.byText.size() >= kKeptParses) kept.byText.clear();
    kept.byText.emplace(text, parsed);
    return parsed->ok;
}

bool SkeletonData::parse(const std::string& text) {
    rapidjson::Document json;
    json.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (json.HasParseError() || !json.IsObject()) return false;
    auto animations = json.FindMember("animations");
    if (animations == json.MemberEnd()) return true;
    if (!animations->value.IsObject()) return false;
    for (auto a = animations->value.MemberBegin(); a != animations->value.MemberEnd(); ++a) {
        float duration = 0;
        if (!a->value.IsObject() || !largestKeyTime(a->value, &duration)) return false;
        names_.emplace_back(a->name.GetString(), a->name.GetStringLength());
        durations_.push_back(duration);
    }
    return true;
}

bool SkeletonData::hasAnimation(const std::string& name) const {
    return std::find(names_.begin(), names_.end(), name) != names_.end();
}

float SkeletonData::duration(const std::string& name) const {
    auto it = std::find(names_.begin(), names_.end(), name);
    return it == names_.end() ? -1.0f : durations_[static_cast<size_t>(it - names_.begin())];
}

}  // namespace engine
