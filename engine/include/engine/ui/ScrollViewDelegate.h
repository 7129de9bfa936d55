#pragma once

namespace engine {

class ScrollView;

// Told when a scroll view's offset or zoom changes. Not retained by the view.
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView* view) = 0;
    virtual void scrollViewDidZoom(ScrollView* view) = 0;
};

}  // namespace engine
