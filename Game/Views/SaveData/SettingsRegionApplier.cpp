/*
 * Copies the region stored in the application settings into the widget on the same game object,
 * once, from Start. Without a widget it logs an error and leaves the settings unread.
 */
#include "Game/Views/SaveData/SettingsRegionApplier.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Views/Stats/AppSettings.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "WidgetKit/Kernel/KitWidget.h"

void SettingsRegionApplier::Start()
{
    auto* widget = get_gameObject()->GetComponent<KitWidget>();
    if (!KestrumEngine::Object::op_Implicit(widget))
    {
        // The object's name ends the message and this component goes along as the log's context.
        KestrumEngine::Debug::LogError(
            corvane::String::Concat(corvane::String::New(kNoWidgetMessage), get_gameObject()->get_name()), this);
        return;
    }
    AppSettingsData& data = corvane::Required(AppSettings::get_Instance()->get_Data());
    // The order is left, bottom, right, top.
    widget->SetRegion(data.regionLeft, data.regionBottom, data.regionRight, data.regionTop);
}

CORVANE_DEFINE_CLASS(SettingsRegionApplier, GameAssembly, "", "SettingsRegionApplier", corvane::kClassPublic,
                     CORVANE_METHOD(Start, corvane::kMethodPrivate))
