#pragma once

#include <string>

#include "feature/FeatureCcbLayer.h"
#include "feature/GachaData.h"

namespace engine {
class Sprite;
class TextLabel;
}  // namespace engine

// One result page per drawn unit, read from "ccbi/gacha/GachaResultLayer.ccbi". Next runs
// "end" and skip "end_skip"; the file calls "onUnitChange" within either, which shows the
// next unit. On the last unit either button returns to the hub with the record's result
// URL. While "end" or "end_skip" runs both buttons do nothing, so a double tap cannot
// skip a unit.
class GachaResultLayer : public FeatureCcbLayer {
public:
    static constexpr const char* kClassName = "GachaResultLayer";
    static constexpr const char* kFile = "ccbi/gacha/GachaResultLayer.ccbi";
    static constexpr int kMaxStars = 20;  // the rarity text stops here, whatever the reply says

    static GachaResultLayer* create();
    static GachaResultLayer* createFromCcbi();
    ~GachaResultLayer() override;

    // --- Pictures of a unit
    static std::string cardPicture(int cardId);
    static std::string attributePicture(int attribute);
    static std::string rarityPicture(int rarity);  // the empty picture below rarity 3
    static std::string rarityText(int rarity);     // "★" repeated

    // --- Queries
    int getUnitIndex() const { return unitIndex_; }
    engine::Sprite* getUnit0Sprite() const { return unit0Sprite_; }
    engine::Sprite* getUnit1Sprite() const { return unit1Sprite_; }
    engine::Sprite* getRareTextSprite() const { return rareTextSprite_; }
    engine::Sprite* getAttriSprite() const { return attriSprite_; }
    engine::Sprite* getNewSprite() const { return newSprite_; }
    // Bound by name: "rareLabel", "costLabel", ..., "commandNameLabel1" ... "messageLabel".
    engine::TextLabel* getLabel(const std::string& name) const;

    // --- Commands
    void onEnter() override;
    void changeUnitWithIndex(int index);
    void changeNextUnitWithIndex(int index);
    void changeCCWithUnitData(const GachaData::unitData& unit);
    void onUnitChange(engine::Node* node);
    void onPressToNext(engine::RefObject* sender, engine::ControlEvent event);
    void onPressToSkip(engine::RefObject* sender, engine::ControlEvent event);

    engine::ControlCallback onResolveCCBCCControlSelector(engine::RefObject* target, const std::string& name) override;
    engine::KeyframeCallback onResolveCCBCCCallFuncSelector(engine::RefObject* target, const std::string& name) override;
    bool onAssignCCBMemberVariable(engine::RefObject* target, const std::string& name, engine::Node* node) override;

private:
    enum Label {
        RARE, COST, HP, ATK, DEF, RE, SPD, COMMAND1, COMMAND2, COMMAND3, COMMAND4, LEADER, NAME, MESSAGE, LABEL_COUNT
    };
    static const char* const kLabelNames[LABEL_COUNT];

    const GachaData* record() const;
    // The unit's "end" or "end_skip" change is running.
    bool isChanging() const;
    void pressed(const char* timeline);
    void setLabel(Label label, const std::string& text);

    int unitIndex_ = 0;
    bool left_ = false;
    engine::Sprite* unit0Sprite_ = nullptr;  // each bound member retained
    engine::Sprite* unit1Sprite_ = nullptr;
    engine::Sprite* rareTextSprite_ = nullptr;
    engine::Sprite* attriSprite_ = nullptr;
    engine::Sprite* newSprite_ = nullptr;
    engine::TextLabel* labels_[LABEL_COUNT] = {};
};
