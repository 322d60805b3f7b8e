/*
 * Works out how many virtual pixels high the UI is and scales the root's transform so that this
 * height spans two world units. Update does this each frame from the cached screen size, the
 * scaling mode and the fit rule, and writes the scale only when it changes. Enabled roots register
 * in a shared list, which the static send methods walk to broadcast a message. The pixel
 * adjustment methods answer the matching ratio of virtual to screen pixels.
 */
#include "WidgetKit/Kernel/KitRoot.h"

#include "ScriptAPI/Attributes/ApiAttributes.h"
#include "ScriptAPI/Generics/ObjectUtilities.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "WidgetKit/Core/KitAlive.h"
#include "WidgetKit/Core/KitMath.h"
#include "WidgetKit/Core/ZindleTools.h"
#include "WidgetKit/Kernel/KitOrthoCamera.h"
#include "WidgetKit/WidgetKitAssembly.h"

#include <algorithm>

using KestrumEngine::Vector2;

namespace
{
constexpr char kOrthoCameraUnderRoot[] =
    "An orthographic camera sizer under a UI root is switched off: the root already scales the UI";
constexpr char kNoArgument[] = "SendToAllRoots needs an argument; use the form without one";
}

KitRoot::RootList* KitRoot::get_allRoots()
{
    if (s_AllRoots == nullptr)
        s_AllRoots = RootList::New();
    return s_AllRoots;
}

KitRootFit KitRoot::get_fitRule()
{
    // With the default fields, only matchHeight set, the rule is ByHeight and designWidth has no
    // effect.
    if (matchWidth)
        return matchHeight ? KitRootFit::WholeDesign : KitRootFit::ByWidth;
    return matchHeight ? KitRootFit::ByHeight : KitRootFit::CoverScreen;
}

KitRootScaling KitRoot::get_EffectiveScaling()
{
    return scalingMode == KitRootScaling::FixedDesignOnPhones ? KitRootScaling::FixedDesign : scalingMode;
}

int32_t KitRoot::get_EffectiveHeight()
{
    const Vector2 screen = ZindleTools::get_cachedScreenSize();
    const float aspect = screen.x / screen.y;
    if (scalingMode != KitRootScaling::FollowScreen)
    {
        const KitRootFit fit = get_fitRule();
        if (fit == KitRootFit::ByHeight)
            return designHeight;
        const float designAspect = static_cast<float>(designWidth) / static_cast<float>(designHeight);
        // The height at which designWidth exactly fills the screen's width. A 1280 by 720 design
        // on a 1024 by 768 screen has aspect 1.333, which gives 960.
        const int32_t byWidth = KitMath::RoundHalfEven(static_cast<float>(designWidth) / aspect);
        // Takes the larger of the two heights, so nothing of the design is cut off: 960 on that
        // 1024 by 768 screen, and 720 on a 2400 by 1080 one, where byWidth is 576.
        if (fit == KitRootFit::WholeDesign)
            return designAspect > aspect ? byWidth : designHeight;
        // The opposite choice, the smaller height, so the design leaves no gap: 720 and 576 on the
        // same two screens.
        if (fit == KitRootFit::CoverScreen)
            return designAspect < aspect ? byWidth : designHeight;
        return byWidth;
    }
    float height = screen.y;
    float width = screen.x;
    // Clamps the height and recomputes the width to keep the aspect. With the default limits a
    // 3840 by 2160 screen becomes 1536 high, and a 240 high one becomes 320.
    if (screen.y < static_cast<float>(lowestHeight))
    {
        height = static_cast<float>(lowestHeight);
        width = height * aspect;
    }
    else if (screen.y > static_cast<float>(highestHeight))
    {
        height = static_cast<float>(highestHeight);
        width = height * aspect;
    }
    // In portrait the aspect is below 1, so the division raises the height and the UI looks
    // smaller. A 720 by 1280 screen goes from 1280 to about 2276, past highestHeight, since the
    // clamp came before.
    if (shrinkInPortrait && width < height)
        height = height / aspect;
    const int32_t rounded = KitMath::RoundHalfEven(height);
    return scaleByDensity ? KitMath::ScaleForDpi(rounded) : rounded;
}

float KitRoot::get_PixelAdjustment()
{
    const int32_t height = KitMath::RoundHalfEven(ZindleTools::get_cachedScreenSize().y);
    return height == -1 ? 1.0f : PixelAdjustmentFor(height);
}

float KitRoot::PixelAdjustmentFor(int32_t height)
{
    // Keeps the divisor positive for a zero or negative height.
    height = std::max(2, height);
    const float h = static_cast<float>(height);
    if (scalingMode == KitRootScaling::FixedDesign || scalingMode == KitRootScaling::FixedDesignOnPhones)
        return static_cast<float>(get_EffectiveHeight()) / h;
    // Following the screen, the ratio differs from 1 only outside the limits: 320 / 240 is about
    // 1.33, and 1536 / 2160 about 0.71.
    if (height < lowestHeight)
        return static_cast<float>(lowestHeight) / h;
    if (height > highestHeight)
        return static_cast<float>(highestHeight) / h;
    return 1.0f;
}

