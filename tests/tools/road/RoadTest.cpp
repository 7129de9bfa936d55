// The roads of the run command, end to end: the local game server in this process, the
// built host as its own process on a road file against it, as tools/road.sh runs them.

#include "RoadFixture.h"

namespace {

// Autoplay on the main road must press its way through scene 18 in one fixed order. The presses
// are read from the trace, where linesWith keeps lines in the order they were printed, so an
// extra, missing or swapped press fails here.
TEST_F(RoadTest, MainRoadPressesThroughTheQuestResultPages) {
    // Has to come before runHost, which builds the host's arguments from server_->baseUrl() and
    // from the token_ that startServer fills in for the default account "road".
    startServer();
    const HostRun run = runHost({"--expect-scenes", "1,2,3,18,3", "--expect-requests", "ver/cf,result/quest/1",
                                 "--expect-end-page", "mypage/index"});
    ASSERT_EQ(run.status, 0) << run.output << run.errors;
    const std::vector<std::string> taps = linesWith(run, {"tap onPress"});
    // Stops the test unless there are exactly eight taps, because the loop below uses the tap
    // index on the eight-entry order array and a ninth tap would read past its end.
    ASSERT_EQ(taps.size(), 8u) << run.output;
    const char* const order[] = {"onPressButtonToLevelUp",      "onPressButtonToExpEnd",
                                 "onPressButtonToUnitDetail",   "onPressButtonToUnitAndMate",
                                 "onPressButtonToEquipDetail",  "onPressButtonToEquipAndRecipe",
                                 "onPressButtonToFirstClear",   "onPressButtonToCancel"};
    // rfind with position 0 works as a starts-with test, and linesWith has already cut the leading
    // spaces and digits, so the text begins at "tap". The " at (" that follows makes the name
    // match whole, so a longer name with the same beginning fails.
    for (size_t i = 0; i < taps.size(); ++i) EXPECT_EQ(taps[i].rfind(std::string("tap ") + order[i] + " at (", 0), 0u) << taps[i];
}

// One run takes in three different result screens, with the web hub between them. The bare name
// "results.txt" is looked up among the host's own roads, and the options in the vector go to the
// host's command line behind the fixture's.
TEST_F(RoadTest, ResultsRoadPlaysAQuestAVersusAndADeepResult) {
    startServer("", "veteran");
    const HostRun run = runHost({"--friend", "send"}, "results.txt");
    ASSERT_EQ(run.status, 0) << run.output << run.errors;
    EXPECT_EQ(scenesOf(run),
              (std::vector<std::string>{"1 AttentionScene", "2 TitleScene", "3 WebScene", "18 BattleResultScene",
                                        "3 WebScene", "18 BattleResultScene", "3 WebScene", "18 BattleResultScene",
                                        "3 WebScene"}));
    const std::vector<std::string> pages = linesWith(run, {"page POST"});
    // The count guards the indexes below. The first page is held to by the count alone, and the
    // other three are also checked by path.
    ASSERT_EQ(pages.size(), 4u) << run.output;
    EXPECT_EQ(pages[1].rfind("page POST friend/request_done", 0), 0u);
    EXPECT_EQ(pages[2].rfind("page POST arena/friend_sent", 0), 0u);
    EXPECT_EQ(pages[3].rfind("page POST mypage/index", 0), 0u);
    // Two level-ups, three reward pages, a sent request; the versus start page and its two
    // rewards; the deep screen left with one tap once its timelines are done.
    const std::vector<std::string> taps = linesWith(run, {"tap "});
    std::vector<std::string> what;
    // Cuts the bare name out of a tap line: for "tap centre at (320, 480)" the text " at (" is
    // found at 10, so 10 - 4 = 6 characters are taken from position 4, giving "centre".
    for (const std::string& tap : taps) what.push_back(tap.substr(4, tap.find(" at (") - 4));
    EXPECT_EQ(what, (std::vector<std::string>{"onPressButtonToLevelUp", "onPressButtonToLevelUp",
                                              "onPressButtonToExpEnd", "onPressButtonToUnitDetail",
                                              "onPressButtonToUnitAndMate", "onPressButtonToEquipDetail",
                                              "onPressButtonToEquipAndRecipe", "onPressButtonToFirstClear",
                                              "onPressButtonToNext", "onPressButtonToNext", "onPressButtonToNext",
                                              "onPressButtonToSend", "onPressButtonToNext", "onPressButtonToNext",
                                              "onPressButtonToNext", "onPressButtonToSend", "centre"}));
    EXPECT_TRUE(hasLine(run, "road ended on page mypage/index"));
    std::vector<std::string> requests;
    // The server logs pages in the same list, so the filter on the kind leaves the version check
    // and the three results, in the order they were asked for.
    for (const auto& request : server_->log().records())
        if (request.kind == "api") requests.push_back(request.path);
    EXPECT_EQ(requests, (std::vector<std::string>{"ver/cf", "result/quest/2", "result/pvp/1", "result/deep/1"}));
}

// Follows the same road as the result page test but looks at it from both ends: the host's trace
// for what was shown, then the server's log for what was sent. A trace line alone would not prove
// that a request arrived.
TEST_F(RoadTest, MainRoadPlaysFromTheAttentionNoticeBackToTheHomePage) {
    startServer();
    const HostRun run = runHost({"--expect-scenes", "1,2,3,18,3", "--expect-requests", "ver/cf,result/quest/1",
                                 "--expect-end-page", "mypage/index"});
    ASSERT_EQ(run.status, 0) << run.output << run.errors;
    EXPECT_EQ(scenesOf(run), (std::vector<std::string>{"1 AttentionScene", "2 TitleScene", "3 WebScene",
                                                       "18 BattleResultScene", "3 WebScene"}));
    EXPECT_TRUE(hasLine(run, "press start at"));
    EXPECT_TRUE(hasLine(run, "native questresult/result%2Fquest%2F1/show"));
    EXPECT_TRUE(hasLine(run, "road ended on page mypage/index"));
    // The host is given the token in a file named on its command line, and its text must not turn
    // up in either output stream.
    EXPECT_EQ(run.output.find(token_), std::string::npos);
    EXPECT_EQ(run.errors.find(token_), std::string::npos);

    // What the server received, in order, all for the seeded account.
    const std::vector<devserver::LoggedRequest> requests = server_->log().records();
    std::vector<std::string> seen;
    for (const auto& request : requests) {
        seen.push_back(request.method + " " + request.path + " " + request.kind + " " + request.answer);
        // "road" is startServer's default account. The check runs per request, so one sent for
        // another account is reported with its path.
        EXPECT_EQ(request.account, "road") << request.path;
        // The log holds a mask in place of the value. pair() answers "(absent)" for a missing key,
        // so a request sent without ldata fails here too.
        EXPECT_EQ(pair(request, "ldata"), "<masked>") << request.path;
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"POST ver/cf api error_cd=0", "POST mypage/index page page",
                                              "POST result/quest/1 api error_cd=100000",
                                              "POST mypage/index page page"}));
    // A fatal check, since the lines below read requests[0] and an empty log would make that an
    // access past the end.
    ASSERT_FALSE(requests.empty());
    // The version check carries the platform's answers from the host configuration.
    EXPECT_EQ(pair(requests[0], "ver_app"), "1.0.0");
    EXPECT_EQ(pair(requests[0], "uid"), "host-device-0001");
}

