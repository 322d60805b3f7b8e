#pragma once

#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class HintRequest;
class HoleMask;
class Text;
namespace KestrumEngine
{
class Canvas;
class Component;
class GameObject;
class RectTransform;
}

// The hint overlay of its own scene: it dims the screen but for a frame around each highlighted
// element and shows the hint's text in one of two panels, with an optional effect. The scene is
// loaded the first time a hint is asked for; until the overlay starts, the latest request waits.
class HintOverlay : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(HintOverlay, KestrumEngine::CorvaneBehaviour)

public:
    using Frames = System::Collections::Generic::List<KestrumEngine::RectTransform*>;

    // The request becomes the pending one; a running overlay shows it at once, else its scene is
    // loaded (once, however many requests come meanwhile).
    static void Request(HintRequest* request);
    static void HideAndClear();
    static bool IsLoaded() { return KestrumEngine::Object::op_Implicit(instance); }

    void Start();
    void OnDestroy();
    void SetVisible(bool visible);
    void Apply();
    KestrumEngine::RectTransform* GetFrame(int32_t index);
    void SetEffect(bool shown);

    static constexpr char kSceneName[] = "HintOverlay";
    static inline HintOverlay* instance = nullptr;
    static inline bool loading = false;

    KestrumEngine::Canvas* canvas = nullptr;
    HoleMask* mask = nullptr;
    KestrumEngine::GameObject* root = nullptr;
    Frames* frames = nullptr;
    KestrumEngine::GameObject* effect = nullptr;
    KestrumEngine::Component* firstPanel = nullptr;
    KestrumEngine::Component* secondPanel = nullptr;
    ::Text* firstLabel = nullptr;
    ::Text* secondLabel = nullptr;
    HintRequest* current = nullptr;

private:
    // A frame around the target at index n, which moves on; nothing without a target.
    void PlaceFrame(int32_t& n, KestrumEngine::RectTransform* target, bool square, float margin);
};
