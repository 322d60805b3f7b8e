/*
 * Carries achievements, scores and the Game Center pages between scripts and the GameKit service.
 * Requests go out through GameKitService, and their answers reach script code either directly
 * inside a GameCenterThreadScope or through the callback queue. Progress reports pass through a
 * cache that holds back those that would not raise the stored value; s_CacheLock guards it and is
 * not held while the service is called. The pages belong to two wrapper objects, which act as the
 * delegates of their own views and are freed when the page finishes.
 */
#include "Classes/Kestrum/GameCenterAchievements.h"

#include "Classes/Kestrum/GameCenterPlatform.h"
#include "Classes/UI/KestrumAppControllerViewHandling.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/ClassTables/CoreScriptingClasses.h"

#include <cmath>
#include <ctime>
#include <map>

namespace
{
// The achievement cache: absent until the first successful load, then every achievement loaded or
// reported since. The answers write it from their threads, so it has a lock of its own.
std::mutex s_CacheLock;
// An absent cache and an empty one differ: absent makes reportProgress load the stored progress
// first, empty means a load found nothing.
std::optional<std::map<std::string, gamekit::Achievement>> s_AchievementCache;
// Atomic because it is set without s_CacheLock, while a report may read it from the thread of a
// service answer.
std::atomic<bool> s_ShowsCompletionBanner{false};

// Each slot holds at most one wrapper. It is null until a page is first shown and again after that
// page has finished.
std::unique_ptr<AchievementWrapper> s_AchievementWrapper;
std::unique_ptr<LeaderboardWrapper> s_LeaderboardWrapper;

// A view about to be freed is taken off the screen first.
void Unpresent(std::unique_ptr<GameCenterViewController>& view)
{
    // An empty slot is fine, so callers need not check. The dismissal runs only if the root is
    // presenting this very view, which leaves another presented controller on the screen.
    if (view == nullptr)
        return;
    if (shell::ViewController* root = ShellRootViewController();
        root != nullptr && root->GetPresentedViewController() == view.get())
        DismissGameCenterView(*view);
    view.reset();
}

// Replaces the slot's view with a new one in the given state, presented for the delegate; nothing
// where the system has no Game Center view.
void ShowGameCenterView(std::unique_ptr<GameCenterViewController>& view, GameCenterControllerDelegate* delegate,
                        int32_t viewState)
{
    // The old view goes even where no new one can be shown, so the slot is empty after the early
    // return.
    Unpresent(view);
    if (GetGKGameCenterViewControllerClass() == nullptr)
        return;
    view = std::make_unique<GameCenterViewController>();
    // The delegate and state are set before the view is presented, so it comes up complete and a
    // finish has somewhere to go.
    view->setGameCenterDelegate(delegate);
    view->setViewState(viewState);
    PresentGameCenterView(*view);
}

std::string ErrorText(const gamekit::Error& error)
{
    // A null result list can arrive without an error, which is why there is a fallback text.
    return error ? *error : std::string("unknown error");
}

// The caller must hold s_CacheLock. A previous cache is dropped whole, and of two entries with the
// same identifier the later one stays.
void FillCache(const std::vector<gamekit::Achievement>& achievements)
{
    s_AchievementCache.emplace();
    for (const gamekit::Achievement& achievement : achievements)
        (*s_AchievementCache)[achievement.identifier] = achievement;
}

// A report that the service did not take puts the cached progress back, so a later report of the
// same progress is sent again.
void RestoreCachedProgress(const gamekit::Achievement& reported, const std::optional<gamekit::Achievement>& before)
{
    std::lock_guard<std::mutex> lock(s_CacheLock);
    if (!s_AchievementCache)
        return;
    auto found = s_AchievementCache->find(reported.identifier);
    // Undoes just this report's own change. If 50 failed but 80 was reported meanwhile, the cached
    // 80 differs from 50 and stays.
    if (found == s_AchievementCache->end() || found->second.percentComplete != reported.percentComplete)
        return;
    // With an earlier entry the old progress returns, say from 50 to 20. Without one the report
    // had created the entry, so it is erased.
    if (before)
        found->second = *before;
    else
        s_AchievementCache->erase(found);
}
}

