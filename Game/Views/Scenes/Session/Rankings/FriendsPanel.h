#pragma once

#include "Platform/Corvane/System/GenericDictionary.h"
#include "Platform/Corvane/System/GenericQueueStack.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class BackendProfile;
class FriendRow;
class FriendZoneGroup;
class SessionBase;
namespace KestrumEngine
{
class CanvasGroup;
class GameObject;
class Transform;
}
namespace System
{
class MulticastDelegate;
}

// The player and the friends of the linked social account, one row per backend profile under the
// header of the zone of each player's highest stage, each group ordered by highest stage and the
// positions running on over all groups. Rows are recycled through a pool; a login prompt shows
// while the social login is not done, an indicator while the friends are refreshed.
class FriendsPanel : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(FriendsPanel, KestrumEngine::CorvaneBehaviour)

public:
    using Groups = System::Collections::Generic::Dictionary<int32_t, FriendZoneGroup*>;
    using Rows = System::Collections::Generic::Dictionary<BackendProfile*, FriendRow*>;
    using RowPool = System::Collections::Generic::Stack<FriendRow*>;

    void OnEnable();
    void OnDisable();
    void OnRefreshStarted() { UpdateRefreshIndicator(); }
    void OnRefreshed();
    void OnSessionChanged(SessionBase* session);
    void OnLoginFlag(bool) { Refresh(); }
    void UpdateRefreshIndicator();
    void SetBusy(bool busy);
    // The zone groups made anew, every row back in the pool, then a row for every player.
    void Build();
    void AddAll();
    // Null for no session or one without a profile.
    FriendRow* AddRow(SessionBase* session);
    void Refresh();

    Groups* get_Groups() { return groups; }
    Rows* get_Rows() { return rows; }

    static constexpr float kIdleAlpha = 0.7f;

    KestrumEngine::CanvasGroup* canvasGroup = nullptr;
    KestrumEngine::GameObject* loginPrompt = nullptr;
    KestrumEngine::GameObject* refreshIndicator = nullptr;
    FriendRow* rowPrefab = nullptr;
    FriendZoneGroup* groupPrefab = nullptr;
    KestrumEngine::Transform* groupContainer = nullptr;
    Groups* groups = nullptr;
    Rows* rows = nullptr;
    RowPool* rowPool = nullptr;

private:
    FriendZoneGroup* GroupFor(SessionBase* session);

    System::MulticastDelegate* startedHandler = nullptr;
    System::MulticastDelegate* refreshedHandler = nullptr;
    System::MulticastDelegate* changedHandler = nullptr;
    System::MulticastDelegate* loginHandler = nullptr;
    System::MulticastDelegate* initialisedHandler = nullptr;
};
