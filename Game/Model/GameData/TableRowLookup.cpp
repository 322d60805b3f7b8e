/*
 * Supplies the shared, non-template parts of the table lookups: warning texts, strict parsing of
 * enumeration names, and weighted random picks. The row lookups in the header call the parser and
 * the warnings. Random values come through one replaceable function pointer, while the pick itself
 * takes its value as an argument and so gives the same result for the same input.
 */
#include "Game/Model/GameData/TableRowLookup.h"

#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/EnumServices.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Services/Random.h"

#include <string>

namespace GameDataLookup
{
const char kIndexWarningClosing[] = " is not in the game data.";

namespace
{
RandomValueSource s_RandomValueSource = &KestrumEngine::Random::get_value;
}

void LogIndexWarning(const char* tableText, const corvane::Class& idEnumeration, int64_t index)
{
    const std::string text =
        std::string(tableText) + System::EnumServices::Format(idEnumeration, index) + kIndexWarningClosing;
    KestrumEngine::Debug::LogWarning(corvane::String::New(text.c_str()));
}

void LogNameWarning(const char* tableText, corvane::String* name)
{
    // A null name is written as empty text, so the warning itself cannot fail on it.
    const std::string text =
        std::string(tableText) + (name != nullptr ? name->ToUtf8() : std::string()) + kIndexWarningClosing;
    KestrumEngine::Debug::LogWarning(corvane::String::New(text.c_str()));
}

namespace
{
template<class E>
bool IsA(const corvane::ScriptThrow& thrown)
{
    const corvane::Class& raised = thrown.GetException()->GetClass();
    // Derived exceptions count as well, so an argument-null error is handled as an argument error.
    return &raised == &corvane::ClassOf<E>() || raised.IsSubclassOf(corvane::ClassOf<E>(), false);
}
}

bool ParseMemberName(const corvane::Class& enumeration, corvane::String* text, int64_t& value)
{
    int64_t parsed = 0;
    try
    {
        parsed = System::EnumServices::Parse(enumeration, text, false);
    }
    catch (const corvane::ScriptThrow& thrown)
    {
        // An unknown name raises the argument error; a long number in damaged data the overflow
        // error, which must not end a load either.
        if (!IsA<System::ArgumentException>(thrown) && !IsA<System::OverflowException>(thrown))
            throw;
        // The caller's value is left untouched on failure.
        return false;
    }
    // The parse takes numbers and lists of names too; a member name is only ever one name.
    if (!System::EnumServices::ToString(enumeration, parsed)->Equals(text))
        return false;
    value = parsed;
    return true;
}

RandomValueSource SetRandomValueSource(RandomValueSource source)
{
    const RandomValueSource previous = s_RandomValueSource;
    // Null restores the engine's generator, so NextRandomValue always has a function to call.
    s_RandomValueSource = source != nullptr ? source : &KestrumEngine::Random::get_value;
    return previous;
}

float NextRandomValue()
{
    return s_RandomValueSource();
}

int32_t PickWeightedPosition(corvane::Array<float>* weights, float randomValue)
{
    const int32_t count = RowCount(weights);
    // Also keeps a missing array away from the loop below, which dereferences it.
    if (count <= 1)
        return 0;
    float sum = 0.0f;
    for (float weight : *weights)
        sum += weight;
    // With weights 1, 2, 1 and a value of 0.5 the remainder starts at 2, falls to 1, then to -1,
    // so position 1 is picked.
    float remainder = randomValue * sum;
    for (int32_t position = 0; position < count; ++position)
    {
        remainder -= weights->UncheckedAt(static_cast<size_t>(position));
        // The test is strict so that a zero weight is passed over: weights 0, 3 with value 0 pick
        // position 1.
        if (remainder < 0.0f)
            return position;
    }
    // Reached when the value is 1, which leaves the remainder at about 0, or when all weights are
    // 0.
    return count - 1;
}
}
