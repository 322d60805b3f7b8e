/*
 * Keeps one static list of raycasters for the whole program. Add and Remove both reach it through
 * All, which makes sure the class initializer has run before it reads the pointer.
 */
#include "UISystem/EventSystem/Raycasters/RaycasterRegistry.h"

#include "Platform/Corvane/ClassInitialization.h"
#include "UISystem/EventSystem/Raycasters/RaycasterBase.h"
#include "UISystem/UISystemAssembly.h"

void RaycasterRegistry::InitializeClass()
{
    s_Raycasters = RaycasterList::New();
}

void RaycasterRegistry::Add(RaycasterBase* raycaster)
{
    RaycasterList* raycasters = All();
    // Keeps each raycaster in the list at most once, so a single Remove takes it out completely.
    if (!raycasters->Contains(raycaster))
        raycasters->Add(raycaster);
}

void RaycasterRegistry::Remove(RaycasterBase* raycaster)
{
    RaycasterList* raycasters = All();
    if (raycasters->Contains(raycaster))
        raycasters->Remove(raycaster);
}

RaycasterList* RaycasterRegistry::All()
{
    // InitializeClass creates the list, so reading s_Raycasters before this call could give null.
    corvane::EnsureClassInitialized(corvane::ClassOf<RaycasterRegistry>());
    return s_Raycasters;
}

CORVANE_DEFINE_CLASS(RaycasterRegistry, UISystemAssembly, "KestrumEngine.EventSystems", "RaycasterRegistry",
                     corvane::kClassPublic | corvane::kClassAbstract | corvane::kClassSealed,
                     CORVANE_STATIC_FIELD(s_Raycasters, corvane::kFieldPrivate),
                     corvane::WithInitializer(&RaycasterRegistry::InitializeClass), CORVANE_METHOD(Add),
                     CORVANE_METHOD(Remove), CORVANE_METHOD(All))
