/*
 * Keeps nested busy requests apart by counting them, so that input is unblocked or the spinner
 * hidden only when the last holder of that kind lets go. Push and Pop are static and find the one
 * live overlay through LiveInstance at each call. Every request also moves a total, which IsBusy
 * and get_Count read, while IsBlocking looks at the two kinds that affect the player. Game rules
 * reach the same two methods through the function pointers a static registrar installs.
 */
#include "Game/Views/Screens/BusyOverlay.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Screens/ViewRequests.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "WidgetKit/Input/UICamera.h"

#include <string>

using KestrumEngine::GameObject;
using KestrumEngine::Object;

namespace
{
constexpr char kStartedLine[] = "Busy overlay ready";

// The count less one, never below 0; an empty count is noted so the pop is warned about once.
int32_t LowerToZero(int32_t count, bool& underflowed)
{
    if (count > 0)
        return count - 1;
    underflowed = true;
    return 0;
}
}

// Nothing here resets the static pointer when the overlay is destroyed, so the engine's object
// test decides whether it still counts. All other methods must go through this one instead of
// reading the field.
BusyOverlay* BusyOverlay::LiveInstance()
{
    return Object::op_Implicit(instance) ? instance : nullptr;
}

void BusyOverlay::Awake()
{
    if (LiveInstance() != nullptr)
    {
        // The earlier overlay holds the current counts, so the newcomer gives way before it
        // touches the instance or makes a spinner.
        Object::Destroy(get_gameObject());
        return;
    }
    instance = this;
    // The engine keeps only root objects across scene loads; an overlay with a parent shares its
    // parent's lifetime.
    if (!Object::op_Implicit(get_transform()->get_parent()))
        Object::DontDestroyOnLoad(get_gameObject());
    GameLog::Verbose(corvane::String::New(kStartedLine));
    if (Object::op_Implicit(spinnerPrefab))
    {
        spinnerInstance = static_cast<GameObject*>(Object::Instantiate(spinnerPrefab));
        // The spinner is instantiated without a parent, so it needs its own protection from scene
        // loads. It starts hidden because no request is held yet.
        Object::DontDestroyOnLoad(spinnerInstance);
        spinnerInstance->SetActive(false);
    }
}

void BusyOverlay::Push(int32_t kind)
{
    BusyOverlay* overlay = LiveInstance();
    if (overlay == nullptr)
        return;
    // Counted before the kind is looked at, so an unknown kind still makes the game busy. After
    // Push(1), Push(2) and Pop(1) the total is 1, input is open again and the spinner still shows.
    ++overlay->totalCount;
    if (kind == kBlockInput)
    {
        UICamera::set_NotificationsBlocked(true);
        ++overlay->inputBlockCount;
    }
    else if (kind == kShowSpinner)
    {
        ++overlay->spinnerCount;
        if (Object::op_Implicit(overlay->spinnerInstance))
            overlay->spinnerInstance->SetActive(true);
    }
}

// A pop must name the kind of its push. Push(1) followed by Pop(2) brings the total to 0 but
// leaves the input count at 1, so input stays blocked.
void BusyOverlay::Pop(int32_t kind)
{
    BusyOverlay* overlay = LiveInstance();
    if (overlay == nullptr)
        return;
    bool underflowed = false;
    overlay->totalCount = LowerToZero(overlay->totalCount, underflowed);
    if (kind == kBlockInput)
    {
        overlay->inputBlockCount = LowerToZero(overlay->inputBlockCount, underflowed);
        if (overlay->inputBlockCount == 0)
            UICamera::set_NotificationsBlocked(false);
    }
    else if (kind == kShowSpinner)
    {
        overlay->spinnerCount = LowerToZero(overlay->spinnerCount, underflowed);
        // The spinner is hidden at 0 only, so with two holders the first pop leaves it visible.
        if (overlay->spinnerCount == 0 && Object::op_Implicit(overlay->spinnerInstance))
            overlay->spinnerInstance->SetActive(false);
    }
    if (underflowed)
        KestrumEngine::Debug::LogWarning(
            corvane::String::New((std::string(kUnderflowWarning) + std::to_string(kind)).c_str()));
}

bool BusyOverlay::IsBusy()
{
    BusyOverlay* overlay = LiveInstance();
    return overlay != nullptr && overlay->totalCount > 0;
}

int32_t BusyOverlay::get_Count()
{
    BusyOverlay* overlay = LiveInstance();
    return overlay != nullptr ? overlay->totalCount : 0;
}

// Differs from IsBusy for kinds that are merely counted: after Push(3) alone, IsBusy is true and
// this is false.
bool BusyOverlay::IsBlocking()
{
    BusyOverlay* overlay = LiveInstance();
    return overlay != nullptr && (overlay->inputBlockCount > 0 || overlay->spinnerCount > 0);
}

using PushKind = void (*)(int32_t);

namespace
{
// The busy waits the game's rules push and pop reach the live overlay. Installed before main: the game is linked
// whole, so every program with the request has this answer too.
struct BusyRequestsRegistrar
{
    // The lambdas look up the overlay when they are called, so they can be installed before one
    // exists; until then the requests are ignored. Their int32_t parameter selects the overload
    // that takes a kind.
    BusyRequestsRegistrar()
    {
        ViewRequests::answers.pushBusy = [](int32_t kind) { BusyOverlay::Push(kind); };
        ViewRequests::answers.popBusy = [](int32_t kind) { BusyOverlay::Pop(kind); };
    }
} s_BusyRequestsRegistrar;
}

// Push and Pop are overloaded on int32_t and bool, so the cast to PushKind picks the one
// registered under each name; the bool forms are reachable as PushBlock and PopBlock.
CORVANE_DEFINE_CLASS(BusyOverlay, GameAssembly, "", "BusyOverlay", corvane::kClassPublic,
                     CORVANE_FIELD(spinnerPrefab, corvane::kFieldPublic),
                     CORVANE_FIELD(totalCount, corvane::kFieldPrivate),
                     CORVANE_FIELD(inputBlockCount, corvane::kFieldPrivate),
                     CORVANE_FIELD(spinnerCount, corvane::kFieldPrivate),
                     CORVANE_FIELD(spinnerInstance, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(instance, corvane::kFieldPrivate),
                     CORVANE_METHOD(Awake, corvane::kMethodPrivate),
                     CORVANE_METHOD_NAMED("Push", static_cast<PushKind>(&BusyOverlay::Push)),
                     CORVANE_METHOD_NAMED("Pop", static_cast<PushKind>(&BusyOverlay::Pop)), CORVANE_METHOD(PushBlock),
                     CORVANE_METHOD(PopBlock), CORVANE_METHOD(IsBusy), CORVANE_METHOD(IsBlocking),
                     CORVANE_METHOD(get_Count), CORVANE_METHOD(get_Instance))
