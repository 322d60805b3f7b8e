#!/usr/bin/env python3
# Writes the crab's body: its prefab "Resources/Enemies/Crab" in Game.json, a bone character
# (legs, shell, two pincers, eyes and two wounds) whose clips the enemy view plays by name: idle,
# hit and idle_variation, each at three wound levels ("_wound1" to "_wound3"). The level shows
# on the shell: a crack from level 2, a crossed plaster as well at level 3. The hit and the
# variation end on an "end" user trigger, which sends the body back to idle. Its atlas, material,
# clips and hit sound go to Enemies/CrabBody.json, one of the game's asset files. Run it after changing a
# bone or a clip; it replaces the prefab's line of Game.json and leaves the rest as it is.
import json
import os
import re

HERE = os.path.dirname(os.path.abspath(__file__))
GAME = os.path.join(HERE, "Game.json")
PREFAB = "Resources/Enemies/Crab"
MATERIAL = {"asset": "Materials/CrabBody"}
CELLS = 6
LEVELS = 3
# name, atlas cell, bone position, quad half size, mirrored, drawing depth (larger is further back)
BONES = [
    ("legs", 5, (0.0, 1.2), 1.6, False, 5),
    ("eyes", 2, (0.0, 3.5), 0.8, False, 4),
    ("shell", 0, (0.0, 1.9), 1.8, False, 3),
    ("claw L", 1, (-1.9, 2.4), 0.9, True, 2),
    ("claw R", 1, (1.9, 2.4), 0.9, False, 2),
    ("crack A", 3, (0.35, 1.8), 0.9, False, 1),
    ("crack B", 4, (-0.55, 1.55), 0.9, False, 0),
]
POSITION = {name: position for name, _, position, _, _, _ in BONES}
# The bones that ride on the shell and move with it.
ON_SHELL = ["shell", "eyes", "crack A", "crack B"]
# The wound bones and the level from which each shows.
WOUNDS = {"crack A": 2, "crack B": 3}
END_TAG = "end"
# The bone player runs a clip's state at its frame rate, so clip times are written in clip frames;
# the clips below are told in seconds.
FPS = 30


def transform(path):
    return {"ref": path, "component": "Transform"}


def key(time, value):
    return {"time": time * FPS, "value": [value[0], value[1], 0], "inSlope": [0, 0, 0], "outSlope": [0, 0, 0]}


def scale_key(time, x, y):
    return {"time": time * FPS, "value": [x, y, 1], "inSlope": [0, 0, 0], "outSlope": [0, 0, 0]}


def still_shell(length):
    """The shell at its own size, so that a clip after a cut-short hit shows it unsquashed."""
    return {"path": "shell", "curve": {"m_Curve": [scale_key(0, 1, 1), scale_key(length, 1, 1)]}}


def position_curve(path, keys):
    return {"path": path, "curve": {"m_Curve": [key(t, v) for t, v in keys]}}


def idle(level):
    """A slow breath: the shell and what rides on it rise a little and settle; the pincers sway."""
    curves = [position_curve(n, [(0, POSITION[n]), (0.6, (POSITION[n][0], POSITION[n][1] + 0.1)),
                                 (1.2, POSITION[n])]) for n in ON_SHELL]
    for name, sway in (("claw L", -0.12), ("claw R", 0.12)):
        x, y = POSITION[name]
        curves.append(position_curve(name, [(0, (x, y)), (0.6, (x + sway, y + 0.15)), (1.2, (x, y))]))
    return 1.2, 2, curves, [still_shell(1.2)], None


def hit(level):
    """The blow: the shell squashes and dips, the pincers fly apart, then everything springs back."""
    curves = [position_curve(n, [(0, POSITION[n]), (0.06, (POSITION[n][0], POSITION[n][1] - 0.5)),
                                 (0.4, POSITION[n])]) for n in ON_SHELL]
    for name, push in (("claw L", -0.5), ("claw R", 0.5)):
        x, y = POSITION[name]
        curves.append(position_curve(name, [(0, (x, y)), (0.06, (x + push, y + 0.3)), (0.4, (x, y))]))
    squash = [scale_key(0, 1, 1), scale_key(0.06, 1.3, 0.7), scale_key(0.4, 1, 1)]
    return 0.4, 1, curves, [{"path": "shell", "curve": {"m_Curve": squash}}], 0.38


def variation(level):
    """Now and then the crab snaps its pincers twice over its head."""
    curves = [position_curve(n, [(0, POSITION[n])]) for n in ON_SHELL]
    for name, lean in (("claw L", 0.3), ("claw R", -0.3)):
        x, y = POSITION[name]
        up = (x + lean, y + 0.9)
        curves.append(position_curve(name, [(0, (x, y)), (0.15, up), (0.3, (x, y)), (0.45, up), (0.6, (x, y)),
                                            (1.0, (x, y))]))
    return 1.0, 1, curves, [still_shell(1.0)], 0.95


def wound_scales(level, keys):
    """Each wound at full size from its level on and at none below it, for the whole clip."""
    scales = []
    for name, first in WOUNDS.items():
        size = 1 if level >= first else 0
        scales.append({"path": name, "curve": {"m_Curve": [scale_key(t, size, size) for t in keys]}})
    return scales


def clips():
    """The clips in the body's order: each state at every level, then the bare variation name, which
    tells the view that this body has a variation of its own."""
    made = [(f"{base}_wound{level}", build, level) for base, build in (("idle", idle), ("hit", hit),
                                                                       ("idle_variation", variation))
            for level in range(1, LEVELS + 1)]
    made.append(("idle_variation", variation, 1))
    return made


