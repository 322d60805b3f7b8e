#pragma once

#include "Classes/UI/KestrumAppControllerViewHandling.h"
#include "Classes/UI/KestrumView.h"

// The application's window, the game view and its root controllers. Made when launching
// finishes, with the launch picture and the loading indicator over them until the game view is
// shown. Main thread only.
class KestrumUserInterface
{
public:
    KestrumUserInterface(const shell::Rect& screenBounds, double scale);
    ~KestrumUserInterface();
    KestrumUserInterface(const KestrumUserInterface&) = delete;
    KestrumUserInterface& operator=(const KestrumUserInterface&) = delete;

    // The root controller for the engine's orientation, the launch picture and the indicator.
    void createUI();
    // Removes the indicator and the launch picture and shows the game view in the root controller.
    void showGameUI();

    shell::Window& window() { return m_Window; }
    KestrumView& kestrumView() { return m_KestrumView; }
    KestrumViewHandling& views() { return m_Views; }

private:
    shell::Window m_Window;
    KestrumView m_KestrumView;
    KestrumViewHandling m_Views;
};

// Makes the process's user interface at the size of the host's window in points (the drawable's
// size where there is no window), else of the screen manager's screen, and runs its createUI;
// replaces one made before.
void ShellCreateUserInterface();
// The window takes the host window's new size; the views with flexible size follow and are laid
// out. Nothing before the user interface is made.
void ShellResizeUserInterface();
// The game view replaces the launch picture; nothing before the user interface is made.
void ShellShowGameUserInterface();
void ShellDestroyUserInterface();
KestrumUserInterface* GetKestrumUserInterface();
