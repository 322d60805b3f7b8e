/*
 * Keeps a per-kind count of waiting work in a shared dictionary, and beside it overlayCount, a
 * separate tally for kServiceKind that get_IsShown reads. Push and Pop must change both together,
 * or the overlay's state drifts from the count.
 */
#include "Game/Presentation/BusyOverlay.h"

#include "Game/GameAssembly.h"

#include <algorithm>

namespace
{
BusyOverlay::Counts* CountsByKind()
{
    // Made on first use, and again on the first use after Clear has dropped it.
    if (BusyOverlay::counts == nullptr)
        BusyOverlay::counts = BusyOverlay::Counts::New();
    return BusyOverlay::counts;
}
}

void BusyOverlay::Push(int32_t kind)
{
    CountsByKind()->set_Item(kind, GetCount(kind) + 1);
    if (kind == kServiceKind)
        ++overlayCount;
}

void BusyOverlay::Pop(int32_t kind)
{
    // An extra Pop stays at 0, so the next Push gives 1, not 0.
    CountsByKind()->set_Item(kind, std::max(0, GetCount(kind) - 1));
    if (kind == kServiceKind)
        overlayCount = std::max(0, overlayCount - 1);
}

int32_t BusyOverlay::GetCount(int32_t kind)
{
    int32_t count = 0;
    CountsByKind()->TryGetValue(kind, &count);
    return count;
}

void BusyOverlay::Clear()
{
    counts = nullptr;
    overlayCount = 0;
}

CORVANE_DEFINE_CLASS(BusyOverlay, GameAssembly, "", "BusyOverlay", corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_STATIC_FIELD(counts, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(overlayCount, corvane::kFieldPrivate), CORVANE_METHOD(Push),
                     CORVANE_METHOD(Pop), CORVANE_METHOD(GetCount), CORVANE_METHOD(get_IsShown))
