/*
 * Keeps the player accounts and known devices in memory and mirrors them into a JSON state file.
 * load fills the members from that file or from the world, and has to run first because it also
 * sets the path that save writes to. The setters, create and addDevice change memory and then call
 * save, which rewrites the whole file. A token is the Base64 text of a registration reply:
 * tokenFor builds one from an account, and findByToken decodes one back to the account it names.
 */
#include "Accounts.h"

#include "Base64Codec.h"
#include "JsonText.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <filesystem>

namespace devserver {

namespace {

// Integers come back as decimal text, so a member written as 200001 or as "200001" reads the same.
// A missing member, or one of another type, gives an empty string, so callers cannot tell absent
// from empty.
std::string memberText(const rapidjson::Value& object, const char* key) {
    auto it = object.FindMember(key);
    if (it == object.MemberEnd()) return std::string();
    if (it->value.IsString()) return std::string(it->value.GetString(), it->value.GetStringLength());
    if (it->value.IsInt64()) return std::to_string(it->value.GetInt64());
    return std::string();
}

// The search resumes after the inserted text, so a replacement that itself contains the searched
// text is not expanded again. The searched text must not be empty: it would match at every
// position and the loop would not end.
std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The four members of the registration reply that make the account.
void writeAccountKeys(rapidjson::Writer<rapidjson::StringBuffer>& writer, const Account& account) {
    writer.Key("user_data");
    writer.String(account.userData.c_str());
    writer.Key("num_key");
    writer.String(account.numKey.c_str());
    writer.Key("str_key");
    writer.String(account.strKey.c_str());
    writer.Key("member_id");
    writer.String(account.memberId.c_str());
}

bool readAccount(const rapidjson::Value& value, Account& out, std::string& error) {
    if (!value.IsObject()) {
        error = "an account is an object";
        return false;
    }
    // Starts from a blank account so that nothing the caller left in out, flags above all,
    // survives into this one.
    out = Account();
    out.name = memberText(value, "name");
    out.memberId = memberText(value, "member_id");
    out.userData = memberText(value, "user_data");
    out.numKey = memberText(value, "num_key");
    out.strKey = memberText(value, "str_key");
    out.dataVersion = memberText(value, "data_version");
    // Only these two are required; the keys and the data version may stay empty.
    if (out.name.empty() || out.memberId.empty()) {
        error = "an account needs \"name\" and \"member_id\"";
        return false;
    }
    auto flags = value.FindMember("flags");
    if (flags != value.MemberEnd() && flags->value.IsObject()) {
        for (auto it = flags->value.MemberBegin(); it != flags->value.MemberEnd(); ++it)
            if (it->value.IsBool()) out.flags[it->name.GetString()] = it->value.GetBool();
    }
    return true;
}

}  // namespace

bool Accounts::load(const rapidjson::Value& world, const std::string& stateFile, std::string& error) {
    stateFile_ = stateFile;
    accounts_.clear();
    devices_.clear();

    rapidjson::Document state;
    const rapidjson::Value* source = &world;
    // An existing state file replaces the world as the source; the two are not merged. An account
    // added to the world later is therefore not seen until the state file is gone.
    if (!stateFile.empty() && std::filesystem::exists(stateFile)) {
        if (!readJsonFile(stateFile, state, error)) return false;
        source = &state;
    }
    if (!source->IsObject()) {
        error = "the world is an object";
        return false;
    }
    auto list = source->FindMember("accounts");
    if (list != source->MemberEnd()) {
        if (!list->value.IsArray()) {
            error = "\"accounts\" is an array";
            return false;
        }
        for (const auto& entry : list->value.GetArray()) {
            Account account;
            if (!readAccount(entry, account, error)) return false;
            // Names must be unique because find, setFlag and setDataVersion look accounts up by
            // name. find sees just the entries accepted so far, so the second of a pair is the one
            // refused.
            if (find(account.name)) {
                error = "two accounts named " + account.name;
                return false;
            }
            accounts_.push_back(std::move(account));
        }
    }
    auto devices = source->FindMember("devices");
    if (devices != source->MemberEnd() && devices->value.IsArray()) {
        for (const auto& id : devices->value.GetArray())
            if (id.IsString()) devices_.insert(id.GetString());
    }
    auto next = source->FindMember("next_member_id");
    if (next != source->MemberEnd() && next->value.IsInt64()) nextMemberId_ = next->value.GetInt64();
    // Writes the starting state at once, so a state file that cannot be written makes load itself
    // fail.
    return save();
}

// The pointer leads into accounts_, so it must not be kept across create or load, which can move
// or drop the elements.
const Account* Accounts::find(const std::string& name) const {
    for (const auto& account : accounts_)
        if (account.name == name) return &account;
    return nullptr;
}

const Account* Accounts::findByToken(const std::string& token) const {
    std::string text;
    if (token.empty() || !decodeBase64(token, text)) return nullptr;
    rapidjson::Document reply;
    std::string error;
    if (!parseJson(text, reply, error) || !reply.IsObject()) return nullptr;
    // The member id and str_key decide the match; user_data and num_key are not compared. Members
    // are looked up by name, so their order and extra template members do not matter.
    std::string memberId = memberText(reply, "member_id");
    std::string strKey = memberText(reply, "str_key");
    for (const auto& account : accounts_)
        if (account.memberId == memberId && account.strKey == strKey) return &account;
    return nullptr;
}

std::string Accounts::registrationReply(const Account& account) const {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("error_cd");
    writer.Int(0);
    writeAccountKeys(writer, account);
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

std::string Accounts::tokenFor(const Account& account) const { return encodeBase64(registrationReply(account)); }

std::string Accounts::create(const rapidjson::Value& replyTemplate, std::string& name) {
    // The id is used up here, before anything else: with the counter at 200001 the account is
    // named "player-200001" and the next one gets 200002.
    std::string memberId = std::to_string(nextMemberId_++);
    rapidjson::Document reply;
    // A deep copy, so the template keeps its placeholders for the next registration.
    reply.CopyFrom(replyTemplate, reply.GetAllocator());
    if (!reply.IsObject()) reply.SetObject();
    for (auto it = reply.MemberBegin(); it != reply.MemberEnd(); ++it) {
        // Replacement reaches top-level string members only; numbers and nested objects pass
        // through as the template has them.
        if (!it->value.IsString()) continue;
        std::string text = replaceAll(it->value.GetString(), "{{member_id}}", memberId);
        // Passing the allocator makes the document copy the text, which is needed because text
        // dies at the end of this pass.
        it->value.SetString(text.c_str(), static_cast<rapidjson::SizeType>(text.size()), reply.GetAllocator());
    }
    if (!reply.HasMember("member_id"))
        reply.AddMember("member_id", rapidjson::Value(memberId.c_str(), reply.GetAllocator()), reply.GetAllocator());

    Account account;
    account.name = "player-" + memberId;
    // Read back from the finished reply, so the stored account agrees with what the game receives.
    // A template with a fixed member_id gives the account that id, while the name still follows
    // the counter.
    account.memberId = memberText(reply, "member_id");
    account.userData = memberText(reply, "user_data");
    account.numKey = memberText(reply, "num_key");
    account.strKey = memberText(reply, "str_key");
    account.flags = newAccountFlags_;
    name = account.name;
    accounts_.push_back(std::move(account));
    save();
    return toJsonText(reply);
}

void Accounts::setFlag(const std::string& name, const std::string& flag, bool value) {
    for (auto& account : accounts_) {
        if (account.name != name) continue;
        auto it = account.flags.find(flag);
        // An unchanged flag costs no file write. A flag not present yet is stored even when its
        // value is false.
        if (it != account.flags.end() && it->second == value) return;
        account.flags[flag] = value;
        save();
        return;
    }
}

void Accounts::setDataVersion(const std::string& name, const std::string& version) {
    for (auto& account : accounts_) {
        if (account.name != name || account.dataVersion == version) continue;
        account.dataVersion = version;
        save();
        return;
    }
}

void Accounts::addDevice(const std::string& id) {
    // insert reports false for an id already in the set, so a repeated device does not rewrite the
    // file.
    if (id.empty() || !devices_.insert(id).second) return;
    save();
}

// Writes the same member names that load reads, so both must change together. newAccountFlags_ is
// not written and has to be set again in each run. Without a state file this succeeds and the
// state lives in memory only.
bool Accounts::save() const {
    if (stateFile_.empty()) return true;
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("next_member_id");
    writer.Int64(nextMemberId_);
    writer.Key("accounts");
    writer.StartArray();
    for (const auto& account : accounts_) {
        writer.StartObject();
        writer.Key("name");
        writer.String(account.name.c_str());
        writeAccountKeys(writer, account);
        writer.Key("data_version");
        writer.String(account.dataVersion.c_str());
        writer.Key("flags");
        writer.StartObject();
        for (const auto& [flag, value] : account.flags) {
            writer.Key(flag.c_str());
            writer.Bool(value);
        }
        writer.EndObject();
        writer.EndObject();
    }
    writer.EndArray();
    writer.Key("devices");
    writer.StartArray();
    for (const auto& id : devices_) writer.String(id.c_str());
    writer.EndArray();
    writer.EndObject();
    return writeTextFileAtomically(stateFile_, std::string_view(buffer.GetString(), buffer.GetSize()));
}

}  // namespace devserver
