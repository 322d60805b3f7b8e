#include "BoneAnimation2D/BoneAnimationPlayer.h"
#include "Game/Base/GameAssembly.h"
#include "Game/Model/Screens/Decorations/AccessorySet.h"
#include "Game/Views/Screens/Decorations/CharacterAccessories.h"
#include "Game/Views/Screens/Decorations/DecorationSet.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "Platform/Corvane/System/Delegate.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Mesh.h"
#include "ScriptAPI/Services/Random.h"
#include "Tests/Support/BoneRigTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace character_accessories_tests
{
// Counts the callbacks of HideAllThen.
class HiddenCallbackCounter : public corvane::Object
{
    CORVANE_CLASS(HiddenCallbackCounter, corvane::Object)

public:
    static void OnHidden() { ++s_Calls; }
    static inline int s_Calls = 0;
};
}

CORVANE_DEFINE_CLASS(character_accessories_tests::HiddenCallbackCounter, GameAssembly, "Tests", "HiddenCallbackCounter",
                     corvane::kClassPublic, CORVANE_METHOD(OnHidden))

namespace character_accessories_tests
{
using KestrumEngine::Vector3;

corvane::String* Name(const char* text)
{
    return corvane::String::New(text);
}

AccessorySet* SetOf(const char* name, const std::vector<const char*>& bones)
{
    auto* set = static_cast<AccessorySet*>(corvane::NewObject(corvane::ClassOf<AccessorySet>()));
    set->Name = Name(name);
    set->Bones = corvane::Array<corvane::String*>::New(static_cast<int64_t>(bones.size()));
    for (size_t i = 0; i < bones.size(); ++i)
        (*set->Bones)[static_cast<int64_t>(i)] = Name(bones[i]);
    return set;
}

// A character of seven bones: b0 its body, the set "hat" of four bones b1..b4 and the set "cape"
// of b5 and b6. Frames of the loop are a quarter of a second, a fly-off lasts one second.
class CharacterAccessoriesTest : public kestrum::test::BoneRigTest
{
protected:
    void SetUp() override
    {
        BoneRigTest::SetUp();
        // A flight's sideways drift, spin and arc height are drawn at random: one seed gives every
        // run the same arcs.
        KestrumEngine::Random::set_seed(11);
        m_Player = MakeSetUpRig({{0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {0, 6}, {0, 7}});
        m_Accessories = m_Root->AddComponent<CharacterAccessories>();
        m_Accessories->bones = m_Player;
        m_Accessories->flyDuration = 1.0f;
        m_Accessories->sets = CharacterAccessories::SetArray::New(2);
        (*m_Accessories->sets)[0] = SetOf("hat", {"b1", "b2", "b3", "b4"});
        (*m_Accessories->sets)[1] = SetOf("cape", {"b5", "b6"});
    }
    void TearDown() override
    {
        KestrumEngine::Object::DestroyImmediate(m_Player->mesh);
        BoneRigTest::TearDown();
    }
    // The bones whose quads are drawn (alpha above 0), as "b0 b1 ...".
    std::string Shown()
    {
        std::string shown;
        for (int bone = 0; bone < 7; ++bone)
            if ((*m_Player->colors)[4 * bone].a > 0.0f)
                shown += (shown.empty() ? "b" : " b") + std::to_string(bone);
        return shown;
    }
    std::string Flying()
    {
        std::string flying;
        for (corvane::String* bone : *m_Accessories->inFlight)
            flying += (flying.empty() ? "" : " ") + bone->ToUtf8();
        return flying;
    }

    BoneAnimationPlayer* m_Player = nullptr;
    CharacterAccessories* m_Accessories = nullptr;
};

TEST_F(CharacterAccessoriesTest, ShowingASetShowsItsBonesAndHidesEveryOtherAccessory)
{
    m_Accessories->ShowSet(Name("cape"));
    EXPECT_EQ(Shown(), "b0 b5 b6");
    EXPECT_EQ(m_Accessories->currentSet, 1);
    EXPECT_EQ(m_Accessories->currentCount, 2);
    EXPECT_TRUE(m_Accessories->HasSet());
    m_Accessories->ShowSet(Name("crown"));
    EXPECT_EQ(Shown(), "b0") << "a name no set has wears nothing";
    EXPECT_EQ(m_Accessories->currentSet, -1);
    EXPECT_FALSE(m_Accessories->HasSet());
    m_Accessories->ShowSetAt(0);
    EXPECT_EQ(Shown(), "b0 b1 b2 b3 b4");
    m_Accessories->ShowSetAt(2);
    EXPECT_EQ(Shown(), "b0");
}

TEST_F(CharacterAccessoriesTest, TheNextSetCyclesEverySetThenNone)
{
    const std::vector<std::string> expected = {"b0 b1 b2 b3 b4", "b0 b5 b6", "b0", "b0 b1 b2 b3 b4", "b0 b5 b6"};
    for (size_t step = 0; step < expected.size(); ++step)
    {
        m_Accessories->ShowNextSet();
        EXPECT_EQ(Shown(), expected[step]) << "step " << step;
    }
}

TEST_F(CharacterAccessoriesTest, RandomChoicesKeepToTheNamedSets)
{
    auto* names = CharacterAccessories::NameList::New();
    names->Add(Name("crown"));
    names->Add(Name("cape"));
    for (int i = 0; i < 5; ++i)
    {
        m_Accessories->ShowRandomFrom(names);
        EXPECT_EQ(Shown(), "b0 b5 b6") << "cape is the only one of the names the character has";
    }
    names->RemoveAt(1);
    m_Accessories->ShowRandomFrom(names);
    EXPECT_EQ(Shown(), "b0");
    for (int i = 0; i < 20; ++i)
    {
        m_Accessories->ShowRandomSet(0);
        EXPECT_TRUE(m_Accessories->HasSet()) << "with no extra some set is always worn";
    }
}

// Nothing drops at half health or above; below half the share lost since half comes off, the
// last bones of the set first, each once; the whole set is off at no health.
TEST_F(CharacterAccessoriesTest, HealthBelowHalfSendsTheSetFlyingLastBoneFirst)
{
    m_Accessories->ShowSet(Name("hat"));
    const struct
    {
        float fraction;
        const char* flying;
        int dropped;
    } rows[] = {{1.0f, "", 0}, {0.5f, "", 0}, {0.25f, "b4 b3", 2}, {0.25f, "b4 b3", 2}, {0.0f, "b4 b3 b2 b1", 4}};
    for (const auto& row : rows)
    {
        m_Accessories->Drop(row.fraction);
        EXPECT_EQ(Flying(), row.flying) << row.fraction;
        EXPECT_EQ(m_Accessories->droppedCount, row.dropped) << row.fraction;
    }
    EXPECT_EQ(Shown(), "b0 b1 b2 b3 b4") << "flying bones show until they land";
    m_Loop->RunFrames(6);
    EXPECT_EQ(Shown(), "b0");
    EXPECT_EQ(Flying(), "");
}

TEST_F(CharacterAccessoriesTest, NothingDropsWhileDroppingIsOffOrNoSetIsWorn)
{
    m_Accessories->Drop(0.0f);
    EXPECT_EQ(Flying(), "") << "no set worn";
    m_Accessories->ShowSet(Name("hat"));
    m_Accessories->SetDropEnabled(false);
    m_Accessories->Drop(0.0f);
    EXPECT_EQ(Flying(), "");
    EXPECT_EQ(m_Accessories->droppedCount, 0);
    m_Accessories->SetDropEnabled(true);
    m_Accessories->Drop(0.0f);
    EXPECT_EQ(Flying(), "b4 b3 b2 b1");
}

// The bone rises and falls in an arc toward fallDepth below the character, spinning, then hides; a
// bone sent flying twice keeps the pose from before its first flight, which RestoreBones puts back.
TEST_F(CharacterAccessoriesTest, AFlownBoneArcsDownSpinningAndComesBackOnRestore)
{
    m_Accessories->ShowSet(Name("cape"));
    KestrumEngine::Transform* bone = m_Player->GetBoneTransform(Name("b5"));
    bone->set_localPosition(Vector3{5.0f, 1.0f, 0.0f});
    const Vector3 before = bone->get_localPosition();
    m_Accessories->FlyOff(Name("b5"));
    m_Loop->RunFrames(2);
    EXPECT_GT(bone->get_position().y, -0.5f) << "half way the arc lifts the bone above the straight fall";
    EXPECT_NE(bone->get_rotation().z, 0.0f) << "it spins";
    m_Loop->RunFrames(4);
    EXPECT_LT(bone->get_position().y, 0.0f) << "on its way down toward fallDepth below the character";
    EXPECT_EQ(Shown(), "b0 b6");
    m_Accessories->SetBoneHidden(Name("b5"), false);
    m_Accessories->FlyOff(Name("b5"));
    m_Loop->RunFrames(6);
    m_Accessories->RestoreBones();
    EXPECT_EQ(bone->get_localPosition().x, before.x);
    EXPECT_EQ(bone->get_localPosition().y, before.y);
    EXPECT_EQ(bone->get_localRotation().z, 0.0f);
}

TEST_F(CharacterAccessoriesTest, HideAllThenLeavesFlyingBonesToLandAndCallsBackAfterAFlight)
{
    m_Accessories->ShowSet(Name("cape"));
    m_Accessories->FlyOff(Name("b6"));
    m_Loop->RunFrame();
    HiddenCallbackCounter::s_Calls = 0;
    m_Accessories->HideAllThen(static_cast<System::Action*>(
        System::MulticastDelegate::New(corvane::ClassOf<System::Action>(), nullptr,
                                       *corvane::ClassOf<HiddenCallbackCounter>().FindMethod("OnHidden", 0))));
    EXPECT_EQ(Shown(), "b6") << "the flying bone shows until it lands";
    m_Loop->RunFrames(2);
    EXPECT_EQ(HiddenCallbackCounter::s_Calls, 0);
    m_Loop->RunFrames(4);
    EXPECT_EQ(HiddenCallbackCounter::s_Calls, 1);
    EXPECT_EQ(Shown(), "");
    m_Accessories->SetAllBonesHidden(false);
    EXPECT_EQ(Shown(), "b0 b1 b2 b3 b4 b5 b6");
}
}

namespace character_accessories_tests
{
// An enemy body that is a bone character wears its accessory sets through its decoration set, the
// way the enemy views drive it: prepared, a set picked by name, hits reporting health, the break
// apart at death, and the body made whole again for its next use from the pool.
TEST_F(CharacterAccessoriesTest, ABoneBodysDecorationSetDrivesItsAccessories)
{
    DecorationSet* decoration = m_Root->AddComponent<DecorationSet>();
    decoration->Prepare();
    decoration->SetPieceFlag(false);
    auto* names = DecorationSet::NameList::New();
    names->Add(Name("hat"));
    decoration->PickRandom(names);
    decoration->SetProgressEnabled(true);
    EXPECT_EQ(Shown(), "b0 b1 b2 b3 b4");
    EXPECT_TRUE(decoration->HasSelection());
    decoration->ShowProgress(0.25f);
    EXPECT_EQ(Flying(), "b4 b3");
    m_Loop->RunFrames(6);
    EXPECT_EQ(Shown(), "b0 b1 b2");
    HiddenCallbackCounter::s_Calls = 0;
    decoration->PlayBreakApart(static_cast<System::Action*>(
        System::MulticastDelegate::New(corvane::ClassOf<System::Action>(), nullptr,
                                       *corvane::ClassOf<HiddenCallbackCounter>().FindMethod("OnHidden", 0))));
    EXPECT_EQ(Flying(), "b2 b1") << "the rest of the set flies off";
    EXPECT_EQ(Shown(), "b1 b2") << "the body is gone, the flying bones land";
    m_Loop->RunFrames(6);
    EXPECT_EQ(HiddenCallbackCounter::s_Calls, 1);
    EXPECT_EQ(Shown(), "");

    decoration->Prepare();
    decoration->SetPieceFlag(false);
    decoration->SelectByName(Name("cape"));
    EXPECT_EQ(Shown(), "b0 b5 b6");
    decoration->SetProgressEnabled(false);
    decoration->ShowProgress(0.0f);
    EXPECT_EQ(Flying(), "") << "a fixed look keeps its accessories";
    decoration->ResetLook();
    EXPECT_EQ(Shown(), "b0");
}
}

namespace character_accessories_tests
{
using UnsetRigTest = kestrum::test::BoneRigTest;

// The accessories may start before their character's animation does; the set shown at start still
// reaches the rig.
TEST_F(UnsetRigTest, TheSetShownAtStartReachesARigThatIsNotSetUpYet)
{
    BoneAnimationPlayer* player = MakeRig({{0, 1}, {0, 2}, {0, 3}});
    auto* accessories = m_Root->AddComponent<CharacterAccessories>();
    accessories->bones = player;
    accessories->sets = CharacterAccessories::SetArray::New(2);
    (*accessories->sets)[0] = SetOf("hat", {"b1"});
    (*accessories->sets)[1] = SetOf("cape", {"b2"});
    accessories->playOnStart = true;
    accessories->defaultSet = Name("cape");
    accessories->Start();
    EXPECT_TRUE(player->IsSetUp());
    EXPECT_EQ((*player->colors)[4].a, 0.0f) << "the hat is hidden";
    EXPECT_EQ((*player->colors)[8].a, 1.0f) << "the cape shows";
    EXPECT_EQ(accessories->currentSet, 1);
    KestrumEngine::Object::DestroyImmediate(player->mesh);
}
}
