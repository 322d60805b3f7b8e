/*
 * Checks the art chosen for a gain amount, the floating gain label and the currency announcement.
 * A prefab is built by hand with an icon, a text and a shadow text below the text; Show makes a
 * label from it under a parent, and the tests read the result from the scene objects and the
 * native text meshes. The finished callback count and the current announcement are static, so they
 * have to be reset between uses.
 */
#include "Game/Base/GameAssembly.h"
#include "Game/Model/Scenes/Currencies/CurrencyDefinition.h"
#include "Game/Model/Scenes/Views/GainSettings.h"
#include "Game/Views/Scenes/Views/CurrencyAnnouncement.h"
#include "Game/Views/Scenes/Views/GainLabel.h"
#include "Platform/Corvane/RootedContainers.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "Runtime/TextRendering/TextMesh.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/ScriptableObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/SpriteRenderer.h"
#include "ScriptAPI/Text/TextMesh.h"
#include "Tests/Support/GameFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gain_label_tests
{
// Counts the finished callbacks of the labels.
class FinishCounter : public corvane::Object
{
    CORVANE_CLASS(FinishCounter, corvane::Object)
    static void OnFinished() { ++s_Count; }
    // Nothing in the fixture resets this, so a test that counts has to zero it first.
    static inline int s_Count = 0;
};
}

CORVANE_DEFINE_CLASS(gain_label_tests::FinishCounter, GameAssembly, "Tests", "FinishCounter", corvane::kClassPublic,
                     CORVANE_METHOD(OnFinished))

namespace gain_label_tests
{
using KestrumEngine::GameObject;

class GainLabelTest : public kestrum::test::GameFixture
{
protected:
    void TearDown() override
    {
        // Only root objects are in the list; children go with their parents, and so do labels
        // shown under a listed parent.
        for (GameObject* object : m_Objects)
            KestrumEngine::Object::DestroyImmediate(object);
        CurrencyAnnouncement::current = nullptr;
        GameFixture::TearDown();
    }
    // With a parent the object is attached to it and left to it for clean-up; without one it is
    // put in m_Objects. Adding children to the list as well would destroy them twice.
    GameObject* NewObject(const char* name, KestrumEngine::Transform* parent = nullptr)
    {
        GameObject* object = GameObject::New(corvane::String::New(name));
        if (parent != nullptr)
            object->get_transform()->SetParent(parent, false);
        else
            m_Objects.push_back(object);
        return object;
    }
    // A label's object with its icon and both texts on children.
    template<class Label>
    Label* NewLabelPrefab(const char* name)
    {
        GameObject* root = NewObject(name);
        auto* label = root->AddComponent<Label>();
        label->iconRenderer = NewObject("Icon", root->get_transform())->AddComponent<KestrumEngine::SpriteRenderer>();
        label->text = NewObject("Text", root->get_transform())->AddComponent<KestrumEngine::TextMesh>();
        KestrumEngine::Transform* textTransform = label->text->get_transform();
        // The shadow hangs under the text, not the root, which makes it a grandchild; the layer
        // test needs that depth.
        label->shadowText = NewObject("Shadow", textTransform)->AddComponent<KestrumEngine::TextMesh>();
        return label;
    }

    corvane::RootedVector<GameObject*> m_Objects;
};

TEST_F(GainLabelTest, TheTierArtIsTheSmallestTierReachingTheAmountElseTheLargest)
{
    auto* settings = KestrumEngine::ScriptableObject::CreateInstance<GainSettings>();
    ASSERT_NE(settings, nullptr);
    // Asked before the tiers are assigned, so this covers settings whose tier array was never set.
    EXPECT_EQ(settings->GetTierArt(5.0), nullptr) << "no tiers, no art";
    // The last two are equal on purpose, to fix which of two tiers with the same threshold wins.
    const double thresholds[] = {10.0, 100.0, 1000.0, 1000.0};
    settings->tiers = corvane::Array<GainTier*>::New(4);
    std::vector<KestrumEngine::Object*> arts;
    for (double threshold : thresholds)
    {
        auto* tier = static_cast<GainTier*>(corvane::NewObject(corvane::ClassOf<GainTier>()));
        tier->threshold = threshold;
        // Each tier gets an object of its own as art, so comparing pointers shows which tier was
        // chosen.
        tier->art = NewObject(("art " + std::to_string(arts.size())).c_str());
        (*settings->tiers)[arts.size()] = tier;
        arts.push_back(tier->art);
    }
    const struct
    {
        double amount;
        size_t tier;
    } cases[] = {{5.0, 0}, {10.0, 0}, {100.0, 1}, {101.0, 3}, {5000.0, 3}};
    // For 101 the tiers of 10 and 100 are too small and both tiers of 1000 reach it, so the later
    // one, index 3, is expected. 5000 is beyond every tier and falls back to the largest, again
    // index 3. An amount equal to a threshold, such as 10, still belongs to that tier.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.amount);
        EXPECT_EQ(settings->GetTierArt(c.amount), arts[c.tier]) << "equal thresholds give the later tier";
    }
    // Made by CreateInstance and not through NewObject, so the teardown does not know it.
    KestrumEngine::Object::DestroyImmediate(settings);
}

