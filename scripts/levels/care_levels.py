#!/usr/bin/env python3
"""Writes the care levels 1 to 10 of the gameplay scene and their bots.

Each level is a short day of tasks in the family house. A level is described below as a list of
tasks; each task names the props it places (copies of the gameplay scene's templates), the hint
shown while it is the current task, and the steps the bot plays it with. From that the script
writes content/scenes/levels/care-NN.json (the level root "LevelN" with its task controller, hint
driver, opening cut scene, footprints, hint markers and props) and tests/levels/care-NN.scenario
(the bot, which plays the level from the main menu through a person's inputs).

    scripts/levels/care_levels.py          # write the files
    scripts/levels/care_levels.py --check  # exit 1, naming them, when a file is not up to date
"""
import json
import math
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

# The house's room doors: the gap's middle and which side of the hallway the room lies on. The
# doors are closed at start; the bot opens each the first time it passes.
DOORS = {
    "living": ("LivingRoomDoor", -2.0, 4.0),
    "kitchen": ("KitchenDoor", -2.0, -4.0),
    "nursery": ("NurseryDoor", 2.0, 5.0),
    "bathroom": ("BathroomDoor", 2.0, -0.5),
    "bedroom": ("BedroomDoor", 2.0, -5.5),
}
# How far from a doorway the bot stands to open the door and to cross: clear of the leaf's swing.
DOOR_STAND = 1.6
PICK_BUTTON = (1088, 180)  # the on-screen pick button on a 1280 x 720 screen


def room_of(x, z):
    if z > 8:
        return "garden"
    if -2 < x < 2:
        return "hall"
    if x <= -2:
        return "living" if z > 0 else "kitchen"
    if z > 2:
        return "nursery"
    return "bathroom" if z > -3 else "bedroom"


def yaw_to(a, b):
    """Degrees about the vertical axis from a to b (0 faces +z, 90 faces +x)."""
    return round(math.degrees(math.atan2(b[0] - a[0], b[1] - a[1])), 1)


