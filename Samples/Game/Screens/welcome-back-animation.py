#!/usr/bin/env python3
# Writes WelcomeBackAnimation.json, the welcome-back screen's animator and its clips. The screen
# sets the count-up trigger when it starts: from its waiting state the animator then plays the
# count within the cap or the count over the cap (by the screen's WithinCap flag), each of which
# hands the screen its count-up and its duration through a clip event; the bonus count follows when
# the screen's HasStatBonus flag is set. The close trigger plays a short close clip whose end tells
# the screen that its close animation is done. Later count-up triggers (the screen sets one when an
# advertisement starts or the coins are collected, and then shows the final figures itself) meet no
# transition and change nothing.
import json
import os
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
RATE = 30
# The clips hold one still curve set on an empty child of the screen: the counting itself is the
# screen's, driven by the clip events.
CLOCK = "Count Clock"
COUNT_SECONDS, BONUS_SECONDS, CLOSE_SECONDS = 1.2, 0.6, 0.2
TRIGGER, BOOL = 9, 4
# The screen framework sets Open as every screen shows; this screen is already in its waiting state
# then, so no transition reads it.
PARAMETERS = [("Open", TRIGGER), ("CountUp", TRIGGER), ("Close", TRIGGER), ("WithinCap", BOOL),
              ("HasStatBonus", BOOL)]
IF, IF_NOT = 1, 2


def crc(text):
    return zlib.crc32(text.encode())


def clip(name, seconds, events, loop=False):
    frames = max(2, round(seconds * RATE) + 1)
    return {"class": "AnimationClip", "m_Name": name, "m_SampleRate": RATE, "m_MuscleClipSize": 4096,
            "m_MuscleClip": {"m_StartTime": 0, "m_StopTime": seconds, "m_LoopTime": loop, "m_Clip": {"data": {
                "m_DenseClip": {"m_FrameCount": frames, "m_CurveCount": 3, "m_SampleRate": RATE, "m_BeginTime": 0,
                                "m_SampleArray": [0.0] * (3 * frames)}}}},
            "m_ClipBindingConstant": {"genericBindings": [{"path": crc(CLOCK), "attribute": 1, "classID": 4}]},
            "m_Events": events}


def event(at, handler, seconds=None):
    described = {"time": at, "functionName": handler}
    if seconds is not None:
        described["floatParameter"] = seconds
    return described


# (state, seconds, events, looping)
STATES = [
    ("Waiting", 1.0, [], True),
    ("CountWithinCap", COUNT_SECONDS, [event(0.0, "CountUpWithinCap", COUNT_SECONDS)], False),
    ("CountOverCap", COUNT_SECONDS, [event(0.0, "CountUpOverCap", COUNT_SECONDS)], False),
    ("CountBonus", BONUS_SECONDS, [event(0.0, "CountUpBonus", BONUS_SECONDS)], False),
    ("Counted", 1.0, [], True),
    ("Closing", CLOSE_SECONDS, [event(CLOSE_SECONDS, "OnCloseAnimationDone")], False),
]
NAMES = [state[0] for state in STATES]


def condition(parameter, mode):
    return {"data": {"m_ConditionMode": mode, "m_EventID": crc(parameter), "m_EventThreshold": 0, "m_ExitTime": 0}}


def transition(to, conditions, after_clip):
    return {"data": {
        "m_ConditionConstantArray": conditions, "m_DestinationState": NAMES.index(to),
        "m_FullPathID": crc("Base." + to), "m_ID": 0, "m_UserID": 0, "m_TransitionDuration": 0,
        "m_TransitionOffset": 0, "m_ExitTime": 1 if after_clip else 0, "m_HasExitTime": after_clip,
        "m_HasFixedDuration": True, "m_InterruptionSource": 0, "m_OrderedInterruption": True,
        "m_CanTransitionToSelf": False}}


# The transitions out of each state.
AFTER_COUNT = [transition("CountBonus", [condition("HasStatBonus", IF)], True),
               transition("Counted", [condition("HasStatBonus", IF_NOT)], True)]
TRANSITIONS = {
    "Waiting": [transition("CountWithinCap", [condition("CountUp", IF), condition("WithinCap", IF)], False),
                transition("CountOverCap", [condition("CountUp", IF), condition("WithinCap", IF_NOT)], False)],
    "CountWithinCap": AFTER_COUNT,
    "CountOverCap": AFTER_COUNT,
    "CountBonus": [transition("Counted", [], True)],
}


def controller():
    states = []
    for index, (name, seconds, _, loop) in enumerate(STATES):
        states.append({"data": {
            "m_TransitionConstantArray": TRANSITIONS.get(name, []), "m_BlendTreeConstantIndexArray": [0],
            "m_BlendTreeConstantArray": [{"data": {"m_NodeArray": [{"data": {
                "m_ClipID": index, "m_Duration": seconds, "m_BlendEventID": 4294967295,
                "m_BlendEventYID": 4294967295}}]}}],
            "m_NameID": crc(name), "m_PathID": crc("Base." + name), "m_FullPathID": crc("Base." + name),
            "m_SpeedParamID": 0, "m_Speed": 1, "m_WriteDefaultValues": True, "m_Loop": loop}})
    close = transition("Closing", [condition("Close", IF)], False)
    close["data"]["m_ID"] = crc("Close")
    return {"class": "AnimatorController", "m_Name": "WelcomeBack", "m_ControllerSize": 4096, "m_Controller": {
        "m_LayerArray": [{"data": {"m_Binding": crc("Base"), "m_DefaultWeight": 1,
                                   "m_BodyMask": {"word0": 4294967295, "word1": 4294967295, "word2": 3}}}],
        "m_StateMachineArray": [{"data": {"m_StateConstantArray": states,
                                          "m_AnyStateTransitionConstantArray": [close],
                                          "m_DefaultState": 0, "m_MotionSetCount": 1}}],
        "m_Values": {"data": {"m_ValueArray": [
            {"m_ID": crc(name), "m_TypeID": 0, "m_Type": kind, "m_Index": index}
            for index, (name, kind) in enumerate(PARAMETERS)]}},
        "m_DefaultValues": {"data": {"m_BoolValues": [False] * len(PARAMETERS)}}},
        "m_TOS": [{"first": crc("Base." + name), "second": "Base." + name} for name in NAMES] +
                 [{"first": crc(name), "second": name} for name, _ in PARAMETERS],
        "m_AnimationClips": [{"asset": "Animation/WelcomeBack" + name} for name in NAMES]}


if __name__ == "__main__":
    assets = {"Animation/WelcomeBack" + name: clip("WelcomeBack" + name, seconds, events, loop)
              for name, seconds, events, loop in STATES}
    assets["Animation/WelcomeBack"] = controller()
    with open(os.path.join(HERE, "WelcomeBackAnimation.json"), "w") as out:
        out.write('{"assets": {\n')
        out.write(",\n".join(f"  {json.dumps(key)}: {json.dumps(value)}" for key, value in assets.items()))
        out.write("\n}}\n")
