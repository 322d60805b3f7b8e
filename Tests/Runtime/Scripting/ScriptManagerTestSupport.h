#pragma once

#include "Runtime/Scripting/Scripts/CorvaneManager.h"
#include "Tests/Support/CorvaneTestSupport.h"

#include <initializer_list>

// Tests over a loaded script manager: the runtime started, the object model up, and a manager in
// slot 5 loaded with the given assembly names; the manager and the core table go at the end.
class ScriptManagerTest : public kestrum::test::CorvaneTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A new manager (replacing the previous one) with these names, awake.
    CorvaneManager& LoadManager(std::initializer_list<const char*> assemblyNames);
    // The engine API fixture with its extras and the scripting tests' assembly.
    CorvaneManager& LoadFullManager()
    {
        return LoadManager({"KestrumEngine.dll", "ScriptingTests.dll", "KestrumEngineExtras.dll"});
    }
    void DestroyManager();

    CorvaneManager* m_Manager = nullptr;
};

// Takes the script API's unhandled-exception catcher, which awaking a manager subscribes, off the
// domain's event again: on the main thread it ends the process, which a test program must outlive.
void RemoveUnhandledExceptionCatcher();
