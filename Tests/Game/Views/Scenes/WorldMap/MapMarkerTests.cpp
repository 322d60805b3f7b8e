/*
 * Drives session markers, badges and zone nodes with sessions whose stage, picture and purchase
 * flag are set by hand, then checks what they show and where they stand. The fixture publishes
 * player progress, the local session, a zone table and a config through shared static state, so it
 * fills that state before a view is made and resets it afterwards. Zone node tests set the
 * player's stage and the friends first and create the node last, because activation already lays
 * out the markers. Markers and badges are called directly, and frames are run only where a move
 * has to advance.
 */
#include "Game/Base/GameAssembly.h"
#include "Game/Model/Configuration/GameConfig.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Scenes/Session/FriendSessions.h"
#include "Game/Model/Scenes/Session/GameSession.h"
#include "Game/Model/Scenes/WorldMap/ZoneTable.h"
#include "Game/Views/Presentation/PolylinePath.h"
#include "Game/Views/Scenes/WorldMap/SessionMarker.h"
#include "Game/Views/Scenes/WorldMap/ZoneNode.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Text/TextMesh.h"
#include "ScriptAPI/Textures/Texture2D.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/ProgressionTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// The players' markers on the world map: the session markers and badges, and the zone node's
// markers of the friends in its zone beside the player's own.

namespace map_marker_tests
{
// Another player's session at a fixed highest stage, with a picture and a timed purchase as told;
// it counts the pictures asked for.
class FixedSession : public SessionBase
{
    CORVANE_CLASS(FixedSession, SessionBase)

    static FixedSession* New(int32_t stage)
    {
        auto* session = static_cast<FixedSession*>(corvane::NewObject(corvane::ClassOf<FixedSession>()));
        session->stage = stage;
        return session;
    }
    int32_t GetHighestStage() override { return stage; }
    bool IsTimedPurchaseActive() override { return timedPurchase; }
    // The comma expression counts the request first and then returns the picture, which is null
    // until a test sets one.
    KestrumEngine::Object* GetPicture() override { return ++pictures, picture; }

    int32_t stage = 0;
    bool timedPurchase = false;
    KestrumEngine::Object* picture = nullptr;
    // A marker asks for the picture once per refresh, so this doubles as the number of refreshes
    // it has made.
    int32_t pictures = 0;
};
}

// Gives the type the runtime class that ClassOf and NewObject rely on in New. The runtime knows it
// as FixedMarkerSession, not by its C++ name.
CORVANE_DEFINE_CLASS(map_marker_tests::FixedSession, GameAssembly, "Tests", "FixedMarkerSession", corvane::kClassPublic,
                     CORVANE_FIELD(stage, corvane::kFieldPublic), CORVANE_FIELD(picture, corvane::kFieldPublic))

