/*
 * Plays sheet animations by moving a quad's UV rectangle from frame to frame. SetLibrary picks a
 * library and passes a clip name to Play, which resolves the clip, its source, the mesh and the
 * material and shows the first frame through SetFrame. From then on Update counts frameTimer down
 * and steps through NextFrame whenever it falls below zero. SetFrame tops the timer up, handles
 * looping and the end of a clip, and leaves the drawing to ApplyFrame, which works from
 * currentClip, currentSource and currentFrame.
 */
#include "Game/Views/PlatformServices/Components/SheetSpriteAnimator.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Presentation/QuadUtility.h"
#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Material.h"
#include "ScriptAPI/Rendering/Mesh.h"
#include "ScriptAPI/Rendering/MeshFilter.h"
#include "ScriptAPI/Rendering/Renderer.h"
#include "ScriptAPI/Services/Random.h"
#include "ScriptAPI/Services/Time.h"
#include "ScriptAPI/Textures/Texture.h"

#include <cmath>
#include <string>

namespace
{
// Uses the engine's equality for engine objects; clips and sources are plain objects and are
// tested by pointer.
bool SheetObjectAlive(KestrumEngine::Object* object)
{
    return !KestrumEngine::Object::op_Equality(object, nullptr);
}

// A null text becomes an empty one, so names can go into messages and comparisons unchecked.
std::string SheetText(corvane::String* text)
{
    return text != nullptr ? text->ToUtf8() : std::string();
}

// Does not return, and callers rely on it: Play uses the found clip without a further test after
// this call.
[[noreturn]] void RaiseSheetError(const char* kind, const std::string& message)
{
    corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", kind, message.c_str());
}

void LogSheetError(const std::string& message, KestrumEngine::Object* context)
{
    KestrumEngine::Debug::LogError(corvane::String::New(message.c_str()), context);
}

// Truncation toward zero of a pixel value that the checks above keep in range.
int32_t SheetPixel(float value)
{
    return static_cast<int32_t>(std::trunc(value));
}
}

// Starts with one frame and empty delay arrays. SetFrame checks their lengths, so an array may be
// shorter than the clip, and frames beyond it get no extra time.
SheetSpriteClip* SheetSpriteClip::New()
{
    auto* clip = static_cast<SheetSpriteClip*>(corvane::NewObject(corvane::ClassOf<SheetSpriteClip>()));
    clip->frameCount = 1;
    clip->extraDelays = corvane::Array<float>::New(0);
    clip->randomDelays = corvane::Array<float>::New(0);
    return clip;
}

void SheetSpriteFinished::Invoke(SheetSpriteClip* clip, SheetSpriteAnimator* animator)
{
    void* arguments[] = {clip, animator};
    MulticastDelegate::Invoke(arguments);
}

// Keeps the scale from before any resizing. ApplyFrame multiplies from this value, not from the
// current scale, so repeated resizes do not build on each other.
void SheetSpriteAnimator::Awake()
{
    wakeScale = get_transform()->get_lossyScale();
}

void SheetSpriteAnimator::Start()
{
    if (SheetObjectAlive(library))
        SetLibrary(library, defaultClip);
}

void SheetSpriteAnimator::OnDestroy()
{
    // The mesh belongs to this animator and is destroyed with it, while the material below is only
    // detached, since other renderers may share it.
    if (SheetObjectAlive(ownMesh))
        KestrumEngine::Object::Destroy(ownMesh);
    ownMesh = nullptr;
    auto* filter = get_gameObject()->GetComponent<KestrumEngine::MeshFilter>();
    if (SheetObjectAlive(filter))
        filter->set_mesh(nullptr);
    onFinished = nullptr;
    frameTimer = 0.0f;
    sizedSource = nullptr;
    currentClip = nullptr;
    currentSource = nullptr;
    currentFrame = 0;
    auto* renderer = get_gameObject()->GetComponent<KestrumEngine::Renderer>();
    if (SheetObjectAlive(renderer))
        renderer->set_sharedMaterial(nullptr);
}

