#pragma once

#include <string>

#include "app/sound/SoundFiles.h"
#include "engine/node/Node.h"
#include "engine/platform/Log.h"

namespace engine {
class Sprite;
class Texture;
class TextLabel;
class TimelinePlayer;
}  // namespace engine

class BattleResultData;

// What every result page does the same way: the click, a timeline that may be missing,
// pictures named by the reply, "%d" texts and member binding.
class ResultPages {
public:
    static constexpr const char* kClickSound = sound_files::kDecide;
    static constexpr const char* kEmptyPicture = "images/common/empty.png";
    static constexpr const char* kCardPictureDir = "phtml/sp/image/card/ss/";

    static void click();
    // Runs the timeline; false when the manager is null or its file has no such timeline.
    static bool runTimeline(engine::TimelinePlayer* manager, const std::string& name);
    // The running timeline's name, "" without a manager.
    static std::string runningTimeline(const engine::TimelinePlayer* manager);

    // The record of the running result scene; null (logged with the caller) when another
    // scene runs or no record is held yet.
    static BattleResultData* record(const char* who);

    // A path the reply gives relative to "phtml/", or "" when it is not a plain relative
    // name: a refused path is a picture that cannot be loaded.
    static std::string replyPicture(const std::string& relative);
    // A result-card picture for a card id text from the reply; "" unless all digits.
    static std::string cardPicture(const std::string& idText);
    // Sets the picture on the sprite when it loads; false (sprite unchanged) otherwise.
    static bool setPicture(engine::Sprite* sprite, const std::string& path);
    // A card picture: the texture when it loads, else none (the sprite then shows nothing).
    static engine::Texture* setCardPicture(engine::Sprite* sprite, const std::string& path);
    static void setText(engine::TextLabel* label, const std::string& text);
    static void setNumber(engine::TextLabel* label, long long value);

    // One party slot of the versus and deep screens: the card picture on its tag-0 sprite,
    // white and the tag-1 child hidden when alive, grey with the tag-1 child shown when
    // not; a slot without an entry hides both.
    static void fillPartySlot(engine::Node* slot, bool hasEntry, const std::string& cardId, bool alive);

    // Binds a scene-file node to a retained member: releases the old one, keeps the new
    // one; a node of another class leaves the member null and writes the assertion line.
    template <class T>
    static void bind(T*& member, engine::Node* node, const char* source, const std::string& name) {
        T* typed = dynamic_cast<T*>(node);
        if (node && !typed) engine::Log::softAssertFailed(source, "onAssignCCBMemberVariable", 0, name.c_str());
        if (typed) typed->retain();
        if (member) member->release();
        member = typed;
    }
    template <class T>
    static void release(T*& member) {
        if (member) member->release();
        member = nullptr;
    }
};
