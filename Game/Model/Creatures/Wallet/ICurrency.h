#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"

namespace corvane
{
class String;
}
namespace KestrumEngine
{
class Object;
}

// What every holder of a currency answers: its balance, adding and spending, its icon, its kind
// and its currency definition (null for the coins).
class ICurrency : public corvane::Object
{
    CORVANE_CLASS(ICurrency, corvane::Object)

    virtual double get_Balance() = 0;
    virtual void Add(corvane::Object* reason, double amount) = 0;
    // Removes the amount when the balance covers it.
    virtual bool TrySpend(corvane::String* context1, corvane::String* context2, double amount) = 0;
    virtual KestrumEngine::Object* get_Icon() = 0;
    virtual int32_t get_Kind() = 0;
    virtual corvane::Object* get_Definition() = 0;
};