// Loads the descriptions, hands each to scripts by index and then fetches its image. The final
// callback waits until the last image has been dealt with, whether it loaded or not.
void AchievementReports::loadAchievementDescriptions()
{
    GameKitService().LoadAchievementDescriptions(
        [](const std::vector<gamekit::AchievementDescription>* descriptions, const gamekit::Error& error) {
            if (error || descriptions == nullptr)
            {
                LogStringF("Failed to load achievement descriptions %s\n", ErrorText(error).c_str());
                // No scope is held yet, so both messages are queued rather than invoked: the list
                // is cleared to 0 entries and the load is reported as ended.
                QueueGameCenterCallback("ClearAchievementDescriptions", 0);
                QueueGameCenterCallbackNoArgs("TriggerAchievementDescriptionCallback");
                return;
            }
            GameCenterThreadScope scope;
            // The load still ends with its callback here, so scripts waiting for it are not left
            // hanging.
            if (!scope)
            {
                QueueGameCenterCallbackNoArgs("TriggerAchievementDescriptionCallback");
                return;
            }
            const int32_t count = static_cast<int32_t>(descriptions->size());
            InvokeGameCenterPlatformMethod("ClearAchievementDescriptions", count);
            // With no descriptions there is no image answer to count, so the final callback has to
            // be queued here.
            if (count == 0)
            {
                QueueGameCenterCallbackNoArgs("TriggerAchievementDescriptionCallback");
                return;
            }
            // Each load has its own counter: two loads on their way at once never share one.
            auto counter = std::make_shared<std::atomic<int32_t>>(0);
            for (int32_t i = 0; i < count; ++i)
            {
                const gamekit::AchievementDescription& description = (*descriptions)[static_cast<size_t>(i)];
                GcAchievementDescriptionData record;
                record.identifier = GameCenterScriptString(&description.identifier);
                record.title = GameCenterScriptString(&description.title);
                // The image follows later under the same index through
                // SetAchievementDescriptionImage.
                record.m_Image = nullptr;
                record.achievedDescription = GameCenterScriptString(&description.achievedDescription);
                record.unachievedDescription = GameCenterScriptString(&description.unachievedDescription);
                record.hidden = description.hidden ? 1 : 0;
                record.points = static_cast<int32_t>(description.maximumPoints);
                InvokeGameCenterPlatformMethod("SetAchievementDescription", &record, i);
                GameKitService().LoadAchievementImage(
                    description.identifier,
                    [i, count, counter](const std::optional<gamekit::Image>& image, const gamekit::Error& imageError) {
                        // The image becomes a texture on the main thread, which alone may use the
                        // graphics device; a failed image counts as done.
                        RunOnMainThreadAtNextDelivery([i, count, counter, image, imageError] {
                            if (!imageError && image)
                                InvokeGameCenterPlatformMethod("SetAchievementDescriptionImage",
                                                               TextureFromImage(*image), i);
                            // fetch_add returns the value before the addition: with a count of 3
                            // the third image sees 2, and 2 + 1 == 3 queues the callback once.
                            if (counter->fetch_add(1) + 1 == count)
                                QueueGameCenterCallbackNoArgs("TriggerAchievementDescriptionCallback");
                        });
                    });
            }
        });
}

