/*
 * Answers what size a rect wants by polling the layout elements on its object. The minimum,
 * preferred and flexible queries pick a getter for the axis and pass it as a member pointer to one
 * search, which resolves priorities and ties. The component list comes from a shared pool and is
 * returned before the search ends.
 */
#include "UISystem/Layout/LayoutQuery.h"

#include "ScriptAPI/Objects/ObjectConversions.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "UISystem/EventSystem/SharedListPool.h"
#include "UISystem/Layout/LayoutInterfaces.h"
#include "UISystem/UISystemAssembly.h"

#include <algorithm>
#include <limits>

using KestrumEngine::Component;
using KestrumEngine::RectTransform;

float LayoutQuery::GetMinSize(RectTransform* rect, int32_t axis)
{
    return GetLayoutProperty(rect, axis == 0 ? &ILayoutElement::get_minWidth : &ILayoutElement::get_minHeight, 0.0f);
}

float LayoutQuery::GetPreferredSize(RectTransform* rect, int32_t axis)
{
    const Property preferred = axis == 0 ? &ILayoutElement::get_preferredWidth : &ILayoutElement::get_preferredHeight;
    // A minimum of 80 with a preferred size of 50 gives 80. The two values may come from different
    // elements.
    return std::max(GetMinSize(rect, axis), GetLayoutProperty(rect, preferred, 0.0f));
}

float LayoutQuery::GetFlexibleSize(RectTransform* rect, int32_t axis)
{
    return GetLayoutProperty(rect, axis == 0 ? &ILayoutElement::get_flexibleWidth : &ILayoutElement::get_flexibleHeight,
                             0.0f);
}

float LayoutQuery::GetLayoutProperty(RectTransform* rect, Property property, float defaultValue)
{
    ILayoutElement* source = nullptr;
    return GetLayoutProperty(rect, property, defaultValue, source);
}

float LayoutQuery::GetLayoutProperty(RectTransform* rect, Property property, float defaultValue,
                                     ILayoutElement*& source)
{
    source = nullptr;
    if (KestrumEngine::Object::op_Equality(rect, nullptr))
        return 0.0f;
    float best = defaultValue;
    // Starts at the lowest integer, so the first opinion with a higher priority replaces the
    // default even when its value is smaller.
    int32_t bestPriority = std::numeric_limits<int32_t>::min();
    using ComponentListPool = SharedListPool<Component*>;
    ComponentListPool::PooledList* components = ComponentListPool::Get();
    rect->GetComponents(KestrumEngine::TypeOf<Component>(), components);
    for (int32_t i = 0; i < components->get_Count(); ++i)
    {
        Component* component = components->get_Item(i);
        auto* element = dynamic_cast<ILayoutElement*>(component);
        if (element == nullptr)
            continue;
        auto* behaviour = KestrumEngine::SoftCast<KestrumEngine::Behaviour>(component);
        // Disabled behaviours have no say; a component that is not a Behaviour has no such state
        // and is always asked.
        if (behaviour != nullptr && !behaviour->get_isActiveAndEnabled())
            continue;
        const int32_t priority = element->get_layoutPriority();
        if (priority < bestPriority)
            continue;
        const float value = (element->*property)();
        // Skipped before bestPriority changes, so a silent element does not block lower ones:
        // priority 1 answering -1 and priority 0 answering 120 give 120.
        if (value < 0.0f)
            continue;
        // Priority 1 with 60 beats priority 0 with 100, in whichever order they are listed. At
        // equal priority 100 wins, and on an exact tie the earlier component stays the source.
        if (priority > bestPriority || value > best)
        {
            best = value;
            bestPriority = priority;
            source = element;
        }
    }
    ComponentListPool::Release(components);
    return best;
}

CORVANE_DEFINE_CLASS(LayoutQuery, UISystemAssembly, "KestrumEngine.UI", "LayoutQuery",
                     corvane::kClassPublic | corvane::kClassAbstract | corvane::kClassSealed,
                     CORVANE_METHOD(GetMinSize), CORVANE_METHOD(GetPreferredSize), CORVANE_METHOD(GetFlexibleSize))