class Level:
    def __init__(self, number, title, caption, spawn, yaw):
        self.n = number
        self.root = "Level%d" % number
        self.title = title
        self.caption = caption
        self.spawn = spawn
        self.yaw = yaw
        self.hints = []
        self.children = []  # props and markers, in file order
        self.marks = []
        self.bot = []
        self.room = room_of(*spawn)
        self.where = spawn
        self.opened = set()
        self.tasks = []  # (name, mechanics)
        self.first_target = None
        self.ui = []  # overlay panels on the level's canvas

    # Paths and the pieces every task uses.
    def p(self, *names):
        return "/".join((self.root,) + names)

    def report(self, delay=0):
        return {"target": self.p("Tasks"), "component": "LevelModel2", "method": "Task_Counter",
                "argument": delay}

    def set_active(self, path, on):
        return {"target": path, "component": "GameObject", "method": "SetActive", "argument": on}

    def task(self, name, hint, mechanics):
        """Starts a task: its hint is shown while it is the current one."""
        index = len(self.tasks)
        self.tasks.append((name, mechanics))
        self.hints.append(hint)
        return index

    def done(self):
        """What finishing the current task calls: the report, and the next hint's marker on."""
        return [self.set_active(self.p("Hint%d" % len(self.tasks)), True), self.report()]

    def mark(self, name, x, z):
        """A spot on the floor the bot walks to: a flat pad it can also aim at to face it. A spot
        already marked is named by its first mark."""
        for m in self.marks:
            if m["transform"]["position"] == [x, 0.005, z]:
                return self.p("Marks", m["name"])
        self.marks.append({"name": name, "transform": {"position": [x, 0.005, z]},
                           "components": [{"type": "BoxCollider", "fields": {"size": [0.3, 0.01, 0.3]}}]})
        return self.p("Marks", name)

    # The bot's moves.
    def go(self, x, z, name):
        """Walks the bot to (x, z), through the doors on the way, opening those still shut."""
        target_room = room_of(x, z)
        if self.first_target is None:
            self.first_target = (x, z)
        if target_room != self.room:
            if self.room not in ("hall", "garden"):
                self.cross(self.room, leaving=True)
            if self.room == "garden" and target_room != "garden":
                self.cross_garden(entering=False)
            if target_room == "garden":
                self.cross_garden(entering=True)
            elif target_room != "hall":
                self.cross(target_room, leaving=False)
        path = self.mark(name, x, z)
        self.bot.append("walk to %s within 0.2 in 30" % path)
        self.where = (x, z)

    def cross(self, room, leaving):
        door, dx, dz = DOORS[room]
        inward = -1 if dx < 0 else 1  # rooms lie away from the hallway's middle
        room_side = (dx + inward * DOOR_STAND, dz)
        hall_side = (dx - inward * DOOR_STAND, dz)
        near, far = (room_side, hall_side) if leaving else (hall_side, room_side)
        tag = "%s%s" % (door, "Out" if leaving else "In")
        near_path = self.mark(tag + "Near", *near)
        far_path = self.mark(tag + "Far", *far)
        self.bot.append("walk to %s within 0.12 in 30" % near_path)
        if door not in self.opened:
            self.bot.append("aim at House/Doors/%s/Panel" % door)
            self.bot.append("frames 1")
            self.bot.append("click at %d %d" % PICK_BUTTON)
            self.bot.append("seconds 1")
            self.opened.add(door)
        self.bot.append("aim at %s" % far_path)
        self.bot.append("move 0 1 for %.2f" % (2 * DOOR_STAND / 3.5))
        self.room = room_of(*far)
        self.where = far

    def cross_garden(self, entering):
        # The garden door slides open by itself when the player comes near.
        # The near spot is inside the door's trigger, so the door is open before the bot aims
        # through it.
        inside, outside = (0.0, 7.0), (0.0, 9.8)
        near, far = (inside, outside) if entering else (outside, inside)
        tag = "GardenDoor%s" % ("Out" if entering else "In")
        if self.room != "hall" and entering:
            raise ValueError("the garden is reached from the hallway")
        near_path = self.mark(tag + "Near", *near)
        far_path = self.mark(tag + "Far", *far)
        self.bot.append("walk to %s within 0.12 in 30" % near_path)
        self.bot.append("seconds 0.6")
        self.bot.append("aim at %s" % far_path)
        self.bot.append("move 0 1 for %.2f" % (2.8 / 3.5 + 0.2))
        self.room = room_of(*far)
        self.where = far

    def pick_by_key(self, path):
        self.bot += ["aim at %s" % path, "frames 1", "key down F", "frames 2", "key up F", "frames 2"]

    def pick_by_button(self, path):
        self.bot += ["aim at %s" % path, "frames 1", "click at %d %d" % PICK_BUTTON, "frames 3"]

    # Task pieces.
    def hold(self, name, template, at, hand, show=(), hide=(), sound="pick", extra=()):
        """A prop taken into the hands; what it shows and hides comes with the pick."""
        self.children.append({
            "name": name, "template": template, "transform": {"position": list(at)},
            "set": {"Zimbrel_ItemtoHoldPickup.hands": ["Player/Camera/Hands/" + hand],
                    "Zimbrel_ItemtoHoldPickup.item_to_show": list(show),
                    "Zimbrel_ItemtoHoldPickup.item_to_hide": list(hide),
                    "Zimbrel_ItemtoHoldPickup.pickupSound": sound,
                    "onDisableObject.OtherFunctions": list(extra)}})
        return self.p(name)

    def spot(self, name, at, hand, show=(), hide=(), extra=(), size=(0.5, 0.3, 0.5)):
        """A place the held prop is put down (off until the prop is in the hands)."""
        self.children.append({
            "name": name, "template": "Spot", "transform": {"position": list(at)},
            "set": {"BoxCollider.size": list(size),
                    "Zimbrel_ItemtoDrop.hands": ["Player/Camera/Hands/" + hand],
                    "Zimbrel_ItemtoDrop.item_to_show": list(show),
                    "Zimbrel_ItemtoDrop.item_to_hide": list(hide),
                    "onDisableObject.OtherFunctions": list(extra)}})
        return self.p(name)

    def shown(self, name, template, at, active=False, rotation=None, fields=None, children=None):
        o = {"name": name, "template": template, "active": active, "transform": {"position": list(at)}}
        if rotation:
            o["transform"]["rotation"] = rotation
        if fields:
            o["set"] = fields
        if children:
            o["children"] = children
        self.children.append(o)
        return self.p(name)

    def panel(self, name, template, fields):
        self.ui.append({"name": name, "template": template, "active": False, "set": fields})
        return self.p("UI", name)

    # The file.
    def scene(self):
        foot = self.first_target or self.spawn
        hints = self.hints + ["All done for today!"]
        # The last task's marker pushes the closing line.
        level = {
            "name": self.root, "active": False,
            "children": [
                {"name": "Spawn", "transform": {"position": [self.spawn[0], 0, self.spawn[1]],
                                                "rotation": [0, self.yaw, 0]}},
                {"name": "Tasks", "components": [{"type": "LevelModel2", "fields": {
                    "total_tasks": len(self.tasks), "CutScene": self.p("CutScene"),
                    "cutSceneDuration": 2.5, "Canvas": self.p("UI")}}]},
                {"name": "Hints", "components": [{"type": "LevelObject", "fields": {
                    "hints": hints, "startCutScene": self.p("CutScene"), "startCutSceneEndTime": 2.5,
                    "fadeoutfin": self.p("CutScene/Fade"), "startFootStep": self.p("Footprints")}}]},
                {"name": "CutScene", "template": "OpeningCutScene", "active": False,
                 "set": {"Title/Text.text": self.title, "Caption/Text.text": self.caption}},
                {"name": "Footprints", "template": "Footprints", "active": False,
                 "transform": {"position": [self.spawn[0], 0, self.spawn[1]],
                               "rotation": [0, yaw_to(self.spawn, foot), 0]}},
                {"name": "UI", "template": "LevelCanvas", "active": False, "children": self.ui},
                {"name": "Marks", "children": self.marks},
            ] + self.children + [
                {"name": "Hint%d" % i, "active": False,
                 "components": [{"type": "HintUpdate", "fields": {"hintIndex": i}}]}
                for i in range(1, len(self.tasks) + 1)],
        }
        return {"objects": [level]}

    def scenario(self):
        names = ", ".join(t[0].lower() for t in self.tasks)
        head = [
            "# Care level %d, \"%s\", played by a bot from the main menu through a person's inputs:" % (self.n, self.title),
            "# %s." % (names[0].upper() + names[1:]) if names else "",
            "# Generated by scripts/levels/care_levels.py with the level's file.",
            "screen 1280 720",
            "pref set unlock_levels %d" % self.n,
            "load 0",
            "seconds 10",
            "click Canvas/Title/Play",
            "click Canvas/Character/Play",
            "click Canvas/Mode/Care",
            "click Canvas/LevelSelection/Grid/Level%d" % self.n,
            "seconds 1.5",
            "expect scene \"GamePlay\"",
            "expect active %s" % self.root,
            "time mark",
            "# The opening cut scene, then the first hint and the footprints.",
            "seconds 3",
            "expect inactive %s" % self.p("CutScene"),
            "expect active %s" % self.p("Footprints"),
            "expect text \"Canvas/TaskList/Rows/TaskRow(Clone)/Label\" \"%s\"" % self.hints[0],
        ]
        tail = [
            "expect active Canvas/Complete",
            "expect field %s LevelModel2.task_counter %d" % (self.p("Tasks"), len(self.tasks)),
            "time print \"%s\"" % ("Care level %d" % self.n),
            "expect pref Fider 50",
            "expect pref unlock_levels %d" % (self.n + 1),
            "expect inactive Canvas/Failed",
        ]
        return "\n".join(head + self.bot + tail) + "\n"


