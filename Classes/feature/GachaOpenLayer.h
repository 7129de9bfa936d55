#pragma once

#include <string>

#include "feature/FeatureCcbLayer.h"

// The gacha's opening, read from "ccbi/gacha/GachaOpenLayer_<n>.ccbi"; its file calls
// "onCallbackToNext" when the first result page is due.
class GachaOpenLayer : public FeatureCcbLayer {
public:
    static constexpr const char* kClassName = "GachaOpenLayer";

    static GachaOpenLayer* create();
    static GachaOpenLayer* createFromCcbiWithEffectId(int effectId);
    static std::string fileOfKind(int kind);

    virtual void onCallbackToNext(engine::Node* node);

    engine::KeyframeCallback onResolveCCBCCCallFuncSelector(engine::RefObject* target, const std::string& name) override;
};
