#!/usr/bin/env python3
# Writes RotatingStatsAnimation.json, the battle HUD's rotating stat display's animator and its
# clips. The display's Switch trigger folds its face shut and open again; at the fold the clip's
# event has the display show the entry it switches to. The Up and Down triggers pulse the number,
# larger going up than going down, and the end of each pulse tells the display that the change has
# been shown. Every trigger is taken from any state, so a switch asked for during a pulse starts at
# once.
import json
import os
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
RATE = 30
FACE = "Face"
NUMBER = "Face/Content/Number"
SWITCH_SECONDS, PULSE_SECONDS = 0.3, 0.5
TRIGGER = 9
PARAMETERS = ["Switch", "Up", "Down"]
IF = 1
SCALE = 3


def crc(text):
    return zlib.crc32(text.encode())


def frames_of(seconds):
    return round(seconds * RATE) + 1


def scale_clip(name, seconds, path, heights, events):
    """A clip scaling the object at path uniformly (or its height alone when heights holds pairs of
    (width, height) factors) through the factors given, one per frame."""
    samples = []
    for factor in heights:
        width, height = factor if isinstance(factor, tuple) else (factor, factor)
        samples += [width, height, 1.0]
    return {"class": "AnimationClip", "m_Name": name, "m_SampleRate": RATE, "m_MuscleClipSize": 4096,
            "m_MuscleClip": {"m_StartTime": 0, "m_StopTime": seconds, "m_LoopTime": False, "m_Clip": {"data": {
                "m_DenseClip": {"m_FrameCount": len(heights), "m_CurveCount": 3, "m_SampleRate": RATE,
                                "m_BeginTime": 0, "m_SampleArray": [round(v, 4) for v in samples]}}}},
            "m_ClipBindingConstant": {"genericBindings": [{"path": crc(path), "attribute": SCALE, "classID": 4}]},
            "m_Events": events}


def fold():
    # The face's height closes to nothing at the middle and opens again.
    count = frames_of(SWITCH_SECONDS)
    middle = (count - 1) / 2
    return [(1.0, abs(i - middle) / middle) for i in range(count)]


def pulse(peak):
    count = frames_of(PULSE_SECONDS)
    last = count - 1
    return [1.0 + (peak - 1.0) * (1.0 - abs(2.0 * i / last - 1.0)) for i in range(count)]


# (state, seconds, clip path, factors, events)
STATES = [
    ("Switch", SWITCH_SECONDS, FACE, fold(), [{"time": SWITCH_SECONDS / 2, "functionName": "ApplySwitch"}]),
    ("Up", PULSE_SECONDS, NUMBER, pulse(1.3), [{"time": PULSE_SECONDS, "functionName": "OnValueAnimationDone"}]),
    ("Down", PULSE_SECONDS, NUMBER, pulse(0.8), [{"time": PULSE_SECONDS, "functionName": "OnValueAnimationDone"}]),
]
NAMES = ["Idle"] + [state[0] for state in STATES]


def rest_clip():
    # The idle state holds the face and the number at their full size, wherever a switch or a pulse
    # was when it ended.
    return {"class": "AnimationClip", "m_Name": "RotatingStatsIdle", "m_SampleRate": RATE, "m_MuscleClipSize": 4096,
            "m_MuscleClip": {"m_StartTime": 0, "m_StopTime": 1 / RATE, "m_LoopTime": True, "m_Clip": {"data": {
                "m_DenseClip": {"m_FrameCount": 2, "m_CurveCount": 6, "m_SampleRate": RATE, "m_BeginTime": 0,
                                "m_SampleArray": [1.0] * 12}}}},
            "m_ClipBindingConstant": {"genericBindings": [{"path": crc(FACE), "attribute": SCALE, "classID": 4},
                                                          {"path": crc(NUMBER), "attribute": SCALE, "classID": 4}]},
            "m_Events": []}


def to_idle():
    return {"data": {
        "m_ConditionConstantArray": [], "m_DestinationState": 0, "m_FullPathID": crc("Base.Idle"), "m_ID": 0,
        "m_UserID": 0, "m_TransitionDuration": 0, "m_TransitionOffset": 0, "m_ExitTime": 1, "m_HasExitTime": True,
        "m_HasFixedDuration": True, "m_InterruptionSource": 0, "m_OrderedInterruption": True,
        "m_CanTransitionToSelf": False}}