def character():
    vertices, uvs, colors, nodes, renderer_bones, children = [], [], [], [], [], []
    for index, (name, cell, position, half, mirrored, depth) in enumerate(BONES):
        vertices += [[-half, half, 0], [-half, -half, 0], [half, -half, 0], [half, half, 0]]
        left, right = cell / CELLS, (cell + 1) / CELLS
        if mirrored:
            left, right = right, left
        uvs += [[left, 1], [left, 0], [right, 0], [right, 1]]
        colors += [[1, 1, 1, 1]] * 4
        first = 4 * index
        nodes.append({
            "runtimeIndex": index, "dataBoneIndex": index, "name": name,
            "triangles": {"quadIndex": index, "indices": [first, first + 3, first + 1, first + 3, first + 2, first + 1]},
            "boneObject": {"ref": name}, "boneTransform": transform(name),
            "spriteTransform": transform(name + "/" + name + " sprite"),
            "player": {"ref": ".", "component": "BoneAnimationPlayer"},
            "defaultColor": {"weight": 0, "color": [1, 1, 1, 1]},
            "visible": True, "keyVisible": True, "materialIndex": 0, "depth": depth,
        })
        renderer_bones += [transform(name), transform(name + "/" + name + " sprite")]
        children.append({"name": name, "layer": "Tappable", "position": [position[0], position[1], 0],
                         "children": [{"name": name + " sprite", "layer": "Tappable"}]})
    children.append({"name": "Hit Box", "layer": "Tappable", "position": [0, 2, 0],
                     "components": [{"class": "BoxCollider2D", "m_Size": [3.2, 3]}]})
    names = [name for name, _, _ in clips()]
    player_clips = [{"name": name, "frameRate": FPS, "clipSetting": 0, "mixing": False, "blendMode": 0, "layer": 0,
                     "weight": 1, "bones": []} for name in names]
    events = []
    for index, (name, build, level) in enumerate(clips()):
        _, _, _, _, end = build(level)
        if end is not None:
            events.append({"clipIndex": index, "frame": round(end * FPS),
                           "keys": [{"boneIndex": 2, "kinds": [0], "userTriggerTag": END_TAG}]})
    animations = [{"asset": "Animation/Crab/" + name} for name in names]
    return {
        "name": "Crab", "layer": "Tappable", "scale": [0.34, 0.34, 1],
        "components": [
            {"class": "SkinnedMeshRenderer", "m_Materials": [MATERIAL], "m_Bones": renderer_bones,
             "m_UpdateWhenOffscreen": True, "m_RootBone": transform("."), "m_SortingOrder": 1},
            {"class": "Animation", "m_Animation": animations[0], "m_Animations": animations,
             "m_PlayAutomatically": False},
            {"script": "BoneAnimationPlayer",
             "skinnedRenderer": {"ref": ".", "component": "SkinnedMeshRenderer"},
             "animation": {"ref": ".", "component": "Animation"},
             "vertices": vertices, "uvs": uvs, "colors": colors, "materials": [MATERIAL], "bones": nodes,
             "clips": player_clips, "frameKeyEvents": events, "blendBaseColor": [1, 1, 1, 1],
             "colorUpdatesEnabled": True, "colliderScale": 1, "playAutomatically": False},
        ],
        "children": children,
    }


def clip_assets():
    assets = {}
    event_index = 0
    for name, build, level in clips():
        length, wrap, curves, scales, end = build(level)
        events = []
        if end is not None:
            events.append({"time": end * FPS, "functionName": "OnFrameKeyEvent", "intParameter": event_index})
            event_index += 1
        assets["Animation/Crab/" + name] = {
            "class": "AnimationClip", "m_Name": name, "m_Legacy": True, "m_WrapMode": wrap, "m_SampleRate": FPS,
            "m_PositionCurves": curves, "m_ScaleCurves": scales + wound_scales(level, [0, length]),
            "m_Events": events}
    return assets


def main():
    assets = {
        "Textures/CrabBody": {"class": "Texture2D", "image": "../../Art/Enemies/CrabBody.svg", "mipmaps": False,
                              "m_TextureSettings": {"m_FilterMode": 1, "m_WrapMode": 1}},
        "Materials/CrabBody": {"class": "Material", "shader": "Sprites/Default",
                               "properties": {"_MainTex": {"asset": "Textures/CrabBody"}}},
        # The crab's own hit sound (its look plays it in place of the battle's common enemy hit).
        "Sounds/CrabShellClackClip": {"class": "AudioClip", "wav": "../../Sound/Battle/ShellClack.wav"},
    }
    assets.update(clip_assets())
    with open(os.path.join(HERE, "Enemies", "CrabBody.json"), "w") as out:
        out.write('{"assets": {\n')
        out.write(",\n".join(f"  {json.dumps(path)}: {json.dumps(asset)}" for path, asset in assets.items()))
        out.write("\n}}\n")
    with open(GAME) as source:
        text = source.read()
    line = f'    "{PREFAB}": {json.dumps(character())},\n'
    old = re.compile(r"^" + re.escape(f'    "{PREFAB}": ') + r".*\n", re.M)
    if old.search(text):
        text = old.sub(lambda _: line, text, count=1)
    else:
        at = text.index('    "Resources/Effects/GainLabel": ')
        text = text[:at] + line + text[at:]
    with open(GAME, "w") as out:
        out.write(text)


main()
