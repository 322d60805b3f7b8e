#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/GenericDictionary.h"

// Counts of the work that keeps the player waiting, per kind. Kind 2 is work behind a platform
// service's own interface or a remote answer: while its count is above 0 the busy overlay shows.
class BusyOverlay : public corvane::Object
{
    CORVANE_CLASS(BusyOverlay, corvane::Object)
    using Counts = System::Collections::Generic::Dictionary<int32_t, int32_t>;

    static constexpr int32_t kServiceKind = 2;

    static void Push(int32_t kind);
    // Never below 0.
    static void Pop(int32_t kind);
    static int32_t GetCount(int32_t kind);
    static bool get_IsShown() { return overlayCount > 0; }
    static void Clear();

    static inline Counts* counts = nullptr;
    static inline int32_t overlayCount = 0;
};
