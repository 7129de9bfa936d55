/*
 * Makes scene nodes by kind and fills them in from a set of optional properties. create() picks
 * the class and hands over only what its factory needs; apply() then sets the properties special
 * to the kind and after them the common ones, skipping those that are absent. Trouble is logged
 * behind the caller's where text and the work goes on, so a missing picture or an ill-suited node
 * costs only the properties that depend on it. childParent() tells where the children of a
 * finished node belong.
 */
#include "engine/scenefile/SceneKindBuilder.h"

#include <typeinfo>

#include "engine/gfx/FrameCache.h"
#include "engine/gfx/NineSliceSprite.h"
#include "engine/gfx/ParticleEmitter.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/TextureCache.h"
#include "engine/node/ColorLayer.h"
#include "engine/node/Layer.h"
#include "engine/node/Node.h"
#include "engine/node/RgbaNode.h"
#include "engine/node/TypeName.h"
#include "engine/platform/Log.h"
#include "engine/text/BitmapFontLabel.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageMenuItem.h"
#include "engine/ui/Menu.h"
#include "engine/ui/ScrollView.h"

namespace engine {

namespace {

void cannotTake(Node* node, const char* property, const std::string& where) {
    Log::error(Log::engineTag(), where + ": a " + typeNameOf(node) + " cannot take \"" + property + "\"");
}

// The node as the kind a property needs; logged when it is not.
template <class T>
T* as(Node* node, const char* property, const std::string& where) {
    // The cast goes by the object's real class, so a subclass of T passes too. Callers must test
    // for null, which is how they skip the properties that need a T.
    auto* typed = dynamic_cast<T*>(node);
    if (!typed) cannotTake(node, property, where);
    return typed;
}

// Null, once logged, tells the caller to leave the picture the node already has.
SpriteFrame* frameNamed(const std::string& name, const std::string& where) {
    SpriteFrame* frame = FrameCache::shared().frameByName(name);
    if (!frame) Log::error(Log::engineTag(), where + ": no sprite frame \"" + name + "\"");
    return frame;
}

// Names must match exactly: "center" and "right" are known, and whatever else comes, "Center" or
// an empty name included, gives LEFT without a log line.
TextHAlignment hAlignment(const std::string& name) {
    if (name == "center") return TextHAlignment::CENTER;
    return name == "right" ? TextHAlignment::RIGHT : TextHAlignment::LEFT;
}

// Same scheme as hAlignment(), with TOP as the fallback for an unknown name.
TextVAlignment vAlignment(const std::string& name) {
    if (name == "center") return TextVAlignment::CENTER;
    return name == "bottom" ? TextVAlignment::BOTTOM : TextVAlignment::TOP;
}

void applyCommon(Node* node, const SceneProperties& p, const std::string& where) {
    if (p.tag) node->setTag(*p.tag);
    if (p.anchor) node->setAnchorPoint(*p.anchor);
    if (p.ignoreAnchor) node->setIgnoresAnchorPointForPosition(*p.ignoreAnchor);
    if (p.size) node->setContentSize(*p.size);
    if (p.position) node->setPosition(*p.position);
    if (p.scale) {
        node->setScaleX(p.scale->x);
        node->setScaleY(p.scale->y);
    }
    if (p.rotation) node->setRotation(*p.rotation);
    if (p.visible) node->setVisible(*p.visible);
    if (p.z) node->setLocalZOrder(*p.z);
    if (p.color)
        if (auto* rgba = as<RgbaNode>(node, "color", where)) rgba->setColor(*p.color);
    // The value is narrowed to eight bits with no clamping here, so it has to lie between 0 and
    // 255 already.
    if (p.opacity)
        if (auto* rgba = as<RgbaNode>(node, "opacity", where)) rgba->setOpacity(static_cast<uint8_t>(*p.opacity));
}

// The kind is checked once at the top, so a node that is no Sprite gives a single log line, under
// "file", and none of the properties below are tried.
void applySprite(Node* node, const SceneProperties& p, const std::string& root, const std::string& where) {
    auto* sprite = as<Sprite>(node, "file", where);
    if (!sprite) return;
    if (p.file) {
        Texture* texture = TextureCache::shared().addImage(root + *p.file);
        if (texture) {
            sprite->setTexture(texture);
        } else {
            Log::error(Log::engineTag(), where + ": picture missing: " + root + *p.file);
        }
    }
    // The frame comes after the file, so it wins when both are given and found; if the frame is
    // unknown, the texture set above stays.
    if (p.frame)
        if (SpriteFrame* frame = frameNamed(*p.frame, where)) sprite->setDisplayFrame(frame);
    if (p.flipX) sprite->setFlipX(*p.flipX);
    if (p.flipY) sprite->setFlipY(*p.flipY);
    if (p.blend) sprite->setBlendFunc(*p.blend);
}

void applyNineSlice(Node* node, const SceneProperties& p, const std::string& root, const std::string& where) {
    auto* slices = as<NineSliceSprite>(node, "file", where);
    if (!slices) return;
    if (p.file) {
        // The picture is loaded into a temporary sprite just to take its frame; the node itself is
        // kept, since the caller already holds it.
        NineSliceSprite* loaded = NineSliceSprite::create(root + *p.file);
        if (loaded) {
            slices->setSpriteFrame(loaded->getSpriteFrame());
        } else {
            Log::error(Log::engineTag(), where + ": picture missing: " + root + *p.file);
        }
    }
    if (p.frame)
        if (SpriteFrame* frame = frameNamed(*p.frame, where)) slices->setSpriteFrame(frame);
    // Insets and preferred size follow both picture steps, so they are set against the frame that
    // finally stays.
    if (p.insets) slices->setCapInsets(*p.insets);
    if (p.preferredSize) slices->setPreferredSize(*p.preferredSize);
}

void applyTextLabel(Node* node, const SceneProperties& p, const std::string& where) {
    auto* label = as<TextLabel>(node, "text", where);
    if (!label) return;
    if (p.font) label->setFontName(*p.font);
    if (p.fontSize) label->setFontSize(*p.fontSize);
    if (p.dimensions) label->setDimensions(*p.dimensions);
    if (p.hAlign) label->setHorizontalAlignment(hAlignment(*p.hAlign));
    if (p.vAlign) label->setVerticalAlignment(vAlignment(*p.vAlign));
    // The text goes in last, when font, size, box and alignment are already those of the scene.
    if (p.text) label->setString(*p.text);
}

void applyBitmapFontLabel(Node* node, const SceneProperties& p, const std::string& root, const std::string& where) {
    auto* label = as<BitmapFontLabel>(node, "fontFile", where);
    if (!label) return;
    // A label from create() was built with this same path, so the font file is set again only when
    // the label reports a different one.
    if (p.fontFile && label->getFntFile() != root + *p.fontFile) label->setFntFile(root + *p.fontFile);
    if (p.text) label->setString(*p.text);
}

// Image paths are joined to root and handed to the item as names; unlike for sprites, nothing is
// loaded or checked here.
void applyImageMenuItem(Node* node, const SceneProperties& p, const std::string& root, const std::string& where) {
    auto* item = as<ImageMenuItem>(node, "normal", where);
    if (!item) return;
    if (p.normal) item->setNormalImageFile(root + *p.normal);
    if (p.selected) item->setSelectedImageFile(root + *p.selected);
    if (p.disabled) item->setDisabledImageFile(root + *p.disabled);
    if (p.enabled) item->setEnabled(*p.enabled);
}

void applyButton(Node* node, const SceneProperties& p, const std::string& root, const std::string& where) {
    auto* button = as<Button>(node, "title", where);
    if (!button) return;
    // Pairs each background property with its button state. The first member points at the
    // optional inside p, so below *b.first is the optional and **b.first the path; p must outlive
    // the loop.
    const std::pair<const std::optional<std::string>*, Control::State> backgrounds[] = {
        {&p.background, Control::State::NORMAL},
        {&p.backgroundHighlighted, Control::State::HIGHLIGHTED},
        {&p.backgroundDisabled, Control::State::DISABLED},
        {&p.backgroundSelected, Control::State::SELECTED},
    };
    for (const auto& b : backgrounds) {
        if (!*b.first) continue;
        NineSliceSprite* background = NineSliceSprite::create(root + **b.first);
        if (!background) {
            Log::error(Log::engineTag(), where + ": picture missing: " + root + **b.first);
            // Only this state goes without its new background; the other states are still tried.
            continue;
        }
        button->setBackgroundSpriteForState(background, b.second);
    }
    // Font and size belong to the title label, so any of the three properties needs one. If the
    // button has no label for NORMAL, or one that is not a TextLabel, a new one is put in before
    // the font is set.
    if (p.title || p.font || p.fontSize) {
        auto* label = dynamic_cast<TextLabel*>(button->getTitleLabelForState(Control::State::NORMAL));
        if (!label) {
            label = TextLabel::create("", "Helvetica", 12);
            button->setTitleLabelForState(label, Control::State::NORMAL);
        }
        if (p.font) label->setFontName(*p.font);
        if (p.fontSize) label->setFontSize(*p.fontSize);
        // With no title given, the button's current title is passed back in. A scene that sets
        // only fontSize 20 thus changes the label's size and keeps its words.
        button->setTitleForState(p.title ? *p.title : button->getTitleForState(Control::State::NORMAL),
                                 Control::State::NORMAL);
    }
    if (p.titleColor) button->setTitleColorForState(*p.titleColor, Control::State::NORMAL);
    if (p.preferredSize) button->setPreferredSize(*p.preferredSize);
    if (p.zoomOnTouchDown) button->setZoomOnTouchDown(*p.zoomOnTouchDown);
    if (p.enabled) button->setEnabled(*p.enabled);
}

void applyScrollView(Node* node, const SceneProperties& p, const std::string& where) {
    auto* view = as<ScrollView>(node, "viewSize", where);
    if (!view) return;
    if (p.viewSize) view->setViewSize(*p.viewSize);
    if (p.contentSize) view->setContentSize(*p.contentSize);
    if (p.direction) {
        // "horizontal" and "vertical" are matched exactly; any other text lets the view scroll
        // both ways.
        view->setDirection(*p.direction == "horizontal" ? ScrollView::Direction::HORIZONTAL
                           : *p.direction == "vertical" ? ScrollView::Direction::VERTICAL
                                                        : ScrollView::Direction::BOTH);
    }
}

// Kinds that cannot exist without their file stand in as a plain colour node, so the
// rest of the file still reads; a member of the wrong kind is the binder's to report.
Node* placeholder(SceneKind kind, const std::string& file, const std::string& where) {
    Log::error(Log::engineTag(), where + ": a " + sceneKindName(kind) + " could not be made from \"" + file +
                                     "\"; a plain node stands in");
    return RgbaNode::create();
}

}  // namespace

// Most kinds start empty here and get their looks from apply(). Bitmap labels and emitters need
// their file at once, and a scroll view its view size.
Node* SceneKindBuilder::create(SceneKind kind, const SceneProperties& props, const std::string& rootPath,
                               const std::string& where) {
    switch (kind) {
        case SceneKind::NODE: return Node::create();
        case SceneKind::LAYER: return Layer::create();
        case SceneKind::COLOR_LAYER: return ColorLayer::create(Rgba8{0, 0, 0, 0});
        case SceneKind::SPRITE: return Sprite::create();
        case SceneKind::NINE_SLICE_SPRITE: return NineSliceSprite::create();
        case SceneKind::TEXT_LABEL: return TextLabel::create();
        case SceneKind::BITMAP_FONT_LABEL: {
            // Without a fontFile the path is the root alone; if no label can be made from it, the
            // placeholder's log line shows that path.
            const std::string file = rootPath + props.fontFile.value_or("");
            Node* label = BitmapFontLabel::create(props.text.value_or(""), file);
            return label ? label : placeholder(kind, file, where);
        }
        case SceneKind::MENU: return Menu::create();
        case SceneKind::IMAGE_MENU_ITEM: return ImageMenuItem::createWithNodes(nullptr);
        case SceneKind::BUTTON: return Button::create();
        case SceneKind::PARTICLE_EMITTER: {
            const std::string file = rootPath + props.file.value_or("");
            Node* emitter = ParticleEmitter::create(file);
            return emitter ? emitter : placeholder(kind, file, where);
        }
        // A view size of 200 by 200 serves until one is given; apply() sets the given size once
        // more.
        case SceneKind::SCROLL_VIEW: return ScrollView::create(props.viewSize.value_or(Size(200, 200)));
    }
    // Reached only by a value that has no case above, so callers can get null from here.
    return nullptr;
}

// The node must not be null and should come from create() with the same kind, or be another node
// that can take the kind's properties; a mismatch is logged by the helper concerned.
void SceneKindBuilder::apply(Node* node, SceneKind kind, const SceneProperties& props, const std::string& rootPath,
                             const std::string& where) {
    // The kind's own first: a picture or a text sets the size that the common ones may override.
    switch (kind) {
        case SceneKind::SPRITE: applySprite(node, props, rootPath, where); break;
        case SceneKind::NINE_SLICE_SPRITE: applyNineSlice(node, props, rootPath, where); break;
        case SceneKind::TEXT_LABEL: applyTextLabel(node, props, where); break;
        case SceneKind::BITMAP_FONT_LABEL:
            if (typeid(*node) == typeid(RgbaNode)) break;  // the stand-in, already reported
            applyBitmapFontLabel(node, props, rootPath, where);
            break;
        case SceneKind::MENU:
            if (props.enabled)
                if (auto* menu = as<Menu>(node, "enabled", where)) menu->setEnabled(*props.enabled);
            break;
        case SceneKind::IMAGE_MENU_ITEM: applyImageMenuItem(node, props, rootPath, where); break;
        case SceneKind::BUTTON: applyButton(node, props, rootPath, where); break;
        case SceneKind::SCROLL_VIEW: applyScrollView(node, props, where); break;
        // Nothing of their own is left to set; an emitter has already taken its file in create().
        case SceneKind::NODE:
        case SceneKind::LAYER:
        case SceneKind::COLOR_LAYER:
        case SceneKind::PARTICLE_EMITTER: break;
    }
    applyCommon(node, props, where);
}

// A scroll view's children go into its container instead of the view itself. Every other node is
// its own parent for them, and null comes back as null.
Node* SceneKindBuilder::childParent(Node* node) {
    auto* view = dynamic_cast<ScrollView*>(node);
    return view ? view->getContainer() : node;
}

}  // namespace engine
