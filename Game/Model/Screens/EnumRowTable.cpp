/*
 * Looks up rows by enumeration value, with the lookup by name reduced to the one by index after
 * the name is parsed against the subclass's enumeration.
 */
#include "Game/Model/Screens/EnumRowTable.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/GameData/TableRowLookup.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Logging/Debug.h"

#include <string>

corvane::Object* EnumRowTable::GetByName(corvane::String* name)
{
    int64_t value = 0;
    // Only an unknown name gives null. A known name whose value lies outside the rows raises the
    // index exception from GetByIndex, so callers must expect both outcomes.
    if (GameDataLookup::ParseMemberName(get_Enumeration(), name, value))
        return GetByIndex(static_cast<int32_t>(value));
    const std::string text =
        kUnknownNameBefore + (name != nullptr ? name->ToUtf8() : std::string()) + kUnknownNameAfter;
    KestrumEngine::Debug::LogWarning(corvane::String::New(text.c_str()));
    return nullptr;
}

corvane::Object* EnumRowTable::GetByIndex(int32_t index)
{
    return GameDataLookup::RowOrRaise(rows, index);
}

CORVANE_DEFINE_CLASS(EnumRowTable, GameAssembly, "", "EnumRowTable", corvane::kClassPublic | corvane::kClassAbstract,
                     CORVANE_FIELD(rows, corvane::kFieldPublic), CORVANE_METHOD(GetByName), CORVANE_METHOD(GetByIndex))
