#include "ScriptAPI/Bindings/InternalCallBinding.h"

#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Tests/Support/CorvaneTestSupport.h"

#include <gtest/gtest.h>

#include <iterator>
#include <vector>

using namespace kestrum::test;

namespace
{
constexpr char kSignature[] = "KestrumEngine.BindingProbe::Twice(System.Int32)";

int32_t Twice(int32_t value)
{
    return value * 2;
}

int32_t Thrice(int32_t value)
{
    return value * 3;
}

// A wrapper as the script API writes them: one cache cell, bound on first use.
int32_t ProbeWrapper(int32_t value)
{
    return KS_INTERNAL_CALL(kSignature, int32_t(int32_t))(value);
}

class InternalCallBindingTest : public CorvaneTest
{
};

TEST_F(InternalCallBindingTest, AnUnregisteredSignatureRaisesWithItsFullTextAndALaterRegistrationBinds)
{
    std::string raised;
    std::string message;
    try
    {
        ProbeWrapper(1);
    }
    catch (const corvane::ScriptThrow& thrown)
    {
        raised = thrown.GetException()->GetClass().GetName();
        message = thrown.GetException()->get_Message()->ToUtf8();
    }
    EXPECT_EQ(raised, "MissingMethodException");
    EXPECT_EQ(message, kSignature);

    // The failed call left the cell empty: the next call tries again and binds.
    corvane::ScriptRuntimeAddInternalCall("KestrumEngine.BindingProbe::Twice", reinterpret_cast<const void*>(&Twice));
    EXPECT_EQ(ProbeWrapper(21), 42);

    // Bound once: the wrapper keeps the function it resolved.
    corvane::ScriptRuntimeAddInternalCall(kSignature, reinterpret_cast<const void*>(&Thrice));
    EXPECT_EQ(ProbeWrapper(2), 4);
}
}

namespace
{
int32_t Short(int32_t)
{
    return 1;
}
int32_t Long(int32_t)
{
    return 2;
}
int32_t Replacement(int32_t)
{
    return 3;
}

TEST_F(InternalCallBindingTest, WrappersResolveTheFullNameFirstThenTheNameBeforeItsParameterList)
{
    using Probe = int32_t (*)(int32_t);
    const void* const kShort = reinterpret_cast<const void*>(&Short);
    const void* const kLong = reinterpret_cast<const void*>(&Long);
    struct Registration
    {
        const char* name;
        const void* function;
    };
    struct Case
    {
        std::vector<Registration> registered;
        const char* called;
        int32_t result; // 0: raises MissingMethodException with the called name
    };
    const Case cases[] = {
        {{{"Lookup.A::get_clip", kShort}}, "Lookup.A::get_clip()", 1},
        {{{"Lookup.B::Play", kShort}, {"Lookup.B::Play(System.Int32)", kLong}}, "Lookup.B::Play(System.Int32)", 2},
        {{{"Lookup.C::Play(System.Int32)", kLong}, {"Lookup.C::Play", kShort}}, "Lookup.C::Play(System.Single)", 1},
        {{}, "Lookup.D::Missing", 0},
        {{{"Lookup.E::get_cli", kShort}}, "Lookup.E::get_clip()", 0},
        {{{"Lookup.F::Nested", kShort}}, "Lookup.F::Nested(Lookup.G(x))", 1},
        {{{"Lookup.H::Twice", kShort}, {"Lookup.H::Twice", reinterpret_cast<const void*>(&Replacement)}},
         "Lookup.H::Twice()",
         3},
    };
    // A wrapper's cell is static: the binding remembers it.
    static corvane::InternalCallFunction cells[std::size(cases)];
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        const Case& c = cases[i];
        SCOPED_TRACE(c.called);
        for (const Registration& registration : c.registered)
            corvane::ScriptRuntimeAddInternalCall(registration.name, registration.function);
        for (int attempt = 0; attempt < 2; ++attempt)
        {
            try
            {
                EXPECT_EQ(KestrumEngine::BindInternalCall<Probe>(cells[i], c.called)(0), c.result);
            }
            catch (const corvane::ScriptThrow& thrown)
            {
                EXPECT_EQ(c.result, 0);
                EXPECT_STREQ(thrown.GetException()->GetClass().GetName(), "MissingMethodException");
                EXPECT_EQ(thrown.GetException()->get_Message()->ToUtf8(), c.called);
                // Every call of a wrapper whose lookup failed looks again and fails again.
                EXPECT_EQ(cells[i], nullptr);
            }
        }
    }
}
}
