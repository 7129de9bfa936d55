// The feature replies as their records read them: a ten-unit gacha draw, a story talk of
// 30 messages, an event recap of 30 scenes and a fusion of 99 levels (six lists of 100
// entries, split and summed into the level table). Each record's setup stands beside the
// VQJSON parse of the same text, so the difference is the record's own cost: one keyed
// lookup per field.
#include <benchmark/benchmark.h>

#include <string>

#include "app/data/VQJSON.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Guard.h"
#include "engine/testing/Journal.h"
#include "feature/EventSummaryData.h"
#include "feature/GachaData.h"
#include "feature/SpeakData.h"
#include "feature/UnitMixData.h"

namespace {

// Starts with a comma, so it can only follow an earlier field. The value goes in as it is:
// member("HP", 3, "121") gives ,"HP3":121, and a string value has to pass through text() first.
std::string member(const std::string& key, int n, const std::string& value) {
    return ",\"" + key + std::to_string(n) + "\":" + value;
}
// Adds quotes but escapes nothing; the caller supplies content that is already valid inside a JSON
// string.
std::string text(const std::string& s) { return "\"" + s + "\""; }

// UNIT_CNT has to agree with the loop bound below, as the fields are numbered from 1 to that
// count.
std::string gachaReply() {
    std::string t = "{\"error_cd\":100000,\"UNIT_CNT\":10,\"RESULT_URL\":\"/gacha/index\",\"EFFECT_ID1\":2,"
                    "\"EFFECT_ID2\":1,\"EFFECT_ID3\":3,\"EFFECT_MESSAGE\":\"Ten lights\"";
    for (int i = 1; i <= 10; ++i) {
        // All ten numeric fields of a unit share one value, from 107 for the first unit to 170 for
        // the tenth.
        for (const char* key : {"CARD_ID", "CARD_LV", "RARE", "ATTRI", "COST", "HP", "ATK", "DEF", "RE", "SPD"})
            t += member(key, i, std::to_string(100 + i * 7));
        t += member("IS_NEW", i, "true") + member("NAME", i, text("Unit name " + std::to_string(i)));
        for (int c = 1; c <= 4; ++c) {
            // The trailing underscore separates the command number from the unit number: command 2
            // of unit 3 becomes COMMAND_NAME2_3.
            t += member("COMMAND_NAME" + std::to_string(c) + "_", i, text("Command"));
            t += member("COMMAND_MESSAGE" + std::to_string(c) + "_", i, text("What the command does, in a line."));
        }
        t += member("COMMAND_LEADER", i, text("Leader")) + member("COMMAND_LEADER_MESSAGE", i, text("Party DEF +8%"));
        // Four backslashes here leave two in the JSON text, which parse to one literal backslash
        // followed by n, not to a line break.
        t += member("MESSAGE", i, text("A line of story\\\\nand another."));
    }
    return t + "}";
}

// MESSAGE_NUM must match the loop bound. The remainders make effect numbers repeat and include
// zero: message 5 has EFFECT_NO 0, and message 17 has 0 in its four CHAR_EFFECT fields.
std::string speakReply() {
    std::string t = "{\"error_cd\":100000,\"MESSAGE_NUM\":30,\"RESULT_URL\":\"/mypage/index\"";
    for (int i = 1; i <= 30; ++i) {
        t += member("BACKGROUND_NO", i, "3") + member("EFFECT_NO", i, std::to_string(i % 5));
        for (const char* slot : {"L", "C_L", "C_R", "R"}) {
            t += member(std::string("CHAR_ID_") + slot, i, std::to_string(100100 + i));
            t += member(std::string("CHAR_EFFECT_") + slot, i, std::to_string(i % 17));
        }
        t += member("NAME_PLATE", i, text("Aldric")) + member("CHAR_ON", i, "1");
        t += member("BODY", i, text("The bell still rings\\\\r\\\\nbeneath the mire.")) + member("BODY_SIZE", i, "28");
    }
    return t + "}";
}

// Each scene carries fifteen numeric fields, all equal to the scene number, and one text, which
// makes 480 numbered fields over 30 scenes.
std::string eventReply() {
    std::string t = "{\"error_cd\":100000,\"SCENE_NUM\":30,\"EVENT_ID\":1,\"RESULT_URL\":\"/mypage/index\"";
    for (int i = 1; i <= 30; ++i) {
        for (const char* key : {"BACK_NO", "BACK_EFFECT_NO", "EFFECT_NO", "NAVI_NO", "NAVI_POSITION", "NAVI_EFFECT_NO",
                                "NAVI_LOOK_AT", "SUB_NO", "SUB2_NO", "SUB_EFFECT_NO", "GLANCE_NO", "GLANCE_EFFECT_NO",
                                "BLOWING_NO", "BLOWING_EFFECT_NO", "TEXT_SIZE"})
            t += member(key, i, std::to_string(i));
        t += member("TEXT", i, text("The tide went out\\\\r\\\\nand did not return."));
    }
    return t + "}";
}

// The level fields agree with each other: starting at 1 and rising by 99 ends at the maximum of
// 100. CARD_COUNT matches the ten MATE_CARD_ID entries.
std::string mixReply() {
    std::string t = "{\"error_cd\":100000,\"RESULT_URL\":\"/unit/index\",\"CARD_COUNT\":10,\"BASE_CARD_ID\":100101,"
                    "\"GET_EXP\":990000,\"BEFORE_EXP\":50,\"EXP_FIRST\":0,\"LV_NOW\":1,\"UP_LV\":99,"
                    "\"UP_LV_SKILL\":3,\"LV_MAX\":100";
    for (int i = 1; i <= 10; ++i) t += member("MATE_CARD_ID", i, std::to_string(100300 + i));
    for (const char* key : {"EXP", "HP", "ATK", "DEF", "RE", "SPD"}) {
        std::string list;
        // Builds "100,200,...,10000", with no comma before the first entry. The list is then
        // quoted as one string, so the JSON parser does not split it and that work falls to the
        // record.
        for (int k = 0; k < 100; ++k) list += (k ? "," : "") + std::to_string((k + 1) * 100);
        t += ",\"" + std::string(key) + "\":" + text(list);
    }
    return t + "}";
}

// The reply is built once by the caller, outside the timed loop. The pool is drained inside it, so
// freeing the parsed tree counts as part of the parse.
void parseOnly(benchmark::State& state, const std::string& reply) {
    engine::Journal::shared().setEnabled(false);
    for (auto _ : state) {
        engine::PoolScope iteration;
        benchmark::DoNotOptimize(VQJSON::createWithJSONString(reply));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(reply.size()));
}

// Record needs a default constructor, setup(VQJSON*) and release(). The reference from new is
// dropped in the same iteration, while the parsed JSON is left to the pool, so the record goes
// first.
template <class Record>
void parseAndSetup(benchmark::State& state, const std::string& reply) {
    engine::Journal::shared().setEnabled(false);
    for (auto _ : state) {
        engine::PoolScope iteration;
        VQJSON* json = VQJSON::createWithJSONString(reply);
        auto* record = new Record();
        record->setup(json);
        benchmark::DoNotOptimize(record);
        record->release();
    }
    // Uses the reply's size just as parseOnly does, so the two throughputs can be compared
    // directly.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(reply.size()));
}

// The temporary reply string lives until the call returns, so passing it by reference holds for
// the whole run.
void GachaReplyParse(benchmark::State& state) { parseOnly(state, gachaReply()); }
void GachaDataSetupOfTenUnits(benchmark::State& state) { parseAndSetup<GachaData>(state, gachaReply()); }
void SpeakReplyParse(benchmark::State& state) { parseOnly(state, speakReply()); }
void SpeakDataSetupOfThirtyMessages(benchmark::State& state) { parseAndSetup<SpeakData>(state, speakReply()); }
void EventSummaryReplyParse(benchmark::State& state) { parseOnly(state, eventReply()); }
void EventSummaryDataSetupOfThirtyScenes(benchmark::State& state) {
    parseAndSetup<EventSummaryData>(state, eventReply());
}

void UnitMixReplyParse(benchmark::State& state) { parseOnly(state, mixReply()); }
void UnitMixDataSetupOfNinetyNineLevels(benchmark::State& state) { parseAndSetup<UnitMixData>(state, mixReply()); }

}  // namespace

BENCHMARK(GachaReplyParse);
BENCHMARK(GachaDataSetupOfTenUnits);
BENCHMARK(SpeakReplyParse);
BENCHMARK(SpeakDataSetupOfThirtyMessages);
BENCHMARK(EventSummaryReplyParse);
BENCHMARK(EventSummaryDataSetupOfThirtyScenes);
BENCHMARK(UnitMixReplyParse);
BENCHMARK(UnitMixDataSetupOfNinetyNineLevels);
