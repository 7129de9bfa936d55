/*
 * Default answers to web view events: notifications are ignored and URL access is granted, so a
 * delegate needs to override only the events it handles.
 */
#include "engine/bridge/WebViewDelegate.h"

namespace engine {

void WebViewDelegate::webViewDidStartLoad(WebView*, const std::string&, const std::string&, const std::string&) {}

bool WebViewDelegate::webViewShouldAccessUrl(WebView*, const std::string&, const std::string&, const std::string&) {
    return true;
}

void WebViewDelegate::webViewDidFinishLoad(WebView*, const std::string&) {}

void WebViewDelegate::webViewDidFailLoad(WebView*, const std::string&) {}

void WebViewDelegate::webViewDidReceiveScriptMessage(WebView*, const std::string&) {}

}  // namespace engine
