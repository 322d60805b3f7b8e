/*
 * Defines the engine's messages as static objects whose constructors add them to the process-wide
 * identifier list before MessageHandler::Initialize reads it. Each definition fixes a name, a
 * parameter type and option bits, and some also name a script-side parameter class. The options
 * decide the route: kSendToScripts lets a class's generic handler serve the message, 0 leaves it
 * to specific handlers, and kDontSendToScripts keeps it out of the table. Registration order
 * doesn't set the IDs, which follow name order; it only decides which definition of a repeated
 * name is kept.
 */
#include "Runtime/ObjectModel/Messaging/MessageIdentifiers.h"

namespace
{
// Script-side parameter classes; each is one text shared by every message that names it.
const char kNetworkPlayerClassName[] = "NetworkPlayer";
// Named by both disconnection messages below. AssignMessageIDs compares these class names by
// address, so a repeated definition of a message has to point to this same array.
const char kNetworkDisconnectionClassName[] = "NetworkDisconnection";
// Shared by the two failed-connection messages.
const char kNetworkConnectionErrorClassName[] = "NetworkConnectionError";
const char kMasterServerEventClassName[] = "MasterServerEvent";
// The messages that use these names still travel as integers; the class name is extra information
// beside the parameter type.
const char kTerrainChangedFlagsClassName[] = "TerrainChangedFlags";
}

// One translation unit: the identifiers register in this order.
MessageIdentifier kOnTriggerEnter("OnTriggerEnter", 56 /* Collider */, kSendToScripts);
MessageIdentifier kOnTriggerExit("OnTriggerExit", 56 /* Collider */, kSendToScripts);
MessageIdentifier kOnTriggerStay("OnTriggerStay", 56 /* Collider */, kSendToScripts);
// Collision messages carry a value kind (100000 and above), while the trigger messages above carry
// an object, given by its class ID.
MessageIdentifier kOnCollisionEnter("OnCollisionEnter", kCollisionMessageParameter, kSendToScripts);
MessageIdentifier kOnCollisionExit("OnCollisionExit", kCollisionMessageParameter, kSendToScripts);
MessageIdentifier kOnCollisionStay("OnCollisionStay", kCollisionMessageParameter, kSendToScripts);
// The 2D messages have names and parameter kinds of their own, so a class can handle either set
// without receiving the other.
MessageIdentifier kOnCollisionEnter2D("OnCollisionEnter2D", kCollision2DMessageParameter, kSendToScripts);
MessageIdentifier kOnCollisionExit2D("OnCollisionExit2D", kCollision2DMessageParameter, kSendToScripts);
MessageIdentifier kOnCollisionStay2D("OnCollisionStay2D", kCollision2DMessageParameter, kSendToScripts);
MessageIdentifier kOnTriggerEnter2D("OnTriggerEnter2D", 53 /* Collider2D */, kSendToScripts);
MessageIdentifier kOnTriggerExit2D("OnTriggerExit2D", 53 /* Collider2D */, kSendToScripts);
MessageIdentifier kOnTriggerStay2D("OnTriggerStay2D", 53 /* Collider2D */, kSendToScripts);
// A value from 1 to 99999 is a class ID, so this message carries an object, while OnJointBreak
// below carries a float.
MessageIdentifier kOnJointBreak2D("OnJointBreak2D", 230, kSendToScripts);
MessageIdentifier kOnJointBreak("OnJointBreak", kFloatMessageParameter, kSendToScripts);
// With no option bits the message still gets an ID, but a generic handler is never offered it; a
// class must register a specific handler to receive it.
MessageIdentifier kOnTransformChanged("OnTransformChanged", kIntegerMessageParameter, 0);
// Separate from OnTransformParentChanged so that a receiver can act on either side of the change;
// neither carries a parameter.
MessageIdentifier kOnBeforeTransformParentChanged("OnBeforeTransformParentChanged", kNoMessageParameter,
                                                  kSendToScripts);
MessageIdentifier kOnTransformParentChanged("OnTransformParentChanged", kNoMessageParameter, kSendToScripts);
MessageIdentifier kOnTransformChildrenChanged("OnTransformChildrenChanged", kNoMessageParameter, kSendToScripts);
MessageIdentifier kOnBecameVisible("OnBecameVisible", kNoMessageParameter, kSendToScripts);
MessageIdentifier kOnBecameInvisible("OnBecameInvisible", kNoMessageParameter, kSendToScripts);
MessageIdentifier kOnConnectedToServer("OnConnectedToServer", kNoMessageParameter, kSendToScripts);
MessageIdentifier kOnApplicationQuit("OnApplicationQuit", kNoMessageParameter, kSendToScripts);
MessageIdentifier kOnRectTransformRemoved("OnRectTransformRemoved", kNoMessageParameter, kSendToScripts);
MessageIdentifier kOnRectTransformDimensionsChange("OnRectTransformDimensionsChange", kNoMessageParameter,
                                                   kSendToScripts);
