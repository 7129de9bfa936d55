#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/core/Guard.h"
#include "engine/node/Layer.h"

namespace engine {
class Sprite;
}
class CharacterCommand;
class VQLabelBMFont;

// One of a unit's four command buttons: a picture by the command's type, status effect and
// target kind, lit (mode 2) while the unit has the mana for its slot. Only a lit button
// takes a touch; others let it through to the nodes below.
class CommandButton : public engine::Layer {
public:
    enum Mode { MODE_BLANK = 0, MODE_DISABLED = 1, MODE_ENABLED = 2 };
    enum SpriteIndex { SPRITE_BACKGROUND = 0, SPRITE_TYPE = 1, SPRITE_TARGET = 2, SPRITE_SELECTED = 3 };
    static constexpr int kSelectingEffectTag = 12300;
    static constexpr int kSelectEffectTag = 12400;  // three rings: 12400 to 12402
    static constexpr const char* kBlankPicture = "battle-btn_.png";

    static CommandButton* create();
    bool init() override;
    bool initSubLayers();
    // A sprite of a picture under "images/battle", centred on its own size; null when missing.
    static engine::Sprite* createSprite(const std::string& file);

    template <class T>
    void setCallBackFunction(T* owner, void (T::*method)(CommandButton*)) {
        owner_ = owner;
        callback_ = [owner, method](CommandButton* button) { (owner->*method)(button); };
    }

    // Null does nothing.
    void setupWithCommand(CharacterCommand* command);
    void setupForBlank();
    void setMode(Mode mode);
    std::string getFileNameOfMode(Mode mode) const;
    void setupNameLabel();
    bool isSelected() const { return selected_; }
    void setSelected(bool selected) { selected_ = selected; }
    // The held command's id; -10 without one.
    int getCommandID() const;
    // Keeps a deep copy (through the command's save record).
    void copyCommandData(CharacterCommand* command);
    // The picture of one sprite index for the held command ("" for none).
    std::string getFileName(SpriteIndex index) const;
    // The touch box: (0, -18, w, h + 40) in button space.
    engine::Rect getClaimRect() const;

    void update(float dt) override;
    void playSelectingEffect();
    void playSelectEffect();

    virtual Mode getMode() const { return mode_; }
    virtual engine::Sprite* getModeSprite() const { return modeSprite_.get(); }
    virtual engine::Sprite* getTypeSprite() const { return typeSprite_.get(); }
    virtual engine::Sprite* getTargetSprite() const { return targetSprite_.get(); }
    virtual VQLabelBMFont* getNameLabel() const { return nameLabel_.get(); }
    virtual engine::Sprite* getSelectSprite() const { return selectSprite_.get(); }
    virtual CharacterCommand* getCommand() const { return command_.get(); }

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

    // The picture table by command, shared with the tests.
    static std::map<int, std::string> fileNamesFor(const CharacterCommand* command);

private:
    // The picture of a file name; an empty name or a missing picture changes nothing.
    static void loadPicture(engine::Sprite* sprite, const std::string& file);
    void sizeToModeSprite();

    engine::RefObject* owner_ = nullptr;  // weak: the row owns its buttons
    std::function<void(CommandButton*)> callback_;
    bool selected_ = false;
    Mode mode_ = MODE_BLANK;
    std::map<int, std::string> fileNames_;
    engine::RefPtr<engine::Sprite> modeSprite_;
    engine::RefPtr<engine::Sprite> typeSprite_;
    engine::RefPtr<engine::Sprite> targetSprite_;
    engine::RefPtr<engine::Sprite> selectSprite_;
    engine::RefPtr<VQLabelBMFont> nameLabel_;
    engine::RefPtr<CharacterCommand> command_;
};
