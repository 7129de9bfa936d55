/*
 * Drives a gacha draw from request to result pages. The decoded reply becomes a GachaData record,
 * from which the empty layer, door and footer mask are built; after that the layers call the step
 * methods, normally direction, opening, result. Each step sets its flag before doing its work, so
 * a repeated call returns early, and the layer pointers are used or kept only while the contents
 * stack still holds the layer.
 */
#include "feature/GachaScene.h"

#include "app/framework/SceneManager.h"
#include "app/framework/VQLayer.h"
#include "app/server/VQHttpConnectionExt.h"
#include "engine/core/RefArray.h"
#include "feature/GachaData.h"
#include "feature/GachaDirectionLayer.h"
#include "feature/GachaLayer.h"
#include "feature/GachaMaskLayer.h"
#include "feature/GachaOpenLayer.h"
#include "feature/GachaResultLayer.h"

namespace {

// With 5 kinds, an id of 5 stays 5, while 0 or 6 gives 1, so the file number stays in range.
int kindOrFirst(int id, int kinds) { return id >= 1 && id <= kinds ? id : 1; }

}  // namespace

GachaScene* GachaScene::create() { return engine::createWith<GachaScene>(); }

GachaScene::GachaScene() : FeatureScene(scene_def::GACHA_SCENE) {}

void GachaScene::registerScenes(SceneManager* manager) {
    manager->registerScene(scene_def::GACHA_SCENE, [] { return static_cast<VQScene*>(GachaScene::create()); });
}

GachaData* GachaScene::getGachaData() const { return static_cast<GachaData*>(record()); }

void GachaScene::setGachaData(GachaData* data) { setRecord(data); }

bool GachaScene::hasDirection() const {
    const GachaData* data = getGachaData();
    return data && data->getEffectId2() >= 1 && data->getEffectId2() <= kDirectionKinds;
}

int GachaScene::doorKind() const {
    const GachaData* data = getGachaData();
    return kindOrFirst(data ? data->getEffectId1() : 1, kDoorKinds);
}

int GachaScene::openKind() const {
    const GachaData* data = getGachaData();
    return kindOrFirst(data ? data->getEffectId3() : 1, kOpenKinds);
}

void GachaScene::sendRequest() {
    VQHttpConnectionExt::createWithCallback(this, &GachaScene::onHttpRequestCompletedFromGacha)
        ->httpConnectStartWithURL(_accessUrl);
}

void GachaScene::onHttpRequestCompletedFromGacha(engine::HttpClient* client, engine::HttpResponse* response) {
    onHttpRequestCompletedFromFeature(client, response);
}

engine::RefObject* GachaScene::makeRecord(VQJSON* json) {
    auto* data = new GachaData();
    data->setup(json);
    return data;
}

void GachaScene::buildFromRecord() {
    // The reply handler has dismissed the indicator already.
    startMusic(kMusic);
    if (getGachaData()->storedUnitCount() == 0) {
        giveUp();
        return;
    }
    // Read before anything is stacked, so a failing file leaves no half-built scene.
    GachaLayer* door = GachaLayer::createFromCcbi();
    if (!door) {
        giveUp();
        return;
    }
    // The empty layer lies below the door: if the door is popped, the result page still has a
    // layer to replace.
    pushContentsLayer(VQLayer::create());
    doorLayer_ = door;
    pushContentsLayer(door);
    addToFooterLayer(GachaMaskLayer::createFromCcbi());
}

void GachaScene::giveUp() {
    const GachaData* data = getGachaData();
    returnToWebHub(data ? data->getResultUrl() : std::string());
}

bool GachaScene::isStacked(const VQLayer* layer) const {
    return layer && getContentsLayerStack()->contains(layer);
}

void GachaScene::nextDirectionLayer() {
    // The raw effect id picks the file below, so callers check hasDirection() first. Once the
    // results are due, a late request must not cover the page.
    if (directed_ || resulted_ || !getGachaData()) return;
    directed_ = true;
    directionLayer_ = GachaDirectionLayer::createFromCcbiWithEffectId(getGachaData()->getEffectId2());
    if (!directionLayer_) {
        giveUp();
        return;
    }
    pushContentsLayer(directionLayer_);
}

void GachaScene::nextOpenLayer() {
    if (opened_ || resulted_ || !getGachaData()) return;
    opened_ = true;
    openLayer_ = GachaOpenLayer::createFromCcbiWithEffectId(openKind());
    if (!openLayer_) {
        giveUp();
        return;
    }
    pushContentsLayer(openLayer_);
    if (isStacked(doorLayer_)) doorLayer_->openDoor();
}

void GachaScene::nextResultLayer() {
    if (resulted_ || !getGachaData()) return;
    resulted_ = true;
    // With empty layer, door, direction and opening stacked, the opening is popped and the page
    // replaces the direction, leaving the door below. Without a direction it replaces the door.
    popContentsLayer();
    GachaResultLayer* result = GachaResultLayer::createFromCcbi();
    if (!result) {
        giveUp();
        return;
    }
    resultLayer_ = result;
    replaceCurrentContentsLayer(result);
    // The door may stay below the page, and controls of equal priority take a tap in the
    // order they registered: the door's buttons would take the page's taps.
    if (isStacked(doorLayer_))
        doorLayer_->disableButtons();
    else
        doorLayer_ = nullptr;
    // These layers may be gone by now; clearing keeps the plain pointers from dangling.
    if (!isStacked(directionLayer_)) directionLayer_ = nullptr;
    if (!isStacked(openLayer_)) openLayer_ = nullptr;
}