# The pieces of a day. Each takes the level, places its props and plays its bot steps.

def carry(L, name, template, hand, at, mark, spot_at, spot_mark, placed, hint, mechanics=("hold and drop",),
          take_hint=None, spot_size=(0.5, 0.3, 0.5), then_show=(), by_button=False):
    """Something taken into the hands and put down in its place; a take_hint makes the taking a
    task of its own."""
    spot = L.p(name + "Spot")
    take_extra = []
    if take_hint:
        L.task(take_hint[0], take_hint[1], list(mechanics))
        take_extra = L.done()
    L.go(mark[0], mark[1], name + "Mark")
    L.hold(name, template, at, hand, show=[spot], extra=take_extra)
    (L.pick_by_button if by_button else L.pick_by_key)(L.p(name))
    L.task(hint[0], hint[1], list(mechanics))
    shows = []
    if placed:
        L.shown(name + "Placed", placed[0], placed[1])
        shows.append(L.p(name + "Placed"))
    L.go(spot_mark[0], spot_mark[1], name + "SpotMark")
    L.spot(name + "Spot", spot_at, hand, show=shows + list(then_show), extra=L.done(), size=spot_size)
    (L.pick_by_key if by_button else L.pick_by_button)(spot)


def warm(L, name, template, hand, at, mark, hob_at, hob_mark, seconds, hint, result_name):
    """Put on the stove (or into a machine) and taken off again when it is ready: a timed switch
    shows the ready one after `seconds`."""
    hob = L.p(name + "Hob")
    ready = L.p(result_name)
    busy = L.p(name + "Busy")
    L.task(hint[0], hint[1], ["hold and drop", "timed switch", "sounds"])
    L.go(mark[0], mark[1], name + "Mark")
    L.hold(name, template, at, hand, show=[hob])
    L.pick_by_key(L.p(name))
    L.go(hob_mark[0], hob_mark[1], name + "HobMark")
    L.spot(name + "Hob", hob_at, hand, show=[busy])
    L.shown(name + "Busy", "Busy", hob_at, fields={
        "EnableObjectAfterDelay.EnableObjects": [ready], "EnableObjectAfterDelay.EnableTime": [seconds],
        "EnableObjectAfterDelay.DisableObjects": [busy], "EnableObjectAfterDelay.DisableTime": [seconds],
        "onDisableObject.OtherFunctions": L.done()})
    L.hold(result_name, template, hob_at, hand, show=[])
    L.children[-1]["active"] = False
    L.pick_by_button(hob)
    L.bot.append("seconds %g" % (seconds + 0.5))
    L.bot.append("expect active %s" % ready)
    return ready


