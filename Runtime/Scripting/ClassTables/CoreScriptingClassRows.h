#pragma once

// The rows of the core script class table: X(field, namespace, class) for classes and
// X(field, namespace, class, method) for methods. Every lookup names "KestrumEngine.dll".

// Classes looked up with "Unable to find type" when missing.
#define KS_CORE_LOGGED_CLASS_ROWS(X)                                                                                   \
    X(animationCurve, "KestrumEngine", "AnimationCurve")                                                               \
    X(assemblyIsEditorAssembly, "KestrumEngine", "AssemblyIsEditorAssembly")                                           \
    X(assetBundleCreateRequest, "KestrumEngine", "AssetBundleCreateRequest")                                           \
    X(assetBundleRequest, "KestrumEngine", "AssetBundleRequest")                                                       \
    X(asyncOperation, "KestrumEngine", "AsyncOperation")                                                               \
    X(bitStream, "KestrumEngine", "BitStream")                                                                         \
    X(component, "KestrumEngine", "Component")                                                                         \
    X(coroutine, "KestrumEngine", "Coroutine")                                                                         \
    X(playable, "KestrumEngine.Experimental.Director", "Playable")                                                     \
    X(gradient, "KestrumEngine", "Gradient")                                                                           \
    X(hostData, "KestrumEngine", "HostData")                                                                           \
    X(adBannerView, "KestrumEngine.iOS", "ADBannerView")                                                               \
    X(adInterstitialAd, "KestrumEngine.iOS", "ADInterstitialAd")                                                       \
    X(localNotification, "KestrumEngine.iOS", "LocalNotification")                                                     \
    X(remoteNotification, "KestrumEngine.iOS", "RemoteNotification")                                                   \
    X(iSerializationCallbackReceiver, "KestrumEngine", "ISerializationCallbackReceiver")                               \
    X(keyframe, "KestrumEngine", "Keyframe")                                                                           \
    X(corvaneBehaviour, "KestrumEngine", "CorvaneBehaviour")                                                           \
    X(networkMessageInfo, "KestrumEngine", "NetworkMessageInfo")                                                       \
    X(networkPlayer, "KestrumEngine", "NetworkPlayer")                                                                 \
    X(networkViewID, "KestrumEngine", "NetworkViewID")                                                                 \
    X(object, "KestrumEngine", "Object")                                                                               \
    X(resourceRequest, "KestrumEngine", "ResourceRequest")                                                             \
    X(rpc, "KestrumEngine", "RPC")                                                                                     \
    X(scriptableObject, "KestrumEngine", "ScriptableObject")                                                           \
    X(formerlySerializedAsAttribute, "KestrumEngine.Serialization", "FormerlySerializedAsAttribute")                   \
    X(serializeField, "KestrumEngine", "SerializeField")                                                               \
    X(serializePrivateVariables, "KestrumEngine", "SerializePrivateVariables")                                         \
    X(setupCoroutine, "KestrumEngine", "SetupCoroutine")                                                               \
    X(sharedBetweenAnimatorsAttribute, "KestrumEngine", "SharedBetweenAnimatorsAttribute")                             \
    X(gameCenterPlatform, "KestrumEngine.SocialPlatforms.GameCenter", "GameCenterPlatform")                            \
    X(gcAchievementData, "KestrumEngine.SocialPlatforms.GameCenter", "GcAchievementData")                              \
    X(gcAchievementDescriptionData, "KestrumEngine.SocialPlatforms.GameCenter", "GcAchievementDescriptionData")        \
    X(gcScoreData, "KestrumEngine.SocialPlatforms.GameCenter", "GcScoreData")                                          \
    X(gcUserProfileData, "KestrumEngine.SocialPlatforms.GameCenter", "GcUserProfileData")                              \
    X(stateMachineBehaviour, "KestrumEngine", "StateMachineBehaviour")                                                 \
    X(kestrumException, "KestrumEngine", "KestrumException")                                                           \
    X(waitForEndOfFrame, "KestrumEngine", "WaitForEndOfFrame")                                                         \
    X(waitForFixedUpdate, "KestrumEngine", "WaitForFixedUpdate")                                                       \
    X(waitForSeconds, "KestrumEngine", "WaitForSeconds")

