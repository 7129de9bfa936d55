#pragma once

#include <string>

#include "app/screens/FooterLayer.h"
#include "app/web/WebFrameBar.h"

// The native footer bar of the web frame: the top button, each loading its
// server page into the kept web layer (WebFramePages). No scene creates it.
class WebFooterLayer : public WebFrameBar<FooterLayer> {
public:
    static WebFooterLayer* create();

    void tappedTopButton(engine::RefObject* sender);

    engine::MenuCallback onResolveCCBCCMenuItemSelector(engine::RefObject* target, const std::string& name) override;
};
