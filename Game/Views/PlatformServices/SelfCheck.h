#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/BaseTypes.h"
#include "Platform/Corvane/System/GenericDictionary.h"
#include "ScriptAPI/Attributes/InspectorAttributes.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace KestrumEngine
{
class GameObject;
}

// Pass and fail reports of the game's self-check scenes. The context forms name the self-check
// root of the object in the line: the nearest ancestor carrying the kRootComponent behaviour,
// below the scene's root object, else the object itself.
class SelfCheck : public corvane::Object
{
    CORVANE_CLASS(SelfCheck, corvane::Object)

    static void Pass();
    static void Pass(KestrumEngine::GameObject* object);
    static void Fail();
    static void Fail(corvane::String* reason);
    static void Fail(KestrumEngine::GameObject* object, corvane::String* reason);
    static void Assert(bool condition);
    static void Assert(bool condition, corvane::String* message);
    static void Assert(KestrumEngine::GameObject* object, bool condition);
    static void Assert(KestrumEngine::GameObject* object, bool condition, corvane::String* message);
    // The text, the root's name and the object as the line's context.
    static void LogWithContext(KestrumEngine::GameObject* object, corvane::String* text);
    static KestrumEngine::GameObject* FindRoot(KestrumEngine::GameObject* object);

    static constexpr char kPassText[] = "SelfCheck: passed";
    static constexpr char kFailText[] = "SelfCheck: failed";
    static constexpr char kRootComponent[] = "SelfCheckRoot";
    static constexpr char kContextBefore[] = " (in ";
    static constexpr char kContextAfter[] = ")";
};

// Marks the root object of one self-check.
class SelfCheckRoot : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(SelfCheckRoot, KestrumEngine::CorvaneBehaviour)
};

// The scene a self-check runs in; the scene file's extension is cut off the name.
class SelfCheckSceneAttribute : public System::Attribute
{
    CORVANE_CLASS(SelfCheckSceneAttribute, System::Attribute)
    static SelfCheckSceneAttribute* New(corvane::String* name);
    // The path's file name without its extension is the scene's name.
    virtual bool Match(corvane::String* scenePath);
    static constexpr char kSceneSuffix[] = ".scene";
    corvane::String* sceneName = nullptr;
};

// The same, also matching a path equal to the whole name.
class SelfCheckScenePathAttribute : public SelfCheckSceneAttribute
{
    CORVANE_CLASS(SelfCheckScenePathAttribute, SelfCheckSceneAttribute)
    static SelfCheckScenePathAttribute* New(corvane::String* name);
    bool Match(corvane::String* scenePath) override;
};

// What a self-check expects: success (0 or 1) and the error types it may raise.
class SelfCheckExpectationAttribute : public System::Attribute
{
    CORVANE_CLASS(SelfCheckExpectationAttribute, System::Attribute)
    static SelfCheckExpectationAttribute* New();
    static SelfCheckExpectationAttribute* New(int32_t succeed);
    static SelfCheckExpectationAttribute* New(int32_t succeed, corvane::Array<corvane::String*>* errorTypes);
    static SelfCheckExpectationAttribute* New(corvane::Array<corvane::String*>* errorTypes);
    int32_t succeed = 0;
    corvane::Array<corvane::String*>* errorTypes = nullptr;
};

// The platforms a self-check runs on (by name) and how the list is taken.
class SelfCheckPlatformsAttribute : public System::Attribute
{
    CORVANE_CLASS(SelfCheckPlatformsAttribute, System::Attribute)
    static SelfCheckPlatformsAttribute* New(int32_t mode = 0, corvane::Array<corvane::String*>* names = nullptr);
    // Mode 0, each platform's member name of the engine's platform enumeration.
    static SelfCheckPlatformsAttribute* FromPlatforms(corvane::Array<int32_t>* platforms);
    int32_t mode = 0;
    corvane::Array<corvane::String*>* platforms = nullptr;
};

// Texts taken from objects by their text form.
class SelfCheckTextsAttribute : public System::Attribute
{
    CORVANE_CLASS(SelfCheckTextsAttribute, System::Attribute)
    static SelfCheckTextsAttribute* New(corvane::Array<corvane::Object*>* sources);
    corvane::Array<corvane::String*>* texts = nullptr;
};

// How long a self-check may run.
class SelfCheckDurationAttribute : public System::Attribute
{
    CORVANE_CLASS(SelfCheckDurationAttribute, System::Attribute)
    static SelfCheckDurationAttribute* New(float seconds);
    float seconds = 0;
};

class SelfCheckIgnoredAttribute : public System::Attribute
{
    CORVANE_CLASS(SelfCheckIgnoredAttribute, System::Attribute)
};

class SelfCheckDynamicAttribute : public System::Attribute
{
    CORVANE_CLASS(SelfCheckDynamicAttribute, System::Attribute)
};

// Marks a serialised field that only self-checks read.
class SelfCheckFieldAttribute : public KestrumEngine::FieldInspectorAttribute
{
    CORVANE_CLASS(SelfCheckFieldAttribute, KestrumEngine::FieldInspectorAttribute)
};

// Proves that exception reports work: provokes a null reference, reports it, then passes.
class ExceptionSelfCheck : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(ExceptionSelfCheck, KestrumEngine::CorvaneBehaviour)
    void Start();
    static constexpr char kContext[] = "ExceptionSelfCheck: the provoked error";
};

// Runs the backend's stores in memory: on start the session state is reset and the settings and
// game stores get their in-memory back ends (added to a registered store, else a new store).
class MemoryStoresSelfCheck : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(MemoryStoresSelfCheck, KestrumEngine::CorvaneBehaviour)
    void Start();
    static constexpr char kStarting[] = "MemoryStoresSelfCheck: the stores run in memory";
};
