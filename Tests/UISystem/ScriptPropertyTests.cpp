// Script code reaches the UI components' properties through the class tables (a stored callback
// names its setter, script callers look members up by name): each property the components offer
// has its accessors there.

#include "Platform/Corvane/Metadata.h"
#include "UISystem/Controls/ScrollRect.h"
#include "UISystem/Controls/Slider.h"
#include "UISystem/Graphics/Graphic.h"
#include "UISystem/Graphics/GraphicRaycaster.h"
#include "UISystem/Images/Image.h"
#include "UISystem/Images/MaskedGraphic.h"
#include "UISystem/Layout/CanvasScaler.h"
#include "UISystem/Layout/LayoutElement.h"
#include "UISystem/Layout/LayoutGroup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// One row of the table below: a class and its property names, sorted by the accessors they must
// have. Names are written without "get_" or "set_", which the loop adds.
struct ClassProperties
{
    // The address of the object ClassOf returns; the row does not own it.
    const corvane::Class* type;
    std::vector<const char*> readWrite;
    // Only the getter is looked up, so a setter that exists as well would go unnoticed.
    std::vector<const char*> readOnly;
    // Only the setter is looked up, for properties such as the slider's direction.
    std::vector<const char*> writeOnly;
};

// Turns each table name into accessor names and looks them up in the row's class. It proves that
// the methods are registered, not that they work: no accessor is called and no component is
// created.
TEST(UIScriptProperties, EveryPropertyOfTheComponentsHasItsScriptAccessors)
{
    // A name may stand in several rows, such as minWidth for ScrollRect, LayoutElement and
    // LayoutGroup, and is then looked up once from each of those classes. A new property is
    // covered only after it is added here.
    const ClassProperties classes[] = {
        {&corvane::ClassOf<KestrumEngine::UI::CanvasScaler>(),
         {"scaleMode", "scaleFactor", "referenceResolution", "screenMatchMode", "matchWidthOrHeight", "physicalUnit",
          "referencePixelsPerUnit", "fallbackScreenDPI", "defaultSpriteDPI", "dynamicPixelsPerUnit"},
         {},
         {}},
        {&corvane::ClassOf<KestrumEngine::UI::Image>(),
         {"sprite", "overrideSprite", "type", "preserveAspect", "fillCenter", "fillMethod", "fillAmount",
          "fillClockwise", "fillOrigin", "eventAlphaThreshold"},
         {"hasBorder", "pixelsPerUnit"},
         {}},
        {&corvane::ClassOf<Slider>(),
         {"value", "fraction", "minimum", "maximum", "integersOnly", "fillPart", "handle"},
         {"valueChanged"},
         {"direction"}},
        {&corvane::ClassOf<GraphicRaycaster>(), {"ignoreReversedGraphics", "blockingObjects"}, {"eventCamera"}, {}},
        {&corvane::ClassOf<ScrollRect>(),
         {"contentRect", "viewportRect", "horizontalBar", "verticalBar", "currentSpeed", "scrollPosition",
          "horizontalPosition", "verticalPosition"},
         {"positionChanged", "minWidth", "preferredWidth", "flexibleWidth", "minHeight", "preferredHeight",
          "flexibleHeight", "layoutPriority"},
         {"horizontalBarMode", "verticalBarMode", "horizontalBarGap", "verticalBarGap"}},
        {&corvane::ClassOf<LayoutElement>(),
         {"ignoreLayout", "minWidth", "minHeight", "preferredWidth", "preferredHeight", "flexibleWidth",
          "flexibleHeight", "excludeFromLayout", "minimumWidth", "minimumHeight", "idealWidth", "idealHeight",
          "stretchWidth", "stretchHeight"},
         {"layoutPriority", "sourcePriority"},
         {}},
        {&corvane::ClassOf<LayoutGroup>(),
         {"padding", "childAlignment"},
         {"rectTransform", "rectChildren", "edgeInsets", "childAnchor", "layoutChildren", "minWidth", "preferredWidth",
          "flexibleWidth", "minHeight", "preferredHeight", "flexibleHeight", "layoutPriority"},
         {}},
        {&corvane::ClassOf<Graphic>(),
         {"color", "raycastTarget", "material", "useLegacyMeshGeneration"},
         {"defaultMaterial", "materialForRendering", "mainTexture", "canvas", "canvasRenderer", "depth"},
         {}},
        {&corvane::ClassOf<MaskedGraphic>(), {"takesMasking", "cullChanged"}, {"stencilValue", "parentClipMask"}, {}},
    };
    for (const ClassProperties& type : classes)
    {
        const auto expectAccessor = [&](const std::string& name) {
            // The same -1 serves getters, which take no argument, and setters, which take one, so
            // the lookup is not tied to a parameter count. A miss does not end the test; it prints
            // the class and accessor, as in "Slider.set_direction", and the loop goes on to the
            // next name.
            EXPECT_NE(type.type->FindMethod(name.c_str(), -1), nullptr) << type.type->GetName() << "." << name;
        };
        for (const char* property : type.readWrite)
        {
            // "scaleMode" is looked up as "get_scaleMode" and "set_scaleMode". The std::string is
            // needed because two character pointers cannot be added.
            expectAccessor(std::string("get_") + property);
            expectAccessor(std::string("set_") + property);
        }
        for (const char* property : type.readOnly)
            expectAccessor(std::string("get_") + property);
        for (const char* property : type.writeOnly)
            expectAccessor(std::string("set_") + property);
    }
}
}
