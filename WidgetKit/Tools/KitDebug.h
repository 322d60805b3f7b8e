#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Math/Bounds.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

// The kit's small on-screen log: static operations collect short lines, and one overlay
// component, made on demand and kept across scene loads, shows them in every GUI pass. With
// nothing logged and the hover path switched on, it shows the path of the object under the
// pointer instead.
class KitDebug : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(KitDebug, KestrumEngine::CorvaneBehaviour)

    using Lines = System::Collections::Generic::List<corvane::String*>;

    // Lines kept beyond the newest; one more is appended after the oldest is dropped.
    static constexpr int32_t kKeptLines = 20;
    static constexpr char kOverlayName[] = "_KitDebug";
    static constexpr char kValueSeparator[] = ", ";
    static constexpr char kHoverPrefix[] = "Hover: ";
    // Clone marks say nothing about where an object sits.
    static constexpr char kRemovedFromPath[] = "(Clone)";

    static bool get_showHoverPath() { return showHoverPath; }
    // Only while playing; switching it on makes the overlay.
    static void set_showHoverPath(bool value);
    static void EnsureOverlay();
    static void LogLine(corvane::String* text);
    static void LogValues(corvane::Array<corvane::Object*>* values);
    static void ClearLines();
    static void DrawBoundsLines(KestrumEngine::Bounds bounds);
    // What the next GUI pass labels, oldest first.
    static corvane::Array<corvane::String*>* ShownLines();

    // Engine message: one layout label per shown line.
    void OnGUI();

    static inline bool showHoverPath = false;
    static inline Lines* logLines = nullptr;
    static inline KitDebug* overlayInstance = nullptr;

private:
    static Lines* StoredLines();
};