// Switches to a library and plays the named clip, or the first clip when the name is null or
// empty. Raises when a library has to be set up but is dead or has no clips.
void SheetSpriteAnimator::SetLibrary(SheetSpriteLibrary* value, corvane::String* clipName)
{
    if (clipName == nullptr)
        clipName = corvane::String::New("");
    auto* renderer = get_gameObject()->GetComponent<KestrumEngine::Renderer>();
    // When the library, material and mesh are all in place, the setup is skipped and currentClip
    // survives, so asking for the clip already playing does not restart it.
    const bool ready = value == library && SheetObjectAlive(renderer) &&
                       SheetObjectAlive(renderer->get_sharedMaterial()) && SheetObjectAlive(ownMesh);
    if (!ready)
    {
        if (!SheetObjectAlive(value) || value->clips == nullptr || value->clips->get_Length() == 0)
            RaiseSheetError("InvalidOperationException",
                            kEmptyLibraryMessage + (SheetObjectAlive(value) ? SheetText(value->get_name()) : "") +
                                kMessageSeparator + SheetText(get_gameObject()->get_name()));
        library = value;
        // Forgetting the clip makes Play run in full even if the new library has a clip of the
        // same name.
        currentClip = nullptr;
    }
    if (clipName->get_Length() == 0)
    {
        corvane::Array<SheetSpriteClip*>* clips = library->clips;
        if (clips == nullptr || clips->get_Length() == 0 || (*clips)[0] == nullptr)
            RaiseSheetError("InvalidOperationException", kEmptyLibraryMessage + SheetText(library->get_name()) +
                                                             kMessageSeparator +
                                                             SheetText(get_gameObject()->get_name()));
        clipName = (*clips)[0]->name;
    }
    Play(clipName);
}

// Makes a clip current and shows its first frame. Unless restart is set, a clip of the same name
// that is already current is left as it is, even if it has finished.
void SheetSpriteAnimator::Play(corvane::String* clipName, SheetSpriteFinished* callback, bool restart)
{
    // Set before the early return below, so a repeated call for the current clip still replaces
    // its callback, with null when none is given.
    onFinished = callback;
    if (clipName == nullptr)
        corvane::Raise(corvane::CreateArgumentNullException("name"));
    if (currentClip != nullptr && !restart && SheetText(currentClip->name) == clipName->ToUtf8())
        return;
    SheetSpriteClip* found = nullptr;
    if (SheetObjectAlive(library) && library->clips != nullptr && clipName->get_Length() > 0)
    {
        for (SheetSpriteClip* clip : *library->clips)
        {
            // The comparison is ordinal, so case matters, and the first of several clips with one
            // name wins.
            if (clip != nullptr && clip->name != nullptr && corvane::String::CompareOrdinal(clip->name, clipName) == 0)
            {
                found = clip;
                break;
            }
        }
    }
    // Raised before currentClip changes, so a failed request leaves the earlier clip current. An
    // empty name also ends here, as the search is skipped for it.
    if (found == nullptr)
        RaiseSheetError("ArgumentException", kMissingClipMessage + clipName->ToUtf8() + kMessageSeparator +
                                                 SheetText(get_gameObject()->get_name()));
    currentClip = found;
    // A living shared asset that holds a source takes precedence over the clip's own source.
    currentSource = SheetObjectAlive(found->sharedSource) && found->sharedSource->source != nullptr
                        ? found->sharedSource->source
                        : found->source;
    frameTimer = 0.0f;
    // One before the first frame, because the SetFrame call below adds one.
    currentFrame = -1;
    if (randomStart)
    {
        // Applies to one start only: later clips begin at their first frame unless the flag is set
        // again.
        randomStart = false;
        // The draw begins at -1 for the same reason: -1 leads to frame 0.
        if (found->frameCount > 1)
            currentFrame = KestrumEngine::Random::Range(-1, found->frameCount - 2);
    }
    if (!SheetObjectAlive(ownMesh))
        ownMesh = QuadUtility::EnsureQuadMesh(get_gameObject());
    auto* renderer = get_gameObject()->GetComponent<KestrumEngine::Renderer>();
    KestrumEngine::Material* material = QuadUtility::ResolveMaterial(currentSource);
    // Assigned only when it differs. The shared material is used so that renderers of one sheet
    // keep a single material.
    if (SheetObjectAlive(renderer) && renderer->get_sharedMaterial() != material)
        renderer->set_sharedMaterial(material);
    SetFrame(currentFrame + 1);
    finished = !found->loop && found->frameCount == 1;
}

