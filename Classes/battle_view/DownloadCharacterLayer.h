#pragma once

#include <string>
#include <vector>

#include "app/screens/DownloadCharacter.h"
#include "battle/BattleCharacter.h"
#include "battle_view/BattleCharacterLayer.h"
#include "engine/core/Guard.h"

namespace engine {
class RefDict;
class Touch;
}  // namespace engine
class Character;

// The small party character that runs along the download gauge, outside any battle. It
// shows one motion by skeleton file name, mirrored to face the way it runs, and answers
// taps with speech icons that fly off it; every twelfth accepted tap plays the poisoned
// motion. Taps made while an "n.png" or "geho.png" icon flies are ignored and not counted.
// Every touch is claimed without swallowing, so the screen's own handler still sees it.
// Main thread.
class DownloadCharacterLayer : public BattleCharacterLayer, public DownloadCharacter {
public:
    static constexpr const char* kIconFolder = "images/download";
    static constexpr int kPoisonEvery = 12;
    static constexpr float kSkeletonScale = 1.5f;

    static DownloadCharacterLayer* create() { return engine::createWith<DownloadCharacterLayer>(); }
    // The download screen's runner made from a character-master record: a placeholder party
    // unit 1 of that record, its atlas and motion files staged, shown by a new layer. Null
    // for a null record.
    static DownloadCharacterLayer* createWithMasterData(engine::RefDict* master);
    // Gives the download screen its runner (see createWithMasterData).
    static void installCreator();
    // 6, 13, 53, 55 for "base.json", "attack.json", "poison.json", "damage.json"; else 0.
    static int motionIDOfSkeleton(const std::string& fileName);

    ~DownloadCharacterLayer() override;
    bool init() override;

    // --- Queries
    const std::vector<std::string>& getAnimationNames() const { return animationNames_; }
    const std::string& getSkeletonFile() const { return skeletonFile_; }
    int getTapCount() const { return tapCount_; }
    bool isLocked() const { return locked_; }
    bool isPoisoned() const { return poisoned_; }

    // --- Commands
    // Shows the battle character (retained while shown) from its idle motion.
    void setupForTest(BattleCharacter* battleCharacter);
    // Nothing for an empty name, the name already shown or a name without a motion.
    void changeSkeleton(const std::string& fileName) override;
    void updateScaleOfSkeletonNode(float scale);
    void updateTimeScaleOfSkeletonNode(float scale);
    // Track 0 of the current skeleton.
    void changeAnimation(const std::string& name, bool loop);

    // --- Steps of the tap reaction
    void onCallGehoFunc();
    void onCallUnlockFunc(int tapNumber);
    void onCallUngehoFunc(int tapNumber);

    // --- Overrides
    engine::Node* characterNode() override { return this; }
    void setupDataWithCharacter(Character* character) override;
    // Plays at once, so the skeleton exists when the call returns.
    bool changeMotion(BattleCharacterMotion* motion) override;
    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override { (void)touch; }

private:
    void flyIcon(const char* file, bool poison);

    std::vector<std::string> animationNames_;
    engine::RefPtr<BattleCharacter> shown_;
    int tapCount_ = 0;
    int streak_ = 0;
    bool locked_ = false;
    bool poisoned_ = false;
    int lockId_ = 0;
    std::string skeletonFile_;
};
