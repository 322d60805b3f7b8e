/*
 * Checks a label that shows the owned heroes against the catalogue's size, as in "3 / 12". The
 * fixture installs a static catalogue of a chosen size, adds hero states straight to the running
 * progress, and then builds a label whose text is read back. The catalogue has to be in place
 * before the label is activated, because the text is expected right after activation. Later
 * changes reach the label through the static unlock event.
 */
#include "Game/Model/Creatures/Heroes/HeroCatalog.h"
#include "Game/Model/Creatures/Heroes/HeroDefinition.h"
#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Heroes/HeroState.h"
#include "Game/Model/Creatures/Heroes/HeroUnlockedArgs.h"
#include "Game/Views/Creatures/HeroViews/HeroCountLabel.h"
#include "ScriptAPI/Objects/ScriptableObject.h"
#include "Tests/Game/Views/Creatures/Slots/SlotViewFixture.h"

#include <gtest/gtest.h>

namespace hero_count_tests
{
class HeroCountLabelTest : public slot_view_tests::SlotViewFixture
{
protected:
    void TearDown() override
    {
        // The catalogue is static and would outlive the test, so both statics are reset before the
        // base fixture ends.
        HeroCatalog::instance = nullptr;
        HeroCatalog::definitionIndex = nullptr;
        SlotViewFixture::TearDown();
    }
    void UseCatalogOf(int32_t count)
    {
        auto* catalog = KestrumEngine::ScriptableObject::CreateInstance<HeroCatalog>();
        catalog->definitions = corvane::Array<HeroDefinition*>::New(count);
        HeroCatalog::instance = catalog;
        HeroCatalog::definitionIndex = nullptr;
    }
    HeroState* Own(int32_t level)
    {
        HeroState* hero = HeroState::New(level);
        m_Progress->get_Heroes()->get_Heroes()->Add(hero);
        return hero;
    }
    HeroCountLabel* NewLabel()
    {
        KestrumEngine::GameObject* host = UiObject("Count", nullptr);
        // Kept inactive while it is built, so that enabling finds the text already assigned.
        host->SetActive(false);
        auto* label = host->AddComponent<HeroCountLabel>();
        label->label = Label("Text", host);
        host->SetActive(true);
        return label;
    }
};

TEST_F(HeroCountLabelTest, TheLabelCountsOwnedHeroesOutOfTheCatalogueNeverAboveIt)
{
    struct CountCase
    {
        int32_t catalogue;
        int32_t owned;
        int32_t unowned;
        const char* shown;
    };
    // Level 0 states do not count: 3 owned and 2 unowned of 12 give "3 / 12". Three owned of 2 are
    // capped to "2 / 2".
    const CountCase cases[] = {{12, 3, 2, "3 / 12"}, {2, 3, 0, "2 / 2"}, {5, 0, 1, "0 / 5"}};
    for (const CountCase& c : cases)
    {
        SCOPED_TRACE(c.shown);
        m_Progress->get_Heroes()->get_Heroes()->Clear();
        UseCatalogOf(c.catalogue);
        for (int32_t i = 0; i < c.owned; ++i)
            Own(1 + i);
        for (int32_t i = 0; i < c.unowned; ++i)
            Own(0);
        HeroCountLabel* label = NewLabel();
        EXPECT_EQ(Shown(label->label), c.shown);
        label->get_gameObject()->SetActive(false);
    }
}

TEST_F(HeroCountLabelTest, AnUnlockRefreshesTheLabelWhileItIsEnabled)
{
    UseCatalogOf(12);
    HeroCountLabel* label = NewLabel();
    EXPECT_EQ(Shown(label->label), "0 / 12");
    HeroState* hero = Own(1);
    HeroRoster::HeroUnlocked->Invoke(HeroUnlockedArgs::New(hero, true));
    EXPECT_EQ(Shown(label->label), "1 / 12");
    label->get_gameObject()->SetActive(false);
    HeroState* second = Own(1);
    // The event is null once its last listener has left, so it is tested before the call.
    if (HeroRoster::HeroUnlocked != nullptr)
        HeroRoster::HeroUnlocked->Invoke(HeroUnlockedArgs::New(second, true));
    EXPECT_EQ(Shown(label->label), "1 / 12") << "a disabled label left the event";
}
}
