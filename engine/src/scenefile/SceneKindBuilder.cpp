#include "engine/scenefile/SceneKindBuilder.h"

#include "engine/node/ColorLayer.h"
#include "engine/node/Layer.h"
#include "engine/node/Node.h"
#include "engine/node/RgbaNode.h"
#include "engine/node/TypeName.h"
#include "engine/platform/Log.h"
#include "engine/ui/Menu.h"

namespace engine {

namespace {

void cannotTake(Node* node, const char* property, const std::string& where) {
    Log::error(Log::engineTag(), where + ": a " + typeNameOf(node) + " cannot take \"" + property + "\"");
}

template <class T>
T* as(Node* node, const char* property, const std::string& where) {
    auto* typed = dynamic_cast<T*>(node);
    if (!typed) cannotTake(node, property, where);
    return typed;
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
    if (p.opacity)
        if (auto* rgba = as<RgbaNode>(node, "opacity", where)) rgba->setOpacity(static_cast<uint8_t>(*p.opacity));
}

void applyMenu(Node* node, const SceneProperties& p, const std::string& where) {
    if (p.enabled)
        if (auto* menu = as<Menu>(node, "enabled", where)) menu->setEnabled(*p.enabled);
}

}  // namespace

Node* SceneKindBuilder::create(SceneKind kind) {
    switch (kind) {
        case SceneKind::NODE: return Node::create();
        case SceneKind::LAYER: return Layer::create();
        case SceneKind::COLOR_LAYER: return ColorLayer::create(Rgba8{0, 0, 0, 0});
        case SceneKind::MENU: return Menu::create();
        default: return nullptr;
    }
}

void SceneKindBuilder::apply(Node* node, SceneKind kind, const SceneProperties& props, const std::string& rootPath,
                             const std::string& where) {
    (void)rootPath;
    applyCommon(node, props, where);
    switch (kind) {
        case SceneKind::MENU: applyMenu(node, props, where); break;
        default: break;
    }
}

Node* SceneKindBuilder::childParent(Node* node) { return node; }

}  // namespace engine