def from_any(trigger):
    return {"data": {
        "m_ConditionConstantArray": [{"data": {"m_ConditionMode": IF, "m_EventID": crc(trigger),
                                               "m_EventThreshold": 0, "m_ExitTime": 0}}],
        "m_DestinationState": NAMES.index(trigger), "m_FullPathID": crc("Base." + trigger), "m_ID": crc(trigger),
        "m_UserID": 0, "m_TransitionDuration": 0, "m_TransitionOffset": 0, "m_ExitTime": 0, "m_HasExitTime": False,
        "m_HasFixedDuration": True, "m_InterruptionSource": 0, "m_OrderedInterruption": True,
        "m_CanTransitionToSelf": True}}


def controller():
    states = [{"data": {
        "m_TransitionConstantArray": [], "m_BlendTreeConstantIndexArray": [0],
        "m_BlendTreeConstantArray": [{"data": {"m_NodeArray": [{"data": {
            "m_ClipID": len(STATES), "m_Duration": 1 / RATE, "m_BlendEventID": 4294967295,
            "m_BlendEventYID": 4294967295}}]}}],
        "m_NameID": crc("Idle"), "m_PathID": crc("Base.Idle"), "m_FullPathID": crc("Base.Idle"),
        "m_SpeedParamID": 0, "m_Speed": 1, "m_WriteDefaultValues": False, "m_Loop": True}}]
    for index, (name, seconds, _, _, _) in enumerate(STATES):
        states.append({"data": {
            "m_TransitionConstantArray": [to_idle()], "m_BlendTreeConstantIndexArray": [0],
            "m_BlendTreeConstantArray": [{"data": {"m_NodeArray": [{"data": {
                "m_ClipID": index, "m_Duration": seconds, "m_BlendEventID": 4294967295,
                "m_BlendEventYID": 4294967295}}]}}],
            "m_NameID": crc(name), "m_PathID": crc("Base." + name), "m_FullPathID": crc("Base." + name),
            "m_SpeedParamID": 0, "m_Speed": 1, "m_WriteDefaultValues": False, "m_Loop": False}})
    return {"class": "AnimatorController", "m_Name": "RotatingStats", "m_ControllerSize": 4096, "m_Controller": {
        "m_LayerArray": [{"data": {"m_Binding": crc("Base"), "m_DefaultWeight": 1,
                                   "m_BodyMask": {"word0": 4294967295, "word1": 4294967295, "word2": 3}}}],
        "m_StateMachineArray": [{"data": {"m_StateConstantArray": states,
                                          "m_AnyStateTransitionConstantArray": [from_any(name) for name in PARAMETERS],
                                          "m_DefaultState": 0, "m_MotionSetCount": 1}}],
        "m_Values": {"data": {"m_ValueArray": [
            {"m_ID": crc(name), "m_TypeID": 0, "m_Type": TRIGGER, "m_Index": index}
            for index, name in enumerate(PARAMETERS)]}},
        "m_DefaultValues": {"data": {"m_BoolValues": [False] * len(PARAMETERS)}}},
        "m_TOS": [{"first": crc("Base." + name), "second": "Base." + name} for name in NAMES] +
                 [{"first": crc(name), "second": name} for name in PARAMETERS],
        "m_AnimationClips": [{"asset": "Animation/RotatingStats" + name} for name, *_ in STATES] +
                            [{"asset": "Animation/RotatingStatsIdle"}]}


if __name__ == "__main__":
    assets = {"Animation/RotatingStats" + name: scale_clip("RotatingStats" + name, seconds, path, factors, events)
              for name, seconds, path, factors, events in STATES}
    assets["Animation/RotatingStatsIdle"] = rest_clip()
    assets["Animation/RotatingStats"] = controller()
    with open(os.path.join(HERE, "RotatingStatsAnimation.json"), "w") as out:
        out.write('{"assets": {\n')
        out.write(",\n".join(f"  {json.dumps(key)}: {json.dumps(value)}" for key, value in assets.items()))
        out.write("\n}}\n")
