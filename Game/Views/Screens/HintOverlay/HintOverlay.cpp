/*
 * Shows a hint over the game by framing target elements, cutting holes in a mask for them and
 * adding text and an effect. Request leaves the hint in HintPointer::pending and either applies it
 * on the loaded overlay or loads the overlay's scene, whose Start applies it later. Apply moves
 * the pending hint into current and redraws everything from it. The static instance and loading
 * flag connect the requests with the scene object.
 */
#include "Game/Views/Screens/HintOverlay/HintOverlay.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Screens/HintPointer.h"
#include "Game/Model/Screens/ViewRequests.h"
#include "Game/Views/Screens/HintOverlay/HoleMask.h"
#include "Game/Views/Screens/UiCameraHolder.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Particles/ParticleSystem.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "ScriptAPI/SceneManagement/SceneManager.h"
#include "ScriptAPI/UI/Canvas.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "UISystem/Text/Text.h"

#include <algorithm>

namespace
{
void SetActiveIfAlive(KestrumEngine::Component* holder, bool active)
{
    if (KestrumEngine::Object::op_Implicit(holder))
        holder->get_gameObject()->SetActive(active);
}
}

void HintOverlay::Request(HintRequest* request)
{
    // Stored before the loaded check because both paths read it from here. A request made during
    // loading only replaces it, so the latest one is shown.
    HintPointer::pending = request;
    if (IsLoaded())
    {
        instance->SetVisible(true);
        instance->Apply();
        return;
    }
    if (loading)
        return;
    loading = true;
    KestrumEngine::SceneManagement::SceneManager::LoadScene(corvane::String::New(kSceneName),
                                                            KestrumEngine::SceneManagement::LoadSceneMode::Additive);
}

// Clearing the pending hint also covers a scene that is still loading: its Start then finds no
// hint and Apply hides the root. Clearing current keeps a later Apply from drawing the old hint
// again.
void HintOverlay::HideAndClear()
{
    HintPointer::Hide();
    HintPointer::pending = nullptr;
    if (IsLoaded())
        instance->current = nullptr;
}

void HintOverlay::Start()
{
    if (loading)
    {
        SetVisible(true);
        loading = false;
    }
    instance = this;
    UiCameraHolder* holder = UiCameraHolder::get_Instance();
    if (KestrumEngine::Object::op_Implicit(canvas) && KestrumEngine::Object::op_Implicit(holder))
        canvas->set_worldCamera(holder->GetComponent<KestrumEngine::Camera>());
    Apply();
}

void HintOverlay::OnDestroy()
{
    // Only the registered overlay clears the pointer, so destroying an older one does not
    // unregister its successor.
    if (instance == this)
        instance = nullptr;
}

void HintOverlay::SetVisible(bool visible)
{
    if (KestrumEngine::Object::op_Implicit(root))
        root->SetActive(visible);
}

// With nothing pending, the current hint is drawn again, which lets a caller refresh the frames
// after targets have moved.
void HintOverlay::Apply()
{
    if (HintPointer::pending != nullptr)
    {
        current = HintPointer::pending;
        HintPointer::pending = nullptr;
    }
    if (current == nullptr)
    {
        SetVisible(false);
        return;
    }
    SetVisible(true);
    // Counts the frames placed so far. A skipped target takes no slot, so the used frames are 0 to
    // n - 1 without gaps: a main target and two extras, one of them gone, give n = 2, and frames
    // from index 2 on are hidden.
    int32_t n = 0;
    PlaceFrame(n, current->target, current->square, current->margin);
    if (current->extraTargets != nullptr)
    {
        for (HintExtraTarget* extra : *current->extraTargets)
        {
            if (extra != nullptr)
                PlaceFrame(n, extra->target, extra->square, extra->margin);
        }
    }
    for (int32_t i = n; frames != nullptr && i < frames->get_Count(); ++i)
        frames->get_Item(i)->get_gameObject()->SetActive(false);
    if (KestrumEngine::Object::op_Implicit(mask))
        mask->SetHoles(frames, n);
    const bool hasText = !corvane::String::IsNullOrEmpty(current->text);
    corvane::String* text = hasText ? current->text : corvane::String::Empty();
    for (::Text* label : {firstLabel, secondLabel})
    {
        if (KestrumEngine::Object::op_Implicit(label))
            label->set_text(text);
    }
    // Both labels hold the same text, and textPosition picks the one panel that shows it; without
    // text both panels are off.
    SetActiveIfAlive(firstPanel, hasText && !current->textPosition);
    SetActiveIfAlive(secondPanel, hasText && current->textPosition);
    SetEffect(current->effect);
}

