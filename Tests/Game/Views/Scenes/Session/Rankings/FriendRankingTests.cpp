/*
 * Builds the ranking rows and panels by hand, feeds them players whose answers the test chooses,
 * and checks the texts, the order and what is visible. Players reach a panel through the friend
 * sessions that the static Game::session holds, and a row takes its values from one session when
 * it is bound. The fixture therefore installs game data, texts, session and login before each test
 * and withdraws them afterwards. A panel is made inactive and completed first; activating it is
 * what starts it, and each panel test deactivates it again before the teardown.
 */
#include "Game/Base/GameAssembly.h"
#include "Game/Model/Backend/BackendProfile.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/PlatformServices/SocialLogin.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Scenes/Session/FriendSessions.h"
#include "Game/Model/Scenes/Session/GameSession.h"
#include "Game/Model/Scenes/Session/SessionBase.h"
#include "Game/Model/Scenes/Session/ZoneTimesRequest.h"
#include "Game/Model/Scenes/WorldMap/ZoneTable.h"
#include "Game/Views/Scenes/Session/Rankings/FriendRow.h"
#include "Game/Views/Scenes/Session/Rankings/FriendsPanel.h"
#include "Game/Views/Scenes/Session/Rankings/ZoneFriendsPanel.h"
#include "Game/Views/Scenes/Session/RemotePlayerRow.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Math/Rect.h"
#include "ScriptAPI/Math/Vector2.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Sprite.h"
#include "ScriptAPI/Textures/Texture2D.h"
#include "ScriptAPI/UI/CanvasGroup.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/LocalizationTestSupport.h"
#include "Tests/Support/ProgressionTestSupport.h"
#include "UISystem/Images/Image.h"
#include "UISystem/Text/Text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// The friend rankings over zones of ten stages (1-10, 11-20, 21-30): the rows of the ranking by
// highest stage, grouped by zone, and the ranking of one zone by what each player did there.

namespace friend_ranking_tests
{
corvane::String* Str(const std::string& text)
{
    return corvane::String::New(text.c_str());
}

// A player whose answers the test sets; the profile may be left out.
class RankedSession : public SessionBase
{
    CORVANE_CLASS(RankedSession, SessionBase)

public:
    // The object is allocated through its runtime class, so Construct has to be called by hand to
    // give it its account. It starts as a remote player; a test that wants the local one sets
    // isLocalPlayer itself.
    static RankedSession* New(const char* id, const char* name, int32_t stage)
    {
        auto* session = static_cast<RankedSession*>(corvane::NewObject(corvane::ClassOf<RankedSession>()));
        session->Construct(BackendProfile::New(Str(id), Str(name)), false);
        session->stage = stage;
        return session;
    }
    // With hideProfile set the row gets null here, while the account itself stays in place and can
    // still be read.
    BackendProfile* GetDisplayProfile() override { return hideProfile ? nullptr : account; }
    int32_t GetHighestStage() override { return stage; }
    bool IsTimedPurchaseActive() override { return purchase; }
    // Derived from bestTime, so setting that one field keeps both answers in step; 0 means no
    // time. The zone argument is ignored by all three zone queries, so a player answers alike for
    // every zone.
    bool HasZoneBestTime(int32_t) override { return bestTime > 0.0f; }
    float GetZoneBestTime(int32_t) override { return bestTime; }
    int32_t GetZoneHighest(int32_t) override { return mark; }

    int32_t stage = 0;
    bool purchase = false;
    float bestTime = 0.0f;
    int32_t mark = 0;
    bool hideProfile = false;
};
}

// Stands at global scope, outside the namespace, and lists the six methods overridden above. An
// override added to the class belongs in this list too.
CORVANE_DEFINE_CLASS(friend_ranking_tests::RankedSession, GameAssembly, "Tests", "RankedSession", corvane::kClassPublic,
                     CORVANE_METHOD(GetDisplayProfile), CORVANE_METHOD(GetHighestStage),
                     CORVANE_METHOD(IsTimedPurchaseActive), CORVANE_METHOD(HasZoneBestTime),
                     CORVANE_METHOD(GetZoneBestTime), CORVANE_METHOD(GetZoneHighest))