def collect(L, name, at, mark, hint):
    L.task(hint[0], hint[1], ["collectable"])
    L.go(mark[0], mark[1], name + "Mark")
    L.children.append({"name": name, "template": "Collectable", "transform": {"position": list(at)},
                       "set": {"onDisableObject.OtherFunctions": L.done()}})
    L.pick_by_button(L.p(name))


def switch(L, name, at, mark, hint, off=(), sound="click"):
    """A switch or button in the house, used once: what it turns off goes off with it."""
    L.task(hint[0], hint[1], ["switch", "sounds"])
    L.go(mark[0], mark[1], name + "Mark")
    L.children.append({"name": name, "template": "Switch", "transform": {"position": list(at)},
                       "set": {"Zimbrel_ItemPickup.pickupSound": sound,
                               "onDisableObject.OtherFunctions": [L.set_active(o, False) for o in off] + L.done()}})
    L.pick_by_key(L.p(name))


def drag_panel(L, name, item, hint, mechanics=("drag",)):
    """An overlay panel where a finger drags `item` onto the baby. Returns the panel's path, to
    be shown by what comes before it."""
    panel = L.p("UI", name)
    L.task(hint[0], hint[1], list(mechanics))
    L.panel(name, "DragPanel", {
        "Item/Drag_Element.canvas": L.p("UI"),
        "Item/Drag_Element.OtherFunctions": [L.set_active(panel + "/Baby/On", True)] + L.done()
        + [L.set_active(panel, False)],
        "Item/Caption/Text.text": item})
    L.bot.append("expect active %s" % panel)
    L.bot.append("pointer drag %s/Item to %s/Baby 12" % (panel, panel))
    L.bot.append("frames 2")
    L.bot.append("expect inactive %s" % panel)
    return panel


