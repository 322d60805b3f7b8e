/*
 * Supplies the script classes of the behaviour tests and the log that shows which of their methods
 * ran, in what order and where in the player loop. Most script methods just call Record, which
 * appends an event and then runs a hook a test may have set for that method, so a test can act
 * from inside a callback. The log and the hooks are shared by all scripts and last for the whole
 * process, so they have to be emptied between tests. The macro calls at the end register the
 * classes with the scripting runtime.
 */
#include "BehaviourTestScripts.h"

#include "Platform/Corvane/Exceptions.h"
#include "ScriptingTestClasses.h"
#include "Tests/Support/FakePlayerLoop.h"

#include <map>

using namespace corvane;
using ScriptingTestClasses::ScriptingTestsAssembly;

namespace BehaviourTestScripts
{
namespace
{
// Keyed by method name alone, so a hook fires for the first script of any class that records that
// method. Being a local static, the map is built on first use and does not depend on
// initialisation order across files.
std::map<std::string, std::function<void()>>& Hooks()
{
    static std::map<std::string, std::function<void()>> hooks;
    return hooks;
}
}

std::vector<std::string>& ScriptEvents()
{
    static std::vector<std::string> events;
    return events;
}

// Events read "who.what where", for example "AssetScript.Awake " followed by the loop position.
// The event is logged before the hook runs, so anything the hook causes comes after it.
void Record(const char* who, const char* what)
{
    ScriptEvents().push_back(std::string(who) + "." + what + " " + kestrum::test::FakePlayerLoop::Where());
    auto found = Hooks().find(what);
    if (found != Hooks().end())
    {
        // The hook is moved out and erased before it is called, so it runs once. It may set a new
        // hook for the same method, clear all hooks or cause the same method to be recorded again
        // without destroying itself or recursing.
        std::function<void()> hook = std::move(found->second);
        Hooks().erase(found);
        hook();
    }
}

std::vector<std::string> EventsOf(const std::string& who)
{
    std::vector<std::string> events;
    for (const std::string& event : ScriptEvents())
    {
        // The dot is part of the comparison, so a name that merely begins with who does not match.
        // The prefix is then cut off, leaving "Awake ..." of "AssetScript.Awake ...".
        if (event.compare(0, who.size() + 1, who + ".") == 0)
            events.push_back(event.substr(who.size() + 1));
    }
    return events;
}

void SetHook(const std::string& method, std::function<void()> hook)
{
    // Replaces a hook for the same method that has not run yet.
    Hooks()[method] = std::move(hook);
}

void ClearHooks()
{
    Hooks().clear();
}

void RecordingScript::Awake()
{
    // The name comes from the object's class, so a class that inherits these methods logs under
    // its own name.
    Record(GetClass().GetName(), "Awake");
}
void RecordingScript::OnEnable()
{
    Record(GetClass().GetName(), "OnEnable");
}
void RecordingScript::Start()
{
    Record(GetClass().GetName(), "Start");
}
void RecordingScript::Update()
{
    Record(GetClass().GetName(), "Update");
}
void RecordingScript::LateUpdate()
{
    Record(GetClass().GetName(), "LateUpdate");
}
void RecordingScript::FixedUpdate()
{
    Record(GetClass().GetName(), "FixedUpdate");
}
void RecordingScript::OnDisable()
{
    Record(GetClass().GetName(), "OnDisable");
}
void RecordingScript::OnDestroy()
{
    Record(GetClass().GetName(), "OnDestroy");
}

void ThrowingAwakeScript::Awake()
{
    Record(GetClass().GetName(), "Awake");
    // Raised after recording, so the log shows that Awake was entered even though it failed.
    RaiseException(CoreLibrary().GetImage(), "System", "InvalidOperationException", "Awake failed");
}

void AssetScript::Awake()
{
    Record("AssetScript", "Awake");
}
void AssetScript::OnEnable()
{
    Record("AssetScript", "OnEnable");
}
void AssetScript::OnDisable()
{
    Record("AssetScript", "OnDisable");
}
void AssetScript::OnDestroy()
{
    Record("AssetScript", "OnDestroy");
}

// Builds an enumerator that yields the given values in order; null values are allowed, and Named
// below yields two of them. The label takes the place of the class name in the log.
StepEnumerator* StepEnumerator::New(const char* label, std::initializer_list<corvane::Object*> values)
{
    auto* enumerator = static_cast<StepEnumerator*>(NewObject(CorvaneStaticClass()));
    enumerator->m_Label = String::New(label);
    enumerator->m_Values = Array<corvane::Object*>::New(static_cast<int64_t>(values.size()));
    size_t index = 0;
    for (corvane::Object* value : values)
        (*enumerator->m_Values)[index++] = value;
    return enumerator;
}

// Records before it checks for the end, so n values give n + 1 events: with two values, steps 0
// and 1 return true and step 2 returns false. A test can hook a single step by its name, such as
// "step 1".
bool StepEnumerator::MoveNext()
{
    const std::string step = "step " + std::to_string(m_Index);
    Record(m_Label->ToUtf8().c_str(), step.c_str());
    // The index stays put at the end, so a further call records the same step and returns false
    // again.
    if (static_cast<size_t>(m_Index) >= m_Values->GetLength())
        return false;
    m_Current = (*m_Values)[static_cast<size_t>(m_Index)];
    ++m_Index;
    return true;
}

corvane::Object* CoroutineScript::Start()
{
    Record("CoroutineScript", "Start");
    // The test chooses through s_MakeStart what Start returns; with none set, it returns null.
    return s_MakeStart ? s_MakeStart() : nullptr;
}

corvane::Object* CoroutineScript::Named()
{
    Record("CoroutineScript", "Named");
    return StepEnumerator::New("Named", {nullptr, nullptr});
}

void CoroutineScript::Update()
{
    Record("CoroutineScript", "Update");
}

namespace
{
// The kind in front tells which method received the value. std::to_string writes six decimals, so
// 1.5 passed to TakesDouble becomes "double 1.500000".
std::string Describe(const char* kind, const std::string& value)
{
    return std::string(kind) + " " + value;
}
}

void ByNameScript::TakesDouble(double value)
{
    s_Received = Describe("double", std::to_string(value));
}
void ByNameScript::TakesInt(int32_t value)
{
    s_Received = Describe("int", std::to_string(value));
}
void ByNameScript::TakesFloat(float value)
{
    s_Received = Describe("float", std::to_string(value));
}
void ByNameScript::TakesString(String* value)
{
    s_Received = Describe("string", value != nullptr ? value->ToUtf8() : "null");
}
void ByNameScript::TakesObject(corvane::Object* value)
{
    s_Received = Describe("object", value != nullptr ? value->GetClass().GetName() : "null");
}
void ByNameScript::TakesNothing()
{
    s_Received = "nothing";
}
void ByNameScript::OnTransformParentChanged()
{
    Record("ByNameScript", "OnTransformParentChanged");
}
void ByNameScript::OnLevelWasLoaded(int32_t level)
{
    // The level is part of the recorded name, so a hook has to be set for "OnLevelWasLoaded 3",
    // not for the bare method name.
    Record("ByNameScript", ("OnLevelWasLoaded " + std::to_string(level)).c_str());
}
}

