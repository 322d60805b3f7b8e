/*
 * Declares the getters through which the table of natives collects its families, each returning a
 * small descriptor of an entry array by value. Declaring a getter does not register it:
 * GetInternalCallFamilies gathers just the getters named in kFamilyGetterList, in that array's
 * order, so the order here has no effect.
 */
#pragma once

#include "Runtime/Scripting/InternalCalls/InternalCallList.h"

// Each family of natives defines its getter in its own file; the list of every family is in
// InternalCallList.cpp.

InternalCallFamily GetInputTouchNatives();
// A descriptor holds a pointer to its entries and not a copy. The gathered list is built once and
// kept in a static, so a family's entry array needs static storage, as the constant tables in the
// natives' files have.
InternalCallFamily GetObjectNatives();
InternalCallFamily GetComponentNatives();
InternalCallFamily GetGameObjectNatives();
InternalCallFamily GetCorvaneBehaviourNatives();
InternalCallFamily GetTransformNatives();
InternalCallFamily GetBehaviourNatives();
InternalCallFamily GetLightNatives();
InternalCallFamily GetApplicationNatives();
InternalCallFamily GetDebugNatives();
InternalCallFamily GetTimeNatives();
InternalCallFamily GetRandomNatives();
InternalCallFamily GetInputNatives();
InternalCallFamily GetSystemInfoNatives();
InternalCallFamily GetScreenNatives();
InternalCallFamily GetTouchScreenKeyboardNatives();
InternalCallFamily GetScriptingObjectNatives();
InternalCallFamily GetAssetBundleRequestNatives();
InternalCallFamily GetPlayerPrefsNatives();
InternalCallFamily GetAsyncOperationNatives();
InternalCallFamily GetResourcesNatives();
InternalCallFamily GetSceneManagerNatives();
InternalCallFamily GetWWWNatives();
InternalCallFamily GetWebRequestNatives();
InternalCallFamily GetMathNatives();
InternalCallFamily GetCurveNatives();
InternalCallFamily GetRectOffsetNatives();
InternalCallFamily GetGizmosCullingGroupNatives();
InternalCallFamily GetPlayableNatives();
InternalCallFamily GetNetworkNatives();
InternalCallFamily GetBitStreamNatives();
InternalCallFamily GetRenderSettingsNatives();
InternalCallFamily GetCollider2DNatives();
InternalCallFamily GetAudioClipNatives();
InternalCallFamily GetTextGeneratorNatives();
InternalCallFamily GetTextRenderingNatives();
InternalCallFamily GetLocalNotificationNatives();
InternalCallFamily GetNotificationServicesNatives();
InternalCallFamily GetDeviceNatives();
InternalCallFamily GetAdvertisingViewNatives();
InternalCallFamily GetAndroidBridgeNatives();
