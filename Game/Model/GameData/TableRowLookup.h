#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/Object.h"

#include <cstdint>

// What the game-data member tables share: the two kinds of indexed lookup and the weighted pick.
// The warning kind logs one warning (the table's own text, the index as a name of the table's id
// enumeration, the closing text every table shares) and gives null; the plain kind raises the
// script index exception.

namespace GameDataLookup
{
// The closing text of every table's index warning.
extern const char kIndexWarningClosing[];

// The number of rows; a missing array has none.
inline int32_t RowCount(corvane::ArrayBase* rows)
{
    return rows != nullptr ? rows->get_Length() : 0;
}

// One warning: the table's text, the index as a name of the id enumeration (its number when no
// name has that value), the shared closing text.
void LogIndexWarning(const char* tableText, const corvane::Class& idEnumeration, int64_t index);

// rows[index]; for an index outside the rows, the warning and null.
template<class Row>
Row* RowOrWarning(corvane::Array<Row*>* rows, int32_t index, const char* tableText, const corvane::Class& idEnumeration)
{
    if (index < 0 || index >= RowCount(rows))
    {
        LogIndexWarning(tableText, idEnumeration, index);
        return nullptr;
    }
    return rows->UncheckedAt(static_cast<size_t>(index));
}

// One warning for a name that is no member of the table's enumeration: the table's text, the name,
// the shared closing text.
void LogNameWarning(const char* tableText, corvane::String* name);

// The row of the enumeration member the name spells exactly (case counts); any other text is the
// name warning and null. A member whose value lies past the rows is the index warning and null.
template<class Row>
Row* RowByNameOrWarning(corvane::Array<Row*>* rows, corvane::String* name, const char* tableText,
                        const corvane::Class& idEnumeration);

// rows[index]; an index outside the rows raises the index exception, a missing array the
// null-reference exception, as reading the array in script code does.
template<class Row>
Row& RowOrRaise(corvane::Array<Row>* rows, int64_t index)
{
    if (rows == nullptr)
        corvane::Raise(nullptr);
    return (*rows)[index < 0 ? SIZE_MAX : static_cast<size_t>(index)];
}

// The value of the enumeration's member the text names, exactly (the runtime's case-sensitive
// parse, whose argument and overflow errors are caught); false for a text that is not one member
// name: another case, a number, a list of names, blanks around it, null.
bool ParseMemberName(const corvane::Class& enumeration, corvane::String* text, int64_t& value);

template<class Row>
Row* RowByNameOrWarning(corvane::Array<Row*>* rows, corvane::String* name, const char* tableText,
                        const corvane::Class& idEnumeration)
{
    int64_t value = 0;
    if (!ParseMemberName(idEnumeration, name, value))
    {
        LogNameWarning(tableText, name);
        return nullptr;
    }
    return RowOrWarning(rows, static_cast<int32_t>(value), tableText, idEnumeration);
}

// The source of the random values in 0..1 that the picks draw; the engine's generator unless a
// caller installs another (tests script it). Returns the previous source.
using RandomValueSource = float (*)();
RandomValueSource SetRandomValueSource(RandomValueSource source);
float NextRandomValue();

// Weighted pick over the weights: position 0 with no weights or at most one; otherwise the value
// times the weight sum is reduced by each weight in turn and the first position where it falls
// below 0 is chosen, the last position when it never does.
int32_t PickWeightedPosition(corvane::Array<float>* weights, float randomValue);
}
