/*
 * Turns a scene description into a live node tree. A read takes the text from memory or disk,
 * parses it or reuses a kept document, then builds nodes depth first from the document's root
 * entry. As each node is made, its selector, member and custom properties are offered to the
 * owner, the root or the node itself through dynamic casts, so a class takes part just by
 * implementing the interface. Timelines are attached last, because their callbacks may target the
 * finished root. The path and root of the current read live in the reader and are shared by these
 * steps.
 */
#include "engine/scenefile/SceneFileReader.h"

#include <sys/stat.h>

#include <map>
#include <mutex>

#include "engine/core/Values.h"
#include "engine/node/Node.h"
#include "engine/node/TypeName.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/scenefile/LoaderRegistry.h"
#include "engine/scenefile/MemberAssigner.h"
#include "engine/scenefile/MemorySceneFiles.h"
#include "engine/scenefile/NodeLoadedListener.h"
#include "engine/scenefile/SceneKindBuilder.h"
#include "engine/scenefile/SelectorResolver.h"
#include "engine/testing/EngineTestEnv.h"
#include "engine/testing/Journal.h"
#include "engine/ui/Control.h"
#include "engine/ui/MenuItem.h"

namespace engine {

namespace {
const char* const kTag = "scenefile";

const char* targetName(SceneTarget target) { return target == SceneTarget::OWNER ? "owner" : "root"; }

// Integral numbers arrive as IntValue, others as FloatValue (the game reads them with
// its strict converter), texts as StringValue and booleans as BoolValue.
RefObject* boxed(const SceneCustomValue& value) {
    switch (value.type) {
        case SceneCustomValue::Type::BOOL: return BoolValue::create(value.flag);
        case SceneCustomValue::Type::INT: return IntValue::create(value.integer);
        // Narrowed to float, so digits beyond roughly seven significant ones are lost; whole
        // numbers of the INT case do not pass through here.
        case SceneCustomValue::Type::FLOAT: return FloatValue::create(static_cast<float>(value.real));
        case SceneCustomValue::Type::STRING: return StringValue::create(value.text);
    }
    // Reached only when the type holds none of the four values above.
    return nullptr;
}
// Parsed documents are immutable and effects read the same files again and again: keep
// each by resolved path while the file keeps its size and mtime.
struct KeptDocument {
    off_t size;
    // Compared to the nanosecond, so two writes within the same second still count as different
    // when the file system records them so.
    struct timespec mtime;
    std::shared_ptr<const SceneDocument> document;
};

std::mutex& documentsMutex() {
    static std::mutex mutex;
    return mutex;
}

std::map<std::string, KeptDocument>& keptDocuments() {
    // Allocated once and never deleted, so the table outlives static destruction at exit. The
    // reset hook is registered in the same initializer, which makes it exist exactly once and only
    // if the table was ever used.
    static std::map<std::string, KeptDocument>* kept = [] {
        auto* k = new std::map<std::string, KeptDocument>();
        registerTestReset("SceneDocuments", [] {
            std::lock_guard<std::mutex> lock(documentsMutex());
            keptDocuments().clear();
        });
        return k;
    }();
    return *kept;
}

// Answers null both for an unknown path and for a changed file. A stale entry is left in place,
// since the parse that follows overwrites it through keepDocument. The shared pointer is copied
// out under the lock, so a later replacement or clear cannot free a document that a reader is
// still using.
std::shared_ptr<const SceneDocument> cachedDocument(const std::string& path, const struct stat& st) {
    auto& kept = keptDocuments();
    std::lock_guard<std::mutex> lock(documentsMutex());
    auto it = kept.find(path);
    if (it == kept.end() || it->second.size != st.st_size || it->second.mtime.tv_sec != st.st_mtim.tv_sec ||
        it->second.mtime.tv_nsec != st.st_mtim.tv_nsec)
        return nullptr;
    return it->second.document;
}

void keepDocument(const std::string& path, const struct stat& st, std::shared_ptr<const SceneDocument> document) {
    auto& kept = keptDocuments();
    std::lock_guard<std::mutex> lock(documentsMutex());
    kept[path] = KeptDocument{st.st_size, st.st_mtim, std::move(document)};
}

}  // namespace

// The owner may be null; entries that target it then fail to resolve and are logged. It is
// retained until the reader is destroyed.
SceneFileReader* SceneFileReader::create(RefObject* owner) {
    auto* reader = new SceneFileReader();
    assignRetained(reader->owner_, owner);
    return autoreleased(reader);
}

SceneFileReader::~SceneFileReader() { safeRelease(owner_); }

Node* SceneFileReader::read(const std::string& path) {
    // The state of an earlier read goes first, so a read that fails leaves no player from the
    // previous file.
    player_.reset();
    root_ = nullptr;
    path_ = path;
    std::string text;
    // In-memory files win over disk files of the same path. They have no size or mtime to compare,
    // so they are parsed on every read.
    const bool inMemory = MemorySceneFiles::shared().find(path, &text);
    const std::string resolved = inMemory ? path : Files::shared().resolve(path);
    std::shared_ptr<const SceneDocument> document;
    struct stat st;
    // The stamp is taken before the bytes are read. If the file changes in between, the new text
    // is kept under the old stamp, and the next read sees a mismatch and parses again. The reverse
    // order could keep old text under a new stamp.
    const bool statted = !inMemory && Files::isAbsolutePath(resolved) && Files::shared().statAt(resolved, &st) == 0 &&
                         S_ISREG(st.st_mode);
    if (statted) document = cachedDocument(resolved, st);
    // Order matters in this condition: a kept document or in-memory text means the disk is not
    // read at all.
    if (!document && !inMemory && !Files::shared().readBytes(resolved, text)) {
        Journal::shared().record(kTag, "read", {{"path", path}, {"ok", "0"}, {"why", "missing"}});
        Log::error(Log::engineTag(), "scene file missing: " + path);
        return nullptr;
    }
    std::string error;
    if (!document) {
        document = SceneDocument::parse(text, &error);
        if (document && statted) keepDocument(resolved, st, document);
    }
    if (!document) {
        Journal::shared().record(kTag, "read", {{"path", path}, {"ok", "0"}, {"why", "malformed"}});
        Log::error(Log::engineTag(), "scene file " + path + " is malformed: " + error);
        return nullptr;
    }
    // Recorded before the build, so "ok" here says that the text parsed, not that the nodes were
    // made.
    Journal::shared().record(kTag, "read", {{"path", path}, {"ok", "1"}, {"from", inMemory ? "memory" : resolved}});
    Node* root = build(document->root(), "root");
    if (!root) {
        Log::error(Log::engineTag(), "scene file " + path + " was not built");
        root_ = nullptr;
        return nullptr;
    }
    attachTimelines(std::move(document), root);
    // The root is held without a retain, so the pointer is dropped once no step needs it.
    root_ = nullptr;
    return root;
}

// Builds one entry and everything below it. The where argument grows with the recursion and
// locates errors: the first child of the third child of the root reads
// "root.children[2].children[0]". Any null from below is passed straight up, so one failed child
// fails the whole read.
Node* SceneFileReader::build(const SceneNodeEntry& entry, const std::string& where) {
    // 1. create
    Node* node = nullptr;
    if (!entry.className.empty()) {
        // A class without a loader falls back to its base kind and loading goes on, whereas a
        // loader that answers null ends the build.
        NodeLoader* loader = LoaderRegistry::shared().loaderFor(entry.className);
        if (loader) {
            node = loader->createNode();
            if (!node) {
                Log::error(Log::engineTag(), path_ + " " + where + ": the loader of \"" + entry.className +
                                                 "\" answered no node");
                return nullptr;
            }
        } else {
            Log::error(Log::engineTag(), path_ + " " + where + ": no loader for class \"" + entry.className +
                                             "\", built as " + sceneKindName(entry.base));
        }
    }
    if (!node) node = SceneKindBuilder::create(entry.base, entry.props, rootPath_, path_ + " " + where);
    if (!node) {
        Log::error(Log::engineTag(), path_ + " " + where + ": could not make a " + sceneKindName(entry.base));
        return nullptr;
    }
    // Parents are created before their children, so the first node to get here is the root. It
    // must be set before the selector and member steps, which may target it, even for the root's
    // own entry.
    if (!root_) root_ = node;

    // 2. properties and selector
    SceneKindBuilder::apply(node, entry.base, entry.props, rootPath_, path_ + " " + where);
    if (entry.selector) bindSelector(node, *entry.selector);
    // 3. member
    if (entry.member) assignMember(node, *entry.member);
    // 4. custom properties
    for (const auto& custom : entry.custom) assignCustom(node, custom.first, custom.second);
    // 5. children
    Node* parent = SceneKindBuilder::childParent(node);
    for (size_t i = 0; i < entry.children.size(); ++i) {
        // A child has run all six steps, including its loaded call, before it is added to the
        // parent.
        Node* child = build(entry.children[i], where + ".children[" + std::to_string(i) + "]");
        if (!child) return nullptr;
        parent->addChild(child);
    }
    // 6. loaded
    if (auto* listener = dynamic_cast<NodeLoadedListener*>(node)) listener->onNodeLoaded(node);
    return node;
}

// Answers a borrowed pointer. During a read the root is already set whenever this is called, so
// null means a missing owner. Callers pass the result to dynamic_cast, which turns null into null,
// and need no check of their own.
RefObject* SceneFileReader::targetOf(SceneTarget target, const std::string& what, const std::string& name) const {
    RefObject* object = target == SceneTarget::OWNER ? owner_ : static_cast<RefObject*>(root_);
    if (!object)
        Log::error(Log::engineTag(), path_ + ": " + what + " \"" + name + "\" targets the owner, and the reader has none");
    return object;
}

// A target that is no resolver, or a node of the wrong kind for the selector, gives an empty
// callback and ends up reported the same way as an unknown name.
void SceneFileReader::bindSelector(Node* node, const SceneSelector& selector) {
    const bool menu = selector.kind == SceneSelector::Kind::MENU;
    RefObject* target = targetOf(selector.target, "selector", selector.name);
    auto* resolver = dynamic_cast<SelectorResolver*>(target);
    bool resolved = false;
    if (menu) {
        auto* item = dynamic_cast<MenuItem*>(node);
        MenuCallback callback = resolver && item ? resolver->onResolveCCBCCMenuItemSelector(target, selector.name)
                                                 : MenuCallback();
        resolved = static_cast<bool>(callback);
        // An empty callback is handed over as well; the result was noted beforehand because the
        // move gives the callback away.
        if (item) item->setCallback(std::move(callback));
    } else {
        auto* control = dynamic_cast<Control*>(node);
        ControlCallback callback = resolver && control ? resolver->onResolveCCBCCControlSelector(target, selector.name)
                                                       : ControlCallback();
        resolved = static_cast<bool>(callback);
        // No null check is needed on the control: a callback can only be resolved when the cast
        // succeeded.
        if (resolved) control->addTarget(std::move(callback), selector.events);
    }
    Journal::shared().record(kTag, resolved ? "selectorResolved" : "selectorMissing",
                             {{"name", selector.name}, {"kind", menu ? "menu" : "control"},
                              {"target", targetName(selector.target)}});
    if (!resolved)
        Log::error(Log::engineTag(), path_ + ": selector \"" + selector.name + "\" resolved to nothing on " +
                                         (target ? typeNameOf(target) : std::string("no target")));
}

// A refusal is only journalled; the error log is used just when there is no target.
void SceneFileReader::assignMember(Node* node, const SceneMember& member) {
    RefObject* target = targetOf(member.target, "member", member.name);
    auto* assigner = dynamic_cast<MemberAssigner*>(target);
    const bool accepted = assigner && assigner->onAssignCCBMemberVariable(target, member.name, node);
    Journal::shared().record(kTag, accepted ? "memberAssigned" : "memberRefused",
                             {{"name", member.name}, {"target", targetName(member.target)}, {"node", typeNameOf(node)}});
}

void SceneFileReader::assignCustom(Node* node, const std::string& name, const SceneCustomValue& value) {
    auto* assigner = dynamic_cast<MemberAssigner*>(node);
    // The node itself is asked, not the owner or root. The value is boxed only if the node is an
    // assigner.
    const bool accepted = assigner && assigner->onAssignCustomProperty(node, name, boxed(value));
    Journal::shared().record(kTag, "customProperty", {{"name", name}, {"accepted", accepted ? "1" : "0"}});
}

void SceneFileReader::attachTimelines(std::shared_ptr<const SceneDocument> document, Node* root) {
    // The document is copied here rather than moved, since the loops below still read it.
    player_ = TimelinePlayer::create(document, root);
    const auto& timelines = document->timelines();
    for (size_t t = 0; t < timelines.size(); ++t) {
        for (size_t k = 0; k < timelines[t].callbacks.size(); ++k) {
            const SceneCallbackKey& key = timelines[t].callbacks[k];
            RefObject* target = targetOf(key.target, "callback", key.selector);
            auto* resolver = dynamic_cast<SelectorResolver*>(target);
            KeyframeCallback callback =
                resolver ? resolver->onResolveCCBCCCallFuncSelector(target, key.selector) : KeyframeCallback();
            Journal::shared().record(kTag, callback ? "selectorResolved" : "selectorMissing",
                                     {{"name", key.selector}, {"kind", "callback"}, {"target", targetName(key.target)},
                                      {"timeline", timelines[t].name}});
            if (!callback)
                Log::error(Log::engineTag(), path_ + ": callback \"" + key.selector + "\" of timeline \"" +
                                                 timelines[t].name + "\" resolved to nothing");
            // Callbacks are addressed by position, timeline t and key k, so both indices must
            // follow the document's order. Unresolved ones are set as empty.
            player_->setKeyframeCallback(t, k, std::move(callback));
        }
    }
    // Comes after the loops so that the timeline starts with its callbacks in place.
    if (!document->autoplay().empty()) player_->runTimeline(document->autoplay());
}

}  // namespace engine
