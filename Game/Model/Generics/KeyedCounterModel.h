#pragma once

#include "Game/Base/SaveData/EnumStoredDictionary.h"
#include "Game/Model/Creatures/Progress/FeatureModel.h"
#include "Platform/Corvane/ManagedConversions.h"

#include <cstdint>
#include <type_traits>

class KeyedCounterModelDefinition : public corvane::Object
{
    CORVANE_CLASS(KeyedCounterModelDefinition, corvane::Object)
};

// A feature model holding one signed 32-bit count per key, each kept in the store under its own
// entry key. The keys are the members of an enumeration TKey, or integers (then the stored
// dictionary keeps the list of keys it holds). A member without an entry counts as 0; counts are never
// clamped (0 - 1 is -1, the largest count + 1 wraps to the smallest). The model's write, load and
// delete are its dictionary's save, load and delete.
template<class TKey>
class KeyedCounterModel : public FeatureModel
{
public:
    using CorvaneSelf = KeyedCounterModel;
    using Super = FeatureModel;
    using Counts =
        std::conditional_t<std::is_enum_v<TKey>, EnumStoredDictionary<TKey, int32_t>, StoredDictionary<TKey, int32_t>>;
    using Comparer = System::Collections::Generic::EqualityComparer<TKey>;
    static const corvane::Class& CorvaneStaticClass();

    // The base construction with the store and the flag, then the dictionary over the bound
    // store with the storage key as prefix (and the comparer, when one is given).
    template<class T>
    static T* Create(KeyValueStore* store, corvane::String* storageKey, bool passive, Comparer* comparer = nullptr)
    {
        T* model = FeatureModel::Create<T>(store, passive);
        model->counts = Counts::New(model->get_Store(), storageKey, comparer);
        return model;
    }

    void Write() override { CheckedCounts()->Save(); }
    void Load() override { CheckedCounts()->Load(); }
    void Delete() override { CheckedCounts()->Delete(); }

    // From memory only: the store is not read and no entry is added.
    int32_t GetOrDefault(TKey key)
    {
        Counts* held = CheckedCounts();
        return held->ContainsKey(key) ? held->get_Item(key) : 0;
    }
    // Held, written to the store and announced.
    int32_t Set(TKey key, int32_t count)
    {
        CheckedCounts()->Set(key, count);
        return count;
    }
    // As Set, and the store saved at the end of the frame.
    int32_t SetAlt(TKey key, int32_t count)
    {
        CheckedCounts()->SetAndSave(key, count);
        return count;
    }
    int32_t Increment(TKey key) { return Set(key, corvane::WrappingAdd(GetOrDefault(key), 1)); }
    int32_t IncrementAlt(TKey key) { return SetAlt(key, corvane::WrappingAdd(GetOrDefault(key), 1)); }
    int32_t Decrement(TKey key) { return Set(key, corvane::WrappingAdd(GetOrDefault(key), -1)); }
    // The model-wide reset stays callable beside the one-key reset.
    using FeatureModel::Reset;
    int32_t Reset(TKey key) { return Set(key, 0); }

    Counts* get_Counts() { return counts; }

    Counts* counts = nullptr;

protected:
    Counts* CheckedCounts()
    {
        if (counts == nullptr)
            corvane::Raise(nullptr);
        return counts;
    }
};

template<class TKey>
const corvane::Class& KeyedCounterModel<TKey>::CorvaneStaticClass()
{
    CORVANE_QUIET_OFFSETOF_BEGIN
    static const corvane::Class& klass = corvane::detail::BuildReferenceClass<KeyedCounterModel>(
        &GameAssembly().GetImage(), "", "KeyedCounterModel`1", corvane::kClassPublic,
        CORVANE_DESCRIBE(KeyedCounterModel, CORVANE_FIELD(counts, corvane::kFieldPrivate)),
        corvane::detail::GenericInstanceOf{&corvane::ClassOf<KeyedCounterModelDefinition>(),
                                           {corvane::TypeOf<TKey>()}});
    CORVANE_QUIET_OFFSETOF_END
    return klass;
}
