#pragma once

#include <string>

#include "app/framework/CcbiReader.h"
#include "app/framework/VQCCBAnimationManagerDelegate.h"
#include "app/framework/VQLayer.h"
#include "engine/scenefile/MemberAssigner.h"
#include "engine/scenefile/NodeLoader.h"
#include "engine/scenefile/SelectorResolver.h"
#include "engine/scenefile/TimelinePlayer.h"

// The frame of a result page read from its own scene file: it keeps the file's animation
// manager as its delegate (detached on exit), resolves and binds nothing unless a page
// says otherwise, and hands every finished timeline on, unchanged, to the nearest ancestor
// that listens (the page driver), after its own handling.
class BRPageLayer : public VQLayer,
                    public engine::SelectorResolver,
                    public engine::MemberAssigner,
                    public VQCCBAnimationManagerDelegate {
public:
    // The file's root as T, with its animation manager attached; null when the file cannot
    // be read or its root is of another class. The loader is registered only for the read.
    template <class T>
    static T* readPage(const std::string& file, const std::string& className) {
        T* page = CcbiReader::readRoot<T>(file, className, engine::NodeLoaderFor<T>::loader());
        if (page) page->attachAnimationManager(engine::TimelinePlayer::of(page));
        return page;
    }

    // --- Queries
    engine::TimelinePlayer* getAnimationManager() const { return animationManager_; }  // not retained
    std::string runningTimelineName() const;

    // --- Commands
    void attachAnimationManager(engine::TimelinePlayer* manager);
    // False (logged) when the file has no such timeline.
    bool runTimeline(const std::string& name);

    engine::MenuCallback onResolveCCBCCMenuItemSelector(engine::RefObject* target, const std::string& name) override;
    engine::ControlCallback onResolveCCBCCControlSelector(engine::RefObject* target, const std::string& name) override;
    engine::KeyframeCallback onResolveCCBCCCallFuncSelector(engine::RefObject* target, const std::string& name) override;
    bool onAssignCCBMemberVariable(engine::RefObject* target, const std::string& name, engine::Node* node) override;
    // The two-name form with the page as the node.
    void completedAnimationSequenceNamed(const std::string& name) override;
    // Hands the notification on.
    void completedAnimationSequenceNamed(const std::string& name, engine::Node* node) override;
    void onExit() override;

protected:
    void detachFromAnimationManager();

private:
    engine::TimelinePlayer* animationManager_ = nullptr;  // owned by the root (this page)
};
