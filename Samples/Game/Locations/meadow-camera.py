#!/usr/bin/env python3
# Writes MeadowCamera.json, the animator of the meadow's camera and its moves. The camera rests in
# its idle state, which plays nothing, so the scene's own placement holds. The shake trigger (a
# critical tap) jolts the camera about its place, dying away; the zoom trigger (a tap burst) closes
# the view in further and lets it out again; the idle trigger cuts any move short. Each move ends
# where the camera rests and returns to idle. A trigger during a move starts it again.
import json
import math
import os
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
RATE = 30
TRIGGER = 9
# Where the scene places the camera, and the height of half its view.
REST_X, REST_Y, REST_Z, REST_SIZE = 0.0, -0.3, -10.0, 2.4
# The shake closes the view in a little as it jolts, so that the sway never shows past the
# meadow's edges.
SHAKE_SECONDS, SHAKE_X, SHAKE_Y, SHAKE_CLOSE_IN = 0.4, 0.09, 0.06, 0.08
ZOOM_SECONDS, ZOOM_SIZE = 0.5, 2.16
# The trigger names the camera rig sends; the first is the default one.
IDLE, SHAKE, ZOOM = "cameraIdle", "cameraShake", "cameraZoom"
TRANSFORM, CAMERA, POSITION = 4, 20, 1


def crc(text):
    return zlib.crc32(text.encode())


def shaken(t):
    """The camera's position and half view height t of the way through the shake: quick swings
    about its place on each axis, out of step, fading to rest."""
    fade = 1.0 - t
    return [REST_X + SHAKE_X * math.sin(2 * math.pi * 3 * t) * fade,
            REST_Y + SHAKE_Y * math.sin(2 * math.pi * 4 * t + 1.0) * fade * min(1.0, 8 * t), REST_Z,
            REST_SIZE - SHAKE_CLOSE_IN * fade]


def zoomed(t):
    """Half the view's height t of the way through the zoom: in by a tenth and back, smoothly."""
    return [REST_SIZE + (ZOOM_SIZE - REST_SIZE) * math.sin(math.pi * t) ** 2]


def clip(name, seconds, values, bindings):
    frames = max(2, round(seconds * RATE) + 1)
    samples = []
    for frame in range(frames):
        samples += [round(v, 4) for v in values(frame / (frames - 1))]
    return {"class": "AnimationClip", "m_Name": name, "m_SampleRate": RATE, "m_MuscleClipSize": 4096,
            "m_MuscleClip": {"m_StartTime": 0, "m_StopTime": seconds, "m_LoopTime": False, "m_Clip": {"data": {
                "m_DenseClip": {"m_FrameCount": frames, "m_CurveCount": len(samples) // frames, "m_SampleRate": RATE,
                                "m_BeginTime": 0, "m_SampleArray": samples}}}},
            "m_ClipBindingConstant": {"genericBindings": bindings}, "m_Events": []}


# The camera's own object is the animator's, at path 0.
POSITION_BINDING = [{"path": 0, "attribute": POSITION, "classID": TRANSFORM}]
SIZE_BINDING = [{"path": 0, "attribute": crc("orthographic size"), "classID": CAMERA}]
# (state, clip seconds or None for no clip, the trigger that starts it)
STATES = [("Idle", None, IDLE), ("Shake", SHAKE_SECONDS, SHAKE), ("Zoom", ZOOM_SECONDS, ZOOM)]
NAMES = [state[0] for state in STATES]
CLIPS = {"Shake": (shaken, POSITION_BINDING + SIZE_BINDING), "Zoom": (zoomed, SIZE_BINDING)}


def transition(to, trigger=None):
    """From any state on the trigger, or at the end of the state's clip without one."""
    return {"data": {
        "m_ConditionConstantArray": [] if trigger is None else [{"data": {
            "m_ConditionMode": 1, "m_EventID": crc(trigger), "m_EventThreshold": 0, "m_ExitTime": 0}}],
        "m_DestinationState": NAMES.index(to), "m_FullPathID": crc("Base." + to),
        "m_ID": 0 if trigger is None else crc(trigger), "m_UserID": 0, "m_TransitionDuration": 0,
        "m_TransitionOffset": 0, "m_ExitTime": 1 if trigger is None else 0, "m_HasExitTime": trigger is None,
        "m_HasFixedDuration": True, "m_InterruptionSource": 0, "m_OrderedInterruption": True,
        "m_CanTransitionToSelf": True}}


def controller():
    states = []
    clip_index = 0
    for name, seconds, _ in STATES:
        if seconds is None:
            motion = {"m_BlendTreeConstantIndexArray": [-1], "m_BlendTreeConstantArray": []}
            after = []
        else:
            motion = {"m_BlendTreeConstantIndexArray": [0], "m_BlendTreeConstantArray": [{"data": {"m_NodeArray": [
                {"data": {"m_ClipID": clip_index, "m_Duration": seconds, "m_BlendEventID": 4294967295,
                          "m_BlendEventYID": 4294967295}}]}}]}
            after = [transition("Idle")]
            clip_index += 1
        states.append({"data": dict(motion, **{
            "m_TransitionConstantArray": after, "m_NameID": crc(name), "m_PathID": crc("Base." + name),
            "m_FullPathID": crc("Base." + name), "m_SpeedParamID": 0, "m_Speed": 1, "m_WriteDefaultValues": True,
            "m_Loop": False})})
    triggers = [trigger for _, _, trigger in STATES]
    return {"class": "AnimatorController", "m_Name": "MeadowCamera", "m_ControllerSize": 4096, "m_Controller": {
        "m_LayerArray": [{"data": {"m_Binding": crc("Base"), "m_DefaultWeight": 1,
                                   "m_BodyMask": {"word0": 4294967295, "word1": 4294967295, "word2": 3}}}],
        "m_StateMachineArray": [{"data": {
            "m_StateConstantArray": states,
            "m_AnyStateTransitionConstantArray": [transition(name, trigger) for name, _, trigger in STATES],
            "m_DefaultState": 0, "m_MotionSetCount": 1}}],
        "m_Values": {"data": {"m_ValueArray": [
            {"m_ID": crc(trigger), "m_TypeID": 0, "m_Type": TRIGGER, "m_Index": index}
            for index, trigger in enumerate(triggers)]}},
        "m_DefaultValues": {"data": {"m_BoolValues": [False] * len(triggers)}}},
        "m_TOS": [{"first": crc("Base." + name), "second": "Base." + name} for name in NAMES] +
                 [{"first": crc(trigger), "second": trigger} for trigger in triggers],
        "m_AnimationClips": [{"asset": "Animation/MeadowCamera" + name} for name, seconds, _ in STATES
                             if seconds is not None]}


if __name__ == "__main__":
    assets = {"Animation/MeadowCamera" + name: clip("MeadowCamera" + name, seconds, *CLIPS[name])
              for name, seconds, _ in STATES if seconds is not None}
    assets["Animation/MeadowCamera"] = controller()
    with open(os.path.join(HERE, "MeadowCamera.json"), "w") as out:
        out.write('{"assets": {\n')
        out.write(",\n".join(f"  {json.dumps(key)}: {json.dumps(value)}" for key, value in assets.items()))
        out.write("\n}}\n")
