/*
 * Checks which tip a stage shows when an encounter starts, how long the toast stays up and when
 * the tips stop listening. The fixture runs a game with real toasts that have one plain element.
 * Tips puts the component on a scene at a given stage, and TipFor raises the static Started event
 * and steps frames until the toasts are busy. Timing is counted in frames of 0.25 s, so a test has
 * to let one toast go down before it expects the next.
 */
#include "Game/Model/Creatures/Common/Encounter.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Screens/KeyedCountsModel.h"
#include "Game/Model/TapLoop/TapModel.h"
#include "Game/Views/Screens/StageTips.h"
#include "Game/Views/Screens/ToastView.h"
#include "Game/Views/Screens/Toasts.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "Tests/Support/ProgressionTestSupport.h"
#include "Tests/Support/ScreenTestSupport.h"
#include "UISystem/Text/Text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace stage_tips_tests
{
using KestrumEngine::GameObject;

corvane::String* Str(const char* text)
{
    return corvane::String::New(text);
}

// A running game, the toasts with one element, and the tips "tip0" to "tip4" on the game scene;
// frames of 0.25 s.
class StageTipsTest : public kestrum::test::ScreenFixture
{
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        m_Installed = std::make_unique<kestrum::test::InstalledGameData>();
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
        kestrum::test::InstalledGameData::Run(m_Progress);
        BuildToasts();
    }
    void TearDown() override
    {
        Encounter::Started = nullptr;
        Encounter::Defeated = nullptr;
        m_Progress->get_TapModel()->Release();
        kestrum::test::InstalledGameData::Run(nullptr);
        m_Installed.reset();
        ScreenFixture::TearDown();
    }

    void BuildToasts()
    {
        GameObject* host = DestroyedAtTearDown(GameObject::New(Str("Toasts")));
        // Kept inactive until the element list is filled, so the toasts do not come up without
        // their view.
        host->SetActive(false);
        auto* toasts = host->AddComponent<Toasts>();
        // Five seconds are 20 frames, far more than the tips' own 1.5 s, so a toast that goes down
        // after a few frames was dismissed by the tips and did not simply run out.
        toasts->displaySeconds = 5.0f;
        toasts->frameA = GameObject::New(Str("Frame A"));
        toasts->frameB = GameObject::New(Str("Frame B"));
        GameObject* element = GameObject::New(Str("Plain"));
        element->get_transform()->SetParent(host->get_transform(), false);
        m_View = element->AddComponent<ToastView>();
        m_View->text = element->AddComponent<::Text>();
        m_View->root = toasts->frameA;
        auto* entry = static_cast<ToastElementEntry*>(corvane::NewObject(corvane::ClassOf<ToastElementEntry>()));
        entry->Name = Str(Toasts::kPlainElement);
        entry->View = m_View;
        toasts->elements = System::Collections::Generic::List<ToastElementEntry*>::New();
        toasts->elements->Add(entry);
        host->SetActive(true);
        m_Toasts = toasts;
    }
    StageTips* Tips(int32_t stage, int32_t count)
    {
        // The stage has to be set before the host is activated, because starting decides whether
        // the component subscribes: at stage 1001 it does not.
        m_Progress->get_StageProgress()->currentStage = stage;
        GameObject* host = DestroyedAtTearDown(GameObject::New(Str("Stage Tips")));
        host->SetActive(false);
        auto* tips = host->AddComponent<StageTips>();
        tips->tips = corvane::Array<corvane::String*>::New(count);
        for (int32_t i = 0; i < count; ++i)
            (*tips->tips)[static_cast<size_t>(i)] = Str(("tip" + std::to_string(i)).c_str());
        host->SetActive(true);
        Frame(); // its start
        return tips;
    }
    // Only builds the encounter. Nothing happens until a test passes it to one of the static
    // events.
    static Encounter* Enemy(bool boss, int32_t kind)
    {
        auto* encounter = static_cast<Encounter*>(corvane::NewObject(corvane::ClassOf<Encounter>()));
        encounter->isBoss = boss;
        encounter->stageKind = kind;
        encounter->active = true;
        return encounter;
    }
    // The tip an encounter coming on shows, within the frames; "" for none.
    std::string TipFor(Encounter* encounter, int frames = 12)
    {
        // Cleared so that the tip of an earlier call cannot be mistaken for a new one.
        m_View->text->set_text(Str(""));
        // With no subscriber the event is null. The frames still run and the result is "", the
        // same as for a tip that was not chosen.
        if (Encounter::Started != nullptr)
            Encounter::Started->Invoke(encounter);
        std::string shown;
        // Stops at the first frame with a text showing, which lets a caller count the toast's
        // frames from there. The default of 12 frames waits up to 3 s.
        for (int i = 0; i < frames && shown.empty(); ++i)
        {
            Frame();
            if (m_Toasts->busy)
                shown = m_View->text->get_text()->ToUtf8();
        }
        return shown;
    }

    std::unique_ptr<kestrum::test::InstalledGameData> m_Installed;
    PlayerProgress* m_Progress = nullptr;
    Toasts* m_Toasts = nullptr;
    ToastView* m_View = nullptr;
};

