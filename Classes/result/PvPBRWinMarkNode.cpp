/*
 * Reads the mark from its scene file, makes it listen to its own timelines, and passes the end of
 * "start" to the delegate held at that moment.
 */
#include "result/PvPBRWinMarkNode.h"

#include "app/framework/CcbiReader.h"
#include "app/sound/AudioManager.h"

PvPBRWinMarkNode* PvPBRWinMarkNode::create() { return engine::createWith<PvPBRWinMarkNode>(); }

PvPBRWinMarkNode* PvPBRWinMarkNode::createFromCcbi() {
    auto* mark = CcbiReader::readRoot<PvPBRWinMarkNode>(kCcbiFile, kClassName, PvPBRWinMarkNodeLoader::loader());
    if (!mark) return nullptr;
    mark->animationManager_ = engine::TimelinePlayer::of(mark);
    if (mark->animationManager_) mark->animationManager_->setDelegate(mark);
    return mark;
}

void PvPBRWinMarkNode::completedAnimationSequenceNamed(const std::string& name) {
    if (name == "start" && delegate_) delegate_->onAnimationFinish(this);
}

void PvPBRWinMarkNode::onEnter() {
    engine::Node::onEnter();
    AUDIO_MAPPING_DATA sound;
    sound.mappingNo = kAppearSound;
    AudioManager::sharedManager()->pushWithAudioMappingData(sound);
}

void PvPBRWinMarkNode::onExit() {
    // Detaches only while the player still reports to this mark, so a delegate that someone else
    // has set since then stays in place.
    if (animationManager_ && animationManager_->delegate() == this) animationManager_->setDelegate(nullptr);
    delegate_ = nullptr;
    engine::Node::onExit();
}
