// The particle system's script API: the walk over child systems, the playback natives behind it,
// the module records and the records that cross to the engine.

#include "Platform/Corvane/RecordMarshalling.h"
#include "Platform/Corvane/String.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Particles/ParticleSystem.h"
#include "Tests/Support/FakeNatives.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace particle_system_script_api_tests
{
using KestrumEngine::GameObject;
using ScriptSystem = KestrumEngine::ParticleSystem;

// Fixture for the particle system cases. NewNode builds hierarchies, SystemOf fetches the script
// twin on an object, and NativeOf crosses from the twin to the engine's system, so a case can act
// through the script API and check the result on the engine's side.
class ParticleSystemScriptApiTest : public kestrum::test::GameFixture
{
protected:
    // A game object under the parent (none: a root), with a particle system when asked. A system
    // added from code plays on awake; these cases start from an idle one.
    GameObject* NewNode(const char* name, GameObject* parent, bool withSystem)
    {
        GameObject* node = GameObject::New(corvane::String::New(name));
        if (parent != nullptr)
            node->get_transform()->SetParent(parent->get_transform(), false);
        // Stop alone would not leave the new system idle: a stopping system still counts as
        // playing until its particles are gone. The Clear after it ends it, so get_isPlaying
        // starts out false.
        if (withSystem)
        {
            ::ParticleSystem& system = NativeOf(node->AddComponent<ScriptSystem>());
            system.Stop();
            system.Clear(true, false);
        }
        return node;
    }
    static ScriptSystem* SystemOf(GameObject* node)
    {
        // Looked up by the runtime type first, so that the class name of the twin can be checked,
        // then once more through the typed call for the return value. An object without a system,
        // or whose system was destroyed, skips the name check.
        KestrumEngine::Component* found = node->GetComponent(KestrumEngine::TypeOf<ScriptSystem>());
        if (found != nullptr)
        {
            EXPECT_STREQ(found->GetClass().GetName(), "ParticleSystem") << "the engine's system has its own twin";
        }
        return node->GetComponent<ScriptSystem>();
    }
    static ::ParticleSystem& NativeOf(ScriptSystem* system)
    {
        // The reference is good only while the component lives. The twin must not be null and its
        // system not destroyed, since nothing is checked here.
        return *static_cast<::ParticleSystem*>(system->GetNativePointer());
    }
    static std::string NameOf(ScriptSystem* system) { return system->get_gameObject()->get_name()->ToUtf8(); }
};

// Hierarchies written as "name:parent" ("-" for the root), with a system when the name starts
// with an upper-case letter; the walk reaches the upper-case names in this order.
TEST_F(ParticleSystemScriptApiTest, PlayStopAndClearWalkTheChildSystemsInChildOrder)
{
    const struct
    {
        const char* label;
        // Parents must stand before their children, and the root must come first: the loop below
        // looks a parent up among the nodes already made and starts the walk from the first one.
        std::vector<std::pair<const char*, const char*>> nodes;
        bool withChildren;
        std::vector<std::string> reached;
    } cases[] = {
        {"parent, child, grandchild", {{"P", "-"}, {"C", "P"}, {"G", "C"}}, true, {"P", "C", "G"}},
        {"a grandchild under a child without a system", {{"P", "-"}, {"c", "P"}, {"G", "c"}}, true, {"P"}},
        {"two branches",
         {{"P", "-"}, {"A", "P"}, {"A1", "A"}, {"B", "P"}, {"B1", "B"}},
         true,
         {"P", "A", "A1", "B", "B1"}},
        {"a gap between siblings", {{"P", "-"}, {"a", "P"}, {"B", "P"}}, true, {"P", "B"}},
        {"without children", {{"P", "-"}, {"C", "P"}}, false, {"P"}},
    };
    // The loop copies these pointers, so the comparisons with operations[0] and operations[1]
    // further down test which entry is running by address, not by text.
    const char* operations[] = {"Internal_Play", "Internal_Stop", "Internal_Clear"};
    for (const char* operation : operations)
    {
        for (const auto& row : cases)
        {
            SCOPED_TRACE(std::string(operation) + ": " + row.label);
            std::vector<std::string> reached;
            kestrum::test::FakeNatives fakes;
            // The fake stands in for the engine's native and notes who was reached. It answers
            // false each time, and the walk is still expected to go on to the children: P, C, G in
            // the first row.
            fakes.Add<bool(ScriptSystem*)>((std::string("KestrumEngine.ParticleSystem::") + operation).c_str(),
                                           [&](ScriptSystem* system) {
                                               reached.push_back(NameOf(system));
                                               return false;
                                           });
            std::vector<std::pair<std::string, GameObject*>> made;
            for (const auto& [name, parent] : row.nodes)
            {
                GameObject* parentNode = nullptr;
                // Names are compared by content. "-" matches no node, so the root keeps a null
                // parent. Letter case counts too: "a" and "A" would be two different nodes.
                for (const auto& [madeName, node] : made)
                    if (madeName == parent)
                        parentNode = node;
                // The first letter decides about the system: "A1" gets one, "c" does not. In the
                // second row G has a system but hangs under the bare "c", so the walk ends at P
                // and never sees G.
                made.emplace_back(name, NewNode(name, parentNode, name[0] >= 'A' && name[0] <= 'Z'));
            }
            ScriptSystem* root = SystemOf(made.front().second);
            // The script method is called on the root only. Anything else in the reached list got
            // there through the walk, and with the flag false the list must hold the root alone.
            if (operation == operations[0])
                root->Play(row.withChildren);
            else if (operation == operations[1])
                root->Stop(row.withChildren);
            else
                root->Clear(row.withChildren);
            EXPECT_EQ(reached, row.reached);
            // Removes the row's hierarchy through its root while the fakes are still in place, so
            // the next row can use the same names in an empty scene.
            KestrumEngine::Object::DestroyImmediate(made.front().second);
        }
    }
}

TEST_F(ParticleSystemScriptApiTest, ADestroyedChildSystemIsPassedOverWithItsChildren)
{
    GameObject* parent = NewNode("P", nullptr, true);
    GameObject* child = NewNode("C", parent, true);
    GameObject* grandchild = NewNode("G", child, true);
    GameObject* sibling = NewNode("S", parent, true);
    // Only the component goes; the object C stays in the hierarchy with G below it. The walk then
    // meets a child without a system and does not look further down, while the sibling S is still
    // visited.
    KestrumEngine::Object::DestroyImmediate(SystemOf(child));
    // Called without the flag, which includes the children: S starts playing although only P was
    // asked.
    SystemOf(parent)->Play();
    EXPECT_TRUE(SystemOf(parent)->get_isPlaying());
    EXPECT_FALSE(SystemOf(grandchild)->get_isPlaying());
    EXPECT_TRUE(SystemOf(sibling)->get_isPlaying());
}

TEST_F(ParticleSystemScriptApiTest, TheEnginesSystemsFollowPlayStopClearAndEmit)
{
    GameObject* parent = NewNode("P", nullptr, true);
    GameObject* child = NewNode("C", parent, true);
    ScriptSystem* system = SystemOf(parent);
    ScriptSystem* childSystem = SystemOf(child);
    // A reference into the live system, so the flags read further down are those after the latest
    // call and not a copy from this point.
    const ParticleSystemRuntimeState& state = NativeOf(system).GetState();

    EXPECT_FALSE(system->get_isPlaying());
    system->Play();
    EXPECT_TRUE(system->get_isPlaying());
    EXPECT_TRUE(childSystem->get_isPlaying()) << "Play reaches the child system";
    // With false the child is left alone. It goes on playing through this Stop and the later
    // Clear(false), which the last check on childSystem relies on.
    system->Stop(false);
    EXPECT_TRUE(state.stopped && state.stopEmitting);
    EXPECT_TRUE(system->get_isPlaying()) << "a stopping system plays until its particles are gone";

    // Zero and negative counts make no particles and raise nothing. The count is still 0 after
    // both calls, so the 5 that follow come from Emit(5) alone.
    system->Emit(0);
    system->Emit(-3);
    EXPECT_EQ(NativeOf(system).GetParticleCount(), 0u);
    system->Emit(5);
    EXPECT_EQ(NativeOf(system).GetParticleCount(), 5u);
    system->Clear(false);
    EXPECT_EQ(NativeOf(system).GetParticleCount(), 0u);
    EXPECT_FALSE(system->get_isPlaying()) << "clearing a stopping system ends it";
    EXPECT_TRUE(childSystem->get_isPlaying()) << "Clear without children leaves the child";

    GameObject* idle = NewNode("Idle", nullptr, true);
    ScriptSystem* idleSystem = SystemOf(idle);
    // Emit on an idle system also starts it, unlike the earlier Emit on one that was already
    // stopping. It plays with stopEmitting set, so the five particles are not joined by others
    // from its own emission.
    idleSystem->Emit(5);
    const ParticleSystemRuntimeState& idleState = NativeOf(idleSystem).GetState();
    EXPECT_TRUE(idleSystem->get_isPlaying());
    EXPECT_TRUE(idleState.stopEmitting) << "an emitted burst stops the system's own emission";
    EXPECT_EQ(NativeOf(idleSystem).GetParticleCount(), 5u);
    EXPECT_EQ(idleSystem->get_maxParticles(), ::ParticleSystem::kDefaultMaxParticles);
}

TEST_F(ParticleSystemScriptApiTest, ClearWithoutChildrenClearsOnlyThatSystem)
{
    GameObject* lone = NewNode("Lone", nullptr, true);
    GameObject* other = NewNode("Other", nullptr, true);
    SystemOf(lone)->Emit(3);
    SystemOf(other)->Emit(4);
    // Neither object is a child of the other, so even a Clear that includes children has nothing
    // but its own system to reach. The different counts, 3 and 4, show which system was emptied.
    SystemOf(lone)->Clear();
    EXPECT_EQ(NativeOf(SystemOf(lone)).GetParticleCount(), 0u);
    EXPECT_EQ(NativeOf(SystemOf(other)).GetParticleCount(), 4u);
}

TEST_F(ParticleSystemScriptApiTest, ASystemOnAnInactiveObjectDoesNotPlay)
{
    GameObject* node = NewNode("Asleep", nullptr, true);
    ScriptSystem* system = SystemOf(node);
    // Switched off before Play, as the case is about starting a system on an inactive object. Emit
    // is not refused there: both particles are counted, only the playing state stays false.
    node->SetActive(false);
    system->Play();
    EXPECT_FALSE(system->get_isPlaying());
    system->Emit(2);
    EXPECT_FALSE(system->get_isPlaying()) << "the burst is made but the system does not start";
    EXPECT_EQ(NativeOf(system).GetParticleCount(), 2u);
}

TEST_F(ParticleSystemScriptApiTest, TheModuleCallsIgnoreAMissingSystemAndTheOthersRaise)
{
    GameObject* node = NewNode("Gone", nullptr, true);
    ScriptSystem* system = SystemOf(node);
    // Proves the module call works on a living system first. Without that, the silence after the
    // destruction could just as well come from a call that never does anything.
    system->get_emission().set_enabled(false);
    EXPECT_FALSE(NativeOf(system).GetEmissionEnabled());
    EXPECT_FALSE(system->get_subEmitterModule().get_enabled());
    KestrumEngine::Object::DestroyImmediate(system);

    // An empty name means that nothing was raised. The twin is still a valid object to call after
    // its engine component is gone; what the calls miss is the system behind it.
    EXPECT_EQ(kestrum::test::RaisedExceptionName([&] { system->get_emission().set_enabled(true); }), "");
    EXPECT_EQ(kestrum::test::RaisedExceptionName([&] { ScriptSystem::EmissionModule::SetEnabled(nullptr, true); }), "");
    // Starts as true so that the false checked afterwards must have come from the getter, which
    // reports a missing system as disabled.
    bool enabled = true;
    EXPECT_EQ(kestrum::test::RaisedExceptionName([&] { enabled = system->get_subEmitterModule().get_enabled(); }), "");
    EXPECT_FALSE(enabled);
    // Members of the system itself, in contrast to those of its modules, need the engine's
    // component. The last entry passes null straight to the native and must raise in the same way.
    const std::function<void()> raising[] = {
        [&] { system->get_isPlaying(); },
        [&] { system->set_enableEmission(true); },
        [&] { system->get_maxParticles(); },
        [&] { system->Emit(1); },
        [&] { system->Play(); },
        [&] { system->Stop(); },
        [&] { system->Clear(); },
        [&] { ScriptSystem::Internal_Play(nullptr); },
    };
    for (size_t i = 0; i < std::size(raising); ++i)
    {
        SCOPED_TRACE(i);
        // The text is the exception's name, a colon and a space, then the message, which is empty
        // here. The traced index tells which entry of the list failed.
        EXPECT_EQ(kestrum::test::RaisedExceptionText(raising[i]), "NullReferenceException: ");
    }
}

TEST_F(ParticleSystemScriptApiTest, PlayStopAndClearAreCallableWithAndWithoutTheChildrenFlag)
{
    const corvane::Class& system = corvane::ClassOf<ScriptSystem>();
    for (const char* name : {"Play", "Stop", "Clear"})
    {
        SCOPED_TRACE(name);
        // Looked up by name and number of parameters. A default argument on a single method would
        // satisfy only one of the two lookups, so both forms have to be registered.
        EXPECT_NE(system.FindMethod(name, 0), nullptr);
        EXPECT_NE(system.FindMethod(name, 1), nullptr);
    }
}

TEST_F(ParticleSystemScriptApiTest, TheWalksDelegatesAreMadeOnceAndKept)
{
    GameObject* node = NewNode("P", nullptr, true);
    SystemOf(node)->Play();
    // The field is static and may already be filled by an earlier case. The check is therefore
    // only that it is set after a Play and that the second Play keeps the same delegate.
    ScriptSystem::IteratorDelegate* first = ScriptSystem::s_PlayIterator;
    ASSERT_NE(first, nullptr);
    SystemOf(node)->Play();
    EXPECT_EQ(ScriptSystem::s_PlayIterator, first);
    SystemOf(node)->Stop();
    SystemOf(node)->Clear();
    EXPECT_NE(ScriptSystem::s_StopIterator, nullptr);
    EXPECT_NE(ScriptSystem::s_ClearIterator, nullptr);
    EXPECT_NE(ScriptSystem::s_StopIterator, first);
}

TEST_F(ParticleSystemScriptApiTest, AGradientFromAColourHasModeZeroAndABlackLowColour)
{
    // The colour lands in highColour and both gradient references stay null. lowColour is opaque
    // black, with an alpha of 1, not a zeroed colour.
    const auto gradient = ScriptSystem::MinMaxGradient::FromColor(KestrumEngine::Color(0.2f, 0.4f, 0.6f, 0.8f));
    EXPECT_EQ(gradient.mode, 0);
    EXPECT_EQ(gradient.m_GradientMin, nullptr);
    EXPECT_EQ(gradient.highGradient, nullptr);
    EXPECT_EQ(gradient.lowColour, KestrumEngine::Color(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(gradient.highColour, KestrumEngine::Color(0.2f, 0.4f, 0.6f, 0.8f));
}

TEST_F(ParticleSystemScriptApiTest, RecordsHoldingReferencesAreRefusedByMarshalling)
{
    // The message names the field that stopped the marshalling and its record. MinMaxGradient
    // holds two gradient references, and m_GradientMin is the one reported.
    const struct
    {
        const corvane::Class& type;
        const char* text;
    } cases[] = {
        {corvane::ClassOf<ScriptSystem::EmissionModule>(),
         "Cannot marshal field 'm_ParticleSystem' of type 'EmissionModule': Reference type field marshaling is not "
         "supported."},
        {corvane::ClassOf<ScriptSystem::ColorOverLifetimeModule>(),
         "Cannot marshal field 'm_ParticleSystem' of type 'ColorOverLifetimeModule': Reference type field marshaling "
         "is not supported."},
        {corvane::ClassOf<ScriptSystem::SubEmittersModule>(),
         "Cannot marshal field 'm_ParticleSystem' of type 'SubEmittersModule': Reference type field marshaling is not "
         "supported."},
        {corvane::ClassOf<ScriptSystem::MinMaxGradient>(),
         "Cannot marshal field 'm_GradientMin' of type 'MinMaxGradient': Reference type field marshaling is not "
         "supported."},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.type.GetName());
        // Both buffers must hold the largest record of the table. MinMaxGradient ends with a
        // colour of four floats at offset 40, so it needs 40 + 16 = 56 of the 64 bytes.
        unsigned char record[64] = {};
        unsigned char native[64] = {};
        EXPECT_EQ(kestrum::test::RaisedExceptionText([&] { corvane::MarshalRecordToNative(row.type, record, native); }),
                  std::string("MarshalDirectiveException: ") + row.text);
    }
    // Particle, in contrast, can be marshalled, and its native size equals the 112 bytes of its
    // script layout that the array case asserts.
    EXPECT_EQ(corvane::GetNativeRecordSize(corvane::ClassOf<ScriptSystem::Particle>()), 112u);
}

TEST_F(ParticleSystemScriptApiTest, TheEmissionSwitchCarriesItsDeprecationText)
{
    EXPECT_EQ(kestrum::test::ObsoleteTextOf(corvane::ClassOf<ScriptSystem>(), "set_enableEmission", 1),
              "enableEmission property is deprecated. Use emission.enable instead.");
}

TEST_F(ParticleSystemScriptApiTest, ParticleArraysAndTheColourSettingReachTheEngineAsGiven)
{
    // These records are shared with the engine by layout, so a moved field would be read wrongly
    // without any error. The offsets fit together: the last float of Particle starts at 108 and
    // ends at 112, and lowColour takes the 16 bytes from 24 to 40.
    static_assert(sizeof(ScriptSystem::Particle) == 112);
    static_assert(offsetof(ScriptSystem::Particle, m_Size) == 84);
    static_assert(offsetof(ScriptSystem::Particle, m_Color) == 88);
    static_assert(offsetof(ScriptSystem::Particle, m_Lifetime) == 96);
    static_assert(offsetof(ScriptSystem::Particle, m_EmitAccumulator1) == 108);
    static_assert(offsetof(ScriptSystem::MinMaxGradient, m_GradientMin) == 8);
    static_assert(offsetof(ScriptSystem::MinMaxGradient, lowColour) == 24);
    static_assert(offsetof(ScriptSystem::MinMaxGradient, highColour) == 40);

    GameObject* node = NewNode("P", nullptr, true);
    ScriptSystem* system = SystemOf(node);
    // Only the middle element gets a lifetime, so the 2.0 read back by the fake also shows that
    // elements are found at the right stride.
    auto* particles = corvane::Array<ScriptSystem::Particle>::New(3);
    (*particles)[1].m_Lifetime = 2.0f;
    corvane::Array<ScriptSystem::Particle>* setArray = nullptr;
    int32_t setSize = 0;
    float readLifetime = 0.0f;
    // Starts at a value the call must overwrite, as the expected mode is 0 and a zero start would
    // hide a call that never came.
    int32_t colourMode = -1;
    KestrumEngine::Color colour{};
    // Declared after the variables its lambdas capture by reference, so it is destroyed before
    // them.
    kestrum::test::FakeNatives fakes;
    fakes.Add<void(ScriptSystem*, corvane::Array<ScriptSystem::Particle>*, int32_t)>(
        "KestrumEngine.ParticleSystem::SetParticles",
        [&](ScriptSystem*, corvane::Array<ScriptSystem::Particle>* array, int32_t size) {
            setArray = array;
            setSize = size;
        });
    fakes.Add<int32_t(ScriptSystem*, corvane::Array<ScriptSystem::Particle>*)>(
        "KestrumEngine.ParticleSystem::GetParticles",
        [&](ScriptSystem*, corvane::Array<ScriptSystem::Particle>* array) {
            readLifetime = (*array)[1].get_lifetime();
            return int32_t(array->GetLength());
        });
    // The module's native receives the gradient by pointer. The fake copies the two values it
    // needs during the call and does not keep the pointer.
    fakes.Add<void(ScriptSystem*, ScriptSystem::MinMaxGradient*)>(
        "KestrumEngine.ParticleSystem/ColorOverLifetimeModule::SetColor",
        [&](ScriptSystem*, ScriptSystem::MinMaxGradient* gradient) {
            colourMode = gradient->mode;
            colour = gradient->highColour;
        });

    // The size goes through unchanged: -1 is neither clamped to 0 nor replaced by the array's
    // length of 3, and the array arrives as the same object, not a copy.
    system->SetParticles(particles, -1);
    EXPECT_EQ(setArray, particles);
    EXPECT_EQ(setSize, -1) << "the engine decides what a size outside the array means";
    EXPECT_EQ(system->GetParticles(particles), 3);
    EXPECT_EQ(readLifetime, 2.0f);
    system->get_lifetimeColourModule().set_color(
        ScriptSystem::MinMaxGradient::FromColor(KestrumEngine::Color(1.0f, 0.5f, 0.0f, 1.0f)));
    EXPECT_EQ(colourMode, 0);
    EXPECT_EQ(colour, KestrumEngine::Color(1.0f, 0.5f, 0.0f, 1.0f));
}
}
