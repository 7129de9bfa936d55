#pragma once

#include <string>

// Ids and keys of the advertising and tracking kits. They are build settings, given as
// compiler definitions (-DVQ_PARTYTRACK_APP_ID="123" and so on), empty by default; they
// never appear in the source. A numeric id that is empty or not a number reads as 0.
class KitConfig {
public:
    static int partyTrackAppId();
    static std::string partyTrackAppKey();
    static int appDriverSiteId();
    static std::string appDriverSiteKey();
    static std::string glossomAdsSiteId();
    static std::string glossomAdsSiteKey();
};
