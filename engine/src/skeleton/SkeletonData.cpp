#include "engine/skeleton/SkeletonData.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cstring>

#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/skeleton/SkeletonAtlas.h"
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

}  // namespace

SkeletonData* SkeletonData::load(const std::string& jsonPath, SkeletonAtlas* atlas, float scale) {
    const std::string path = Files::shared().resolve(jsonPath);
    std::string text;
    const bool read = Files::shared().readBytes(path, text);
    auto* data = new SkeletonData();
    data->path_ = path;
    data->scale_ = scale;
    const bool ok = read && data->parse(text);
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
