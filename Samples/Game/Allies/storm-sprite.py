#!/usr/bin/env python3
# Writes StormSprite.json: the summoned storm sprite's drawing, its performance and the summon
# button's two looks. The sprite pops up beside the enemy, hovers, winds up and zaps into the enemy;
# the performance's last frame finishes the ally (the stage run's strike on the current enemy) and
# removes it. The button's animator shows the shock charge while the player holds one and the shop's
# plus mark while the player holds none (a press then leads to the shop).
import json
import math
import os
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
RATE = 30
PERFORM_SECONDS = 2.0


def crc(text):
    return zlib.crc32(text.encode())


def smooth(t):
    t = min(1.0, max(0.0, t))
    return t * t * (3.0 - 2.0 * t)


def between(t, start, end):
    return smooth((t - start) / (end - start))


def sprite_pose(seconds):
    """The figure's local position (x, y) and scale (x, y) at the time of the performance."""
    x, y, sx, sy = 0.0, 0.0, 1.0, 1.0
    if seconds < 0.25:
        grow = between(seconds, 0.0, 0.25)
        overshoot = 1.0 + 0.15 * math.sin(math.pi * grow)
        return 0.0, -0.2 * (1.0 - grow), grow * overshoot, grow * overshoot
    if seconds < 1.35:
        y = 0.08 * math.sin(2.0 * math.pi * (seconds - 0.25) / 0.55)
    elif seconds < 1.6:
        back = between(seconds, 1.35, 1.6)
        x, sx, sy = 0.25 * back, 1.0 + 0.1 * back, 1.0 - 0.1 * back
    elif seconds < 1.85:
        lunge = between(seconds, 1.6, 1.85)
        x, sx, sy = 0.25 - 1.45 * lunge, 1.1 + 0.1 * lunge, 0.9
    else:
        shrink = 1.0 - between(seconds, 1.85, PERFORM_SECONDS)
        x, sx, sy = -1.2, 1.2 * shrink, 0.9 * shrink
    return x, y, sx, sy


def dense_clip(name, seconds, frames, curves, bindings, events, loop=False):
    return {"class": "AnimationClip", "m_Name": name, "m_SampleRate": RATE, "m_MuscleClipSize": 4096,
            "m_MuscleClip": {"m_StartTime": 0, "m_StopTime": seconds, "m_LoopTime": loop, "m_Clip": {"data": {
                "m_DenseClip": {"m_FrameCount": len(frames), "m_CurveCount": curves, "m_SampleRate": RATE,
                                "m_BeginTime": 0, "m_SampleArray": [value for frame in frames for value in frame]}}}},
            "m_ClipBindingConstant": {"genericBindings": bindings},
            "m_Events": [{"time": time, "functionName": event} for time, event in events]}


def perform_clip():
    count = round(PERFORM_SECONDS * RATE) + 1
    frames = []
    for frame in range(count):
        x, y, sx, sy = sprite_pose(frame / RATE)
        frames.append([round(x, 4), round(y, 4), 0.0, round(sx, 4), round(sy, 4), 1.0])
    bindings = [{"path": crc("Figure"), "attribute": 1, "classID": 4},
                {"path": crc("Figure"), "attribute": 3, "classID": 4}]
    # Finish first: the summoner and the stage run hear that the ally is done before it goes.
    return dense_clip("StormSpritePerform", PERFORM_SECONDS, frames, 6, bindings,
                      [(PERFORM_SECONDS, "Finish"), (PERFORM_SECONDS, "DestroySelf")])


def look_clip(name, ticket_shown):
    """Two frames holding the scales of the button's shock charge and of its shop mark."""
    shown, hidden = [1.0, 1.0, 1.0], [0.0, 0.0, 1.0]
    frame = (shown if ticket_shown else hidden) + (hidden if ticket_shown else shown)
    bindings = [{"path": crc("Ticket"), "attribute": 3, "classID": 4},
                {"path": crc("Shop Mark"), "attribute": 3, "classID": 4}]
    return dense_clip(name, 0.0333, [frame, frame], 6, bindings, [], loop=True)