void AchievementReports::loadAchievements()
{
    // The scope is taken before the scripting classes and the array are touched, as this answer
    // calls script code directly.
    GameKitService().LoadAchievements([](const std::vector<gamekit::Achievement>* achievements,
                                         const gamekit::Error& error) {
        GameCenterThreadScope scope;
        if (!scope)
            return;
        const CoreScriptingClasses* classes = GetCoreScriptingClasses();
        ScriptingClassPtr klass = classes != nullptr ? classes->gcAchievementData : nullptr;
        if (klass == nullptr)
            return;
        ScriptingArrayPtr array;
        if (error || achievements == nullptr)
        {
            LogStringF("Failed to load achievements %s\n", ErrorText(error).c_str());
            // A failed load hands scripts an empty array through the same callback as a good one,
            // and leaves the cache as it was.
            array = ScriptingArrayNew(klass, 0);
        }
        else
        {
            const size_t count = achievements->size();
            array = ScriptingArrayNew(klass, static_cast<int64_t>(count));
            {
                // The lock covers just the fill and is released before script strings are made and
                // script code runs, which could otherwise call back into the cache.
                std::lock_guard<std::mutex> lock(s_CacheLock);
                FillCache(*achievements);
            }
            for (size_t i = 0; i < count; ++i)
            {
                const gamekit::Achievement& achievement = (*achievements)[i];
                LogStringF("Nr %d: %s - %d - %s\n", static_cast<int>(i), achievement.identifier.c_str(),
                           achievement.IsCompleted() ? 1 : 0, GameCenterDateText(achievement.lastReportedDate).c_str());
                // The elements are filled in place inside the script array, so GcAchievementData
                // has to match the layout of the script type.
                auto* element =
                    static_cast<GcAchievementData*>(ScriptingArrayElementAddress(array, i, sizeof(GcAchievementData)));
                element->identifier = GameCenterScriptString(&achievement.identifier);
                element->percentCompleted = achievement.percentComplete;
                element->completed = achievement.IsCompleted() ? 1 : 0;
                element->hidden = achievement.hidden ? 1 : 0;
                element->lastReportedDate = GameCenterDateSeconds(achievement.lastReportedDate);
            }
        }
        InvokeGameCenterPlatformMethod("AchievementCallbackWrapper", array);
    });
}

void AchievementReports::reportProgress(double percent, const std::string& identifier)
{
    if (hasAchievementCache())
    {
        reportProgressWithCache(percent, identifier);
        return;
    }
    // Without a cache the stored progress is loaded first; a failed load drops the report.
    GameKitService().LoadAchievements(
        [percent, identifier](const std::vector<gamekit::Achievement>* achievements, const gamekit::Error& error) {
            if (error || achievements == nullptr)
                return;
            {
                std::lock_guard<std::mutex> lock(s_CacheLock);
                // Checked again under the lock, because another load may have filled the cache
                // meanwhile; filling it again would lose progress reported since.
                if (!s_AchievementCache)
                    FillCache(*achievements);
            }
            reportProgressWithCache(percent, identifier);
        });
}

// Raises the cached progress first and sends the report afterwards, so a repeat of the same
// progress is held back while the first is still on its way. If the report fails,
// RestoreCachedProgress takes the change back.
void AchievementReports::reportProgressWithCache(double percent, const std::string& identifier)
{
    // Stays empty when there is nothing to send, which is how the code after the locked block
    // tells the cases apart.
    std::optional<gamekit::Achievement> toReport;
    std::optional<gamekit::Achievement> before;
    {
        std::lock_guard<std::mutex> lock(s_CacheLock);
        // The cache can have been reset since the caller looked, so it is created here if needed.
        if (!s_AchievementCache)
            s_AchievementCache.emplace();
        auto found = s_AchievementCache->find(identifier);
        if (found != s_AchievementCache->end())
        {
            gamekit::Achievement& cached = found->second;
            // Only a rise is sent. With 40 cached, a report of 30 or 40 is held back and 60 goes
            // out; once 100 is cached, nothing more does.
            if (!(cached.percentComplete >= 100 || cached.percentComplete >= percent))
            {
                // Copied before the entry is changed, as a failed report needs the old progress
                // back.
                before = cached;
                cached.showsCompletionBanner = s_ShowsCompletionBanner;
                cached.percentComplete = percent;
                toReport = cached;
            }
        }
        else
        {
            gamekit::Achievement created;
            created.identifier = identifier;
            created.percentComplete = percent;
            created.showsCompletionBanner = s_ShowsCompletionBanner;
            (*s_AchievementCache)[identifier] = created;
            toReport = created;
        }
    }
    if (!toReport)
    {
        // A report that was held back is answered at once with 0, without asking the service.
        QueueGameCenterCallback("ProgressCallbackWrapper", 0);
        return;
    }
    // The lock has been released by now. RestoreCachedProgress takes the same non-recursive mutex,
    // so an answer given within the call would otherwise deadlock.
    try
    {
        const gamekit::Achievement reported = *toReport;
        GameKitService().ReportAchievement(reported, [reported, before](const gamekit::Error& error) {
            if (error)
                RestoreCachedProgress(reported, before);
            QueueGameCenterCallback("ProgressCallbackWrapper", error ? 0 : 1);
        });
    }
    catch (const gamekit::ReportException& exception)
    {
        // Nothing reached the service: the report failed.
        ErrorStringF("Game Center could not report the achievement %s: %s", identifier.c_str(), exception.what());
        RestoreCachedProgress(*toReport, before);
        QueueGameCenterCallback("ProgressCallbackWrapper", 0);
    }
}

