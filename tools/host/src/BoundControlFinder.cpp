/*
 * Matches a button described in a scene file with the live node that was built from it. The file
 * is parsed once and kept, together with the entry that carries the selector and that entry's
 * depth. find locates the live root by class name, gathers the buttons under it with their depths,
 * and picks one by position, tag, class and depth. When a lookup fails, problem_ holds the reason.
 * isPressable and centreOf use none of this state and work on any node the caller has.
 */
#include "BoundControlFinder.h"

#include <vector>

#include "app/framework/ModalLayer.h"
#include "app/framework/VQScene.h"
#include "engine/node/Layer.h"
#include "engine/node/Node.h"
#include "engine/node/TypeName.h"
#include "engine/platform/Files.h"
#include "engine/scenefile/SceneDocument.h"
#include "engine/ui/Control.h"
#include "engine/ui/MenuItem.h"

namespace host {

namespace {

// The entry carrying the selector, depth first in file order; depth counts from the root (0).
const engine::SceneNodeEntry* findEntry(const engine::SceneNodeEntry& entry, const std::string& selector, int depth,
                                        int* foundDepth) {
    // The first entry in file order wins when several carry the selector, and *foundDepth is
    // written only on a match.
    if (entry.selector && entry.selector->name == selector) {
        *foundDepth = depth;
        return &entry;
    }
    for (const engine::SceneNodeEntry& child : entry.children)
        if (const engine::SceneNodeEntry* found = findEntry(child, selector, depth + 1, foundDepth)) return found;
    return nullptr;
}

// The class name without its namespaces, as a scene file names it.
std::string plainTypeName(const engine::Node* node) {
    std::string name = engine::typeNameOf(node);
    // Keeps what follows the last "::", so "a::b::Button" gives "Button"; a name without "::" is
    // returned whole.
    size_t colons = name.rfind("::");
    return colons == std::string::npos ? name : name.substr(colons + 2);
}

engine::Node* findByClass(engine::Node* node, const std::string& className) {
    // The node is tested before its children, so an outer node of the class hides a nested one.
    if (plainTypeName(node) == className) return node;
    for (engine::Node* child : node->getChildren())
        if (engine::Node* found = findByClass(child, className)) return found;
    return nullptr;
}

bool isButton(const engine::Node* node) {
    return dynamic_cast<const engine::Control*>(node) || dynamic_cast<const engine::MenuItem*>(node);
}

void collectButtons(engine::Node* node, int depth, std::vector<std::pair<engine::Node*, int>>& out) {
    // Only descendants are tested, so find adds the root itself. Children get depth + 1, the same
    // count findEntry uses, which makes the two depths comparable.
    for (engine::Node* child : node->getChildren()) {
        if (isButton(child)) out.emplace_back(child, depth + 1);
        // Goes on below a button too, since a button can hold others.
        collectButtons(child, depth + 1, out);
    }
}

}  // namespace

BoundControlFinder::BoundControlFinder(std::string file, std::string selector)
    : file_(std::move(file)), selector_(std::move(selector)) {}

BoundControlFinder::~BoundControlFinder() = default;

bool BoundControlFinder::readDocument() {
    if (document_) return true;
    std::string text;
    if (!engine::Files::shared().readBytes(file_, text)) {
        problem_ = "cannot read " + file_;
        return false;
    }
    std::string error;
    document_ = engine::SceneDocument::parse(text, &error);
    if (!document_) {
        problem_ = file_ + " is not a scene description: " + error;
        return false;
    }
    // entry_ points into the tree owned by document_ and is valid only while that is held. A
    // selector the file lacks leaves it null and still counts as a successful read; find reports
    // that case.
    entry_ = findEntry(document_->root(), selector_, 0, &entryDepth_);
    return true;
}

engine::Node* BoundControlFinder::findRoot(engine::Node* scene) {
    if (!scene) {
        problem_ = "no scene";
        return nullptr;
    }
    // A missing file is looked for again next time; a read one is kept.
    if (!readDocument()) return nullptr;
    const std::string& rootClass = document_->root().className;
    engine::Node* root = rootClass.empty() ? nullptr : findByClass(scene, rootClass);
    if (!root) {
        problem_ = "no " + (rootClass.empty() ? std::string("root class in ") + file_ : rootClass) + " on screen";
        return nullptr;
    }
    problem_.clear();
    return root;
}

engine::Node* BoundControlFinder::find(engine::Node* scene) {
    // A null scene skips this test and is left to findRoot, which sets the message for it.
    if (scene && readDocument() && !entry_) {
        problem_ = file_ + " binds nothing to " + selector_;
        return nullptr;
    }
    engine::Node* root = findRoot(scene);
    if (!root) return nullptr;
    const std::string& rootClass = document_->root().className;
    std::vector<std::pair<engine::Node*, int>> buttons;
    if (isButton(root)) buttons.emplace_back(root, 0);
    collectButtons(root, 0, buttons);
    // An entry without a position is looked for at the default Vec2.
    const engine::Vec2 position = entry_->props.position.value_or(engine::Vec2());
    engine::Node* match = nullptr;
    for (const auto& [button, depth] : buttons) {
        if (button->getPosition() != position) continue;
        // Tag and class narrow the search only when the entry gives them; position must always
        // agree.
        if (entry_->props.tag && button->getTag() != *entry_->props.tag) continue;
        if (!entry_->className.empty() && plainTypeName(button) != entry_->className) continue;
        // A button at the entry's own depth settles the search. Otherwise the first candidate in
        // tree order is kept as a fallback: with an entry depth of 2 and candidates at depths 3
        // and 2, the first is stored and the second then replaces it.
        if (depth == entryDepth_) {
            match = button;
            break;
        }
        if (!match) match = button;
    }
    problem_ = match ? std::string() : "the button of " + selector_ + " is not under " + rootClass;
    return match;
}

bool BoundControlFinder::isPressable(const engine::Node* button) {
    if (!button || !button->isOnStage()) return false;
    // Control and MenuItem each have their own enabled state, and a button may be either, so both
    // casts are tried.
    if (auto* control = dynamic_cast<const engine::Control*>(button); control && !control->isEnabled()) return false;
    if (auto* item = dynamic_cast<const engine::MenuItem*>(button); item && !item->isEnabled()) return false;
    // Ends as the topmost ancestor, which is the scene itself when the button hangs under one; the
    // modal test below relies on that.
    const engine::Node* top = button;
    for (const engine::Node* node = button; node; node = node->getParent()) {
        if (!node->isVisible()) return false;
        top = node;
    }
    // A modal shown over the scene swallows every touch, even a transparent one (the battle's
    // loading screen): what lies beneath it cannot be pressed until it goes, unless the touch
    // dispatcher asks it first (an alert, a control of a higher priority).
    if (auto* scene = dynamic_cast<const VQScene*>(top); scene && scene->getDisplayedModalLayer()) {
        const engine::Node* modal = scene->getDisplayedModalLayer();
        bool inside = false;
        // The modal itself counts as inside, as does anything below it.
        for (const engine::Node* node = button; node && !inside; node = node->getParent()) inside = node == modal;
        // A menu item takes its touches through its menu.
        const engine::Node* handler = dynamic_cast<const engine::MenuItem*>(button) ? button->getParent() : button;
        auto* layer = dynamic_cast<const engine::Layer*>(handler);
        // A lower number is asked first, so only a layer with a priority strictly below the
        // modal's gets the touch ahead of it.
        const bool before = layer && layer->getTouchPriority() < ModalLayer::TOUCH_PRIORITY;
        if (!inside && !before) return false;
    }
    return true;
}

engine::Vec2 BoundControlFinder::centreOf(const engine::Node* button) {
    const engine::Size& size = button->getContentSize();
    // The middle is taken in the button's own space, (50, 20) for a 100 by 40 button, and then
    // converted, so the ancestors' transforms are applied.
    return button->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
}

}  // namespace host
