#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "ScriptAPI/Math/Rect.h"
#include "ScriptAPI/Math/Vector2.h"
#include "ScriptAPI/Math/Vector3.h"

namespace KestrumEngine
{
class Camera;
class Canvas;
class GameObject;
class RectTransform;
class Sprite;
class Texture2D;
class Transform;
}
namespace System
{
class Action;
}

// Helpers of the game's screens: placing instantiated UI, sprites from textures, flying objects
// with the widget kit's position tween, canvas sorting, and world, canvas and screen rectangles.
class UiUtil : public corvane::Object
{
    CORVANE_CLASS(UiUtil, corvane::Object)

public:
    // A copy of the prefab under the parent (its local values kept); with keepPlacement also the
    // prefab's local position and rotation. None for no prefab.
    static KestrumEngine::GameObject* InstantiateUnder(KestrumEngine::GameObject* prefab,
                                                       KestrumEngine::Transform* parent, bool keepPlacement);
    static KestrumEngine::Sprite* CreateSprite(KestrumEngine::Texture2D* texture);
    // The whole texture as a sprite around the pivot; none, and nothing made, for no texture.
    static KestrumEngine::Sprite* CreateSpriteWithPivot(KestrumEngine::Texture2D* texture, float pivotX, float pivotY);
    // Moves the object under the new parent where it stands, then plays its position tween from
    // there to the tween's own end over the duration. At the end the object is destroyed when
    // asked, then the callback runs.
    static void TweenToParent(KestrumEngine::GameObject* object, KestrumEngine::Transform* parent, bool destroyWhenDone,
                              System::Action* callback, float duration);
    // The same from the object's world position, unparented, to the target.
    static void TweenToPosition(KestrumEngine::GameObject* object, bool destroyWhenDone, System::Action* callback,
                                float x, float y, float z, float duration);
    // Every canvas under the root takes the sorting layer; a non-zero offset is added to each order.
    static void SetCanvasSorting(KestrumEngine::GameObject* root, corvane::String* layerName, int32_t orderOffset);
    // The world point in the canvas's coordinates, around its pivot.
    static KestrumEngine::Vector2 WorldToCanvasPoint(KestrumEngine::RectTransform* canvas,
                                                     KestrumEngine::Camera* camera, KestrumEngine::Vector3 point);
    static bool ContainsWorldPoint(KestrumEngine::RectTransform* transform, KestrumEngine::Vector2 point);
    static bool Overlaps(KestrumEngine::RectTransform* first, KestrumEngine::RectTransform* second);
    // The bounds of the transform's world corners. Main thread only: the corners go through one
    // shared scratch array, so the function is not re-entrant.
    static KestrumEngine::Rect GetWorldRect(KestrumEngine::RectTransform* transform);
    // The transform's rectangle in screen points, through the canvas's camera unless the canvas
    // draws over the screen (then world coordinates are screen coordinates).
    static KestrumEngine::Rect GetScreenRect(KestrumEngine::RectTransform* transform, KestrumEngine::Canvas* canvas);
};

// What one tween call does when its tween finishes.
class UiTweenCompletion : public corvane::Object
{
    CORVANE_CLASS(UiTweenCompletion, corvane::Object)

public:
    static UiTweenCompletion* New(bool destroyWhenDone, KestrumEngine::GameObject* object, System::Action* callback);
    // Destroys the moved object when asked, then calls back.
    void Run();

    int32_t destroyWhenDone = 0;
    KestrumEngine::GameObject* moved = nullptr;
    System::Action* callback = nullptr;
};