float KitRoot::PixelAdjustmentOf(KestrumEngine::GameObject* object)
{
    // An object that is dead or has no root above it gets the neutral factor 1.
    KitRoot* root = KitAlive(object) ? KestrumEngine::FindComponentUpwards<KitRoot>(object) : nullptr;
    return KitAlive(root) ? root->get_PixelAdjustment() : 1.0f;
}

void KitRoot::SendToAllRoots(corvane::String* methodName)
{
    BroadcastToRoots(methodName, nullptr);
}

void KitRoot::SendToAllRoots(corvane::String* methodName, corvane::Object* argument)
{
    // A null argument is logged and nothing is sent. The form without an argument therefore calls
    // BroadcastToRoots directly, where null is allowed.
    if (argument == nullptr)
    {
        KestrumEngine::Debug::LogError(corvane::String::New(kNoArgument));
        return;
    }
    BroadcastToRoots(methodName, argument);
}

void KitRoot::BroadcastToRoots(corvane::String* methodName, corvane::Object* argument)
{
    RootList* roots = get_allRoots();
    // Dead entries are skipped, and objects without such a method are no error.
    for (int32_t i = 0; i < roots->count; ++i)
        if (KitRoot* root = roots->GetAt(i); KitAlive(root))
            root->get_gameObject()->BroadcastMessage(methodName, argument,
                                                     KestrumEngine::SendMessageOptions::DontRequireReceiver);
}

void KitRoot::Awake()
{
    rootTransform = get_transform();
}

void KitRoot::OnEnable()
{
    // Paired with the removal in OnDisable, so the list holds one entry for each enabled root.
    get_allRoots()->Append(this);
}

void KitRoot::OnDisable()
{
    get_allRoots()->RemoveFirst(this);
}

void KitRoot::Start()
{
    KitOrthoCamera* sizer = get_gameObject()->GetComponentInChildren<KitOrthoCamera>();
    if (!KitAlive(sizer))
    {
        // Scales at once, so the UI has its size before the first regular Update.
        Update();
        return;
    }
    KestrumEngine::Debug::LogWarning(corvane::String::New(kOrthoCameraUnderRoot), sizer);
    // The sizer and this root would both set the size of the UI, so the sizer is switched off and
    // its camera gets a fixed size.
    sizer->set_enabled(false);
    if (auto* camera = sizer->get_gameObject()->GetComponent<KestrumEngine::Camera>(); KitAlive(camera))
        camera->set_orthographicSize(1.0f);
}

void KitRoot::Update()
{
    // The transform is fetched in Awake; until then, or once it is destroyed, there is nothing to
    // scale.
    if (!KitAlive(rootTransform))
        return;
    const int32_t height = get_EffectiveHeight();
    if (height <= 0)
        return;
    // A height of 720 gives a scale of 2 / 720, about 0.00278. The check above keeps zero and
    // negative heights out of the division.
    const float s = 2.0f / static_cast<float>(height);
    const KestrumEngine::Vector3 scale = rootTransform->get_localScale();
    if (scale.x != s || scale.y != s || scale.z != s)
        rootTransform->set_localScale(KestrumEngine::Vector3(s, s, s));
}

// Both BroadcastToAll forms are registered under one name, so a cast selects each signature.
CORVANE_DEFINE_CLASS(
    KitRoot, WidgetKitAssembly, "", "KitRoot", corvane::kClassPublic,
    corvane::ClassAttributes(corvane::Attribute<KestrumEngine::ComponentMenuPathAttribute>("Zindle/UI/Root")),
    CORVANE_FIELD(scalingMode, corvane::kFieldPublic), CORVANE_FIELD(designWidth, corvane::kFieldPublic),
    CORVANE_FIELD(designHeight, corvane::kFieldPublic), CORVANE_FIELD(lowestHeight, corvane::kFieldPublic),
    CORVANE_FIELD(highestHeight, corvane::kFieldPublic), CORVANE_FIELD(matchWidth, corvane::kFieldPublic),
    CORVANE_FIELD(matchHeight, corvane::kFieldPublic), CORVANE_FIELD(scaleByDensity, corvane::kFieldPublic),
    CORVANE_FIELD(shrinkInPortrait, corvane::kFieldPublic), CORVANE_FIELD(rootTransform, corvane::kFieldPrivate),
    CORVANE_STATIC_FIELD(s_AllRoots, corvane::kFieldPublic), CORVANE_METHOD(Awake, corvane::kMethodPrivate),
    CORVANE_METHOD(OnEnable, corvane::kMethodPrivate), CORVANE_METHOD(OnDisable, corvane::kMethodPrivate),
    CORVANE_METHOD(Start, corvane::kMethodPrivate), CORVANE_METHOD(Update, corvane::kMethodPrivate),
    CORVANE_METHOD_NAMED("BroadcastToAll", static_cast<void (*)(corvane::String*)>(&KitRoot::BroadcastToAll)),
    CORVANE_METHOD_NAMED("BroadcastToAll",
                         static_cast<void (*)(corvane::String*, corvane::Object*)>(&KitRoot::BroadcastToAll)),
    CORVANE_METHOD(PixelAdjustmentFor), CORVANE_METHOD(PixelAdjustmentOf), CORVANE_METHOD(get_EffectiveHeight),
    CORVANE_METHOD(get_EffectiveScaling), CORVANE_METHOD(get_PixelAdjustment), CORVANE_METHOD(get_allRoots),
    CORVANE_METHOD(get_fitRule))
