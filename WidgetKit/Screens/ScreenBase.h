#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"
#include "WidgetKit/Core/KitGrowableList.h"

#include <cstdint>

namespace KestrumEngine
{
class GameObject;
}
class ObjectCallback;

// The base of the game's screens on the widget kit. A screen is a game object under a kit root;
// the screens know each other by name (the screen's own name, else its object's), and the open
// ones form a stack whose last entry is the topmost. Show finds a named screen among those that
// woke, or makes one from the resource prefab of that name, hands it the argument and activates
// it; Close hides it again. The close control, when the screen has one, closes the screen on a
// click while the screen is closable.
class ScreenBase : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(ScreenBase, KestrumEngine::CorvaneBehaviour)

public:
    using Screens = KitGrowableList<ScreenBase*>;

    // Logs the name and shows the named screen with the argument; a name that names no screen
    // and no resource prefab with a screen is logged as an error and nothing opens.
    static void Show(corvane::String* screenName, corvane::Object* argument);
    // The screen of the name among the live screens that woke, or null.
    static ScreenBase* Find(corvane::String* screenName);
    // The open screens, the topmost last; destroyed screens are dropped as they are met.
    static Screens* get_OpenScreens();
    static ScreenBase* get_TopScreen();
    // Forgets every screen (the class-wide lists start again empty).
    static void ResetAll();

    corvane::String* get_ScreenName();
    bool get_IsOpen() { return isOpen; }
    bool get_Closable() { return closable; }
    // Wires the close control's click to Close when true, unwires it when false.
    void set_Closable(bool value);
    corvane::Object* get_Argument() { return argument; }
    // The argument of the latest Show.
    virtual void SetArgument(corvane::Object* value) { argument = value; }

    // The screen's own activation: it becomes the topmost open screen, and a line is logged.
    virtual void Activate();
    // Hides the screen and takes it off the stack of open screens.
    virtual void Close();
    // The back request that reaches the screen: a closable screen closes.
    virtual void OnBack();
    // The close control's click.
    void OnCloseClicked(KestrumEngine::GameObject* clicked);

    // Engine messages.
    void Awake();
    void OnDestroy();

    static constexpr char kShowMessage[] = "Showing screen ";
    static constexpr char kActivateMessage[] = "Screen activated: ";
    static constexpr char kCloseMessage[] = "Screen closed: ";
    static constexpr char kNotFoundMessage[] = "No screen and no screen prefab is named ";

    // The name Show looks for; empty or null: the object's name.
    corvane::String* screenName = nullptr;
    // Its click closes the screen while the screen is closable.
    KestrumEngine::GameObject* closeControl = nullptr;
    corvane::Object* argument = nullptr;
    // The two flags the screen starts with: closable, and not open.
    bool closable = true;
    bool isOpen = false;
    ObjectCallback* closeHandler = nullptr;

    static inline Screens* s_Known = nullptr;
    static inline Screens* s_Open = nullptr;

private:
    static Screens* Known();
    ObjectCallback* CloseHandler();
    void WireCloseControl(bool wired);
};
