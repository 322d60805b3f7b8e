// The particle system's natives behind the script API: the particle array in and out (sizes,
// lifetimes, kills), the colour-over-lifetime setter by mode, Emit of nothing, and the null rules
// of the calls that reach the engine's array and colour setting.

#include "Platform/Corvane/String.h"
#include "Runtime/CoreServices/Math/Gradient.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Particles/ParticleSystem.h"
#include "ScriptAPI/Rendering/Gradient.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gtest/gtest.h>

namespace particle_system_native_tests
{
using KestrumEngine::GameObject;
using ScriptSystem = KestrumEngine::ParticleSystem;
using ParticleArray = corvane::Array<ScriptSystem::Particle>;

// Runs on the game fixture because these tests need real engine systems. They act through the
// script object and check the result on the engine object behind it.
class ParticleSystemNativeTest : public kestrum::test::GameFixture
{
protected:
    // An idle system on a new root object.
    ScriptSystem* NewIdleSystem()
    {
        GameObject* node = GameObject::New(corvane::String::New("NativeParticles"));
        ScriptSystem* system = node->AddComponent<ScriptSystem>();
        // Stopped first and then cleared, so the particle counts below start from zero.
        Native(system).Stop();
        Native(system).Clear(true, false);
        return system;
    }
    // The leading colons pick the engine's class over the script class of the same name. The
    // pointer is dereferenced unchecked, so the system must not have been destroyed.
    static ::ParticleSystem& Native(ScriptSystem* system)
    {
        return *static_cast<::ParticleSystem*>(system->GetNativePointer());
    }
    // count records at x = 0, 1, 2, ... with 3 s left of a 4 s life.
    static ParticleArray* Records(size_t count)
    {
        ParticleArray* records = ParticleArray::New(count);
        for (size_t i = 0; i < count; ++i)
        {
            (*records)[i].m_Position = KestrumEngine::Vector3(float(i), 0.0f, 0.0f);
            (*records)[i].m_Size = 1.0f;
            (*records)[i].m_Lifetime = 3.0f;
            (*records)[i].m_StartLifetime = 4.0f;
        }
        return records;
    }
};

TEST_F(ParticleSystemNativeTest, SetParticlesTakesTheSizeWithinTheArrayAndNoArrayAsNone)
{
    ScriptSystem* system = NewIdleSystem();
    ParticleArray* records = Records(5);
    const struct
    {
        // A size of -1 takes the whole array and 9 is cut to the 5 records there are. Each call
        // replaces the particles of the one before, so 3 after 5 gives 3, not 8.
        int32_t size;
        size_t kept;
    } cases[] = {{-1, 5}, {3, 3}, {9, 5}, {0, 0}, {5, 5}};
    for (const auto& row : cases)
    {
        system->SetParticles(records, row.size);
        EXPECT_EQ(Native(system).GetParticleCount(), row.kept) << row.size;
        EXPECT_TRUE(Native(system).GetState().externallyModified);
    }
    system->SetParticles(nullptr, 4);
    EXPECT_EQ(Native(system).GetParticleCount(), 0u) << "a null array holds no particles";
    // Reading into no array gives 0 instead of raising, as long as the system exists.
    EXPECT_EQ(system->GetParticles(nullptr), 0);
}

TEST_F(ParticleSystemNativeTest, GetParticlesFillsAsManyAsTheArrayHoldsInBufferOrder)
{
    ScriptSystem* system = NewIdleSystem();
    system->SetParticles(Records(25), -1);
    ParticleArray* out = ParticleArray::New(10);
    // The return value is the number of records written: 10 of the 25 particles here, and all 25
    // when the array has room for 40.
    ASSERT_EQ(system->GetParticles(out), 10);
    for (size_t i = 0; i < 10; ++i)
    {
        // Each record's x is its index, so equal values show that the order was kept.
        EXPECT_EQ((*out)[i].m_Position.x, float(i));
        EXPECT_FLOAT_EQ((*out)[i].get_lifetime(), 3.0f);
        EXPECT_FLOAT_EQ((*out)[i].get_startLifetime(), 4.0f);
    }
    ParticleArray* wide = ParticleArray::New(40);
    EXPECT_EQ(system->GetParticles(wide), 25);
}

TEST_F(ParticleSystemNativeTest, ALifetimeAboveTheStartComesBackAsTheStartAndANegativeOneKills)
{
    ScriptSystem* system = NewIdleSystem();
    ParticleArray* records = Records(3);
    (*records)[0].m_Lifetime = 5.0f;
    (*records)[0].m_StartLifetime = 2.0f;
    (*records)[1].m_Lifetime = -1.0f;
    // Record 0 has 5 s left of a 2 s life and is clamped to 2; record 1 has a negative lifetime
    // and is dropped; record 2 is left as it was.
    system->SetParticles(records, -1);
    EXPECT_FLOAT_EQ((*records)[0].get_lifetime(), 2.0f) << "clamped in the caller's records too";
    ASSERT_EQ(Native(system).GetParticleCount(), 2u) << "the one past its life is gone";
    ParticleArray* out = ParticleArray::New(2);
    ASSERT_EQ(system->GetParticles(out), 2);
    EXPECT_FLOAT_EQ((*out)[0].get_lifetime(), 2.0f);
    // A lifetime equal to the start lifetime means that no time has passed, hence an age of 0.
    EXPECT_EQ(Native(system).GetMainBuffer().agePercent[0], 0.0f);
    // Killing does not keep the order: slot 1 now holds the record that was at index 2.
    EXPECT_EQ((*out)[1].m_Position.x, 2.0f) << "the last moved into the dead one's slot";
}

TEST_F(ParticleSystemNativeTest, EmitOfNothingEmitsNothing)
{
    ScriptSystem* system = NewIdleSystem();
    system->Emit(0);
    system->Emit(-3);
    EXPECT_EQ(Native(system).GetParticleCount(), 0u);
    // Emitting zero or fewer particles must not start the system either.
    EXPECT_FALSE(system->get_isPlaying());
    // Shows that the same system does emit when asked to, so the zero count above is not due to
    // its idle state.
    system->Emit(2);
    EXPECT_EQ(Native(system).GetParticleCount(), 2u);
}

TEST_F(ParticleSystemNativeTest, TheColourSetterWritesWhatItsModeNamesAndKeepsTheRest)
{
    ScriptSystem* system = NewIdleSystem();
    KestrumEngine::Gradient* scriptGradient = KestrumEngine::Gradient::New();
    // The engine gradient behind the script one. Its first key gets a colour unlike the module's
    // white, so a copied gradient can be recognised by that key.
    auto& given = *static_cast<::Gradient*>(scriptGradient->m_Ptr);
    given.m_Keys[0] = ColorRGBA32(10, 20, 30, 40);
    const auto red = KestrumEngine::Color(1.0f, 0.0f, 0.0f, 1.0f);
    // Blue is above the range on purpose: 2.0 is clamped to 1 and gives 255, while alpha 0.5 gives
    // 0.5 x 255 + 0.5 = 128.
    const auto blue = KestrumEngine::Color(0.0f, 0.0f, 2.0f, 0.5f);

    MinMaxGradient& module = Native(system).GetColorModule().gradient;
    // Taken by value, because the module's gradient is overwritten further down.
    const ColorRGBA32 white = module.maxGradient.m_Keys[0];
    // Both colours are filled in on every call and only the mode and the gradients vary, so what
    // changes in the module depends on these alone.
    const auto set = [&](int32_t mode, KestrumEngine::Gradient* low, KestrumEngine::Gradient* high) {
        ScriptSystem::MinMaxGradient value{};
        value.mode = mode;
        value.m_GradientMin = low;
        value.highGradient = high;
        value.lowColour = blue;
        value.highColour = red;
        system->get_lifetimeColourModule().set_color(value);
    };

    set(2, scriptGradient, scriptGradient);
    // The calls from here on share one module and build on what the earlier ones left in it, so
    // their order matters.
    EXPECT_EQ(module.minMaxState, 2);
    EXPECT_EQ(module.minColor, ColorRGBA32(0, 0, 255, 128)) << "clamped, x 255 + 0.5";
    EXPECT_EQ(module.maxColor, ColorRGBA32(255, 0, 0, 255));
    EXPECT_EQ(module.maxGradient.m_Keys[0], white) << "two colours leave the gradients alone";
    EXPECT_TRUE(Native(system).GetState().externallyModified);

    set(1, nullptr, scriptGradient);
    EXPECT_EQ(module.maxGradient.m_Keys[0], ColorRGBA32(10, 20, 30, 40));
    // One gradient sets the maximum only; the minimum still has its first white key.
    EXPECT_EQ(module.minGradient.m_Keys[0], white);

    // Two gradients of which one side is missing: that side keeps the module's own.
    set(3, nullptr, nullptr);
    // The mode is taken over even though neither gradient was given.
    EXPECT_EQ(module.minMaxState, 3);
    EXPECT_EQ(module.maxGradient.m_Keys[0], ColorRGBA32(10, 20, 30, 40));
    EXPECT_EQ(module.minGradient.m_Keys[0], white);
    set(3, scriptGradient, nullptr);
    // Now the low side is given and copied, while the missing high side keeps what mode 1 had put
    // there.
    EXPECT_EQ(module.minGradient.m_Keys[0], ColorRGBA32(10, 20, 30, 40));

    set(0, nullptr, nullptr);
    EXPECT_EQ(module.minMaxState, 0);
    EXPECT_EQ(module.maxColor, ColorRGBA32(255, 0, 0, 255));
    EXPECT_EQ(module.minColor, ColorRGBA32(0, 0, 255, 128)) << "one colour sets the maximum only";
}

TEST_F(ParticleSystemNativeTest, TheColourSetterIgnoresAMissingSystemAndTheArrayCallsRaise)
{
    ScriptSystem* system = NewIdleSystem();
    ParticleArray* records = Records(2);
    // Leaves the script object in place with no engine system behind it, which is the state all
    // three calls below are made in.
    KestrumEngine::Object::DestroyImmediate(system);
    EXPECT_EQ(kestrum::test::RaisedExceptionName([&] {
                  // The module setter returns quietly without a system, while SetParticles and
                  // GetParticles raise.
                  system->get_lifetimeColourModule().set_color(
                      ScriptSystem::MinMaxGradient::FromColor(KestrumEngine::Color(1.0f, 1.0f, 1.0f, 1.0f)));
              }),
              "");
    // The text after the colon is empty, so the exception carries no message.
    EXPECT_EQ(kestrum::test::RaisedExceptionText([&] { system->SetParticles(records, -1); }),
              "NullReferenceException: ");
    EXPECT_EQ(kestrum::test::RaisedExceptionText([&] { system->GetParticles(records); }), "NullReferenceException: ");
}
}