TEST_F(StageTipsTest, TheTipFollowsTheStageInARotationUntilStageEleven)
{
    // With five tips both formulas pick the same one, since +3 and -2 differ by 5: stage 3 gives 6
    // mod 5 = 1 for a boss and 1 mod 5 = 1 for kind 3.
    const struct
    {
        int32_t stage;
        bool boss;
        int32_t kind;
        const char* tip;
    } cases[] = {
        {1, true, 0, ""},      // the first stage shows none
        {2, true, 0, "tip0"},  // (2 + 3) mod 5
        {3, true, 0, "tip1"},  // (3 + 3) mod 5
        {3, false, 3, "tip1"}, // (3 - 2) mod 5
        {2, false, 3, "tip0"}, // (2 - 2) mod 5
        {3, false, 1, ""},     // neither a boss nor of kind 3
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(::testing::Message()
                     << "stage " << row.stage << (row.boss ? " boss" : "") << " kind " << row.kind);
        StageTips* tips = Tips(row.stage, 5);
        EXPECT_EQ(TipFor(Enemy(row.boss, row.kind)), row.tip);
        // Ten frames are 2.5 s, enough for the toast to go down before the next row looks for its
        // own.
        for (int i = 0; i < 10; ++i)
            Frame();
        // Ends this row's subscription; otherwise its tips would answer the next row's encounter
        // as well.
        tips->get_gameObject()->SetActive(false);
    }
}

TEST_F(StageTipsTest, TheToastStaysUpForOneAndAHalfSecondsWhetherOrNotAnEnemyIsDefeated)
{
    for (bool defeat : {false, true})
    {
        SCOPED_TRACE(defeat ? "an enemy defeated" : "no enemy defeated");
        StageTips* tips = Tips(3, 5);
        Encounter* enemy = Enemy(false, 3);
        ASSERT_EQ(TipFor(enemy), "tip1");
        if (defeat)
            Encounter::Defeated->Invoke(enemy);
        // Starts at 1 because TipFor returned on the first frame that had the toast up.
        int shownFrames = 1;
        // The limit of 20 turns a toast that never goes down into a failed count instead of an
        // endless loop. The frame on which busy turns false is counted too, so 8 means seven
        // frames up and one down.
        while (m_Toasts->busy && shownFrames < 20)
        {
            Frame();
            ++shownFrames;
        }
        // Six 0.25 s frames make 1.5 s; the dismissal comes on the seventh and the toasts take the
        // message down on the frame after.
        EXPECT_EQ(shownFrames, 8);
        tips->get_gameObject()->SetActive(false);
    }
}

TEST_F(StageTipsTest, NoTipsShowNothingAndLaterStagesPickAtRandomOrEndTheSubscription)
{
    Tips(3, 0);
    EXPECT_EQ(TipFor(Enemy(true, 0)), "") << "a scene without tips shows none";

    // From stage 11 the choice is random; a single tip makes the outcome certain.
    StageTips* random = Tips(11, 1);
    EXPECT_EQ(TipFor(Enemy(false, 3)), "tip0") << "at random among the one tip";
    for (int i = 0; i < 10; ++i)
        Frame();
    random->get_gameObject()->SetActive(false);

    StageTips* late = Tips(1000, 5);
    // Asserted first, since the check below would also pass if the tips had never subscribed.
    ASSERT_TRUE(late->subscribed);
    // One frame is enough and the result is ignored: what counts is that hearing this encounter
    // ends the subscription.
    TipFor(Enemy(false, 1), 1);
    EXPECT_FALSE(late->subscribed) << "an ordinary enemy at the last stage ends the tips";

    StageTips* done = Tips(1001, 5);
    EXPECT_FALSE(done->subscribed) << "past the last stage nothing subscribes";
    // Done last because the count stays for the rest of the test. Stage 3 would otherwise
    // subscribe, so the count under key 0 alone holds it back.
    m_Progress->get_KeyedCounts()->CountUp(0);
    StageTips* begun = Tips(3, 5);
    EXPECT_FALSE(begun->subscribed) << "once the counted progress has begun";
}
}
