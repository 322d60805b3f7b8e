/*
 * Drives a RemotePlayerRow through Bind, Refresh and ShowIndex and reads the result back from its
 * labels, images and active flags. The fixture builds the row by hand, with three zones and a
 * small set of texts, so the expected strings can be worked out from what stands here. A
 * ScriptedSession plays the other player. Its answers come from plain fields that a test may
 * change between calls, and this is how the tests tell which row calls ask the session again. Bind
 * comes first in each test, since it hands the row its session.
 */
#include "Game/Base/GameAssembly.h"
#include "Game/Model/Backend/BackendProfile.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/Scenes/Session/SessionBase.h"
#include "Game/Model/Scenes/WorldMap/ZoneTable.h"
#include "Game/Views/Scenes/Session/RemotePlayerRow.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Math/Rect.h"
#include "ScriptAPI/Math/Vector2.h"
#include "ScriptAPI/Objects/Component.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Rendering/Sprite.h"
#include "ScriptAPI/Textures/Texture2D.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/LocalizationTestSupport.h"
#include "Tests/Support/ProgressionTestSupport.h"
#include "UISystem/Images/Image.h"
#include "UISystem/Text/Text.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

// The list row of another player's session: what it shows for the row's zone, the name, the
// badge, the rank and the picture.

namespace remote_player_row_tests
{
using KestrumEngine::GameObject;

corvane::String* Str(const char* text)
{
    return corvane::String::New(text);
}

// A session whose answers the test sets.
class ScriptedSession : public SessionBase
{
    CORVANE_CLASS(ScriptedSession, SessionBase)

    static ScriptedSession* New(const char* name)
    {
        // The instance is made from its runtime class, which the CORVANE_DEFINE_CLASS entry below
        // describes. Construct then supplies the profile whose name the row shows.
        auto* session = static_cast<ScriptedSession*>(corvane::NewObject(corvane::ClassOf<ScriptedSession>()));
        session->Construct(BackendProfile::New(Str("p-1"), Str(name)), false);
        return session;
    }

    // The overrides read the fields at the moment of the call, so a value changed after Bind is
    // seen by the next Refresh or ShowIndex that asks.
    int32_t GetHighestStage() override { return stage; }
    bool IsTimedPurchaseActive() override { return purchase; }
    // Derived from bestTime, so the two answers cannot disagree: 0 means no time. The zone
    // argument is ignored here and in the two methods below, so every zone gives the same answer.
    bool HasZoneBestTime(int32_t) override { return bestTime > 0.0f; }
    float GetZoneBestTime(int32_t) override { return bestTime; }
    int32_t GetZoneHighest(int32_t) override { return highest; }

    int32_t stage = 0;
    bool purchase = false;
    float bestTime = 0.0f;
    int32_t highest = 0;
};
}

CORVANE_DEFINE_CLASS(remote_player_row_tests::ScriptedSession, GameAssembly, "Tests", "ScriptedSession",
                     corvane::kClassPublic, CORVANE_METHOD(GetHighestStage), CORVANE_METHOD(IsTimedPurchaseActive),
                     CORVANE_METHOD(HasZoneBestTime), CORVANE_METHOD(GetZoneBestTime), CORVANE_METHOD(GetZoneHighest))

namespace remote_player_row_tests
{
std::string Utf8(corvane::String* text)
{
    // A label without a text compares as empty instead of dereferencing null.
    return text == nullptr ? std::string() : text->ToUtf8();
}

KestrumEngine::Sprite* SpriteOf(int32_t width, int32_t height)
{
    // The rect spans the whole texture, so the width of a sprite made here is that of its texture.
    // Each call makes a new sprite, which lets the tests tell sprites apart by pointer.
    return KestrumEngine::Sprite::Create(
        KestrumEngine::Texture2D::New(width, height),
        KestrumEngine::Rect(0, 0, static_cast<float>(width), static_cast<float>(height)),
        KestrumEngine::Vector2(0.5f, 0.5f));
}

// A row with all its parts over zones of ten stages each (the row's zone 1 is stages 11 to 20).
class RemotePlayerRowTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        m_Installed = std::make_unique<kestrum::test::InstalledGameData>(40);
        auto* zones = static_cast<ZoneTable*>(corvane::NewObject(corvane::ClassOf<ZoneTable>()));
        zones->zones = corvane::Array<ZoneDefinition*>::New(3);
        for (int32_t i = 0; i < 3; ++i)
        {
            auto* zone = static_cast<ZoneDefinition*>(corvane::NewObject(corvane::ClassOf<ZoneDefinition>()));
            zone->index = i;
            // Stages count from 1 and zones from 0: zone 0 starts at 1, zone 1 at 1 + 10 = 11,
            // zone 2 at 21. The last stage of the table is therefore 30, and an index from 3 up
            // has no zone.
            zone->firstStage = 1 + 10 * i;
            zone->stageCount = 10;
            (*zones->zones)[i] = zone;
        }
        m_Installed->data->zoneTable = zones;
        auto* texts = Localization::Texts::New();
        texts->Add(Str(RemotePlayerRow::kHighestTitleKey), Str("Highest mark"));
        // The {0} takes the number, so a highest mark of 3 reads "x3".
        texts->Add(Str(RemotePlayerRow::kHighestCountKey), Str("x{0}"));
        texts->Add(Str(RemotePlayerRow::kStageKey), Str("Stage {0}"));
        kestrum::test::UseLocalizedTexts(texts);