// The scripted answer to the version check must keep the road in scene 2. The scene list shows
// that the hub was not opened, and the server's log shows that nothing was asked for after the
// check.
TEST_F(RoadTest, VersionCheckAnsweringStoreUpdateLeavesThePlayerOnTheTitle) {
    startServer("update.json");
    const HostRun run = runHost({"--expect-scenes", "1,2", "--expect-requests", "ver/cf", "--expect-end-alert", "store"});
    ASSERT_EQ(run.status, 0) << run.output << run.errors;
    EXPECT_EQ(scenesOf(run), (std::vector<std::string>{"1 AttentionScene", "2 TitleScene"}));
    EXPECT_TRUE(hasLine(run, "request POST ver/cf -> error_cd 999996"));
    EXPECT_TRUE(hasLine(run, "alert store"));

    // The local list hides the fixture's answers() for the rest of this test and holds strings of
    // the same form, the path and then the answer.
    std::vector<std::string> answers;
    for (const auto& request : server_->log().records()) answers.push_back(request.path + " " + request.answer);
    EXPECT_EQ(answers, (std::vector<std::string>{"ver/cf scripted code=999996"}));
}

// The empty account name makes startServer return before it sets token_, so spawnHost leaves out
// "--token-file" and the host starts with no account on an empty data directory.
TEST_F(RoadTest, FreshDeviceRegistersDownloadsEveryArchiveAndReachesTheHomePage) {
    startServer("fresh.json", "");
    const HostRun run = runHost({}, "fresh.txt");
    ASSERT_EQ(run.status, 0) << run.output << run.errors;
    EXPECT_EQ(scenesOf(run), (std::vector<std::string>{"1 AttentionScene", "2 TitleScene", "4 DownloadScene",
                                                       "3 WebScene"}));
    // Each fragment is searched for on its own, so this loop proves that the lines are there but
    // not their order. The scene list above and the archive list below cover the order.
    for (const char* line : {"request POST ver/cf -> error_cd 1", "download 1 / 3", "download 2 / 3", "download 3 / 3",
                             "download 100.00%", "request POST ver/vdu -> error_cd 100000",
                             "press onPressButtonToFinishOk", "road ended on page mypage/index", "road as expected"})
        EXPECT_TRUE(hasLine(run, line)) << line;
    // The refused entry has to be named on stderr. It belongs with the check further down that no
    // escape.txt lies in data/, which is where "../" would lead from AppData/.
    EXPECT_NE(run.errors.find("\"../escape.txt\""), std::string::npos) << run.errors;

    // base_02 twice (refused, then good), base_03 cut and then whole; the token masked.
    std::vector<std::string> archives;
    // Archive answers are collected in request order, repeats included, so a position in the list
    // tells which attempt is meant.
    for (const auto& request : server_->log().records()) {
        if (request.kind == "archive") archives.push_back(request.path + " " + request.answer);
        // This check runs only if ver/vdu is in the log. That the request was made at all is
        // proved by its trace line, which is looked for above.
        if (request.path == "ver/vdu") {
            EXPECT_EQ(pair(request, "ldata"), "<masked>");
        }
    }
    // Five requests are one before base_02, two for base_02 and two for base_03. The indexes below
    // rest on this: 1 is the refused base_02, 3 the cut base_03 and 4 the whole one.
    ASSERT_EQ(archives.size(), 5u);
    EXPECT_EQ(archives[1].find("data/01.20.03/l/base_02.zip"), 0u);
    EXPECT_NE(archives[1].find("hostile"), std::string::npos);
    EXPECT_NE(archives[3].find("cut after 65536 bytes"), std::string::npos);
    EXPECT_EQ(archives[4].find("data/01.20.03/l/base_03.zip archive 200 bytes="), 0u);
    // The last attempt must have no cut in its answer, since a status of 200 by itself does not
    // tell a whole transfer from one broken off.
    EXPECT_EQ(archives[4].find("cut"), std::string::npos);

    // What the device keeps: the versions, a count back at 0, the files under "AppData/" only.
    const std::string settings = readFile(work_ + "/data/settings.plist");
    // storedValue gives "" for a key that is absent, so these comparisons also prove that the
    // versions were written to the settings file.
    EXPECT_EQ(storedValue(settings, "dataVersion"), "01.20.03");
    EXPECT_EQ(storedValue(settings, "gachaVersion"), "01.02.00");
    EXPECT_EQ(storedValue(settings, "eventVersion"), "01.00.04");
    // "0" differs from "", so the count must be present and set back, not just missing. The tests
    // with a killed download show what a count left standing does: the next run passes over
    // archives already fetched.
    EXPECT_EQ(storedValue(settings, "dataDlFinishCount"), "0");
    const std::string app = work_ + "/data/AppData/";
    for (const char* name : {"images/character_skin/base/10011.png", "images/a.png", "ccbi/tutorial/BattleTutoLayer.ccbi",
                             "sounds/mapping.plist"})
        EXPECT_TRUE(std::filesystem::is_regular_file(app + name)) << name;
    // Wants a real directory, so an archive entry for a directory must not end up as a plain file
    // of that name.
    EXPECT_TRUE(std::filesystem::is_directory(app + "dir"));
    EXPECT_FALSE(std::filesystem::exists(app + "tmp.zip"));
    // Goes through the top level of the data directory and reports anything besides the two
    // expected names, which catches stray files under names this test does not know.
    for (const auto& entry : std::filesystem::directory_iterator(work_ + "/data"))
        EXPECT_TRUE(entry.path().filename() == "AppData" || entry.path().filename() == "settings.plist")
            << entry.path();
    EXPECT_FALSE(std::filesystem::exists(work_ + "/data/escape.txt"));
    // The downloaded sound table is the pack's with mapping 9001 added.
    const std::string table = readFile(app + "sounds/mapping.plist");
    // The two keys together show a merge: 9001 comes from the download and 3 was in the table
    // before, so a table that was simply replaced would lose the second.
    EXPECT_NE(table.find("<key>9001</key>"), std::string::npos);
    EXPECT_NE(table.find("<key>3</key>"), std::string::npos);
}

