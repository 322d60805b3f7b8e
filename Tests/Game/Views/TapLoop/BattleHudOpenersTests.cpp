/*
 * Calls both openers of a BattleHudOpeners and checks, through the scene loads the fixture notes,
 * that each loads its own screen's scene once.
 */
#include "Game/Views/TapLoop/BattleHudOpeners.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "Tests/Support/ScreenTestSupport.h"

#include <gtest/gtest.h>

namespace battle_hud_openers_tests
{
// The HUD's openers on an object of their own.
class BattleHudOpenersTest : public kestrum::test::ScreenFixture
{
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        m_Openers = DestroyedAtTearDown(KestrumEngine::GameObject::New(corvane::String::New("Battle HUD")))
                        ->AddComponent<BattleHudOpeners>();
    }

    BattleHudOpeners* m_Openers = nullptr;
};

TEST_F(BattleHudOpenersTest, EachButtonOpensItsScreenByName)
{
    m_Openers->OpenItemList();
    m_Openers->OpenHeroOffer();
    // Read after both calls, so a count of 1 each also shows that neither opener loads the other's
    // scene.
    for (const char* scene : {"ItemListScreen", "HeroOfferScreen"})
        EXPECT_EQ(m_SceneLoads.LoadsOf(scene), 1) << scene;
}
}
