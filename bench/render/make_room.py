#!/usr/bin/env python3
"""Writes the rendering benchmark's level: a 20 x 20 x 3 room of six boxes holding N props
(boxes, spheres and cylinders) placed by the portable generator with seed 1, each with its own
colour and one in ten with a 256 x 256 checker texture; one shadowed sun, four point lights, a
camera orbiting 0.5 degrees a frame at 60 frames a second and a HUD of 10 labels and 10 buttons.

    make_room.py N FOLDER        writes FOLDER/project.json and FOLDER/scenes/Room.json
    make_room.py --check         writes nothing; checks the props against the known sums
    make_room.py --level FOLDER  writes the game's level instead: the family house of
                                 content/scenes/GamePlayCompanion.json with the game's
                                 materials, sun and lamps, seen by a camera turning in the
                                 living room under the same HUD

After writing, the scene file is read back and its props counted and summed (centre x, centre z,
height), and the figures must equal the ones below, which the peer's reference generator gives.
Coordinates are the engine's, x right, y up, z forward, with the numbers as generated: the
room is the mirror image of a right-handed build of it, which costs the same to draw.
"""
import json
import math
import os
import sys

# N: boxes, spheres, cylinders, textured, sum of x, sum of z, sum of heights.
CHECKS = {
    200: (74, 66, 60, 20, -38.143178, -15.172833, 121.8158),
    1000: (331, 321, 348, 100, 39.173599, -140.747042, 595.379301),
    5000: (1656, 1651, 1693, 500, -431.504196, -215.610516, 2988.064691),
}
KINDS = ("box", "sphere", "cylinder")


class Lcg:
    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF
        self.next_u32()

    def next_u32(self):
        self.state = (self.state * 1664525 + 1013904223) & 0xFFFFFFFF
        return self.state

    def next_float(self):
        return ((self.next_u32() >> 8) + 0.5) / 16777216.0


def props(n):
    rng = Lcg(1)
    for i in range(n):
        kind = int(rng.next_float() * 3)
        x = -9.2 + 18.4 * rng.next_float()
        z = -9.2 + 18.4 * rng.next_float()
        yaw = 2 * math.pi * rng.next_float()
        a, b, c = (0.2 + 0.8 * rng.next_float() for _ in range(3))
        colour = [0.2 + 0.8 * rng.next_float() for _ in range(3)]
        size = [(a, b, c), (a, a, a), (a, b, a)][kind]
        yield i, kind, x, z, yaw, size, colour, i % 10 == 0


def rect(x, y):
    # Pixels from the top left of a 1280 x 720 screen, 120 x 30.
    return {"type": "RectTransform", "fields": {
        "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
        "anchoredPosition": [x, -y], "sizeDelta": [120, 30]}}


def label(text):
    return {"type": "Text", "fields": {"text": text, "fontSize": 16, "alignment": "MiddleCenter",
                                       "color": [1, 1, 1, 1], "raycastTarget": False}}


def box(name, centre, size, colour):
    return {"name": name, "transform": {"position": list(centre), "scale": list(size)},
            "components": [{"type": "MeshRenderer", "fields": {
                "mesh": "box", "materials": [name], "castShadows": False}}]}


def camera(centre, height, pitch):
    # The camera rides on a pivot that turns about y: 30 degrees a second.
    return {"name": "Pivot", "transform": {"position": list(centre)},
            "components": [{"type": "Animation", "fields": {"clip": "Orbit"}}],
            "children": [{"name": "Eye", "tag": "MainCamera",
                          "transform": {"position": [0, height[0], height[1]], "rotation": [pitch, 180, 0]},
                          "components": [{"type": "Camera", "fields": {
                              "fieldOfView": 75, "nearClipPlane": 0.05, "farClipPlane": 100,
                              "backgroundColor": [0.3, 0.3, 0.35, 1]}}]}]}


ORBIT = {"name": "Orbit", "length": 12, "loop": True, "curves": [
    {"property": "rotation", "keys": [[0, [0, 0, 0]], [12, [0, 360, 0]]]}]}


def lights(points):
    out = []
    # The sun travels along normalize(0.3, -1, 0.2).
    d = [0.3, -1, 0.2]
    length = math.sqrt(sum(v * v for v in d))
    d = [v / length for v in d]
    out.append({"name": "Sun", "transform": {"rotation": [math.degrees(math.asin(-d[1])),
                                                          math.degrees(math.atan2(d[0], d[2])), 0]},
                "components": [{"type": "Light", "fields": {
                    "type": "Directional", "color": [1, 0.98, 0.9, 1], "intensity": 1, "shadows": True}}]})
    for i, (x, z) in enumerate(points):
        out.append({"name": "Omni%d" % i, "transform": {"position": [x, 2.5, z]},
                    "components": [{"type": "Light", "fields": {
                        "type": "Point", "color": [1, 0.85, 0.7, 1], "intensity": 1, "range": 8}}]})
    return out


def house():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content")
    with open(os.path.join(root, "project.json")) as f:
        game = json.load(f)
    with open(os.path.join(root, "scenes", "GamePlayCompanion.json")) as f:
        scene = json.load(f)
    # Standing in the living room, turning round: the room, the hallway and the kitchen door.
    # Lit by its own sun and lamps.
    scene["objects"] += [camera((-6, 0, 4), (1.65, 0), 10)]
    scene["objects"].append(hud())
    assets = dict(game["assets"])
    assets["animations"] = list(assets.get("animations", [])) + [ORBIT]
    project = {"scenes": [{"name": "House", "file": "scenes/House.json"}], "assets": assets}
    if "tags" in game:  # a project that lists its tags must list the camera's too
        project["tags"] = sorted(set(game["tags"]) | {"MainCamera"})
    return project, scene


