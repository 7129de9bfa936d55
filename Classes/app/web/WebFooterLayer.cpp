/*
 * Creates the footer bar and resolves its button's selector name to a callback. The top button
 * passes an empty path, which loads the base URL itself; an unknown name gives an empty callback.
 */
#include "app/web/WebFooterLayer.h"

WebFooterLayer* WebFooterLayer::create() { return engine::createWith<WebFooterLayer>(); }

void WebFooterLayer::tappedTopButton(engine::RefObject*) { loadPage(WebFramePages::TOP); }

engine::MenuCallback WebFooterLayer::onResolveCCBCCMenuItemSelector(engine::RefObject*, const std::string& name) {
    using Handler = void (WebFooterLayer::*)(engine::RefObject*);
    static const struct {
        const char* name;
        Handler handler;
    } kSelectors[] = {
        {"tappedTopButton", &WebFooterLayer::tappedTopButton},
    };
    for (const auto& selector : kSelectors)
        if (name == selector.name) return engine::MenuCallback(this, selector.handler);
    return {};
}
