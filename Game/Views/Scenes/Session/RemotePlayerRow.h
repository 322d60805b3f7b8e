#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class SessionBase;
class StageRef;
class Text;
namespace KestrumEngine
{
class GameObject;
class Sprite;
}
namespace KestrumEngine::UI
{
class Image;
}

// The list row of one player's session: the picture (the default one without a picture), the
// upper-case name, the purchase badge and, for the zone of the row's index, what the player did
// there: the highest mark, else the best time, else the stage reached while inside the zone.
class RemotePlayerRow : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(RemotePlayerRow, KestrumEngine::CorvaneBehaviour)

public:
    void Bind(SessionBase* bound, int32_t zone);
    void Refresh(int32_t zone);
    // Unless forced, a picture taken once is kept; forced, it is taken again or dropped.
    void RefreshAvatar(bool forced);
    // The rank shows only once the player reached the row's zone.
    void ShowIndex(int32_t rank);
    StageRef* GetStage();
    // The player is past the row's zone.
    bool IsFirstCheck();
    // The player reached the row's zone.
    bool IsSecondCheck();

    static constexpr char kHighestTitleKey[] = "remote_player.highest";
    static constexpr char kHighestCountKey[] = "remote_player.highest_count";
    static constexpr char kStageKey[] = "remote_player.stage";
    static constexpr char kRankSuffix[] = ".";

    KestrumEngine::UI::Image* avatarImage = nullptr;
    KestrumEngine::Sprite* defaultAvatar = nullptr;
    ::Text* mainLabel = nullptr;
    ::Text* indexLabel = nullptr;
    ::Text* nameLabel = nullptr;
    KestrumEngine::GameObject* countObject = nullptr;
    ::Text* countLabel = nullptr;
    KestrumEngine::GameObject* badgeObject = nullptr;
    SessionBase* session = nullptr;
    int32_t index = 0;
    KestrumEngine::Sprite* avatarSprite = nullptr;

private:
    static void Show(::Text& label, bool shown);
    // Its stage checks: past the zone, or inside or past it; both false without the zone.
    bool CheckZone(bool past);
};
