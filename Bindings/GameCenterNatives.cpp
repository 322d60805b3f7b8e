// The internal calls of the script API's GameCenterPlatform and GcLeaderboard.

#include "Bindings/NativeFamilies.h"
#include "Classes/Kestrum/GameCenterAchievements.h"
#include "Classes/Kestrum/GameCenterPlatform.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"

namespace
{
void GameCenterPlatform_Internal_Authenticate()
{
    GameCenterAuthenticate();
}

bool GameCenterPlatform_Internal_Authenticated()
{
    return GameCenterIsAuthenticated();
}

ScriptingStringPtr GameCenterPlatform_Internal_UserName()
{
    return ScriptingStringNew(GameCenterUserName());
}

ScriptingStringPtr GameCenterPlatform_Internal_UserID()
{
    return ScriptingStringNew(GameCenterUserID());
}

bool GameCenterPlatform_Internal_Underage()
{
    return GameCenterIsUnderage();
}

ScriptingObjectPtr GameCenterPlatform_Internal_UserImage()
{
    return GameCenterUserImage();
}

void GameCenterPlatform_Internal_LoadFriends()
{
    GameCenterLoadFriends();
}

void GameCenterPlatform_Internal_LoadUsers(ScriptingArrayPtr userIds)
{
    GameCenterLoadUsers(userIds);
}

void GameCenterPlatform_Internal_LoadAchievementDescriptions()
{
    AchievementReports::loadAchievementDescriptions();
}

void GameCenterPlatform_Internal_LoadAchievements()
{
    AchievementReports::loadAchievements();
}

void GameCenterPlatform_Internal_ReportProgress(ScriptingStringPtr identifier, double percent)
{
    AchievementReports::reportProgress(percent, ScriptingStringToStdString(identifier));
}

void GameCenterPlatform_Internal_ReportScore(int64_t score, ScriptingStringPtr leaderboard)
{
    GameCenterReportScore(score, ScriptingStringToStdString(leaderboard));
}

void GameCenterPlatform_Internal_LoadScores(ScriptingStringPtr leaderboard)
{
    GameCenterLoadTopScore(ScriptingStringToStdString(leaderboard));
}

void GameCenterPlatform_Internal_ShowAchievementsUI()
{
    GameCenterShowAchievementsUI();
}

void GameCenterPlatform_Internal_ShowLeaderboardUI()
{
    GameCenterShowLeaderboardUI(nullptr, 2);
}

void GameCenterPlatform_Internal_ShowSpecificLeaderboardUI(ScriptingStringPtr leaderboard, int32_t timeScope)
{
    const std::string identifier = ScriptingStringToStdString(leaderboard);
    GameCenterShowLeaderboardUI(&identifier, timeScope);
}

void GameCenterPlatform_Internal_ResetAllAchievements()
{
    AchievementReports::resetAllAchievements();
}

void GameCenterPlatform_Internal_ShowDefaultAchievementBanner(bool value)
{
    AchievementReports::setShowsCompletionBanner(value);
}

void GcLeaderboard_Internal_LoadScores(ScriptingObjectPtr self, ScriptingStringPtr leaderboard, int32_t rangeStart,
                                       int32_t rangeLength, int32_t playerScope, int32_t timeScope)
{
    GcLeaderboardLoadScores(self, ScriptingStringToStdString(leaderboard), rangeStart, rangeLength, playerScope,
                            timeScope);
}

void GcLeaderboard_Internal_LoadScoresWithUsers(ScriptingObjectPtr self, ScriptingStringPtr leaderboard,
                                                int32_t timeScope, ScriptingArrayPtr userIds)
{
    GcLeaderboardLoadScoresWithUsers(self, ScriptingStringToStdString(leaderboard), timeScope, userIds);
}

bool GcLeaderboard_Loading(ScriptingObjectPtr self)
{
    return GcLeaderboardIsLoading(self);
}

void GcLeaderboard_Dispose(ScriptingObjectPtr self)
{
    GcLeaderboardDispose(self);
}

#define KS_GAME_CENTER(name) "KestrumEngine.SocialPlatforms.GameCenter.GameCenterPlatform::" #name
#define KS_GC_LEADERBOARD(name) "KestrumEngine.SocialPlatforms.GameCenter.GcLeaderboard::" #name
#define KS_PLATFORM_NATIVE(name)                                                                                       \
    {                                                                                                                  \
        KS_GAME_CENTER(name), reinterpret_cast<const void*>(&GameCenterPlatform_##name)                                \
    }
#define KS_LEADERBOARD_NATIVE(name)                                                                                    \
    {                                                                                                                  \
        KS_GC_LEADERBOARD(name), reinterpret_cast<const void*>(&GcLeaderboard_##name)                                  \
    }

const InternalCallEntry kGameCenterNatives[] = {
    KS_PLATFORM_NATIVE(Internal_Authenticate),
    KS_PLATFORM_NATIVE(Internal_Authenticated),
    KS_PLATFORM_NATIVE(Internal_UserName),
    KS_PLATFORM_NATIVE(Internal_UserID),
    KS_PLATFORM_NATIVE(Internal_Underage),
    KS_PLATFORM_NATIVE(Internal_UserImage),
    KS_PLATFORM_NATIVE(Internal_LoadFriends),
    KS_PLATFORM_NATIVE(Internal_LoadUsers),
    KS_PLATFORM_NATIVE(Internal_LoadAchievementDescriptions),
    KS_PLATFORM_NATIVE(Internal_LoadAchievements),
    KS_PLATFORM_NATIVE(Internal_ReportProgress),
    KS_PLATFORM_NATIVE(Internal_ReportScore),
    KS_PLATFORM_NATIVE(Internal_LoadScores),
    KS_PLATFORM_NATIVE(Internal_ShowAchievementsUI),
    KS_PLATFORM_NATIVE(Internal_ShowLeaderboardUI),
    KS_PLATFORM_NATIVE(Internal_ShowSpecificLeaderboardUI),
    KS_PLATFORM_NATIVE(Internal_ResetAllAchievements),
    KS_PLATFORM_NATIVE(Internal_ShowDefaultAchievementBanner),
    KS_LEADERBOARD_NATIVE(Internal_LoadScores),
    KS_LEADERBOARD_NATIVE(Internal_LoadScoresWithUsers),
    KS_LEADERBOARD_NATIVE(Loading),
    KS_LEADERBOARD_NATIVE(Dispose),
};

#undef KS_LEADERBOARD_NATIVE
#undef KS_PLATFORM_NATIVE
#undef KS_GC_LEADERBOARD
#undef KS_GAME_CENTER
}

InternalCallFamily GetGameCenterNatives()
{
    return MakeInternalCallFamily(kGameCenterNatives);
}
