/*
 * Sends one object warning under several settings of the shared logger and checks what reaches the
 * log. Each case sets the switches, starts a recorder, warns, and then compares the number of
 * entries, their text and the instance ID they carry.
 */
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Logging/Logger.h"
#include "ScriptAPI/Objects/Object.h"
#include "ScriptAPI/Objects/ObjectWarnings.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using ObjectWarningTest = kestrum::test::ScriptMathTest;

// The log installs itself as the objects' warning sink, so an object's warning obeys the shared
// logger's switches like any script warning and names the object it is about.
TEST_F(ObjectWarningTest, AnObjectsWarningGoesThroughTheSharedLoggerWithTheObjectAsContext)
{
    struct Case
    {
        const char* what;
        bool enabled;
        KestrumEngine::LogType filterLevel;
        int entries;
    };
    // The filter names the least severe type that passes, so Error holds a warning back. The
    // disabled case uses a filter that would let it through, which leaves the switch as the only
    // reason for its 0.
    const Case cases[] = {
        {"passing warnings", true, KestrumEngine::LogType::Warning, 1},
        {"passing errors only", true, KestrumEngine::LogType::Error, 0},
        {"disabled", false, KestrumEngine::LogType::Log, 0},
    };
    KestrumEngine::Logger* logger = KestrumEngine::Debug::get_logger();
    // The logger is shared with other tests, so both settings are saved here and put back at the
    // end.
    const bool enabled = logger->enabled;
    const KestrumEngine::LogType filterLevel = logger->filterLevel;
    auto* context = static_cast<KestrumEngine::Object*>(corvane::NewObject(corvane::ClassOf<KestrumEngine::Object>()));
    context->m_InstanceID = 41;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        logger->enabled = c.enabled;
        logger->filterLevel = c.filterLevel;
        // Created anew for each case, so entries from the one before are not counted.
        kestrum::test::LogEntryRecorder recorder;
        KestrumEngine::LogObjectWarning(corvane::String::New("an object warns"), context);
        const auto entries = recorder.Entries();
        ASSERT_EQ(static_cast<int>(entries.size()), c.entries);
        for (const auto& entry : entries)
        {
            EXPECT_EQ(entry.message, "an object warns");
            EXPECT_EQ(entry.instanceID, 41);
        }
    }
    logger->enabled = enabled;
    logger->filterLevel = filterLevel;
}
}
