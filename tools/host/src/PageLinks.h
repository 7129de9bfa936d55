#pragma once

#include <string>
#include <vector>

namespace host {

struct PageLink {
    std::string href;  // entities decoded, resolved against the page URL
    std::string text;  // the link's visible text, tags dropped and spaces collapsed
    bool autoplay = false;  // data-autoplay="1": the link a headless player follows
};

// What the host's web view reads of a fetched page: its title and its links. A small,
// forgiving scan of <title> and <a href=...> tags; anything it does not understand is
// skipped, never fatal.
class PageLinks {
public:
    static PageLinks parse(const std::string& html, const std::string& pageUrl);

    const std::string& title() const { return title_; }
    const std::vector<PageLink>& links() const { return links_; }
    // The first link marked for autoplay, or null.
    const PageLink* autoplayLink() const;
    // Links in the game's own command scheme.
    size_t nativeLinkCount() const;

    // "&amp;" "&lt;" "&gt;" "&quot;" "&#39;" "&#NN;" "&#xNN;"; anything else stays as it is.
    static std::string decodeEntities(const std::string& text);
    // An absolute URL ("scheme:...") stays; "/path" goes under the page's origin; any
    // other text is taken relative to the page's directory.
    static std::string resolve(const std::string& href, const std::string& pageUrl);

private:
    std::string title_;
    std::vector<PageLink> links_;
};

}  // namespace host
