#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Math/Color.h"
#include "ScriptAPI/Math/Vector2.h"
#include "ScriptAPI/Math/Vector3.h"

#include <cstdint>

namespace KestrumEngine
{
class AudioClip;
class AudioListener;
class AudioSource;
class Behaviour;
class Component;
class BoxCollider;
class BoxCollider2D;
class Camera;
class GameObject;
class Object;
class Transform;
}
class KitAtlas;
class KitSprite;

// The widget kit's static tools that its components call: cameras, activation and camera
// geometry, objects, depths and colliders of widgets, UI sound, small files in the persistent data
// folder and small value operations. Files, sound and method invocation are implemented here; the
// rest in WidgetKit/Tools, beside the widgets, panels and event camera most of them need. The tools
// over whole hierarchies of widgets, which only the folders above the widgets call, are in
// Tools/ZindleWidgetTools.h.
class ZindleTools : public corvane::Object
{
    CORVANE_CLASS(ZindleTools, corvane::Object)

    // Cameras and camera geometry.
    // The camera that draws the layer: an event camera, else the main camera, else any enabled one.
    static KestrumEngine::Camera* FindLayerCamera(int32_t layer);
    static KestrumEngine::Vector2 get_cachedScreenSize();
    // Middles of the left, top, right and bottom sides at the distance in front of the camera,
    // in relativeTo's local space when one is given. The array is shared with CameraCornerPoints.
    static corvane::Array<KestrumEngine::Vector3>* CameraEdgePoints(KestrumEngine::Camera* camera, float depth,
                                                                    KestrumEngine::Transform* relativeTo);
    static corvane::Array<KestrumEngine::Vector3>* CameraEdgePoints(KestrumEngine::Camera* camera);
    // Bottom-left, top-left, top-right and bottom-right corners likewise.
    static corvane::Array<KestrumEngine::Vector3>* CameraCornerPoints(KestrumEngine::Camera* camera, float depth,
                                                                      KestrumEngine::Transform* relativeTo);
    static corvane::Array<KestrumEngine::Vector3>* CameraCornerPoints(KestrumEngine::Camera* camera);

    // Activation.
    static bool GetActive(KestrumEngine::GameObject* object);
    static bool GetActive(KestrumEngine::Behaviour* behaviour);
    static void SetSelfActive(KestrumEngine::GameObject* object, bool state);
    static void ActivateTree(KestrumEngine::Transform* transform, bool compatibilityMode);
    static void ActivateTree(KestrumEngine::Transform* transform) { ActivateTree(transform, false); }
    static void DeactivateTree(KestrumEngine::Transform* transform);
    // Activating also puts the widgets below back into their panels.
    static void SetTreeActive(KestrumEngine::GameObject* object, bool state, bool compatibilityMode = true);
    static void ReattachWidgets(KestrumEngine::Transform* transform);
    // At the end of the frame while the game runs, at once otherwise.
    static void DestroyEditorAware(KestrumEngine::Object* object);
    static void SetChildrenActive(KestrumEngine::GameObject* object, bool state);

    // Objects and hierarchy.
    // A new object (or a copy of the prefab) under the parent at its origin, in the parent's layer.
    static KestrumEngine::GameObject* CreateChild(KestrumEngine::GameObject* parent);
    static KestrumEngine::GameObject* CreateChild(KestrumEngine::GameObject* parent, KestrumEngine::GameObject* prefab);
    // A child named after the component type, carrying one (ZindleToolsChildren.h).
    template<class T>
    static T* CreateChildWith(KestrumEngine::GameObject* parent);
    // A 100 x 100 widget child in front of the parent's widgets (ZindleToolsChildren.h).
    template<class T>
    static T* AddWidgetChild(KestrumEngine::GameObject* parent);
    // A sprite child showing the atlas's sprite, sliced when the sprite has a border.
    static KitSprite* AddAtlasSprite(KestrumEngine::GameObject* object, KitAtlas* atlas, corvane::String* spriteName);
    static bool IsInHierarchyOf(KestrumEngine::GameObject* parent, KestrumEngine::GameObject* child);
    static KestrumEngine::GameObject* TopmostObject(KestrumEngine::GameObject* object);
    // Every object below the transform, not its own.
    static void SetLayerBelow(KestrumEngine::Transform* transform, int32_t layer);
    static void SetLayerRecursive(KestrumEngine::GameObject* object, int32_t layer);
    // At once outside play mode; while playing, an object leaves its parent and goes at the end of
    // the frame. A transform stands for its object.
    static void DestroyObject(KestrumEngine::Object* object);
    static void BroadcastToAll(corvane::String* methodName);
    static void BroadcastToAll(corvane::String* methodName, corvane::Object* argument);

    // Depths.
    // The pick depth of the object's own widget; else the lowest of the enabled widgets below it
    // (the largest int when none is enabled, 0 without widgets).
    static int32_t LowestPickDepth(KestrumEngine::GameObject* object);
    // One above the highest draw depth of the widgets in the object and below it; 0 without any.
    static int32_t NextWidgetDepth(KestrumEngine::GameObject* object);
    // The same, leaving out the widgets below the object that carry a collider.
    static int32_t NextWidgetDepth(KestrumEngine::GameObject* object, bool ignoreChildrenWithColliders);

