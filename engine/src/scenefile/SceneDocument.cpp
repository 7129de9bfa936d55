#include "engine/scenefile/SceneDocument.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <cstring>
#include <set>

namespace engine {

namespace {

using Json = rapidjson::Value;

struct KindName {
    SceneKind kind;
    const char* name;
};
constexpr KindName kKinds[] = {
    {SceneKind::NODE, "Node"},
    {SceneKind::LAYER, "Layer"},
    {SceneKind::COLOR_LAYER, "ColorLayer"},
    {SceneKind::SPRITE, "Sprite"},
    {SceneKind::NINE_SLICE_SPRITE, "NineSliceSprite"},
    {SceneKind::TEXT_LABEL, "TextLabel"},
    {SceneKind::BITMAP_FONT_LABEL, "BitmapFontLabel"},
    {SceneKind::MENU, "Menu"},
    {SceneKind::IMAGE_MENU_ITEM, "ImageMenuItem"},
    {SceneKind::BUTTON, "Button"},
    {SceneKind::PARTICLE_EMITTER, "ParticleEmitter"},
    {SceneKind::SCROLL_VIEW, "ScrollView"},
};

constexpr unsigned bit(SceneKind k) { return 1u << static_cast<unsigned>(k); }
constexpr unsigned kAllKinds = ~0u;

// Collects the first error with the place it was found; every reader below answers false after it.
class Checker {
public:
    explicit Checker(std::string* error) : error_(error) {}
    bool fail(const std::string& where, const std::string& what) {
        if (error_ && error_->empty()) *error_ = where + ": " + what;
        return false;
    }

private:
    std::string* error_;
};

bool readNumber(const Json& v, float* out) {
    if (!v.IsNumber()) return false;
    *out = static_cast<float>(v.GetDouble());
    return true;
}

bool readInt(const Json& v, int* out) {
    if (!v.IsInt()) return false;
    *out = v.GetInt();
    return true;
}

bool readNumbers(const Json& v, size_t count, float* out) {
    if (!v.IsArray() || v.Size() != count) return false;
    for (rapidjson::SizeType i = 0; i < count; ++i)
        if (!readNumber(v[i], &out[i])) return false;
    return true;
}

bool readVec2(const Json& v, Vec2* out) {
    float f[2];
    if (!readNumbers(v, 2, f)) return false;
    *out = Vec2(f[0], f[1]);
    return true;
}

bool readSize(const Json& v, Size* out) {
    float f[2];
    if (!readNumbers(v, 2, f) || f[0] < 0 || f[1] < 0) return false;
    *out = Size(f[0], f[1]);
    return true;
}

bool readRect(const Json& v, Rect* out) {
    float f[4];
    if (!readNumbers(v, 4, f)) return false;
    *out = Rect(f[0], f[1], f[2], f[3]);
    return true;
}

bool readChannel(const Json& v, uint8_t* out) {
    if (!v.IsInt() || v.GetInt() < 0 || v.GetInt() > 255) return false;
    *out = static_cast<uint8_t>(v.GetInt());
    return true;
}

bool readRgb(const Json& v, Rgb8* out) {
    if (!v.IsArray() || v.Size() != 3) return false;
    return readChannel(v[0], &out->r) && readChannel(v[1], &out->g) && readChannel(v[2], &out->b);
}

bool readBlendFactor(const Json& v, BlendFactor* out) {
    struct FactorName {
        BlendFactor factor;
        const char* name;
    };
    static const FactorName kFactors[] = {
        {BlendFactor::ZERO, "ZERO"},
        {BlendFactor::ONE, "ONE"},
        {BlendFactor::SRC_ALPHA, "SRC_ALPHA"},
        {BlendFactor::ONE_MINUS_SRC_ALPHA, "ONE_MINUS_SRC_ALPHA"},
        {BlendFactor::DST_COLOR, "DST_COLOR"},
        {BlendFactor::ONE_MINUS_DST_COLOR, "ONE_MINUS_DST_COLOR"},
        {BlendFactor::DST_ALPHA, "DST_ALPHA"},
    };
    if (!v.IsString()) return false;
    for (const auto& f : kFactors) {
        if (std::strcmp(f.name, v.GetString()) == 0) {
            *out = f.factor;
            return true;
        }
    }
    return false;
}

bool readBlend(const Json& v, BlendFunc* out) {
    return v.IsArray() && v.Size() == 2 && readBlendFactor(v[0], &out->src) && readBlendFactor(v[1], &out->dst);
}

bool isOneOf(const Json& v, std::initializer_list<const char*> names) {
    if (!v.IsString()) return false;
    for (const char* n : names)
        if (std::strcmp(n, v.GetString()) == 0) return true;
    return false;
}

template <class T, class Reader>
bool assign(std::optional<T>& slot, const Json& v, Reader reader) {
    T value{};
    if (!reader(v, &value)) return false;
    slot = value;
    return true;
}

bool assignString(std::optional<std::string>& slot, const Json& v) {
    if (!v.IsString()) return false;
    slot = std::string(v.GetString(), v.GetStringLength());
    return true;
}

bool assignBool(std::optional<bool>& slot, const Json& v) {
    if (!v.IsBool()) return false;
    slot = v.GetBool();
    return true;
}

bool assignChoice(std::optional<std::string>& slot, const Json& v, std::initializer_list<const char*> names) {
    if (!isOneOf(v, names)) return false;
    slot = v.GetString();
    return true;
}

struct PropertyRule {
    const char* key;
    unsigned kinds;
    const char* expected;
    bool (*read)(const Json&, SceneProperties&);
};

constexpr unsigned kSprites = bit(SceneKind::SPRITE) | bit(SceneKind::NINE_SLICE_SPRITE);
constexpr unsigned kEnables = bit(SceneKind::MENU) | bit(SceneKind::IMAGE_MENU_ITEM) | bit(SceneKind::BUTTON);
constexpr unsigned kTexts = bit(SceneKind::TEXT_LABEL) | bit(SceneKind::BITMAP_FONT_LABEL);
constexpr unsigned kFonts = bit(SceneKind::TEXT_LABEL) | bit(SceneKind::BUTTON);
constexpr unsigned kFiles = kSprites | bit(SceneKind::PARTICLE_EMITTER);

const PropertyRule kRules[] = {
    {"tag", kAllKinds, "an integer", [](const Json& v, SceneProperties& p) { return assign(p.tag, v, readInt); }},
    {"position", kAllKinds, "[x, y]", [](const Json& v, SceneProperties& p) { return assign(p.position, v, readVec2); }},
    {"anchor", kAllKinds, "[x, y]", [](const Json& v, SceneProperties& p) { return assign(p.anchor, v, readVec2); }},
    {"ignoreAnchor", kAllKinds, "a boolean", [](const Json& v, SceneProperties& p) { return assignBool(p.ignoreAnchor, v); }},
    {"size", kAllKinds, "[w, h]", [](const Json& v, SceneProperties& p) { return assign(p.size, v, readSize); }},
    {"scale", kAllKinds, "a number or [sx, sy]",
     [](const Json& v, SceneProperties& p) {
         float s = 0;
         if (readNumber(v, &s)) {
             p.scale = Vec2(s, s);
             return true;
         }
         return assign(p.scale, v, readVec2);
     }},
    {"rotation", kAllKinds, "a number", [](const Json& v, SceneProperties& p) { return assign(p.rotation, v, readNumber); }},
    {"visible", kAllKinds, "a boolean", [](const Json& v, SceneProperties& p) { return assignBool(p.visible, v); }},
    {"z", kAllKinds, "an integer", [](const Json& v, SceneProperties& p) { return assign(p.z, v, readInt); }},
    {"color", kAllKinds, "[r, g, b] of 0-255", [](const Json& v, SceneProperties& p) { return assign(p.color, v, readRgb); }},
    {"opacity", kAllKinds, "an integer 0-255",
     [](const Json& v, SceneProperties& p) {
         if (!v.IsInt() || v.GetInt() < 0 || v.GetInt() > 255) return false;
         p.opacity = v.GetInt();
         return true;
     }},
    {"file", kFiles, "a string", [](const Json& v, SceneProperties& p) { return assignString(p.file, v); }},
    {"frame", kSprites, "a string", [](const Json& v, SceneProperties& p) { return assignString(p.frame, v); }},
    {"flipX", bit(SceneKind::SPRITE), "a boolean", [](const Json& v, SceneProperties& p) { return assignBool(p.flipX, v); }},
    {"flipY", bit(SceneKind::SPRITE), "a boolean", [](const Json& v, SceneProperties& p) { return assignBool(p.flipY, v); }},
    {"blend", bit(SceneKind::SPRITE), "[src, dst] blend factor names",
     [](const Json& v, SceneProperties& p) { return assign(p.blend, v, readBlend); }},
    {"insets", bit(SceneKind::NINE_SLICE_SPRITE), "[x, y, w, h]",
     [](const Json& v, SceneProperties& p) { return assign(p.insets, v, readRect); }},
    {"preferredSize", bit(SceneKind::NINE_SLICE_SPRITE) | bit(SceneKind::BUTTON), "[w, h]",
     [](const Json& v, SceneProperties& p) { return assign(p.preferredSize, v, readSize); }},
    {"text", kTexts, "a string", [](const Json& v, SceneProperties& p) { return assignString(p.text, v); }},
    {"font", kFonts, "a string", [](const Json& v, SceneProperties& p) { return assignString(p.font, v); }},
    {"fontSize", kFonts, "a number 0 or more",
     [](const Json& v, SceneProperties& p) {
         float f = 0;
         if (!readNumber(v, &f) || f < 0) return false;
         p.fontSize = f;
         return true;
     }},
    {"dimensions", bit(SceneKind::TEXT_LABEL), "[w, h]",
     [](const Json& v, SceneProperties& p) { return assign(p.dimensions, v, readSize); }},
    {"hAlign", bit(SceneKind::TEXT_LABEL), "\"left\", \"center\" or \"right\"",
     [](const Json& v, SceneProperties& p) { return assignChoice(p.hAlign, v, {"left", "center", "right"}); }},
    {"vAlign", bit(SceneKind::TEXT_LABEL), "\"top\", \"center\" or \"bottom\"",
     [](const Json& v, SceneProperties& p) { return assignChoice(p.vAlign, v, {"top", "center", "bottom"}); }},
    {"fontFile", bit(SceneKind::BITMAP_FONT_LABEL), "a string",
     [](const Json& v, SceneProperties& p) { return assignString(p.fontFile, v); }},
    {"enabled", kEnables, "a boolean", [](const Json& v, SceneProperties& p) { return assignBool(p.enabled, v); }},
    {"normal", bit(SceneKind::IMAGE_MENU_ITEM), "a string",
     [](const Json& v, SceneProperties& p) { return assignString(p.normal, v); }},
    {"selected", bit(SceneKind::IMAGE_MENU_ITEM), "a string",
     [](const Json& v, SceneProperties& p) { return assignString(p.selected, v); }},
    {"disabled", bit(SceneKind::IMAGE_MENU_ITEM), "a string",
     [](const Json& v, SceneProperties& p) { return assignString(p.disabled, v); }},
    {"title", bit(SceneKind::BUTTON), "a string", [](const Json& v, SceneProperties& p) { return assignString(p.title, v); }},
    {"titleColor", bit(SceneKind::BUTTON), "[r, g, b] of 0-255",
     [](const Json& v, SceneProperties& p) { return assign(p.titleColor, v, readRgb); }},
    {"background", bit(SceneKind::BUTTON), "a string",
     [](const Json& v, SceneProperties& p) { return assignString(p.background, v); }},
    {"backgroundHighlighted", bit(SceneKind::BUTTON), "a string",
     [](const Json& v, SceneProperties& p) { return assignString(p.backgroundHighlighted, v); }},
    {"backgroundDisabled", bit(SceneKind::BUTTON), "a string",
     [](const Json& v, SceneProperties& p) { return assignString(p.backgroundDisabled, v); }},
    {"backgroundSelected", bit(SceneKind::BUTTON), "a string",
     [](const Json& v, SceneProperties& p) { return assignString(p.backgroundSelected, v); }},
    {"zoomOnTouchDown", bit(SceneKind::BUTTON), "a boolean",
     [](const Json& v, SceneProperties& p) { return assignBool(p.zoomOnTouchDown, v); }},
    {"viewSize", bit(SceneKind::SCROLL_VIEW), "[w, h]",
     [](const Json& v, SceneProperties& p) { return assign(p.viewSize, v, readSize); }},
    {"contentSize", bit(SceneKind::SCROLL_VIEW), "[w, h]",
     [](const Json& v, SceneProperties& p) { return assign(p.contentSize, v, readSize); }},
    {"direction", bit(SceneKind::SCROLL_VIEW), "\"horizontal\", \"vertical\" or \"both\"",
     [](const Json& v, SceneProperties& p) { return assignChoice(p.direction, v, {"horizontal", "vertical", "both"}); }},
};

const PropertyRule* findRule(const char* key) {
    for (const auto& r : kRules)
        if (std::strcmp(r.key, key) == 0) return &r;
    return nullptr;
}

bool readTarget(const Json& obj, SceneTarget* out, Checker& check, const std::string& where) {
    auto it = obj.FindMember("target");
    if (it == obj.MemberEnd()) return true;
    if (isOneOf(it->value, {"owner"})) {
        *out = SceneTarget::OWNER;
        return true;
    }
    if (isOneOf(it->value, {"root"})) {
        *out = SceneTarget::ROOT;
        return true;
    }
    return check.fail(where + ".target", "must be \"owner\" or \"root\"");
}

bool onlyKeys(const Json& obj, std::initializer_list<const char*> keys, Checker& check, const std::string& where) {
    for (auto m = obj.MemberBegin(); m != obj.MemberEnd(); ++m) {
        bool known = false;
        for (const char* k : keys) known = known || std::strcmp(k, m->name.GetString()) == 0;
        if (!known) return check.fail(where, std::string("unknown key \"") + m->name.GetString() + "\"");
    }
    return true;
}

bool readNonEmptyString(const Json& obj, const char* key, std::string* out, Checker& check, const std::string& where) {
    auto it = obj.FindMember(key);
    if (it == obj.MemberEnd() || !it->value.IsString() || it->value.GetStringLength() == 0)
        return check.fail(where + "." + key, "must be a non-empty string");
    *out = it->value.GetString();
    return true;
}

bool readMember(const Json& v, SceneMember* out, Checker& check, const std::string& where) {
    if (!v.IsObject()) return check.fail(where, "must be an object");
    return onlyKeys(v, {"target", "name"}, check, where) && readTarget(v, &out->target, check, where) &&
           readNonEmptyString(v, "name", &out->name, check, where);
}

bool readSelector(const Json& v, SceneSelector* out, Checker& check, const std::string& where) {
    if (!v.IsObject()) return check.fail(where, "must be an object");
    if (!onlyKeys(v, {"target", "name", "kind", "events"}, check, where) || !readTarget(v, &out->target, check, where) ||
        !readNonEmptyString(v, "name", &out->name, check, where))
        return false;
    auto kind = v.FindMember("kind");
    if (kind == v.MemberEnd() || !isOneOf(kind->value, {"menu", "control"}))
        return check.fail(where + ".kind", "must be \"menu\" or \"control\"");
    out->kind = std::strcmp(kind->value.GetString(), "menu") == 0 ? SceneSelector::Kind::MENU : SceneSelector::Kind::CONTROL;
    auto events = v.FindMember("events");
    if (events == v.MemberEnd()) return true;
    if (out->kind == SceneSelector::Kind::MENU) return check.fail(where + ".events", "only control selectors take events");
    if (!events->value.IsArray() || events->value.Empty())
        return check.fail(where + ".events", "must be a non-empty array of event names");
    out->events = 0;
    for (const auto& e : events->value.GetArray()) {
        ControlEvent event;
        if (!e.IsString() || !parseControlEvent(e.GetString(), &event))
            return check.fail(where + ".events", "names an unknown control event");
        out->events |= eventBit(event);
    }
    return true;
}

bool readCustom(const Json& v, SceneNodeEntry* node, Checker& check, const std::string& where) {
    if (!v.IsObject()) return check.fail(where, "must be an object");
    for (auto m = v.MemberBegin(); m != v.MemberEnd(); ++m) {
        SceneCustomValue value;
        const Json& x = m->value;
        if (x.IsBool()) {
            value.type = SceneCustomValue::Type::BOOL;
            value.flag = x.GetBool();
        } else if (x.IsInt64()) {
            value.type = SceneCustomValue::Type::INT;
            value.integer = x.GetInt64();
        } else if (x.IsNumber()) {
            value.type = SceneCustomValue::Type::FLOAT;
            value.real = x.GetDouble();
        } else if (x.IsString()) {
            value.type = SceneCustomValue::Type::STRING;
            value.text.assign(x.GetString(), x.GetStringLength());
        } else {
            return check.fail(where + "." + m->name.GetString(), "must be a boolean, number or string");
        }
        node->custom.emplace_back(m->name.GetString(), std::move(value));
    }
    return true;
}

bool readNode(const Json& v, SceneNodeEntry* node, Checker& check, const std::string& where) {
    if (!v.IsObject()) return check.fail(where, "must be an object");
    auto base = v.FindMember("base");
    if (base == v.MemberEnd() || !base->value.IsString()) return check.fail(where + ".base", "is missing");
    bool knownKind = false;
    for (const auto& k : kKinds) {
        if (std::strcmp(k.name, base->value.GetString()) == 0) {
            node->base = k.kind;
            knownKind = true;
        }
    }
    if (!knownKind) return check.fail(where + ".base", std::string("unknown kind \"") + base->value.GetString() + "\"");

    for (auto m = v.MemberBegin(); m != v.MemberEnd(); ++m) {
        const char* key = m->name.GetString();
        const std::string at = where + "." + key;
        if (std::strcmp(key, "base") == 0) continue;
        if (std::strcmp(key, "class") == 0) {
            if (!m->value.IsString() || m->value.GetStringLength() == 0) return check.fail(at, "must be a non-empty string");
            node->className = m->value.GetString();
        } else if (std::strcmp(key, "member") == 0) {
            node->member.emplace();
            if (!readMember(m->value, &*node->member, check, at)) return false;
        } else if (std::strcmp(key, "selector") == 0) {
            node->selector.emplace();
            if (!readSelector(m->value, &*node->selector, check, at)) return false;
            bool menuKind = node->base == SceneKind::IMAGE_MENU_ITEM;
            bool controlKind = node->base == SceneKind::BUTTON;
            if ((node->selector->kind == SceneSelector::Kind::MENU && !menuKind) ||
                (node->selector->kind == SceneSelector::Kind::CONTROL && !controlKind))
                return check.fail(at, std::string("a selector of this kind cannot sit on a ") + sceneKindName(node->base));
        } else if (std::strcmp(key, "custom") == 0) {
            if (!readCustom(m->value, node, check, at)) return false;
        } else if (std::strcmp(key, "children") == 0) {
            if (!m->value.IsArray()) return check.fail(at, "must be an array");
            node->children.resize(m->value.Size());
            for (rapidjson::SizeType i = 0; i < m->value.Size(); ++i) {
                if (!readNode(m->value[i], &node->children[i], check, at + "[" + std::to_string(i) + "]")) return false;
            }
        } else {
            const PropertyRule* rule = findRule(key);
            if (!rule) return check.fail(at, "unknown key");
            if (!(rule->kinds & bit(node->base)))
                return check.fail(at, std::string("not a property of ") + sceneKindName(node->base));
            if (!rule->read(m->value, node->props)) return check.fail(at, std::string("must be ") + rule->expected);
        }
    }
    return true;
}

template <class Key>
bool readKeyTime(const Json& v, float duration, Key* key, Checker& check, const std::string& where) {
    auto t = v.FindMember("time");
    if (t == v.MemberEnd() || !readNumber(t->value, &key->time) || key->time < 0 || key->time > duration)
        return check.fail(where + ".time", "must be a number from 0 to the timeline's duration");
    return true;
}

bool readTimeline(const Json& v, SceneTimeline* tl, Checker& check, const std::string& where) {
    if (!v.IsObject()) return check.fail(where, "must be an object");
    if (!onlyKeys(v, {"name", "duration", "next", "callbacks", "sounds"}, check, where) ||
        !readNonEmptyString(v, "name", &tl->name, check, where))
        return false;
    auto d = v.FindMember("duration");
    if (d == v.MemberEnd() || !readNumber(d->value, &tl->duration) || tl->duration < 0)
        return check.fail(where + ".duration", "must be a number 0 or more");
    if (v.HasMember("next") && !readNonEmptyString(v, "next", &tl->next, check, where)) return false;

    auto callbacks = v.FindMember("callbacks");
    if (callbacks != v.MemberEnd()) {
        if (!callbacks->value.IsArray()) return check.fail(where + ".callbacks", "must be an array");
        for (rapidjson::SizeType i = 0; i < callbacks->value.Size(); ++i) {
            const Json& c = callbacks->value[i];
            const std::string at = where + ".callbacks[" + std::to_string(i) + "]";
            SceneCallbackKey key;
            if (!c.IsObject()) return check.fail(at, "must be an object");
            if (!onlyKeys(c, {"time", "target", "selector"}, check, at) || !readKeyTime(c, tl->duration, &key, check, at) ||
                !readTarget(c, &key.target, check, at) || !readNonEmptyString(c, "selector", &key.selector, check, at))
                return false;
            tl->callbacks.push_back(std::move(key));
        }
    }
    auto sounds = v.FindMember("sounds");
    if (sounds != v.MemberEnd()) {
        if (!sounds->value.IsArray()) return check.fail(where + ".sounds", "must be an array");
        for (rapidjson::SizeType i = 0; i < sounds->value.Size(); ++i) {
            const Json& s = sounds->value[i];
            const std::string at = where + ".sounds[" + std::to_string(i) + "]";
            SceneSoundKey key;
            if (!s.IsObject()) return check.fail(at, "must be an object");
            if (!onlyKeys(s, {"time", "file"}, check, at) || !readKeyTime(s, tl->duration, &key, check, at) ||
                !readNonEmptyString(s, "file", &key.file, check, at))
                return false;
            tl->sounds.push_back(std::move(key));
        }
    }
    auto byTime = [](const auto& a, const auto& b) { return a.time < b.time; };
    std::stable_sort(tl->callbacks.begin(), tl->callbacks.end(), byTime);
    std::stable_sort(tl->sounds.begin(), tl->sounds.end(), byTime);
    return true;
}

}  // namespace

const char* sceneKindName(SceneKind kind) {
    for (const auto& k : kKinds)
        if (k.kind == kind) return k.name;
    return "?";
}

const SceneTimeline* SceneDocument::timeline(const std::string& name) const {
    for (const auto& t : timelines_)
        if (t.name == name) return &t;
    return nullptr;
}

std::shared_ptr<const SceneDocument> SceneDocument::parse(const std::string& text, std::string* error) {
    if (error) error->clear();
    Checker check(error);
    rapidjson::Document json;
    json.Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseFullPrecisionFlag>(text.data(), text.size());
    if (json.HasParseError()) {
        check.fail("offset " + std::to_string(json.GetErrorOffset()), rapidjson::GetParseError_En(json.GetParseError()));
        return nullptr;
    }
    if (!json.IsObject()) {
        check.fail("document", "must be an object");
        return nullptr;
    }
    if (!onlyKeys(json, {"format", "version", "root", "timelines", "autoplay"}, check, "document")) return nullptr;
    auto format = json.FindMember("format");
    if (format == json.MemberEnd() || !isOneOf(format->value, {"vq-scene"})) {
        check.fail("format", "must be \"vq-scene\"");
        return nullptr;
    }
    auto version = json.FindMember("version");
    if (version == json.MemberEnd() || !version->value.IsInt()) {
        check.fail("version", "must be an integer");
        return nullptr;
    }
    if (version->value.GetInt() != kVersion) {
        check.fail("version", "version " + std::to_string(version->value.GetInt()) + " is not supported");
        return nullptr;
    }

    auto doc = std::make_shared<SceneDocument>();
    doc->version_ = version->value.GetInt();
    auto root = json.FindMember("root");
    if (root == json.MemberEnd()) {
        check.fail("root", "is missing");
        return nullptr;
    }
    if (!readNode(root->value, &doc->root_, check, "root")) return nullptr;

    auto timelines = json.FindMember("timelines");
    if (timelines != json.MemberEnd()) {
        if (!timelines->value.IsArray()) {
            check.fail("timelines", "must be an array");
            return nullptr;
        }
        std::set<std::string> names;
        doc->timelines_.resize(timelines->value.Size());
        for (rapidjson::SizeType i = 0; i < timelines->value.Size(); ++i) {
            const std::string at = "timelines[" + std::to_string(i) + "]";
            if (!readTimeline(timelines->value[i], &doc->timelines_[i], check, at)) return nullptr;
            if (!names.insert(doc->timelines_[i].name).second) {
                check.fail(at + ".name", "\"" + doc->timelines_[i].name + "\" is used twice");
                return nullptr;
            }
        }
        for (size_t i = 0; i < doc->timelines_.size(); ++i) {
            const std::string& next = doc->timelines_[i].next;
            if (!next.empty() && !names.count(next)) {
                check.fail("timelines[" + std::to_string(i) + "].next", "names no timeline: \"" + next + "\"");
                return nullptr;
            }
        }
    }
    auto autoplay = json.FindMember("autoplay");
    if (autoplay != json.MemberEnd()) {
        if (!autoplay->value.IsString() || !doc->timeline(autoplay->value.GetString())) {
            check.fail("autoplay", "must name a timeline of the file");
            return nullptr;
        }
        doc->autoplay_ = autoplay->value.GetString();
    }
    return doc;
}

}  // namespace engine