        m_Row = GameObject::New(Str("Row"))->AddComponent<RemotePlayerRow>();
        // Each label sits on a game object of its own, so one can be hidden without the others and
        // Shown can ask about it alone.
        m_Row->avatarImage = GameObject::New(Str("Avatar"))->AddComponent<KestrumEngine::UI::Image>();
        m_Row->defaultAvatar = SpriteOf(2, 2);
        m_Row->mainLabel = GameObject::New(Str("Main"))->AddComponent<::Text>();
        m_Row->indexLabel = GameObject::New(Str("Index"))->AddComponent<::Text>();
        m_Row->nameLabel = GameObject::New(Str("Name"))->AddComponent<::Text>();
        m_Row->countObject = GameObject::New(Str("Count"));
        m_Row->countLabel = m_Row->countObject->AddComponent<::Text>();
        m_Row->badgeObject = GameObject::New(Str("Badge"));
        m_Session = ScriptedSession::New("Ada");
    }
    void TearDown() override
    {
        // Their texts' generators are let go only when the objects are destroyed.
        for (KestrumEngine::Component* part : std::initializer_list<KestrumEngine::Component*>{
                 m_Row, m_Row->avatarImage, m_Row->mainLabel, m_Row->indexLabel, m_Row->nameLabel, m_Row->countLabel})
        {
            // ARowWithoutItsMainLabelRaises leaves mainLabel null, so a part may be missing here.
            // Destroying the count label's object also removes countObject, because they are the
            // same object; the badge has no component in the list and is destroyed on its own.
            if (part != nullptr)
                KestrumEngine::Object::DestroyImmediate(part->get_gameObject());
        }
        KestrumEngine::Object::DestroyImmediate(m_Row->badgeObject);
        kestrum::test::ForgetLocalization();
        m_Installed.reset();
        GameFixture::TearDown();
    }

    static bool Shown(::Text* label) { return label->get_gameObject()->get_activeSelf(); }

    std::unique_ptr<kestrum::test::InstalledGameData> m_Installed;
    RemotePlayerRow* m_Row = nullptr;
    ScriptedSession* m_Session = nullptr;
};