using namespace BehaviourTestScripts;

// Type gives both the C++ class and, as text, its registered name, so the two cannot drift apart.
// __VA_OPT__ drops the comma for a class without members, such as NotAScript. The flags are fixed
// to kClassPublic, which is why AbstractScript, needing kClassAbstract too, is defined without
// this macro.
#define KS_SCRIPT(Type, ...)                                                                                           \
    CORVANE_DEFINE_CLASS(BehaviourTestScripts::Type, ScriptingTestsAssembly, "BehaviourTests", #Type,                  \
                         kClassPublic __VA_OPT__(, ) __VA_ARGS__)

KS_SCRIPT(RecordingScript, CORVANE_METHOD(Awake), CORVANE_METHOD(OnEnable), CORVANE_METHOD(Start),
          CORVANE_METHOD(Update), CORVANE_METHOD(LateUpdate), CORVANE_METHOD(FixedUpdate), CORVANE_METHOD(OnDisable),
          CORVANE_METHOD(OnDestroy))
KS_SCRIPT(ThrowingAwakeScript, CORVANE_METHOD(Awake))
KS_SCRIPT(AssetScript, CORVANE_METHOD(Awake), CORVANE_METHOD(OnEnable), CORVANE_METHOD(OnDisable),
          CORVANE_METHOD(OnDestroy))
KS_SCRIPT(StepEnumerator, Implements<System::Collections::IEnumerator>(), CORVANE_FIELD(m_Label, kFieldPrivate),
          CORVANE_FIELD(m_Values, kFieldPrivate), CORVANE_FIELD(m_Current, kFieldPrivate),
          CORVANE_FIELD(m_Index, kFieldPrivate), CORVANE_METHOD(MoveNext), CORVANE_METHOD(get_Current),
          CORVANE_METHOD(Reset))
KS_SCRIPT(CoroutineScript, EnumeratorMethod<&Self::Start>("Start"), EnumeratorMethod<&Self::Named>("Named"),
          CORVANE_METHOD(Update))
KS_SCRIPT(UpdateWithParameter, CORVANE_METHOD(Update))
KS_SCRIPT(AwakeCoroutine, EnumeratorMethod<&Self::Awake>("Awake"))
KS_SCRIPT(StaticUpdate, CORVANE_METHOD(Update))
KS_SCRIPT(BaseWithEnable, CORVANE_METHOD(OnEnable))
KS_SCRIPT(DerivedHidingEnable, CORVANE_METHOD(OnEnable))
CORVANE_DEFINE_CLASS(BehaviourTestScripts::AbstractScript, ScriptingTestsAssembly, "BehaviourTests", "AbstractScript",
                     kClassPublic | kClassAbstract)
KS_SCRIPT(GenericScript, GenericDefinition())
KS_SCRIPT(NotAScript)
KS_SCRIPT(CollisionWithInt, CORVANE_METHOD(OnCollisionEnter), CORVANE_METHOD(OnTriggerEnter))
KS_SCRIPT(CollisionWithCollision, CORVANE_METHOD(OnCollisionEnter), CORVANE_METHOD(OnTriggerStay))
KS_SCRIPT(ByNameScript, CORVANE_METHOD(TakesDouble), CORVANE_METHOD(TakesInt), CORVANE_METHOD(TakesFloat),
          CORVANE_METHOD(TakesString), CORVANE_METHOD(TakesObject), CORVANE_METHOD(TakesNothing),
          CORVANE_METHOD(TakesTwo), CORVANE_METHOD(OnTransformParentChanged), CORVANE_METHOD(OnLevelWasLoaded))
KS_SCRIPT(SavedFieldsScript, CORVANE_FIELD(count, kFieldPublic), CORVANE_FIELD(title, kFieldPublic),
          CORVANE_FIELD(weights, kFieldPublic))
KS_SCRIPT(Clash126a5, CORVANE_METHOD(Update))
KS_SCRIPT(Clash311b6, CORVANE_METHOD(FixedUpdate))
