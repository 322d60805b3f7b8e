/*
 * Reports the results of self-checks to the log and holds the attributes that describe a check,
 * along with two small checks that run as scene behaviours. Assert leads to Fail when its
 * condition is false, and the forms taking an object go through LogWithContext, which asks
 * FindRoot for the name to add. A report is only a log line: nothing is thrown and the caller
 * carries on. The attributes are made by their static New functions, which create the object
 * through its class record and then fill its fields.
 */
#include "Game/Views/PlatformServices/SelfCheck.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/SaveData/StoreRegistry.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Backend/BackendSessionState.h"
#include "Platform/Corvane/ClassOf.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Convert.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"

#include <string>

namespace
{
using KestrumEngine::GameObject;

// Null becomes empty text, so the callers can join and compare without testing for it. The scene
// matches below therefore treat a null path like an empty one.
std::string CheckUtf8(corvane::String* text)
{
    return text != nullptr ? text->ToUtf8() : std::string();
}

corvane::String* CheckText(const std::string& text)
{
    return corvane::String::New(text.c_str());
}

// Creates the object through its class record, with the fields left for the calling New function
// to fill.
template<class T>
T* NewAttribute()
{
    return static_cast<T*>(corvane::NewObject(corvane::ClassOf<T>()));
}

// The scene path's file name without its extension.
std::string SceneFileStem(const std::string& path)
{
    // The folders go first, so a dot in a folder name cannot be taken for the extension:
    // "v1.2/Main" gives "Main". After that the last dot counts, and "Scenes/Boss.v2.scene" gives
    // "Boss.v2". Only a forward slash separates folders.
    const size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}
}

void SelfCheck::Pass()
{
    KestrumEngine::Debug::Log(corvane::String::New(kPassText));
}

void SelfCheck::Pass(GameObject* object)
{
    LogWithContext(object, corvane::String::New(kPassText));
}

void SelfCheck::Fail()
{
    KestrumEngine::Debug::Log(corvane::String::New(kFailText));
}

// The fixed failure line comes first and the reason follows as a line of its own; a null or empty
// reason adds no second line.
void SelfCheck::Fail(corvane::String* reason)
{
    Fail();
    if (!corvane::String::IsNullOrEmpty(reason))
        KestrumEngine::Debug::Log(reason);
}

void SelfCheck::Fail(GameObject* object, corvane::String* reason)
{
    LogWithContext(object, corvane::String::New(kFailText));
    if (!corvane::String::IsNullOrEmpty(reason))
        LogWithContext(object, reason);
}

void SelfCheck::Assert(bool condition)
{
    Assert(condition, corvane::String::New(""));
}

// A true condition logs nothing at all, so a check that wants a success line has to call Pass
// itself. A false one logs the failure and returns normally, and the code after the assertion
// still runs.
void SelfCheck::Assert(bool condition, corvane::String* message)
{
    if (!condition)
        Fail(message);
}

void SelfCheck::Assert(GameObject* object, bool condition)
{
    Assert(object, condition, corvane::String::New(""));
}

void SelfCheck::Assert(GameObject* object, bool condition, corvane::String* message)
{
    if (!condition)
        Fail(object, message);
}

// Climbs from the object towards the scene's root. With Stage/Check/Button and the component on
// Check, Button gives Check; Check itself gives Check too, since the search starts at the object.
GameObject* SelfCheck::FindRoot(GameObject* object)
{
    GameObject* current = object;
    while (KestrumEngine::Object::op_Implicit(current))
    {
        // The parent is tested before the component, so an object without a parent ends the search
        // even if it carries the component. The result is then the object first asked about, not
        // the topmost one reached.
        KestrumEngine::Transform* parent = current->get_transform()->get_parent();
        if (!KestrumEngine::Object::op_Implicit(parent))
            return object;
        if (KestrumEngine::Object::op_Implicit(current->GetComponent(corvane::String::New(kRootComponent))))
            return current;
        current = parent->get_gameObject();
    }
    // Reached when the object, or a parent's object on the way up, does not convert to true. The
    // argument is handed back as it came, so callers must test it, as LogWithContext does.
    return object;
}