// Classes looked up silently (null when missing).
#define KS_CORE_SILENT_CLASS_ROWS(X)                                                                                   \
    X(androidJNIHelperInternal, "KestrumEngine", "_AndroidJNIHelper")                                                  \
    X(androidJNIHelper, "KestrumEngine", "AndroidJNIHelper")                                                           \
    X(animator, "KestrumEngine", "Animator")                                                                           \
    X(boneWeight, "KestrumEngine", "BoneWeight")                                                                       \
    X(bounds, "KestrumEngine", "Bounds")                                                                               \
    X(cacheIndex, "KestrumEngine", "CacheIndex")                                                                       \
    X(camera, "KestrumEngine", "Camera")                                                                               \
    X(color, "KestrumEngine", "Color")                                                                                 \
    X(color32, "KestrumEngine", "Color32")                                                                             \
    X(display, "KestrumEngine", "Display")                                                                             \
    X(gradientAlphaKey, "KestrumEngine", "GradientAlphaKey")                                                           \
    X(gradientColorKey, "KestrumEngine", "GradientColorKey")                                                           \
    X(hideInInspector, "KestrumEngine", "HideInInspector")                                                             \
    X(imageEffectOpaque, "KestrumEngine", "ImageEffectOpaque")                                                         \
    X(imageEffectTransformsToLDR, "KestrumEngine", "ImageEffectTransformsToLDR")                                       \
    X(onDemandResourcesRequest, "KestrumEngine.iOS", "OnDemandResourcesRequest")                                       \
    X(layerMask, "KestrumEngine", "LayerMask")                                                                         \
    X(lod, "KestrumEngine", "LOD")                                                                                     \
    X(matrix4x4, "KestrumEngine", "Matrix4x4")                                                                         \
    X(proceduralPropertyDescription, "KestrumEngine", "ProceduralPropertyDescription")                                 \
    X(quaternion, "KestrumEngine", "Quaternion")                                                                       \
    X(rect, "KestrumEngine", "Rect")                                                                                   \
    X(rectOffset, "KestrumEngine", "RectOffset")                                                                       \
    X(commandBuffer, "KestrumEngine.Rendering", "CommandBuffer")                                                       \
    X(graphicsDeviceType, "KestrumEngine.Rendering", "GraphicsDeviceType")                                             \
    X(reflectionProbeBlendInfo, "KestrumEngine.Rendering", "ReflectionProbeBlendInfo")                                 \
    X(sphericalHarmonicsL2, "KestrumEngine.Rendering", "SphericalHarmonicsL2")                                         \
    X(renderTexture, "KestrumEngine", "RenderTexture")                                                                 \
    X(resolution, "KestrumEngine", "Resolution")                                                                       \
    X(vector2, "KestrumEngine", "Vector2")                                                                             \
    X(vector3, "KestrumEngine", "Vector3")                                                                             \
    X(vector4, "KestrumEngine", "Vector4")                                                                             \
    X(www, "KestrumEngine", "WWW")

// Methods (any parameter count, bases searched) looked up with "Unable to find method" when missing.
#define KS_CORE_LOGGED_METHOD_ROWS(X)                                                                                  \
    X(callLogCallback, "KestrumEngine", "Application", "CallLogCallback")                                              \
    X(checkIsEditorScript, "KestrumEngine", "AttributeHelperEngine", "CheckIsEditorScript")                            \
    X(getParentTypeDisallowingMultipleInclusion, "KestrumEngine", "AttributeHelperEngine",                             \
      "GetParentTypeDisallowingMultipleInclusion")                                                                     \
    X(getRequiredComponents, "KestrumEngine", "AttributeHelperEngine", "GetRequiredComponents")                        \
    X(invokeOnAudioConfigurationChanged, "KestrumEngine", "AudioSettings", "InvokeOnAudioConfigurationChanged")        \
    X(fireOnPostRender, "KestrumEngine", "Camera", "FireOnPostRender")                                                 \
    X(fireOnPreCull, "KestrumEngine", "Camera", "FireOnPreCull")                                                       \
    X(fireOnPreRender, "KestrumEngine", "Camera", "FireOnPreRender")                                                   \
    X(cullingGroupSendEvents, "KestrumEngine", "CullingGroup", "SendEvents")                                           \
    X(fireDisplaysUpdated, "KestrumEngine", "Display", "FireDisplaysUpdated")                                          \
    X(recreateDisplayList, "KestrumEngine", "Display", "RecreateDisplayList")                                          \
    X(fireBannerFailedToLoad, "KestrumEngine.iOS", "ADBannerView", "FireBannerFailedToLoad")                           \
    X(fireBannerWasClicked, "KestrumEngine.iOS", "ADBannerView", "FireBannerWasClicked")                               \
    X(fireBannerWasLoaded, "KestrumEngine.iOS", "ADBannerView", "FireBannerWasLoaded")                                 \
    X(fireInterstitialWasLoaded, "KestrumEngine.iOS", "ADInterstitialAd", "FireInterstitialWasLoaded")                 \
    X(fireInterstitialWasViewed, "KestrumEngine.iOS", "ADInterstitialAd", "FireInterstitialWasViewed")                 \
    X(sendReapplyDrivenProperties, "KestrumEngine", "RectTransform", "SendReapplyDrivenProperties")                    \
    X(doSendMouseEvents, "KestrumEngine", "SendMouseEvents", "DoSendMouseEvents")                                      \
    X(setMouseMoved, "KestrumEngine", "SendMouseEvents", "SetMouseMoved")                                              \
    X(invokeMember, "KestrumEngine", "SetupCoroutine", "InvokeMember")                                                 \
    X(invokeMoveNext, "KestrumEngine", "SetupCoroutine", "InvokeMoveNext")                                             \
    KS_CORE_GAME_CENTER_METHOD_ROWS(X)                                                                                 \
    X(extractStackTrace, "KestrumEngine", "StackTraceUtility", "ExtractStackTrace")                                    \
    X(postprocessStacktrace, "KestrumEngine", "StackTraceUtility", "PostprocessStacktrace")                            \
    X(extractStringFromExceptionInternal, "KestrumEngine", "StackTraceUtility", "ExtractStringFromExceptionInternal")  \
    X(setProjectFolder, "KestrumEngine", "StackTraceUtility", "SetProjectFolder")                                      \
    X(registerUECatcher, "KestrumEngine", "UnhandledExceptionHandler", "RegisterUECatcher")

