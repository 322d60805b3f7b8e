#pragma once

#include "ScriptAPI/Objects/ScriptableObject.h"

#include <cstdint>

// A data asset whose rows are addressed by the values of an enumeration: row k belongs to the
// value k. Each kind of asset names its enumeration; the rows are that asset's records.
class EnumRowTable : public KestrumEngine::ScriptableObject
{
    CORVANE_CLASS(EnumRowTable, KestrumEngine::ScriptableObject)

public:
    virtual const corvane::Class& get_Enumeration() = 0;
    // The row of the member the text names (exactly, case-sensitive); a text that names no member
    // is a warning and null.
    corvane::Object* GetByName(corvane::String* name);
    // Row k; an index outside the rows raises the index exception.
    corvane::Object* GetByIndex(int32_t index);

    static constexpr char kUnknownNameBefore[] = "'";
    static constexpr char kUnknownNameAfter[] = "' names no row of the table";

    corvane::Array<corvane::Object*>* rows = nullptr;
};
