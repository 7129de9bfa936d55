#pragma once

#include <memory>
#include <string>

#include "engine/core/Guard.h"
#include "engine/core/RefObject.h"
#include "engine/scenefile/SceneDocument.h"
#include "engine/scenefile/TimelinePlayer.h"

namespace engine {

class Node;

// Reads one scene description (SCHEMA.md) into a node tree; a new reader per read.
// The description comes from MemorySceneFiles when a test registered the path, else
// from the file the search paths resolve. Each node is built in this order: create
// (the loader registered for its class, else its base kind), properties and selector,
// member, custom properties, children, then the node-loaded notification.
// The journal ("scenefile") records files read, members assigned or refused, selectors
// resolved or missing and custom properties.
class SceneFileReader : public RefObject {
public:
    // The owner is the target of "owner" bindings; retained while the reader lives.
    static SceneFileReader* create(RefObject* owner = nullptr);
    ~SceneFileReader() override;

    RefObject* owner() const { return owner_; }
    const std::string& rootPath() const { return rootPath_; }
    // Put in front of the file names that node properties carry.
    void setRootPath(const std::string& path) { rootPath_ = path; }

    // The file's root node, autoreleased; null (logged) when the file is missing, is
    // not a valid description, or a loader answers no node. The root gets its timeline
    // player, which starts the file's autoplay timeline.
    Node* read(const std::string& path);
    // The player of the last root read; null before a read and after a failed one.
    TimelinePlayer* timelinePlayer() const { return player_.get(); }

private:
    SceneFileReader() = default;
    Node* build(const SceneNodeEntry& entry, const std::string& where);
    RefObject* targetOf(SceneTarget target, const std::string& what, const std::string& name) const;
    void bindSelector(Node* node, const SceneSelector& selector);
    void assignMember(Node* node, const SceneMember& member);
    void assignCustom(Node* node, const std::string& name, const SceneCustomValue& value);
    void attachTimelines(std::shared_ptr<const SceneDocument> document, Node* root);

    RefObject* owner_ = nullptr;  // retained
    std::string rootPath_;
    std::string path_;            // the file being read, for log lines
    Node* root_ = nullptr;        // the root under construction
    RefPtr<TimelinePlayer> player_;
};

}  // namespace engine
