#pragma once

#include "engine/node/Layer.h"
#include "engine/ui/EditBoxDelegate.h"

class TestBattleBGLayer;
namespace engine {
class EditBox;
class TextLabel;
}  // namespace engine

// The background test's id entry: a numeric edit box under a message line; the typed id
// goes to the owning test layer when editing ends.
class TestBattleBGEditBox : public engine::Layer, public engine::EditBoxDelegate {
public:
    static TestBattleBGEditBox* create();
    bool init() override;
    // Takes the size; the owner is not retained (it holds this panel).
    void setup(const engine::Size& size, TestBattleBGLayer* owner);

    void editBoxEditingDidBegin(engine::EditBox* box) override;
    // The message shows the text; the owner gets it as a decimal id (0 for anything else).
    void editBoxEditingDidEnd(engine::EditBox* box) override;
    void editBoxTextChanged(engine::EditBox* box, const std::string& text) override;
    void editBoxReturn(engine::EditBox* box) override;

    virtual engine::TextLabel* getEditMessage() const { return message_; }
    virtual engine::EditBox* getEditBox() const { return editBox_; }

private:
    engine::TextLabel* message_ = nullptr;  // children
    engine::EditBox* editBox_ = nullptr;
    TestBattleBGLayer* owner_ = nullptr;
};
