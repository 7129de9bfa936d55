#pragma once

#include <string>
#include <vector>

#include "app/framework/VQLayer.h"
#include "engine/core/Guard.h"
#include "engine/core/RefArray.h"

namespace engine {
class Sprite;
}
class VQLabelBMFont;

// The loading screen of battle phases 1 to 4: a black layer, a picture chosen by the
// stage's "loading_id" that changes at every step and a "Now Loading" line that grows one
// dot per step. The root layer shows it inside a modal layer, steps it once a frame while
// the data store sets the battle up (update(dt), not scheduled) and waits for its start
// and finish fades. Main thread.
class BattleDataSettingLayer : public VQLayer {
public:
    static constexpr int ACTION_ID_START = 100;
    static constexpr int ACTION_ID_FINISH = 110;
    static constexpr int COLOR_LAYER_TAG = 111;
    static constexpr const char* kPictureDirectory = "images/battle_loading";

    static BattleDataSettingLayer* create();
    bool init() override;
    void initSubLayers();

    // The pictures of the stored battle JSON's "loading_id"; picture index back to -1.
    void setupImagePathsFromJSON();
    // Picture names of a "loading_id" text: the pieces between "#" made only of letters,
    // digits, "_" and "-" (a name from the server never leaves the picture folder); "1"
    // when none is left or the text is empty or "0".
    static std::vector<std::string> picturesOfLoadingId(const std::string& loadingId);

    // One loading step; the frame time is not used.
    void update(float dt) override;
    void updateImage();
    void playStartAction();
    void playFinishAction();
    // True without a picture or when the picture runs no action with that tag.
    bool isFinishedAction(int tag) const;

    virtual engine::RefArray* getPathList() const { return pathList_.get(); }
    virtual int getPathIndex() const { return pathIndex_; }
    virtual engine::Sprite* getMainSprite() const { return mainSprite_.get(); }
    virtual VQLabelBMFont* getProgressLabel() const { return progressLabel_.get(); }
    virtual float getTotalElapsed() const { return totalElapsed_; }
    virtual void setTotalElapsed(float steps) { totalElapsed_ = steps; }

private:
    engine::RefPtr<engine::RefArray> pathList_;
    int pathIndex_ = -1;
    engine::RefPtr<engine::Sprite> mainSprite_;
    engine::RefPtr<VQLabelBMFont> progressLabel_;
    float totalElapsed_ = 0.0f;  // steps
};