// Three version checks are needed to get through. The press on the title gets the first
// maintenance answer, the first update tap gets the second, and the second tap gets error_cd=0 and
// moves on to the hub.
TEST_F(RoadTest, MaintenanceShowsItsPeriodAndTheUpdateButtonAsksUntilItIsOver) {
    startServer("maintenance.json", "quiet");
    const HostRun run = runHost({}, "maintenance.txt");
    ASSERT_EQ(run.status, 0) << run.output << run.errors;
    EXPECT_EQ(scenesOf(run), (std::vector<std::string>{"1 AttentionScene", "2 TitleScene", "5 MaintenanceScene",
                                                       "3 WebScene"}));
    EXPECT_TRUE(hasLine(run, "maintenance: "));
    EXPECT_TRUE(hasLine(run, "2024-05-01 10:00 〜 2024-05-01 14:00"));
    EXPECT_EQ(countLines(run, "tap onPressButtonToUpdate"), 2);
    EXPECT_EQ(answers(), (std::vector<std::string>{"ver/cf scripted code=999998", "ver/cf scripted code=999998",
                                                   "ver/cf error_cd=0", "mypage/index page"}));
    EXPECT_TRUE(hasLine(run, "road ended on page mypage/index"));
}

// The fresh road with another script, on a road file that expects only where it goes.
std::string freshRoad(const std::string& scenes) {
    // Puts the scene list into a complete road file, so "1,2,4,3" becomes the line "expect scenes
    // 1,2,4,3". The steps stay the same for every caller, and only the scenes passed on the way
    // differ.
    return "title start\n4 finish download\n3 follow-autoplay-link repeat\nexpect scenes " + scenes +
           "\nexpect end-page mypage/index\n";
}

