#pragma once

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/Generics.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/GenericList.h"

#include <cstdint>
#include <type_traits>

class WeightedTableDefinition : public corvane::Object
{
    CORVANE_CLASS(WeightedTableDefinition, corvane::Object)
};
class WeightedTableEntryDefinition : public corvane::Object
{
    CORVANE_CLASS(WeightedTableEntryDefinition, corvane::Object)
};

// A source row of a weighted table: the name of an enumeration member and its weight.
class WeightedRow : public corvane::Object
{
    CORVANE_CLASS(WeightedRow, corvane::Object)
    static WeightedRow* New(corvane::String* name, float weight);
    corvane::String* name = nullptr;
    float weight = 0.0f;
};
// The data table a weighted table is built from.
class WeightedRowTable : public corvane::Object
{
    CORVANE_CLASS(WeightedRowTable, corvane::Object)
    corvane::Array<WeightedRow*>* rows = nullptr;
};

namespace WeightedTableParts
{
// The member of the enumeration class named by the text; a name that names no member, or a
// missing name, logs the warning (naming the type and the text) and answers false. Errors other
// than the argument error pass on.
bool ParseMember(const corvane::Class& enumClass, corvane::String* name, int64_t& value);
// GameMath::WeightedPick of the weights (a missing array raises the null-reference error).
int32_t PickIndex(corvane::Array<float>* weights);
static constexpr char kWarningStart[] = "The weighted table of ";
static constexpr char kWarningMiddle[] = " has no member named '";
static constexpr char kWarningEnd[] = "'; the row is left out.";
}

// Values of the enumeration T with single-precision weights, one picked at random in proportion
// to its weight.
template<class T>
class WeightedTable final : public corvane::Object
{
    static_assert(std::is_enum_v<T>, "the values of a weighted table are enumeration members");

public:
    using CorvaneSelf = WeightedTable;
    using Super = corvane::Object;
    static const corvane::Class& CorvaneStaticClass();

    class Entry final : public corvane::Object
    {
    public:
        using CorvaneSelf = Entry;
        using Super = corvane::Object;
        static const corvane::Class& CorvaneStaticClass();
        static Entry* New() { return static_cast<Entry*>(corvane::NewObject(CorvaneStaticClass())); }
        T value{};
        float weight = 0.0f;
    };

    static WeightedTable* New() { return static_cast<WeightedTable*>(corvane::NewObject(CorvaneStaticClass())); }

    // Rows whose names do not parse are left out after their warning; a missing table or row array
    // raises the null-reference error.
    void Build(WeightedRowTable* source)
    {
        auto* parsed = System::Collections::Generic::List<Entry*>::New();
        WeightedRowTable& table = corvane::Required(source);
        for (int32_t i = 0; i < corvane::Required(table.rows).get_Length(); ++i)
        {
            if (Entry* entry = ParseRow((*table.rows)[static_cast<size_t>(i)]))
                parsed->Add(entry);
        }
        auto* newWeights = corvane::Array<float>::New(parsed->get_Count());
        auto* newValues = corvane::Array<T>::New(parsed->get_Count());
        for (int32_t i = 0; i < parsed->get_Count(); ++i)
        {
            (*newWeights)[static_cast<size_t>(i)] = parsed->get_Item(i)->weight;
            (*newValues)[static_cast<size_t>(i)] = parsed->get_Item(i)->value;
        }
        weights = newWeights;
        values = newValues;
    }
    Entry* ParseRow(WeightedRow* row)
    {
        if (row == nullptr)
            return nullptr;
        int64_t member = 0;
        if (!WeightedTableParts::ParseMember(corvane::ClassOf<T>(), row->name, member))
            return nullptr;
        Entry* entry = Entry::New();
        entry->value = static_cast<T>(member);
        entry->weight = row->weight;
        return entry;
    }
    // Before Build the null-reference error; on an empty table the index-out-of-range error.
    T Pick()
    {
        corvane::Array<T>& built = corvane::Required(values);
        corvane::Required(weights);
        return built[static_cast<size_t>(WeightedTableParts::PickIndex(weights))];
    }

    corvane::Array<float>* weights = nullptr;
    corvane::Array<T>* values = nullptr;
};

template<class T>
const corvane::Class& WeightedTable<T>::CorvaneStaticClass()
{
    CORVANE_QUIET_OFFSETOF_BEGIN
    static const corvane::Class& klass = corvane::detail::BuildReferenceClass<WeightedTable>(
        &GameAssembly().GetImage(), "", "WeightedTable`1", corvane::kClassPublic,
        CORVANE_DESCRIBE(WeightedTable, CORVANE_FIELD(weights, corvane::kFieldPrivate),
                         CORVANE_FIELD(values, corvane::kFieldPrivate), CORVANE_METHOD(Build), CORVANE_METHOD(ParseRow),
                         CORVANE_METHOD(Pick)),
        corvane::detail::GenericInstanceOf{&corvane::ClassOf<WeightedTableDefinition>(), {corvane::TypeOf<T>()}});
    CORVANE_QUIET_OFFSETOF_END
    return klass;
}

template<class T>
const corvane::Class& WeightedTable<T>::Entry::CorvaneStaticClass()
{
    CORVANE_QUIET_OFFSETOF_BEGIN
    static const corvane::Class& klass = corvane::detail::BuildReferenceClass<Entry>(
        &GameAssembly().GetImage(), "", "WeightedTable`1/Entry", corvane::kClassPublic,
        CORVANE_DESCRIBE(Entry, CORVANE_FIELD(value, corvane::kFieldPublic),
                         CORVANE_FIELD(weight, corvane::kFieldPublic)),
        corvane::detail::GenericInstanceOf{&corvane::ClassOf<WeightedTableEntryDefinition>(), {corvane::TypeOf<T>()}});
    CORVANE_QUIET_OFFSETOF_END
    return klass;
}