TEST_F(GainLabelTest, ALabelIsPlacedUnderItsParentOnItsLayerShowsItsTextAndFinishesOnce)
{
    GainLabel* prefab = NewLabelPrefab<GainLabel>("Gain label");
    GameObject* parent = NewObject("Pickup");
    // The prefab is not given this layer, so a 9 found on the label must have come from the
    // parent.
    parent->set_layer(9);
    parent->get_transform()->set_position(KestrumEngine::Vector3{3.0f, 4.0f, 0.0f});
    FinishCounter::s_Count = 0;
    // A delegate without a target on the static OnFinished; the 0 is the parameter count used in
    // the lookup.
    auto* finished = static_cast<System::Action*>(System::MulticastDelegate::New(
        corvane::ClassOf<System::Action>(), nullptr, *corvane::ClassOf<FinishCounter>().FindMethod("OnFinished", 0)));
    GainLabel* label = GainLabel::Show(parent->get_transform(), prefab, nullptr, nullptr, corvane::String::New("+1.5K"),
                                       finished, true);
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(KestrumEngine::Object::op_Equality(label->get_transform()->get_parent(), parent->get_transform()));
    EXPECT_FLOAT_EQ(label->get_transform()->get_position().x, 3.0f);
    EXPECT_EQ(label->shadowText->get_gameObject()->get_layer(), 9) << "grandchildren take the layer too";
    // The text is read from the native meshes, which shows that it got past the script objects,
    // for the main text and the shadow alike.
    for (KestrumEngine::TextMesh* mesh : {label->text, label->shadowText})
        EXPECT_EQ(
            std::string(static_cast<TextRenderingPrivate::TextMesh*>(mesh->GetNativePointer())->GetText().c_str()),
            "+1.5K");
    // The second call stands for a repeated end of the animation; the callback must not run again,
    // so the count stays at 1.
    label->OnAnimationFinished();
    label->OnAnimationFinished();
    EXPECT_EQ(FinishCounter::s_Count, 1);
    // A null transform must be accepted; the test passes here simply by getting past the call.
    GainLabel::SetLayerRecursive(nullptr, 3);
}

TEST_F(GainLabelTest, OneAnnouncementIsShownAtATimeUnlessForced)
{
    CurrencyAnnouncement* prefab = NewLabelPrefab<CurrencyAnnouncement>("Announcement");
    GameObject* parent = NewObject("World");
    auto* gems = static_cast<CurrencyDefinition*>(corvane::NewObject(corvane::ClassOf<CurrencyDefinition>()));
    gems->NameKey = corvane::String::New("gems");
    CurrencyAnnouncement* first = CurrencyAnnouncement::Show(parent->get_transform(), prefab, gems, false);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(CurrencyAnnouncement::current, first);
    // Refused because the first is still current. The caller gets null, so a result of Show has to
    // be checked before use.
    EXPECT_EQ(CurrencyAnnouncement::Show(parent->get_transform(), prefab, gems, false), nullptr);
    // Forcing makes a second announcement and moves current to it, while the first object goes on
    // existing.
    CurrencyAnnouncement* forced = CurrencyAnnouncement::Show(parent->get_transform(), prefab, gems, true);
    ASSERT_NE(forced, nullptr);
    // The replaced announcement goes first: if its destruction cleared current regardless, the
    // static would lose the one still shown.
    KestrumEngine::Object::DestroyImmediate(first->get_gameObject());
    EXPECT_EQ(CurrencyAnnouncement::current, forced) << "only the current one clears it";
    KestrumEngine::Object::DestroyImmediate(forced->get_gameObject());
    EXPECT_EQ(CurrencyAnnouncement::current, nullptr);
    // Both announcements were children of this parent, and the refused call must have left no
    // object behind either.
    EXPECT_EQ(parent->get_transform()->get_childCount(), 0);
}
}
