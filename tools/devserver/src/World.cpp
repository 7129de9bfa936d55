/*
 * Answers the game's requests from a folder of data files combined with per-account state. load()
 * must succeed first, as it fills the tables the other methods read. classify() tells whether a
 * path is an API call or a page; apiReply() starts from the path's JSON file and adjusts it for
 * certain routes, and page() renders a template with the account's flags. applyEffects() sets
 * those flags by path, so a request can change how later pages look.
 */
#include "World.h"

#include "JsonText.h"
#include "PathRules.h"

#include <filesystem>

namespace devserver {

namespace {

// The refusal of hand-over step 1 for a code the world does not know.
constexpr int kWrongHandoverCode = 200001;

// doc must already be an object. An existing member is overwritten in place because AddMember does
// not look for duplicates and would leave two with the same name.
void setString(rapidjson::Document& doc, const char* key, const std::string& value) {
    rapidjson::Value text(value.c_str(), static_cast<rapidjson::SizeType>(value.size()), doc.GetAllocator());
    auto it = doc.FindMember(key);
    if (it != doc.MemberEnd())
        it->value = text;
    else
        doc.AddMember(rapidjson::Value(key, doc.GetAllocator()), text, doc.GetAllocator());
}

void setAccountMembers(rapidjson::Document& doc, const Account& account) {
    setString(doc, "user_data", account.userData);
    setString(doc, "num_key", account.numKey);
    setString(doc, "str_key", account.strKey);
    setString(doc, "member_id", account.memberId);
}

// Gives no code for a missing or non-integer member, so callers can tell that from error_cd 0.
std::optional<int> errorCdOf(const rapidjson::Value& doc) {
    if (!doc.IsObject()) return std::nullopt;
    auto it = doc.FindMember("error_cd");
    if (it == doc.MemberEnd() || !it->value.IsInt()) return std::nullopt;
    return it->value.GetInt();
}

World::Reply replyOf(const rapidjson::Document& doc) { return {toJsonText(doc), errorCdOf(doc)}; }

}  // namespace

// Stops at the first failure with the reason in error; by then some members may already hold new
// values.
bool World::load(const std::string& dataDir, const std::string& stateDir, std::string& error) {
    dataDir_ = dataDir;
    rapidjson::Document world;
    if (!readJsonFile(dataDir + "/world.json", world, error)) return false;
    if (!world.IsObject()) {
        error = "world.json is an object";
        return false;
    }
    std::error_code ec;
    // Comes before the two loads below, whose files live in this directory. A directory that
    // already exists is no error.
    std::filesystem::create_directories(stateDir, ec);
    if (ec) {
        error = "cannot make the state directory " + stateDir + ": " + ec.message();
        return false;
    }
    if (!accounts_.load(world, stateDir + "/accounts.json", error)) return false;
    if (!battles_.load(stateDir + "/battles.json", error)) return false;
    battleNames_.clear();
    auto list = world.FindMember("accounts");
    if (list != world.MemberEnd() && list->value.IsArray())
        for (const auto& entry : list->value.GetArray()) {
            if (!entry.IsObject() || !entry.HasMember("name") || !entry["name"].IsString()) continue;
            // The name becomes part of a file path in battleReply, so one that is not a single
            // plain segment, such as "../x", is left out and the account has no battle of its own.
            auto battle = entry.FindMember("battle");
            if (battle != entry.MemberEnd() && battle->value.IsString() && isSafeSegment(battle->value.GetString()))
                battleNames_[entry["name"].GetString()] = battle->value.GetString();
        }
    PageTemplate::Flags newFlags;
    auto fresh = world.FindMember("new_account_flags");
    if (fresh != world.MemberEnd() && fresh->value.IsObject())
        for (auto f = fresh->value.MemberBegin(); f != fresh->value.MemberEnd(); ++f)
            if (f->value.IsBool()) newFlags[f->name.GetString()] = f->value.GetBool();
    accounts_.setNewAccountFlags(newFlags);
    auto host = world.FindMember("asset_host");
    assetHost_ = host != world.MemberEnd() && host->value.IsString() ? host->value.GetString() : "";

    // tools/devserver/data -> tools/devserver/assets, and the repository's packaged assets.
    const std::filesystem::path data = std::filesystem::path(dataDir).lexically_normal();
    // A trailing "/" leaves the path without a file name, so it is dropped first:
    // "tools/devserver/data/" and "tools/devserver/data" both give "tools/devserver".
    const std::filesystem::path parent = (data.has_filename() ? data : data.parent_path()).parent_path();
    // Two levels further up: "/r/tools/devserver" leads to "/r/assets". If that is no directory,
    // build() gets an empty string in its place.
    const std::filesystem::path packaged = parent.parent_path().parent_path() / "assets";
    if (!archives_.build((parent / "assets").string(),
                         std::filesystem::is_directory(packaged) ? packaged.string() : std::string(), error))
        return false;

    // Maps a hand-over code to the name of the account that "xxx/hand" gives out.
    handoverCodes_.clear();
    auto codes = world.FindMember("handover_codes");
    if (codes != world.MemberEnd() && codes->value.IsObject()) {
        for (auto it = codes->value.MemberBegin(); it != codes->value.MemberEnd(); ++it)
            if (it->value.IsString()) handoverCodes_[it->name.GetString()] = it->value.GetString();
    }
    vars_.clear();
    auto vars = world.FindMember("vars");
    if (vars != world.MemberEnd() && vars->value.IsObject()) {
        for (auto it = vars->value.MemberBegin(); it != vars->value.MemberEnd(); ++it)
            if (it->value.IsString()) vars_[it->name.GetString()] = it->value.GetString();
    }
    effects_.clear();
    auto effects = world.FindMember("effects");
    if (effects != world.MemberEnd() && effects->value.IsObject()) {
        for (auto it = effects->value.MemberBegin(); it != effects->value.MemberEnd(); ++it) {
            if (!it->value.IsObject()) continue;
            PageTemplate::Flags flags;
            for (auto f = it->value.MemberBegin(); f != it->value.MemberEnd(); ++f)
                if (f->value.IsBool()) flags[f->name.GetString()] = f->value.GetBool();
            // Normalised here because applyEffects compares with a normalised path. A list keeps
            // the file's order, which decides when two effects set the same flag. The key "/"
            // becomes an empty prefix and matches any path.
            effects_.emplace_back(normalisePath(it->name.GetString()), std::move(flags));
        }
    }
    return true;
}

// Finds the file for the longest leading part of the path and returns the remainder in rest. For
// "elinej/isnew/abc" under "api" it tries elinej/isnew/abc.json, then elinej/isnew.json, which
// leaves "abc". rest may be null, and it is not touched when no file matches.
std::optional<std::string> World::findFile(const std::string& folder, const std::string& extension,
                                           const std::string& path, std::string* rest) const {
    std::vector<std::string> segments = splitSegments(path);
    // Only the leading segments that pass isSafeSegment may form a file name. In "xxx/hand/a=b"
    // that is two, and "a=b" can appear only in rest.
    size_t safe = 0;
    while (safe < segments.size() && isSafeSegment(segments[safe])) ++safe;
    for (size_t n = safe; n > 0; --n) {
        std::string file = dataDir_ + "/" + folder;
        for (size_t i = 0; i < n; ++i) file += "/" + segments[i];
        file += extension;
        if (!std::filesystem::is_regular_file(file)) continue;
        if (rest) {
            rest->clear();
            for (size_t i = n; i < segments.size(); ++i) {
                if (!rest->empty()) *rest += '/';
                *rest += segments[i];
            }
        }
        return file;
    }
    return std::nullopt;
}

World::Kind World::classify(const std::string& path) const {
    // Tested first because this path is answered without a file under "api". A path that has both
    // an API file and a page counts as API.
    if (normalisePath(path) == kTutorialBattlePath) return Kind::Api;
    if (findFile("api", ".json", path, nullptr)) return Kind::Api;
    if (findFile("pages", ".html", path, nullptr)) return Kind::Page;
    return Kind::Unknown;
}

World::Reply World::versionListReply() const {
    // The data's code 1 reply is the base; the archive versions and the host replace its members
    // where the world has them, and otherwise the file's own stay.
    Reply reply = codeReply(1);
    if (archives_.versionList().empty() && assetHost_.empty()) return reply;
    rapidjson::Document doc;
    std::string error;
    if (!parseJson(reply.json, doc, error) || !doc.IsObject()) return reply;
    auto& alloc = doc.GetAllocator();
    if (!archives_.versionList().empty()) {
        rapidjson::Value versions(rapidjson::kObjectType);
        for (const auto& [version, names] : archives_.versionList()) {
            rapidjson::Value files(rapidjson::kArrayType);
            for (const std::string& name : names) files.PushBack(rapidjson::Value(name.c_str(), alloc), alloc);
            versions.AddMember(rapidjson::Value(version.c_str(), alloc), files, alloc);
        }
        // Removed first, since AddMember would otherwise leave a second "versions" beside the one
        // from the file.
        doc.RemoveMember("versions");
        doc.AddMember("versions", versions, alloc);
    }
    if (!assetHost_.empty()) setString(doc, "host", assetHost_);
    return replyOf(doc);
}

World::Reply World::codeReply(int code) const {
    rapidjson::Document doc;
    std::string error;
    std::string file = dataDir_ + "/codes/" + std::to_string(code) + ".json";
    // A missing or broken file is not a failure: the reply is then just {"error_cd": code}.
    if (!std::filesystem::is_regular_file(file) || !readJsonFile(file, doc, error) || !doc.IsObject())
        doc.SetObject();
    // The file's own error_cd is dropped so that the requested code counts and appears once.
    auto it = doc.FindMember("error_cd");
    if (it != doc.MemberEnd()) doc.RemoveMember(it);
    // error_cd first, as the server writes it.
    rapidjson::Document out;
    out.SetObject();
    out.AddMember("error_cd", code, out.GetAllocator());
    // Names and values are copied with out's allocator, because the two documents own their memory
    // separately.
    for (auto m = doc.MemberBegin(); m != doc.MemberEnd(); ++m)
        out.AddMember(rapidjson::Value(m->name, out.GetAllocator()), rapidjson::Value(m->value, out.GetAllocator()),
                      out.GetAllocator());
    return replyOf(out);
}

// account is both input and output: a hand-over replaces it with the account handed over. Without
// a readable JSON object for the path the answer is "{}" with no error code.
World::Reply World::apiReply(const std::string& path, const FormBody& body, std::string& account) {
    if (normalisePath(path) == kTutorialBattlePath) {
        rapidjson::Document battle;
        // battle starts as null and battleReply makes it an object. The name is fixed here, so the
        // account's own battle is not used.
        battleReply(account, battle, kTutorialBattle);
        return replyOf(battle);
    }
    std::string rest;
    auto file = findFile("api", ".json", path, &rest);
    rapidjson::Document doc;
    std::string error;
    if (!file || !readJsonFile(*file, doc, error) || !doc.IsObject()) return {"{}", std::nullopt};

    std::string route = normalisePath(path);
    // Cuts rest and the "/" before it: "elinej/isnew/abc" has 16 characters, 16 - 3 - 1 = 12
    // leaves "elinej/isnew". The lengths agree because both strings are built from the same
    // segments.
    if (!rest.empty()) route.resize(route.size() - rest.size() - 1);

    if (route == "entry/pre_entry") {
        accounts_.addDevice(body.value("uid"));
        std::string reply = accounts_.create(doc, account);
        rapidjson::Document sent;
        // create() returns finished text, so it is parsed again only to read its error_cd.
        parseJson(reply, sent, error);
        return {reply, errorCdOf(sent)};
    }
    if (route == "entry/login_member") {
        if (const Account* known = accounts_.find(account)) setAccountMembers(doc, *known);
        return replyOf(doc);
    }
    if (route == "xxx/hand") {
        // rest is the code the player typed. An unknown code and a code whose account does not
        // exist get the same refusal.
        auto code = handoverCodes_.find(rest);
        const Account* moved = code == handoverCodes_.end() ? nullptr : accounts_.find(code->second);
        if (!moved) return codeReply(kWrongHandoverCode);
        setAccountMembers(doc, *moved);
        account = moved->name;
        return replyOf(doc);
    }
    if (route == "ver/cf") {
        const std::string newest = archives_.newestVersion();
        const Account* known = accounts_.find(account);
        const bool reported = known && known->dataVersion == newest;
        // The version list goes out only if archives exist, the account's stored version is not
        // the newest, and the "ver" sent compares lower. Otherwise the data file answers.
        if (!newest.empty() && !reported && AssetArchives::compareVersions(body.value("ver"), newest) < 0)
            return versionListReply();
        return replyOf(doc);
    }
    if (route == "battle/start") {
        battleReply(account, doc);
        return replyOf(doc);
    }
    if (route == "ver/vdu") {
        if (accounts_.find(account)) accounts_.setDataVersion(account, body.value("ver"));
        return replyOf(doc);
    }
    if (route == "elinej/isnew") {
        // Must be asked before addDevice below; the other way round, a first-time device would be
        // reported as known.
        bool isNew = !accounts_.isKnownDevice(rest);
        auto it = doc.FindMember("is_new");
        if (it != doc.MemberEnd())
            it->value.SetBool(isNew);
        else
            doc.AddMember("is_new", isNew, doc.GetAllocator());
        accounts_.addDevice(rest);
        return replyOf(doc);
    }
    return replyOf(doc);
}

// Picks the battle listed for the account in world.json; without one the empty name leaves doc as
// the caller filled it.
bool World::battleReply(const std::string& account, rapidjson::Document& doc) {
    auto name = battleNames_.find(account);
    return battleReply(account, doc, name != battleNames_.end() ? name->second : std::string());
}

// False means that no key was issued because the account is unknown; doc is still an object that
// can be sent.
bool World::battleReply(const std::string& account, rapidjson::Document& doc, const std::string& name) {
    if (!name.empty()) {
        rapidjson::Document battle;
        std::string error;
        // The battle file replaces doc completely, and an unreadable one leaves it as it was. Swap
        // exchanges the allocators too, so the content outlives the local document.
        if (readJsonFile(dataDir_ + "/battles/" + name + ".json", battle, error) && battle.IsObject())
            doc.Swap(battle);
    }
    if (!doc.IsObject()) doc.SetObject();
    if (!accounts_.find(account)) return false;
    // Set after the swap, so the issued key replaces a "key" that came with the file.
    setString(doc, "key", battles_.issue(account));
    return true;
}

std::optional<std::string> World::page(const std::string& path, const std::string& account,
                                       const std::string& baseUrl) const {
    auto file = findFile("pages", ".html", path, nullptr);
    std::string text;
    if (!file || !readTextFile(*file, text)) return std::nullopt;
    // Works on a copy, as vars_ is shared by all pages. base and account are set last and override
    // variables of the same name from world.json.
    PageTemplate::Vars vars = vars_;
    vars["base"] = baseUrl;
    vars["account"] = account;
    // An unknown account has no flags, so its page shows the "^" sections and drops the "#" ones.
    PageTemplate::Flags flags;
    if (const Account* known = accounts_.find(account)) flags = known->flags;
    return PageTemplate::render(text, flags, vars);
}

void World::applyEffects(const std::string& path, const std::string& account) {
    if (!accounts_.find(account)) return;
    std::string normal = normalisePath(path);
    // There is no stop at the first match: for "shop/buy/3" the effects of "shop" and "shop/buy"
    // both apply, and the later one in the list wins on a shared flag.
    for (const auto& [prefix, flags] : effects_) {
        if (!pathHasPrefix(normal, prefix)) continue;
        for (const auto& [flag, value] : flags) accounts_.setFlag(account, flag, value);
    }
}

}  // namespace devserver
