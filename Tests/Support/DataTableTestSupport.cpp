/*
 * Starts the script runtime, then registers the internal calls on top of it, and copies out
 * recorded log messages in order.
 */
#include "Tests/Support/DataTableTestSupport.h"

#include "Runtime/Scripting/Bridge/ScriptingRuntimeStartup.h"

namespace kestrum::test
{
void DataTableTest::SetUp()
{
    CorvaneTest::SetUp();
    RegisterAllInternalCalls();
}

std::vector<std::string> DataTableTest::LoggedLines() const
{
    std::vector<std::string> lines;
    for (const auto& entry : m_Log.Entries())
        lines.push_back(entry.message);
    return lines;
}
}
