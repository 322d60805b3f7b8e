#include "Game/Model/Generics/WeightedTable.h"

#include "Game/Model/Creatures/Common/GameMath.h"
#include "Platform/Corvane/System/EnumServices.h"
#include "ScriptAPI/Logging/Debug.h"

#include <string>

WeightedRow* WeightedRow::New(corvane::String* name, float weight)
{
    auto* made = static_cast<WeightedRow*>(corvane::NewObject(corvane::ClassOf<WeightedRow>()));
    made->name = name;
    made->weight = weight;
    return made;
}

namespace WeightedTableParts
{
bool ParseMember(const corvane::Class& enumClass, corvane::String* name, int64_t& value)
{
    try
    {
        value = System::EnumServices::Parse(enumClass, name, false);
        return true;
    }
    catch (const corvane::ScriptThrow& thrown)
    {
        const corvane::Class& raised = thrown.GetException()->GetClass();
        const corvane::Class& argument = corvane::ClassOf<System::ArgumentException>();
        if (&raised != &argument && !raised.IsSubclassOf(argument, false))
            throw;
    }
    std::string message = kWarningStart;
    message += enumClass.GetFullName();
    message += kWarningMiddle;
    if (name != nullptr)
        message += name->ToUtf8();
    message += kWarningEnd;
    KestrumEngine::Debug::LogWarning(corvane::String::New(message.c_str()));
    return false;
}

int32_t PickIndex(corvane::Array<float>* weights)
{
    return GameMath::WeightedPick(weights);
}
}

CORVANE_DEFINE_CLASS(WeightedRow, GameAssembly, "", "WeightedRow", corvane::kClassPublic | corvane::kClassSerializable,
                     CORVANE_FIELD(name, corvane::kFieldPublic), CORVANE_FIELD(weight, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(WeightedRowTable, GameAssembly, "", "WeightedRowTable", corvane::kClassPublic,
                     CORVANE_FIELD(rows, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(WeightedTableDefinition, GameAssembly, "", "WeightedTable`1", corvane::kClassPublic,
                     corvane::GenericDefinition(1))
CORVANE_DEFINE_CLASS(WeightedTableEntryDefinition, GameAssembly, "", "WeightedTable`1/Entry", corvane::kClassPublic,
                     corvane::GenericDefinition(1))
