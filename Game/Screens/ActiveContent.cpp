#include "Game/Screens/ActiveContent.h"

#include "Game/Creatures/Common/Encounter.h"
#include "Game/GameAssembly.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Camera.h"

ActiveContent* ActiveContent::get_Instance()
{
    if (instance == nullptr)
        instance = static_cast<ActiveContent*>(corvane::NewObject(corvane::ClassOf<ActiveContent>()));
    return instance;
}

CORVANE_DEFINE_CLASS(ActiveContent, GameAssembly, "", "ActiveContent", corvane::kClassPublic,
                     CORVANE_FIELD(current, corvane::kFieldPrivate),
                     CORVANE_FIELD(contentCamera, corvane::kFieldPrivate),
                     CORVANE_FIELD(anchor, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(instance, corvane::kFieldPrivate), CORVANE_METHOD(get_Instance),
                     CORVANE_METHOD(Query), CORVANE_METHOD(GetContentCamera))
