#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/Object.h"
#include "Tests/Support/DataTableTestSupport.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace kestrum::test
{
// Tests of the game data's member tables: script objects made directly (as the loader would
// leave them), the log recorded, and the random values of the picks scripted.
class GameDataTest : public DataTableTest
{
protected:
    void TearDown() override;

    template<class T>
    static T* New()
    {
        return static_cast<T*>(corvane::NewObject(corvane::ClassOf<T>()));
    }
    // count new rows.
    template<class Row>
    static corvane::Array<Row*>* NewRows(int32_t count)
    {
        auto* rows = corvane::Array<Row*>::New(count);
        for (Row*& row : *rows)
            row = New<Row>();
        return rows;
    }
    template<class T>
    static corvane::Array<T>* ArrayOf(std::initializer_list<T> values)
    {
        auto* array = corvane::Array<T>::New(static_cast<int64_t>(values.size()));
        size_t i = 0;
        for (T value : values)
            (*array)[i++] = value;
        return array;
    }

    // The random values the picks draw next, in order; when they run out, the picks draw 0.
    void ScriptRandomValues(std::vector<float> values);
    int RandomValuesDrawn() const;
};

// The name of the script exception the call raises ("IndexOutOfRangeException"), or "" when it
// raises none.
std::string ScriptExceptionRaisedBy(void (*call)(void*), void* context);
template<class Call>
std::string ScriptExceptionRaisedBy(Call call)
{
    return ScriptExceptionRaisedBy([](void* context) { (*static_cast<Call*>(context))(); }, &call);
}
}
