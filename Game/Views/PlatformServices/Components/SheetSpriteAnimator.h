/*
 * Holds the data of sheet animations and the component that plays them. A library lists clips, a
 * clip points to its source and timing, and the animator plays one clip at a time. It keeps
 * pointers to the clip and source rather than copies, so changing a clip's timing in the library
 * also affects an animator already playing it.
 */
#pragma once

#include "Game/Model/PlatformServices/Components/SheetSpriteSource.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/System/Delegate.h"
#include "ScriptAPI/Math/Vector3.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"
#include "ScriptAPI/Objects/ScriptableObject.h"

namespace KestrumEngine
{
class Material;
class Mesh;
}
class SheetSpriteAnimator;
class SheetSpriteClip;

// An asset holding one source that several clips share.
class SheetSpriteSourceAsset : public KestrumEngine::ScriptableObject
{
    CORVANE_CLASS(SheetSpriteSourceAsset, KestrumEngine::ScriptableObject)

    SheetSpriteSource* source = nullptr;
};

// One frame animation of a sheet.
class SheetSpriteClip : public corvane::Object
{
    CORVANE_CLASS(SheetSpriteClip, corvane::Object)

    static SheetSpriteClip* New();

    corvane::String* name = nullptr;
    // Used before source when the asset is alive and holds one.
    SheetSpriteSourceAsset* sharedSource = nullptr;
    SheetSpriteSource* source = nullptr;
    // Seconds for one pass through the frames at speed 1, without the delays; at 0 the frames do
    // not advance by time.
    float duration = 0.0f;
    bool loop = false;
    int32_t frameCount = 1;
    // Below 1: rows as wide as the texture.
    int32_t framesPerRow = 0;
    // Seconds added to single frames, by frame index; may be null or shorter than the clip.
    corvane::Array<float>* extraDelays = nullptr;
    // Upper bounds of a random delay added per frame, under the same rules.
    corvane::Array<float>* randomDelays = nullptr;
};

class SheetSpriteLibrary : public KestrumEngine::ScriptableObject
{
    CORVANE_CLASS(SheetSpriteLibrary, KestrumEngine::ScriptableObject)

    corvane::Array<SheetSpriteClip*>* clips = nullptr;
};

// Called once when a clip that does not loop has shown its last frame.
class SheetSpriteFinished : public System::MulticastDelegate
{
    CORVANE_CLASS(SheetSpriteFinished, System::MulticastDelegate)
    void Invoke(SheetSpriteClip* clip, SheetSpriteAnimator* animator);
};

// Plays frame animations on a textured quad by rewriting the UVs of its own quad mesh; renderers
// playing one sheet share its material.
class SheetSpriteAnimator : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(SheetSpriteAnimator, KestrumEngine::CorvaneBehaviour)

public:
    static constexpr char kEmptyLibraryMessage[] = "The sprite library has no clips: ";
    static constexpr char kMissingClipMessage[] = "The sprite library has no clip named ";
    static constexpr char kMessageSeparator[] = " on ";

    void Awake();
    void Start();
    void OnDestroy();
    void Update();

    void SetLibrary(SheetSpriteLibrary* value, corvane::String* clipName = nullptr);
    // Raises when the name is null or the library has no such clip.
    void Play(corvane::String* clipName, SheetSpriteFinished* callback = nullptr, bool restart = false);
    void SetFrame(int32_t index);
    void NextFrame() { SetFrame(currentFrame + 1); }
    float get_PixelScale() { return pixelScale; }
    void set_PixelScale(float value);
    SheetSpriteClip* get_CurrentClip() { return currentClip; }
    SheetSpriteSource* get_CurrentSource() { return currentSource; }
    int32_t get_CurrentFrame() { return currentFrame; }
    bool get_Finished() { return finished; }
    float get_FrameTimer() { return frameTimer; }
    KestrumEngine::Mesh* get_OwnMesh() { return ownMesh; }

    SheetSpriteLibrary* library = nullptr;
    bool resizeToFrame = true;
    float speed = 1.0f;
    corvane::String* defaultClip = nullptr;
    // Used up by the next clip that starts, which sets it back to false.
    bool randomStart = false;
    bool destroyWhenFinished = false;
    float pixelScale = 1.0f;
    SheetSpriteFinished* onFinished = nullptr;
    // Seconds left for the current frame; Update moves on once it is below zero.
    float frameTimer = 0.0f;
    KestrumEngine::Vector3 wakeScale;
    // The source last applied; null forces the next frame to resize the object.
    SheetSpriteSource* sizedSource = nullptr;
    bool finished = false;
    // Obtained on the first Play and destroyed in OnDestroy.
    KestrumEngine::Mesh* ownMesh = nullptr;
    SheetSpriteClip* currentClip = nullptr;
    SheetSpriteSource* currentSource = nullptr;
    // Counted from 0; Play sets it one lower for a moment before it shows the first frame.
    int32_t currentFrame = 0;

private:
    void ApplyFrame();
};
