#pragma once

#include <string>

#include "result/BRPageLayer.h"
#include "result/BattleResultData.h"

namespace engine {
class RefArray;
}
class BRNode;

// The frame of the two item pages (unit cards and materials; equipment and recipes): the
// cards of two item types in two containers, five a row, 120 apart, turned one after
// another from the end of "start"; "wait" when all are turned; the button runs "end".
class BRItemPageLayer : public BRPageLayer {
public:
    static constexpr int kCardsPerRow = 5;
    static constexpr float kCardSpacing = 120;

    ~BRItemPageLayer() override;

    // --- Queries
    engine::Node* getFirstContainer() const { return first_; }
    engine::Node* getSecondContainer() const { return second_; }
    engine::RefArray* getFirstCards() const { return firstCards_; }
    engine::RefArray* getSecondCards() const { return secondCards_; }
    int getNextPosition() const { return next_; }
    // The card at a position counted through the first list and then the second; null past.
    BRNode* cardAt(int position) const;
    // Where card i of a container goes.
    static engine::Vec2 gridPosition(int i);

    // --- Commands
    // Turns the next card, or runs "wait" when all are turned.
    void nextOpen();
    // A card's request for the next card.
    virtual void onNextOpen(engine::Node* sender);

    engine::ControlCallback onResolveCCBCCControlSelector(engine::RefObject* target, const std::string& name) override;
    bool onAssignCCBMemberVariable(engine::RefObject* target, const std::string& name, engine::Node* node) override;
    void completedAnimationSequenceNamed(const std::string& name, engine::Node* node) override;
    void onEnter() override;

protected:
    struct Kind {
        const char* className;
        const char* firstContainer;
        int firstType;
        const char* secondContainer;
        int secondType;
        const char* button;
    };
    explicit BRItemPageLayer(const Kind& kind) : kind_(kind) {}
    virtual BRNode* makeCard(int type, const BattleResultData::getItemData& item) = 0;
    void onPressButton(engine::RefObject* sender, engine::ControlEvent event);

private:
    void fill(engine::Node* container, engine::RefArray* cards, const BattleResultData& data, int type);
    int cardCount() const;

    const Kind kind_;
    engine::Node* first_ = nullptr;  // containers, retained
    engine::Node* second_ = nullptr;
    engine::RefArray* firstCards_ = nullptr;  // retained
    engine::RefArray* secondCards_ = nullptr;
    int next_ = 0;
};
