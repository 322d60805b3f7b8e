#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/CoreServices/Math/Matrix4x4.h"
#include "Runtime/CoreServices/Math/Rect.h"
#include "Runtime/CoreServices/ScriptingRuntime/ScriptingTypes.h"
#include "Runtime/IMGUI/ControlIDList.h"
#include "Runtime/IMGUI/GUIContentData.h"

#include <cstdint>

struct DisplayGUIState;

// One movable panel of script GUI: its rect, title and the script's window function, skin and
// style, held while the frame's passes run.
struct GUIWindow
{
    int32_t id = 0;
    ControlIDList idList;
    Rectf rect = Rectf(0.0f, 0.0f, 0.0f, 0.0f);
    // -1 while new or just focused; 0 (front) upwards after every sort.
    int32_t depth = -1;
    GUIContentData title;
    // Called since the last layout event; a window left uncalled goes at the next.
    bool used = false;
    // MoveWindow changed the rect: the next window call keeps it.
    bool moved = false;
    int32_t forceRect = 0;
    ScriptingGCHandle function = 0;
    ScriptingGCHandle skin = 0;
    ScriptingGCHandle style = 0;
    ColorRGBAf color = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    ColorRGBAf backgroundColor = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    ColorRGBAf contentColor = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    bool enabled = true;
    Matrix4x4f matrix;

    GUIWindow();
    ~GUIWindow();
    GUIWindow(const GUIWindow&) = delete;
    GUIWindow& operator=(const GUIWindow&) = delete;
    void ReleaseHandles();
};

// The windows of one display, front-most first, and the one modal window, which is kept apart.
struct GUIWindowList
{
    dynamic_array<GUIWindow*> windows{MemoryLabel::Utility};
    int32_t focusedID = -1;
    // A window came or went: the passes sort before they walk.
    bool changed = false;
    GUIWindow* current = nullptr;
    GUIWindow* modal = nullptr;

    GUIWindowList() = default;
    ~GUIWindowList();
    GUIWindowList(const GUIWindowList&) = delete;
    GUIWindowList& operator=(const GUIWindowList&) = delete;

    // The array window with the ID, else the modal one; null for none.
    GUIWindow* Find(int32_t id) const;
    void ReleaseHandles();
    void Sort();
};

// Registers the window for this frame and returns its rect (the moved rect once after MoveWindow).
Rectf DoWindow(DisplayGUIState& state, int32_t id, const Rectf& rect, ScriptingObjectPtr function,
               const GUIContentData& title, ScriptingObjectPtr style, ScriptingObjectPtr skin, int32_t forceRect,
               bool modal);
void MoveWindow(DisplayGUIState& state, int32_t id, const Rectf& rect);
// (0, 0, 0, 0) when no window has the ID.
Rectf GetWindowRect(const DisplayGUIState& state, int32_t id);

// The window passes around the behaviours' GUI calls. BeginWindows gives the event to the window
// it is for (with a modal window, pointer events outside it become ignore).
void BeginWindows(DisplayGUIState& state, bool withClip, bool modalAbsent);
// Draws the windows back to front in the repaint; at layout, deletes the windows nobody called.
void EndWindows(DisplayGUIState& state);
void DrawModalWindow(DisplayGUIState& state);
GUIWindow* FocusedWindow(const DisplayGUIState& state);
bool HasModalWindow(const DisplayGUIState& state);