// The scenes 1,2,4,2,4,3 hold the whole story: the download screen gets the unreadable answer,
// falls back to the title and is entered a second time. The script spoils a single answer, so the
// second visit gets a real list.
TEST_F(RoadTest, AnUnreadableListOnTheDownloadScreenGoesBackToTheTitleAndStartsAgain) {
    // writeFile returns a full path, and its "/" makes startServer use it as it stands instead of
    // looking among the server's scripts. The empty account again makes this a fresh device.
    startServer(writeFile("bad.json", R"({"ver/cf": [{"malformed": "base64"}]})"), "");
    const HostRun run = runHost({}, writeFile("road.txt", freshRoad("1,2,4,2,4,3")));
    ASSERT_EQ(run.status, 0) << run.output << run.errors;
    EXPECT_TRUE(hasLine(run, "answer alert contact OK"));
    EXPECT_TRUE(hasLine(run, "download 3 / 3"));
}

// Unlike the unreadable list, a server error keeps the player on the download screen: scene 4
// stands once in the list, and the alert's OK sends the check again from there.
TEST_F(RoadTest, AServerErrorOnTheDownloadScreensCheckIsRetriedThroughItsAlert) {
    startServer(writeFile("err.json", R"({"ver/cf": [{"http_status": 500}]})"), "");
    const HostRun run = runHost({}, writeFile("road.txt", freshRoad("1,2,4,3")));
    ASSERT_EQ(run.status, 0) << run.output << run.errors;
    EXPECT_TRUE(hasLine(run, "answer alert retry OK"));
}

TEST_F(RoadTest, AStubbornServerErrorEndsTheFreshRoadOnTheRetryAlert) {
    // The road uses four answers, the first check and three retries. Five scripted errors are
    // therefore enough to keep the server failing until the road gives up.
    startServer(writeFile("err.json", R"({"ver/cf": [{"http_status": 500, "times": 5}]})"), "");
    // Here the expectations come from the command line, as the road file written below has steps
    // but no expect lines.
    const HostRun run = runHost({"--expect-end-alert", "retry", "--expect-scenes", "1,2,4"},
                                writeFile("road.txt", "title start\n4 finish download\n"));
    ASSERT_EQ(run.status, 0) << run.output << run.errors;
    EXPECT_EQ(countLines(run, "answer alert retry OK"), 3);
    EXPECT_TRUE(hasLine(run, "road ended on alert retry"));
}

// The first host is killed in the middle of an archive and a second one starts on the same data
// directory. Archives finished before the kill must not be asked for again, while the broken one
// is fetched from its beginning.
TEST_F(RoadTest, AKilledDownloadResumesWithTheArchiveItWasFetching) {
    startServer(writeFile("stall.json", R"({"data/01.20.03/l/base_03.zip": [{"stall_after_bytes": 65536}]})"), "");
    const std::string road = writeFile("road.txt", freshRoad("1,2,4,3"));
    // False means that the host did not start or that no stall was logged within about ten seconds
    // (2000 waits of 5 ms). The rest would then prove nothing, so the test stops here.
    ASSERT_TRUE(killWhenStalled(road));

    // The same device again: the token and the count are in its settings.
    const size_t before = server_->log().records().size();
    // The road file is the same as for the killed run, whose process ended before it could reach
    // the expectations. This run has to meet them.
    const HostRun run = runHost({}, road);
    ASSERT_EQ(run.status, 0) << run.output << run.errors;
    EXPECT_EQ(archivesSince(before), (std::vector<std::string>{"data/01.20.03/l/base_03.zip"}));
}

// Starts like the resume test but changes the list between the two runs, so the second host finds
// a stored count that belongs to a different list.
TEST_F(RoadTest, AnotherListAfterAKilledDownloadIsFetchedWhole) {
    startServer(writeFile("stall.json", R"({"data/01.20.03/l/base_03.zip": [{"stall_after_bytes": 65536}]})"), "");
    const std::string road = writeFile("road.txt", freshRoad("1,2,4,3"));
    ASSERT_TRUE(killWhenStalled(road));
    // Two archives of this list are counted; a list of two others has another hash, so its
    // count starts at 0 instead of passing both files over.
    std::string error;
    // The reply is added to the running server after the first host is dead, so the second host's
    // version check is what receives it. The raw string keeps the JSON free of escapes and may
    // span lines.
    ASSERT_TRUE(server_->script().add(R"({"ver/cf": [{"reply": {"error_cd": 1, "versions":
        {"01.20.03": ["base_03.zip", "base_01.zip"]}, "versions_gacha": "01.02.00", "versions_event": "01.00.04"}}]})",
                                      error))
        << error;
    // Taken after the first host has ended and before the second starts, so archivesSince leaves
    // out everything the killed run fetched.
    const size_t before = server_->log().records().size();
    const HostRun run = runHost({}, road);
    ASSERT_EQ(run.status, 0) << run.output << run.errors;
    // Both files are wanted, in the order the new list names them. base_01 is fetched although the
    // first run had already been past it.
    EXPECT_EQ(archivesSince(before),
              (std::vector<std::string>{"data/01.20.03/l/base_03.zip", "data/01.20.03/l/base_01.zip"}));
}

// Checks the checker: a road that ends elsewhere must make the host fail, or the tests that rely
// on status 0 would prove little.
TEST_F(RoadTest, RoadThatEndsOtherwiseThanItsScriptFails) {
    startServer("maintenance.json");
    const HostRun run = runHost({"--expect-scenes", "1,2,3,18,3", "--expect-end-page", "mypage/index"});
    // Status 1 stands for a road that was played and missed its expectations. The tests of a
    // refused start expect 2. Both misses have to be printed, so the host may not stop at the
    // first.
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_TRUE(hasLine(run, "road failed: expected to end on page mypage/index"));
    EXPECT_TRUE(hasLine(run, "road failed: expected scenes 1,2,3,18,3"));
}