def state(name, clip_id, seconds, loop):
    return {"data": {
        "m_TransitionConstantArray": [], "m_BlendTreeConstantIndexArray": [0],
        "m_BlendTreeConstantArray": [{"data": {"m_NodeArray": [{"data": {
            "m_ClipID": clip_id, "m_Duration": seconds, "m_BlendEventID": 4294967295,
            "m_BlendEventYID": 4294967295}}]}}],
        "m_NameID": crc(name), "m_PathID": crc("Base." + name), "m_FullPathID": crc("Base." + name),
        "m_SpeedParamID": 0, "m_Speed": 1, "m_WriteDefaultValues": True, "m_Loop": loop}}


def any_state_to(destination, name, parameter, mode):
    return {"data": {
        "m_ConditionConstantArray": [{"data": {"m_ConditionMode": mode, "m_EventID": crc(parameter),
                                               "m_EventThreshold": 0, "m_ExitTime": 0}}],
        "m_DestinationState": destination, "m_FullPathID": crc("Base." + name), "m_ID": crc(name), "m_UserID": 0,
        "m_TransitionDuration": 0, "m_TransitionOffset": 0, "m_ExitTime": 0, "m_HasExitTime": False,
        "m_HasFixedDuration": True, "m_InterruptionSource": 0, "m_OrderedInterruption": True,
        "m_CanTransitionToSelf": False}}


def controller(name, states, any_state, parameters, clips):
    values = [{"m_ID": crc(parameter), "m_TypeID": 0, "m_Type": 4, "m_Index": index}
              for index, parameter in enumerate(parameters)]
    return {"class": "AnimatorController", "m_Name": name, "m_ControllerSize": 4096, "m_Controller": {
        "m_LayerArray": [{"data": {"m_Binding": crc("Base"), "m_DefaultWeight": 1,
                                   "m_BodyMask": {"word0": 4294967295, "word1": 4294967295, "word2": 3}}}],
        "m_StateMachineArray": [{"data": {"m_StateConstantArray": [state(*entry) for entry in states],
                                          "m_AnyStateTransitionConstantArray": any_state,
                                          "m_DefaultState": 0, "m_MotionSetCount": 1}}],
        "m_Values": {"data": {"m_ValueArray": values}},
        "m_DefaultValues": {"data": {"m_BoolValues": [False] * len(parameters)}}},
        "m_TOS": [{"first": crc("Base." + entry[0]), "second": "Base." + entry[0]} for entry in states] +
                 [{"first": crc(parameter), "second": parameter} for parameter in parameters],
        "m_AnimationClips": [{"asset": clip} for clip in clips]}


def sprite(cell):
    return {"class": "Sprite", "texture": {"asset": "Textures/StormSprite"}, "rect": [128 * cell, 0, 128, 128],
            "pivot": [0.5, 0.5], "pixelsPerUnit": 128, "meshType": "tight"}


if __name__ == "__main__":
    # The summon button's animator parameter (SummonButton::kHasTicketParameter).
    has_ticket = "HasTicket"
    assets = {
        "Textures/StormSprite": {"class": "Texture2D", "image": "../../Art/Allies/StormSprite.svg", "mipmaps": False,
                                 "m_TextureSettings": {"m_FilterMode": 1, "m_WrapMode": 1}},
        "Sprites/StormSprite": sprite(0),
        "Sprites/ShockCharge": sprite(1),
        "Sprites/StormSpriteFace": sprite(2),
        "Animation/StormSpritePerform": perform_clip(),
        "Animation/StormSprite": controller("StormSprite", [("Perform", 0, PERFORM_SECONDS, False)], [], [],
                                            ["Animation/StormSpritePerform"]),
        "Animation/SummonButtonShop": look_clip("SummonButtonShop", False),
        "Animation/SummonButtonTicket": look_clip("SummonButtonTicket", True),
        "Animation/SummonButton": controller(
            "SummonButton", [("Shop", 0, 0.0333, True), ("Ticket", 1, 0.0333, True)],
            [any_state_to(1, "Ticket", has_ticket, 1), any_state_to(0, "Shop", has_ticket, 2)], [has_ticket],
            ["Animation/SummonButtonShop", "Animation/SummonButtonTicket"]),
    }
    with open(os.path.join(HERE, "StormSprite.json"), "w") as out:
        out.write('{"assets": {\n')
        out.write(",\n".join(f"  {json.dumps(key)}: {json.dumps(value)}" for key, value in assets.items()))
        out.write("\n}}\n")