def bath_panel(L, hint_soap, hint_shower):
    panel = L.p("UI", "Bath")
    L.task(hint_soap[0], hint_soap[1], ["soap"])
    soap_done = L.done()
    L.task(hint_shower[0], hint_shower[1], ["shower"])
    shower_done = L.done()
    L.panel("Bath", "BathPanel", {
        "Soap/Soap_Handler.canvas": L.p("UI"),
        "Soap/Soap_Handler.OtherFunctions": soap_done + [
            L.set_active(panel + "/Soap", False), L.set_active(panel + "/Shower", True)],
        "Shower/shower_tap.OtherFunctions": shower_done + [L.set_active(panel, False)]})
    L.bot += ["expect active %s" % panel,
              "pointer drag %s/Soap to %s/Body 10" % (panel, panel),
              "pointer drag %s/Soap by 40 0 80" % panel,
              "expect inactive %s/Soap" % panel,
              "press at 200 360", "seconds 2.3", "release at 200 360",
              "frames 2", "expect inactive %s" % panel]
    return panel


def hair_panel(L, hint):
    panel = L.p("UI", "Hair")
    L.task(hint[0], hint[1], ["hair"])
    L.panel("Hair", "HairPanel", {"Messy/onDisableObject.OtherFunctions": L.done() + [L.set_active(panel, False)]})
    L.bot += ["expect active %s" % panel, "pointer drag %s/Brush by 30 0 250" % panel, "frames 2",
              "expect inactive %s" % panel]
    return panel


# Where things are in the house (x, z of the floor spot the bot stands on, and the prop's place).
CRIB = ((8.8, 0.85, 7.3), (8.8, 6.15))
HIGH_CHAIR = ((-6.0, 1.0, -5.2), (-6.0, -6.4))
COUNTER = ((-9.6, 1.05, -3.2), (-8.5, -3.2))
STOVE = ((-9.6, 1.05, -2.1), (-8.5, -2.1))
CHANGING = ((9.4, 1.05, 4.0), (8.1, 4.0))
NURSERY_WARDROBE = ((5.0, 1.0, 7.1), (5.0, 6.0))
BEDROOM_WARDROBE = ((5.0, 1.0, -7.1), (5.0, -6.0))
BED = ((8.0, 0.75, -5.5), (6.6, -5.5))
TUB = ((8.9, 0.75, 0.9), (8.9, -0.3))
BASKET = ((4.5, 0.75, -2.6), (4.5, -1.5))
WASHER = ((-3.0, 0.55, -7.05), (-3.0, -6.0))
TOY_CHEST = ((-3.0, 0.6, 7.4), (-3.0, 6.3))
SOFA = ((-6.0, 0.65, 7.1), (-6.0, 5.9))
BENCH = ((-4.0, 0.6, 14.0), (-4.0, 12.9))


def day(n, title, caption, spawn, yaw, build):
    L = Level(n, title, caption, spawn, yaw)
    build(L)
    return L


def level1(L):
    carry(L, "Baby", "Baby", "Baby", CRIB[0], CRIB[1], HIGH_CHAIR[0], HIGH_CHAIR[1],
          ("SeatedBaby", (-6.0, 0.95, -5.2)), ("Carry her to the high chair", "Carry the baby to her high chair in the kitchen"),
          mechanics=("hold and drop", "doors"), take_hint=("Wake the baby", "Wake the baby in her crib"))
    collect(L, "Bib", (-6.0, 0.85, -3.8), (-6.0, -2.9), ("Find her bib", "Pick up the bib from the kitchen table"))


