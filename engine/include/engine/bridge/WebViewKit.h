#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class WebView;
class WebViewBackend;
class WebViewDelegate;

// The process-wide side of the embedded web view: its one delegate, its cookie store
// and the scheme page script uses to message the native side.
class WebViewKit {
public:
    // Page script navigates to this scheme followed by its message.
    static constexpr const char* kCallbackScheme = "vqwebkit-callback://";

    static WebViewKit& shared();

    WebViewDelegate* delegate() const { return delegate_; }
    // Null until a host or device installs one; see WebViewBackend.
    WebViewBackend* backend() const { return backend_; }
    // Views created and not destroyed, oldest first (not retained).
    const std::vector<WebView*>& views() const { return views_; }
    // The newest live view, or null.
    WebView* lastView() const;
    size_t cookieDeletions() const { return cookieDeletions_; }

    // Not retained; the newest delegate replaces the previous one.
    void setDelegate(WebViewDelegate* delegate);
    // Clears the delegate only when it is this one, so a leaving receiver cannot
    // unhook the one that replaced it.
    void removeDelegate(WebViewDelegate* delegate);
    void deleteAllCookies();
    // Not owned; null detaches it.
    void setBackend(WebViewBackend* backend) { backend_ = backend; }

    void resetForTests();

private:
    WebViewKit() = default;
    friend class WebView;
    int added(WebView* view);  // answers the view's id
    void removed(WebView* view);

    WebViewDelegate* delegate_ = nullptr;
    WebViewBackend* backend_ = nullptr;
    int nextId_ = 1;
    std::vector<WebView*> views_;
    size_t cookieDeletions_ = 0;
};

}  // namespace engine
