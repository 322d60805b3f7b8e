#include "Game/Model/Screens/PopupService.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/Screens/ScreenArgs.h"
#include "Game/Model/Screens/ViewRequests.h"
#include "Platform/Corvane/String.h"

PopupService* PopupService::get_Instance()
{
    if (s_Instance == nullptr)
    {
        s_Instance = static_cast<PopupService*>(corvane::NewObject(corvane::ClassOf<PopupService>()));
        s_Instance->firstTitleKey = corvane::String::New(kFirstTitleKey);
        s_Instance->firstBodyKey = corvane::String::New(kFirstBodyKey);
        s_Instance->secondTitleKey = corvane::String::New(kSecondTitleKey);
        s_Instance->secondBodyKey = corvane::String::New(kSecondBodyKey);
    }
    return s_Instance;
}

void PopupService::ShowFirst(ScreenClosedCallback* onClosed)
{
    Show(firstTitleKey, firstBodyKey, onClosed);
}

void PopupService::ShowSecond(ScreenClosedCallback* onClosed)
{
    Show(secondTitleKey, secondBodyKey, onClosed);
}

void PopupService::Show(corvane::String* titleKey, corvane::String* bodyKey, ScreenClosedCallback* onClosed)
{
    corvane::String* empty = corvane::String::New("");
    ViewRequests::OpenMessage(titleKey != nullptr ? Localization::Get(titleKey) : empty,
                              bodyKey != nullptr ? Localization::Get(bodyKey) : empty, false, onClosed);
}

CORVANE_DEFINE_CLASS(PopupService, GameAssembly, "", "PopupService", corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_STATIC_FIELD(s_Instance, corvane::kFieldPrivate),
                     CORVANE_FIELD(firstTitleKey, corvane::kFieldPublic),
                     CORVANE_FIELD(firstBodyKey, corvane::kFieldPublic),
                     CORVANE_FIELD(secondTitleKey, corvane::kFieldPublic),
                     CORVANE_FIELD(secondBodyKey, corvane::kFieldPublic), CORVANE_METHOD(get_Instance),
                     CORVANE_METHOD(ShowFirst), CORVANE_METHOD(ShowSecond))
