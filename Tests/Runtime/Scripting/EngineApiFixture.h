#pragma once

#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Networking/WWW.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"
#include "ScriptAPI/Objects/ScriptableObject.h"
#include "ScriptAPI/Physics/Collision.h"

#include <cstdint>

// Stand-ins for the classes of the engine's script API assembly "KestrumEngine.dll" that it does
// not define yet: every class and method the core class table looks up (the StackTraceUtility, UnhandledExceptionHandler and
// KestrumException rows come from "ScriptingTests.dll"), plus the twins of a few engine classes.
// ProceduralPropertyDescription sits apart in "KestrumEngineExtras.dll", so a manager that leaves it out
// sees an API missing a silent class.
namespace EngineApiFixture
{
corvane::Assembly& EngineAssembly();
corvane::Assembly& EngineExtrasAssembly();

// The base of the fixture classes that are not engine-object twins; its method stands for every
// method row.
class Plain : public corvane::Object
{
    CORVANE_CLASS(Plain, corvane::Object)
    static void Noop() {}
};

// The script API's own twins.
using Object = KestrumEngine::Object;
using Component = KestrumEngine::Component;
using Behaviour = KestrumEngine::Behaviour;
using CorvaneBehaviour = KestrumEngine::CorvaneBehaviour;
using ScriptableObject = KestrumEngine::ScriptableObject;
using GameObject = KestrumEngine::GameObject;
using Collision = KestrumEngine::Collision;
using WWW = KestrumEngine::WWW;

#define KS_FIXTURE_CLASS(Name, Base)                                                                                   \
    class Name : public Base                                                                                           \
    {                                                                                                                  \
        CORVANE_CLASS(Name, Base)                                                                                      \
    };

}
