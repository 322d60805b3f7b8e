/*
 * Turns on keyboard input for the event camera on its own object, then polls the kit's selection
 * each frame and logs when it moves to another object. Without a camera, Start logs an error and
 * changes nothing, while Update still watches the selection.
 */
#include "Samples/Scripts/KitKeysProbe.h"

#include "Platform/Corvane/String.h"
#include "Samples/Scripts/SamplesAssembly.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "WidgetKit/Core/KitAlive.h"
#include "WidgetKit/Input/UICamera.h"

#include <string>

namespace Showcase
{
void KitKeysProbe::Start()
{
    UICamera* camera = GetComponent<UICamera>();
    if (camera == nullptr)
    {
        KestrumEngine::Debug::LogError(corvane::String::New("KitKeysProbe: no event camera on its object"));
        return;
    }
    camera->keyboardInput = true;
}

void KitKeysProbe::Update()
{
    KestrumEngine::GameObject* selected = UICamera::get_selectionTarget();
    // An empty or dead selection returns before lastSelected is touched, so going from A to
    // nothing and back to A logs A once, while A, B, A logs three lines.
    if (!KitAlive(selected) || selected == lastSelected)
        return;
    lastSelected = selected;
    corvane::String* name = selected->get_name();
    const std::string line = "KitKeysProbe: selected " + (name != nullptr ? name->ToUtf8() : std::string());
    KestrumEngine::Debug::Log(corvane::String::New(line.c_str()));
}
}

CORVANE_DEFINE_CLASS(Showcase::KitKeysProbe, SamplesAssembly, "Showcase", "KitKeysProbe", corvane::kClassPublic,
                     CORVANE_FIELD(lastSelected, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_METHOD(Start, corvane::kMethodPrivate), CORVANE_METHOD(Update, corvane::kMethodPrivate))