namespace friend_ranking_tests
{
using KestrumEngine::GameObject;

// A label with a null text and one with an empty text read the same, so an expected "" covers both
// a cleared label and one that was never written.
std::string TextOf(::Text* label)
{
    return label->get_text() != nullptr ? label->get_text()->ToUtf8() : std::string();
}

class FriendRankingTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        // Thirty stages match the three zones of ten built below; the two have to change together.
        m_Installed = std::make_unique<kestrum::test::InstalledGameData>(30);
        const char* names[] = {"zone.meadows", "zone.woods", "zone.hills"};
        auto* zones = static_cast<ZoneTable*>(corvane::NewObject(corvane::ClassOf<ZoneTable>()));
        zones->zones = corvane::Array<ZoneDefinition*>::New(3);
        // The zones join without gaps: index 0 starts at stage 1, index 1 at 11 and index 2 at 21,
        // which ends at 30.
        for (int32_t i = 0; i < 3; ++i)
        {
            auto* zone = static_cast<ZoneDefinition*>(corvane::NewObject(corvane::ClassOf<ZoneDefinition>()));
            zone->index = i;
            zone->firstStage = 1 + 10 * i;
            zone->stageCount = 10;
            zone->nameKey = Str(names[i]);
            zones->zones->UncheckedAt(i) = zone;
        }
        m_Installed->data->zoneTable = zones;
        auto* texts = Localization::Texts::New();
        texts->Add(Str("zone.meadows"), Str("Meadows"));
        texts->Add(Str("zone.woods"), Str("Woods"));
        texts->Add(Str("zone.hills"), Str("Hills"));
        texts->Add(Str(FriendRow::kLocalPlayerKey), Str("You"));
        texts->Add(Str(RemotePlayerRow::kStageKey), Str("Stage {0}"));
        texts->Add(Str(RemotePlayerRow::kHighestTitleKey), Str("Mark"));
        texts->Add(Str(RemotePlayerRow::kHighestCountKey), Str("x{0}"));
        kestrum::test::UseLocalizedTexts(texts);
        // Built once the zone table and the texts are in place, and then handed to the installed
        // data, which the teardown undoes by passing null.
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
        kestrum::test::InstalledGameData::Run(m_Progress);
        // The session is only allocated and given its progress and friends; Game::StartSession
        // does not run, so none of that start's work happens here. No account is set either, and
        // the test of the local row supplies one.
        m_Session = static_cast<GameSession*>(corvane::NewObject(corvane::ClassOf<GameSession>()));
        m_Session->progress = m_Progress;
        m_Friends = FriendSessions::New(Str("progress"), Str("zones"));
        m_Session->friends = m_Friends;
        Game::session = m_Session;
        SocialLogin::loggedIn = true;
    }
    // The friends stop listening first, then the static callbacks are emptied so that no handler
    // of this test's objects is left for the next one. The progress is withdrawn from the
    // installed data before that data is destroyed, and the base teardown comes last.
    void TearDown() override
    {
        m_Friends->Unsubscribe();
        SocialLogin::loggedIn = false;
        Game::session = nullptr;
        SessionBase::Changed = nullptr;
        ZoneTimesRequest::Began = nullptr;
        ZoneTimesRequest::Completed = nullptr;
        FriendSessions::Refreshed = nullptr;
        FriendSessions::RefreshStarted = nullptr;
        kestrum::test::InstalledGameData::Run(nullptr);
        m_Installed.reset();
        GameFixture::TearDown();
    }
    // Without a parent the object stays at the top level, which is how the templates are kept out
    // of the containers whose children the tests count.
    GameObject* NewObject(const char* name, GameObject* parent = nullptr)
    {
        GameObject* object = GameObject::New(Str(name));
        if (parent != nullptr)
            object->get_transform()->SetParent(parent->get_transform(), false);
        return object;
    }
    ::Text* NewText(const char* name, GameObject* parent) { return NewObject(name, parent)->AddComponent<::Text>(); }
    // The friend goes into both the list and the map by id, which have to agree. The id doubles as
    // the name and is the map's key, so it must be unique within a test.
    RankedSession* AddFriend(const char* id, int32_t stage)
    {
        RankedSession* session = RankedSession::New(id, id, stage);
        m_Friends->get_SessionList()->Add(session);
        m_Friends->get_Sessions()->set_Item(Str(id), session);
        return session;
    }
    // Every part the row writes to is assigned by hand, as no prefab is loaded.
    FriendRow* NewFriendRow(const char* name)
    {
        GameObject* object = NewObject(name);
        auto* row = object->AddComponent<FriendRow>();
        row->picture = NewObject("Picture", object)->AddComponent<KestrumEngine::UI::Image>();
        // A sprite of its own, so the tests can tell by pointer whether the row shows the default
        // picture or one from a profile.
        row->defaultPicture = KestrumEngine::Sprite::Create(
            KestrumEngine::Texture2D::New(2, 2), KestrumEngine::Rect(0, 0, 2, 2), KestrumEngine::Vector2(0.5f, 0.5f));
        row->positionLabel = NewText("Position", object);
        row->nameLabel = NewText("Name", object);
        row->zoneLabel = NewText("Zone", object);
        row->stageGroup = NewObject("Stage Group", object);
        // The label hangs below the stage group, so hiding the group hides the number with it.
        row->stageLabel = NewText("Stage", row->stageGroup);
        row->background = NewObject("Background", object)->AddComponent<KestrumEngine::UI::Image>();
        row->localMarker = NewObject("Local", object);
        row->offerMarker = NewObject("Offer", object);
        return row;
    }
    RemotePlayerRow* NewZoneRow(const char* name)
    {
        GameObject* object = NewObject(name);
        auto* row = object->AddComponent<RemotePlayerRow>();
        row->avatarImage = NewObject("Avatar", object)->AddComponent<KestrumEngine::UI::Image>();
        row->mainLabel = NewText("Main", object);
        row->indexLabel = NewText("Rank", object);
        row->nameLabel = NewText("Name", object);
        row->countObject = NewObject("Count", object);
        // The text sits on the count object itself, so one switch shows or hides both.
        row->countLabel = row->countObject->AddComponent<::Text>();
        row->badgeObject = NewObject("Badge", object);
        return row;
    }
    ZoneFriendsPanel* NewZonePanel()
    {
        GameObject* object = NewObject("Zone Friends");
        // Switched off before the component is added, so the panel is not enabled while its fields
        // are still unset. NewRankingPanel does the same for its panel and its group template.
        object->SetActive(false);
        auto* panel = object->AddComponent<ZoneFriendsPanel>();
        panel->canvasGroup = object->AddComponent<KestrumEngine::CanvasGroup>();
        panel->loginPrompt = NewObject("Login", object);
        panel->rowContainer = NewObject("Rows", object)->get_transform();
        // The template has no parent and is switched off below, so it neither counts as a child of
        // the row container nor shows up as a player.
        panel->rowPrefab = NewZoneRow("Row Template");
        panel->rowPrefab->get_gameObject()->SetActive(false);
        return panel;
    }
    FriendsPanel* NewRankingPanel()
    {
        GameObject* object = NewObject("Friends");
        object->SetActive(false);
        auto* panel = object->AddComponent<FriendsPanel>();
        panel->canvasGroup = object->AddComponent<KestrumEngine::CanvasGroup>();
        panel->loginPrompt = NewObject("Login", object);
        panel->refreshIndicator = NewObject("Refreshing", object);
        panel->groupContainer = NewObject("Groups", object)->get_transform();
        GameObject* header = NewObject("Group Template");
        header->SetActive(false);
        panel->groupPrefab = header->AddComponent<FriendZoneGroup>();
        // The label is the template's first child, so the rows added to a copy of it begin at
        // child index 1. The ranking test relies on that index.
        panel->groupPrefab->label = NewText("Label", header);
        panel->rowPrefab = NewFriendRow("Row Template");
        panel->rowPrefab->get_gameObject()->SetActive(false);
        return panel;
    }
    // The visible rows of the zone panel in child order, by player id.
    static std::vector<std::string> VisibleOrder(ZoneFriendsPanel* panel)
    {
        std::vector<std::string> ids;
        for (int32_t i = 0; i < panel->rowContainer->get_childCount(); ++i)
        {
            auto* row = panel->rowContainer->GetChild(i)->GetComponent<RemotePlayerRow>();
            if (row != nullptr && row->get_gameObject()->get_activeSelf())
                ids.push_back(row->session->get_Account()->get_Identifier()->ToUtf8() + "#" + TextOf(row->indexLabel));
        }
        return ids;
    }

    // Owned here and released in TearDown. The three raw pointers below are not deleted by the
    // fixture.
    std::unique_ptr<kestrum::test::InstalledGameData> m_Installed;
    PlayerProgress* m_Progress = nullptr;
    GameSession* m_Session = nullptr;
    FriendSessions* m_Friends = nullptr;
};

