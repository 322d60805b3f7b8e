#pragma once

#include "Platform/GameKit/GameKitStandIn.h"
#include "Platform/Shell/ViewTree.h"
#include "Runtime/CoreServices/ScriptingRuntime/ScriptingTypes.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

// Achievements, scores, leaderboards and the service's views for the script API's
// GameCenterPlatform and GcLeaderboard. Results reach script code through the routes of
// GameCenterPlatform.h. Natives run on the main thread; the service answers on its threads.

// Achievements (a class of class methods over the process's achievement cache).
class AchievementWrapper;
namespace AchievementReports
{
void loadAchievementDescriptions();
void loadAchievements();
void reportProgress(double percent, const std::string& identifier);
void reportProgressWithCache(double percent, const std::string& identifier);
void resetAllAchievements();
void setShowsCompletionBanner(bool shows);
bool showsCompletionBanner();
// The cached achievement of the identifier, none while it or the cache is absent.
std::optional<gamekit::Achievement> cachedAchievement(const std::string& identifier);
bool hasAchievementCache();
}

void GameCenterReportScore(int64_t score, const std::string& leaderboard);

// The service's leaderboard: what a load asks for, and whether one runs. (The game's configuration
// has a script class named GameCenterLeaderboard; one name for two classes would make their
// constructors one.)
struct ServiceLeaderboard
{
    gamekit::LeaderboardQuery query;
    std::atomic<bool> loading{false};
};

// One per GcLeaderboard script object that has loaded; its address is in the object's first
// field. Shared by the object and every load on its way, so a load that ends after Dispose (or
// after a second load took the object over) finds it and drops its result.
struct LeaderboardLoadState
{
    std::atomic<int32_t> references{1};
    // Set by Dispose or by a later load on the same object.
    std::atomic<bool> disposed{false};
    std::mutex lock;
    std::shared_ptr<ServiceLeaderboard> leaderboard;
    // A weak handle on the GcLeaderboard script object.
    ScriptingGCHandle owner = 0;
};
void RetainLeaderboardLoadState(LeaderboardLoadState& state);
void ReleaseLeaderboardLoadState(LeaderboardLoadState* state);
// The live states, for leak checks.
int32_t LiveLeaderboardLoadStateCount();

// GameCenterPlatform's top-score load: range (1, 1), all-time scope, "ScoreLoaderCallbackWrapper".
void GameCenterLoadTopScore(const std::string& leaderboard);
// The GcLeaderboard natives; the object keeps its state in its first field.
void GcLeaderboardLoadScores(ScriptingObjectPtr self, const std::string& leaderboard, int32_t rangeStart,
                             int32_t rangeLength, int32_t playerScope, int32_t timeScope);
void GcLeaderboardLoadScoresWithUsers(ScriptingObjectPtr self, const std::string& leaderboard, int32_t timeScope,
                                      ScriptingArrayPtr playerIds);
bool GcLeaderboardIsLoading(ScriptingObjectPtr self);
void GcLeaderboardDispose(ScriptingObjectPtr self);

// The service's own view of achievements (view state 1) or leaderboards (0); it tells its delegate
// when the user is done.
class GameCenterViewController;
class GameCenterControllerDelegate
{
public:
    virtual ~GameCenterControllerDelegate() = default;
    virtual void gameCenterViewControllerDidFinish(GameCenterViewController& controller) = 0;
};

class GameCenterViewController : public shell::ViewController
{
public:
    GameCenterViewController();
    ~GameCenterViewController() override;

    void setGameCenterDelegate(GameCenterControllerDelegate* delegate) { m_Delegate = delegate; }
    GameCenterControllerDelegate* gameCenterDelegate() const { return m_Delegate; }
    void setViewState(int32_t state) { m_ViewState = state; }
    int32_t viewState() const { return m_ViewState; }
    // The user closed the view.
    void Finish();

private:
    // The service's page covers the screen while presented, so the game beneath takes no touch.
    // This host draws nothing of it: a tap on it anywhere is the page's Done.
    class ServicePage : public shell::View
    {
    public:
        explicit ServicePage(GameCenterViewController& owner) : m_Owner(owner) {}
        void TakeOwnTouch(int32_t phase, double x, double y) const override;

    private:
        GameCenterViewController& m_Owner;
    };

    GameCenterControllerDelegate* m_Delegate = nullptr;
    int32_t m_ViewState = 0;
    ServicePage m_Page;
};

class AchievementWrapper : public shell::ViewController, public GameCenterControllerDelegate
{
public:
    void showAchievementsUI();
    void gameCenterViewControllerDidFinish(GameCenterViewController& controller) override;
    GameCenterViewController* achievementsView() const { return m_AchievementsView.get(); }
    // Takes the view off the screen and frees it.
    void Forget();

private:
    std::unique_ptr<GameCenterViewController> m_AchievementsView;
};

class LeaderboardWrapper : public shell::ViewController, public GameCenterControllerDelegate
{
public:
    // The identifier and time scope reach the wrapper and are not applied to the view.
    void showLeaderboardUI(const std::string* identifier, int32_t timeScope);
    void gameCenterViewControllerDidFinish(GameCenterViewController& controller) override;
    GameCenterViewController* leaderboardController() const { return m_LeaderboardController.get(); }
    void Forget();

private:
    std::unique_ptr<GameCenterViewController> m_LeaderboardController;
};

void GameCenterShowAchievementsUI();
void GameCenterShowLeaderboardUI(const std::string* identifier, int32_t timeScope);
// The current instances, null while no view of the kind is up.
AchievementWrapper* CurrentAchievementWrapper();
LeaderboardWrapper* CurrentLeaderboardWrapper();
