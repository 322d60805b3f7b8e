/*
 * Drives single level-ups on a roster hero and checks two traces of the announcement: the notice's
 * label text and the notice flag in the player's progress. A table varies the stat and the summary
 * key of the bonus row behind the hero's first milestone. The notice is made before the level-up,
 * and both traces are read straight after it without running a frame.
 */
#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Heroes/HeroState.h"
#include "Game/Model/Creatures/Heroes/HeroTable.h"
#include "Game/Model/Creatures/Progress/IdFlagsModel.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/Scenes/Progress/RowTable.h"
#include "Game/Model/TapLoop/Currency.h"
#include "Game/Views/Scenes/WorldMap/MilestoneNotice.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "Tests/Game/Views/Creatures/HeroViews/HeroViewFixture.h"
#include "Tests/Support/ProgressionTestSupport.h"
#include "UISystem/Text/Text.h"

#include <gtest/gtest.h>

#include <string>

// The milestone notice over a running roster: a hero's level-up onto a milestone is announced with
// the milestone's effect row, unless the row is of the stat that is never announced.

namespace hero_milestone_notice_tests
{
using KestrumEngine::GameObject;

class HeroMilestoneNoticeTest : public hero_view_tests::HeroViewFixture
{
protected:
    // The object stays switched off until the label is assigned, so whatever the notice does on
    // activation already finds its text.
    MilestoneNotice* NewNotice()
    {
        GameObject* object = Track(GameObject::New(corvane::String::New("Milestone Notice")));
        object->SetActive(false);
        auto* notice = object->AddComponent<MilestoneNotice>();
        notice->label = Track(GameObject::New(corvane::String::New("Notice Text")))->AddComponent<Text>();
        notice->label->set_text(corvane::String::New("unchanged"));
        object->SetActive(true);
        return notice;
    }
};

TEST_F(HeroMilestoneNoticeTest, AHerosMilestoneIsAnnouncedUnlessItsRowIsOfTheSilentStat)
{
    const struct
    {
        const char* name;
        int32_t stat;
        const char* summaryKey;
        // The last case differs from the first in its stat and from the second in its key, so each
        // silent case has one cause. The announced case must stay last, because the loop never
        // clears the flag it sets.
        bool announced;
    } cases[] = {{"the silent stat", MilestoneNotice::kSilentStat, "milestone.summary", false},
                 {"a row without its summary text", 5, nullptr, false},
                 {"a damage milestone", 5, "milestone.summary", true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Hero 0's upgrades: stat-bonus rows 0 and 1, the second reached at its first milestone.
        m_Installed->SetBonus(1, c.stat, 0.5f);
        // Row 1 is shared by the cases, so the key is written even when null; otherwise the first
        // case's key would remain.
        m_Installed->bonusTable->rows->UncheckedAt(1)->secondTextKey =
            c.summaryKey != nullptr ? corvane::String::New(c.summaryKey) : nullptr;
        m_Installed->SetHeroRow(0, 100.0, 1.25f, 10.0, 2.0, {0, 1})->nameKey = corvane::String::New("hero.aldric");
        HeroState* hero = Owned(0, 9);
        m_Progress->get_Wallet()->get_Coins()->Add(1e12);
        MilestoneNotice* notice = NewNotice();
        m_Progress->get_Heroes()->LevelUp(m_Heroes[0]);
        ASSERT_EQ(hero->get_MilestonesReached(), 1) << "the level-up went through";
        EXPECT_EQ(notice->label->get_text()->ToUtf8() != "unchanged", c.announced);
        EXPECT_EQ(m_Progress->get_IdFlags()->Contains(MilestoneNotice::kNoticeFlag), c.announced);
        // Switched off so that this notice does not answer the next case's level-up.
        notice->get_gameObject()->SetActive(false);
    }
}
}
