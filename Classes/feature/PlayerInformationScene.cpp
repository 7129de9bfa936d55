/*
 * Shows the player's card by copying the layer's fields into labels bound from the scene file. The
 * labels must be bound before setText runs, because it writes each text once and a label bound
 * later would stay as the file left it. The scene calls setText from its prepareLayer hook.
 */
#include "feature/PlayerInformationScene.h"

#include "feature/FeatureSceneFiles.h"

namespace {

// A label the file did not bind is null and is passed over, so the other labels still get their
// text.
void show(engine::TextLabel* label, const std::string& text) {
    if (label) label->setString(text);
}

}  // namespace

PlayerInformationSceneLayer* PlayerInformationSceneLayer::create() {
    return engine::createWith<PlayerInformationSceneLayer>();
}

// Gives back the references held by the two string values and the four labels; safeRelease copes
// with those never set.
PlayerInformationSceneLayer::~PlayerInformationSceneLayer() {
    engine::safeRelease(name_);
    engine::safeRelease(comment_);
    engine::safeRelease(lvLabel_);
    engine::safeRelease(idLabel_);
    engine::safeRelease(nameLabel_);
    engine::safeRelease(commentLabel_);
}

// Before setText has run there is no string value yet, and the result is an empty string.
std::string PlayerInformationSceneLayer::getName() const { return name_ ? name_->value() : std::string(); }

std::string PlayerInformationSceneLayer::getComment() const { return comment_ ? comment_->value() : std::string(); }

void PlayerInformationSceneLayer::setText() {
    // Placeholder content: no source fills the player's card yet, so it shows fixed values.
    level_ = 20;
    playerId_ = 57577;
    // The value must be retained because the field is read again after this method, by the
    // getters; the destructor releases it.
    engine::assignRetained(name_, engine::StringValue::create("Test"));
    engine::assignRetained(comment_, engine::StringValue::create("Test comment"));
    show(lvLabel_, std::to_string(level_));
    show(idLabel_, std::to_string(playerId_));
    show(nameLabel_, name_->value());
    show(commentLabel_, comment_->value());
}

bool PlayerInformationSceneLayer::onAssignCCBMemberVariable(engine::RefObject*, const std::string& name,
                                                            engine::Node* node) {
    // The chain stops at the first name that binds. A name matching none of the four gives false,
    // as in the base class.
    return FeatureSceneFiles::bindMember(name, node, "m_lv", lvLabel_) ||
           FeatureSceneFiles::bindMember(name, node, "m_id", idLabel_) ||
           FeatureSceneFiles::bindMember(name, node, "m_name", nameLabel_) ||
           FeatureSceneFiles::bindMember(name, node, "m_comment", commentLabel_);
}
