/*
 * Fits a camera's viewport to the screen area between two marker transforms. Start resolves the
 * two cameras once. LateUpdate then projects the markers through the reference camera, turns the
 * pixel positions into a rectangle in fractions of the screen, and writes that rectangle and a
 * matching orthographic size to the camera on its own object.
 */
#include "WidgetKit/Widgets/KitViewportCamera.h"

#include "ScriptAPI/Attributes/ApiAttributes.h"
#include "ScriptAPI/Math/Rect.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "ScriptAPI/Screen/Screen.h"
#include "WidgetKit/Core/KitAlive.h"
#include "WidgetKit/WidgetKitAssembly.h"

void KitViewportCamera::Start()
{
    ownCamera = GetComponent<KestrumEngine::Camera>();
    if (!KitAlive(referenceCamera))
        referenceCamera = KestrumEngine::Camera::get_main();
}

void KitViewportCamera::LateUpdate()
{
    // With a marker or camera gone the frame is skipped, and the camera keeps the viewport it had.
    if (!KitAlive(topLeftMarker) || !KitAlive(bottomRightMarker) || !KitAlive(referenceCamera) || !KitAlive(ownCamera))
        return;
    const KestrumEngine::Vector3 tl = referenceCamera->WorldToScreenPoint(topLeftMarker->get_position());
    const KestrumEngine::Vector3 br = referenceCamera->WorldToScreenPoint(bottomRightMarker->get_position());
    const float screenWidth = static_cast<float>(KestrumEngine::Screen::get_width());
    const float screenHeight = static_cast<float>(KestrumEngine::Screen::get_height());
    // The rectangle starts at its bottom left, so x comes from the top-left marker and y from the
    // bottom-right one. On a 1000 by 500 screen, markers at (100, 400) and (600, 150) give (0.1,
    // 0.3, 0.5, 0.5).
    const KestrumEngine::Rect viewport(tl.x / screenWidth, br.y / screenHeight, (br.x - tl.x) / screenWidth,
                                       (tl.y - br.y) / screenHeight);
    // fullHeightSize belongs to a viewport of full height; a height of 0.5 halves it.
    const float size = fullHeightSize * viewport.height;
    const KestrumEngine::Rect current = ownCamera->get_rect();
    if (current.x != viewport.x || current.y != viewport.y || current.width != viewport.width ||
        current.height != viewport.height)
        ownCamera->set_rect(viewport);
    if (ownCamera->get_orthographicSize() != size)
        ownCamera->set_orthographicSize(size);
}

CORVANE_DEFINE_CLASS(KitViewportCamera, WidgetKitAssembly, "", "KitViewportCamera", corvane::kClassPublic,
                     corvane::ClassAttributes(
                         corvane::Attribute<KestrumEngine::ComponentMenuPathAttribute>("Zindle/UI/Viewport Camera")),
                     CORVANE_FIELD(referenceCamera, corvane::kFieldPublic),
                     CORVANE_FIELD(topLeftMarker, corvane::kFieldPublic),
                     CORVANE_FIELD(bottomRightMarker, corvane::kFieldPublic),
                     CORVANE_FIELD(fullHeightSize, corvane::kFieldPublic),
                     CORVANE_FIELD(ownCamera, corvane::kFieldPrivate), CORVANE_METHOD(Start, corvane::kMethodPrivate),
                     CORVANE_METHOD(LateUpdate, corvane::kMethodPrivate))