def level2(L):
    L.shown("BabyInChair", "SeatedBaby", (-6.0, 0.95, -5.2), active=True)
    ready = warm(L, "Bottle", "Bottle", "Bottle", COUNTER[0], COUNTER[1], STOVE[0], STOVE[1], 3,
                 ("Warm the bottle", "Put the bottle from the counter on the stove"), "WarmBottle")
    L.task("Give her the bottle", "Give the warm bottle to the baby", ["hold and drop"])
    L.pick_by_key(ready)
    L.go(HIGH_CHAIR[1][0], HIGH_CHAIR[1][1], "HighChairFront")
    L.spot("Feed", (-6.0, 1.0, -5.2), "Bottle", show=[L.p("Fed")], extra=L.done())
    L.children[-1]["active"] = False
    L.shown("Fed", "Placed", (-6.0, 1.2, -5.0), fields={"MeshRenderer.mesh": "cylinder"})
    # The warm bottle, when taken, shows where it goes.
    for c in L.children:
        if c["name"] == "WarmBottle":
            c["set"]["Zimbrel_ItemtoHoldPickup.item_to_show"] = [L.p("Feed")]
    L.pick_by_button(L.p("Feed"))
    collect(L, "Spoon", (-6.0, 0.85, -3.8), (-6.0, -2.9), ("Clear the spoon", "Take the spoon off the table"))


def level3(L):
    bath = L.p("UI", "Bath")
    carry(L, "Baby", "Baby", "Baby", CRIB[0], CRIB[1], TUB[0], TUB[1], ("SeatedBaby", (8.9, 0.7, 0.9)),
          ("Into the bath", "Carry the baby from her crib to the bathtub"), mechanics=("hold and drop", "doors"),
          then_show=[bath], spot_size=(1.2, 0.3, 0.6))
    bath_panel(L, ("Soap her", "Rub the soap over the baby"), ("Rinse her", "Hold the shower tap until the gauge is full"))
    drag_panel(L, "Towel", "Towel", ("Dry her", "Wrap the baby in her towel"))
    # The towel panel comes after the shower.
    for c in L.ui:
        if c["name"] == "Bath":
            c["set"]["Shower/shower_tap.OtherFunctions"].append(L.set_active(L.p("UI", "Towel"), True))


def level4(L):
    L.shown("BabyOnTable", "SeatedBaby", (9.4, 1.05, 4.0), active=True)
    change = L.p("UI", "Change")
    carry(L, "Diaper", "Diaper", "Diaper", NURSERY_WARDROBE[0], NURSERY_WARDROBE[1], CHANGING[0], CHANGING[1],
          None, ("To the changing table", "Bring a clean diaper to the changing table"),
          take_hint=("Get a diaper", "Take a clean diaper from the wardrobe"), then_show=[change])
    drag_panel(L, "Change", "Diaper", ("Change her", "Put the clean diaper on the baby"))
    carry(L, "OldDiaper", "Diaper", "Diaper", (9.4, 1.05, 3.5), (8.1, 3.5), (3.0, 0.6, 2.6), (3.0, 3.7),
          None, ("Bin the old one", "Put the old diaper in the bin by the door"))


def level5(L):
    L.shown("BabyOnTable", "SeatedBaby", (9.4, 1.05, 4.0), active=True)
    dress = L.p("UI", "Dress")
    carry(L, "Clothes", "Clothes", "Clothes", BEDROOM_WARDROBE[0], BEDROOM_WARDROBE[1], CHANGING[0], CHANGING[1],
          None, ("Bring the clothes", "Bring the clothes to the changing table"), mechanics=("hold and drop", "doors"),
          take_hint=("Pick a dress", "Take a dress from the bedroom wardrobe"), then_show=[dress])
    drag_panel(L, "Dress", "Dress", ("Dress her", "Drag the dress onto the baby"))
    hair_panel(L, ("Brush her hair", "Stroke the baby's hair with the brush"))
    for c in L.ui:
        if c["name"] == "Dress":
            c["set"]["Item/Drag_Element.OtherFunctions"].append(L.set_active(L.p("UI", "Hair"), True))


