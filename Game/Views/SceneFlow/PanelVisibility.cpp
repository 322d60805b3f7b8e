/*
 * Drives a panel's alpha and tap blocking from one flag, shown. ShowActivate changes the flag and
 * lets Update fade toward it, while SetShown jumps to the end state. Both finish with BlockTaps,
 * so taps follow the flag and not the current alpha.
 */
#include "Game/Views/SceneFlow/PanelVisibility.h"

#include "Game/Base/GameAssembly.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Services/Time.h"
#include "ScriptAPI/UI/CanvasGroup.h"

#include <algorithm>

void PanelVisibility::Awake()
{
    BlockTaps();
}

void PanelVisibility::Update()
{
    KestrumEngine::CanvasGroup* group = Group();
    if (group == nullptr)
        return;
    const float target = shown ? 1.0f : 0.0f;
    const float alpha = group->get_alpha();
    // Exact comparison works because the clamping below ends on the target itself.
    if (alpha == target)
        return;
    const float time = shown ? fadeInTime : fadeOutTime;
    // Unscaled: panels keep fading while the game's time is stopped (a frozen game still shows
    // its dialogs).
    const float step = time > 0.0f ? KestrumEngine::Time::get_unscaledDeltaTime() / time : 1.0f;
    // With a fade time of 0.25 and a frame of 0.05 seconds the step is 0.2, so a full fade takes
    // about five frames. A time of zero or less gives a step of 1 and finishes in one frame. A
    // fade reversed halfway goes on from the alpha it had reached.
    group->set_alpha(alpha < target ? std::min(target, alpha + step) : std::max(target, alpha - step));
}

void PanelVisibility::ShowActivate(bool value)
{
    shown = value;
    KestrumEngine::GameObject* host = get_gameObject();
    // Hiding never deactivates the object here, since Update has to keep running for the fade-out.
    if (shown && !host->get_activeSelf())
        host->SetActive(true);
    BlockTaps();
}

void PanelVisibility::SetShown(bool value)
{
    shown = value;
    if (shown || deactivateWhenHidden)
        get_gameObject()->SetActive(shown);
    if (KestrumEngine::CanvasGroup* group = Group())
        group->set_alpha(shown ? 1.0f : 0.0f);
    BlockTaps();
}

void PanelVisibility::BlockTaps()
{
    // A hidden panel (fading out or gone) takes no taps: what lies under it gets them.
    if (KestrumEngine::CanvasGroup* group = Group())
        group->set_blocksRaycasts(shown);
}

KestrumEngine::CanvasGroup* PanelVisibility::Group()
{
    // Looked up again while no live group is held. Callers get a plain null for a missing or
    // destroyed group and skip their work.
    if (!KestrumEngine::Object::op_Implicit(canvasGroup))
        canvasGroup = get_gameObject()->GetComponent<KestrumEngine::CanvasGroup>();
    return KestrumEngine::Object::op_Implicit(canvasGroup) ? canvasGroup : nullptr;
}

CORVANE_DEFINE_CLASS(PanelVisibility, GameAssembly, "", "PanelVisibility", corvane::kClassPublic,
                     CORVANE_FIELD(canvasGroup, corvane::kFieldPublic),
                     CORVANE_FIELD(fadeInTime, corvane::kFieldPublic),
                     CORVANE_FIELD(fadeOutTime, corvane::kFieldPublic),
                     CORVANE_FIELD(deactivateWhenHidden, corvane::kFieldPublic),
                     CORVANE_FIELD(shown, corvane::kFieldPublic), CORVANE_METHOD(Awake), CORVANE_METHOD(Update),
                     CORVANE_METHOD(ShowActivate), CORVANE_METHOD(SetShown), CORVANE_METHOD(get_IsShown))