TEST_F(RemotePlayerRowTest, TheMainLabelShowsTheHighestMarkElseTheBestTimeElseTheStageInsideTheZone)
{
    const struct
    {
        // Zone 1 holds stages 11 to 20. The first case offers all three values and the mark wins.
        // The second has stage 25, outside the zone, and still shows its time. The third shows the
        // overall number 14, not 4 as counted within the zone. Stages 9 and 21 lie on either side
        // and leave the label hidden.
        const char* name;
        int32_t stage;
        float bestTime;
        int32_t highest;
        bool mainShown;
        // Empty stands for two things, told apart by mainShown: the best time's text when the
        // label is shown, or no text to compare when it is hidden.
        std::string main;
        bool countShown;
    } cases[] = {
        {"a highest mark", 14, 75.0f, 3, true, "Highest mark", true},
        {"a best time", 25, 75.0f, 0, true, "", false},
        {"inside the zone", 14, 0.0f, 0, true, "Stage 14", false},
        {"before the zone", 9, 0.0f, 0, false, "", false},
        {"past the zone", 21, 0.0f, 0, false, "", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_Session->stage = c.stage;
        m_Session->bestTime = c.bestTime;
        m_Session->highest = c.highest;
        // The same row is bound again for each case, so whatever an earlier case showed must also
        // be hidden again, such as the count after the first one.
        m_Row->Bind(m_Session, 1);
        EXPECT_EQ(Shown(m_Row->mainLabel), c.mainShown);
        EXPECT_EQ(m_Row->countObject->get_activeSelf(), c.countShown);
        if (c.countShown)
        {
            EXPECT_EQ(Utf8(m_Row->countLabel->get_text()), "x3");
        }
        // The best time in the session's own duration text.
        const std::string expected = c.main.empty() ? Utf8(m_Session->FormatZoneBestTime(1)) : c.main;
        if (c.mainShown)
        {
            // Without this, an empty duration text would match an empty label and the comparison
            // would prove nothing.
            EXPECT_FALSE(expected.empty());
            EXPECT_EQ(Utf8(m_Row->mainLabel->get_text()), expected);
        }
        EXPECT_TRUE(Shown(m_Row->nameLabel));
        // The profile says "Ada"; the row puts the name in capitals.
        EXPECT_EQ(Utf8(m_Row->nameLabel->get_text()), "ADA");
    }
}

TEST_F(RemotePlayerRowTest, TheBadgeFollowsTheTimedPurchaseAndARowWithoutASessionShowsNoTexts)
{
    m_Session->purchase = true;
    m_Row->Bind(m_Session, 0);
    EXPECT_TRUE(m_Row->badgeObject->get_activeSelf());
    m_Session->purchase = false;
    // There is no new Bind here, so the badge can go only if Refresh asks the session again.
    m_Row->Refresh(0);
    EXPECT_FALSE(m_Row->badgeObject->get_activeSelf());

    // The badge is switched back on first. Otherwise it would already be hidden, and the check
    // after binding null would pass without the row doing anything.
    m_Session->purchase = true;
    m_Row->Refresh(0);
    m_Row->Bind(nullptr, 0);
    EXPECT_FALSE(Shown(m_Row->mainLabel));
    EXPECT_FALSE(Shown(m_Row->nameLabel));
    EXPECT_FALSE(m_Row->badgeObject->get_activeSelf());
    EXPECT_EQ(m_Row->avatarImage->get_sprite(), m_Row->defaultAvatar);
}

TEST_F(RemotePlayerRowTest, TheRankShowsOnlyOnceTheZoneIsReached)
{
    // 11 is the first stage of zone 1 and the lowest that counts as reached; 10, used below, is
    // the last of zone 0. ShowIndex is enough to pick up the change.
    m_Session->stage = 11;
    m_Row->Bind(m_Session, 1);
    m_Row->ShowIndex(3);
    EXPECT_TRUE(Shown(m_Row->indexLabel));
    EXPECT_EQ(Utf8(m_Row->indexLabel->get_text()), "3.");
    m_Session->stage = 10;
    m_Row->ShowIndex(3);
    EXPECT_FALSE(Shown(m_Row->indexLabel));
    // A zone the game data does not have is never reached.
    m_Session->stage = 40;
    // Stage 40 is past the last zone's end at 30, so a low stage cannot be what hides the rank
    // here.
    m_Row->Bind(m_Session, 7);
    m_Row->ShowIndex(1);
    EXPECT_FALSE(Shown(m_Row->indexLabel));
}

TEST_F(RemotePlayerRowTest, NoPictureShowsTheDefaultAvatarAndAPictureIsKeptUntilTheRowIsBoundAgain)
{
    m_Row->Bind(m_Session, 0);
    EXPECT_EQ(m_Row->avatarImage->get_sprite(), m_Row->defaultAvatar);

    ScriptedSession* pictured = ScriptedSession::New("Bo");
    // 8 wide, against 2 for the default avatar, so the width shows that the sprite was made from
    // this picture.
    pictured->get_Account()->picture = KestrumEngine::Texture2D::New(8, 4);
    m_Row->Bind(pictured, 0);
    KestrumEngine::Sprite* avatar = m_Row->avatarImage->get_sprite();
    ASSERT_NE(avatar, m_Row->defaultAvatar);
    EXPECT_FLOAT_EQ(avatar->get_rect().width, 8.0f);
    m_Row->Refresh(0);
    // Compares pointers: a Refresh that built an equal sprite anew would fail here.
    EXPECT_EQ(m_Row->avatarImage->get_sprite(), avatar) << "kept";

    // Bound to a player without a picture, the row no longer shows the one before.
    m_Row->Bind(m_Session, 0);
    EXPECT_EQ(m_Row->avatarImage->get_sprite(), m_Row->defaultAvatar);
}

TEST_F(RemotePlayerRowTest, ARowWithoutItsMainLabelRaises)
{
    KestrumEngine::Object::DestroyImmediate(m_Row->mainLabel->get_gameObject());
    // The field is cleared as well as the object destroyed, so that TearDown skips this part
    // instead of destroying it twice.
    m_Row->mainLabel = nullptr;
    EXPECT_ANY_THROW(m_Row->Bind(m_Session, 0));
}
}
