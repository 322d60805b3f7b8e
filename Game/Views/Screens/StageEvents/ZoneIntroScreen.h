#pragma once

#include "Platform/Corvane/System/Delegate.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class StageEventEntry;
class Text;
class ZoneIntroScreen;
namespace KestrumEngine
{
class Component;
}
namespace KestrumEngine::UI
{
class Image;
}

// Takes the intro screen that closed.
class ZoneIntroClosed : public System::MulticastDelegate
{
    CORVANE_CLASS(ZoneIntroClosed, System::MulticastDelegate)
    void Invoke(ZoneIntroScreen* screen);
};

// What the intro shows and whom it tells when it closes.
class ZoneIntroArgs : public corvane::Object
{
    CORVANE_CLASS(ZoneIntroArgs, corvane::Object)

    static ZoneIntroArgs* New(StageEventEntry* entry, ZoneIntroClosed* onClosed);

    StageEventEntry* entry = nullptr;
    ZoneIntroClosed* onClosed = nullptr;
};

// The intro of a zone's stage event: the zone's name, the event's title, text and picture, in a
// scene of its own that it loads itself. The arguments wait in a class static until the loaded
// screen starts; a second open before then replaces them. Unloading is left to whoever hears the
// close.
class ZoneIntroScreen : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(ZoneIntroScreen, KestrumEngine::CorvaneBehaviour)

public:
    static void Open(ZoneIntroArgs* args);
    void Start();
    void Show();
    // Tells the opener once, then raises Closed every time.
    void Close();

    static constexpr char kSceneName[] = "ZoneIntroScreen";

    static inline ZoneIntroClosed* Closed = nullptr;
    static inline ZoneIntroArgs* pendingArgs = nullptr;

    KestrumEngine::Component* ownComponent = nullptr;
    ::Text* zoneNameText = nullptr;
    ::Text* titleText = nullptr;
    ::Text* bodyText = nullptr;
    KestrumEngine::UI::Image* picture = nullptr;
    ZoneIntroArgs* args = nullptr;
};