TEST_F(RoadTest, PlainHttpServerOffLoopbackIsRefusedBeforeStartUp) {
    startServer();
    // The fixture has already put its own "--server" on the command line, and this one comes after
    // it. The host must judge the later address and not fall back to the earlier one.
    const HostRun run = runHost({"--server", "http://game.example.com/"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.errors.find("refused"), std::string::npos) << run.errors;
    // The local server's empty log shows that the refusal came before any request, even to the
    // address that would have been accepted.
    EXPECT_TRUE(server_->log().records().empty());
}

// The malformed answer leads to an alert, and after its OK the player has to press start again.
// The main road then runs on as usual.
TEST_F(RoadTest, UnreadableVersionReplyIsAnsweredAndTheStartPressedAgainUntilTheWebHub) {
    startServer("badreply.json");
    const HostRun run = runHost({}, "badreply.txt");
    ASSERT_EQ(run.status, 0) << run.output << run.errors;
    EXPECT_TRUE(hasLine(run, "alert contact: "));
    EXPECT_EQ(countLines(run, "answer alert contact OK"), 1);
    // The guard ignores the first press after the answer (it only reopens), so two follow.
    EXPECT_EQ(countLines(run, "press start at"), 3);
    // Three presses make only two version checks, which confirms from the server's side that one
    // press was swallowed.
    EXPECT_EQ(answers(), (std::vector<std::string>{"ver/cf scripted malformed=base64", "ver/cf error_cd=0",
                                                   "mypage/index page", "result/quest/1 error_cd=100000",
                                                   "mypage/index page"}));
}

// The difference from the unreadable reply is in the count of presses: the alert's OK repeats the
// request by itself, so one press on start is enough for the whole road.
TEST_F(RoadTest, ServerErrorOnTheVersionCheckIsRetriedThroughTheAlertsOk) {
    startServer("http500.json");
    const HostRun run = runHost({}, "http500.txt");
    ASSERT_EQ(run.status, 0) << run.output << run.errors;
    EXPECT_TRUE(hasLine(run, "request POST ver/cf -> http 500"));
    EXPECT_TRUE(hasLine(run, "alert retry: "));
    EXPECT_TRUE(hasLine(run, "answer alert retry OK"));
    EXPECT_EQ(countLines(run, "press start at"), 1);
    EXPECT_TRUE(hasLine(run, "road ended on page mypage/index"));
}

// With alerts set to stop, the road ends on the first one. The single request in the log shows
// that no retry followed.
TEST_F(RoadTest, AlertsStopLeavesTheRoadOnTheFirstAlert) {
    startServer("badreply.json");
    const HostRun run = runHost({"--alerts", "stop", "--expect-end-alert", "contact"});
    ASSERT_EQ(run.status, 0) << run.output << run.errors;
    EXPECT_FALSE(hasLine(run, "answer alert"));
    EXPECT_EQ(answers().size(), 1u);
}

// Guards against an endless retry. The first request and its three repeats make four requests and
// four alerts. Three alerts are answered, and the road ends on the fourth, before the five
// scripted errors run out.
TEST_F(RoadTest, AlertOfOneKindAnsweredThreeTimesEndsTheRoadOnIt) {
    startServer(writeFile("failing.json", R"({"ver/cf": [{"http_status": 500, "times": 5}]})"));
    const HostRun run = runHost({"--expect-end-alert", "retry", "--expect-scenes", "1,2"});
    ASSERT_EQ(run.status, 0) << run.output << run.errors;
    EXPECT_EQ(countLines(run, "answer alert retry OK"), 3);
    EXPECT_EQ(countLines(run, "alert retry: "), 4);
    EXPECT_EQ(answers().size(), 4u);
    EXPECT_TRUE(hasLine(run, "road ended on alert retry"));
}

TEST_F(RoadTest, TitleMenuHandOverMovesTheAccountAndEndsOnTheEndPage) {
    startServer();
    const HostRun run = runHost({}, "handover.txt");
    ASSERT_EQ(run.status, 0) << run.output << run.errors;
    // The search is case-sensitive and the two names differ in one capital, so this line and the
    // next stand for two different buttons.
    EXPECT_TRUE(hasLine(run, "tap onPressButtonToHandover at"));
    EXPECT_TRUE(hasLine(run, "tap onPressButtonToHandOver at"));
    EXPECT_TRUE(hasLine(run, "native handover/<masked>"));
    EXPECT_TRUE(hasLine(run, "road ended by the road file on page handover2/end"));
    // The log begins with the hand-over page and has no ver/cf, so the whole exchange takes place
    // without the start button being pressed.
    EXPECT_EQ(answers(), (std::vector<std::string>{"handover2/input_code/1 page", "xxx/hand/<masked> error_cd=0 account moved",
                                                   "xxx/hand2/<masked> error_cd=0", "handover2/end page"}));
    // The moved account's token is kept, the old one is gone.
    const std::string settings = readFile(work_ + "/data/settings.plist");
    const std::string moved = server_->tokenFor("moved");
    // Needed before the search below: find with an empty string succeeds at position 0, so a
    // missing token would make the next check pass without proving anything.
    ASSERT_FALSE(moved.empty());
    EXPECT_NE(settings.find(moved), std::string::npos);
    // token_ still holds what startServer stored at the beginning, before the account moved, so it
    // is the old token that must be gone from the settings.
    EXPECT_EQ(settings.find(token_), std::string::npos);
}

// The same hand-over without a road file. The option replaces the press on start, and autoplay
// goes on past the end page to the home page, where the road file of the other test stops.
TEST_F(RoadTest, TitleActionOptionPlaysTheHandOverOnAutoplay) {
    startServer();
    const HostRun run = runHost({"--title-action", "handover", "--expect-scenes", "1,2,6", "--expect-end-page",
                                 "mypage/index"});
    ASSERT_EQ(run.status, 0) << run.output << run.errors;
    EXPECT_FALSE(hasLine(run, "press start"));
    EXPECT_TRUE(hasLine(run, "page GET handover2/end"));
}

// Neither the account's token (old or new) nor the hand-over code may reach stdout or
// stderr, in any line: pages, links, taps, native commands, requests, log lines.
class SecretFreeRoadTest : public RoadTest {
protected:
    // Plays one road with or without the verbose switch and searches both streams for each secret.
    // The first checks prove that the road really passed through the places where a secret could
    // be printed; otherwise finding none would mean nothing.
    void playRelogin(bool verbose) {
        startServer("relogin.json");
        const HostRun run = runHost(verbose ? std::vector<std::string>{"--verbose"} : std::vector<std::string>{},
                                    "relogin.txt");
        ASSERT_EQ(run.status, 0) << run.output << run.errors;
        // The road went through the relogin GET and the hand-over page.
        EXPECT_TRUE(hasLine(run, "page GET mypage/index?ldata=<masked> -> http 200"));
        EXPECT_TRUE(hasLine(run, "autoplay native://handover/<masked>"));
        EXPECT_EQ(answers().back(), "mypage/index?ldata=<masked> page");
        // Asked for after the run, because the account is moved during it. If this came back
        // empty, the searches below would fail and not pass, since an empty string is found at
        // position 0.
        const std::string moved = server_->tokenFor("moved");
        for (const std::string& secret : {token_, moved, std::string("MOVE1234")}) {
            EXPECT_EQ(run.output.find(secret), std::string::npos) << secret << "\n" << run.output;
            EXPECT_EQ(run.errors.find(secret), std::string::npos) << secret << "\n" << run.errors;
        }
    }
};

TEST_F(SecretFreeRoadTest, ReloginAndHandOverPrintNoSecret) { playRelogin(false); }

// Verbose runs print more, so the same search is made on them separately.
TEST_F(SecretFreeRoadTest, ReloginAndHandOverPrintNoSecretWhenVerbose) { playRelogin(true); }

TEST_F(RoadTest, StepsOfEveryKindPlayOnTheirScenes) {
    startServer();
    // Mixes the kinds of step in one file, with a remark behind one of them. The rules for scene
    // 18 are copied from the main road by resultPageRules, so a change to the result pages there
    // needs no change here.
    const std::string road = writeFile("steps.txt",
                                       "1 tap centre\n"
                                       "2 wait\n"
                                       "2 tap tag 1   # the start button\n"
                                       "3 follow-autoplay-link repeat\n" +
                                           resultPageRules() +
                                           "expect scenes 1,2,3,18,3\n"
                                           "expect end-page mypage/index\n");
    const HostRun run = runHost({}, road);
    ASSERT_EQ(run.status, 0) << run.output << run.errors;
    // The trace gives the resolved position, so these lines check where a tap lands and not just
    // that the step was read.
    EXPECT_TRUE(hasLine(run, "tap centre at (320, 480)"));
    EXPECT_TRUE(hasLine(run, "  wait"));
    EXPECT_TRUE(hasLine(run, "tap tag 1 at (320, 340)"));
    EXPECT_TRUE(hasLine(run, "native questresult/"));
}

TEST_F(RoadTest, DeveloperSwitchesRoadTurnsOneSwitchOnAndReturnsToTheTitle) {
    startServer();
    const HostRun run = runHost({}, "switches.txt");
#ifdef VQ_DEV_TOOLS
    // The exit status is checked in this branch only. Without the developer tools the road cannot
    // be played through, and the refusal line is what the test asks for.
    ASSERT_EQ(run.status, 0) << run.output << run.errors;
    EXPECT_TRUE(hasLine(run, "scene 28 DebugConfigScene"));
    EXPECT_TRUE(hasLine(run, "switch 17 on at"));
    EXPECT_TRUE(hasLine(run, "request POST ver/cf -> error_cd 0"));
    const std::string settings = readFile(work_ + "/data/settings.plist");
    // The switch is tapped by its number but stored under a name, and this ties the two together:
    // number 17 must come out as this key, with the text "true".
    EXPECT_EQ(storedValue(settings, "def_battle_skip"), "true");
    for (const char* key : {"def_battle_unit_dead_fast", "def_high_fps", "def_tutorial_skip", "def_battle_mp_max"})
        EXPECT_EQ(storedValue(settings, key), "") << key;  // never written
#else
    EXPECT_TRUE(hasLine(run, "open-scene 28 refused: no developer scenes in this build"));
#endif
}

TEST_F(RoadTest, DeveloperMenuOpensTheDebugSwitches) {
    startServer();
    const HostRun run = runHost({}, "devconfig.txt");
#ifdef VQ_DEV_TOOLS
    ASSERT_EQ(run.status, 0) << run.output << run.errors;
    EXPECT_TRUE(hasLine(run, "  devmenu"));
    EXPECT_TRUE(hasLine(run, "tap tag 8 at"));
    EXPECT_TRUE(hasLine(run, "scene 28 DebugConfigScene"));
#else
    // Without the developer tools the step must report why it did nothing. The exit status is left
    // open here.
    EXPECT_TRUE(hasLine(run, "devmenu: no developer menu in this build"));
#endif
}

// The fault is in the third line, after two good ones. The empty output and the empty log show
// that the file is read to its end before anything is played.
TEST_F(RoadTest, RoadFileThatDoesNotReadStopsTheHostBeforeStartUp) {
    startServer();
    const std::string road = writeFile("bad.txt", "title start\n3 follow-autoplay-link repeat\n3 jump\n");
    const HostRun run = runHost({}, road);
    EXPECT_EQ(run.status, 2);
    // The message must carry the path as given and the number of the line, counted from 1.
    EXPECT_NE(run.errors.find(road + ":3: expected a step"), std::string::npos) << run.errors;
    EXPECT_TRUE(run.output.empty()) << run.output;
    EXPECT_TRUE(server_->log().records().empty());
}

// The trace cut at every built scene change: the scene id with the music lines and the
// vibrations traced while it ran.
struct SceneStretch {
    // Kept as text, since it is read as a word from the trace and then looked up as a key in a map
    // of strings.
    std::string scene;
    std::vector<std::string> music;
    int vibrations = 0;
};

// Walks the trace once. A built scene line opens a new stretch, and later music and vibration
// lines go to the newest one, so the order of the result is the order of the scenes, with a scene
// visited twice listed twice.
std::vector<SceneStretch> stretchesOf(const std::vector<std::string>& lines) {
    std::vector<SceneStretch> stretches;
    for (const std::string& line : lines) {
        size_t at = line.find("  scene ");
        // A "requested," line names a scene that was not built, so it opens no stretch, and what
        // follows still counts for the scene before it.
        if (at != std::string::npos && line.find("requested,") == std::string::npos) {
            // "  scene " is 8 characters long, so at + 8 is where the id begins. The same holds
            // for "  music " below.
            std::istringstream words(line.substr(at + 8));
            SceneStretch stretch;
            words >> stretch.scene;
            stretches.push_back(stretch);
            continue;
        }
        // Lines before the first scene have no stretch to go to, and back() on an empty vector is
        // undefined.
        if (stretches.empty()) continue;
        if ((at = line.find("  music ")) != std::string::npos) stretches.back().music.push_back(line.substr(at + 8));
        if (line.find("activity vibrate 0 ms") != std::string::npos) ++stretches.back().vibrations;
    }
    return stretches;
}

// Both feature roads must show the same scenes, music and vibrations. They differ in the script
// and in the API calls the server sees, so the calls are passed in and the rest is checked in one
// place.
class FeaturesRoadTest : public RoadTest {
protected:
    HostRun playFeatures(const std::string& road, const std::vector<std::string>& apiPaths) {
        // The plain road runs without a script, and any other road name stands for a pair of
        // files, a .json for the server and a .txt for the host.
        startServer(road == "features" ? "" : road + ".json", "features");
        const HostRun run = runHost({}, road + ".txt");
        // A fatal check is not possible in a function that returns a value, so the checks here go
        // on after a failure and the run is returned in any case.
        EXPECT_EQ(run.status, 0) << run.output << run.errors;
        EXPECT_TRUE(hasLine(run, "road as expected"));
        EXPECT_TRUE(hasLine(run, "road ended on page mypage/index (no autoplay link); scenes "
                                 "1,2,3,17,3,19,3,20,3,26,3,26,3,22,3,21,3,25,3,23,3,24,3,9,10,9,11,9,12,9,13,9,14,"
                                 "9,15,9,16,9,3"));
        std::vector<std::string> scenes = {"1 AttentionScene", "2 TitleScene", "3 WebScene", "17 OpeningScene",
                                           "3 WebScene", "19 GachaScene", "3 WebScene", "20 SpeakScene", "3 WebScene",
                                           "26 EventSummaryScene", "3 WebScene", "26 EventSummaryScene",
                                           "3 WebScene", "22 EquipMakeScene", "3 WebScene", "21 EquipRefineScene",
                                           "3 WebScene", "25 BeginnerMissionScene", "3 WebScene", "23 UnitMixScene",
                                           "3 WebScene", "24 UnitEvolutionScene", "3 WebScene", "9 MenuScene"};
        // The list so far ends on the menu. Each of the seven screens is opened from there and
        // left back to it, so every pass adds the screen and the menu again.
        for (const char* screen : {"10 PlayerInformationScene", "11 HistoryScene", "12 GameInformationScene",
                                   "13 UnitDictionaryScene", "14 ConfigScene", "15 SpecialFavorScene", "16 HelpScene"}) {
            scenes.push_back(screen);
            scenes.push_back("9 MenuScene");
        }
        scenes.push_back("3 WebScene");
        EXPECT_EQ(scenesOf(run), scenes);
        // Exactly one success per path: a result that is posted twice fails as well as one that is
        // missing.
        for (const char* path : {"equip/make/1", "equip/refine/1", "mission/clear/3", "unit/mix/1", "unit/evolution/1"})
            EXPECT_EQ(countLines(run, std::string("request POST ") + path + " -> error_cd 100000"), 1) << path;
        EXPECT_TRUE(hasLine(run, "tap tag 10000 at"));
        EXPECT_TRUE(hasLine(run, "tap tappedHelpButton at"));
        EXPECT_TRUE(hasLine(run, "tap onPressButtonToNext at"));
        EXPECT_TRUE(hasLine(run, "tap centre at"));

        std::vector<std::string> api;
        for (const auto& request : server_->log().records()) {
            EXPECT_EQ(request.account, "features") << request.path;
            if (request.kind == "api") api.push_back(request.path);
        }
        // The calls are compared with their order and repeats, which is how the retry road shows
        // its second draw.
        EXPECT_EQ(api, apiPaths);

        // Music: the opening's 9 then 4, the gacha's 3, the story's and each recap's 7, the
        // crafting's, refining's, fusion's and evolution's 2, none of the missions' or the
        // menu's own, and the hub's own page music between them.
        const std::vector<SceneStretch> stretches = stretchesOf(run.lines);
        // An empty list demands that the scene start no music, while a scene missing from the map
        // is not compared with any fixed list.
        const std::map<std::string, std::vector<std::string>> featureMusic = {
            {"17", {"sounds/web/bgm/opening.mp3", "sounds/web/bgm/opening2.mp3"}},
            {"19", {"sounds/web/bgm/gacha.mp3"}},
            {"20", {"sounds/web/bgm/story.mp3"}},
            {"26", {"sounds/web/bgm/story.mp3"}},
            {"21", {"sounds/web/bgm/feature.mp3"}},
            {"22", {"sounds/web/bgm/feature.mp3"}},
            {"23", {"sounds/web/bgm/feature.mp3"}},
            {"24", {"sounds/web/bgm/feature.mp3"}},
            {"25", {}},
            {"9", {}},
        };
        int vibrations = 0;
        for (size_t i = 0; i < stretches.size(); ++i) {
            const SceneStretch& s = stretches[i];
            SCOPED_TRACE("stretch " + std::to_string(i) + ", scene " + s.scene);
            vibrations += s.vibrations;
            auto music = featureMusic.find(s.scene);
            // A scene in the map is held to its exact list of tracks, order included. The hub is
            // judged by the screen before it: after one with music it must start its own again,
            // and after a silent one nothing is asked of it.
            if (music != featureMusic.end()) {
                EXPECT_EQ(s.music, music->second);
            } else if (s.scene == "3" && i > 2 && !stretches[i - 1].music.empty()) {
                EXPECT_FALSE(s.music.empty());  // the hub's music again after a screen's own
            }
            // The two vibrations belong to scene 19, and one in any other scene fails under that
            // scene's name.
            EXPECT_EQ(s.vibrations, s.scene == "19" ? 2 : 0);
        }
        // The checks in the loop would pass on an empty list of stretches. The total of 2 proves
        // that scene 19 was really among them, and just once.
        EXPECT_EQ(vibrations, 2);
        EXPECT_EQ(run.output.find(token_), std::string::npos);
        return run;
    }
};

TEST_F(FeaturesRoadTest, EveryFeatureScreenAndTheMenuPlayToTheHomePage) {
    playFeatures("features", {"ver/cf", "gacha/draw/3", "story/talk/3", "event/summary/1", "event/summary/2",
                              "equip/make/1", "equip/refine/1", "mission/clear/3", "unit/mix/1", "unit/evolution/1"});
}

// The draw stands twice in the expected calls because the server also logs the dropped one. Scenes
// and music must still match the plain road, so the retry may not reopen a scene or start its
// music again.
TEST_F(FeaturesRoadTest, DroppedDrawIsRetriedThroughItsAlert) {
    const HostRun run = playFeatures(
        "features-retry", {"ver/cf", "gacha/draw/3", "gacha/draw/3", "story/talk/3", "event/summary/1", "event/summary/2",
                           "equip/make/1", "equip/refine/1", "mission/clear/3", "unit/mix/1", "unit/evolution/1"});
    EXPECT_TRUE(hasLine(run, "request POST gacha/draw/3 -> transfer failed ("));
    EXPECT_TRUE(hasLine(run, "alert retry: "));
    EXPECT_TRUE(hasLine(run, "answer alert retry OK"));
    // Of the two draws one fails in transfer and one succeeds, so the player is not given two
    // results.
    EXPECT_EQ(countLines(run, "request POST gacha/draw/3 -> error_cd 100000"), 1);
}

}  // namespace
