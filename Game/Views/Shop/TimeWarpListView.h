#pragma once

#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class TimeWarpSlot;
namespace KestrumEngine
{
class Transform;
}

// Up to three time-warp slots kept in step with the catalog's sorted time warps: filled again after
// every purchase and whenever the first warp becomes free or stops being so. The first slot it
// makes is findable by name (the guided steps point at it).
class TimeWarpListView : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(TimeWarpListView, KestrumEngine::CorvaneBehaviour)
    using SlotList = System::Collections::Generic::List<TimeWarpSlot*>;

    void Start() { Refresh(); }
    void OnEnable();
    void OnDisable();
    // Makes the slots still missing for the catalog's warps, at most three.
    void Build();
    void Refresh();
    void OnPurchased(corvane::Object*) { Refresh(); }
    void OnFreeFlagChanged(bool) { Refresh(); }

    static constexpr int32_t MaxItems = 3;
    static constexpr char FirstItemName[] = "TimeWarpFirstSlot";

    KestrumEngine::Transform* itemParent = nullptr;
    TimeWarpSlot* itemPrefab = nullptr;
    SlotList* items = nullptr;
    System::MulticastDelegate* purchasedHandler = nullptr;
    System::MulticastDelegate* freeFlagHandler = nullptr;
};
