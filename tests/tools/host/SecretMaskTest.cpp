/*
 * Checks host::SecretMask::masked against one table of inputs and expected outputs. The first test
 * masks the inputs; the second feeds the expected outputs back in and wants them unchanged, so a
 * new row is tested both ways. The rows cover query values, percent-encoded URLs inside a query
 * and hand-over codes in a path, next to near misses that must stay as they are.
 */
#include <gtest/gtest.h>

#include "SecretMask.h"

namespace {

struct MaskCase {
    const char* text;
    const char* shown;
};
// The shown column is the whole expected text, so it also fixes where a mask ends: in the second
// row it stops at the ampersand, and y=2 and the fragment survive.
const MaskCase kCases[] = {
    // The relogin GET carries the token in its query; Base64 keeps "+", "/" and "=" in it.
    {"page GET mypage/index?ldata=eyJh+b/c== -> http 200", "page GET mypage/index?ldata=<masked> -> http 200"},
    {"http://127.0.0.1:8/a?x=1&ldata=T0k3n&y=2#top", "http://127.0.0.1:8/a?x=1&ldata=<masked>&y=2#top"},
    {"a?LDATA=t&user_data=u&num_key=1&str_key=s&member_id=9&userId=9&key=k",
     "a?LDATA=<masked>&user_data=<masked>&num_key=<masked>&str_key=<masked>&member_id=<masked>&userId=<masked>&"
     "key=<masked>"},
    {"a?email=me@x&fb_id=7&fb_email=f", "a?email=<masked>&fb_id=<masked>&fb_email=<masked>"},
    // Keys that only end in a secret name stay, and so do empty values.
    {"a?monkey=1&ldata=&bgm=9", "a?monkey=1&ldata=&bgm=9"},
    // A URL carried in another's query, percent-encoded.
    {"a?redirect=mypage%2Findex%3Fx%3D1%26ldata%3DT0k%2B3n%26y%3D2", "a?redirect=mypage%2Findex%3Fx%3D1%26ldata%3D<masked>%26y%3D2"},
    {"a?redirect=b%3Fldata%3DT0k", "a?redirect=b%3Fldata%3D<masked>"},
    {"a?next=native%3A%2F%2Fhandover%2FMOVE1234%2Fx", "a?next=native%3A%2F%2Fhandover%2F<masked>%2Fx"},
    {"a?r=xxx%2Fhand2%2FAB12", "a?r=xxx%2Fhand2%2F<masked>"},
    {"autoplay native://handover/MOVE1234", "autoplay native://handover/<masked>"},
    {"link NATIVE://HANDOVER/MOVE1234?x=1 \"Use\"", "link NATIVE://HANDOVER/<masked>?x=1 \"Use\""},
    {"request POST xxx/hand/AB12 -> error_cd 0", "request POST xxx/hand/<masked> -> error_cd 0"},
    {"http://h/xxx/hand2/AB12/x", "http://h/xxx/hand2/<masked>/x"},
    {"native://handover/", "native://handover/"},
    {"page GET handover2/end -> http 200", "page GET handover2/end -> http 200"},
    {"native questresult/result%2Fquest%2F1/show", "native questresult/result%2Fquest%2F1/show"},
};

TEST(SecretMask, SecretValuesAndHandOverCodesAreMaskedWhereverTheyStand) {
    for (const MaskCase& c : kCases) EXPECT_EQ(host::SecretMask::masked(c.text), c.shown) << c.text;
}

TEST(SecretMask, MaskingTwiceChangesNothing) {
    // A mask stands where the secret stood, after the same key or path, so it matches again and
    // must be replaced by itself.
    for (const MaskCase& c : kCases) EXPECT_EQ(host::SecretMask::masked(c.shown), c.shown) << c.shown;
}

}  // namespace
