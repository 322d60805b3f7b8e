#pragma once

#include "Platform/Corvane/Array.h"
#include "ScriptAPI/Objects/ScriptableObject.h"

#include <cstdint>

class LocalizedString;

// How the game names its Game Center entry on its screens.
class GameCenterText : public corvane::Object
{
    CORVANE_CLASS(GameCenterText, corvane::Object)

    static GameCenterText* New(LocalizedString* name);
    // The name formatted with no arguments; the empty text without a name.
    corvane::String* GetText();

    LocalizedString* name = nullptr;
};

// The leaderboard the highest stage is reported to.
class GameCenterLeaderboard : public corvane::Object
{
    CORVANE_CLASS(GameCenterLeaderboard, corvane::Object)

    static GameCenterLeaderboard* New(corvane::String* id);

    corvane::String* Id = nullptr;
};

// One achievement: the platform's id and the value that completes it.
class AchievementDefinition : public corvane::Object
{
    CORVANE_CLASS(AchievementDefinition, corvane::Object)

    static AchievementDefinition* New(corvane::String* id, int32_t target);

    bool IsReached(int64_t value) { return value >= Target; }
    // value * 100 / Target, at most 100; 0 for a negative quotient and for 0 / 0.
    double GetPercent(int64_t value);

    int32_t Target = 0;
    corvane::String* Id = nullptr;
};

// The Game Center part of the game configuration: the name shown, the leaderboard and the
// achievements.
class GameCenterConfig : public KestrumEngine::ScriptableObject
{
    CORVANE_CLASS(GameCenterConfig, KestrumEngine::ScriptableObject)

    GameCenterText* displayText = nullptr;
    GameCenterLeaderboard* leaderboard = nullptr;
    corvane::Array<AchievementDefinition*>* achievements = nullptr;
};
