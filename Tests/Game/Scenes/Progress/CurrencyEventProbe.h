#pragma once

#include "Platform/Corvane/DeclarationKit.h"

#include <limits>
#include <string>
#include <vector>

class CurrencyAddedEvent;
class CurrencyDefinition;
class CurrencySpentEvent;

namespace CurrencyProbe
{
inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Notes every currency event as one line, in the order raised, while it is subscribed.
class CurrencyEventProbe : public corvane::Object
{
    CORVANE_CLASS(CurrencyEventProbe, corvane::Object)

    // Subscribes to the balances model's and the accounts' events; Unsubscribe clears them all.
    static void Subscribe();
    static void Unsubscribe();

    static void OnModelAdded(CurrencyDefinition* definition, bool isNew, double amount);
    static void OnModelSpent(int32_t id, double amount);
    static void OnAccountAdded(CurrencyAddedEvent* added);
    static void OnAccountSpent(CurrencySpentEvent* spent);

    static inline std::vector<std::string> s_Lines;
    // The account's kind and the caller's texts of every account event.
    static inline std::vector<std::string> s_Texts;
};
}
