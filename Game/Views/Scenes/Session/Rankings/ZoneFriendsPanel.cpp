/*
 * Keeps one row per backend profile and orders those rows for the zone on show. Enabling the panel
 * rebuilds the rows from the player's session and the friends' list, then connects the events;
 * each event ends in Refresh, directly or through AddRow. Refresh sets the login and loading
 * visuals and calls SortRows, which updates the rows, orders them with CompareRows and hides those
 * of players who have not unlocked the zone. A hidden row is left out of later sorts until AddRow
 * or SetZone activates it again, so activation must come before Refresh.
 */
#include "Game/Views/Scenes/Session/Rankings/ZoneFriendsPanel.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/PlatformServices/SocialLogin.h"
#include "Game/Model/Scenes/Session/FriendSessions.h"
#include "Game/Model/Scenes/Session/GameSession.h"
#include "Game/Model/Scenes/Session/SessionBase.h"
#include "Game/Model/Scenes/Session/ZoneTimesRequest.h"
#include "Game/Model/Screens/ObjectActivation.h"
#include "Game/Views/Scenes/Session/RemotePlayerRow.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/UI/CanvasGroup.h"

#include <algorithm>
#include <vector>

namespace zone_friends_panel
{
// Null while there is no session, so callers test the result before asking for sessions or zone
// times.
FriendSessions* Friends()
{
    return Game::get_Session() != nullptr ? Game::get_Session()->get_Friends() : nullptr;
}
}

void ZoneFriendsPanel::OnEnable()
{
    // Session changes are not heard while the panel is disabled, so the rows are made again from
    // the current sessions on each enable.
    Rebuild();
    // Each delegate is kept in a field because OnDisable must hand the same one back to disconnect
    // it. The target method is given as a string with its argument count, so a rename has to
    // change the string too.
    beganHandler = EventSubscription::HandlerOf(corvane::ClassOf<ZoneTimesRequestHandler>(), this, "OnZoneRequest", 1);
    EventSubscription::Connect(ZoneTimesRequest::Began, beganHandler);
    completedHandler =
        EventSubscription::HandlerOf(corvane::ClassOf<ZoneTimesRequestHandler>(), this, "OnZoneRequest", 1);
    EventSubscription::Connect(ZoneTimesRequest::Completed, completedHandler);
    changedHandler =
        EventSubscription::HandlerOf(corvane::ClassOf<SessionChangedHandler>(), this, "OnSessionChanged", 1);
    EventSubscription::Connect(SessionBase::Changed, changedHandler);
    // Both login events lead to OnLoginFlag, which ignores the flag it gets; Refresh asks
    // SocialLogin for the current state instead.
    loginHandler = EventSubscription::HandlerOf(corvane::ClassOf<SocialLoginResult>(), this, "OnLoginFlag", 1);
    EventSubscription::Connect(SocialLogin::LoginResult, loginHandler);
    initialisedHandler = EventSubscription::HandlerOf(corvane::ClassOf<SocialLoginResult>(), this, "OnLoginFlag", 1);
    EventSubscription::Connect(SocialLogin::Initialised, initialisedHandler);
    // AddRow refreshes only when it has a session with an account. Without any such session this
    // call is what sets the login prompt and the loading indicator.
    Refresh();
}

void ZoneFriendsPanel::OnDisable()
{
    EventSubscription::Disconnect(ZoneTimesRequest::Began, beganHandler);
    EventSubscription::Disconnect(ZoneTimesRequest::Completed, completedHandler);
    EventSubscription::Disconnect(SessionBase::Changed, changedHandler);
    EventSubscription::Disconnect(SocialLogin::LoginResult, loginHandler);
    EventSubscription::Disconnect(SocialLogin::Initialised, initialisedHandler);
}

void ZoneFriendsPanel::SetZone(int32_t zoneIndex)
{
    // Stored before the times are requested, since OnZoneRequest drops requests whose zone differs
    // from this one.
    zone = zoneIndex;
    if (rows != nullptr)
        for (RemotePlayerRow* row : rows->get_Values())
            if (KestrumEngine::Object::op_Implicit(row) && row->session != nullptr)
            {
                // A row hidden for the zone shown before is ranked again for this one.
                ObjectActivation::SetActiveIfChanged(row->get_gameObject(), true);
                row->Refresh(zone);
            }
    // Runs after all rows are active again, because SortRows leaves inactive rows out of the
    // ranking.
    Refresh();
    if (FriendSessions* friends = zone_friends_panel::Friends())
        friends->EnqueueZoneTimes(zone);
}

// Serves both the start and the end of a request: the first can turn the loading indicator on, the
// second turns it off and sorts by the new times. Requests for other zones change nothing here.
void ZoneFriendsPanel::OnZoneRequest(ZoneTimesRequest* request)
{
    if (request != nullptr && request->get_ZoneIndex() == zone)
        Refresh();
}