// Shows a frame and adds its time to frameTimer. The index must not be negative, since it also
// indexes the delay arrays. An index past the end wraps to 0 in a looping clip and ends any other
// clip, leaving currentFrame on the last frame shown.
void SheetSpriteAnimator::SetFrame(int32_t index)
{
    SheetSpriteClip* clip = currentClip;
    if (clip == nullptr)
        return;
    if (!clip->loop && index >= clip->frameCount)
    {
        SheetSpriteFinished* callback = onFinished;
        // Cleared before the call, so the callback runs once at most and one that it registers
        // through Play is not wiped here.
        onFinished = nullptr;
        if (callback != nullptr)
            callback->Invoke(clip, this);
        frameTimer = 0.0f;
        if (destroyWhenFinished)
            KestrumEngine::Object::Destroy(get_gameObject());
        else
            finished = true;
        return;
    }
    currentFrame = index;
    if (clip->loop && index >= clip->frameCount)
        currentFrame = index = 0;
    if (clip->duration > 0.0f && clip->frameCount > 1 && (clip->loop || index < clip->frameCount))
    {
        // Added, not assigned, so overshoot carries over. A 2 second clip of 4 frames gives 0.5
        // each; a timer at -0.1 becomes 0.4 and the clip keeps its pace.
        frameTimer += clip->duration / static_cast<float>(clip->frameCount);
        if (clip->extraDelays != nullptr && index < clip->extraDelays->get_Length())
            frameTimer += (*clip->extraDelays)[static_cast<size_t>(index)];
        // Drawn anew each time the frame is shown, so the loops of a clip can differ in length.
        if (clip->randomDelays != nullptr && index < clip->randomDelays->get_Length())
            frameTimer += KestrumEngine::Random::Range(0.0f, (*clip->randomDelays)[static_cast<size_t>(index)]);
    }
    else
    {
        // A clip with a single frame or no duration has no time to count.
        frameTimer = 0.0f;
    }
    ApplyFrame();
}

// Works out the pixel rectangle of currentFrame, resizes the object if needed and writes the UVs.
// Each failed check returns before the scale or mesh is touched.
void SheetSpriteAnimator::ApplyFrame()
{
    SheetSpriteSource* source = currentSource;
    if (source == nullptr || !SheetObjectAlive(ownMesh))
        return;
    // A frame below one pixel, a sheet without a texture or a row without room for a frame would
    // divide by zero: the frame stays as it was.
    if (source->frameWidth < 1.0f || source->frameHeight < 1.0f)
    {
        LogSheetError("The sprite sheet's frame size is below one pixel: " + SheetText(get_gameObject()->get_name()),
                      this);
        return;
    }
    KestrumEngine::Material* material = QuadUtility::ResolveMaterial(source);
    KestrumEngine::Texture* texture = SheetObjectAlive(material) ? material->get_mainTexture() : nullptr;
    if (!SheetObjectAlive(texture))
    {
        LogSheetError("The sprite sheet has no texture: " + SheetText(get_gameObject()->get_name()), this);
        return;
    }
    const int32_t width = texture->get_width();
    const int32_t height = texture->get_height();
    const int32_t frameWidth = SheetPixel(source->frameWidth);
    const int32_t frameHeight = SheetPixel(source->frameHeight);
    const int32_t originX = SheetPixel(source->originX);
    const int32_t originY = SheetPixel(source->originY);
    const int32_t n = currentFrame;
    int32_t x = originX;
    int32_t y = originY;
    if (n >= 1)
    {
        const int32_t perRow = currentClip->framesPerRow;
        if (perRow >= 1)
        {
            // Fixed rows start at originX each time, and y falls by one frame height per row. With
            // 4 per row, frame 6 is column 2 of row 1; at a width of 16 its x is originX + 32.
            x = originX + (n % perRow) * frameWidth;
            y = originY - (n / perRow) * frameHeight;
        }
        else
        {
            // Only the first row is shortened by originX; later rows start at the texture's left
            // edge. With a texture width of 100, originX 20 and frames 20 wide, the first row
            // holds 4 and the later ones 5.
            const int32_t first = (width - originX) / frameWidth;
            const int32_t later = width / frameWidth;
            if (first < 1 || later < 1)
            {
                LogSheetError("The sprite sheet's rows hold no frame: " + SheetText(get_gameObject()->get_name()),
                              this);
                return;
            }
            if (n < first)
            {
                x = originX + n * frameWidth;
            }
            else
            {
                // Counts on from the end of the first row. With those 4 and 5 frames, frame 6
                // gives k = 2, so x is 40, one row below the origin.
                const int32_t k = n - first;
                x = (k % later) * frameWidth;
                y = originY - frameHeight - (k / later) * frameHeight;
            }
        }
    }
    const int32_t insetX = SheetPixel(source->insetX);
    const int32_t insetY = SheetPixel(source->insetY);
    // The inset is taken off both sides, so a 34 pixel frame with an inset of 1 shows 32 pixels.
    const int32_t u = frameWidth - 2 * insetX;
    const int32_t v = frameHeight - 2 * insetY;
    // Resizes only when the frame size differs from that of the last source applied, so a scale
    // set from outside lasts through frames of equal size.
    if (resizeToFrame && (sizedSource == nullptr || sizedSource->frameWidth != source->frameWidth ||
                          sizedSource->frameHeight != source->frameHeight))
    {
        KestrumEngine::Transform* transform = get_transform();
        KestrumEngine::Vector3 scale = transform->get_localScale();
        // The scale is cut to a whole number: 32 visible pixels at a wake scale of 1 and a
        // pixelScale of 1.5 give 48. The z scale is kept.
        scale.x = std::trunc(static_cast<float>(u) * wakeScale.x * pixelScale);
        scale.y = std::trunc(pixelScale * static_cast<float>(v) * wakeScale.y);
        transform->set_localScale(scale);
    }
    sizedSource = source;
    QuadUtility::SetUVs(ownMesh, QuadUtility::PixelRect(static_cast<float>(x + insetX), static_cast<float>(y + insetY),
                                                        static_cast<float>(u), static_cast<float>(v),
                                                        static_cast<float>(width), static_cast<float>(height)));
}

