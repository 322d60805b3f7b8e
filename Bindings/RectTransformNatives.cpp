#include "Bindings/NativeFamilies.h"
#include "Runtime/CoreServices/Math/Rect.h"
#include "Runtime/CoreServices/Math/Vector2.h"
#include "Runtime/ObjectModel/GameObjects/RectTransform.h"
#include "Runtime/Scripting/InternalCalls/InternalCallConventions.h"

// The natives of the script API's RectTransform. The engine's setters store a value only when it
// differs and then recompute the rectangle.
namespace
{
using UI::RectTransform;

RectTransform& SelfRect(ScriptingObjectPtr self)
{
    return *RequireNativeObject<RectTransform>(self);
}

void GetRect(ScriptingObjectPtr self, Rectf* rect)
{
    *rect = SelfRect(self).GetRect();
}

// One getter and setter pair per stored vector.
#define KS_RECT_VECTOR(Name)                                                                                           \
    void Get##Name(ScriptingObjectPtr self, Vector2f* value)                                                           \
    {                                                                                                                  \
        *value = SelfRect(self).Get##Name();                                                                           \
    }                                                                                                                  \
    void Set##Name(ScriptingObjectPtr self, const Vector2f* value)                                                     \
    {                                                                                                                  \
        SelfRect(self).Set##Name(*value);                                                                              \
    }

KS_RECT_VECTOR(AnchorMin)
KS_RECT_VECTOR(AnchorMax)
KS_RECT_VECTOR(AnchoredPosition)
KS_RECT_VECTOR(SizeDelta)
KS_RECT_VECTOR(Pivot)

#undef KS_RECT_VECTOR

#define KS_RECT_NATIVE(name, function)                                                                                 \
    {                                                                                                                  \
        "KestrumEngine.RectTransform::" name, reinterpret_cast<const void*>(&function)                                 \
    }

const InternalCallEntry kRectTransformNatives[] = {
    KS_RECT_NATIVE("INTERNAL_get_rect", GetRect),
    KS_RECT_NATIVE("INTERNAL_get_anchorMin", GetAnchorMin),
    KS_RECT_NATIVE("INTERNAL_set_anchorMin", SetAnchorMin),
    KS_RECT_NATIVE("INTERNAL_get_anchorMax", GetAnchorMax),
    KS_RECT_NATIVE("INTERNAL_set_anchorMax", SetAnchorMax),
    KS_RECT_NATIVE("INTERNAL_get_anchoredPosition", GetAnchoredPosition),
    KS_RECT_NATIVE("INTERNAL_set_anchoredPosition", SetAnchoredPosition),
    KS_RECT_NATIVE("INTERNAL_get_sizeDelta", GetSizeDelta),
    KS_RECT_NATIVE("INTERNAL_set_sizeDelta", SetSizeDelta),
    KS_RECT_NATIVE("INTERNAL_get_pivot", GetPivot),
    KS_RECT_NATIVE("INTERNAL_set_pivot", SetPivot),
};

#undef KS_RECT_NATIVE
}

InternalCallFamily GetRectTransformNatives()
{
    return MakeInternalCallFamily(kRectTransformNatives);
}
