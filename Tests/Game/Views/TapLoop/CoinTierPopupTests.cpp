/*
 * Hands requests to the coin tier popup through SetArgs and reads back what it wrote into its
 * labels. The fixture installs four coin types and their localized texts before it builds the
 * popup, and starts each label at a placeholder so that an untouched label can be told from a
 * filled one. A rise over several tiers is cut down to its last step inside the request itself,
 * while arguments without a rise leave the popup as it was.
 */
#include "Game/Model/Presentation/Localization.h"
#include "Game/Views/TapLoop/CoinTierPopup.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "Tests/Support/CoinTestSupport.h"
#include "Tests/Support/LocalizationTestSupport.h"
#include "Tests/Support/ScreenTestSupport.h"
#include "UISystem/Images/Image.h"
#include "UISystem/Text/Text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
using KestrumEngine::GameObject;

corvane::String* TierText(const char* text)
{
    return corvane::String::New(text);
}

// Coin types worth 1, 10^3, 10^6 and 10^9 base coins, their names, and a popup wired as its scene
// wires it.
class CoinTierPopupTest : public kestrum::test::ScreenFixture
{
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        // The numbers are powers of ten, so neighbouring types lie a factor of 10^3 apart, which
        // is where the ratio 1K comes from.
        m_Coins = std::make_unique<kestrum::test::InstalledCoinTypes>(std::initializer_list<int>{0, 3, 6, 9});
        const char* names[] = {"Copper", "Silver", "Gold", "Platinum"};
        // The key built here, such as coin.Gold, must match the one added to the texts below, or
        // the name would not be found.
        for (int32_t i = 0; i < 4; ++i)
            (*m_Coins->table->types)[static_cast<size_t>(i)]->nameKey =
                TierText((std::string("coin.") + names[i]).c_str());
        auto* texts = Localization::Texts::New();
        // The form wraps the coin's name: Gold becomes "Gold coins", which the popup shows in
        // capitals.
        texts->Add(TierText("coin_label_form"), TierText("{0} coins"));
        for (const char* name : names)
            texts->Add(TierText((std::string("coin.") + name).c_str()), TierText(name));
        texts->Add(TierText(CoinTierPopup::kCaptionKey), TierText("are worth one"));
        kestrum::test::UseLocalizedTexts(texts);

        GameObject* host = DestroyedAtTearDown(GameObject::New(TierText("Coin Tier Popup")));
        m_Popup = host->AddComponent<CoinTierPopup>();
        m_Popup->ratioLabel = Label("Ratio");
        m_Popup->captionLabel = Label("Caption");
        m_Popup->nameLabel = Label("Name");
        m_Popup->oldIcon =
            DestroyedAtTearDown(GameObject::New(TierText("Old")))->AddComponent<KestrumEngine::UI::Image>();
        m_Popup->newIcon =
            DestroyedAtTearDown(GameObject::New(TierText("New")))->AddComponent<KestrumEngine::UI::Image>();
    }
    void TearDown() override
    {
        // Undoes the setup in reverse, with the texts and coin types gone before the base fixture
        // ends.
        kestrum::test::ForgetLocalization();
        m_Coins.reset();
        ScreenFixture::TearDown();
    }
    ::Text* Label(const char* name)
    {
        ::Text* label = DestroyedAtTearDown(GameObject::New(TierText(name)))->AddComponent<::Text>();
        label->set_text(TierText("-"));
        return label;
    }
    static std::string Shown(::Text* label) { return label->get_text()->ToUtf8(); }

    std::unique_ptr<kestrum::test::InstalledCoinTypes> m_Coins;
    CoinTierPopup* m_Popup = nullptr;
};

TEST_F(CoinTierPopupTest, OnlyTheLastStepOfARiseIsShown)
{
    struct Case
    {
        int32_t oldTier;
        int32_t newTier;
        const char* ratio;
        const char* name;
    };
    // From 1 to 2 the ratio is 10^6 / 10^3 = 1K. From 0 to 3 only the step from 2 to 3 counts, so
    // it is again 1K and not 10^9. Tier -1 means there is no older coin, and the ratio is 1.
    for (const Case& c :
         {Case{1, 2, "1K", "GOLD COINS"}, Case{0, 3, "1K", "PLATINUM COINS"}, Case{-1, 0, "1", "COPPER COINS"}})
    {
        SCOPED_TRACE(c.newTier);
        CoinTierRequest* request = CoinTierRequest::New(c.oldTier, c.newTier);
        m_Popup->SetArgs(request);
        EXPECT_EQ(m_Popup->request, request);
        // SetArgs rewrites the caller's own request: for the rise from 0 to 3 its oldTier becomes
        // 2.
        EXPECT_EQ(request->oldTier, c.newTier - 1);
        EXPECT_EQ(Shown(m_Popup->ratioLabel), c.ratio);
        EXPECT_EQ(Shown(m_Popup->nameLabel), c.name);
        EXPECT_EQ(Shown(m_Popup->captionLabel), "are worth one");
    }
}

TEST_F(CoinTierPopupTest, ARequestOfAnotherKindOrWithoutARiseFillsNothing)
{
    // Covers equal tiers, a fall, arguments of the base type and null. The casts give the list a
    // single element type.
    for (ScreenArgs* args :
         {static_cast<ScreenArgs*>(CoinTierRequest::New(2, 2)), static_cast<ScreenArgs*>(CoinTierRequest::New(3, 1)),
          ScreenArgs::New(), static_cast<ScreenArgs*>(nullptr)})
    {
        m_Popup->SetArgs(args);
        EXPECT_EQ(Shown(m_Popup->ratioLabel), "-");
        EXPECT_EQ(Shown(m_Popup->nameLabel), "-");
    }
    // Checked after the loop, so it holds for all four arguments: a refused one is not kept
    // either.
    EXPECT_EQ(m_Popup->request, nullptr);
}
}
