#pragma once

#include "RecordingCommandKind.h"
#include "Runtime/Scripting/FieldSerialization/ScriptFieldCommandBuilder.h"
#include "Tests/Runtime/Scripting/ScriptManagerTestSupport.h"
#include "Tests/Support/RuntimeTestSupport.h"

// A script manager with the engine API fixture and the field fixture's assembly loaded, the list
// builder installed and the console captured.
class FieldSerializationTest : public ScriptManagerTest
{
protected:
    void SetUp() override;

    // The class's list of the kind, built as a class's cache builds it.
    static ScriptFieldCommandList Build(ScriptingClassPtr klass, uint16_t kindCode);
    // The records' field names ("" for callback records), in list order.
    static std::vector<std::string> Names(const ScriptFieldCommandList& list);

    kestrum::test::ConsoleCapture m_Console;
};
