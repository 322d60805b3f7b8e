/*
 * Attaches a handler to the wrap content on the same object at wake-up, then turns every placement
 * reported to that handler into a log line.
 */
#include "Samples/Scripts/WrapIndexLog.h"

#include "Platform/Corvane/String.h"
#include "Samples/Scripts/ProbeLog.h"
#include "Samples/Scripts/SamplesAssembly.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "WidgetKit/Core/KitAlive.h"
#include "WidgetKit/Widgets/KitWrapContent.h"

#include <string>

namespace Showcase
{
void WrapIndexLog::Awake()
{
    KitWrapContent* wrap = GetComponent<KitWrapContent>();
    if (!KitAlive(wrap))
    {
        KestrumEngine::Debug::LogError(corvane::String::New("WrapIndexLog: no wrap content on its object"));
        return;
    }
    // The handler is looked up by name and parameter count, so "ItemPlaced" and 3 must keep
    // matching the method and its entry in the class table.
    wrap->onItemPlaced = static_cast<KitWrapItemPlaced*>(System::MulticastDelegate::New(
        corvane::ClassOf<KitWrapItemPlaced>(), this, *corvane::ClassOf<WrapIndexLog>().FindMethod("ItemPlaced", 3)));
}

void WrapIndexLog::ItemPlaced(KestrumEngine::GameObject* item, int32_t, int32_t dataIndex)
{
    // An item that is not alive gives TextOf a null name instead of being asked for one.
    probe_log::Log("WrapIndexLog", probe_log::TextOf(KitAlive(item) ? item->get_name() : nullptr) + " shows " +
                                       std::to_string(dataIndex));
}
}

CORVANE_DEFINE_CLASS(Showcase::WrapIndexLog, SamplesAssembly, "Showcase", "WrapIndexLog", corvane::kClassPublic,
                     CORVANE_METHOD(Awake, corvane::kMethodPrivate), CORVANE_METHOD(ItemPlaced))