def level6(L):
    L.children.append({"name": "Clutter", "template": "RandomToys", "transform": {"position": [-9.6, 0, 2.0]}})
    for i, (name, at, mark) in enumerate([("Ball", (-4.5, 0.15, 1.2), (-4.5, 2.3)),
                                          ("Teddy", (-8.5, 0.2, 6.2), (-7.4, 6.2)),
                                          ("Blocks", (-3.5, 0.15, 4.0), (-3.5, 5.1))]):
        L.task("Put away the %s" % name.lower(), "Put the %s in the toy chest" % name.lower(), ["hold and drop", "random props"])
        spot = L.p(name + "Spot")
        L.go(mark[0], mark[1], name + "Mark")
        L.hold(name, "Toy", at, "Toy", show=[spot])
        L.pick_by_key(L.p(name))
        L.go(TOY_CHEST[1][0], TOY_CHEST[1][1], name + "ChestMark")
        L.spot(name + "Spot", TOY_CHEST[0], "Toy", extra=L.done())
        L.pick_by_button(spot)


def level7(L):
    carry(L, "Laundry", "Laundry", "Laundry", BASKET[0], BASKET[1], WASHER[0], WASHER[1], None,
          ("Into the machine", "Put the laundry into the washing machine"), mechanics=("hold and drop", "doors"),
          take_hint=("Gather the laundry", "Take the laundry from the bathroom basket"), spot_size=(0.5, 0.5, 0.3),
          then_show=[L.p("Wash")])
    L.task("Wash it", "Wait for the machine to finish", ["timed switch", "sounds"])
    clean = L.p("CleanLaundry")
    L.shown("Wash", "Busy", WASHER[0], fields={
        "EnableObjectAfterDelay.EnableObjects": [clean], "EnableObjectAfterDelay.EnableTime": [4],
        "EnableObjectAfterDelay.DisableObjects": [L.p("Wash")], "EnableObjectAfterDelay.DisableTime": [4],
        "onDisableObject.OtherFunctions": L.done()})
    L.bot += ["seconds 4.5", "expect active %s" % clean]
    carry(L, "CleanLaundry", "Laundry", "Laundry", WASHER[0], WASHER[1], BED[0], BED[1], ("Placed", (8.0, 0.7, -5.5)),
          ("Fold it on the bed", "Carry the clean laundry to the bed"), mechanics=("hold and drop", "doors"))
    for c in L.children:
        if c["name"] == "CleanLaundry":
            c["active"] = False


def level8(L):
    L.shown("BabyInChair", "SeatedBaby", (-6.0, 0.95, -5.2), active=True)
    ready = warm(L, "Bowl", "Bowl", "Bowl", COUNTER[0], COUNTER[1], STOVE[0], STOVE[1], 4,
                 ("Cook the porridge", "Put the porridge bowl on the stove"), "Porridge")
    L.task("Feed her porridge", "Give the porridge to the baby", ["hold and drop"])
    L.pick_by_key(ready)
    L.go(HIGH_CHAIR[1][0], HIGH_CHAIR[1][1], "HighChairFront")
    L.spot("Feed", (-6.0, 1.0, -5.2), "Bowl", show=[L.p("Fed")], extra=L.done())
    L.children[-1]["active"] = False
    L.shown("Fed", "Placed", (-6.0, 1.12, -5.0), fields={"MeshRenderer.mesh": "cylinder"})
    for c in L.children:
        if c["name"] == "Porridge":
            c["set"]["Zimbrel_ItemtoHoldPickup.item_to_show"] = [L.p("Feed")]
    L.pick_by_button(L.p("Feed"))
    collect(L, "Bib", (-6.0, 0.85, -3.8), (-6.0, -2.9), ("Wipe up", "Take the messy bib off the table"))
    switch(L, "Tap", (-9.6, 1.05, -4.6), (-8.5, -4.6), ("Wash the bowl", "Turn the kitchen tap off when the bowl is clean"), sound="splash")


