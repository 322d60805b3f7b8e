#pragma once

#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"
#include "WidgetKit/Core/KitGrowableList.h"

#include <cstdint>

namespace KestrumEngine
{
class GameObject;
class Transform;
}

enum class KitRootScaling : int32_t
{
    // The UI is as high as the screen, within the lowest and highest height.
    FollowScreen = 0,
    // The UI keeps its design size, fitted to the screen by the fit rule.
    FixedDesign = 1,
    // As FixedDesign on phones, which is where this system runs.
    FixedDesignOnPhones = 2,
};

enum class KitRootFit : int32_t
{
    WholeDesign = 0,
    CoverScreen = 1,
    ByWidth = 2,
    ByHeight = 3,
};

// The top of a widget-kit hierarchy: decides how many virtual pixels high the UI is and scales the
// hierarchy to it each frame, so that the whole UI follows the screen.
class KitRoot : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(KitRoot, KestrumEngine::CorvaneBehaviour)

    using RootList = KitGrowableList<KitRoot*>;

    static RootList* get_allRoots();
    KitRootFit get_fitRule();
    KitRootScaling get_EffectiveScaling();
    int32_t get_EffectiveHeight();
    float get_PixelAdjustment();
    float PixelAdjustmentFor(int32_t height);
    static float PixelAdjustmentOf(KestrumEngine::GameObject* object);
    // The message to every root and everything below it; the argument form refuses none.
    static void SendToAllRoots(corvane::String* methodName);
    static void SendToAllRoots(corvane::String* methodName, corvane::Object* argument);
    static void Broadcast(corvane::String* methodName) { SendToAllRoots(methodName); }
    static void BroadcastToAll(corvane::String* methodName) { SendToAllRoots(methodName); }
    static void BroadcastToAll(corvane::String* methodName, corvane::Object* argument)
    {
        SendToAllRoots(methodName, argument);
    }

    // Engine messages.
    void Awake();
    void OnEnable();
    void OnDisable();
    void Start();
    void Update();

    KitRootScaling scalingMode = KitRootScaling::FollowScreen;
    int32_t designWidth = 1280;
    int32_t designHeight = 720;
    int32_t lowestHeight = 320;
    int32_t highestHeight = 1536;
    bool matchWidth = false;
    bool matchHeight = true;
    bool scaleByDensity = false;
    bool shrinkInPortrait = false;
    KestrumEngine::Transform* rootTransform = nullptr;

private:
    static void BroadcastToRoots(corvane::String* methodName, corvane::Object* argument);

    static inline RootList* s_AllRoots = nullptr;
};
