// The stage's per-frame step over eleven character layers: attack motions playing beside
// idle layers, and the same with one layer's afterimages on. Then one direction step's
// motions made, set up and executed from cached skeleton data beside the same read from the
// staged files (what the skeleton cache saves).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/data/ResourcesManager.h"
#include "app/data/SkeletonCache.h"
#include "app/data/SkeletonStaging.h"
#include "battle/BattleEnemy.h"
#include "battle/BattleLayerManager.h"
#include "battle/BattleLayerViews.h"
#include "battle/BattleStageViews.h"
#include "battle/BattleSystem.h"
#include "battle/BattleUnit.h"
#include "battle_view/BattleCharacterMotion.h"
#include "battle_view/BattleCharacterMotionCreator.h"
#include "battle_view/BattleEnemyLayer.h"
#include "battle_view/BattleUnitLayer.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/node/Layer.h"
#include "engine/node/Scene.h"
#include "engine/platform/Files.h"
#include "engine/skeleton/SkeletonAtlas.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/testing/Fixtures.h"
#include "engine/testing/Journal.h"

namespace {

constexpr float kFrame = 1.0f / 30;

// One plain node answers for both the stage and the character info layer. The pointer holds no
// reference and stays null until Battle's constructor creates the layer.
struct Stage : BattleStageViews {
    engine::Node* node = nullptr;
    engine::Node* getStageNode() override { return node; }
    engine::Node* getCharacterInfoLayer() override { return node; }
};

// Holds the Stage by value, so what getStageLayer returns is valid just as long as this object
// lives. The views that play no part here are reported as null.
struct Root : BattleLayerViews {
    Stage stage;
    void removeLayers() override {}
    BattleStageViews* getStageLayer() override { return &stage; }
    BattleATViews* getATLayer() override { return nullptr; }
    BattlePartyStatusViews* getPartyStatusLayer() override { return nullptr; }
    BattleStageInfoViews* getStageInfoLayer() override { return nullptr; }
};

// Skeleton data read once per character number and file, as the battle's cache keeps it.
class PreloadedCache : public SkeletonCache {
public:
    // Nothing is loaded up front: stepMotions prepares the resources before Battle has written the
    // staged files, so reading has to wait for the first request.
    void setupCharactersSpineData() override {}
    // The key joins number and file, so character 7's attack file is "7/attack.json". A miss loads
    // the atlas and the skeleton from that character's folder and stores the result; later
    // requests get the same object back. A null result would be stored too and returned without
    // another try.
    engine::SkeletonData* getSkeletonData(unsigned number, const std::string& file) override {
        const std::string key = std::to_string(number) + "/" + file;
        auto it = data_.find(key);
        if (it != data_.end()) return it->second.get();
        const std::string folder = "battle_tmp/spine/" + std::to_string(number) + "/";
        engine::SkeletonData* data =
            engine::SkeletonData::load(folder + file, engine::SkeletonAtlas::load(folder + "character.atlas"));
        // The map's reference keeps the data alive after the iteration that loaded it has drained
        // its pool. The caller gets a plain pointer and must not release it.
        data_[key] = data;
        return data;
    }

private:
    std::map<std::string, engine::RefPtr<engine::SkeletonData>> data_;
};

class PreloadedStaging : public SkeletonStaging {
public:
    // The creator's reference is handed to the autorelease pool, so a caller that wants to keep
    // the cache has to retain it.
    SkeletonCache* createCache() override {
        auto* cache = new PreloadedCache();
        cache->autorelease();
        return cache;
    }
    // Both copies do nothing because Battle writes the staged files itself, straight into the
    // folders the loader reads.
    void copyCharacterTextureFiles(engine::RefArray*) override {}
    void copyCharacterMotionFiles(engine::RefArray*) override {}
};

// Binary mode keeps the PNG header bytes unchanged. The stream is a temporary, so the file is
// closed by the end of the statement and can be read right after.
void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A temporary asset root with every character's staged skeleton files, a running scene and
// eleven layers (six units, five enemies) on stage.
class Battle {
public:
    // The order matters: files and asset root come first, then the views are registered and the
    // stage node is created, and just then are the layers set up, so that whatever they look up is
    // already there.
    Battle() {
        engine::Journal::shared().setEnabled(false);
        // A writable array rather than a pointer to a literal, since mkdtemp replaces the X
        // characters in place.
        char pattern[] = "/tmp/bench-characters-XXXXXX";
        const char* made = mkdtemp(pattern);
        root_ = made ? made : "/tmp";
        std::vector<engine::Fixtures::SkeletonAnimation> animations;
        for (const auto& entry : BattleCharacterMotionCreator::motionNames()) animations.push_back({entry.second, 0.5f});
        for (const char* extra : {"attack-fly1", "jump-first", "jump-fly", "jump-last", "win-loop"}) {
            animations.push_back({extra, 0.5f});
        }
        // One JSON text serves all three files of every character, so each animation in the list
        // can be found whichever of the files a motion reads.
        const std::string json = engine::Fixtures::skeletonJson(animations);
        // The numbers must cover those used for the layers below: 1 to 6 are units, 7 to 11
        // enemies.
        for (unsigned n = 1; n <= 11; ++n) {
            const std::string folder = root_ + "/battle_tmp/spine/" + std::to_string(n) + "/";
            std::system(("mkdir -p " + folder).c_str());
            for (const char* file : {"attack.json", "base.json", "damage.json"}) writeFile(folder + file, json);
            writeFile(folder + "character.atlas", engine::Fixtures::skeletonAtlas({{"character.png", 8, 8, {"body"}}}));
            writeFile(folder + "character.png", engine::Fixtures::pngHeader(8, 8));
        }
        engine::Files::shared().setAssetRoot(root_ + "/");
        BattleSystem::sharedSystem()->getLayerManager()->setBattleLayer(&root);
        scene = engine::Scene::create();
        // Paired with the release in the destructor, which still needs the scene to remove its
        // children.
        scene->retain();
        engine::Director::shared().runWithScene(scene);
        engine::Director::shared().step(0);
        root.stage.node = engine::Layer::create();
        scene->addChild(root.stage.node);
        for (unsigned n = 1; n <= 11; ++n) {
            // The cast gives both branches of the conditional the common base pointer type;
            // without it the two layer types would not convert to each other.
            BattleCharacterLayer* layer = n <= 6 ? static_cast<BattleCharacterLayer*>(BattleUnitLayer::create())
                                                 : BattleEnemyLayer::create();
            BattleCharacter* character = n <= 6 ? static_cast<BattleCharacter*>(BattleUnit::createDummyWithCharacterNumber(n))
                                                : BattleEnemy::createDummyWithCharacterNumber(n);
            characters.emplace_back(character);
            layer->setupWithCharacter(character);
            layer->setEnable(true);
            layer->setHide(true);
            // Units stand at x 100 and enemies at x 500. The remainder spreads the heights: 1 and
            // 7 get 90, 5 and 11 get 210, and 6 wraps to 60, so no two layers share a spot.
            layer->setDefaultPosition(engine::Vec2(n <= 6 ? 100.0f : 500.0f, 60.0f + 30.0f * static_cast<float>(n % 6)));
            root.stage.node->addChild(layer);
            layers.emplace_back(layer);
        }
    }
    ~Battle() {
        // The shared layer manager outlives this object and would otherwise keep a pointer to the
        // destroyed root.
        BattleSystem::sharedSystem()->getLayerManager()->setBattleLayer(nullptr);
        // Layers go before the characters they were set up with: the characters are members,
        // released after this body has run.
        layers.clear();
        scene->removeAllChildren();
        scene->release();
        std::system(("rm -rf " + root_).c_str());
    }
    // Starts a motion on one layer with no second layer involved. The motion is not kept here, so
    // callers hold a pool open around the call.
    void play(BattleCharacterLayer* layer, const char* name, bool loop) {
        BattleCharacterMotion* motion = BattleCharacterMotionCreator::createByName(name);
        motion->setWaitFinish(false);
        motion->setup(layer, nullptr, nullptr);
        motion->setLoop(loop);
        layer->playMotion(motion);
    }
    // The director and the layers get the same time step, so scene actions and motions advance
    // together.
    void frame() {
        engine::Director::shared().step(kFrame);
        for (auto& layer : layers) layer->update(kFrame);
    }