void AchievementReports::resetAllAchievements()
{
    GameKitService().ResetAchievements([](const gamekit::Error& error) {
        if (!error)
        {
            // The stored progress is gone: the cache would otherwise hold back later reports.
            std::lock_guard<std::mutex> lock(s_CacheLock);
            // Making the cache absent instead of empty sends the next report through a fresh load.
            // After a failed reset the cache is kept, since the stored progress still stands.
            s_AchievementCache.reset();
        }
        QueueGameCenterCallback("TriggerResetAchievementCallback", error ? 0 : 1);
    });
}

void AchievementReports::setShowsCompletionBanner(bool shows)
{
    s_ShowsCompletionBanner = shows;
}

bool AchievementReports::showsCompletionBanner()
{
    return s_ShowsCompletionBanner;
}

// Returns a copy, so the caller can use it after the lock is released. An absent cache and an
// unknown identifier both give an empty result.
std::optional<gamekit::Achievement> AchievementReports::cachedAchievement(const std::string& identifier)
{
    std::lock_guard<std::mutex> lock(s_CacheLock);
    if (!s_AchievementCache)
        return std::nullopt;
    auto found = s_AchievementCache->find(identifier);
    return found != s_AchievementCache->end() ? std::optional<gamekit::Achievement>(found->second) : std::nullopt;
}

// The answer may be out of date once the lock is released, so reportProgressWithCache checks the
// cache for itself.
bool AchievementReports::hasAchievementCache()
{
    std::lock_guard<std::mutex> lock(s_CacheLock);
    return s_AchievementCache.has_value();
}

// Scores have no cache, so a value lower than an earlier one is sent as well. The formatted value
// is the plain decimal text, as 1500 gives "1500", and the date is the current time in whole
// seconds.
void GameCenterReportScore(int64_t score, const std::string& leaderboard)
{
    // A newer system reports an array of scores by leaderboard identifier, an older one the single
    // score by category; the service takes both as one report.
    gamekit::Score reported;
    reported.leaderboardIdentifier = leaderboard;
    reported.value = score;
    reported.playerId = GameKitService().PlayerId();
    reported.formattedValue = std::to_string(score);
    reported.date = static_cast<double>(time(nullptr));
    GameKitService().ReportScores({reported}, [](const gamekit::Error& error) {
        QueueGameCenterCallback("ScoreCallbackWrapper", error ? 0 : 1);
    });
}

GameCenterViewController::GameCenterViewController() : m_Page(*this)
{
    m_Page.SetHandlesOwnTouches(true);
    m_Page.SetAutoresizingMask(shell::kViewAutoresizingFlexibleSize);
    // The controller's view points at its own member, so the page lives exactly as long as the
    // controller.
    SetView(&m_Page);
}

GameCenterViewController::~GameCenterViewController()
{
    // The page is a member and is destroyed right after this body, so the superview must let go of
    // it first.
    m_Page.RemoveFromSuperview();
}

