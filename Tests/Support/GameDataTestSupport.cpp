/*
 * Feeds the game data's random picks from a queue the test fills, and turns a raised script
 * exception into its class name. The queue is file-level because the source is installed as a
 * plain function.
 */
#include "Tests/Support/GameDataTestSupport.h"

#include "Game/Model/GameData/TableRowLookup.h"
#include "Platform/Corvane/Exceptions.h"

#include <deque>

namespace kestrum::test
{
namespace
{
std::deque<float> s_RandomValues;
int s_RandomValuesDrawn = 0;

float NextScriptedValue()
{
    // Draws past the end of the queue count too: two scripted values and five draws give a count
    // of 5.
    ++s_RandomValuesDrawn;
    if (s_RandomValues.empty())
        return 0.0f;
    const float value = s_RandomValues.front();
    s_RandomValues.pop_front();
    return value;
}
}

void GameDataTest::TearDown()
{
    GameDataLookup::SetRandomValueSource(nullptr);
    s_RandomValues.clear();
    DataTableTest::TearDown();
}

void GameDataTest::ScriptRandomValues(std::vector<float> values)
{
    s_RandomValues.assign(values.begin(), values.end());
    s_RandomValuesDrawn = 0;
    GameDataLookup::SetRandomValueSource(&NextScriptedValue);
}

int GameDataTest::RandomValuesDrawn() const
{
    return s_RandomValuesDrawn;
}

std::string ScriptExceptionRaisedBy(void (*call)(void*), void* context)
{
    try
    {
        call(context);
    }
    catch (const corvane::ScriptThrow& thrown)
    {
        // Other C++ exceptions are not caught and pass through to the caller.
        return thrown.GetException() != nullptr ? thrown.GetException()->GetClass().GetName() : "(null exception)";
    }
    return "";
}
}