MessageIdentifier kOnCanvasGroupChanged("OnCanvasGroupChanged", kNoMessageParameter, kSendToScripts);
MessageIdentifier kOnCanvasHierarchyChanged("OnCanvasHierarchyChanged", kNoMessageParameter, kSendToScripts);
// The parameter is a GameObject, not a collision value as in the OnCollision messages.
MessageIdentifier kOnParticleCollision("OnParticleCollision", 1 /* GameObject */, kSendToScripts);
// From here to OnDidModifyAudioMixer the options are 0, so these notifications reach only classes
// with a specific handler, their own or an inherited one.
MessageIdentifier kOnDidModifyMeshValidity("OnDidModifyMeshValidity", kNoMessageParameter, 0);
MessageIdentifier kOnDidModifyMeshBounds("OnDidModifyMeshBounds", kNoMessageParameter, 0);
MessageIdentifier kOnDidModifyMesh("OnDidModifyMesh", kNoMessageParameter, 0);
MessageIdentifier kOnLayersChanged("OnLayersChanged", kNoMessageParameter, 0);
MessageIdentifier kForceRecreateCollider("ForceRecreateCollider", kNoMessageParameter, 0);
MessageIdentifier kOnDidModifyAnimatorController("OnDidModifyAnimatorController", kNoMessageParameter, 0);
MessageIdentifier kOnDidModifyMotion("OnDidModifyMotion", kNoMessageParameter, 0);
MessageIdentifier kOnDidDeleteMotion("OnDidDeleteMotion", kNoMessageParameter, 0);
MessageIdentifier kOnDidModifyAvatar("OnDidModifyAvatar", kNoMessageParameter, 0);
MessageIdentifier kOnDidModifyAudioMixer("OnDidModifyAudioMixer", kNoMessageParameter, 0);
// Unlike the other mesh notifications, this one passes the Mesh object itself.
MessageIdentifier kOnDidModifyMeshDelete("OnDidModifyMeshDelete", 43 /* Mesh */, 0);
// Gets no entry in the message table and keeps ID -1. RegisterHandler refuses it and
// SendMessageToObject returns at once, so it can't be delivered through either.
MessageIdentifier kOnDestroyedComponent("OnDestroyedComponent", kNoMessageParameter, kDontSendToScripts);
// Both component notifications pass an object of class Component or a derived class, and only
// specific handlers receive them.
MessageIdentifier kOnDidAddComponent("OnDidAddComponent", 2 /* Component */, 0);
MessageIdentifier kOnDidRemoveComponent("OnDidRemoveComponent", 2 /* Component */, 0);
// The two bits combine to 1 | 4 = 5. The support matrix looks only at the script bit, so leaving
// out disabled behaviours is up to the code that sends the message.
MessageIdentifier kOnWillRenderObject("OnWillRenderObject", kNoMessageParameter, kSendToScripts | kDontSendToDisabled);
MessageIdentifier kOnPreCull("OnPreCull", kNoMessageParameter, kSendToScripts | kDontSendToDisabled);
MessageIdentifier kOnPostRender("OnPostRender", kNoMessageParameter, kSendToScripts | kDontSendToDisabled);
MessageIdentifier kOnPreRender("OnPreRender", kNoMessageParameter, kSendToScripts | kDontSendToDisabled);
MessageIdentifier kOnAnimatorMove("OnAnimatorMove", kNoMessageParameter, kSendToScripts | kDontSendToDisabled);
// Carries an integer, unlike OnAnimatorMove, which has no parameter.
MessageIdentifier kOnAnimatorIK("OnAnimatorIK", kIntegerMessageParameter, kSendToScripts | kDontSendToDisabled);
MessageIdentifier kOnControllerColliderHit("OnControllerColliderHit", kControllerColliderHitMessageParameter,
                                           kSendToScripts);