// A session whose profile already has a row is bound to it again, which also takes its picture
// anew; one without a row gets one. AddRow ignores null.
void ZoneFriendsPanel::OnSessionChanged(SessionBase* session)
{
    AddRow(session);
}

void ZoneFriendsPanel::Rebuild()
{
    if (rowPool == nullptr)
        rowPool = RowPool::New();
    if (rows != nullptr)
    {
        for (RemotePlayerRow* row : rows->get_Values())
        {
            if (!KestrumEngine::Object::op_Implicit(row))
                continue;
            // Pooled rows stay children of the container and keep their session, so being inactive
            // is what keeps SortRows from ranking them.
            ObjectActivation::SetActiveIfChanged(row->get_gameObject(), false);
            rowPool->Push(row);
        }
        rows->Clear();
    }
    rows = Rows::New();
    // The player goes in first. A session in the friends' list with the same profile finds the
    // existing row and is bound to it, so no profile appears twice.
    AddRow(Game::get_Session());
    if (FriendSessions* friends = zone_friends_panel::Friends())
    {
        FriendSessions::SessionList* sessions = friends->get_SessionList();
        for (int32_t i = 0; sessions != nullptr && i < sessions->get_Count(); ++i)
            AddRow(sessions->get_Item(i));
    }
}

RemotePlayerRow* ZoneFriendsPanel::AddRow(SessionBase* session)
{
    if (session == nullptr || session->get_Account() == nullptr)
        return nullptr;
    if (rows == nullptr)
        rows = Rows::New();
    BackendProfile* profile = session->get_Account();
    RemotePlayerRow* row = nullptr;
    // An entry can outlive its row object; a destroyed row converts to false and is replaced under
    // the same profile.
    if (!rows->TryGetValue(profile, &row) || !KestrumEngine::Object::op_Implicit(row))
    {
        row = nullptr;
        // Pops until a living row turns up, discarding destroyed ones. With a destroyed row on top
        // of a living one, the second pop supplies the row; an emptied pool leads to a new
        // instance of the prefab.
        while (row == nullptr && rowPool != nullptr && rowPool->get_Count() > 0)
        {
            RemotePlayerRow* pooled = rowPool->Pop();
            if (KestrumEngine::Object::op_Implicit(pooled))
                row = pooled;
        }
        if (row == nullptr)
        {
            if (!KestrumEngine::Object::op_Implicit(rowPrefab))
                return nullptr;
            row = KestrumEngine::Object::Instantiate(rowPrefab);
        }
        row->get_transform()->SetParent(rowContainer, false);
        row->get_transform()->set_localPosition(KestrumEngine::Vector3(0.0f, 0.0f, 0.0f));
        // SortRows starts from the sibling order, so a row added now comes after the rows it ties
        // with.
        row->get_transform()->SetAsLastSibling();
        rows->set_Item(profile, row);
    }
    // A row that an earlier sort hid must be active again to be considered, for instance when its
    // player has unlocked the zone since.
    ObjectActivation::SetActiveIfChanged(row->get_gameObject(), true);
    row->Bind(session, zone);
    // The sort in here may hide the row again if the zone is locked for its player, so the row
    // returned is not necessarily visible.
    Refresh();
    return row;
}

void ZoneFriendsPanel::Refresh()
{
    const bool loggedIn = SocialLogin::IsLoggedIn();
    ObjectActivation::SetActiveIfChanged(loginPrompt, !loggedIn);
    if (KestrumEngine::Object::op_Implicit(canvasGroup))
        canvasGroup->set_alpha(loggedIn ? 1.0f : kLoggedOutAlpha);
    ObjectActivation::SetActiveIfChanged(loggedInContent, loggedIn);
    ObjectActivation::SetActiveIfChanged(loggedOutContent, !loggedIn);
    if (loggedOutObjects != nullptr)
        for (KestrumEngine::GameObject* object : *loggedOutObjects)
            ObjectActivation::SetActiveIfChanged(object, !loggedIn);
    SortRows();
    FriendSessions* friends = zone_friends_panel::Friends();
    // The indicator follows only the request for the zone on show; no friends or no request turns
    // it off.
    ZoneTimesRequest* request = friends != nullptr ? friends->FindZoneTimes(zone) : nullptr;
    ObjectActivation::SetActiveIfChanged(loadingIndicator, request != nullptr && request->get_IsRunning());
}

