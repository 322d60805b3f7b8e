#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class SessionBase;
class Text;
namespace KestrumEngine
{
class Behaviour;
class GameObject;
class Sprite;
namespace UI
{
class Image;
}
}

// One player's row of the friend ranking: position, picture, name, the zone and stage of the
// highest stage reached, and markers for the local player and an active timed purchase.
class FriendRow : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(FriendRow, KestrumEngine::CorvaneBehaviour)

public:
    // Without a display profile the name is empty (the local player's fallback for the local
    // player), the picture the default one, and the stage fields stay as they were.
    void Bind(SessionBase* bound);
    int32_t get_SortStage() { return sortStage; }
    void set_SortStage(int32_t value) { sortStage = value; }
    bool IsOfferActive();
    void SetPosition(int32_t position);
    void SetAlternate(bool on);
    void SetMarkerShown(bool shown);
    SessionBase* get_Session() { return session; }

    static constexpr char kPositionFormat[] = "{0}.";
    static constexpr char kLocalPlayerKey[] = "friends.you";

    KestrumEngine::UI::Image* picture = nullptr;
    KestrumEngine::Sprite* defaultPicture = nullptr;
    ::Text* positionLabel = nullptr;
    ::Text* nameLabel = nullptr;
    ::Text* zoneLabel = nullptr;
    ::Text* stageLabel = nullptr;
    KestrumEngine::Behaviour* background = nullptr;
    KestrumEngine::GameObject* localMarker = nullptr;
    KestrumEngine::GameObject* stageGroup = nullptr;
    KestrumEngine::GameObject* offerMarker = nullptr;
    SessionBase* session = nullptr;
    int32_t sortStage = 0;
};

// The header of one zone's group of the friend ranking: the zone's name.
class FriendZoneGroup : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(FriendZoneGroup, KestrumEngine::CorvaneBehaviour)

public:
    void SetZone(int32_t zoneIndex);
    int32_t get_ZoneIndex() { return zoneIndex; }

    ::Text* label = nullptr;
    int32_t zoneIndex = 0;
};