// A second name beside OnAnimatorMove, because a name can have only one parameter type and one set
// of options. This one carries a value kind of its own and skips generic handlers.
MessageIdentifier kOnAnimatorMoveBuiltin("OnAnimatorMoveBuiltin", kAnimatorMoveBuiltinMessageParameter, 0);
// The fourth argument names the script-side class of the parameter. Messages without it keep the
// default null, meaning the parameter is not a script type.
MessageIdentifier kOnServerInitialized("OnServerInitialized", kIntegerMessageParameter, kSendToScripts,
                                       kNetworkPlayerClassName);
MessageIdentifier kOnPlayerConnected("OnPlayerConnected", kIntegerMessageParameter, kSendToScripts,
                                     kNetworkPlayerClassName);
MessageIdentifier kOnPlayerDisconnected("OnPlayerDisconnected", kIntegerMessageParameter, kSendToScripts,
                                        kNetworkPlayerClassName);
// Both disconnection messages share one parameter type and class but stay separate names, so each
// has its own ID and handler slot.
MessageIdentifier kOnDisconnectedFromServer("OnDisconnectedFromServer", kIntegerMessageParameter, kSendToScripts,
                                            kNetworkDisconnectionClassName);
MessageIdentifier kOnDisconnectedFromMasterServer("OnDisconnectedFromMasterServer", kIntegerMessageParameter,
                                                  kSendToScripts, kNetworkDisconnectionClassName);
MessageIdentifier kOnFailedToConnect("OnFailedToConnect", kIntegerMessageParameter, kSendToScripts,
                                     kNetworkConnectionErrorClassName);
MessageIdentifier kOnFailedToConnectToMasterServer("OnFailedToConnectToMasterServer", kIntegerMessageParameter,
                                                   kSendToScripts, kNetworkConnectionErrorClassName);
MessageIdentifier kOnMasterServerEvent("OnMasterServerEvent", kIntegerMessageParameter, kSendToScripts,
                                       kMasterServerEventClassName);
MessageIdentifier kOnTerrainChanged("OnTerrainChanged", kIntegerMessageParameter, kSendToScripts,
                                    kTerrainChangedFlagsClassName);
// A plain integer with no script-side class, unlike the network messages above.
MessageIdentifier kOnLevelWasLoaded("OnLevelWasLoaded", kIntegerMessageParameter, kSendToScripts);
MessageIdentifier kOnMovieEvent("OnMovieEvent", kIntegerMessageParameter, kSendToScripts);
// Pause and focus carry a bool, so one message covers both directions of the change.
MessageIdentifier kOnApplicationPause("OnApplicationPause", kBoolMessageParameter, kSendToScripts);
MessageIdentifier kOnApplicationFocus("OnApplicationFocus", kBoolMessageParameter, kSendToScripts);
// Only the disabled bit is set. Without kSendToScripts, generic handlers don't serve it, so a
// class needs a specific handler.
MessageIdentifier kOnDidVelocityChange("OnDidVelocityChange", kVelocityChangeMessageParameter, kDontSendToDisabled);
MessageIdentifier kOnChangeAudioMixerFloat("OnChangeAudioMixerFloat", kAudioMixerFloatChangeMessageParameter, 0);
// The mute, solo and bypass messages share one bool parameter kind and are told apart by message
// ID, while the float change above has a kind of its own.
MessageIdentifier kOnChangeAudioMixerMute("OnChangeAudioMixerMute", kAudioMixerBoolChangeMessageParameter, 0);
MessageIdentifier kOnChangeAudioMixerSolo("OnChangeAudioMixerSolo", kAudioMixerBoolChangeMessageParameter, 0);
MessageIdentifier kOnChangeAudioMixerBypassGroupEffects("OnChangeAudioMixerBypassGroupEffects",
                                                        kAudioMixerBoolChangeMessageParameter, 0);
MessageIdentifier kOnChangeAudioMixerBypassSingleEffect("OnChangeAudioMixerBypassSingleEffect",
                                                        kAudioMixerBoolChangeMessageParameter, 0);
// The parameter is again in the class ID range, so both billboard messages pass an object.
MessageIdentifier kOnDidDeleteBillboard("OnDidDeleteBillboard", 226, 0);
MessageIdentifier kOnDidModifyBillboardBounds("OnDidModifyBillboardBounds", 226, 0);
// Registered last but not numbered last: names are sorted byte by byte, so it comes before
// OnWillRenderObject. A new message can therefore be added anywhere in this list, but it shifts
// the ID of every name that sorts after it, so IDs should be looked up and not stored as fixed
// numbers.
MessageIdentifier kOnUpdateCollider2D("OnUpdateCollider2D", kCollider2DUpdateMessageParameter, 0);
