/*
 * Provides script classes that write down the messages they receive, so tests can compare
 * receivers, arguments and order. Hello and Tick both go through Record, which appends one line of
 * text to the list behind Calls(). Hello then runs the hook behind OnHello(), which lets a test
 * act in the middle of a message. List and hook are static and outlive a test, so a fixture has to
 * reset them.
 */
#include "ObjectServiceTestScripts.h"

#include "Platform/Corvane/String.h"
#include "Runtime/CoreServices/ScriptingRuntime/ScriptingUtility.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Scripting/Behaviours/CorvaneBehaviour.h"
#include "ScriptingTestClasses.h"

namespace ObjectServiceTestScripts
{
namespace
{
std::string Describe(corvane::Object* value)
{
    if (value == nullptr)
        return "null";
    if (value->GetClass().GetName() == std::string("String"))
        return static_cast<corvane::String*>(value)->ToUtf8();
    return value->GetClass().GetName();
}

void Record(corvane::Object* self, const char* method, const std::string& argument)
{
    auto* behaviour = static_cast<CorvaneBehaviour*>(ScriptingObjectGetCachedPtr(self));
    // A script object without a native behaviour, or a behaviour without a game object, is still
    // recorded, with "?" as the owner.
    Kestrum::GameObject* gameObject = behaviour != nullptr ? behaviour->GetGameObjectPtr() : nullptr;
    Calls().push_back(std::string(gameObject != nullptr ? gameObject->GetName() : "?") + "." +
                      self->GetClass().GetName() + "." + method + "(" + argument + ")");
}
}

std::vector<std::string>& Calls()
{
    static std::vector<std::string> calls;
    return calls;
}

std::function<void()>& OnHello()
{
    static std::function<void()> hook;
    return hook;
}

void Greeter::Hello(corvane::Object* value)
{
    Record(this, "Hello", Describe(value));
    if (std::function<void()> hook = std::move(OnHello()))
    {
        // A moved-from function has an unspecified value, so the hook is also set to null. Doing
        // this before the call keeps a Hello sent from inside the hook from running it again, and
        // lets the hook install a successor for the next Hello.
        OnHello() = nullptr;
        hook();
    }
}

void Greeter::Tick()
{
    Record(this, "Tick", "");
}
}

using namespace corvane;
using namespace ObjectServiceTestScripts;
using ScriptingTestClasses::ScriptingTestsAssembly;

CORVANE_DEFINE_INTERFACE(IGreeter, ScriptingTestsAssembly, "ObjectServiceTests", "IGreeter", kClassPublic)
CORVANE_DEFINE_CLASS(Greeter, ScriptingTestsAssembly, "ObjectServiceTests", "Greeter", kClassPublic,
                     Implements<IGreeter>(), CORVANE_METHOD(Hello), CORVANE_METHOD(Tick))
CORVANE_DEFINE_CLASS(LoudGreeter, ScriptingTestsAssembly, "ObjectServiceTests", "LoudGreeter", kClassPublic)
CORVANE_DEFINE_CLASS(Silent, ScriptingTestsAssembly, "ObjectServiceTests", "Silent", kClassPublic)
CORVANE_DEFINE_CLASS(ObjectServiceTestScripts::Camera, ScriptingTestsAssembly, "ObjectServiceTests", "Camera",
                     kClassPublic)
