// A battle-start reply of about 200 KB: VQJSON's parse (the engine reader underneath),
// beside a bare RapidJSON parse of the same text, and a typed walk over every unit. The
// parses take the reply with its names in Japanese as \u escapes (escapes:1), as the server
// sends them, and the same reply with plain ASCII names (escapes:0).
#include <benchmark/benchmark.h>

#include <rapidjson/document.h>

#include <string>

#include "app/data/VQJSON.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/testing/Journal.h"

namespace {

// Builds one character object as JSON text, with everything but the slot and name derived from id.
// For id 101 it holds character_id 40101, hp 12101, attack 901 and attribute 101 % 6 + 1 = 6, so
// attributes stay in 1 to 6.
std::string character(int id, int number, bool escapes) {
    const char* name = escapes ? "\\u30a2\\u30eb\\u30c6\\u30a3\\u30a2 " : "Artia ";
    std::string c = "{\"character_id\":" + std::to_string(40000 + id) + ",\"number\":" + std::to_string(number) +
                    ",\"name\":\"" + name + std::to_string(id) + "\",\"hp\":" +
                    std::to_string(12000 + id) + ",\"mp\":100,\"attack\":" + std::to_string(800 + id) +
                    ",\"defence\":640.5,\"speed\":1.25,\"attribute\":" + std::to_string(id % 6 + 1) +
                    ",\"is_boss\":false,\"skin\":\"images/character_skin/base/" + std::to_string(id) + ".png\"";
    c += ",\"commands\":[";
    for (int k = 0; k < 4; ++k) {
        if (k) c += ",";
        // Multiplying by ten leaves room for k from 0 to 3, so command ids do not collide between
        // characters: id 101 gets 1010 to 1013.
        c += "{\"command_id\":" + std::to_string(id * 10 + k) +
             ",\"type\":1,\"target\":2,\"power\":1.5,\"mp_cost\":" + std::to_string(100 * k) +
             ",\"effect\":\"effect_" + std::to_string(k) + "\",\"hit\":3,\"rate\":0.75}";
    }
    c += "],\"params\":{";
    for (int p = 0; p < 20; ++p) {
        if (p) c += ",";
        c += "\"p" + std::to_string(p) + "\":" + std::to_string(p * 13 + id);
    }
    return c + "}}";
}

std::string battleReply(bool escapes) {
    std::string text = "{\"error_cd\":100000,\"key\":\"0123456789abcdef\",\"stage_data_dic\":{\"stage_id\":1201,"
                       "\"battle_type\":0,\"turn_limit\":99,\"time_limit\":-999},\"mys\":[";
    for (int u = 1; u <= 6; ++u) text += (u > 1 ? "," : "") + character(u, u, escapes);
    text += "],\"battles\":[";
    // Party ids are 1 to 6 and the pre-increment below starts enemies at 101, so no id appears
    // twice in a reply.
    int id = 100;
    // The size is tested only between waves, so the text ends up to one wave past 204800 bytes.
    // The shorter ASCII names may need more waves to get there, so compare the two variants by
    // bytes per second.
    for (int wave = 0; text.size() < 200 * 1024; ++wave) {
        text += (wave ? "," : "") + std::string("{\"wave\":") + std::to_string(wave) + ",\"enemies\":[";
        for (int e = 0; e < 5; ++e) text += (e ? "," : "") + character(++id, 7 + e, escapes);
        text += "]}";
    }
    return text + "]}";
}

const std::string& replyText(bool escapes = true) {
    // Both texts are built on the first call, whichever is asked for, and live until exit. Callers
    // fetch their reference before the timed loop, which keeps the building out of the
    // measurement.
    static const std::string withEscapes = battleReply(true);
    static const std::string plain = battleReply(false);
    return escapes ? withEscapes : plain;
}

void VQJSONParseBattleReply(benchmark::State& state) {
    engine::Journal::shared().setEnabled(false);
    const std::string& text = replyText(state.range(0) != 0);
    for (auto _ : state) {
        // Opened inside the loop so one parse's pooled objects don't pile up into the next;
        // closing it is part of the measured time.
        engine::PoolScope iteration;
        benchmark::DoNotOptimize(VQJSON::createWithJSONString(text));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(VQJSONParseBattleReply)->ArgName("escapes")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void RapidJsonParseBattleReply(benchmark::State& state) {
    const std::string& text = replyText(state.range(0) != 0);
    for (auto _ : state) {
        rapidjson::Document doc;
        // Iterative parsing avoids recursion on nested values, and full precision converts doubles
        // exactly at some cost in speed. The parse is not in situ, so the shared text stays intact
        // for the next iteration.
        doc.Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseFullPrecisionFlag>(text.data(), text.size());
        benchmark::DoNotOptimize(doc.HasParseError());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(RapidJsonParseBattleReply)->ArgName("escapes")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// What the data store does next: every character's fields through the typed accessors.
void VQJSONReadEveryCharacter(benchmark::State& state) {
    engine::Journal::shared().setEnabled(false);
    // This outer pool is opened before the reply is created and spans the loop, while the inner
    // one takes only what a single walk creates.
    engine::PoolScope pool;
    VQJSON* reply = VQJSON::createWithJSONString(replyText());
    for (auto _ : state) {
        engine::PoolScope iteration;
        int64_t sum = 0;
        // The walk covers the enemies under battles, not the party under mys. Lookups are chained
        // without null checks, relying on battleReply writing each key read here.
        VQJSON* waves = reply->getArrayByKey("battles");
        for (size_t w = 0; w < waves->getDataSize(); ++w) {
            VQJSON* enemies = waves->getJSONByIndex(w)->getArrayByKey("enemies");
            for (size_t e = 0; e < enemies->getDataSize(); ++e) {
                VQJSON* enemy = enemies->getJSONByIndex(e);
                sum += enemy->getInteger64ByKey("character_id") + enemy->getIntegerByKey("hp");
                // The cast drops the fraction, so a speed of 1.25 adds 1; enemy 101 adds 40101 +
                // 12101 + 1 plus its name's length. The sum exists only to keep the reads from
                // being optimised away.
                sum += static_cast<int64_t>(enemy->getFloatByKey("speed"));
                sum += static_cast<int64_t>(enemy->getStringByKey("name").size());
            }
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(VQJSONReadEveryCharacter)->Unit(benchmark::kMicrosecond);

}  // namespace