void GameCenterViewController::ServicePage::TakeOwnTouch(int32_t phase, double x, double y) const
{
    const shell::Rect& bounds = GetBounds();
    // The right and bottom edges are outside: in a page 320 wide, x = 319.5 counts and x = 320
    // does not.
    const bool inside = x >= 0 && y >= 0 && x < bounds.width && y < bounds.height;
    // Done closes the page, which frees it: nothing of it is touched afterwards.
    if (phase == shell::kTouchPhaseEnded && inside)
        m_Owner.Finish();
}

// The delegate may free this controller during the call, so nothing may follow it here. Without a
// delegate the page stays open.
void GameCenterViewController::Finish()
{
    if (m_Delegate != nullptr)
        m_Delegate->gameCenterViewControllerDidFinish(*this);
}

// Takes the view down and frees it but leaves the wrapper itself alive, unlike a finish through
// the delegate.
void AchievementWrapper::Forget()
{
    Unpresent(m_AchievementsView);
}

void LeaderboardWrapper::Forget()
{
    Unpresent(m_LeaderboardController);
}

void AchievementWrapper::showAchievementsUI()
{
    // The wrapper passes itself as the delegate, so the end of the page comes back to
    // gameCenterViewControllerDidFinish.
    ShowGameCenterView(m_AchievementsView, this, 1);
}

void AchievementWrapper::gameCenterViewControllerDidFinish(GameCenterViewController& controller)
{
    // The view goes first: releasing the wrapper frees it.
    DismissGameCenterView(controller);
    // Resetting the slot destroys this wrapper and the controller it owns, so neither may be used
    // afterwards. A wrapper that is not in the slot only has its view dismissed.
    if (s_AchievementWrapper.get() == this)
        s_AchievementWrapper.reset();
}

void LeaderboardWrapper::showLeaderboardUI(const std::string* identifier, int32_t timeScope)
{
    (void)identifier;
    (void)timeScope;
    ShowGameCenterView(m_LeaderboardController, this, 0);
}

void LeaderboardWrapper::gameCenterViewControllerDidFinish(GameCenterViewController& controller)
{
    DismissGameCenterView(controller);
    // As with the achievements, this can delete the object whose method is running, so it has to
    // stay the last step.
    if (s_LeaderboardWrapper.get() == this)
        s_LeaderboardWrapper.reset();
}

void GameCenterShowAchievementsUI()
{
    // A wrapper that is still there is used again, and showing then replaces its old view instead
    // of stacking a second one.
    if (s_AchievementWrapper == nullptr)
        s_AchievementWrapper = std::make_unique<AchievementWrapper>();
    s_AchievementWrapper->showAchievementsUI();
}

void GameCenterShowLeaderboardUI(const std::string* identifier, int32_t timeScope)
{
    if (s_LeaderboardWrapper == nullptr)
        s_LeaderboardWrapper = std::make_unique<LeaderboardWrapper>();
    s_LeaderboardWrapper->showLeaderboardUI(identifier, timeScope);
}

// The pointer is borrowed: it is null while no wrapper exists and dangles once the page finishes
// or the state is reset.
AchievementWrapper* CurrentAchievementWrapper()
{
    return s_AchievementWrapper.get();
}

LeaderboardWrapper* CurrentLeaderboardWrapper()
{
    return s_LeaderboardWrapper.get();
}

void ResetGameCenterAchievements()
{
    {
        // The inner block releases the lock before the views are taken down, which needs no cache
        // access.
        std::lock_guard<std::mutex> lock(s_CacheLock);
        s_AchievementCache.reset();
    }
    s_ShowsCompletionBanner = false;
    // The views leave the screen before their wrappers are destroyed, as the wrappers are the
    // delegates those views point to.
    if (s_AchievementWrapper != nullptr)
        s_AchievementWrapper->Forget();
    if (s_LeaderboardWrapper != nullptr)
        s_LeaderboardWrapper->Forget();
    s_AchievementWrapper.reset();
    s_LeaderboardWrapper.reset();
}
