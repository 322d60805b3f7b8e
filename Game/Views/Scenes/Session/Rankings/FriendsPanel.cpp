/*
 * Shows the friend ranking: zone groups that hold player rows, best stage first, numbered through
 * from top to bottom. OnEnable builds the groups and rows and connects the events; later events
 * add or rebind single rows through AddRow or redo the order through Refresh. The rows map is
 * keyed by account profile, so a player keeps one row however often the session is reported. Rows
 * are recycled through a pool when the groups are rebuilt, while the groups themselves are
 * destroyed and made anew.
 */
#include "Game/Views/Scenes/Session/Rankings/FriendsPanel.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/Creatures/Common/StageRef.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/PlatformServices/SocialLogin.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Scenes/Session/FriendSessions.h"
#include "Game/Model/Scenes/Session/GameSession.h"
#include "Game/Model/Scenes/Session/SessionBase.h"
#include "Game/Model/Scenes/WorldMap/ZoneTable.h"
#include "Game/Model/Screens/ObjectActivation.h"
#include "Game/Views/Scenes/Session/Rankings/FriendRow.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/UI/CanvasGroup.h"

#include <algorithm>
#include <vector>

namespace friends_panel
{
bool Alive(KestrumEngine::Object* object)
{
    return KestrumEngine::Object::op_Implicit(object);
}

// Null without a session, which callers treat as having no friends.
FriendSessions* Friends()
{
    return Game::get_Session() != nullptr ? Game::get_Session()->get_Friends() : nullptr;
}
}

// Builds before connecting, so the maps and groups exist when the first event arrives. Each
// handler is found by method name and argument count, which must match the method.
void FriendsPanel::OnEnable()
{
    Build();
    startedHandler = EventSubscription::HandlerOf(corvane::ClassOf<System::Action>(), this, "OnRefreshStarted", 0);
    EventSubscription::Connect(FriendSessions::RefreshStarted, startedHandler);
    refreshedHandler = EventSubscription::HandlerOf(corvane::ClassOf<System::Action>(), this, "OnRefreshed", 0);
    EventSubscription::Connect(FriendSessions::Refreshed, refreshedHandler);
    changedHandler =
        EventSubscription::HandlerOf(corvane::ClassOf<SessionChangedHandler>(), this, "OnSessionChanged", 1);
    EventSubscription::Connect(SessionBase::Changed, changedHandler);
    loginHandler = EventSubscription::HandlerOf(corvane::ClassOf<SocialLoginResult>(), this, "OnLoginFlag", 1);
    EventSubscription::Connect(SocialLogin::LoginResult, loginHandler);
    // Login results and the login service's initialisation share one handler method, but each
    // event keeps its own delegate so that OnDisable can disconnect both.
    initialisedHandler = EventSubscription::HandlerOf(corvane::ClassOf<SocialLoginResult>(), this, "OnLoginFlag", 1);
    EventSubscription::Connect(SocialLogin::Initialised, initialisedHandler);
    // AddAll refreshes only through rows it adds, so this call sets the login prompt and indicator
    // even when no session has an account.
    Refresh();
}

void FriendsPanel::OnDisable()
{
    EventSubscription::Disconnect(FriendSessions::RefreshStarted, startedHandler);
    EventSubscription::Disconnect(FriendSessions::Refreshed, refreshedHandler);
    EventSubscription::Disconnect(SessionBase::Changed, changedHandler);
    EventSubscription::Disconnect(SocialLogin::LoginResult, loginHandler);
    EventSubscription::Disconnect(SocialLogin::Initialised, initialisedHandler);
}

void FriendsPanel::OnRefreshed()
{
    Refresh();
    AddAll();
}

// For a player already listed this rebinds the existing row and moves it to another group if the
// highest stage now lies in another zone.
void FriendsPanel::OnSessionChanged(SessionBase* session)
{
    AddRow(session);
}

void FriendsPanel::UpdateRefreshIndicator()
{
    FriendSessions* friends = friends_panel::Friends();
    ObjectActivation::SetActiveIfChanged(refreshIndicator, friends != nullptr && friends->get_IsRefreshing());
}

void FriendsPanel::SetBusy(bool busy)
{
    if (friends_panel::Alive(canvasGroup))
        canvasGroup->set_alpha(busy ? 1.0f : kIdleAlpha);
}

