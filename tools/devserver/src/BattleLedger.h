#pragma once

#include "FormBody.h"

#include <map>
#include <string>

namespace devserver {

// The battles "battle/start" handed out and the results "battleend/start" brought back.
// Each battle gets a fresh key "bk-<account>-<n>", kept as the account's open battle until
// its result comes. A result is recorded once per key; the state file keeps both across a
// restart of the server. Not locked: the server calls it under its own lock.
class BattleLedger {
public:
    struct Verdict {
        bool accepted = false;
        bool repeat = false;  // the key's result was recorded before; nothing changes
        int result = 0;
        std::string key;
        std::string reason;  // why it was refused; never the key itself
    };

    // stateFile may not exist yet.
    bool load(const std::string& stateFile, std::string& error);

    std::string issue(const std::string& account);
    // The result body the game posts: the account's open (or recorded) key, the fifteen
    // keys of the result, "result" 1, 2 or 9, every Base64 value decoding to "%d" text or
    // to "#" and 0/1 digits.
    Verdict check(const std::string& account, const FormBody& body) const;
    // The tutorial's result body ("tuto/index/2"): the account's open (or recorded) key and
    // "result" 1; the other keys are not read.
    Verdict checkTutorial(const std::string& account, const FormBody& body) const;
    // Records an accepted verdict's result and closes the battle.
    void record(const std::string& account, const Verdict& verdict);

    // {"open":{"fighter":"bk-fighter-1"},"recorded":[{"key":...,"account":...,"result":1}]}
    std::string json() const;

private:
    struct Recorded {
        std::string account;
        int result = 0;
    };

    bool save() const;
    // The verdict's key against the account's open and recorded battles.
    Verdict judgeKey(const std::string& account, Verdict verdict) const;

    std::string stateFile_;
    std::map<std::string, std::string> open_;   // account -> key
    std::map<std::string, long> issued_;        // account -> battles handed out
    std::map<std::string, Recorded> recorded_;  // key -> result
};

}  // namespace devserver
