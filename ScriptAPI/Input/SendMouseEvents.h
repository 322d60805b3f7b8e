#pragma once

#include "ScriptAPI/Math/Vector3.h"
#include "ScriptAPI/Objects/Component.h"
#include "ScriptAPI/Objects/GameObject.h"

namespace corvane
{
template<class T>
class Array;
class Class;
}

namespace KestrumEngine
{
// Turns the pointer into messages to the game objects under it: once per frame, per camera, it finds
// the object in three slots (GUI elements, 3D colliders, 2D colliders) and sends enter, hover,
// exit, press, drag, release and click messages by name, with no receiver required.
class SendMouseEvents : public corvane::Object
{
    CORVANE_CLASS(SendMouseEvents, corvane::Object)

    // A hit in one slot: the object under the pointer and the camera that saw it.
    struct HitInfo
    {
        CORVANE_VALUE_TYPE(HitInfo)
        GameObject* target;
        Behaviour* camera;

        // The target and the camera are both alive.
        bool IsHit() const;
        void SendMessage(const char* name) const;
        static bool Compare(const HitInfo& a, const HitInfo& b);
    };

    static constexpr int32_t kGuiSlot = 0;
    static constexpr int32_t kPhysicsSlot = 1;
    static constexpr int32_t kPhysics2DSlot = 2;

    // Called by the player loop once per frame; non-zero skips cameras that render into a texture.
    static void DoSendMouseEvents(int32_t skipRenderTextureCameras);
    // The next dispatch tests nothing.
    static void SetMouseMoved() { s_MouseUsed = true; }
    static void SendEvents(int32_t slot, HitInfo hit);
    static void Initialize();
    // Whether the script class (or a base) has a method, without parameters, for one of the messages:
    // the build sends them only when some script of its content receives them.
    static bool IsReceivedBy(const corvane::Class& scriptClass);

    static bool s_MouseUsed;
    static corvane::Array<HitInfo>* s_LastHit;
    static corvane::Array<HitInfo>* s_MouseDownHit;
    static corvane::Array<HitInfo>* s_CurrentHit;
    static corvane::ArrayBase* s_Cameras;

private:
    static void HitTestCamera(Behaviour* camera, const Vector3& mousePosition, int32_t skipRenderTextureCameras);
};
}