// Starts the list afresh in a fixed order: rows go to the pool, old groups are destroyed, new
// groups are made, and then the rows are added again. The first call merely creates the empty pool
// and map.
void FriendsPanel::Build()
{
    if (rowPool == nullptr)
        rowPool = RowPool::New();
    if (rows == nullptr)
        rows = Rows::New();
    else
    {
        for (FriendRow* row : rows->get_Values())
        {
            if (!friends_panel::Alive(row))
                continue;
            ObjectActivation::SetActiveIfChanged(row->get_gameObject(), false);
            // Out of the groups about to go, so that a pooled row outlives them.
            row->get_transform()->SetParent(groupContainer, false);
            rowPool->Push(row);
        }
        // Cleared once the rows are pooled; otherwise AddRow would find a row through the map
        // while the pool could also hand it to another player.
        rows->Clear();
    }
    if (groups != nullptr)
        for (FriendZoneGroup* group : groups->get_Values())
            if (friends_panel::Alive(group))
                KestrumEngine::Object::DestroyImmediate(group->get_gameObject());
    groups = Groups::New();
    GameData* data = GameData::get_Instance();
    ZoneTable* zones = friends_panel::Alive(data) && data->zoneTable != nullptr ? data->zoneTable : nullptr;
    const int32_t zoneCount =
        zones != nullptr && zones->zones != nullptr ? static_cast<int32_t>(zones->zones->get_Length()) : 0;
    // One group per zone, including zones without players; Refresh hides the empty ones. Without a
    // live prefab no group is made.
    for (int32_t index = 0; index < zoneCount && friends_panel::Alive(groupPrefab); ++index)
    {
        FriendZoneGroup* group = KestrumEngine::Object::Instantiate(groupPrefab);
        group->get_transform()->SetParent(groupContainer, false);
        // Each group goes to the front, so zones 0, 1 and 2 end up in the order 2, 1, 0 and the
        // last zone heads the ranking.
        group->get_transform()->SetAsFirstSibling();
        group->SetZone(index);
        // The key is the zone's place in the table, and GroupFor looks groups up by the zone's own
        // index, so the two must agree.
        groups->set_Item(index, group);
    }
    AddAll();
}

// The own session goes first, then the friends. It can be called repeatedly, since AddRow updates
// the row of an account that already has one.
void FriendsPanel::AddAll()
{
    AddRow(Game::get_Session());
    FriendSessions* friends = friends_panel::Friends();
    FriendSessions::SessionList* sessions = friends != nullptr ? friends->get_SessionList() : nullptr;
    for (int32_t i = 0; sessions != nullptr && i < sessions->get_Count(); ++i)
        AddRow(sessions->get_Item(i));
}

// The session must not be null. The result is null when the stage has no zone or the zone has no
// group, and AddRow then leaves the row under the parent it has.
FriendZoneGroup* FriendsPanel::GroupFor(SessionBase* session)
{
    ZoneDefinition* zone = StageProgressModel::ZoneOf(session->GetHighestStageRef());
    FriendZoneGroup* group = nullptr;
    if (zone == nullptr || groups == nullptr || !groups->TryGetValue(zone->index, &group))
        return nullptr;
    return group;
}

// Finds or makes the row of the session's account, binds it, puts it into its zone's group and
// reorders the list. Returns null without a session or account, or when a new row is needed and
// there is no prefab.
FriendRow* FriendsPanel::AddRow(SessionBase* session)
{
    if (session == nullptr || session->get_Account() == nullptr)
        return nullptr;
    if (rows == nullptr)
        rows = Rows::New();
    BackendProfile* profile = session->get_Account();
    FriendRow* row = nullptr;
    if (!rows->TryGetValue(profile, &row) || !friends_panel::Alive(row))
    {
        // The lookup may have returned a row that was destroyed, so the pointer is dropped before
        // a replacement is sought.
        row = nullptr;
        while (row == nullptr && rowPool != nullptr && rowPool->get_Count() > 0)
        {
            // Pooled rows can have been destroyed in the meantime; dead ones are popped and
            // dropped until a live one turns up or the pool is empty.
            FriendRow* pooled = rowPool->Pop();
            if (friends_panel::Alive(pooled))
                row = pooled;
        }
        if (row == nullptr)
        {
            if (!friends_panel::Alive(rowPrefab))
                return nullptr;
            row = KestrumEngine::Object::Instantiate(rowPrefab);
        }
        row->get_transform()->set_localPosition(KestrumEngine::Vector3(0.0f, 0.0f, 0.0f));
        row->get_transform()->SetAsLastSibling();
        // Setting the item also replaces a dead row that is still stored under the same account.
        rows->set_Item(profile, row);
    }
    // Activated before the Refresh below, which leaves inactive rows out of the sorting.
    ObjectActivation::SetActiveIfChanged(row->get_gameObject(), true);
    row->Bind(session);
    FriendZoneGroup* group = GroupFor(session);
    if (group != nullptr)
        row->get_transform()->SetParent(group->get_transform(), false);
    Refresh();
    return row;
}