namespace map_marker_tests
{
using KestrumEngine::GameObject;
using KestrumEngine::Vector3;

// Sets up a local player with an empty friends list and a three-zone table. A test adds friends
// and picks the current stage itself before it builds a node.
class MapMarkerTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        // The game data has to be installed before the progress is created and made current, and
        // the zone table is hung on this same data below.
        m_Installed = std::make_unique<kestrum::test::InstalledGameData>(40);
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
        kestrum::test::InstalledGameData::Run(m_Progress);
        // Zones of stages 1-10, 11-20 and 21-30.
        auto* zones = static_cast<ZoneTable*>(corvane::NewObject(corvane::ClassOf<ZoneTable>()));
        zones->zones = corvane::Array<ZoneDefinition*>::New(3);
        for (int32_t i = 0; i < 3; ++i)
        {
            auto* zone = static_cast<ZoneDefinition*>(corvane::NewObject(corvane::ClassOf<ZoneDefinition>()));
            // Indexes count from zero, so the zone 1 used by the tests is the second one: first
            // stage 1 + 10 * 1 = 11, ten stages, last stage 20.
            zone->index = i;
            zone->firstStage = 1 + 10 * i;
            zone->stageCount = 10;
            zones->zones->UncheckedAt(i) = zone;
        }
        m_Installed->data->zoneTable = zones;
        m_Session = static_cast<GameSession*>(corvane::NewObject(corvane::ClassOf<GameSession>()));
        m_Session->isLocalPlayer = true;
        m_Friends = FriendSessions::New(corvane::String::New("friends"), corvane::String::New("friendZones"));
        m_Session->friends = m_Friends;
        Game::session = m_Session;
        // Kept so that TearDown can put back whatever config was current before this test replaced
        // it.
        m_PreviousConfig = GameConfig::instance;
        m_Avatar = KestrumEngine::Texture2D::New(4, 4);
        auto* config = KestrumEngine::ScriptableObject::CreateInstance<GameConfig>();
        // A texture of the test's own, so a marker that falls back to the default can be
        // recognised by pointer.
        config->defaultAvatar = m_Avatar;
        GameConfig::instance = config;
    }
    void TearDown() override
    {
        // The objects go first, while the session, config and game data they were using are still
        // in place.
        for (GameObject* object : m_Objects)
            KestrumEngine::Object::DestroyImmediate(object);
        m_Objects.clear();
        GameConfig::instance = m_PreviousConfig;
        Game::session = nullptr;
        // These events are static and outlive the test, so a handler left on one would be called
        // during the next test.
        FriendSessions::Refreshed = nullptr;
        SessionBase::Changed = nullptr;
        ZoneNode::Selected = nullptr;
        ZoneNode::DetailsOpened = nullptr;
        ZoneNode::DetailsClosed = nullptr;
        // The current progress is dropped before the installed data it belongs with is released.
        kestrum::test::InstalledGameData::Run(nullptr);
        m_Installed.reset();
        GameFixture::TearDown();
    }
    GameObject* NewObject(const char* name, bool active = true)
    {
        GameObject* object = GameObject::New(corvane::String::New(name));
        object->SetActive(active);
        // Registers the object for TearDown, so tests must not destroy it themselves.
        m_Objects.push_back(object);
        return object;
    }
    SessionMarker* NewMarker(const char* name)
    {
        GameObject* object = NewObject(name);
        GameObject* badge = NewObject("Badge");
        // The badge hangs under the marker and keeps its local placement, so it travels along when
        // the marker is moved or reparented.
        badge->get_transform()->SetParent(object->get_transform(), false);
        auto* marker = object->AddComponent<SessionMarker>();
        marker->badge = badge;
        return marker;
    }
    // The node of zone 1 with a path from (0, 0, 0) to (10, 0, 0) and the marker prefab.
    ZoneNode* NewNode(int32_t zoneIndex)
    {
        // The node starts inactive so that its activation code first runs at the SetActive(true)
        // below, when index, path, anchor, parent and prefab are all set. Activating it earlier
        // would lay out markers from empty fields. Tests can read sessionMarkers as soon as this
        // returns, without running a frame.
        GameObject* object = NewObject("Zone Node", false);
        auto* path = object->AddComponent<PolylinePath>();
        path->points = corvane::Array<Vector3>::New(2);
        path->points->UncheckedAt(0) = Vector3(0, 0, 0);
        path->points->UncheckedAt(1) = Vector3(10, 0, 0);
        GameObject* anchor = NewObject("Anchor");
        GameObject* parent = NewObject("Markers");
        auto* node = object->AddComponent<ZoneNode>();
        node->zoneIndex = zoneIndex;
        node->path = path;
        node->markerAnchor = anchor->get_transform();
        node->sessionMarkerParent = parent->get_transform();
        node->sessionMarkerPrefab = NewMarker("Marker Prefab");
        object->SetActive(true);
        return node;
    }
    void AddFriend(int32_t stage)
    {
        // The running number gives each friend a key of its own. With a shared key, a second
        // friend at the same stage would overwrite the first and the counts would come out too
        // low.
        m_Friends->get_Sessions()->set_Item(corvane::String::New(("friend" + std::to_string(m_FriendCount++)).c_str()),
                                            FixedSession::New(stage));
    }
    void SetCurrentStage(int32_t stage) { m_Progress->get_StageProgress()->currentStage = stage; }

    std::unique_ptr<kestrum::test::InstalledGameData> m_Installed;
    PlayerProgress* m_Progress = nullptr;
    GameSession* m_Session = nullptr;
    FriendSessions* m_Friends = nullptr;
    KestrumEngine::Texture2D* m_Avatar = nullptr;
    GameConfig* m_PreviousConfig = nullptr;
    std::vector<GameObject*> m_Objects;
    int m_FriendCount = 0;
};

TEST_F(MapMarkerTest, AMarkerWithoutASessionShowsTheDefaultAvatarAndNoBadge)
{
    SessionMarker* marker = NewMarker("Marker");
    // Switched on beforehand, so finding it off afterwards proves that SetSession(nullptr) hid it.
    marker->badge->SetActive(true);
    marker->SetSession(nullptr);
    EXPECT_EQ(marker->avatar, m_Avatar);
    EXPECT_FALSE(marker->badge->get_activeSelf());

    FixedSession* session = FixedSession::New(3);
    // The badge follows the timed purchase, not the presence of a picture, which this session
    // still lacks.
    session->timedPurchase = true;
    marker->SetSession(session);
    EXPECT_EQ(marker->avatar, m_Avatar) << "a session without a picture shows the default too";
    EXPECT_TRUE(marker->badge->get_activeSelf());
    auto* picture = KestrumEngine::Texture2D::New(2, 2);
    session->picture = picture;
    // Assigning the field raises no change event, so the marker has to be told to read the picture
    // again.
    marker->Refresh();
    EXPECT_EQ(marker->avatar, picture);
}

