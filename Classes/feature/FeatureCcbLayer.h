#pragma once

#include <string>

#include "app/framework/CcbiReader.h"
#include "app/framework/VQCCBAnimationManagerDelegate.h"
#include "app/framework/VQLayer.h"
#include "engine/scenefile/MemberAssigner.h"
#include "engine/scenefile/NodeLoader.h"
#include "engine/scenefile/SelectorResolver.h"
#include "engine/scenefile/TimelinePlayer.h"
#include "feature/FeatureSceneFiles.h"

// The base of the feature layers read from scene files: the file's timeline player is
// kept with the layer as its delegate until the layer leaves the stage; nothing is bound
// and a finished timeline does nothing unless a layer says otherwise.
class FeatureCcbLayer : public VQLayer,
                        public engine::SelectorResolver,
                        public engine::MemberAssigner,
                        public VQCCBAnimationManagerDelegate {
public:
    // Reads the file with T's loader registered under the class name only for the read;
    // null when the file does not read or its root is no T.
    template <class T>
    static T* readLayer(const std::string& file, const std::string& className) {
        T* layer = CcbiReader::readRoot<T>(file, className, engine::NodeLoaderFor<T>::loader());
        if (layer) layer->keepAnimationManager(engine::TimelinePlayer::of(layer));
        return layer;
    }

    // Not retained: the root owns its player.
    engine::TimelinePlayer* getAnimationManager() const { return animationManager_; }
    // Runs a timeline the file has; false (nothing runs) for a name it lacks.
    bool runTimeline(const std::string& name);
    // The name of the running timeline, "" when none runs.
    std::string runningTimelineName() const;

    engine::MenuCallback onResolveCCBCCMenuItemSelector(engine::RefObject* target, const std::string& name) override;
    engine::ControlCallback onResolveCCBCCControlSelector(engine::RefObject* target, const std::string& name) override;
    bool onAssignCCBMemberVariable(engine::RefObject* target, const std::string& name, engine::Node* node) override;
    // Told by the player: the two-argument form with the layer itself as the node.
    void completedAnimationSequenceNamed(const std::string& name) override;
    void completedAnimationSequenceNamed(const std::string& name, engine::Node* node) override;
    // Leaves its player's delegate first.
    void onExit() override;

protected:
    void keepAnimationManager(engine::TimelinePlayer* player);

    template <class T>
    static bool bindMember(const std::string& name, engine::Node* node, const char* member, T*& slot) {
        return FeatureSceneFiles::bindMember(name, node, member, slot);
    }

private:
    engine::TimelinePlayer* animationManager_ = nullptr;
};
