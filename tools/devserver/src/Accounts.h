#pragma once

#include <rapidjson/document.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace devserver {

// One player account. Its token is what the game keeps as "preRequestData": the Base64
// text of the registration reply that carries these fields.
struct Account {
    std::string name;  // the world's own alias, the only thing the log shows
    std::string memberId;
    std::string userData;
    std::string numKey;
    std::string strKey;
    std::map<std::string, bool> flags;  // world state the pages show (e.g. "result_pending")
    std::string dataVersion;            // the data version the account last reported ("ver/vdu")
};

// The accounts and known devices of the world. Starts from the data's world file, or from
// the state file when a run left one; every change is written back to the state file.
// Not locked: the server calls it under its own lock.
class Accounts {
public:
    // world holds "accounts", "devices" and "next_member_id"; stateFile may not exist yet.
    bool load(const rapidjson::Value& world, const std::string& stateFile, std::string& error);

    const Account* find(const std::string& name) const;
    // The account whose registration reply the token is, or null (also for any text that
    // is not such a reply).
    const Account* findByToken(const std::string& token) const;

    // {"error_cd":0,"user_data":...,"num_key":...,"str_key":...,"member_id":...}
    std::string registrationReply(const Account& account) const;
    std::string tokenFor(const Account& account) const;

    // A new account from the registration template: every "{{member_id}}" in its string
    // members becomes the next member id. Answers the reply text sent to the game.
    std::string create(const rapidjson::Value& replyTemplate, std::string& name);

    void setFlag(const std::string& name, const std::string& flag, bool value);
    void setDataVersion(const std::string& name, const std::string& version);
    // The flags every account made by registration starts with (world "new_account_flags").
    void setNewAccountFlags(std::map<std::string, bool> flags) { newAccountFlags_ = std::move(flags); }

    bool isKnownDevice(const std::string& id) const { return devices_.count(id) != 0; }
    void addDevice(const std::string& id);

private:
    bool save() const;

    std::string stateFile_;
    std::vector<Account> accounts_;
    std::set<std::string> devices_;
    long long nextMemberId_ = 200001;
    std::map<std::string, bool> newAccountFlags_;
};

}  // namespace devserver