def level9(L):
    carry(L, "Baby", "Baby", "Baby", CRIB[0], CRIB[1], BENCH[0], BENCH[1], ("SeatedBaby", (-4.0, 0.6, 14.0)),
          ("Out to the garden", "Carry the baby out to the garden bench"), mechanics=("hold and drop", "doors", "automatic door"),
          take_hint=("Get the baby", "Take the baby from her crib"), spot_size=(1.2, 0.3, 0.5))
    collect(L, "Tulip", (-9.0, 0.2, 12.5), (-7.9, 12.5), ("Pick a tulip", "Pick a tulip by the fence"))
    collect(L, "Daisy", (-8.0, 0.2, 17.0), (-8.0, 15.9), ("Pick a daisy", "Pick a daisy under the trees"))


def level10(L):
    L.children.append({"name": "NightLight", "transform": {"position": [6.0, 2.6, 5.0]},
                       "components": [{"type": "Light", "fields": {"type": "Point", "range": 6, "intensity": 1.2}}]})
    carry(L, "Baby", "Baby", "Baby", SOFA[0], SOFA[1], CRIB[0], CRIB[1], ("SeatedBaby", (8.8, 0.6, 7.3)),
          ("To the crib", "Lay the baby down in her crib"), mechanics=("hold and drop", "doors"),
          take_hint=("Sleepy baby", "Pick up the sleepy baby from the sofa"))
    switch(L, "MusicBox", (3.0, 0.6, 2.6), (3.0, 3.7), ("Play a lullaby", "Wind up the music box"), sound="lullaby")
    switch(L, "LightSwitch", (7.5, 1.2, 7.85), (7.5, 6.8), ("Lights down", "Turn the light off for her nap"),
           off=[L.p("NightLight")])


LEVELS = [
    (1, "Good morning", "The baby is awake. Time for breakfast!", (6.0, 4.0), 45, level1),
    (2, "Bottle time", "The baby is hungry. Warm her a bottle.", (-4.0, -2.0), -90, level2),
    (3, "Bath time", "Splash! The baby needs a bath.", (6.0, 4.0), 45, level3),
    (4, "Fresh diaper", "Uh oh, somebody needs a new diaper.", (6.0, 4.5), 90, level4),
    (5, "Dress up", "Let's pick a pretty dress today.", (6.0, 4.5), 180, level5),
    (6, "Tidy toys", "Toys everywhere! Let's tidy the living room.", (-6.0, 2.5), 90, level6),
    (7, "Laundry day", "The basket is full of tiny clothes.", (6.0, -1.0), 180, level7),
    (8, "Porridge", "A warm breakfast for a growing baby.", (-4.0, -2.0), -90, level8),
    (9, "A walk in the garden", "The sun is out. Let's go outside!", (6.0, 4.0), 45, level9),
    (10, "Nap time", "The baby is sleepy after a long day.", (-7.5, 4.0), 0, level10),
]


def outputs():
    files = {}
    for n, title, caption, spawn, yaw, build in LEVELS:
        L = day(n, title, caption, spawn, yaw, build)
        files["content/scenes/levels/care-%02d.json" % n] = json.dumps(L.scene(), indent=1) + "\n"
        files["tests/levels/care-%02d.scenario" % n] = L.scenario()
    return files


def write_or_check(files, script):
    """Writes `files` (path from the repo root -> text), or with --check names those that differ
    from what is on disk and returns 1."""
    check = "--check" in sys.argv[1:]
    stale = []
    for rel, text in files.items():
        path = os.path.join(ROOT, rel)
        old = open(path).read() if os.path.exists(path) else None
        if old == text:
            continue
        if check:
            stale.append(rel)
        else:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as f:
                f.write(text)
    if stale:
        print("not up to date (run %s): %s" % (script, ", ".join(stale)))
        return 1
    return 0


def main():
    return write_or_check(outputs(), "scripts/levels/care_levels.py")


if __name__ == "__main__":
    sys.exit(main())