    // Trigger colliders that follow a widget, so the event camera can pick it.
    // Sizes the object's box collider (3D, else 2D); without any collider adds a trigger box of
    // the kind the layer's event camera picks with and lets it follow the widget's size. An object
    // with another kind of 3D collider is left alone.
    static void EnsureWidgetCollider(KestrumEngine::GameObject* object, bool includeInactive = false);
    // To the widget's drawn part (its rectangle when the whole of it is drawn); without a widget,
    // to the bounds of the widgets below.
    static void FitWidgetCollider(KestrumEngine::BoxCollider* box, bool includeInactive);
    // To the widget's rectangle; without a widget, to the bounds of the widgets below.
    static void FitWidgetCollider(KestrumEngine::BoxCollider2D* box, bool includeInactive);
    static void FitWidgetCollider(KestrumEngine::GameObject* object, bool includeInactive = false);

    // UI sound: one-shot clips through the scene's listener, under a persisted master volume.
    // Read from the preferences on first use; 1 when never set.
    static float get_masterVolume();
    // A change is stored and written to the preferences.
    static void set_masterVolume(float value);
    // The source that plays the clip, or none: a repeat of the last clip within 0.1 s of game
    // time, a volume not above 0.01 or no listener that can play plays nothing.
    static KestrumEngine::AudioSource* PlayUiSound(KestrumEngine::AudioClip* clip, float volume = 1.0f,
                                                   float pitch = 1.0f);
    static inline KestrumEngine::AudioListener* uiListener = nullptr;
    static inline KestrumEngine::AudioClip* lastSoundClip = nullptr;
    static inline float lastSoundTime = 0.0f;
    static inline float masterVolumeValue = 1.0f;
    // False until the preference has been read.
    static inline bool masterVolumeLoaded = false;

    // Files in the persistent data folder, under plain file names only.
    static bool get_canUseFiles();
    // The engine's platform numbers 3 and 5 have no file access.
    static bool CanUseFilesOn(int32_t platform);
    static bool SaveBytes(corvane::String* fileName, corvane::Array<uint8_t>* bytes);
    static corvane::Array<uint8_t>* LoadBytes(corvane::String* fileName);

    // Small operations.
    static int32_t RandomInclusive(int32_t min, int32_t max);
    static KestrumEngine::Vector3 RoundVector(KestrumEngine::Vector3 value);
    static KestrumEngine::Color PremultiplyAlpha(KestrumEngine::Color colour);
    // The object's name after each ancestor's name and a separator; empty for none.
    static corvane::String* HierarchyPath(KestrumEngine::GameObject* object);
    // The type name without the kit's short prefixes, for labels.
    static corvane::String* ShortTypeName(KestrumEngine::Object* object);
    // The type name's last part, then the member's name after a separator.
    static corvane::String* MemberLabel(KestrumEngine::Object* object, corvane::String* memberName);
    // Edits are undoable and saved only in an editing host; the player records nothing.
    static void RecordUndo(KestrumEngine::Object*, corvane::String*) {}
    static void MarkDirty(KestrumEngine::Object*) {}

    // The engine's copy buffer, read and written as a text editor pastes and copies.
    static corvane::String* get_clipboardText();
    static void set_clipboardText(corvane::String* value);

    // Typed object tools (ZindleToolsChildren.h).
    // The name objects made for T get: its full name without the kit's short prefixes.
    template<class T>
    static corvane::String* ShortTypeName();
    static corvane::String* ShortTypeName(const corvane::Class& klass);
    // The flag is the caller's; making the child does not use it.
    template<class T>
    static T* CreateChildWith(KestrumEngine::GameObject* parent, bool flag);
    template<class T>
    static T* AddWidgetChild(KestrumEngine::GameObject* parent, int32_t depth);
    // The T on the component's own game object (no parents); null for a missing component.
    template<class T>
    static T* ComponentOf(KestrumEngine::Component* component);
    // Calls the parameterless instance method of that name, public or not, on every T of the
    // object; a T whose class has none (or only ones taking arguments) is skipped.
    template<class T>
    static void InvokeOnComponents(KestrumEngine::GameObject* object, corvane::String* methodName);
    // The same through the whole hierarchy, depth first, parent before children.
    template<class T>
    static void InvokeInHierarchy(KestrumEngine::GameObject* object, corvane::String* methodName);
    static void InvokeParameterless(corvane::Object* target, corvane::String* methodName);

private:
    static KestrumEngine::AudioListener* FindOrAddListener();
    static corvane::Array<KestrumEngine::Vector3>* SharedPoints();
    static inline corvane::Array<KestrumEngine::Vector3>* s_Points = nullptr;
    static inline KestrumEngine::Vector2 s_ScreenSize{0.0f, 0.0f};
    static inline bool s_ScreenSizeKnown = false;
};