TEST_F(FriendRankingTest, ARowShowsThePlayersZoneStageAndMarkers)
{
    // One player per case; zone, stageText and stageShown are what the bound row must show.
    struct Case
    {
        const char* name;
        int32_t stage;
        bool local;
        bool purchase;
        const char* zone;
        const char* stageText;
        bool stageShown;
    };
    // The zone label counts from 1: stage 15 lies in 11-20, index 1, and shows "2"; stage 21 is
    // the first of the third zone and shows "3". A player at stage 0 is put into the first zone,
    // with an empty stage text and the stage group hidden.
    const Case cases[] = {
        {"a friend inside the woods", 15, false, true, "2", "15", true},
        {"a player who has not started", 0, false, false, "1", "", false},
        {"the local player", 21, true, false, "3", "21", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        FriendRow* row = NewFriendRow("Row");
        EXPECT_FALSE(row->IsOfferActive());
        RankedSession* session = RankedSession::New("p-1", "Ada", c.stage);
        // These are set before Bind, which reads them from the session.
        session->isLocalPlayer = c.local;
        session->purchase = c.purchase;
        row->Bind(session);
        // The local player's row shows the profile's name as well; "You" only replaces a name that
        // is missing.
        EXPECT_EQ(TextOf(row->nameLabel), "Ada");
        EXPECT_EQ(TextOf(row->zoneLabel), c.zone);
        EXPECT_EQ(TextOf(row->stageLabel), c.stageText);
        EXPECT_EQ(row->stageGroup->get_activeSelf(), c.stageShown);
        EXPECT_EQ(row->get_SortStage(), c.stage);
        EXPECT_EQ(row->localMarker->get_activeSelf(), c.local);
        EXPECT_EQ(row->offerMarker->get_activeSelf(), c.purchase);
        EXPECT_EQ(row->IsOfferActive(), c.purchase);
        EXPECT_EQ(row->picture->get_sprite(), row->defaultPicture);
        row->SetPosition(7);
        EXPECT_EQ(TextOf(row->positionLabel), "7.");
    }
}

TEST_F(FriendRankingTest, ARowWithoutAProfileClearsTheNameAndKeepsItsStageFields)
{
    FriendRow* row = NewFriendRow("Row");
    RankedSession* session = RankedSession::New("p-1", "Ada", 15);
    row->Bind(session);
    // The stage changes together with the hidden profile, so the checks can tell what was skipped:
    // the name is cleared, but the row keeps the 15 of the first binding and does not take the 3.
    session->hideProfile = true;
    session->stage = 3;
    row->Bind(session);
    EXPECT_EQ(TextOf(row->nameLabel), "");
    EXPECT_EQ(TextOf(row->stageLabel), "15");
    EXPECT_EQ(row->get_SortStage(), 15);
    // Still without a profile, the same row now falls back to the localized name of the local
    // player.
    session->isLocalPlayer = true;
    row->Bind(session);
    EXPECT_EQ(TextOf(row->nameLabel), "You");
    // A picture of the profile replaces the default one.
    session->hideProfile = false;
    session->account->picture = KestrumEngine::Texture2D::New(4, 4);
    row->Bind(session);
    EXPECT_NE(row->picture->get_sprite(), row->defaultPicture);
}

TEST_F(FriendRankingTest, TheRankingGroupsRowsByZoneAndNumbersThemOverAllGroups)
{
    // Added out of order on purpose: by highest stage they rank high 25, mid 8, low 5, new 0. The
    // woods, stages 11-20, get nobody.
    AddFriend("low", 5);
    AddFriend("high", 25);
    AddFriend("mid", 8);
    AddFriend("new", 0);
    FriendsPanel* panel = NewRankingPanel();
    // Activating the panel builds the groups and rows, so the friends have to be added before
    // this.
    panel->get_gameObject()->SetActive(true);

    // Each new group went first: the container lists the hills, the woods, the meadows.
    ASSERT_EQ(panel->groupContainer->get_childCount(), 3);
    EXPECT_EQ(TextOf(panel->groupContainer->GetChild(0)->GetComponent<FriendZoneGroup>()->label), "Hills");
    EXPECT_TRUE(panel->groupContainer->GetChild(0)->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(panel->groupContainer->GetChild(1)->get_gameObject()->get_activeSelf()) << "no player in the woods";
    KestrumEngine::Transform* meadows = panel->groupContainer->GetChild(2);
    std::vector<std::string> order;
    // The group's own label is a child too but has no FriendRow, so the loop passes over it. The
    // first row here is number 2, because the one in the hills already took 1.
    for (int32_t i = 0; i < meadows->get_childCount(); ++i)
        if (auto* row = meadows->GetChild(i)->GetComponent<FriendRow>())
            order.push_back(TextOf(row->nameLabel) + "#" + TextOf(row->positionLabel));
    EXPECT_EQ(order, (std::vector<std::string>{"mid#2.", "low#3.", "new#4."}));
    // The first index picks the hills and the second skips the label to reach the first row.
    auto* top = panel->groupContainer->GetChild(0)->GetChild(1)->GetComponent<FriendRow>();
    EXPECT_EQ(TextOf(top->positionLabel), "1.");
    // Every second row of a group is shaded, starting with its first.
    EXPECT_TRUE(meadows->GetChild(1)->GetComponent<FriendRow>()->background->get_enabled());
    EXPECT_FALSE(meadows->GetChild(2)->GetComponent<FriendRow>()->background->get_enabled());
    EXPECT_FALSE(panel->loginPrompt->get_activeSelf());
    // Disables the panel while the session and the friends are still installed; the teardown takes
    // them away.
    panel->get_gameObject()->SetActive(false);
}

TEST_F(FriendRankingTest, WithoutTheSocialLoginOnlyTheLocalRowAndThePromptShow)
{
    // Overrides the login the fixture set, before the panel is activated and looks at it.
    SocialLogin::loggedIn = false;
    // With an empty name the row has to show the localized "You".
    m_Session->account = BackendProfile::New(Str(""), Str(""));
    m_Session->isLocalPlayer = true;
    FriendsPanel* panel = NewRankingPanel();
    panel->get_gameObject()->SetActive(true);
    EXPECT_TRUE(panel->loginPrompt->get_activeSelf());
    ASSERT_EQ(panel->get_Rows()->get_Count(), 1);
    FriendRow* row = nullptr;
    // The rows are keyed by the profile object, so the lookup needs the session's own account and
    // not an equal copy.
    ASSERT_TRUE(panel->get_Rows()->TryGetValue(m_Session->account, &row));
    EXPECT_EQ(TextOf(row->nameLabel), "You");
    EXPECT_TRUE(row->localMarker->get_activeSelf());
    // Enabling again recycles the rows instead of making new ones.
    panel->get_gameObject()->SetActive(false);
    panel->get_gameObject()->SetActive(true);
    EXPECT_EQ(panel->get_Rows()->get_Count(), 1);
    FriendRow* again = nullptr;
    ASSERT_TRUE(panel->get_Rows()->TryGetValue(m_Session->account, &again));
    // The same pointer proves that the row was reused; the count of 1 alone would also fit a row
    // destroyed and made anew.
    EXPECT_EQ(again, row);
    panel->get_gameObject()->SetActive(false);
}

TEST_F(FriendRankingTest, TheZoneRankingPutsMarksFirstThenTimesThenStagesAndHidesLockedPlayers)
{
    // The friends are added in an order that differs from the expected one, so an unsorted list
    // fails. The marked player has the slowest time, 50, which shows that a mark outranks any
    // time; between the others the lower time wins, 20 before 30.
    RankedSession* timed = AddFriend("timed30", 25);
    timed->bestTime = 30.0f;
    RankedSession* marked = AddFriend("marked", 25);
    marked->bestTime = 50.0f;
    marked->mark = 3;
    AddFriend("inside", 15);
    AddFriend("locked", 5);
    RankedSession* fast = AddFriend("timed20", 25);
    fast->bestTime = 20.0f;
    ZoneFriendsPanel* panel = NewZonePanel();
    panel->get_gameObject()->SetActive(true);
    // Zone 1 starts at stage 11. The player at 15 is inside without a time and comes last, and the
    // player at 5 has not reached it and is hidden. The hidden one keeps a row, so there are 5
    // rows but 4 visible entries.
    panel->SetZone(1);
    EXPECT_EQ(VisibleOrder(panel), (std::vector<std::string>{"marked#1.", "timed20#2.", "timed30#3.", "inside#4."}));
    EXPECT_EQ(panel->get_Rows()->get_Count(), 5);
    EXPECT_FALSE(panel->loginPrompt->get_activeSelf());
    EXPECT_FLOAT_EQ(panel->canvasGroup->get_alpha(), 1.0f);

    // A request for another zone leaves the order; one for the shown zone sorts again.
    fast->bestTime = 40.0f;
    panel->OnZoneRequest(ZoneTimesRequest::New(2));
    EXPECT_EQ(VisibleOrder(panel)[1], "timed20#2.");
    panel->OnZoneRequest(ZoneTimesRequest::New(1));
    EXPECT_EQ(VisibleOrder(panel), (std::vector<std::string>{"marked#1.", "timed30#2.", "timed20#3.", "inside#4."}));

    // Another zone ranks every player again, the hidden one too.
    panel->SetZone(0);
    EXPECT_EQ(VisibleOrder(panel).size(), 5u);
    panel->get_gameObject()->SetActive(false);
}

TEST_F(FriendRankingTest, TheZonePanelShowsThePromptWhileLoggedOutAndTheLoadWhileTimesAreFetched)
{
    SocialLogin::loggedIn = false;
    ZoneFriendsPanel* panel = NewZonePanel();
    // NewZonePanel leaves this field unset, so the test adds an indicator of its own.
    panel->loadingIndicator = NewObject("Loading", panel->get_gameObject());
    panel->get_gameObject()->SetActive(true);
    // Choosing the zone is what creates the request for its times, found below through the friend
    // sessions.
    panel->SetZone(1);
    EXPECT_TRUE(panel->loginPrompt->get_activeSelf());
    EXPECT_FLOAT_EQ(panel->canvasGroup->get_alpha(), ZoneFriendsPanel::kLoggedOutAlpha);
    // The friend sessions hold the zone's request, queued until the social login succeeds.
    ASSERT_NE(m_Friends->FindZoneTimes(1), nullptr);
    EXPECT_FALSE(panel->loadingIndicator->get_activeSelf());
    // Begin and Complete are called by hand, since nothing starts the request while the player is
    // logged out. They bracket the load: the indicator is off while the request only waits, on
    // from Begin and off again after Complete.
    m_Friends->FindZoneTimes(1)->Begin();
    EXPECT_TRUE(panel->loadingIndicator->get_activeSelf()) << "the request's start refreshes the panel";
    m_Friends->FindZoneTimes(1)->Complete(true);
    EXPECT_FALSE(panel->loadingIndicator->get_activeSelf());
    panel->get_gameObject()->SetActive(false);
}
}
