/*
 * Counts the requests to block input or show a spinner, so that overlapping work can share one
 * overlay. Each Push needs a Pop of the same kind, and an effect ends only when its own count is
 * back at zero. The static calls act on the one live instance set in Awake and do nothing without
 * it.
 */
#include "Game/Screens/BusyOverlay.h"

#include "Game/GameAssembly.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "WidgetKit/Input/UICamera.h"

using KestrumEngine::GameObject;
using KestrumEngine::Object;

namespace
{
constexpr char kStartedLine[] = "Busy overlay ready";

int32_t LowerToZero(int32_t count)
{
    // A Pop without its Push stays at 0 rather than going to -1, which would swallow the next
    // Push.
    return count > 0 ? count - 1 : 0;
}
}

BusyOverlay* BusyOverlay::LiveInstance()
{
    return Object::op_Implicit(instance) ? instance : nullptr;
}

void BusyOverlay::Awake()
{
    if (LiveInstance() != nullptr)
    {
        // The first overlay wins: a later copy removes its own game object and leaves the instance
        // and its counts alone.
        Object::Destroy(get_gameObject());
        return;
    }
    instance = this;
    // Only an overlay without a parent is marked to persist; one placed under another object is
    // left to that object's lifetime.
    if (!Object::op_Implicit(get_transform()->get_parent()))
        Object::DontDestroyOnLoad(get_gameObject());
    KestrumEngine::Debug::Log(corvane::String::New(kStartedLine));
    if (Object::op_Implicit(spinnerPrefab))
    {
        spinnerInstance = static_cast<GameObject*>(Object::Instantiate(spinnerPrefab));
        Object::DontDestroyOnLoad(spinnerInstance);
        // The spinner is made once and kept hidden, so Push and Pop only switch it on and off.
        spinnerInstance->SetActive(false);
    }
}

void BusyOverlay::Push(int32_t kind)
{
    BusyOverlay* overlay = LiveInstance();
    if (overlay == nullptr)
        return;
    // Counts every kind, including ones with no effect of their own; IsBlocking does not look at
    // it.
    ++overlay->totalCount;
    if (kind == kBlockInput)
    {
        UICamera::eventsSuspended = true;
        ++overlay->inputBlockCount;
    }
    else if (kind == kShowSpinner)
    {
        ++overlay->spinnerCount;
        if (Object::op_Implicit(overlay->spinnerInstance))
            overlay->spinnerInstance->SetActive(true);
    }
}

void BusyOverlay::Pop(int32_t kind)
{
    BusyOverlay* overlay = LiveInstance();
    if (overlay == nullptr)
        return;
    overlay->totalCount = LowerToZero(overlay->totalCount);
    if (kind == kBlockInput)
    {
        overlay->inputBlockCount = LowerToZero(overlay->inputBlockCount);
        // After two blocking pushes, the first Pop lowers the count to 1 and input stays
        // suspended; the second reaches 0 and lets events through.
        if (overlay->inputBlockCount == 0)
            UICamera::eventsSuspended = false;
    }
    else if (kind == kShowSpinner)
    {
        overlay->spinnerCount = LowerToZero(overlay->spinnerCount);
        // The count is kept even without a spinner object, so IsBlocking works when no prefab was
        // set.
        if (overlay->spinnerCount == 0 && Object::op_Implicit(overlay->spinnerInstance))
            overlay->spinnerInstance->SetActive(false);
    }
}

bool BusyOverlay::IsBlocking()
{
    BusyOverlay* overlay = LiveInstance();
    return overlay != nullptr && (overlay->inputBlockCount > 0 || overlay->spinnerCount > 0);
}

using PushKind = void (*)(int32_t);

// The casts pin Push and Pop to the signature that takes a kind, which is the one scripts see.
CORVANE_DEFINE_CLASS(BusyOverlay, GameAssembly, "", "BusyOverlay", corvane::kClassPublic,
                     CORVANE_FIELD(spinnerPrefab, corvane::kFieldPublic),
                     CORVANE_FIELD(totalCount, corvane::kFieldPrivate),
                     CORVANE_FIELD(inputBlockCount, corvane::kFieldPrivate),
                     CORVANE_FIELD(spinnerCount, corvane::kFieldPrivate),
                     CORVANE_FIELD(spinnerInstance, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(instance, corvane::kFieldPrivate),
                     CORVANE_METHOD(Awake, corvane::kMethodPrivate),
                     CORVANE_METHOD_NAMED("Push", static_cast<PushKind>(&BusyOverlay::Push)),
                     CORVANE_METHOD_NAMED("Pop", static_cast<PushKind>(&BusyOverlay::Pop)), CORVANE_METHOD(IsBlocking))
