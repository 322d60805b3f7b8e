/*
 * Keeps one listener per currency and puts the questions and news of spending to it. Code about to
 * spend asks IsAllowed first and reports through NotifySpent afterwards; both find the listener by
 * currency id in the shared dictionary that Register fills, and both do without one when the
 * currency has none.
 */
#include "Game/Model/Scenes/Progress/BalanceListenerRegistry.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Creatures/Common/EnumKeyComparers.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/EnumServices.h"

#include <string>

BalanceListenerRegistry* BalanceListenerRegistry::New()
{
    auto* registry =
        static_cast<BalanceListenerRegistry*>(corvane::NewObject(corvane::ClassOf<BalanceListenerRegistry>()));
    registry->listeners = Listeners::New(EnumKeyComparers::get_CurrencyId());
    return registry;
}

void BalanceListenerRegistry::Register(IBalanceListener* listener)
{
    if (listener == nullptr)
        corvane::Raise(nullptr);
    // The currency is read once, here; a listener that later reports another one stays under this
    // key.
    const auto id = static_cast<CurrencyId>(listener->get_CurrencyId());
    // Checked before Add so that the listener already held stays in place.
    if (listeners->ContainsKey(id))
    {
        const std::string name = System::EnumServices::ToString(id)->ToUtf8();
        GameLog::Warning(corvane::String::New((kSecondListenerBefore + name + kSecondListenerAfter).c_str()));
        return;
    }
    listeners->Add(id, listener);
}

bool BalanceListenerRegistry::IsAllowed(int32_t id)
{
    IBalanceListener* listener = nullptr;
    // The order matters: the listener is asked only after the lookup has found it.
    return !listeners->TryGetValue(static_cast<CurrencyId>(id), &listener) || listener->IsSpendAllowed();
}

void BalanceListenerRegistry::NotifySpent(int32_t id, double amount)
{
    IBalanceListener* listener = nullptr;
    // A zero, negative or not-a-number amount fails this comparison and reaches no listener.
    if (amount > 0.0 && listeners->TryGetValue(static_cast<CurrencyId>(id), &listener))
        listener->OnSpent(amount);
}

CORVANE_DEFINE_CLASS(IBalanceListener, GameAssembly, "", "IBalanceListener",
                     corvane::kClassPublic | corvane::kClassAbstract, CORVANE_METHOD(get_CurrencyId),
                     CORVANE_METHOD(IsSpendAllowed), CORVANE_METHOD(OnSpent))
CORVANE_DEFINE_CLASS(BalanceListenerRegistry, GameAssembly, "", "BalanceListenerRegistry", corvane::kClassPublic,
                     CORVANE_FIELD(listeners, corvane::kFieldPrivate), CORVANE_METHOD(Register),
                     CORVANE_METHOD(IsAllowed), CORVANE_METHOD(NotifySpent))
