#!/usr/bin/env python3
# Writes accessory-scene.json: a pebble creature made of bones (its body b0 and five accessory
# bones) wearing one of two accessory sets, "party" (cone and bow) and "knight" (helmet, shield and
# pennant), the knight set first. Taps lower its health; below half its accessories fly off, and the tap after its last
# share puts it back together in the next set.
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
CELLS = 6
# name, atlas cell, bone position, quad half width, half height, drawing depth (larger is further back)
BONES = [
    ("body", 0, (0.0, -0.6), 1.3, 1.2, 4),
    ("cone", 1, (0.0, 1.05), 0.55, 0.7, 1),
    ("bow", 2, (0.0, -1.6), 0.45, 0.3, 1),
    ("helmet", 3, (0.0, 0.45), 0.95, 0.8, 2),
    ("shield", 4, (-1.05, -1.0), 0.6, 0.6, 0),
    ("pennant", 5, (1.3, 0.35), 0.5, 0.7, 5),
]
SETS = [("party", ["cone", "bow"]), ("knight", ["helmet", "shield", "pennant"])]


def transform(path):
    return {"ref": path, "component": "Transform"}


def character():
    vertices, uvs, colors, nodes, renderer_bones, children = [], [], [], [], [], []
    for index, (name, cell, position, half_w, half_h, depth) in enumerate(BONES):
        vertices += [[-half_w, half_h, 0], [-half_w, -half_h, 0], [half_w, -half_h, 0], [half_w, half_h, 0]]
        left, right = cell / CELLS, (cell + 1) / CELLS
        uvs += [[left, 1], [left, 0], [right, 0], [right, 1]]
        colors += [[1, 1, 1, 1]] * 4
        first = 4 * index
        path = "/Character/" + name
        nodes.append({
            "runtimeIndex": index, "dataBoneIndex": index, "name": name,
            "triangles": {"quadIndex": index, "indices": [first, first + 3, first + 1, first + 3, first + 2, first + 1]},
            "boneObject": {"ref": path}, "boneTransform": transform(path),
            "spriteTransform": transform(path + "/" + name + " sprite"),
            "player": {"ref": "/Character", "component": "BoneAnimationPlayer"},
            "defaultColor": {"weight": 0, "color": [1, 1, 1, 1]},
            "visible": True, "keyVisible": True, "materialIndex": 0, "depth": depth,
        })
        renderer_bones += [transform(path), transform(path + "/" + name + " sprite")]
        children.append({"name": name, "position": [position[0], position[1], 0],
                         "children": [{"name": name + " sprite"}]})
    material = {"asset": "Materials/Accessories"}
    return {
        "name": "Character",
        "position": [0, 0, 0],
        "components": [
            {"class": "SkinnedMeshRenderer", "m_Materials": [material], "m_Bones": renderer_bones,
             "m_UpdateWhenOffscreen": True, "m_RootBone": transform("/Character")},
            {"class": "Animation", "m_Animation": {"asset": "Animation/Still"},
             "m_Animations": [{"asset": "Animation/Still"}], "m_PlayAutomatically": True},
            {"script": "BoneAnimationPlayer",
             "skinnedRenderer": {"ref": "/Character", "component": "SkinnedMeshRenderer"},
             "animation": {"ref": "/Character", "component": "Animation"},
             "vertices": vertices, "uvs": uvs, "colors": colors, "materials": [material], "bones": nodes,
             "clips": [{"name": "Still", "frameRate": 30, "clipSetting": 0, "mixing": False, "blendMode": 0,
                        "layer": 0, "weight": 1, "bones": []}],
             "frameKeyEvents": [], "blendBaseColor": [1, 1, 1, 1], "colorUpdatesEnabled": True,
             "colliderScale": 1, "playAutomatically": True},
            {"script": "CharacterAccessories",
             "bones": {"ref": "/Character", "component": "BoneAnimationPlayer"},
             "sets": [{"Name": name, "Bones": bones} for name, bones in SETS],
             "playOnStart": True, "defaultSet": "knight", "flyDuration": 1.0, "fallDepth": -2.6, "arcHeight": 2.0, "spread": 1.5},
            {"script": "Showcase.AccessoryTapTarget",
             "accessories": {"ref": "/Character", "component": "CharacterAccessories"}},
        ],
        "children": children,
    }


def scene():
    return {
        "version": "3.1.0f1",
        "graphicsAPIs": ["OpenGLES3", "OpenGLES2"],
        "scenes": ["Assets/Scenes/AccessoryScene.scene"],
        "assets": {
            "Textures/AccessoryAtlas": {"class": "Texture2D", "image": "../Art/Accessories/AccessoryAtlas.svg",
                                        "mipmaps": False, "m_TextureSettings": {"m_FilterMode": 1}},
            "Materials/Accessories": {"class": "Material", "shader": "Sprites/Default",
                                      "properties": {"_MainTex": {"asset": "Textures/AccessoryAtlas"}}},
            # The game configuration, where a fly-off effect would come from (this one names none).
            "Resources/GameConfig": {"script": "GameConfig"},
            "Animation/Still": {"class": "AnimationClip", "m_Name": "Still", "m_Legacy": True, "m_WrapMode": 2,
                                "m_SampleRate": 30, "m_PositionCurves": []},
        },
        "objects": [
            {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
             "camera": {"clearFlags": 2, "background": [0.16, 0.2, 0.27, 1], "orthographic": True,
                        "orthographicSize": 3}},
            character(),
        ],
    }


with open(os.path.join(HERE, "accessory-scene.json"), "w") as out:
    json.dump(scene(), out, indent=1)
    out.write("\n")
