/*
 * Starts the script manager with the engine and test assemblies, and turns a class into a command
 * list and its field names for checking.
 */
#include "FieldSerializationTest.h"

#include "Runtime/Scripting/ClassTables/CoreScriptingClasses.h"
#include "Runtime/Scripting/FieldSerialization/ScriptFieldCommandRunner.h"

void FieldSerializationTest::SetUp()
{
    ScriptManagerTest::SetUp();
    LoadManager({"KestrumEngine.dll", "FieldSerializationTests.dll"});
    InstallScriptFieldCommandListBuilder();
    // Comes last, so messages from loading are not counted as a test's own.
    m_Console.Clear();
}

ScriptFieldCommandList FieldSerializationTest::Build(ScriptingClassPtr klass, uint16_t kindCode)
{
    ScriptFieldCommandList list;
    BuildScriptFieldCommands({klass, GetCoreScriptingClasses(), 0, kindCode}, list, false);
    return list;
}

std::vector<std::string> FieldSerializationTest::Names(const ScriptFieldCommandList& list)
{
    std::vector<std::string> names;
    // A std::string cannot be built from a null pointer, hence the substitute.
    for (const ScriptFieldCommand& record : list)
        names.push_back(record.description.name != nullptr ? record.description.name : "");
    return names;
}
