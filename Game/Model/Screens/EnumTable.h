#pragma once

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/System/EnumServices.h"
#include "Platform/Corvane/System/GenericDictionary.h"
#include "ScriptAPI/Objects/ScriptableObject.h"

class EnumTableDefinition : public corvane::Object
{
    CORVANE_CLASS(EnumTableDefinition, corvane::Object)
};

// The warnings of every enum table.
namespace EnumTableTexts
{
inline constexpr char kNoRowBefore[] = "The table has no row for ";
inline constexpr char kNoRowAfter[] = "; none is given";
void WarnNoRow(corvane::String* what);
}

// A table of rows addressed by a value of the enumeration TEnum (row k belongs to value k), by its
// name, and by the rows' own integer ids (above 0) through a dictionary built on first use.
template<class TEnum, class TRow>
class EnumTable : public KestrumEngine::ScriptableObject
{
public:
    using CorvaneSelf = EnumTable;
    using Super = KestrumEngine::ScriptableObject;
    using RowsById = System::Collections::Generic::Dictionary<int32_t, TRow*>;
    static const corvane::Class& CorvaneStaticClass();

    // Null for ids of 0 and below and for ids no row has.
    TRow* GetById(int32_t id)
    {
        if (id <= 0)
            return nullptr;
        TRow* row = nullptr;
        BuildById()->TryGetValue(id, &row);
        return row;
    }
    // The row of the value; a value past the rows is warned of and gives null.
    TRow* GetByIndex(TEnum value)
    {
        const int64_t index = static_cast<int64_t>(value);
        if (rows == nullptr || index < 0 || index >= rows->get_Length())
        {
            EnumTableTexts::WarnNoRow(System::EnumServices::ToString(value));
            return nullptr;
        }
        return rows->UncheckedAt(static_cast<size_t>(index));
    }
    // The row of the value the name parses to; a name of no value, or a value with no row, is
    // warned of and gives null.
    TRow* GetByName(corvane::String* name)
    {
        try
        {
            const auto value = System::EnumServices::Parse<TEnum>(name);
            const int64_t index = static_cast<int64_t>(value);
            if (rows == nullptr || index < 0 || index >= rows->get_Length())
                corvane::RaiseException(GameAssembly().GetImage(), "System", "IndexOutOfRangeException", nullptr);
            return rows->UncheckedAt(static_cast<size_t>(index));
        }
        catch (const corvane::ScriptThrow&)
        {
            EnumTableTexts::WarnNoRow(name);
            return nullptr;
        }
    }

    corvane::Array<TRow*>* rows = nullptr;
    RowsById* byId = nullptr;

private:
    // Rows with ids above 0 under their ids; of two rows with one id the later is kept.
    RowsById* BuildById()
    {
        if (byId != nullptr)
            return byId;
        byId = RowsById::New();
        if (rows == nullptr)
            return byId;
        for (TRow* row : *rows)
        {
            if (row != nullptr && row->id > 0)
                byId->set_Item(row->id, row);
        }
        return byId;
    }
};

template<class TEnum, class TRow>
const corvane::Class& EnumTable<TEnum, TRow>::CorvaneStaticClass()
{
    CORVANE_QUIET_OFFSETOF_BEGIN
    static const corvane::Class& klass = corvane::detail::BuildReferenceClass<EnumTable>(
        &GameAssembly().GetImage(), "", "EnumTable`2", corvane::kClassPublic,
        CORVANE_DESCRIBE(EnumTable, CORVANE_FIELD(rows, corvane::kFieldPublic),
                         CORVANE_FIELD(byId, corvane::kFieldPrivate)),
        corvane::detail::GenericInstanceOf{&corvane::ClassOf<EnumTableDefinition>(),
                                           {corvane::TypeOf<TEnum>(), corvane::TypeOf<TRow*>()}});
    CORVANE_QUIET_OFFSETOF_END
    return klass;
}