TEST_F(MapMarkerTest, AMarkerRefreshesOnlyForItsOwnSessionsChanges)
{
    SessionMarker* marker = NewMarker("Marker");
    FixedSession* own = FixedSession::New(3);
    FixedSession* other = FixedSession::New(4);
    marker->SetSession(own);
    // SetSession itself refreshes once; the checks below count up from this 1.
    ASSERT_EQ(own->pictures, 1);
    // Changed is one static event shared by all sessions, so the marker hears this too and has to
    // compare the session with its own.
    SessionBase::RaiseChanged(other);
    EXPECT_EQ(own->pictures, 1);
    SessionBase::RaiseChanged(own);
    EXPECT_EQ(own->pictures, 2);
    marker->get_gameObject()->SetActive(false);
    SessionBase::RaiseChanged(own);
    EXPECT_EQ(own->pictures, 2) << "a disabled marker listens no more";
}

TEST_F(MapMarkerTest, AMoveWaitsForTheDepartEventAttachesThenWaitsForTheArriveEvent)
{
    SessionMarker* marker = NewMarker("Marker");
    GameObject* destination = NewObject("Destination");
    destination->get_transform()->set_position(Vector3(5, 0, 2));
    marker->MoveTo(destination->get_transform());
    // Several frames pass without the depart event, to show that the wait does not end by time
    // alone.
    m_Loop->RunFrames(3);
    EXPECT_TRUE(marker->departing) << "without its end event the clip keeps the marker waiting";
    EXPECT_NE(marker->get_transform()->get_parent(), destination->get_transform());
    // Called by hand in place of the animation event; the move resumes on the following frames,
    // not inside this call.
    marker->OnDepartFinished();
    m_Loop->RunFrames(2);
    EXPECT_EQ(marker->get_transform()->get_parent(), destination->get_transform());
    // Attaching also brings the marker to the destination's world position instead of keeping its
    // old one.
    EXPECT_EQ(marker->get_transform()->get_position(), Vector3(5, 0, 2));
    EXPECT_TRUE(marker->arriving);
    marker->OnArriveFinished();
    m_Loop->RunFrames(1);
    EXPECT_FALSE(marker->arriving);

    marker->MoveTo(nullptr);
    // One frame lets the second move get under way before its coroutine is stopped. The depart
    // event that follows then has nothing to resume, and the parent from the first move stays.
    m_Loop->RunFrame();
    marker->StopAllCoroutines();
    marker->OnDepartFinished();
    m_Loop->RunFrames(2);
    EXPECT_EQ(marker->get_transform()->get_parent(), destination->get_transform()) << "a stopped move goes nowhere";
}

TEST_F(MapMarkerTest, ABadgeShowsItsSessionsStageAndHidesAnEmptyLabel)
{
    GameObject* object = NewObject("Badge");
    GameObject* labelObject = NewObject("Label");
    auto* badge = object->AddComponent<SessionBadge>();
    badge->label = labelObject->AddComponent<KestrumEngine::TextMesh>();
    badge->SetSession(FixedSession::New(42));
    EXPECT_TRUE(labelObject->get_activeSelf());
    // From here on each step flips the label's active state, so no check can pass on what the step
    // before left behind.
    badge->SetText(corvane::String::New(""));
    EXPECT_FALSE(labelObject->get_activeSelf());
    badge->SetNumber(7);
    EXPECT_TRUE(labelObject->get_activeSelf());
    badge->SetSession(nullptr);
    EXPECT_FALSE(labelObject->get_activeSelf());
}

TEST_F(MapMarkerTest, WithoutFriendsInTheZoneOnlyThePlayersAnchorIsPlaced)
{
    SetCurrentStage(16);
    // Stage 3 lies in the first zone, so this friend must not appear on the node of stages 11 to
    // 20.
    AddFriend(3);
    ZoneNode* node = NewNode(1);
    // A zone without friends gets an empty list, not null; null is what ClearSessionMarkers
    // leaves.
    ASSERT_NE(node->sessionMarkers, nullptr);
    EXPECT_EQ(node->sessionMarkers->get_Count(), 0);
    // Stage 16 is the sixth of the zone's ten: fraction 0.6 of the path, then the marker offset.
    const Vector3 anchor = node->markerAnchor->get_position();
    // The path runs 10 units along x, so 0.6 of it is x = 6, and the marker offset accounts for
    // the remaining 1.
    EXPECT_NEAR(anchor.x, 7.0f, 1e-4f);
    EXPECT_NEAR(anchor.z, 0.0f, 1e-4f);
}

