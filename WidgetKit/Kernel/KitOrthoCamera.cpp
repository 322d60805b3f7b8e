/*
 * Fits an orthographic camera to the pixels it covers. Start looks up the camera and transform on
 * the same object, and Update recomputes the size each frame, so changes of resolution, viewport
 * or scale are picked up without any notification.
 */
#include "WidgetKit/Kernel/KitOrthoCamera.h"

#include "ScriptAPI/Attributes/ApiAttributes.h"
#include "ScriptAPI/Math/Mathf.h"
#include "ScriptAPI/Math/Rect.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "ScriptAPI/Screen/Screen.h"
#include "WidgetKit/Core/KitAlive.h"
#include "WidgetKit/WidgetKitAssembly.h"

void KitOrthoCamera::Start()
{
    sizedCamera = get_gameObject()->GetComponent<KestrumEngine::Camera>();
    sizedTransform = get_transform();
    if (KitAlive(sizedCamera))
        sizedCamera->set_orthographic(true);
}

void KitOrthoCamera::Update()
{
    // Either one may be absent or destroyed after Start, in which case the frame is skipped.
    if (!KitAlive(sizedCamera) || !KitAlive(sizedTransform))
        return;
    const KestrumEngine::Rect viewport = sizedCamera->get_rect();
    const float screenHeight = static_cast<float>(KestrumEngine::Screen::get_height());
    // The viewport is in fractions of the screen. At 1080 pixels and scale 1, a full viewport
    // gives 540, and one reaching from 0 to 0.5 gives 270.
    const float size = (viewport.get_yMax() * screenHeight - viewport.get_yMin() * screenHeight) * 0.5f *
                       sizedTransform->get_lossyScale().y;
    // Written only on a change.
    if (!KestrumEngine::Mathf::Approximately(sizedCamera->get_orthographicSize(), size))
        sizedCamera->set_orthographicSize(size);
}

CORVANE_DEFINE_CLASS(KitOrthoCamera, WidgetKitAssembly, "", "KitOrthoCamera", corvane::kClassPublic,
                     corvane::ClassAttributes(corvane::Attribute<KestrumEngine::ComponentMenuPathAttribute>(
                         "Zindle/UI/Orthographic Camera")),
                     CORVANE_FIELD(sizedCamera, corvane::kFieldPrivate),
                     CORVANE_FIELD(sizedTransform, corvane::kFieldPrivate),
                     CORVANE_METHOD(Start, corvane::kMethodPrivate), CORVANE_METHOD(Update, corvane::kMethodPrivate))
