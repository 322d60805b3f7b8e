/*
 * Raises coin credits by invoking the static CoinCredit::Credited delegate and checks the labels
 * that the enabled view then puts under its anchor. The fixture installs the settings first and
 * adds the view last, so a test starts with the view already listening. The current settings and
 * the delegate are both static, so the teardown clears them for the next test. Texts are read from
 * the native mesh behind each script object.
 */
#include "Game/Model/Scenes/Views/GainSettings.h"
#include "Game/Model/TapLoop/CoinCredit.h"
#include "Game/Views/Scenes/Views/GainLabel.h"
#include "Game/Views/TapLoop/CoinGainLabels.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/RootedContainers.h"
#include "Platform/Corvane/String.h"
#include "Runtime/TextRendering/TextMesh.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/ScriptableObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Sprite.h"
#include "ScriptAPI/Rendering/SpriteRenderer.h"
#include "ScriptAPI/Text/TextMesh.h"
#include "ScriptAPI/Textures/Texture2D.h"
#include "Tests/Support/GameFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace coin_gain_labels_tests
{
using KestrumEngine::GameObject;
using KestrumEngine::Object;
using KestrumEngine::Transform;

// A battle's gain labels under their anchor, with settings of two tiers (up to 100 coins, and more)
// whose art are two sprites, and a label prefab with its icon and both texts.
class CoinGainLabelsTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        GameObject* prefab = NewObject("Label prefab");
        m_Prefab = prefab->AddComponent<GainLabel>();
        m_Prefab->iconRenderer = Child(prefab, "Icon")->AddComponent<KestrumEngine::SpriteRenderer>();
        m_Prefab->text = Child(prefab, "Text")->AddComponent<KestrumEngine::TextMesh>();
        m_Prefab->shadowText = Child(prefab, "Shadow")->AddComponent<KestrumEngine::TextMesh>();
        m_Settings = KestrumEngine::ScriptableObject::CreateInstance<GainSettings>();
        m_Settings->labelPrefab = m_Prefab;
        m_Settings->tiers = corvane::Array<GainTier*>::New(2);
        // The thresholds are inclusive upper bounds: 100 coins still take tier 0 and 1500 take
        // tier 1. An amount above the last threshold, such as 2.5e9 against 1.0e6, stays in the
        // last tier.
        const double thresholds[] = {100.0, 1.0e6};
        for (size_t i = 0; i < 2; ++i)
        {
            auto* tier = static_cast<GainTier*>(corvane::NewObject(corvane::ClassOf<GainTier>()));
            tier->threshold = thresholds[i];
            m_Art.push_back(KestrumEngine::Sprite::Create(KestrumEngine::Texture2D::New(4, 4),
                                                          KestrumEngine::Rect(0, 0, 4, 4),
                                                          KestrumEngine::Vector2(0.5f, 0.5f)));
            tier->art = m_Art.back();
            (*m_Settings->tiers)[i] = tier;
        }
        GainSettings::current = m_Settings;
        m_Anchor = NewObject("Anchor")->get_transform();
        m_Labels = NewObject("Coin gain labels")->AddComponent<CoinGainLabels>();
        m_Labels->anchor = m_Anchor;
    }
    void TearDown() override
    {
        // Immediate destruction takes the view and the labels under the anchor away while the
        // settings are still installed.
        for (GameObject* object : m_Objects)
            Object::DestroyImmediate(object);
        GainSettings::current = nullptr;
        CoinCredit::Credited = nullptr;
        GameFixture::TearDown();
    }
    GameObject* NewObject(const char* name)
    {
        GameObject* object = GameObject::New(corvane::String::New(name));
        m_Objects.push_back(object);
        return object;
    }
    static GameObject* Child(GameObject* parent, const char* name)
    {
        GameObject* child = GameObject::New(corvane::String::New(name));
        child->get_transform()->SetParent(parent->get_transform(), false);
        return child;
    }
    // Needs a listening view: with no subscriber the delegate is null and this call would go
    // through a null pointer.
    static void Credit(double amount) { CoinCredit::Credited->Invoke(amount); }
    static std::string TextOf(KestrumEngine::TextMesh* mesh)
    {
        return static_cast<TextRenderingPrivate::TextMesh*>(mesh->GetNativePointer())->GetText().c_str();
    }

    GainLabel* m_Prefab = nullptr;
    GainSettings* m_Settings = nullptr;
    Transform* m_Anchor = nullptr;
    CoinGainLabels* m_Labels = nullptr;
    corvane::RootedVector<GameObject*> m_Objects;
    // Entry i is the art of tier i, so a test can compare sprites by tier index.
    corvane::RootedVector<KestrumEngine::Sprite*> m_Art;
};

TEST_F(CoinGainLabelsTest, EachCreditFliesUpAsPlusItsShortAmountWithTheArtOfItsTier)
{
    // 100 sits exactly on the first threshold. 1500 / 1000 gives 1.5 with K, and 2.5e9 / 1e9 gives
    // 2.5 with B.
    const struct
    {
        double amount;
        const char* text;
        size_t tier;
    } cases[] = {
        {1.0, "+1", 0},
        {100.0, "+100", 0},
        {1500.0, "+1.5K", 1},
        {2.5e9, "+2.5B", 1},
    };
    // Asserted rather than expected, because Credit dereferences the delegate.
    ASSERT_NE(CoinCredit::Credited, nullptr) << "an enabled view listens to the credits";
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        SCOPED_TRACE(cases[i].amount);
        Credit(cases[i].amount);
        // No frame runs between the credits, so earlier labels are still there and child i belongs
        // to credit i.
        ASSERT_EQ(m_Anchor->get_childCount(), static_cast<int32_t>(i + 1)) << "one label a credit, under the anchor";
        auto* label = m_Anchor->GetChild(static_cast<int32_t>(i))->GetComponent<GainLabel>();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(TextOf(label->text), cases[i].text);
        EXPECT_EQ(TextOf(label->shadowText), cases[i].text);
        EXPECT_EQ(label->iconRenderer->get_sprite(), m_Art[cases[i].tier]);
    }
}

TEST_F(CoinGainLabelsTest, NothingCreditedShowsNothingAndADisabledViewNoLongerListens)
{
    // Prefab, settings and listener are all in place here, so it is the zero amount alone that
    // keeps the anchor empty.
    Credit(0.0);
    EXPECT_EQ(m_Anchor->get_childCount(), 0) << "the chimes after a large credit name no coins";
    m_Labels->set_enabled(false);
    // The view was the only subscriber, and removing the last handler leaves the delegate null.
    EXPECT_EQ(CoinCredit::Credited, nullptr);
    // The view must listen again before the next credit. Only the prefab is then missing, so the
    // empty anchor is down to that.
    m_Labels->set_enabled(true);
    m_Settings->labelPrefab = nullptr;
    Credit(5.0);
    EXPECT_EQ(m_Anchor->get_childCount(), 0) << "without a prefab the coins are only not shown";
}
}