    Root root;
    engine::Scene* scene = nullptr;
    // Indexes 0 to 5 are the units and 6 to 10 the enemies, each one less than its character
    // number. stepMotions relies on this to pick its pair.
    std::vector<engine::RefPtr<BattleCharacterLayer>> layers;
    std::vector<engine::RefPtr<BattleCharacter>> characters;

private:
    std::string root_;
};

// The motions loop so that they keep playing for however many frames the benchmark asks for.
// Building the stage and starting the motions stay outside the timed loop.
void stageFrames(benchmark::State& state, bool attacking, bool afterimages) {
    engine::PoolScope pool;
    Battle battle;
    for (auto& layer : battle.layers) battle.play(layer.get(), attacking ? "attack1" : "idling", true);
    battle.layers[0]->setSpectrumEnable(afterimages);
    for (auto _ : state) battle.frame();
}

// The three runs differ by one switch at a time, so subtracting neighbours gives the cost of
// attacking motions and then of one layer's afterimages.
void BM_StageFrameElevenIdleLayers(benchmark::State& state) { stageFrames(state, false, false); }
void BM_StageFrameElevenAttackingLayers(benchmark::State& state) { stageFrames(state, true, false); }
void BM_StageFrameElevenAttackingLayersOneWithAfterimages(benchmark::State& state) { stageFrames(state, true, true); }

// The staging object lives on this stack frame, so it must be detached from the shared manager
// before returning. With the cache on, the first iteration still pays for reading the files, and
// later ones reuse them.
void stepMotions(benchmark::State& state, bool cached) {
    PreloadedStaging staging;
    ResourcesManager* resources = ResourcesManager::sharedManager();
    resources->setSkeletonStaging(&staging);
    if (cached) {
        resources->initMotionResources();
    } else {
        resources->cleanMotionResources();
    }
    {
        engine::PoolScope pool;
        Battle battle;
        for (auto _ : state) {
            // Drained on each pass, so the two motions made per iteration do not pile up until the
            // end of the run.
            engine::PoolScope inner;
            // An attack on one enemy and its damage, then a frame so both replace their skeletons.
            BattleCharacterMotion* attack = BattleCharacterMotionCreator::createByName("attack1");
            attack->setWaitFinish(false);
            // Layer 0 is the first unit and layer 6 the first enemy; the damage motion below takes
            // the same pair the other way round.
            attack->setup(battle.layers[0].get(), battle.layers[6].get(), nullptr);
            battle.layers[0]->playMotion(attack);
            BattleCharacterMotion* damage = BattleCharacterMotionCreator::createByName("damage");
            damage->setWaitFinish(false);
            damage->setup(battle.layers[6].get(), battle.layers[0].get(), nullptr);
            battle.layers[6]->playMotion(damage);
            battle.frame();
        }
    }
    // Runs after the inner block has destroyed the battle and drained its pool, so the layers are
    // gone before the motion resources are cleaned.
    resources->cleanMotionResources();
    resources->setSkeletonStaging(nullptr);
}

void BM_StepMotionsFromCachedSkeletons(benchmark::State& state) { stepMotions(state, true); }
void BM_StepMotionsFromStagedFiles(benchmark::State& state) { stepMotions(state, false); }

}  // namespace

BENCHMARK(BM_StageFrameElevenIdleLayers);
BENCHMARK(BM_StageFrameElevenAttackingLayers);
BENCHMARK(BM_StageFrameElevenAttackingLayersOneWithAfterimages);
BENCHMARK(BM_StepMotionsFromCachedSkeletons);
BENCHMARK(BM_StepMotionsFromStagedFiles);
