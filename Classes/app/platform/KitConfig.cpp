/*
 * Turns the kits' compiler definitions into the ids and keys that the bridges send. Each
 * definition has a fallback, so a build that sets none of them still compiles.
 */
#include "app/platform/KitConfig.h"

#include <cstdlib>

#ifndef VQ_PARTYTRACK_APP_ID
#define VQ_PARTYTRACK_APP_ID ""
#endif
#ifndef VQ_PARTYTRACK_APP_KEY
#define VQ_PARTYTRACK_APP_KEY ""
#endif
#ifndef VQ_APPDRIVER_SITE_ID
#define VQ_APPDRIVER_SITE_ID ""
#endif
#ifndef VQ_APPDRIVER_SITE_KEY
#define VQ_APPDRIVER_SITE_KEY ""
#endif
#ifndef VQ_GLOSSOM_SITE_ID
#define VQ_GLOSSOM_SITE_ID ""
#endif
#ifndef VQ_GLOSSOM_SITE_KEY
#define VQ_GLOSSOM_SITE_KEY ""
#endif

namespace {

// Accepts a whole decimal number from 0 to 2147483647. "123" gives 123, while "12a" stops at the
// "a" and gives 0, as does "-5". A result of 0 therefore does not tell a real zero from bad text.
int number(const char* text) {
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < 0 || value > 0x7fffffffL) return 0;
    return static_cast<int>(value);
}

}  // namespace

int KitConfig::partyTrackAppId() { return number(VQ_PARTYTRACK_APP_ID); }
std::string KitConfig::partyTrackAppKey() { return VQ_PARTYTRACK_APP_KEY; }
int KitConfig::appDriverSiteId() { return number(VQ_APPDRIVER_SITE_ID); }
std::string KitConfig::appDriverSiteKey() { return VQ_APPDRIVER_SITE_KEY; }
std::string KitConfig::glossomAdsSiteId() { return VQ_GLOSSOM_SITE_ID; }
std::string KitConfig::glossomAdsSiteKey() { return VQ_GLOSSOM_SITE_KEY; }