// Works on the rows already in place: sorts each group, hides empty groups, then numbers the rows
// across all groups. It binds nothing, so the sort stages must be current when it runs.
void FriendsPanel::Refresh()
{
    ObjectActivation::SetActiveIfChanged(loginPrompt, !SocialLogin::IsLoggedIn());
    SetBusy(true);
    if (groups != nullptr)
    {
        for (FriendZoneGroup* group : groups->get_Values())
        {
            if (!friends_panel::Alive(group))
                continue;
            KestrumEngine::Transform* holder = group->get_transform();
            // The rows are collected before any is moved, because changing sibling indexes would
            // reorder the children during the loop.
            auto* kept = System::Collections::Generic::List<FriendRow*>::New();
            for (int32_t i = 0; i < holder->get_childCount(); ++i)
            {
                auto* row = holder->GetChild(i)->GetComponent<FriendRow>();
                // The row's own active flag is tested, so a row inside a hidden group still counts
                // and can bring that group back.
                if (friends_panel::Alive(row) && row->get_gameObject()->get_activeSelf())
                    kept->Add(row);
            }
            // Sorted by position in the collector-visible list, largest stage first.
            std::vector<int32_t> byStage(static_cast<size_t>(kept->get_Count()));
            for (int32_t i = 0; i < kept->get_Count(); ++i)
                byStage[static_cast<size_t>(i)] = i;
            // Stages 5, 12 and 5 give the index order 1, 0, 2; the stable sort keeps players on
            // the same stage in their previous order.
            std::stable_sort(byStage.begin(), byStage.end(), [kept](int32_t a, int32_t b) {
                return kept->get_Item(a)->get_SortStage() > kept->get_Item(b)->get_SortStage();
            });
            auto* sorted = System::Collections::Generic::List<FriendRow*>::New();
            for (int32_t i : byStage)
                sorted->Add(kept->get_Item(i));
            for (int32_t i = 0; i < sorted->get_Count(); ++i)
            {
                // Rows are placed from index 1 on, leaving index 0 to a child that stands ahead of
                // them. Going upwards, each placement pushes only later children along.
                sorted->get_Item(i)->get_transform()->SetSiblingIndex(i + 1);
                // The background is on for the first, third and fifth row, starting anew in each
                // group.
                sorted->get_Item(i)->SetAlternate(i % 2 == 0);
            }
            ObjectActivation::SetActiveIfChanged(group->get_gameObject(), sorted->get_Count() > 0);
        }
    }
    if (friends_panel::Alive(groupContainer))
    {
        // The count runs on from group to group: two rows in the first and three in the second get
        // 1, 2 and 3, 4, 5.
        int32_t position = 1;
        for (int32_t g = 0; g < groupContainer->get_childCount(); ++g)
        {
            KestrumEngine::Transform* holder = groupContainer->GetChild(g);
            for (int32_t i = 0; i < holder->get_childCount(); ++i)
            {
                auto* row = holder->GetChild(i)->GetComponent<FriendRow>();
                // Children that are not rows use up no number. Pooled rows hang directly under the
                // container, one level higher, so they are not numbered either.
                if (friends_panel::Alive(row))
                    row->SetPosition(position++);
            }
        }
    }
    UpdateRefreshIndicator();
}

// The handler names that OnEnable passes as strings are registered here as methods.
CORVANE_DEFINE_CLASS(
    FriendsPanel, GameAssembly, "", "FriendsPanel", corvane::kClassPublic,
    CORVANE_FIELD(canvasGroup, corvane::kFieldPublic), CORVANE_FIELD(loginPrompt, corvane::kFieldPublic),
    CORVANE_FIELD(refreshIndicator, corvane::kFieldPublic), CORVANE_FIELD(rowPrefab, corvane::kFieldPublic),
    CORVANE_FIELD(groupPrefab, corvane::kFieldPublic), CORVANE_FIELD(groupContainer, corvane::kFieldPublic),
    CORVANE_FIELD(groups, corvane::kFieldPrivate), CORVANE_FIELD(rows, corvane::kFieldPrivate),
    CORVANE_FIELD(rowPool, corvane::kFieldPrivate), CORVANE_FIELD(startedHandler, corvane::kFieldPrivate),
    CORVANE_FIELD(refreshedHandler, corvane::kFieldPrivate), CORVANE_FIELD(changedHandler, corvane::kFieldPrivate),
    CORVANE_FIELD(loginHandler, corvane::kFieldPrivate), CORVANE_FIELD(initialisedHandler, corvane::kFieldPrivate),
    CORVANE_METHOD(OnEnable), CORVANE_METHOD(OnDisable), CORVANE_METHOD(OnRefreshStarted), CORVANE_METHOD(OnRefreshed),
    CORVANE_METHOD(OnSessionChanged), CORVANE_METHOD(OnLoginFlag), CORVANE_METHOD(Build), CORVANE_METHOD(AddAll),
    CORVANE_METHOD(AddRow), CORVANE_METHOD(Refresh))