// Both rows need a session and must have been refreshed for the current zone, as the completion
// checks read the row's own index. SortRows sees to both.
int32_t ZoneFriendsPanel::CompareRows(RemotePlayerRow* a, RemotePlayerRow* b)
{
    const int32_t markA = a->session->GetZoneHighest(zone);
    const int32_t markB = b->session->GetZoneHighest(zone);
    // One mark above zero is enough to decide here: 5 against 0 gives -1 and puts a first, 5
    // against 5 gives 0 without looking at times.
    if (markA > 0 || markB > 0)
        return markB > markA ? 1 : (markB < markA ? -1 : 0);
    const bool doneA = a->IsFirstCheck();
    const bool doneB = b->IsFirstCheck();
    if (doneA && doneB)
    {
        const float timeA = a->session->GetZoneBestTime(zone);
        const float timeB = b->session->GetZoneBestTime(zone);
        // Lower is better for times, unlike marks and stages: 30 against 42 gives -1, so a goes
        // first.
        return timeA < timeB ? -1 : (timeA > timeB ? 1 : 0);
    }
    // With only one of the two past the zone, that one goes first whatever the stages are.
    if (doneA != doneB)
        return doneA ? -1 : 1;
    const int32_t stageA = a->session->GetHighestStage();
    const int32_t stageB = b->session->GetHighestStage();
    return stageB > stageA ? 1 : (stageB < stageA ? -1 : 0);
}

void ZoneFriendsPanel::SortRows()
{
    if (!KestrumEngine::Object::op_Implicit(rowContainer))
        return;
    RowList* kept = RowList::New();
    const int32_t children = rowContainer->get_childCount();
    for (int32_t i = 0; i < children; ++i)
    {
        auto* row = rowContainer->GetChild(i)->GetComponent<RemotePlayerRow>();
        if (!KestrumEngine::Object::op_Implicit(row))
            continue;
        // Sets the row's zone index before CompareRows and the unlock check below use it.
        row->Refresh(zone);
        if (row->session != nullptr && row->get_gameObject()->get_activeSelf())
            kept->Add(row);
    }
    // Sorted by index over the collector-visible list: a stable order among equal rows.
    std::vector<int32_t> order(static_cast<size_t>(kept->get_Count()));
    for (int32_t i = 0; i < kept->get_Count(); ++i)
        order[static_cast<size_t>(i)] = i;
    std::stable_sort(order.begin(), order.end(), [this, kept](int32_t x, int32_t y) {
        return CompareRows(kept->get_Item(x), kept->get_Item(y)) < 0;
    });
    // The rank counts unlocked rows only, while the sibling index counts all kept rows. For
    // unlocked, locked, unlocked the sibling indices are 0, 1, 2 and the ranks shown are 1, none,
    // 2.
    int32_t rank = 1;
    for (size_t j = 0; j < order.size(); ++j)
    {
        RemotePlayerRow* row = kept->get_Item(order[j]);
        // Placing rows from index 0 upwards leaves the earlier ones where they are and pushes
        // pooled rows and other children behind them.
        row->get_transform()->SetSiblingIndex(static_cast<int32_t>(j));
        row->ShowIndex(rank);
        const bool unlocked = row->IsSecondCheck();
        ObjectActivation::SetActiveIfChanged(row->get_gameObject(), unlocked);
        if (unlocked)
            ++rank;
    }
}

CORVANE_DEFINE_CLASS(
    ZoneFriendsPanel, GameAssembly, "", "ZoneFriendsPanel", corvane::kClassPublic,
    CORVANE_FIELD(canvasGroup, corvane::kFieldPublic), CORVANE_FIELD(loginPrompt, corvane::kFieldPublic),
    CORVANE_FIELD(loggedInContent, corvane::kFieldPublic), CORVANE_FIELD(loggedOutContent, corvane::kFieldPublic),
    CORVANE_FIELD(loadingIndicator, corvane::kFieldPublic), CORVANE_FIELD(loggedOutObjects, corvane::kFieldPublic),
    CORVANE_FIELD(rowPrefab, corvane::kFieldPublic), CORVANE_FIELD(rowContainer, corvane::kFieldPublic),
    CORVANE_FIELD(rows, corvane::kFieldPrivate), CORVANE_FIELD(rowPool, corvane::kFieldPrivate),
    CORVANE_FIELD(zone, corvane::kFieldPrivate), CORVANE_FIELD(beganHandler, corvane::kFieldPrivate),
    CORVANE_FIELD(completedHandler, corvane::kFieldPrivate), CORVANE_FIELD(changedHandler, corvane::kFieldPrivate),
    CORVANE_FIELD(loginHandler, corvane::kFieldPrivate), CORVANE_FIELD(initialisedHandler, corvane::kFieldPrivate),
    CORVANE_METHOD(OnEnable), CORVANE_METHOD(OnDisable), CORVANE_METHOD(SetZone), CORVANE_METHOD(OnZoneRequest),
    CORVANE_METHOD(OnSessionChanged), CORVANE_METHOD(OnLoginFlag), CORVANE_METHOD(Rebuild), CORVANE_METHOD(AddRow),
    CORVANE_METHOD(Refresh))
