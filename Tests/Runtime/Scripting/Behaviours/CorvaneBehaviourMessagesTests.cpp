/*
 * Checks how calls reach script methods: by name with a boxed argument, as engine messages, and
 * through the mask of supported messages. ByNameScript writes what it received into the static
 * s_Received or the event log, and the tests compare that with the expected text. Since s_Received
 * is shared by all instances and outlives a call, the tests empty it before calling.
 */
#include "Platform/Corvane/Exceptions.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/Messaging/MessageHandler.h"
#include "Runtime/ObjectModel/Messaging/MessageIdentifiers.h"
#include "Runtime/Scripting/Behaviours/CorvaneBehaviour.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/Bridge/ScriptingMethodLookup.h"
#include "Tests/Runtime/Scripting/BehaviourTestSupport.h"

#include <gmock/gmock.h>

using namespace BehaviourTestScripts;
using ::testing::ElementsAre;

namespace
{
// The type argument picks the boxed class and so the conversion under test: Boxed<float>(1.5f) and
// Boxed<double>(1.5) reach a method by different routes.
template<class T>
corvane::Object* Boxed(T value)
{
    return corvane::Box(corvane::ClassOf<T>(), &value);
}

class ByNameTest : public BehaviourTest
{
protected:
    ScriptingMethodPtr Method(const char* name)
    {
        return FindScriptMethodByName(&ByNameScript::CorvaneStaticClass(), name, 0);
    }
};

// Numbers are converted to the parameter's type, and fractions are cut towards zero: 2.9 gives 2
// and -2.9 gives -2. A bool does not count as a number, so it is redirected like an int passed for
// a string. An object parameter takes the box as it is, and a method without parameters is called
// with the argument dropped.
TEST_F(ByNameTest, ArgumentsAreConvertedToTheParameterOrRedirected)
{
    CorvaneBehaviour& behaviour = AttachScript(ByNameScript::CorvaneStaticClass());
    const struct
    {
        const char* method;
        std::function<corvane::Object*()> argument;
        // The received argument, or "InvokeMember" when the call was redirected.
        const char* received;
    } cases[] = {
        {"TakesDouble", [] { return Boxed<int32_t>(3); }, "double 3.000000"},
        {"TakesDouble", [] { return Boxed<float>(1.5f); }, "double 1.500000"},
        {"TakesDouble", [] { return Boxed<bool>(true); }, "InvokeMember"},
        {"TakesInt", [] { return Boxed<double>(2.9); }, "int 2"},
        {"TakesInt", [] { return Boxed<double>(-2.9); }, "int -2"},
        {"TakesInt", [] { return Boxed<float>(7.75f); }, "int 7"},
        {"TakesInt", [] { return Boxed<int32_t>(12); }, "int 12"},
        {"TakesFloat", [] { return Boxed<int32_t>(4); }, "float 4.000000"},
        {"TakesString", [] { return corvane::String::New("hi"); }, "string hi"},
        {"TakesString", [] { return Boxed<int32_t>(1); }, "InvokeMember"},
        {"TakesObject", [] { return Boxed<int32_t>(1); }, "object Int32"},
        {"TakesNothing", [] { return Boxed<int32_t>(1); }, "nothing"},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.method + std::string(" ") + test.received);
        // Emptied per case: a value left by the case before could pass for a call that never
        // happened, and the redirected cases expect it to stay empty.
        ByNameScript::s_Received = "";
        ScriptingExceptionPtr exception = nullptr;
        CallMethodWithArgument(behaviour, Method(test.method), test.argument(), &exception);
        if (std::string(test.received) == "InvokeMember")
        {
            // Reflection finds no overload that takes the argument as it is.
            ASSERT_NE(exception, nullptr);
            EXPECT_STREQ(exception->GetClass().GetName(), "MissingMethodException");
            EXPECT_EQ(ByNameScript::s_Received, "");
        }
        else
        {
            EXPECT_EQ(exception, nullptr);
            EXPECT_EQ(ByNameScript::s_Received, test.received);
        }
    }
}

// Too few arguments are refused before the call, with null returned and the log naming both
// counts. The opposite mismatch, an argument for a method that takes none, is not an error, as the
// TakesNothing case above shows.
TEST_F(ByNameTest, MismatchedArgumentCountsLogTwoLinesAndCallNothing)
{
    CorvaneBehaviour& behaviour = AttachScript(ByNameScript::CorvaneStaticClass());
    ByNameScript::s_Received = "";
    ScriptingExceptionPtr exception = nullptr;
    EXPECT_EQ(CallMethodWithArgument(behaviour, Method("TakesTwo"), Boxed<int32_t>(1), &exception), nullptr);
    EXPECT_EQ(m_Log->Count("Failed to call function TakesTwo of class ByNameScript\nCalling function TakesTwo with 1 "
                           "parameter but the function requires 2."),
              1);
    // A null argument counts as no argument at all, not as a null value for the parameter.
    EXPECT_EQ(CallMethodWithArgument(behaviour, Method("TakesInt"), nullptr, &exception), nullptr);
    EXPECT_EQ(m_Log->Count("Failed to call function TakesInt of class ByNameScript\nCalling function TakesInt with no "
                           "parameters but the function requires 1."),
              1);
    EXPECT_EQ(ByNameScript::s_Received, "");
}

// Being disabled does not block messages as such; the option bit on the message decides.
// CanHandleMessage applies the same rule, so it answers differently for two messages on the same
// disabled behaviour.
TEST_F(ByNameTest, EngineMessagesReachDisabledBehavioursUnlessTheyAreForEnabledOnes)
{
    CorvaneBehaviour& behaviour = AttachScript(ByNameScript::CorvaneStaticClass());
    behaviour.SetEnabled(false);
    Kestrum::GameObject& gameObject = *behaviour.GetGameObjectPtr();
    gameObject.SendMessage(kOnTransformParentChanged);
    gameObject.SendMessage(kOnLevelWasLoaded, 3);
    EXPECT_THAT(EventsOf("ByNameScript"),
                ElementsAre("OnTransformParentChanged f0 setup", "OnLevelWasLoaded 3 f0 setup"));

    // A message for enabled behaviours only is skipped while disabled.
    ASSERT_NE(kOnWillRenderObject.options & kDontSendToDisabled, 0);
    EXPECT_TRUE(CorvaneBehaviour::CanHandleMessage(&behaviour, kOnLevelWasLoaded.messageID));
    EXPECT_FALSE(CorvaneBehaviour::CanHandleMessage(&behaviour, kOnWillRenderObject.messageID));
    // Calling by name also works while disabled, but no argument is supplied, so a method that
    // needs one makes the call return false.
    EXPECT_TRUE(behaviour.CallMethodByName("TakesNothing"));
    EXPECT_FALSE(behaviour.CallMethodByName("TakesInt"));
}

// The mask is built from the methods of the script class, so each class has its own: two bits for
// the first script, 0x202 together, and none for the other two.
TEST_F(ByNameTest, SupportedMessagesFollowTheMessageMethods)
{
    EXPECT_EQ(AttachScript(CollisionWithCollision::CorvaneStaticClass()).GetSupportedMessages(), 0x002u | 0x200u);
    // OnTriggerEnter sets no bit, and a refused OnCollisionEnter sets none either.
    EXPECT_EQ(AttachScript(CollisionWithInt::CorvaneStaticClass()).GetSupportedMessages(), 0u);
    // Lifecycle methods such as Awake, Start and Update, which this script has, add no bits to the
    // mask.
    EXPECT_EQ(AttachScript(RecordingScript::CorvaneStaticClass()).GetSupportedMessages(), 0u);
}
}