void SelfCheck::LogWithContext(GameObject* object, corvane::String* text)
{
    GameObject* root = FindRoot(object);
    const std::string rootName = KestrumEngine::Object::op_Implicit(root) ? CheckUtf8(root->get_name()) : "";
    // The name in the text is the root's, while the object attached to the line is the one
    // reported on. Pass for Button under the root Check logs "SelfCheck: passed (in Check)" with
    // Button attached.
    KestrumEngine::Debug::Log(CheckText(CheckUtf8(text) + kContextBefore + rootName + kContextAfter), object);
}

SelfCheckSceneAttribute* SelfCheckSceneAttribute::New(corvane::String* name)
{
    auto* attribute = NewAttribute<SelfCheckSceneAttribute>();
    std::string text = CheckUtf8(name);
    const std::string suffix = kSceneSuffix;
    // The size test comes first because the subtraction is unsigned and would wrap for a name
    // shorter than the suffix. "Main.scene" has 10 characters and the suffix 6, so the text is cut
    // at 4 and "Main" stays. The comparison is case-sensitive, and any folders in the name are
    // kept.
    if (text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0)
        text.erase(text.size() - suffix.size());
    attribute->sceneName = CheckText(text);
    return attribute;
}

bool SelfCheckSceneAttribute::Match(corvane::String* scenePath)
{
    return SceneFileStem(CheckUtf8(scenePath)) == CheckUtf8(sceneName);
}

// Borrows the base class's New for its suffix handling and keeps just the resulting name. The
// object returned has to be of this class, or a call to Match would not reach the override.
SelfCheckScenePathAttribute* SelfCheckScenePathAttribute::New(corvane::String* name)
{
    auto* attribute = NewAttribute<SelfCheckScenePathAttribute>();
    attribute->sceneName = SelfCheckSceneAttribute::New(name)->sceneName;
    return attribute;
}

bool SelfCheckScenePathAttribute::Match(corvane::String* scenePath)
{
    // The qualified call runs the base version directly; an unqualified one would come back to
    // this override without end.
    return SelfCheckSceneAttribute::Match(scenePath) || CheckUtf8(scenePath) == CheckUtf8(sceneName);
}

// Stands for success 0 with no error types. The list is an empty array and not null, so readers
// can walk it without a test.
SelfCheckExpectationAttribute* SelfCheckExpectationAttribute::New()
{
    return New(0, corvane::Array<corvane::String*>::New(0));
}

SelfCheckExpectationAttribute* SelfCheckExpectationAttribute::New(int32_t succeed)
{
    return New(succeed, corvane::Array<corvane::String*>::New(0));
}

// The form the others end in. It keeps the array it is given, without copying it, and a null
// passed here stays null.
SelfCheckExpectationAttribute* SelfCheckExpectationAttribute::New(int32_t succeed,
                                                                  corvane::Array<corvane::String*>* errorTypes)
{
    auto* attribute = NewAttribute<SelfCheckExpectationAttribute>();
    attribute->succeed = succeed;
    attribute->errorTypes = errorTypes;
    return attribute;
}

SelfCheckExpectationAttribute* SelfCheckExpectationAttribute::New(corvane::Array<corvane::String*>* errorTypes)
{
    return New(0, errorTypes);
}

SelfCheckPlatformsAttribute* SelfCheckPlatformsAttribute::New(int32_t mode, corvane::Array<corvane::String*>* names)
{
    auto* attribute = NewAttribute<SelfCheckPlatformsAttribute>();
    attribute->mode = mode;
    // A null list, which is also the default argument, is replaced by an empty array, so platforms
    // is set on every attribute made here.
    attribute->platforms = names != nullptr ? names : corvane::Array<corvane::String*>::New(0);
    return attribute;
}

SelfCheckPlatformsAttribute* SelfCheckPlatformsAttribute::FromPlatforms(corvane::Array<int32_t>* platforms)
{
    auto* names = corvane::Array<corvane::String*>::New(static_cast<int64_t>(platforms->GetLength()));
    for (size_t i = 0; i < platforms->GetLength(); ++i)
        (*names)[i] = CheckText(std::to_string((*platforms)[i]));
    return New(0, names);
}

