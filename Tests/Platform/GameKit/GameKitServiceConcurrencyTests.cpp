// The game service's answers: on two workers, in the order their delays make, and awaited with
// those the handlers ask for while answering.

#include "Platform/GameKit/GameKitStandIn.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace
{
using gamekit::GameKitStandIn;

// The service is one object shared by the whole process, so players, scores and failure settings
// are cleared on both sides of a test.
class GameKitServiceTest : public testing::Test
{
protected:
    void SetUp() override { GameKitStandIn::Get().Reset(); }
    void TearDown() override { GameKitStandIn::Get().Reset(); }
};

gamekit::Player ServicePlayer(const char* id, int delayMs, bool withPhoto)
{
    gamekit::Player player;
    player.playerId = id;
    player.alias = std::string("alias of ") + id;
    // A player without a photo keeps the field empty, and a request for that photo is answered
    // with an error.
    if (withPhoto)
        player.photo = gamekit::Image{1, 1, {1, 2, 3}};
    player.photoDelay = std::chrono::milliseconds(delayMs);
    return player;
}

TEST_F(GameKitServiceTest, PhotosArriveInTheOrderOfTheirDelaysOnWorkerThreads)
{
    GameKitStandIn& service = GameKitStandIn::Get();
    service.AddPlayer(ServicePlayer("slow", 40, true));
    service.AddPlayer(ServicePlayer("none", 0, false));
    service.AddPlayer(ServicePlayer("quick", 15, true));
    // The handlers run on worker threads and may overlap, so both containers are filled under this
    // lock.
    std::mutex lock;
    std::vector<std::string> order;
    std::set<std::thread::id> threads;
    // Asked for as slow, none, quick, with delays of 40, 0 and 15 ms, so the answers come in a
    // different order from the requests. The id is captured by value because the loop moves on
    // before the handlers run.
    for (const char* id : {"slow", "none", "quick"})
        service.LoadPhoto(id, [&, id](const std::optional<gamekit::Image>& photo, const gamekit::Error& error) {
            std::lock_guard<std::mutex> guard(lock);
            order.push_back(std::string(id) + (photo ? " photo" : "") + (error ? " error" : ""));
            threads.insert(std::this_thread::get_id());
        });
    // The handlers refer to locals of this test, so it must not end before they have run. After
    // the wait the results are read without the lock.
    service.WaitForAnswers();
    EXPECT_EQ(order, (std::vector<std::string>{"none error", "quick photo", "slow photo"}));
    EXPECT_EQ(threads.count(std::this_thread::get_id()), 0u);
}

TEST_F(GameKitServiceTest, WaitingCoversAnswersAskedForWhileAnswering)
{
    GameKitStandIn& service = GameKitStandIn::Get();
    service.AddPlayer(ServicePlayer("a", 10, true));
    service.SetAnswerDelay(std::chrono::milliseconds(5));
    std::atomic<int> photos{0};
    // The unknown id is left out of the list and does not make the request fail, so one player
    // comes back for two ids.
    service.LoadPlayers({"a", "missing"}, [&](const std::vector<gamekit::Player>* players, const gamekit::Error&) {
        ASSERT_NE(players, nullptr);
        ASSERT_EQ(players->size(), 1u);
        service.LoadPhoto((*players)[0].playerId,
                          [&](const std::optional<gamekit::Image>& photo, const gamekit::Error&) {
                              if (photo)
                                  ++photos;
                          });
    });
    // The photo is asked for inside the first answer. A wait that ended with that answer would
    // read 0 here and leave the inner handler with dead references.
    service.WaitForAnswers();
    EXPECT_EQ(photos.load(), 1);
}

TEST_F(GameKitServiceTest, ScoresAreRankedAndCutToTheQuery)
{
    GameKitStandIn& service = GameKitStandIn::Get();
    service.SetLocalPlayer("me", true);
    // Added out of order, so the ranking has to come from the values: c with 40 is first, me with
    // 30 second, b with 20 third and a with 10 fourth.
    for (const auto& [player, value] :
         std::vector<std::pair<const char*, int64_t>>{{"a", 10}, {"me", 30}, {"b", 20}, {"c", 40}})
        service.AddScore({"board", value, std::to_string(value), player, 0, 0});
    // The highest value sits on another board. If boards were mixed, it would take the first rank
    // and raise maxRange to 5.
    service.AddScore({"other", 99, "99", "a", 0, 0});
    struct Row
    {
        const char* name;
        gamekit::LeaderboardQuery query;
        std::vector<std::string> players;
    };
    // The third and fourth numbers are the first rank and the number of scores wanted. Starting at
    // 3 and asking for 10 gives just the two that are left, b and a.
    const Row rows[] = {
        {"top two", {"board", 2, 0, 1, 2, std::nullopt}, {"c", "me"}},
        {"from the third", {"board", 2, 0, 3, 10, std::nullopt}, {"b", "a"}},
        {"players only", {"board", 2, 0, 1, 10, std::vector<std::string>{"a", "c"}}, {"c", "a"}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        std::vector<std::string> players;
        int64_t localRank = 0;
        uint32_t maxRange = 0;
        service.LoadScores(row.query, [&](const gamekit::LeaderboardAnswer* answer, const gamekit::Error& error) {
            // A failed assertion leaves only the handler, which is enough to keep the answer from
            // being read after an error.
            ASSERT_FALSE(error);
            for (const gamekit::Score& score : answer->scores)
                players.push_back(score.playerId);
            localRank = answer->localPlayerScore ? answer->localPlayerScore->rank : 0;
            maxRange = answer->maxRange;
        });
        service.WaitForAnswers();
        EXPECT_EQ(players, row.players);
        // The local player's rank is given in every row, also where "me" is outside the range or
        // the list of players.
        EXPECT_EQ(localRank, 2);
        EXPECT_EQ(maxRange, 4u);
    }
}

TEST_F(GameKitServiceTest, ReportsAreStoredUnlessTheyFailOrRaise)
{
    GameKitStandIn& service = GameKitStandIn::Get();
    gamekit::Achievement achievement;
    achievement.identifier = "a";
    achievement.percentComplete = 40;
    std::vector<bool> answers;
    service.ReportAchievement(achievement, [&](const gamekit::Error& error) { answers.push_back(!error); });
    // Waiting after each report keeps the answers in the order of the calls and lets the next
    // settings apply to the next report alone.
    service.WaitForAnswers();
    service.SetFailure(gamekit::Request::kReportAchievement, "offline");
    // The value differs from the first report, so the stored 40 further down proves that the
    // failed report changed nothing.
    achievement.percentComplete = 80;
    service.ReportAchievement(achievement, [&](const gamekit::Error& error) { answers.push_back(!error); });
    service.WaitForAnswers();
    service.SetReportRaises(true);
    // The exception leaves the call itself. This third report is neither stored nor counted as
    // reported, so the totals below stay at one and two.
    EXPECT_THROW(service.ReportAchievement(achievement, [](const gamekit::Error&) {}), gamekit::ReportException);
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
    ASSERT_EQ(service.StoredAchievements().size(), 1u);
    EXPECT_EQ(service.StoredAchievements()[0].percentComplete, 40);
    EXPECT_EQ(service.ReportedAchievements().size(), 2u);
}
}
