#pragma once

#include <string>

class GRWebLayer;

// The server pages of the native web frame's buttons (header, footer and contents bars),
// each loaded as SERVER_BASE_URL followed by its path; the top button loads the base URL.
class WebFramePages {
public:
    static constexpr const char* MY_PAGE = "mypage/index";
    static constexpr const char* QUEST = "quest/index";
    static constexpr const char* SHOP = "shop/index";
    static constexpr const char* GACHA = "gacha/index";
    static constexpr const char* FRIEND = "friend/index";
    static constexpr const char* TOP = "";

    // "%s%s" of the base URL and the path, loaded into the web layer; nothing without one.
    static void load(GRWebLayer* webLayer, const char* path);
};
