// The kit math's class table. It lists the operations on rects and widgets as well, so it is
// defined here, above the kernel whose classes those operations take.

#include "WidgetKit/Core/KitMath.h"
#include "WidgetKit/Kernel/KitRect.h"
#include "WidgetKit/Kernel/KitWidget.h"
#include "WidgetKit/WidgetKitAssembly.h"

// Registers the operations of KitMath under their names; abstract and sealed together mark a class
// that can be neither instantiated nor derived from. A name with a single function uses the short
// form. An overloaded name has no single address, so each overload gets its own entry with a
// static_cast that spells out the exact parameter list, and the entries share one name:
// SpringApproach appears four times, for float, Vector2, Vector3 and Quaternion. When a parameter
// list changes, its cast here must change with it, or no overload matches and the table does not
// compile. SpringDecay takes its first argument by reference, so its casts carry the ampersand.
CORVANE_DEFINE_CLASS(
    KitMath, WidgetKitAssembly, "", "KitMath", corvane::kClassPublic | corvane::kClassAbstract | corvane::kClassSealed,
    CORVANE_METHOD(RoundHalfEven), CORVANE_METHOD(RoundHalfUp), CORVANE_METHOD(MixUnclamped),
    CORVANE_METHOD(ClampToCount), CORVANE_METHOD(WrapToCount), CORVANE_METHOD(NormalizeAngle),
    CORVANE_METHOD(FractionalPart), CORVANE_METHOD(TurnToward), CORVANE_METHOD(PixelRectToUv),
    CORVANE_METHOD(UvRectToPixels), CORVANE_METHOD(SnapRect), CORVANE_METHOD(SnapUvRect),
    CORVANE_METHOD(PivotToFraction), CORVANE_METHOD(FractionToPivot), CORVANE_METHOD(DistanceToSegment),
    CORVANE_METHOD(SpringFactor), CORVANE_METHOD(ClampRectOffset), CORVANE_METHOD(ColorToRgba),
    CORVANE_METHOD(DistanceToQuad), CORVANE_METHOD(HexDigitChar), CORVANE_METHOD(HexDigitValue),
    CORVANE_METHOD_NAMED("LocalWidgetBounds",
                         static_cast<KestrumEngine::Bounds (*)(KestrumEngine::Transform*, KestrumEngine::Transform*,
                                                               bool, bool)>(&KitMath::LocalWidgetBounds)),
    CORVANE_METHOD_NAMED("LocalWidgetBounds", static_cast<KestrumEngine::Bounds (*)(KestrumEngine::Transform*, bool)>(
                                                  &KitMath::LocalWidgetBounds)),
    CORVANE_METHOD_NAMED("PlaceOverWorld",
                         static_cast<void (*)(KestrumEngine::Transform*, KestrumEngine::Vector3, KestrumEngine::Camera*,
                                              KestrumEngine::Camera*)>(&KitMath::PlaceOverWorld)),
    CORVANE_METHOD_NAMED("PlaceOverWorld", static_cast<void (*)(KestrumEngine::Transform*, KestrumEngine::Vector3,
                                                                KestrumEngine::Camera*)>(&KitMath::PlaceOverWorld)),
    CORVANE_METHOD_NAMED("PlaceOverWorld", static_cast<void (*)(KestrumEngine::Transform*, KestrumEngine::Transform*)>(
                                               &KitMath::PlaceOverWorld)),
    CORVANE_METHOD(RgbaToColor),
    CORVANE_METHOD_NAMED("ScaleForDpi", static_cast<int32_t (*)(int32_t)>(&KitMath::ScaleForDpi)),
    CORVANE_METHOD_NAMED("ScaleForDpi", static_cast<int32_t (*)(int32_t, float, int32_t)>(&KitMath::ScaleForDpi)),
    CORVANE_METHOD(ScreenToLocal), CORVANE_METHOD(ScreenToParentLocal),
    CORVANE_METHOD_NAMED("SpringApproach",
                         static_cast<float (*)(float, float, float, float)>(&KitMath::SpringApproach)),
    CORVANE_METHOD_NAMED("SpringApproach",
                         static_cast<KestrumEngine::Vector2 (*)(KestrumEngine::Vector2, KestrumEngine::Vector2, float,
                                                                float)>(&KitMath::SpringApproach)),
    CORVANE_METHOD_NAMED("SpringApproach",
                         static_cast<KestrumEngine::Vector3 (*)(KestrumEngine::Vector3, KestrumEngine::Vector3, float,
                                                                float)>(&KitMath::SpringApproach)),
    CORVANE_METHOD_NAMED("SpringApproach",
                         static_cast<KestrumEngine::Quaternion (*)(KestrumEngine::Quaternion, KestrumEngine::Quaternion,
                                                                   float, float)>(&KitMath::SpringApproach)),
    CORVANE_METHOD_NAMED("SpringDecay", static_cast<KestrumEngine::Vector3 (*)(KestrumEngine::Vector3&, float, float)>(
                                            &KitMath::SpringDecay)),
    CORVANE_METHOD_NAMED("SpringDecay", static_cast<KestrumEngine::Vector2 (*)(KestrumEngine::Vector2&, float, float)>(
                                            &KitMath::SpringDecay)),
    CORVANE_METHOD(ToBinaryText), CORVANE_METHOD(ToHex2), CORVANE_METHOD(ToHex6), CORVANE_METHOD(ToHex8),
    CORVANE_METHOD(WorldToUiLocal), CORVANE_METHOD(WorldWidgetBounds), CORVANE_METHOD(ShiftRect),
    CORVANE_METHOD(ShiftWidget),
    CORVANE_METHOD_NAMED("GrowWidgetEdges",
                         static_cast<void (*)(KitWidget*, float, float, float, float, int32_t, int32_t, int32_t,
                                              int32_t)>(&KitMath::GrowWidgetEdges)),
    CORVANE_METHOD_NAMED("GrowWidgetEdges",
                         static_cast<void (*)(KitWidget*, float, float, float, float)>(&KitMath::GrowWidgetEdges)),
    CORVANE_METHOD_NAMED("DragResizeWidget",
                         static_cast<void (*)(KitWidget*, int32_t, float, float, int32_t, int32_t, int32_t, int32_t)>(
                             &KitMath::DragResizeWidget)),
    CORVANE_METHOD_NAMED("DragResizeWidget",
                         static_cast<void (*)(KitWidget*, int32_t, float, float)>(&KitMath::DragResizeWidget)))