TEST_F(MapMarkerTest, ANodeWithoutItsOwnAnchorStaysWhereItIsAcrossLayouts)
{
    SetCurrentStage(16);
    // A node as the map scene describes it: no anchor of its own and no path, placed under a root.
    GameObject* root = NewObject("Map Root");
    // The shifted root makes local and world positions differ: local x 3 is world x 2. A layout
    // that mixed up the two would move the node and be noticed.
    root->get_transform()->set_position(Vector3(-1, 0, 0));
    GameObject* object = NewObject("Bare Node", false);
    object->get_transform()->SetParent(root->get_transform(), false);
    object->get_transform()->set_localPosition(Vector3(3, 0.5f, 1.5f));
    auto* node = object->AddComponent<ZoneNode>();
    node->zoneIndex = 1;
    node->sessionMarkerParent = NewObject("Bare Markers")->get_transform();
    object->SetActive(true);
    ASSERT_EQ(node->markerAnchor, object->get_transform()) << "the anchor falls back to the node";
    // Here the anchor is the node itself, so placing the anchor would carry the node away.
    // Repeating the layout also catches a small shift that adds up.
    for (int layout = 0; layout < 3; ++layout)
    {
        SCOPED_TRACE(layout);
        node->RefreshSessionMarkers();
        EXPECT_EQ(object->get_transform()->get_localPosition(), Vector3(3, 0.5f, 1.5f));
    }
}

TEST_F(MapMarkerTest, OfElevenFriendsInTheZoneTheTenLowestAreShownAroundThePlayer)
{
    SetCurrentStage(14);
    // Eleven friends inside stages 11 to 20, out of order and with 12 and 19 twice, so both the
    // sorting and the cut to ten are exercised.
    for (int32_t stage : {20, 11, 12, 13, 15, 16, 17, 18, 19, 19, 12})
        AddFriend(stage);
    // Stage 25 belongs to the next zone and must not count towards the ten.
    AddFriend(25);
    ZoneNode* node = NewNode(1);
    ASSERT_EQ(node->sessionMarkers->get_Count(), 10);
    std::vector<int32_t> shown;
    for (int32_t i = 0; i < node->sessionMarkers->get_Count(); ++i)
        shown.push_back(node->sessionMarkers->get_Item(i)->session->GetHighestStage());
    EXPECT_EQ(shown, (std::vector<int32_t>{11, 12, 12, 13, 15, 16, 17, 18, 19, 19})) << "stage 20 is left out";
    // The comparison is strict, so the two friends at stage 12 and the two at 19 also need
    // separate places.
    for (int32_t i = 1; i < node->sessionMarkers->get_Count(); ++i)
        EXPECT_GT(node->sessionMarkers->get_Item(i)->get_transform()->get_position().x,
                  node->sessionMarkers->get_Item(i - 1)->get_transform()->get_position().x)
            << "spread along the path, none on another";
    EXPECT_EQ(node->sessionMarkers->get_Item(0)->get_transform()->get_parent(), node->sessionMarkerParent);

    // A refresh of the friends replaces the markers; the game's session changing clears them.
    FriendSessions::RaiseRefreshed();
    // Still 10 and not 20: the old markers are dropped before the new ones are added.
    EXPECT_EQ(node->sessionMarkers->get_Count(), 10);
    node->ClearSessionMarkers();
    EXPECT_EQ(node->sessionMarkers, nullptr);
}

TEST_F(MapMarkerTest, ANodeShowsItsZonesStateAndOneOutsideTheTableShowsLocked)
{
    // Zone 1 is locked below stage 11, open from 11 up to and including 20, and completed from 21.
    // Indexes 7 and -1 fall off either end of the three-zone table and must give locked instead of
    // reading outside it.
    const struct
    {
        int32_t zone;
        int32_t stage;
        bool locked;
        bool completed;
    } cases[] = {{1, 5, true, false},  {1, 11, false, false}, {1, 20, false, false},
                 {1, 21, false, true}, {7, 15, true, false},  {-1, 15, true, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.zone << " at " << c.stage);
        ZoneNode* node = NewNode(c.zone);
        GameObject* indicator = NewObject("Current");
        node->currentIndicator = indicator;
        node->Show(c.stage, true);
        EXPECT_EQ(node->locked, c.locked);
        EXPECT_EQ(node->completed, c.completed);
        // The indicator marks the zone being played, so of these cases it shows only for zone 1 at
        // stages 11 and 20.
        EXPECT_EQ(indicator->get_activeSelf(), !c.locked && !c.completed);
        // Nodes live until TearDown, so each is switched off before the next case builds its own.
        node->get_gameObject()->SetActive(false);
    }
}
}
