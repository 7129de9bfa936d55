#pragma once

#include "Accounts.h"
#include "AssetArchives.h"
#include "BattleLedger.h"
#include "FormBody.h"
#include "PageTemplate.h"

#include <optional>
#include <string>

namespace devserver {

// The game world as the data directory describes it: API replies (api/<path>.json),
// pages (pages/<path>.html), extra members of error replies (codes/<code>.json) and
// world.json (accounts, devices, hand-over codes, page variables, request effects,
// "asset_host", "new_account_flags"), and the asset archives built from the "assets" folder
// beside the data directory. "ver/cf" answers 1 with the archives' version list while the
// sent "ver" is older than the newest archive version and the account has not reported it
// ("ver/vdu" records the reported version).
// "battle/start" answers the account's battle (world.json "battle": battles/<name>.json,
// else api/battle/start.json) with a fresh "key" the ledger keeps as its open battle;
// "battle/tutobattle" answers battles/tuto.json the same way.
// A path finds the file of its longest leading part that has one, so "xxx/hand/AB12"
// is answered by api/xxx/hand.json with "AB12" as its argument.
// Not locked: the server calls it under its own lock.
class World {
public:
    enum class Kind { Api, Page, Unknown };
    // The tutorial battle, whoever asks: battles/tuto.json with a fresh key.
    static constexpr const char* kTutorialBattlePath = "battle/tutobattle";
    static constexpr const char* kTutorialBattle = "tuto";
    // The page the tutorial's result body is posted to.
    static constexpr const char* kTutorialEndPath = "tuto/index/2";

    struct Reply {
        std::string json;
        std::optional<int> errorCd;
    };

    // stateDir receives accounts.json (created when missing).
    bool load(const std::string& dataDir, const std::string& stateDir, std::string& error);

    Kind classify(const std::string& path) const;

    // The normal reply of an API path for the request's body. account is the alias the
    // request acts for; registration and hand-over step 1 change it to their account.
    Reply apiReply(const std::string& path, const FormBody& body, std::string& account);

    // {"error_cd": code} with the members of codes/<code>.json, if that file exists.
    Reply codeReply(int code) const;
    // The version list: codes/1.json with "versions" of the archives and the world's "host".
    Reply versionListReply() const;

    // The page rendered for the account, or nothing when the path has no page.
    std::optional<std::string> page(const std::string& path, const std::string& account,
                                    const std::string& baseUrl) const;

    // The flags world.json's "effects" set for requests on this path (or below it).
    void applyEffects(const std::string& path, const std::string& account);

    const AssetArchives& archives() const { return archives_; }
    BattleLedger& battles() { return battles_; }
    const BattleLedger& battles() const { return battles_; }
    Accounts& accounts() { return accounts_; }
    const Accounts& accounts() const { return accounts_; }

private:
    // The data file for the path's longest leading part; rest gets what follows it.
    std::optional<std::string> findFile(const std::string& folder, const std::string& extension,
                                        const std::string& path, std::string* rest) const;

    // The account's battle file, or the canned battle, with a fresh key.
    bool battleReply(const std::string& account, rapidjson::Document& doc);
    // battles/<name>.json over the document when it reads; then the fresh key.
    bool battleReply(const std::string& account, rapidjson::Document& doc, const std::string& name);

    std::string dataDir_;
    AssetArchives archives_;
    std::string assetHost_;
    Accounts accounts_;
    BattleLedger battles_;
    std::map<std::string, std::string> battleNames_;  // account alias -> battles/<name>.json
    std::map<std::string, std::string> handoverCodes_;  // code -> account alias
    PageTemplate::Vars vars_;
    std::vector<std::pair<std::string, PageTemplate::Flags>> effects_;  // path prefix -> flags
};

}  // namespace devserver
