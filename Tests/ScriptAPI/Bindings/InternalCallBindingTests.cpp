#include "ScriptAPI/Bindings/InternalCallBinding.h"

#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Tests/Support/CorvaneTestSupport.h"

#include <gtest/gtest.h>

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