#define KS_GAME_CENTER_ROW(X, field, method)                                                                           \
    X(field, "KestrumEngine.SocialPlatforms.GameCenter", "GameCenterPlatform", method)
#define KS_CORE_GAME_CENTER_METHOD_ROWS(X)                                                                             \
    KS_GAME_CENTER_ROW(X, achievementCallbackWrapper, "AchievementCallbackWrapper")                                    \
    KS_GAME_CENTER_ROW(X, authenticateCallbackWrapper, "AuthenticateCallbackWrapper")                                  \
    KS_GAME_CENTER_ROW(X, clearAchievementDescriptions, "ClearAchievementDescriptions")                                \
    KS_GAME_CENTER_ROW(X, clearFriends, "ClearFriends")                                                                \
    KS_GAME_CENTER_ROW(X, clearUsers, "ClearUsers")                                                                    \
    KS_GAME_CENTER_ROW(X, leaderboardCallbackWrapper, "LeaderboardCallbackWrapper")                                    \
    KS_GAME_CENTER_ROW(X, populateLocalUser, "PopulateLocalUser")                                                      \
    KS_GAME_CENTER_ROW(X, progressCallbackWrapper, "ProgressCallbackWrapper")                                          \
    KS_GAME_CENTER_ROW(X, safeSetUserImage, "SafeSetUserImage")                                                        \
    KS_GAME_CENTER_ROW(X, scoreCallbackWrapper, "ScoreCallbackWrapper")                                                \
    KS_GAME_CENTER_ROW(X, scoreLoaderCallbackWrapper, "ScoreLoaderCallbackWrapper")                                    \
    KS_GAME_CENTER_ROW(X, setAchievementDescription, "SetAchievementDescription")                                      \
    KS_GAME_CENTER_ROW(X, setAchievementDescriptionImage, "SetAchievementDescriptionImage")                            \
    KS_GAME_CENTER_ROW(X, setFriendImage, "SetFriendImage")                                                            \
    KS_GAME_CENTER_ROW(X, setFriends, "SetFriends")                                                                    \
    KS_GAME_CENTER_ROW(X, setUser, "SetUser")                                                                          \
    KS_GAME_CENTER_ROW(X, setUserImage, "SetUserImage")                                                                \
    KS_GAME_CENTER_ROW(X, triggerAchievementDescriptionCallback, "TriggerAchievementDescriptionCallback")              \
    KS_GAME_CENTER_ROW(X, triggerFriendsCallbackWrapper, "TriggerFriendsCallbackWrapper")                              \
    KS_GAME_CENTER_ROW(X, triggerResetAchievementCallback, "TriggerResetAchievementCallback")                          \
    KS_GAME_CENTER_ROW(X, triggerUsersCallbackWrapper, "TriggerUsersCallbackWrapper")

// Methods looked up silently.
#define KS_CORE_SILENT_METHOD_ROWS(X)                                                                                  \
    X(onAfterDeserialize, "KestrumEngine", "ISerializationCallbackReceiver", "OnAfterDeserialize")                     \
    X(onBeforeSerialize, "KestrumEngine", "ISerializationCallbackReceiver", "OnBeforeSerialize")