// Each source is turned into text once, at construction, and keeps its position. The array itself
// must not be null, since its length is read straight away.
SelfCheckTextsAttribute* SelfCheckTextsAttribute::New(corvane::Array<corvane::Object*>* sources)
{
    auto* attribute = NewAttribute<SelfCheckTextsAttribute>();
    attribute->texts = corvane::Array<corvane::String*>::New(static_cast<int64_t>(sources->GetLength()));
    for (size_t i = 0; i < sources->GetLength(); ++i)
        (*attribute->texts)[i] = System::Convert::ToString((*sources)[i]);
    return attribute;
}

SelfCheckDurationAttribute* SelfCheckDurationAttribute::New(float seconds)
{
    auto* attribute = NewAttribute<SelfCheckDurationAttribute>();
    attribute->seconds = seconds;
    return attribute;
}

void ExceptionSelfCheck::Start()
{
    try
    {
        corvane::Object* missing = nullptr;
        // Required is given a null on purpose, to raise the error that the handler below reports.
        corvane::Required(missing);
    }
    catch (const corvane::ScriptThrow& thrown)
    {
        GameLog::LogException(corvane::String::New(kContext), thrown.GetException());
    }
    // Comes after the handler, so the success line follows the report. An exception of another
    // type would leave Start before reaching it.
    SelfCheck::Pass();
}

void MemoryStoresSelfCheck::Start()
{
    GameLog::Info(corvane::String::New(kStarting));
    BackendSessionState::Reset();
    StoreRegistry::RegisterDictionaryBackends();
}

// Abstract and sealed together describe a class of static members, which can be neither created
// nor derived from. SelfCheckRoot must keep the same name as kRootComponent, because FindRoot
// looks the component up by that text.
CORVANE_DEFINE_CLASS(SelfCheck, GameAssembly, "", "SelfCheck",
                     corvane::kClassPublic | corvane::kClassAbstract | corvane::kClassSealed, CORVANE_METHOD(FindRoot),
                     CORVANE_METHOD(LogWithContext))
CORVANE_DEFINE_CLASS(SelfCheckRoot, GameAssembly, "", "SelfCheckRoot", corvane::kClassPublic)
CORVANE_DEFINE_CLASS(SelfCheckSceneAttribute, GameAssembly, "", "SelfCheckSceneAttribute", corvane::kClassPublic,
                     CORVANE_FIELD(sceneName, corvane::kFieldPublic), CORVANE_METHOD(Match))
CORVANE_DEFINE_CLASS(SelfCheckScenePathAttribute, GameAssembly, "", "SelfCheckScenePathAttribute",
                     corvane::kClassPublic)
CORVANE_DEFINE_CLASS(SelfCheckExpectationAttribute, GameAssembly, "", "SelfCheckExpectationAttribute",
                     corvane::kClassPublic, CORVANE_FIELD(succeed, corvane::kFieldPublic),
                     CORVANE_FIELD(errorTypes, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(SelfCheckPlatformsAttribute, GameAssembly, "", "SelfCheckPlatformsAttribute",
                     corvane::kClassPublic, CORVANE_FIELD(mode, corvane::kFieldPublic),
                     CORVANE_FIELD(platforms, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(SelfCheckTextsAttribute, GameAssembly, "", "SelfCheckTextsAttribute", corvane::kClassPublic,
                     CORVANE_FIELD(texts, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(SelfCheckDurationAttribute, GameAssembly, "", "SelfCheckDurationAttribute", corvane::kClassPublic,
                     CORVANE_FIELD(seconds, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(SelfCheckIgnoredAttribute, GameAssembly, "", "SelfCheckIgnoredAttribute", corvane::kClassPublic)
CORVANE_DEFINE_CLASS(SelfCheckDynamicAttribute, GameAssembly, "", "SelfCheckDynamicAttribute", corvane::kClassPublic)
CORVANE_DEFINE_CLASS(SelfCheckFieldAttribute, GameAssembly, "", "SelfCheckFieldAttribute", corvane::kClassPublic)
CORVANE_DEFINE_CLASS(ExceptionSelfCheck, GameAssembly, "", "ExceptionSelfCheck", corvane::kClassPublic,
                     CORVANE_METHOD(Start))
CORVANE_DEFINE_CLASS(MemoryStoresSelfCheck, GameAssembly, "", "MemoryStoresSelfCheck", corvane::kClassPublic,
                     CORVANE_METHOD(Start))