KestrumEngine::RectTransform* HintOverlay::GetFrame(int32_t index)
{
    while (frames->get_Count() <= index)
    {
        // The second frame is the model for copies, so the list must start with at least two. With
        // three frames, asking for index 4 adds two copies.
        KestrumEngine::RectTransform* model = frames->get_Item(1);
        auto* copy = static_cast<KestrumEngine::RectTransform*>(
            KestrumEngine::Object::Instantiate(model->get_gameObject())->get_transform());
        copy->SetParent(model->get_parent(), false);
        frames->Add(copy);
    }
    return frames->get_Item(index);
}

void HintOverlay::PlaceFrame(int32_t& n, KestrumEngine::RectTransform* target, bool square, float margin)
{
    if (n < 0 || !KestrumEngine::Object::op_Implicit(target) || frames == nullptr)
        return;
    KestrumEngine::RectTransform* frame = GetFrame(n);
    const KestrumEngine::Rect area = target->get_rect();
    // The centre is worked out from the rectangle, so the target's pivot does not matter: an xMin
    // of -30 and a width of 100 give a local x of 20. The frame keeps its own depth.
    const KestrumEngine::Vector3 centre = target->TransformPoint(area.get_xMin() + area.get_width() * 0.5f,
                                                                 area.get_yMin() + area.get_height() * 0.5f, 0.0f);
    frame->set_position(KestrumEngine::Vector3(centre.x, centre.y, frame->get_position().z));
    float width = area.get_width();
    float height = area.get_height();
    if (square)
        width = height = std::max(width, height);
    // The margin is added once to the full width and height, so half of it falls on each side. A
    // square frame for a 200 by 80 target with margin 20 becomes 220 by 220.
    if (margin > 0.0f)
    {
        width += margin;
        height += margin;
    }
    frame->set_sizeDelta(KestrumEngine::Vector2(width, height));
    frame->get_gameObject()->SetActive(true);
    ++n;
}

void HintOverlay::SetEffect(bool shown)
{
    if (!KestrumEngine::Object::op_Implicit(effect))
        return;
    // The object is activated before its particle systems are told to play, and Play is called
    // again on every Apply that shows the effect.
    effect->SetActive(shown);
    if (!shown)
        return;
    if (corvane::Array<KestrumEngine::ParticleSystem*>* systems =
            effect->GetComponents<KestrumEngine::ParticleSystem>())
    {
        for (KestrumEngine::ParticleSystem* system : *systems)
            system->Play(false);
    }
}

namespace
{
// The hints the game's guides point at are shown by the overlay. Installed before main: the game is linked whole, so
// every program with the request has this answer too.
struct HintRequestsRegistrar
{
    // Runs during static initialisation, so the answers table must not have a run-time initialiser
    // of its own that could run later and overwrite these entries.
    HintRequestsRegistrar()
    {
        ViewRequests::answers.requestHint = &HintOverlay::Request;
        ViewRequests::answers.isHintLoaded = &HintOverlay::IsLoaded;
        // Hides the root only; the current and pending hints stay, so a later Apply can show them
        // again.
        ViewRequests::answers.hideHint = [] {
            if (HintOverlay::IsLoaded())
                HintOverlay::instance->SetVisible(false);
        };
    }
} s_HintRequestsRegistrar;
}

CORVANE_DEFINE_CLASS(HintOverlay, GameAssembly, "", "HintOverlay", corvane::kClassPublic,
                     CORVANE_FIELD(canvas, corvane::kFieldPublic), CORVANE_FIELD(mask, corvane::kFieldPublic),
                     CORVANE_FIELD(root, corvane::kFieldPublic), CORVANE_FIELD(frames, corvane::kFieldPublic),
                     CORVANE_FIELD(effect, corvane::kFieldPublic), CORVANE_FIELD(firstPanel, corvane::kFieldPublic),
                     CORVANE_FIELD(secondPanel, corvane::kFieldPublic),
                     CORVANE_FIELD(firstLabel, corvane::kFieldPublic),
                     CORVANE_FIELD(secondLabel, corvane::kFieldPublic), CORVANE_FIELD(current, corvane::kFieldPrivate),
                     CORVANE_METHOD(Start), CORVANE_METHOD(OnDestroy), CORVANE_METHOD(SetVisible),
                     CORVANE_METHOD(Apply))
