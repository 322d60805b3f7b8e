#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/System/GenericDictionary.h"
#include "Platform/Corvane/System/GenericList.h"
#include "Platform/Corvane/System/GenericQueueStack.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class BackendProfile;
class RemotePlayerRow;
class SessionBase;
class ZoneTimesRequest;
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

// The player and the friends ranked by what they did in one zone: a zone mark first, then the
// best time of those who completed it, then the highest stage. Players who have not unlocked the
// zone have no visible row; the visible rows are ranked 1, 2, 3... One row per backend profile,
// recycled through a pool; a login prompt while the social login is not done.
class ZoneFriendsPanel : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(ZoneFriendsPanel, KestrumEngine::CorvaneBehaviour)

public:
    using Rows = System::Collections::Generic::Dictionary<BackendProfile*, RemotePlayerRow*>;
    using RowPool = System::Collections::Generic::Stack<RemotePlayerRow*>;
    using RowList = System::Collections::Generic::List<RemotePlayerRow*>;
    using Objects = corvane::Array<KestrumEngine::GameObject*>;

    void OnEnable();
    void OnDisable();
    // Shows the zone and asks for the friends' times in it.
    void SetZone(int32_t zoneIndex);
    void OnZoneRequest(ZoneTimesRequest* request);
    void OnSessionChanged(SessionBase* session);
    void OnLoginFlag(bool) { Refresh(); }
    void Rebuild();
    // Null for no session or one without a profile.
    RemotePlayerRow* AddRow(SessionBase* session);
    void Refresh();
    void SortRows();
    // Negative when a goes first.
    int32_t CompareRows(RemotePlayerRow* a, RemotePlayerRow* b);

    int32_t get_Zone() { return zone; }
    Rows* get_Rows() { return rows; }

    KestrumEngine::CanvasGroup* canvasGroup = nullptr;
    KestrumEngine::GameObject* loginPrompt = nullptr;
    KestrumEngine::GameObject* loggedInContent = nullptr;
    KestrumEngine::GameObject* loggedOutContent = nullptr;
    KestrumEngine::GameObject* loadingIndicator = nullptr;
    Objects* loggedOutObjects = nullptr;
    RemotePlayerRow* rowPrefab = nullptr;
    KestrumEngine::Transform* rowContainer = nullptr;
    Rows* rows = nullptr;
    RowPool* rowPool = nullptr;
    int32_t zone = 0;

    static constexpr float kLoggedOutAlpha = 0.7f;

private:
    System::MulticastDelegate* beganHandler = nullptr;
    System::MulticastDelegate* completedHandler = nullptr;
    System::MulticastDelegate* changedHandler = nullptr;
    System::MulticastDelegate* loginHandler = nullptr;
    System::MulticastDelegate* initialisedHandler = nullptr;
};
