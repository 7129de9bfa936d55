#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/ui/ControlEvent.h"

namespace engine {

// The built-in kinds whose properties a node entry can carry (SCHEMA.md).
enum class SceneKind {
    NODE,
    LAYER,
    COLOR_LAYER,
    SPRITE,
    NINE_SLICE_SPRITE,
    TEXT_LABEL,
    BITMAP_FONT_LABEL,
    MENU,
    IMAGE_MENU_ITEM,
    BUTTON,
    PARTICLE_EMITTER,
    SCROLL_VIEW,
};
const char* sceneKindName(SceneKind kind);

enum class SceneTarget { OWNER, ROOT };

struct SceneMember {
    SceneTarget target = SceneTarget::ROOT;
    std::string name;
};

struct SceneSelector {
    enum class Kind { MENU, CONTROL };
    SceneTarget target = SceneTarget::ROOT;
    std::string name;
    Kind kind = Kind::MENU;
    ControlEventMask events = eventBit(ControlEvent::TOUCH_UP_INSIDE);
};

struct SceneCustomValue {
    enum class Type { BOOL, INT, FLOAT, STRING };
    Type type = Type::BOOL;
    bool flag = false;
    long long integer = 0;
    double real = 0;
    std::string text;
};

// Every property a node entry may set; absent ones leave the node's default.
struct SceneProperties {
    std::optional<int> tag;
    std::optional<Vec2> position;
    std::optional<Vec2> anchor;
    std::optional<bool> ignoreAnchor;
    std::optional<Size> size;
    std::optional<Vec2> scale;
    std::optional<float> rotation;
    std::optional<bool> visible;
    std::optional<int> z;
    std::optional<Rgb8> color;
    std::optional<int> opacity;

    std::optional<std::string> file;
    std::optional<std::string> frame;
    std::optional<bool> flipX;
    std::optional<bool> flipY;
    std::optional<BlendFunc> blend;
    std::optional<Rect> insets;
    std::optional<Size> preferredSize;
    std::optional<std::string> text;
    std::optional<std::string> font;
    std::optional<float> fontSize;
    std::optional<Size> dimensions;
    std::optional<std::string> hAlign;  // "left", "center", "right"
    std::optional<std::string> vAlign;  // "top", "center", "bottom"
    std::optional<std::string> fontFile;
    std::optional<bool> enabled;
    std::optional<std::string> normal;
    std::optional<std::string> selected;
    std::optional<std::string> disabled;
    std::optional<std::string> title;
    std::optional<Rgb8> titleColor;
    std::optional<std::string> background;
    std::optional<std::string> backgroundHighlighted;
    std::optional<std::string> backgroundDisabled;
    std::optional<std::string> backgroundSelected;
    std::optional<bool> zoomOnTouchDown;
    std::optional<Size> viewSize;
    std::optional<Size> contentSize;
    std::optional<std::string> direction;  // "horizontal", "vertical", "both"
};

struct SceneNodeEntry {
    SceneKind base = SceneKind::NODE;
    std::string className;  // empty: built as the base kind
    SceneProperties props;
    std::optional<SceneMember> member;
    std::optional<SceneSelector> selector;
    std::vector<std::pair<std::string, SceneCustomValue>> custom;  // file order
    std::vector<SceneNodeEntry> children;
};

struct SceneCallbackKey {
    float time = 0;
    SceneTarget target = SceneTarget::ROOT;
    std::string selector;
};

struct SceneSoundKey {
    float time = 0;
    std::string file;
};

struct SceneTimeline {
    std::string name;
    float duration = 0;  // seconds
    std::string next;    // empty: nothing chained
    std::vector<SceneCallbackKey> callbacks;  // sorted by time, file order among equals
    std::vector<SceneSoundKey> sounds;        // sorted by time, file order among equals
};

// One parsed and fully checked scene description. Immutable once parsed, so the
// timeline players of several reads can share it.
class SceneDocument {
public:
    static constexpr int kVersion = 1;

    // Null with *error set (one line naming the place) when the text is not a valid description.
    static std::shared_ptr<const SceneDocument> parse(const std::string& text, std::string* error);

    int version() const { return version_; }
    const SceneNodeEntry& root() const { return root_; }
    const std::vector<SceneTimeline>& timelines() const { return timelines_; }
    const SceneTimeline* timeline(const std::string& name) const;
    const std::string& autoplay() const { return autoplay_; }  // empty: none

private:
    int version_ = 0;
    SceneNodeEntry root_;
    std::vector<SceneTimeline> timelines_;
    std::string autoplay_;
};

}  // namespace engine
