#pragma once

#include "BehaviourTestSupport.h"
#include "ObjectServiceTestScripts.h"
#include "Runtime/CoreServices/ScriptingRuntime/ScriptingTypes.h"

#include <string>
#include <vector>

// Behaviour tests over small hierarchies of game objects carrying the object-service test scripts.
class ObjectServiceTest : public BehaviourTest
{
protected:
    void SetUp() override;

    // A new game object, child of the parent when one is given; destroyed after the test.
    Kestrum::GameObject& MakeObject(const char* name, Kestrum::GameObject* parent = nullptr, bool active = true);
    // A behaviour running the class, added to the game object; through a script asset, or bound to
    // the class alone (as behaviours made at run time are) when asked.
    CorvaneBehaviour& AddScript(Kestrum::GameObject& gameObject, const corvane::Class& klass, bool withAsset = true);

    // "GameObject/Class" of a component's script object: the script class for a behaviour, else the
    // engine class; "null" for null.
    static std::string Describe(ScriptingObjectPtr component);
    // Describe of every element of a script array.
    static std::vector<std::string> DescribeArray(ScriptingObjectPtr array);
    static ScriptingObjectPtr TypeOf(const corvane::Class& klass);
};
