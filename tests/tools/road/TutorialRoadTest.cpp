// The tutorial road end to end: the home page's tutorial link, "battle/tutobattle", the
// tutorial battle (scene 8) played step by step by the tutorial player, the result posted to
// "tuto/index/2" and accepted by the server; and the same road with the tutorial skipped.

#include "RoadFixture.h"

namespace {

// Both tests run the host with the same battle seed and end in the same check, so they differ in
// the mode and in the steps expected from the trace. The helpers read two sources: the server's
// record of requests, and the files under the run's work folder.
class TutorialRoadTest : public RoadTest {
protected:
    HostRun playTutorial(const std::string& mode) {
        return runHost({"--max-frames", "30000", "--tuto", mode, "--battle-seed", "1"}, "tuto.txt");
    }
    // Gives the pairs of the first POST whose path matches in full, query included. Without such a
    // request the list is empty, and the size assertion in expectTheHubTookTheResult fails.
    std::vector<std::pair<std::string, std::string>> postedTutorial() const {
        for (const auto& request : server_->log().records())
            if (request.path == "tuto/index/2?bgm=9" && request.method == "POST") return request.pairs;
        return {};
    }
    // Counts by the start of the path, so a second post with another query, or with none, still
    // raises the count; postedTutorial would pass over it.
    int tutorialPosts() const {
        int posts = 0;
        for (const auto& request : server_->log().records())
            if (request.path.rfind("tuto/index/2", 0) == 0 && request.method == "POST") ++posts;
        return posts;
    }
    // Takes the first file of that name at any depth below the data folder. A missing file reads
    // as "(none)", which holds no "<key>", so the post.plist check accepts an absent file as well
    // as an emptied one.
    std::string dataFile(const std::string& name) const {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(work_ + "/data"))
            if (entry.path().filename() == name) return readFile(entry.path().string());
        return "(none)";
    }
    // The trace's "tutorial step N" numbers, in order.
    static std::vector<int> stepsOf(const HostRun& run) {
        std::vector<int> steps;
        for (const std::string& line : run.lines) {
            const size_t at = line.find("  tutorial step ");
            // The marker is 16 characters long with its two leading spaces, so the number starts
            // at at + 16: "  tutorial step 12" gives 12. std::stoi throws if no number follows.
            if (at != std::string::npos) steps.push_back(std::stoi(line.substr(at + 16)));
        }
        return steps;
    }
    void expectTheHubTookTheResult(const HostRun& run) {
        EXPECT_EQ(scenesOf(run), (std::vector<std::string>{"1 AttentionScene", "2 TitleScene", "3 WebScene",
                                                           "8 BattleTutoScene", "3 WebScene"}));
        EXPECT_TRUE(hasLine(run, "native tutobattle/tuto/1"));
        EXPECT_TRUE(hasLine(run, "road ended on page tuto/index/2 (no autoplay link); scenes 1,2,3,8,3"));
        EXPECT_TRUE(hasLine(run, "road as expected"));
        EXPECT_EQ(tutorialPosts(), 1);
        const auto posted = postedTutorial();
        const std::vector<std::pair<std::string, std::string>> body = {
            {"key", "<masked>"}, {"result", "1"}, {"comb", "0"}, {"damage", "0"}, {"damage_comb", "0"}};
        // Fatal on purpose: std::equal walks the length of body, and a shorter posted list would
        // be read past its end. Further pairs after these five are accepted, but the five must
        // come first and in this order.
        ASSERT_GE(posted.size(), body.size());
        EXPECT_TRUE(std::equal(body.begin(), body.end(), posted.begin()));
        const std::string log = readFile(work_ + "/requests.log");
        EXPECT_NE(log.find("POST battle/tutobattle account=novice"), std::string::npos) << log;
        EXPECT_NE(log.find("-> page, tutorial result accepted"), std::string::npos) << log;
        EXPECT_EQ(log.find("bk-novice"), std::string::npos);
        EXPECT_EQ(run.output.find("bk-novice"), std::string::npos);
        EXPECT_EQ(run.errors.find("bk-novice"), std::string::npos);
        // The tutorial page flushed the body, and the tutorial is over for the game too.
        EXPECT_EQ(dataFile("post.plist").find("<key>"), std::string::npos) << dataFile("post.plist");
        EXPECT_EQ(storedValue(readFile(work_ + "/data/settings.plist"), "tutoBattleFLg"), "false");
    }
};

TEST_F(TutorialRoadTest, TutorialRoadPlaysEveryStepAndTheServerAcceptsTheResult) {
    startServer("", "novice");
    const HostRun run = playTutorial("play");
    ASSERT_EQ(run.status, 0) << run.output << run.errors;
    std::vector<int> all;
    // Steps 0 to 62 make 63 entries. Comparing whole vectors means a step missing, repeated or out
    // of order fails the test.
    for (int step = 0; step <= 62; ++step) all.push_back(step);
    EXPECT_EQ(stepsOf(run), all) << run.output;
    for (const char* line : {"command panel 2 tag 1003", "command panel 3 tag 1003", "command panel 3 tag 1002",
                             "command panel 4 tag 1004", "command panel 1 tag 1003"})
        EXPECT_EQ(countLines(run, line), 1) << line << "\n" << run.output;
    EXPECT_GT(countLines(run, "tap tutorial-skip"), 20);
    expectTheHubTookTheResult(run);
}

TEST_F(TutorialRoadTest, SkippedTutorialPostsOnceAndEndsTheSame) {
    startServer("", "novice");
    const HostRun run = playTutorial("skip");
    ASSERT_EQ(run.status, 0) << run.output << run.errors;
    EXPECT_EQ(countLines(run, "tap tutorial-skip-all"), 1);
    // Step 0 is the only step the trace may show: the skip has to take effect before step 1 is
    // reached.
    EXPECT_EQ(stepsOf(run), std::vector<int>{0});
    expectTheHubTookTheResult(run);
}

}  // namespace
