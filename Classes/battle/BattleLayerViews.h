#pragma once

class BattleATViews;
class BattlePartyStatusViews;
class BattleStageInfoViews;
class BattleStageViews;

// The battle root layer as the model sees it: its four sub-layers, any of which may be
// null (the layer manager then answers as views with nothing left to play). The root
// layer registers itself with the layer manager and clears the registration on exit.
class BattleLayerViews {
public:
    virtual ~BattleLayerViews() = default;

    // Releases the battle's sub-layers before leaving for the web hub.
    virtual void removeLayers() = 0;
    virtual BattleStageViews* getStageLayer() = 0;
    virtual BattleATViews* getATLayer() = 0;
    virtual BattlePartyStatusViews* getPartyStatusLayer() = 0;
    virtual BattleStageInfoViews* getStageInfoLayer() = 0;
};
