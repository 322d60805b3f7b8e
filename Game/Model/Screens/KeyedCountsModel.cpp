/*
 * Adds change notices to the keyed counter base. Both ways of counting go through the base first
 * and then through Announce, so handlers run after the count was raised.
 */
#include "Game/Model/Screens/KeyedCountsModel.h"

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/String.h"

void KeyedCountChanged::Invoke(int32_t key)
{
    // An integer key is passed by its address, which stays valid until the call returns.
    void* arguments[] = {&key};
    MulticastDelegate::Invoke(arguments);
}

KeyedCountsModel* KeyedCountsModel::New(KeyValueStore* store, bool passive)
{
    return Create<KeyedCountsModel>(store, corvane::String::New(kStoreKey), passive);
}

void KeyedCountsModel::CountUp(int32_t key)
{
    // The base is named explicitly: this class's own Increment calls CountUp, so an unqualified
    // call would recurse without end.
    KeyedCounterModel::Increment(key);
    Announce(key);
}

void KeyedCountsModel::IncrementAlternate(int32_t key)
{
    KeyedCounterModel::IncrementAlt(key);
    Announce(key);
}

void KeyedCountsModel::Announce(int32_t key)
{
    // With no handler attached, the count still goes up silently.
    if (Changed != nullptr)
        Changed->Invoke(key);
}

CORVANE_DEFINE_CLASS(KeyedCountChanged, GameAssembly, "", "KeyedCountChanged",
                     corvane::kClassPublic | corvane::kClassSealed, corvane::AbstractMethod<void(int32_t)>("Invoke"))
CORVANE_DEFINE_CLASS(KeyedCountsModel, GameAssembly, "", "KeyedCountsModel", corvane::kClassPublic,
                     CORVANE_FIELD(Changed, corvane::kFieldPublic), CORVANE_METHOD(CountUp),
                     CORVANE_METHOD(IncrementAlternate), CORVANE_METHOD(Increment), CORVANE_METHOD(IncrementKill),
                     CORVANE_METHOD(HasCount))
