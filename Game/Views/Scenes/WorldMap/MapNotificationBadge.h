#pragma once

#include "Game/Views/Scenes/WorldMap/MapTarget.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class CollectionItem;
class CollectionItemView;
class EventBanner;
class TimedEventRef;
namespace KestrumEngine
{
class Animator;
}
namespace System
{
class MulticastDelegate;
}

// The map's notice of a running timed event and of a claimable collection item: two animator
// flags and the two views, polled twice a second. A progress reset hides it until its object is
// activated again.
class MapNotificationBadge : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(MapNotificationBadge, KestrumEngine::CorvaneBehaviour)

public:
    void OnEnable();
    void OnDisable();
    void Update();
    void Refresh();
    void Hide();

    static constexpr float PollInterval = 0.5f;
    static constexpr char kEventFlag[] = "HasEvent";
    static constexpr char kCollectionFlag[] = "HasCollection";

    KestrumEngine::Animator* animator = nullptr;
    EventBanner* eventBanner = nullptr;
    CollectionItemView* collectionView = nullptr;
    bool hasRunningEvent = false;
    bool hasCollectionClaim = false;
    float timer = PollInterval;
    TimedEventRef* currentEvent = nullptr;
    CollectionItem* collectionItem = nullptr;

private:
    System::MulticastDelegate* resetHandler = nullptr;
};

// A map object whose tap opens the link reward screen.
class MapScreenLink : public MapTappable
{
    CORVANE_CLASS(MapScreenLink, MapTappable)

public:
    bool OnTap(bool fromTap, KestrumEngine::Vector2 screenPosition) override;
    bool get_CanTap() override { return true; }
};
