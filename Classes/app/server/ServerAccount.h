#pragma once

#include <string>

class ServerReply;

// The account as the settings store keeps it. Registration and an accepted hand-over step 1
// store a new one from the server's reply; the hand-over keeps a snapshot of the old account,
// versions and counters so a refused step 2 can put it back. Values are secrets: nothing
// here is logged or dumped.
class ServerAccount {
public:
    struct Snapshot {
        std::string preRequestData, userData, numKey, strKey, userId;
        std::string dataVersion, gachaVersion, eventVersion;
        int dataDlFinishCount = 0;
        int battleContinueCount = 0;
        bool tutoBattleFlg = false;
    };

    // The raw reply text (still Base64) becomes the token "preRequestData"; "userData",
    // "numKey", "strKey" and "userId" take the reply's "user_data", "num_key", "str_key" and
    // "member_id" ("" when absent); then the store is flushed. An unanswered reply stores
    // nothing and answers false.
    static bool storeAccount(const ServerReply& reply);

    static Snapshot capture();
    // Writes every value of the snapshot back and flushes.
    static void restore(const Snapshot& snapshot);
};