void SheetSpriteAnimator::Update()
{
    SheetSpriteClip* clip = currentClip;
    if (clip == nullptr || finished)
        return;
    if (!(clip->frameCount > 1 || (!clip->loop && (destroyWhenFinished || onFinished != nullptr))))
        return;
    // Speed scales the time that passes, so 2 plays twice as fast and 0 holds the frame.
    frameTimer -= KestrumEngine::Time::get_deltaTime() * speed;
    while (frameTimer < 0.0f)
    {
        const float before = frameTimer;
        // One long update may pass several frames, hence the loop; each pass can also run the
        // finish callback, which may change the clip.
        NextFrame();
        // Stops at the end, on a change of clip, and where a frame adds no time (a negative extra
        // delay would otherwise never let the timer catch up).
        if (finished || currentClip != clip || frameTimer <= before)
            break;
    }
}

void SheetSpriteAnimator::set_PixelScale(float value)
{
    pixelScale = value;
    // Makes ApplyFrame resize even though the frame size is unchanged. Before a clip has played
    // there is no source, and the new scale takes effect with the first frame.
    sizedSource = nullptr;
    ApplyFrame();
}

CORVANE_DEFINE_CLASS(SheetSpriteSourceAsset, GameAssembly, "", "SheetSpriteSourceAsset", corvane::kClassPublic,
                     CORVANE_FIELD(source, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(SheetSpriteClip, GameAssembly, "", "SheetSpriteClip",
                     corvane::kClassPublic | corvane::kClassSerializable, CORVANE_FIELD(name, corvane::kFieldPublic),
                     CORVANE_FIELD(sharedSource, corvane::kFieldPublic), CORVANE_FIELD(source, corvane::kFieldPublic),
                     CORVANE_FIELD(duration, corvane::kFieldPublic), CORVANE_FIELD(loop, corvane::kFieldPublic),
                     CORVANE_FIELD(frameCount, corvane::kFieldPublic),
                     CORVANE_FIELD(framesPerRow, corvane::kFieldPublic),
                     CORVANE_FIELD(extraDelays, corvane::kFieldPublic),
                     CORVANE_FIELD(randomDelays, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(SheetSpriteLibrary, GameAssembly, "", "SheetSpriteLibrary", corvane::kClassPublic,
                     CORVANE_FIELD(clips, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(SheetSpriteFinished, GameAssembly, "", "SheetSpriteFinished",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(SheetSpriteClip*, SheetSpriteAnimator*)>("Invoke"))
CORVANE_DEFINE_CLASS(
    SheetSpriteAnimator, GameAssembly, "", "SheetSpriteAnimator", corvane::kClassPublic,
    CORVANE_FIELD(library, corvane::kFieldPublic), CORVANE_FIELD(resizeToFrame, corvane::kFieldPublic),
    CORVANE_FIELD(speed, corvane::kFieldPublic), CORVANE_FIELD(defaultClip, corvane::kFieldPublic),
    CORVANE_FIELD(randomStart, corvane::kFieldPublic), CORVANE_FIELD(destroyWhenFinished, corvane::kFieldPublic),
    CORVANE_FIELD(pixelScale, corvane::kFieldPublic), CORVANE_FIELD(onFinished, corvane::kFieldPrivate),
    CORVANE_FIELD(frameTimer, corvane::kFieldPrivate), CORVANE_FIELD(wakeScale, corvane::kFieldPrivate),
    CORVANE_FIELD(sizedSource, corvane::kFieldPrivate), CORVANE_FIELD(finished, corvane::kFieldPrivate),
    CORVANE_FIELD(ownMesh, corvane::kFieldPrivate), CORVANE_FIELD(currentClip, corvane::kFieldPrivate),
    CORVANE_FIELD(currentSource, corvane::kFieldPrivate), CORVANE_FIELD(currentFrame, corvane::kFieldPrivate),
    CORVANE_METHOD(Awake), CORVANE_METHOD(Start), CORVANE_METHOD(OnDestroy), CORVANE_METHOD(Update),
    CORVANE_METHOD(SetLibrary), CORVANE_METHOD(Play), CORVANE_METHOD(SetFrame), CORVANE_METHOD(NextFrame),
    CORVANE_METHOD(get_PixelScale), CORVANE_METHOD(set_PixelScale))
