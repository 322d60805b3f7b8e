/*
 * Checks how a currency definition finds the transform that its gains fly to. The definition's
 * anchor name is looked up in the static named object registry, which NamedObject::Attach fills,
 * and the result is null when no live object answers to that name. Each test starts and ends with
 * the registry emptied, so objects of other tests cannot be found.
 */
#include "Game/Model/Scenes/Currencies/CurrencyDefinition.h"
#include "Game/Model/Scenes/Views/NamedObjectRegistry.h"
#include "Game/Views/Scenes/Views/NamedObject.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "Tests/Support/CurrencyTestSupport.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/ProgressionTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using kestrum::test::InstalledCurrencies;
using KestrumEngine::GameObject;
using KestrumEngine::Object;

class CurrencyTargetTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        NamedObjectRegistry::objects = nullptr;
        m_GameData = std::make_unique<kestrum::test::InstalledGameData>();
        // Currency 100 gets the anchor name "BurnAnchor", while currency 101 and item 1 are given
        // none.
        m_Currencies = std::make_unique<InstalledCurrencies>(
            m_GameData->data,
            std::initializer_list<kestrum::test::CurrencyRowValues>{{100, false, false, "BurnAnchor"}, {101}},
            std::initializer_list<int32_t>{1});
    }
    void TearDown() override
    {
        // The currencies were installed into the game data and are released before it.
        m_Currencies.reset();
        m_GameData.reset();
        NamedObjectRegistry::objects = nullptr;
        GameFixture::TearDown();
    }

    std::unique_ptr<kestrum::test::InstalledGameData> m_GameData;
    std::unique_ptr<InstalledCurrencies> m_Currencies;
};

TEST_F(CurrencyTargetTest, GainsFlyToTheLiveObjectRegisteredUnderTheAnchorName)
{
    CurrencyDefinition* burn = InstalledCurrencies::Currency(100);
    EXPECT_EQ(burn->GetTargetTransform(), nullptr) << "nothing registered yet";
    GameObject* anchor = GameObject::New(corvane::String::New("Anchor"));
    NamedObject::Attach(anchor, corvane::String::New("BurnAnchor"));
    // Compared with the engine's own equality, which also takes account of destroyed objects.
    EXPECT_TRUE(Object::op_Equality(burn->GetTargetTransform(), anchor->get_transform()));
    // Destroyed at once rather than at the end of a frame, so the next lookup already meets a dead
    // object, which must come back as null.
    Object::DestroyImmediate(anchor);
    EXPECT_EQ(burn->GetTargetTransform(), nullptr) << "the registered object was destroyed";

    // Neither a currency nor an item without an anchor name looks anything up.
    GameObject* unnamed = GameObject::New(corvane::String::New("Unnamed"));
    NamedObject::Attach(unnamed, corvane::String::Empty());
    EXPECT_EQ(InstalledCurrencies::Currency(101)->GetTargetTransform(), nullptr);
    EXPECT_EQ(InstalledCurrencies::Item(1)->GetTargetTransform(), nullptr);
}
}
