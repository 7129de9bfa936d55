#pragma once

#include <string>

#include "feature/FeatureContentsLayer.h"
#include "feature/FeatureScene.h"

// The contents layers of crafting, fusion and evolution: a materials step, then a result.
// Both layers are made on entering and retained from then until destruction (the result is
// stored before it is added). The record is the running Scene's.
template <class Scene, class Material, class Result>
class FeatureStagedLayer : public FeatureContentsLayer {
public:
    ~FeatureStagedLayer() override {
        engine::safeRelease(materialLayer_);
        engine::safeRelease(resultLayer_);
    }

    virtual Material* getMaterialLayer() const { return materialLayer_; }
    virtual void setMaterialLayer(Material* layer) { engine::assignRetained(materialLayer_, layer); }
    virtual Result* getResultLayer() const { return resultLayer_; }
    virtual void setResultLayer(Result* layer) { engine::assignRetained(resultLayer_, layer); }

protected:
    explicit FeatureStagedLayer(TouchExit touchExit) : FeatureContentsLayer(touchExit) {}

    // The running scene's record; null while another scene runs.
    static auto* record() {
        Scene* scene = FeatureScene::runningAs<Scene>();
        return scene ? scene->getData() : nullptr;
    }
    std::string resultUrl() const override {
        const auto* data = record();
        return data ? data->getResultUrl() : std::string();
    }
    // Adds the result unless it is on already; without a result file there is nothing
    // more to wait for, so the end flag is set.
    void showResult() {
        if (resultLayer_)
            addUnlessParented(resultLayer_);
        else
            setLastState(true);
    }

private:
    Material* materialLayer_ = nullptr;
    Result* resultLayer_ = nullptr;
};
