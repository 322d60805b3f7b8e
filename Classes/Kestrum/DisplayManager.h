#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class DisplayConnection;
struct RenderSurfaceBase;
namespace shell
{
struct Screen;
}

// The width and height a display renders at, as the engine's cameras read them.
struct DisplayRenderingSize
{
    int32_t width = 0;
    int32_t height = 0;
};

// The process-wide registry of the connected screens, each with its display connection; the main
// screen's connection is the main display. It follows the host's screen connections, hands the
// engine's scripts the list of displays, and runs the per-frame steps of every display that has a
// surface. Main thread only.
class DisplayManager
{
public:
    // Creates the instance; after one exists it is an error and nothing changes.
    static void Initialize();
    // The instance, made on first use.
    static DisplayManager& Instance();
    // Ends the instance (process exit and tests): connections are torn down.
    static void Destroy();

    DisplayManager(const DisplayManager&) = delete;
    DisplayManager& operator=(const DisplayManager&) = delete;
    ~DisplayManager();

    // A new connection for the screen, replacing any earlier one.
    void RegisterScreen(shell::Screen& screen);
    // The screen's connection, null when it has none.
    DisplayConnection* Display(const shell::Screen& screen) const;
    bool DisplayAvailable(const shell::Screen& screen) const { return Display(screen) != nullptr; }
    DisplayConnection* MainDisplay() const { return m_MainDisplay; }
    int32_t DisplayCount() const { return static_cast<int32_t>(m_Connections.size()); }

    // Every connection that has a surface.
    void EnumerateDisplays(const std::function<void(DisplayConnection&)>& visit) const;
    // Every display with a surface presents (and applies a waiting resolution request).
    void Present() const;

    // Raises the displays-changed flag and sends the scripts the native handles of the connected
    // screens, in the host's order.
    void UpdateDisplayListInKestrum() const;

    // How the display list reaches the scripts; by default Display.RecreateDisplayList.
    using DisplayListDelivery = std::function<void(const std::vector<void*>& handles)>;
    static void SetDisplayListDelivery(DisplayListDelivery delivery);

private:
    DisplayManager();
    void ScreenDidConnect(shell::Screen& screen);
    void ScreenDidDisconnect(shell::Screen& screen);

    std::map<const shell::Screen*, std::unique_ptr<DisplayConnection>> m_Connections;
    DisplayConnection* m_MainDisplay = nullptr;
};

// The engine's view of the displays.
int32_t GetDisplayCount();
bool IsDisplayAvailable(const shell::Screen& screen);
void* GetMainDisplayContext();
// The rendering size of display 0 to 7 after preparing it for rendering; null for an index out of
// range or a screen without a connection.
const DisplayRenderingSize* GetDisplayRenderingSize(int32_t index);
// A secondary display gets its layer and a surface at its screen's size when it has none.
void PrepareDisplayForRendering(DisplayConnection& connection);
// Before a display goes: GL work is finished and every camera rendering into the pair is sent
// back to the screen.
void DetachSurfacesFromCameras(RenderSurfaceBase* color, RenderSurfaceBase* depth);