def hud():
    items = []
    for i in range(10):
        items.append({"name": "Label%d" % i, "components": [rect(10 + 126 * i, 10),
                                                             label("Frame 0" if i == 0 else "Label %d" % i)]})
    for i in range(10):
        text = label("Button %d" % i)
        text["fields"]["color"] = [0.1, 0.1, 0.1, 1]
        items.append({"name": "Button%d" % i,
                      "components": [rect(10 + 126 * i, 680), {"type": "Image"}, {"type": "Button"}],
                      "children": [{"name": "Text", "components": [
                          {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1],
                                                               "sizeDelta": [0, 0]}}, text]}]})
    return {"name": "Hud", "components": [{"type": "Canvas"}], "children": items}


def level(n):
    materials = []
    objects = []

    def material(name, colour, textured=False):
        m = {"name": name, "color": list(colour) + [1]}
        if textured:
            m["texture"] = "checker"
        materials.append(m)

    # Looking at the room's middle, 0.4 up, from 2.4 up and 7 away.
    objects.append(camera((0, 0, 0), (2.4, 7), math.degrees(math.atan2(2.0, 7.0))))
    objects += lights([(-5, -5), (5, -5), (-5, 5), (5, 5)])

    wall = (0.85, 0.82, 0.75)
    room = [("Floor", (0, -0.1, 0), (20, 0.2, 20), (0.55, 0.45, 0.35)),
            ("Ceiling", (0, 3.1, 0), (20, 0.2, 20), (0.95, 0.95, 0.95)),
            ("NorthWall", (0, 1.5, -10.1), (20.4, 3, 0.2), wall),
            ("SouthWall", (0, 1.5, 10.1), (20.4, 3, 0.2), wall),
            ("WestWall", (-10.1, 1.5, 0), (0.2, 3, 20), wall),
            ("EastWall", (10.1, 1.5, 0), (0.2, 3, 20), wall)]
    for name, centre, size, colour in room:
        material(name, colour)
        objects.append(box(name, centre, size, colour))

    for i, kind, x, z, yaw, size, colour, textured in props(n):
        name = "Prop%d" % i
        material(name, colour, textured)
        # The cylinder primitive is 2 tall: half the scale gives the prop's height.
        scale = list(size) if kind != 2 else [size[0], size[1] / 2, size[2]]
        objects.append({"name": name, "transform": {
            "position": [x, size[1] / 2, z], "rotation": [0, math.degrees(yaw), 0], "scale": scale},
            "components": [{"type": "MeshRenderer", "fields": {
                "mesh": KINDS[kind], "materials": [name]}}]})

    objects.append(hud())

    project = {
        "tags": ["MainCamera"],
        "scenes": [{"name": "Room", "file": "scenes/Room.json"}],
        "assets": {
            "textures": [{"name": "checker", "width": 256, "height": 256}],
            "materials": materials,
            "animations": [ORBIT],
        },
    }
    return project, {"objects": objects}


def checks_of(scene, project):
    textured = {m["name"] for m in project["assets"]["materials"] if m.get("texture")}
    kinds = [0, 0, 0]
    tex = 0
    sx = sz = sh = 0.0
    for o in scene["objects"]:
        if not o["name"].startswith("Prop"):
            continue
        r = o["components"][0]["fields"]
        kind = KINDS.index(r["mesh"])
        kinds[kind] += 1
        tex += r["materials"][0] in textured
        p = o["transform"]["position"]
        sx += p[0]
        sz += p[2]
        sh += 2 * p[1]  # every prop stands on the floor: its centre is half its height up
    return tuple(kinds) + (tex, round(sx, 6), round(sz, 6), round(sh, 6))


def check(n, project, scene):
    got = checks_of(scene, project)
    want = CHECKS.get(n)
    if want is None:
        return True
    ok = got[:4] == want[:4] and all(abs(g - w) < 1e-4 for g, w in zip(got[4:], want[4:]))
    print("N = %d: %d boxes, %d spheres, %d cylinders, %d textured; sum x %.6f, sum z %.6f, "
          "sum height %.6f: %s" % ((n,) + got + ("as expected" if ok else "WRONG, expected %s" % (want,),)))
    return ok


def write(folder, project, scene_name, scene):
    os.makedirs(os.path.join(folder, "scenes"), exist_ok=True)
    with open(os.path.join(folder, "project.json"), "w") as f:
        json.dump(project, f)
    with open(os.path.join(folder, "scenes", scene_name), "w") as f:
        json.dump(scene, f)


def main(argv):
    if len(argv) == 2 and argv[0] == "--level":
        project, scene = house()
        write(argv[1], project, "House.json", scene)
        return 0
    if argv == ["--check"]:
        return 0 if all([check(n, *level(n)) for n in sorted(CHECKS)]) else 1
    if len(argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    n, folder = int(argv[0]), argv[1]
    project, scene = level(n)
    write(folder, project, "Room.json", scene)
    with open(os.path.join(folder, "scenes", "Room.json")) as f:
        written = json.load(f)
    return 0 if check(n, project, written) else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
