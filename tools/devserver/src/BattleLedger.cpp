/*
 * Hands out battle keys and judges the results posted back against them, keeping three maps in
 * step with a JSON state file. issue() makes a key the account's open battle; check() or
 * checkTutorial() vets the posted body and leaves the key to judgeKey(). These checks change
 * nothing, so the caller passes the verdict on to record(), which moves an accepted key from open
 * to recorded. issue() and record() end by saving the whole state, and load() reads it back.
 */
#include "BattleLedger.h"

#include "Base64Codec.h"
#include "JsonText.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdlib>
#include <filesystem>

namespace devserver {

namespace {

// How a value of the result body is tested: Plain needs to be present, while Number and Alives are
// decoded from Base64 and must match isIntegerText() or isAliveText().
enum class Form { Plain, Number, Alives };

struct ResultKey {
    const char* key;
    Form form;
};

// The result body in the order the game writes it.
const ResultKey kResultKeys[] = {
    {"key", Form::Plain},          {"total_wait", Form::Plain},  {"total_time", Form::Plain},
    {"result", Form::Plain},       {"comb", Form::Plain},        {"damage_comb", Form::Plain},
    {"continue_num", Form::Plain}, {"damage", Form::Number},     {"rest_hp", Form::Number},
    {"my_hp_rest", Form::Number},  {"vs_hp_rest", Form::Number}, {"my_damage", Form::Number},
    {"vs_damage", Form::Number},   {"my_alives", Form::Alives},  {"vs_alives", Form::Alives},
};

// "%d" text: an optional minus and 1 to 10 digits.
bool isIntegerText(const std::string& text) {
    // Steps over the minus, so "-" alone has no digits left and fails like the empty text. Ten
    // digits can exceed a 32-bit int: "9999999999" passes, as the text is tested and not
    // converted.
    size_t at = !text.empty() && text[0] == '-' ? 1 : 0;
    if (text.size() == at || text.size() - at > 10) return false;
    for (; at < text.size(); ++at)
        if (text[at] < '0' || text[at] > '9') return false;
    return true;
}

bool isAliveText(const std::string& text) {
    if (text.size() < 2 || text[0] != '#') return false;
    for (size_t at = 1; at < text.size(); ++at)
        if (text[at] != '0' && text[at] != '1') return false;
    return true;
}

}  // namespace

// A missing file is a fresh start and counts as success. The maps are cleared first, so a failed
// load leaves the ledger empty; members or entries of the wrong type are passed over without
// failing the load.
bool BattleLedger::load(const std::string& stateFile, std::string& error) {
    stateFile_ = stateFile;
    open_.clear();
    issued_.clear();
    recorded_.clear();
    if (stateFile.empty() || !std::filesystem::exists(stateFile)) return true;
    rapidjson::Document state;
    if (!readJsonFile(stateFile, state, error)) return false;
    if (!state.IsObject()) {
        error = stateFile + " is an object";
        return false;
    }
    auto open = state.FindMember("open");
    if (open != state.MemberEnd() && open->value.IsObject())
        for (auto it = open->value.MemberBegin(); it != open->value.MemberEnd(); ++it)
            if (it->value.IsString()) open_[it->name.GetString()] = it->value.GetString();
    auto issued = state.FindMember("issued");
    if (issued != state.MemberEnd() && issued->value.IsObject())
        for (auto it = issued->value.MemberBegin(); it != issued->value.MemberEnd(); ++it)
            if (it->value.IsInt64()) issued_[it->name.GetString()] = static_cast<long>(it->value.GetInt64());
    auto recorded = state.FindMember("recorded");
    if (recorded != state.MemberEnd() && recorded->value.IsArray())
        for (const auto& entry : recorded->value.GetArray()) {
            // An entry without a text key has nothing to be filed under and is skipped; a missing
            // account or result keeps the defaults, "" and 0.
            if (!entry.IsObject() || !entry.HasMember("key") || !entry["key"].IsString()) continue;
            Recorded record;
            if (entry.HasMember("account") && entry["account"].IsString()) record.account = entry["account"].GetString();
            if (entry.HasMember("result") && entry["result"].IsInt()) record.result = entry["result"].GetInt();
            recorded_[entry["key"].GetString()] = record;
        }
    return true;
}

std::string BattleLedger::issue(const std::string& account) {
    // A new account's counter starts at 0, so its first key is "bk-fighter-1". The counter is
    // saved too and is not lowered when a battle closes, which keeps a restart from handing out a
    // used key again.
    const long n = ++issued_[account];
    std::string key = "bk-" + account + "-" + std::to_string(n);
    // Replaces a battle still open for the account; from then on judgeKey() refuses the older key
    // unless it was recorded.
    open_[account] = key;
    save();
    return key;
}

BattleLedger::Verdict BattleLedger::check(const std::string& account, const FormBody& body) const {
    Verdict verdict;
    for (const ResultKey& entry : kResultKeys) {
        if (!body.has(entry.key)) {
            verdict.reason = std::string("no \"") + entry.key + "\"";
            return verdict;
        }
        const std::string value = body.value(entry.key);
        if (entry.form == Form::Plain) continue;
        std::string text;
        if (!decodeBase64(value, text)) {
            verdict.reason = std::string("\"") + entry.key + "\" is not Base64";
            return verdict;
        }
        const bool readable = entry.form == Form::Number ? isIntegerText(text) : isAliveText(text);
        if (!readable) {
            verdict.reason = std::string("\"") + entry.key + "\" decodes to " +
                             (entry.form == Form::Number ? "no \"%d\" text" : "no \"#\" and 0/1 digits");
            return verdict;
        }
    }
    const std::string result = body.value("result");
    // Compared as text, so "01" is refused and atoi() below sees just one of these three digits.
    if (result != "1" && result != "2" && result != "9") {
        verdict.reason = "\"result\" is not 1, 2 or 9";
        return verdict;
    }
    verdict.result = std::atoi(result.c_str());
    verdict.key = body.value("key");
    return judgeKey(account, verdict);
}

BattleLedger::Verdict BattleLedger::checkTutorial(const std::string& account, const FormBody& body) const {
    Verdict verdict;
    if (!body.has("key")) {
        verdict.reason = "no \"key\"";
        return verdict;
    }
    if (body.value("result") != "1") {
        verdict.reason = "\"result\" is not 1";
        return verdict;
    }
    verdict.result = 1;
    verdict.key = body.value("key");
    return judgeKey(account, verdict);
}

BattleLedger::Verdict BattleLedger::judgeKey(const std::string& account, Verdict verdict) const {
    // Recorded keys come before open ones because record() has closed the battle: in the other
    // order a repeated post would be refused for want of an open battle. The first result wins, so
    // a key stored with 1 and posted again with 2 yields 1. A key recorded for another account
    // goes on to the open-battle test.
    auto known = recorded_.find(verdict.key);
    if (known != recorded_.end() && known->second.account == account) {
        verdict.accepted = true;
        verdict.repeat = true;
        verdict.result = known->second.result;
        return verdict;
    }
    auto open = open_.find(account);
    if (open == open_.end()) {
        verdict.reason = "the account has no open battle";
        return verdict;
    }
    if (open->second != verdict.key) {
        verdict.reason = "\"key\" is not the open battle's";
        return verdict;
    }
    verdict.accepted = true;
    return verdict;
}

void BattleLedger::record(const std::string& account, const Verdict& verdict) {
    if (!verdict.accepted || verdict.repeat) return;
    recorded_[verdict.key] = Recorded{account, verdict.result};
    auto open = open_.find(account);
    // Closes the open battle if it is still this one; a newer battle issued after the check stays
    // open.
    if (open != open_.end() && open->second == verdict.key) open_.erase(open);
    save();
}

// Gives both the saved state and the text shown to callers, so a change of shape here must be
// matched in load().
std::string BattleLedger::json() const {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("open");
    writer.StartObject();
    for (const auto& [account, key] : open_) {
        writer.Key(account.c_str());
        writer.String(key.c_str());
    }
    writer.EndObject();
    writer.Key("issued");
    writer.StartObject();
    for (const auto& [account, count] : issued_) {
        writer.Key(account.c_str());
        writer.Int64(count);
    }
    writer.EndObject();
    writer.Key("recorded");
    writer.StartArray();
    for (const auto& [key, record] : recorded_) {
        writer.StartObject();
        writer.Key("key");
        writer.String(key.c_str());
        writer.Key("account");
        writer.String(record.account.c_str());
        writer.Key("result");
        writer.Int(record.result);
        writer.EndObject();
    }
    writer.EndArray();
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

bool BattleLedger::save() const {
    if (stateFile_.empty()) return true;
    return writeTextFileAtomically(stateFile_, json());
}

}  // namespace devserver
