#pragma once

#include "Platform/Corvane/System/GenericList.h"
#include "UISystem/EventSystem/RaycastResult.h"
#include "UISystem/EventSystem/UIComponentBase.h"

#include <cstdint>
#include <limits>

namespace KestrumEngine
{
class Camera;
}
class PointerEventRecord;

using RaycastResultList = System::Collections::Generic::List<RaycastResult>;

// The base of every raycaster: for one pointer, which objects of its kind lie under it. A
// raycaster is in the registry while it is enabled.
class RaycasterBase : public UIComponentBase
{
    CORVANE_CLASS(RaycasterBase, UIComponentBase)

    // Appends this raycaster's hits for the pointer.
    virtual void Raycast(PointerEventRecord* eventData, RaycastResultList* resultAppendList) = 0;
    // The camera that maps screen positions for this raycaster, or null.
    virtual KestrumEngine::Camera* get_eventCamera() = 0;
    // Superseded by the two priorities below.
    virtual int32_t get_legacyPriority() { return 0; }
    // Raycasters whose cameras tie are ordered by these, higher first.
    virtual int32_t get_sortOrderPriority() { return std::numeric_limits<int32_t>::min(); }
    virtual int32_t get_renderOrderPriority() { return std::numeric_limits<int32_t>::min(); }

    void OnEnable() override;
    void OnDisable() override;
    // The game object, the event camera and both priorities, one per line.
    corvane::String* ToString();
};
