/*
 * Registers the abstract component base and its methods with the class system. The bodies sit
 * inline in the header, so a hook added there needs an entry in this list too if it is to be
 * described to the runtime.
 */
#include "UISystem/EventSystem/UIComponentBase.h"

#include "Platform/Corvane/DeclarationKit.h"
#include "UISystem/UISystemAssembly.h"

CORVANE_DEFINE_CLASS(UIComponentBase, UISystemAssembly, "KestrumEngine.EventSystems", "UIComponentBase",
                     corvane::kClassPublic | corvane::kClassAbstract, CORVANE_METHOD(Awake), CORVANE_METHOD(OnEnable),
                     CORVANE_METHOD(Start), CORVANE_METHOD(OnDisable), CORVANE_METHOD(OnDestroy),
                     CORVANE_METHOD(IsActive), CORVANE_METHOD(OnRectTransformDimensionsChange),
                     CORVANE_METHOD(OnBeforeTransformParentChanged), CORVANE_METHOD(OnTransformParentChanged),
                     CORVANE_METHOD(OnDidApplyAnimationProperties), CORVANE_METHOD(OnCanvasGroupChanged),
                     CORVANE_METHOD(OnCanvasHierarchyChanged), CORVANE_METHOD(IsDestroyed))
