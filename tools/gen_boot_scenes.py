#!/usr/bin/env python3
"""Writes the boot scenes: "SafeareaScene" (fixes the number format, moves on), "VantrelScene" (the publisher's
splash while the platform services start and the consent screens are answered) and "0_Intro" (the loading
screen: animated dots, step texts, the version line).

    python3 tools/gen_boot_scenes.py           # writes assets/Scenes/SafeareaScene.json, VantrelScene.json, 0_Intro.json
    python3 tools/gen_boot_scenes.py --check   # exit 1 when a committed scene is out of date
"""

import sys

from content_nodes import Writer, comp, node
from gen_scenes import label, sprite

UI = "UI Root"
G = "@" + UI


def ui_root(children):
    return node(UI, layer="UI", components=[comp("UiRoot", manualWidth=720, manualHeight=1280, fitWidth=False,
                                                  fitHeight=True)], children=children)


def camera(name="Main Camera", color=(0.05, 0.06, 0.09, 1), active=None):
    return node(name, (0, 1.6, -2), active=active, components=[
        comp("Camera", fieldOfView=50, backgroundColor=list(color)), comp("AudioListener")])


def safearea_scene():
    return {"name": "SafeareaScene", "nodes": [node("SafeareaScene", components=[comp("SafeareaScene")]),
                                               camera(color=(0, 0, 0, 1))]}


def vantrel_scene():
    logo = node("Logo", layer="UI", children=[
        sprite("Mark", "white", (0, 80), 180, 180, (0.95, 0.62, 0.18, 1), depth=1),
        sprite("MarkInner", "white", (0, 80), 120, 120, (0.08, 0.09, 0.12, 1), depth=2),
        sprite("MarkDot", "white", (0, 80), 40, 40, (0.95, 0.62, 0.18, 1), depth=3),
        label("Name", "VANTREL", (0, -60), 64, (0.95, 0.95, 0.95, 1), w=600, h=90, outline=False),
        label("Subtitle", "GAMES", (0, -130), 32, (0.95, 0.62, 0.18, 1), w=600, h=50, outline=False),
    ])
    return {"name": "VantrelScene", "nodes": [
        node("VantrelScene", components=[comp("VantrelScene", SCENE_INTRO="0_Intro")]),
        camera(color=(0.08, 0.09, 0.12, 1)),
        ui_root([logo]),
    ]}


def intro_scene():
    group = G + "/Center/InitLoadingUIGroup"
    loading = node("InitLoadingUIGroup", layer="UI", children=[
        label("Title", "RIFLE RANGE", (0, 260), 84, (1, 0.85, 0.2, 1), w=680, h=120),
        sprite("Crosshair", "white", (0, 40), 6, 160, (1, 1, 1, 0.8), depth=2),
        sprite("CrosshairH", "white", (0, 40), 160, 6, (1, 1, 1, 0.8), depth=2),
        label("LoadingLabel", "", (0, -200), 40, w=600, h=64),
        label("LoadingLabelDesc", "", (0, -260), 28, (0.85, 0.88, 0.95, 1), w=640, h=48),
    ])
    center = node("Center", layer="UI", children=[loading])
    version = node("TopRightAnchor", layer="UI", components=[comp("Anchor", side="TopRight")], children=[
        label("VersionLabel", "", (-170, -30), 22, (0.8, 0.82, 0.86, 1), w=320, h=36, outline=False)])
    bg = sprite("BG", "white", (0, 0), 720, 1280, (0.1, 0.13, 0.2, 1), depth=0)
    controller = node("IntroLoading", components=[comp(
        "IntroLoading", initLoadingUIGroup=group, loadingLabel=group + "/LoadingLabel",
        versionLabel=G + "/TopRightAnchor/VersionLabel", loadingLabelDesc=group + "/LoadingLabelDesc",
        camera="@Movie Camera", guiCamera="@Main Camera", uiRoot=G, topRightAnchor=G + "/TopRightAnchor",
        BG=G + "/BG")])
    return {"name": "0_Intro", "nodes": [
        controller,
        camera("Movie Camera", (0, 0, 0, 1), active=False),
        camera(color=(0.1, 0.13, 0.2, 1)),
        ui_root([bg, center, version]),
    ]}


def main():
    w = Writer()
    w.add("Scenes/SafeareaScene", safearea_scene())
    w.add("Scenes/VantrelScene", vantrel_scene())
    w.add("Scenes/0_Intro", intro_scene())
    return w.finish()


if __name__ == "__main__":
    sys.exit(main())
