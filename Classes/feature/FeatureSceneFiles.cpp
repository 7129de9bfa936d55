/*
 * Helpers without state of their own: they check the timeline name before playing it, take
 * pictures from the shared texture cache, and switch off the controls of a node tree.
 */
#include "feature/FeatureSceneFiles.h"

#include "engine/gfx/Sprite.h"
#include "engine/gfx/TextureCache.h"
#include "engine/node/Node.h"
#include "engine/platform/Log.h"
#include "engine/scenefile/TimelinePlayer.h"
#include "engine/ui/Control.h"

bool FeatureSceneFiles::runTimeline(engine::TimelinePlayer* player, const std::string& name) {
    if (!player) return false;
    if (!player->hasTimeline(name)) {
#ifdef VQ_DEV_TOOLS
        engine::Log::info("FeatureSceneFiles", "no timeline \"" + name + "\" in the scene file");
#endif
        return false;
    }
    player->runTimeline(name);
    return true;
}

engine::Texture* FeatureSceneFiles::picture(const std::string& path) {
    return engine::TextureCache::shared().addImage(path);
}

void FeatureSceneFiles::setPicture(engine::Sprite* sprite, const std::string& path) {
    if (sprite) sprite->setTexture(picture(path));
}

// Walks the tree depth first, starting with the node itself, so a control passed in is disabled as
// well. Controls nested inside other controls are reached too.
void FeatureSceneFiles::disableControls(engine::Node* node) {
    if (!node) return;
    if (auto* control = dynamic_cast<engine::Control*>(node)) control->setEnabled(false);
    for (engine::Node* child : node->getChildren()) disableControls(child);
}
