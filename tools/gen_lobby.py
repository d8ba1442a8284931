#!/usr/bin/env python3
"""Writes the lobby scene assets/Scenes/1_Lobby.json and the prefabs its screens build from:
"Prefabs/UI/StageViewBackground", "StagePointContainer", "MapBGLine", "NowStageRay", "StarBangEffect" and
"SingleModeButton".

    python3 tools/gen_lobby.py           # writes the scene and the six prefabs
    python3 tools/gen_lobby.py --check   # exit 1 when a committed file is out of date
"""

import sys

from content_nodes import Writer, caption, comp, localized, node, slice_border

UI = "UI Root"
G = "@" + UI
LOBBY = "@MainLobby"
TABS = [("Stage", "icon_stage", "UI_Lobby_Stage"), ("TimeRace", "icon_timerace", "UI_Lobby_TimeRace"),
        ("Multi", "icon_multi", "UI_Lobby_Multi"), ("Equipment", "icon_equipment", "UI_Lobby_Equipment")]
MAPS = ["OutDoorStadiumMap", "InDoorStadiumMap", "FunkyNightMap", "ForestMap", "DesertMap"]
DARK = (0.08, 0.1, 0.16, 0.9)
GOLD = (1, 0.85, 0.3, 1)


# ------------------------------------------------------------------------------------------------ widgets

def sprite(name, sprite_name, position=(0, 0), w=100, h=100, color=(1, 1, 1, 1), depth=2, comps=None,
           children=None, active=None):
    c = [comp("Sprite", spriteName=sprite_name, width=w, height=h, color=list(color), depth=depth,
              border=slice_border(sprite_name))]
    return node(name, (position[0], position[1], 0), layer="UI", components=c + (comps or []), children=children,
                active=active)


def label(name, text="", position=(0, 0), size=28, color=(1, 1, 1, 1), w=300, h=50, depth=6, key=None,
          active=None, comps=None, overflow="Shrink"):
    """With `key` a fixed caption in the player's language; without, a text the code fills."""
    extra = list(comps or [])
    if key is not None:
        text = caption(key)
        extra = [localized(key)] + extra
    # Shrunk to its box by default, so every language fits where it is shown.
    c = [comp("Label", text=text, fontSize=size, color=list(color), width=w, height=h, depth=depth, outline=True,
              outlineColor=[0, 0, 0, 0.8], overflow=overflow)]
    return node(name, (position[0], position[1], 0), layer="UI", components=c + extra, active=active)


def button(name, sprite_name, call, position=(0, 0), w=200, h=80, listener=LOBBY, children=None, active=None,
           color=(1, 1, 1, 1), depth=3, comps=None):
    c = [comp("Sprite", spriteName=sprite_name, width=w, height=h, color=list(color), depth=depth,
              border=slice_border(sprite_name)),
         comp("Button", onClickListener=listener if call else None, onClickCall=call)]
    return node(name, (position[0], position[1], 0), layer="UI", components=c + (comps or []), children=children,
                active=active)


def panel(name, depth, children, comps=None, active=None, position=(0, 0)):
    c = [comp("Panel", depth=depth)] + (comps or [])
    return node(name, (position[0], position[1], 0), layer="UI", components=c, children=children, active=active)


def backdrop(alpha):
    """Under a modal box: catches every touch and dims the whole lobby behind it (a bare widget draws nothing)."""
    return sprite("Blocker", "white", (0, 0), 4000, 4000, (0, 0, 0, alpha), depth=0, comps=[comp("Button")])


def fade_in():
    # Off until the lobby replays it when the view opens.
    return comp("TweenAlpha", **{"from": 0, "to": 1}, duration=0.25, enabled=False)


def pop_in():
    return comp("TweenScale", **{"from": [0.7, 0.7, 1], "to": [1, 1, 1]}, duration=0.3, easeType="easeOutBack",
                enabled=False)


def icon_button(name, icon, call, position, listener=LOBBY, active=None, size=84):
    return button(name, "button", call, position, size, size, listener=listener, active=active,
                  children=[sprite("Icon", icon, (0, 0), size * 52 // 84, size * 52 // 84, depth=4)])


# ------------------------------------------------------------------------------------------------ prefabs

def stage_view_background():
    return node("StageViewBackground", layer="UI", components=[
        comp("TextureWidget", texturePath="Graphics/MapLobbyBackground/" + MAPS[0], width=720, height=860,
             depth=0)])


def stage_point():
    return node("StagePointContainer", layer="UI", components=[
        comp("Widget", width=110, height=110, depth=3, color=[1, 1, 1, 0]),
        comp("Button"),
        comp("StagePointContainer", stageIndex="@Number", credleSprite="@Cradle", credleGroundSprite="@Ground",
             clearMedalSprite="@Medal", lockSprite="@Lock", button="@",
             stageIndexColor=[[1, 1, 1, 1], [0.55, 0.9, 1, 1]]),
    ], children=[
        sprite("Ground", "stage_" + MAPS[0], (0, -38), 130, 56, depth=2),
        sprite("Cradle", "stagecradle_0", (0, 0), 96, 96, depth=3),
        label("Number", "1", (0, 2), 36, w=90, h=50, depth=6),
        sprite("Lock", "lock", (0, 2), 50, 50, depth=6, active=False),
        sprite("Medal", "GoldMedal", (36, 36), 46, 46, depth=7, active=False),
    ])


def map_line():
    return node("MapBGLine", layer="UI", components=[
        comp("Sprite", spriteName="white", width=150, height=8, depth=1, color=[1, 1, 1, 1])])


def now_stage_ray():
    return node("NowStageRay", layer="UI", children=[
        node("Arrow", (0, 80, 0), layer="UI", components=[
            comp("Sprite", spriteName="now_stage_marker", width=64, height=80, depth=8),
            comp("TweenPosition", **{"from": [0, 78, 0], "to": [0, 96, 0]}, duration=0.6, style="PingPong",
                 easeType="easeInOutSine")]),
    ])


def star_bang_effect():
    return node("StarBangEffect", layer="UI", components=[
        comp("Sprite", spriteName="star_bang", width=150, height=150, depth=1, color=[1, 0.95, 0.6, 0.8]),
        comp("TweenScale", **{"from": [0.85, 0.85, 1], "to": [1.15, 1.15, 1]}, duration=0.9, style="PingPong",
             easeType="easeInOutSine")])


def single_mode_button():
    return node("SingleModeButton", layer="UI", components=[
        comp("Sprite", spriteName="panel_dark", width=640, height=150, depth=2, color=list(DARK),
             border=slice_border("panel_dark")),
        comp("Button", onClickListener="@", onClickCall="OnTouchedButton"),
        comp("SingleModeButtonController", modeNameLabel="@ModeName", bestScoreLabel="@BestScore",
             limitStageLabel="@Lock/LimitStageLabel", lockButton="@Lock", bgTexture="@BG", button="@"),
    ], children=[
        node("BG", (0, 0, 0), layer="UI", components=[
            comp("TextureWidget", texturePath="Graphics/Texture/Stage_MiniGame_0", width=620, height=130, depth=3,
                 color=[1, 1, 1, 0.9])]),
        # The name and best score keep the left; a locked race says on the right what opens it.
        label("ModeName", "", (-80, 30), 36, w=380, h=50, depth=6),
        label("BestScoreTitle", key="UI_TimeRace_BestScore", position=(-180, -32), size=26, w=200, h=40,
              depth=6, color=GOLD),
        label("BestScore", "0", (0, -32), 30, w=140, h=40, depth=6),
        node("Lock", layer="UI", active=False, children=[
            sprite("Shade", "panel_dark", (0, 0), 640, 150, (0, 0, 0, 0.55), depth=8),
            sprite("Icon", "lock", (-240, 0), 60, 60, depth=9),
            label("LockedTitle", key="UI_TimeRace_Locked", position=(210, 22), size=24, w=200, h=40, depth=9),
            label("LimitStageLabel", "", (210, -24), 30, w=200, h=44, depth=9, color=GOLD),
        ]),
    ])


# --------------------------------------------------------------------------------------------------- scene

def player_panel():
    return node("PlayerPanel", (0, -70, 0), layer="UI", children=[
        sprite("BG", "panel_dark", (0, 0), 700, 120, DARK, depth=1),
        sprite("LevelIcon", "icon_level", (-300, 0), 90, 90, depth=3),
        label("LevelLabel", "1", (-300, -2), 34, w=80, h=50, depth=5),
        label("ExpLabel", "0/0", (-120, 24), 26, w=260, h=36, depth=5),
        node("ExpBar", (-250, -18, 0), layer="UI", components=[
            comp("Widget", width=260, height=22, pivot=[0, 0.5], color=[1, 1, 1, 0], depth=2),
            comp("ProgressBar", foreground="@UI Root/TopAnchor/PlayerPanel/ExpBar/Fill")], children=[
            sprite("Back", "progress_back", (130, 0), 260, 22, depth=2),
            node("Fill", layer="UI", components=[
                comp("Sprite", spriteName="progress_fill_green", width=260, height=22, pivot=[0, 0.5], depth=3,
                     fillDirection="Horizontal")]),
        ]),
        sprite("CoinIcon", "coin", (60, 24), 40, 40, depth=3),
        label("GoldLabel", "0", (190, 24), 30, GOLD, w=200, h=40, depth=5),
        sprite("CashIcon", "cash", (60, -24), 40, 40, depth=3),
        label("CashLabel", "0", (190, -24), 30, (0.6, 0.9, 1, 1), w=200, h=40, depth=5),
        # The balances open the currency shop on their page.
        button("_Gold", "button", "OnChargeButton", (310, 24), 44, 44, depth=4,
               children=[sprite("Icon", "icon_plus", (0, 0), 30, 30, depth=5)]),
        button("_Dia", "button", "OnChargeButton", (310, -24), 44, 44, depth=4,
               children=[sprite("Icon", "icon_plus", (0, 0), 30, 30, depth=5)]),
    ])


# The tab bar stands on the banner advert's strip (80 units at the bottom), so the strip never covers it.
BAR_Y = 70 + 80
# The row of floating buttons under the player panel (from the top edge) and their height.
ROW_Y = -174
ROW_H = 68


def tab_button(index, name, icon, key):
    x = -270 + 180 * index
    return node(name, (x, BAR_Y, 0), layer="UI", components=[
        comp("Sprite", spriteName="lobbyButtonWhite", width=170, height=120, depth=3, color=[0.9, 0.92, 1, 1],
             border=slice_border("lobbyButtonWhite")),
        comp("Button", onClickListener=LOBBY, onClickCall="SelectedMainLobbyButton"),
        # Played in reverse when the tab is chosen, forward when it is left.
        comp("TweenScale", **{"from": [1.08, 1.08, 1], "to": [1, 1, 1]}, duration=0.2, enabled=False),
    ], children=[
        sprite("ICONGroup", "selected_frame", (0, 0), 176, 126, GOLD, depth=2, active=False),
        sprite("Icon", icon, (0, 16), 60, 60, (0.2, 0.22, 0.3, 1), depth=4),
        # Narrower than the button, so a long caption keeps clear of its rounded edges.
        label("Label", key=key, position=(0, -36), size=22, w=146, h=36, depth=5, color=(0.15, 0.17, 0.25, 1)),
    ])


def stage_info_popup():
    rows = []
    for i, (medal, name) in enumerate((("GoldMedal", "Gold"), ("SilverMedal", "Silver"),
                                       ("BronzeMedal", "Bronze"))):
        y = 60 - 80 * i
        rows += [sprite(name + "Icon", medal, (-200, y), 60, 60, depth=23),
                 label(name + "ScoreLabel", "", (-50, y), 32, w=200, h=44, depth=24),
                 sprite(name + "CoinIcon", "coin", (90, y), 36, 36, depth=23),
                 label(name + "PrizeLabel", "", (190, y), 32, GOLD, w=160, h=44, depth=24),
                 sprite(name + "CompleteLabel", "icon_check", (250, y), 36, 36, depth=24, active=False)]
    return panel("StageInfoPopup", 20, [
        backdrop(0.55),
        sprite("BG", "panel_dark", (0, 0), 600, 620, DARK, depth=21),
        label("StageTitle", "", (0, 250), 46, GOLD, w=400, h=64, depth=24),
        sprite("LastMedalSprite", "GoldMedal", (220, 240), 80, 80, depth=24, active=False, children=[
            sprite("WinRay", "win_ray", (0, 0), 150, 150, (1, 1, 0.8, 0.7), depth=22, active=False)]),
        label("ScoreCaption", key="UI_StageInfo_Score", position=(-50, 130), size=24, w=220, h=36, depth=24),
        label("RewardCaption", key="UI_StageInfo_Reward", position=(170, 130), size=24, w=220, h=36, depth=24),
        *rows,
        label("ExpCaption", key="UI_StageInfo_FirstClearExp", position=(-90, -170), size=24, w=300, h=36,
              depth=24),
        label("ExpLabel", "", (150, -170), 30, (0.6, 1, 0.6, 1), w=160, h=40, depth=24),
        button("StartButton", "button_green", "OnStartStage", (0, -245), 300, 90,
               listener=G + "/Center/StageView", depth=23,
               children=[label("Label", key="UI_StageInfo_Start", size=34, w=280, h=70, depth=25)]),
        button("CloseButton", "button", "OnCloseStagePopup", (255, 265), 70, 70,
               listener=G + "/Center/StageView", depth=23,
               children=[sprite("Icon", "icon_close", (0, 0), 40, 40, depth=25)]),
    ], comps=[fade_in(), pop_in()], active=False)


def stage_view():
    return panel("StageView", 1, [
        node("Map", (0, -8, 0), layer="UI", components=[
            comp("ScrollView", movement="Horizontal", viewSize=[720, 900])]),
        stage_info_popup(),
    ], comps=[comp("LobbyStageViewContainer", stageInfoPopup=G + "/Center/StageView/StageInfoPopup",
                   stageScrollView=G + "/Center/StageView/Map"), fade_in()])


def time_race_view():
    path = G + "/Center/TimeRaceView"
    return panel("TimeRaceView", 1, [
        sprite("TotalBG", "panel_dark", (0, 368), 660, 80, DARK, depth=1),
        label("TotalCaption", key="UI_TimeRace_TotalBestScore", position=(-120, 368), size=28, w=380, h=44,
              depth=5),
        label("TotalBestScoreLabel", "0", (200, 368), 36, GOLD, w=220, h=50, depth=5),
        # The list's window runs from under the total to the tab bar.
        node("List", (0, -46, 0), layer="UI", components=[
            comp("ScrollView", movement="Vertical", viewSize=[680, 728])], children=[
            node("Grid", (0, 300, 0), layer="UI", components=[
                comp("Grid", arrangement="Vertical", cellWidth=660, cellHeight=165, pivot=[0.5, 1])])]),
    ], comps=[comp("LobbyTimeRaceViewContainer", loadingTopPanel=G + "/LoadingTopPanel",
                   singleModeScollView=path + "/List", singleModeGrid=path + "/List/Grid",
                   totalBestScoreLabel=path + "/TotalBestScoreLabel"), fade_in()], active=False)


def note_view(name, icon, key, component):
    return panel(name, 1, [
        sprite("BG", "panel_dark", (0, 40), 640, 480, DARK, depth=1),
        sprite("Icon", icon, (0, 150), 140, 140, depth=3),
        label("Note", key=key, position=(0, -40), size=32, w=580, h=200, depth=5),
    ], comps=([comp(component)] if component else []) + [fade_in()], active=False)


def multi_view():
    """The duel tab: five stake buttons named by their index, the offline battle and the waiting room."""
    path = G + "/Center/MultiView"
    listener = "@" + path[1:]
    stakes = []
    for i in range(5):
        y = 330 - i * 125
        stakes.append(button(str(i), "lobbyButtonWhite", "OnStartMultiPlay", (0, y), 620, 110, listener=listener,
                             depth=3, children=[
            # Clear of the button's rounded left end, however long the stake's name.
            label("NameLabel", key="UI_Multi_Stake_%d" % i, position=(-192, 20), size=30, w=180, h=44, depth=5),
            sprite("Coin", "coin", (-40, 18), 40, 40, depth=5),
            label("PrizeLabel", "", (70, 18), 32, GOLD, w=180, h=44, depth=5),
            node("OverseasGroup", layer="UI", children=[
                # Caption and value side by side, their boxes apart, so a long caption shrinks rather than
                # running into its value.
                label("EntryCaption", key="UI_Multi_EntryFee", position=(-205, -28), size=20, w=130, h=30, depth=5),
                label("EntryFeeLabel", "", (-85, -28), 22, w=100, h=30, depth=5),
                label("FeeCaption", key="UI_Multi_Fee", position=(25, -28), size=20, w=100, h=30, depth=5),
                label("RentalFeeLabel", "", (168, -28), 20, w=170, h=30, depth=5)]),
            label("LimitedLabel", "", (250, 20), 26, (1, 0.4, 0.3, 1), w=110, h=40, depth=6, active=False)]))
    offline = button("OfflineBattleButton", "button_blue", "OnOfflineBattle", (0, -320), 620, 100, listener=listener,
                     depth=3, children=[
        label("Label", key="UI_Multi_OfflineBattle", position=(0, 14), size=30, w=560, h=44, depth=5),
        label("Desc", key="UI_Multi_OfflineBattleDesc", position=(0, -24), size=20, w=560, h=30, depth=5)])
    room = path + "/WaitRoom"

    def player(prefix, x, icon):
        return [node(prefix + "_Icon", (x, 120, 0), layer="UI", components=[
                    comp("TextureWidget", texturePath="Graphics/Texture/man_icon_" + icon, width=150, height=150,
                         depth=33)]),
                label(prefix + "_NameLabel", "", (x, 20), 28, w=280, h=44, depth=34),
                sprite(prefix + "_flag", "none", (x + 85, 180), 54, 36, depth=34)]

    wait_room = panel("WaitRoom", 32, [
        backdrop(0.55),
        # Solid and over the whole stake list, its first button's top edge included, so no stake's text reads
        # through the players' names.
        sprite("BG", "panel", (0, 58), 660, 676, DARK[:3] + (1,), depth=31),
        sprite("Vs", "icon_vs", (0, 120), 90, 90, depth=34),
        *player("Player1", -180, "blue"), *player("Player2", 180, "red"),
        label("Player2_WaitObjects", key="UI_Multi_Searching", position=(180, -30), size=22, w=280, h=40, depth=34),
        sprite("Player2_RollingSprite", "now_stage_marker", (180, 120), 170, 170, depth=35, comps=[
            comp("TweenRotation", **{"from": [0, 0, 0], "to": [0, 0, -360]}, duration=1.2, style="Loop")]),
        label("PrizeCaption", key="UI_Multi_Prize", position=(0, -110), size=24, w=300, h=40, depth=34),
        sprite("PrizeCoin", "coin", (-120, -170), 50, 50, depth=34),
        label("PrizeLabel", "", (20, -170), 40, GOLD, w=260, h=56, depth=34),
        sprite("CoinEffect", "star_bang", (0, -170), 300, 120, (1, 0.85, 0.3, 0.8), depth=33, active=False),
        label("RoomStatusLabel", "", (0, -220), 22, w=400, h=36, depth=34, active=False),
        button("LeaveRoomButton", "button", "OnLeaveRoom", (0, -240), 260, 80, listener=listener, depth=34,
               children=[label("Label", key="UI_Multi_LeaveRoom", size=28, w=240, h=60, depth=35)]),
    ], active=False)
    fields = dict(
        multiTypeButtons=[path + "/" + str(i) for i in range(5)], waitRoomContainer=room,
        roomStatusLabel=room + "/RoomStatusLabel", leaveRoomButton=room + "/LeaveRoomButton",
        player1_Icon=room + "/Player1_Icon", player1_NameLabel=room + "/Player1_NameLabel",
        player1_flag=room + "/Player1_flag", player2_Icon=room + "/Player2_Icon",
        player2_NameLabel=room + "/Player2_NameLabel", player2_flag=room + "/Player2_flag",
        player2_waitObjects=room + "/Player2_WaitObjects", player2_RollingSprite=room + "/Player2_RollingSprite",
        prizeLabel=room + "/PrizeLabel", coinEffect=room + "/CoinEffect")
    for i in range(5):
        fields["multi_%d_LimitedLabel" % (i + 1)] = path + "/%d/LimitedLabel" % i
    return panel("MultiView", 1, stakes + [offline, wait_room],
                 comps=[comp("LobbyMultiViewContainer", **fields), fade_in()], active=False)


# The settings panel's box, shared by the language list that covers it.
SETTING_Y, SETTING_W, SETTING_H = 6, 640, 836


def switch(name, setting, y):
    path = G + "/Center/SettingView/" + name
    return button(name, "button", "OnSettingOnOffButton", (0, y), 520, 72, listener="@" + path[1:], depth=33,
                  comps=[comp("SettingOnOffButton", settingOnOffType=setting, label=path + "/Label",
                              buttonSprite=path)],
                  children=[label("Label", "", (0, 0), 30, w=480, h=54, depth=35)])


def language_list():
    path = G + "/Center/SettingView/LanguageTypeSelect"
    setting = G + "/Center/SettingView"
    return panel("LanguageTypeSelect", 40, [
        backdrop(0.55),
        # Solid and over the settings panel's very rectangle, so neither the settings' title nor its close
        # button shows beside the list's own.
        sprite("BG", "panel", (0, SETTING_Y), SETTING_W, SETTING_H, (0.08, 0.1, 0.16, 1), depth=41),
        label("Title", key="UI_Setting_Language", position=(0, 380), size=40, w=500, h=56, depth=44, color=GOLD),
        node("List", (0, -30, 0), layer="UI", components=[
            comp("ScrollView", movement="Vertical", viewSize=[580, 700])], children=[
            node("Grid", (0, 340, 0), layer="UI", components=[
                comp("Grid", arrangement="Vertical", cellWidth=540, cellHeight=84, pivot=[0.5, 1])])]),
        button("CloseButton", "button", "OnCloseLanguageTypeSelect", (275, 384), 64, 64, listener=setting,
               depth=43, children=[sprite("Icon", "icon_close", (0, 0), 40, 40, depth=45)]),
        button("LanguageEntryTemplate", "lobbyButtonWhite", "OnChangelanguage", (0, 0), 520, 74,
               listener=path + "/LanguageEntryTemplate", depth=43, active=False,
               comps=[comp("LanguageTypeSelectButton", language=path + "/LanguageEntryTemplate/Label")],
               children=[label("Label", "", (0, 0), 30, (0.15, 0.17, 0.25, 1), w=480, h=56, depth=45)]),
    ], active=False)


def setting_view():
    path = G + "/Center/SettingView"
    me = path

    def row_button(name, call, key, x, y, w=250, active=None):
        return button(name, "button_blue", call, (x, y), w, 70, listener=me, depth=33, active=active,
                      children=[label("Label", key=key, size=26, w=w - 40, h=56, depth=35)])

    return panel("SettingView", 30, [
        backdrop(0.6),
        # In the room between the button row under the player panel (its bottom 432 over the centre on a 9:16
        # screen) and the tab bar (its top 420 under it), so neither shows through the panel.
        sprite("BG", "panel_dark", (0, SETTING_Y), SETTING_W, SETTING_H, DARK, depth=31),
        label("Title", key="UI_Setting_Title", position=(0, 380), size=40, w=500, h=56, depth=35, color=GOLD),
        button("CloseButton", "button", "OnClickCloseSetting", (275, 384), 64, 64, listener=me, depth=33,
               children=[sprite("Icon", "icon_close", (0, 0), 38, 38, depth=35)]),
        switch("BGMButton", "SettingBGM", 300),
        switch("SFXButton", "SettingSFX", 222),
        switch("VibrateButton", "Vibrate", 144),
        button("LanguageButton", "button", "OnLanguageTypeSelect", (0, 60), 520, 80, listener=me, depth=33,
               children=[sprite("Icon", "icon_language", (-215, 0), 48, 48, depth=35),
                         label("Caption", key="UI_Setting_Language", position=(-60, 16), size=24, w=260, h=34,
                               depth=35),
                         label("LanguageTypeDescLabel", "", (40, -15), 28, GOLD, w=380, h=40, depth=35)]),
        node("CloudRow", (0, -24, 0), layer="UI", active=False, children=[
            row_button("CloudSaveButton", "OnGameCloudSave", "UI_Setting_CloudSave", -135, 0),
            row_button("CloudLoadButton", "OnGameCloudLoad", "UI_Setting_CloudLoad", 135, 0)]),
        node("LinkRow", (0, -100, 0), layer="UI", active=False, children=[
            row_button("HelpButton", "OnZenDeskURLOpen", "UI_Setting_Help", -170, 0, 160),
            row_button("DeveloperButton", "OnMoveVantrel", "UI_Setting_Developer", 0, 0, 160),
            row_button("MoreGamesButton", "OnMoreGame", "UI_Setting_MoreGames", 170, 0, 160)]),
        row_button("SupportButton", "OnSupportPopUp", "UI_Setting_Support", 0, -176, 520, active=False),
        node("UserUUIDButton", (0, -246, 0), layer="UI", children=[
            sprite("BG", "panel", (0, 0), 520, 56, (1, 1, 1, 0.15), depth=32),
            label("UserUUIDLabel", "", (0, 0), 26, w=500, h=46, depth=35)]),
        label("LastSaveTimeLabel", "", (0, -294), 24, w=560, h=36, depth=35, active=False),
        button("GDPRButton", "button_blue", "OnClickGDPRButton", (0, -340), 520, 56, listener=me, depth=33,
               active=False, children=[label("Label", key="UI_Setting_Privacy", size=26, w=500, h=48,
                                             depth=35)]),
        label("VersionLabel", "", (0, -388), 22, (0.8, 0.8, 0.85, 1), w=500, h=32, depth=35),
        node("DebugButtonGroup", layer="UI", active=False),
        language_list(),
    ], comps=[comp("SettingContainer", languageTypeDescLabel=path + "/LanguageButton/LanguageTypeDescLabel",
                   lastSaveTimeLabel=path + "/LastSaveTimeLabel", clientVersionLabel=path + "/VersionLabel",
                   languageTypeButton=path + "/LanguageButton", aosSupportButton=path + "/SupportButton",
                   aosUserUUIDButton=path + "/UserUUIDButton", languageTypeSelect=path + "/LanguageTypeSelect",
                   languageEntryTemplate=path + "/LanguageTypeSelect/LanguageEntryTemplate",
                   debugButtonGroup=path + "/DebugButtonGroup", gdprCheckButton=path + "/GDPRButton",
                   languageTypeScrollView=path + "/LanguageTypeSelect/List",
                   languageTypeGrid=path + "/LanguageTypeSelect/List/Grid", cloudRow=path + "/CloudRow",
                   linkRow=path + "/LinkRow"),
              fade_in()], active=False)


def lobby_scene():
    top = node("TopAnchor", layer="UI", components=[comp("Anchor", side="Top")], children=[player_panel()])
    # One row under the player panel holds the free-gold (or mini-game) button on the left and the side
    # buttons on the right, drawn above the tab views; every view starts below it, so nothing covers anything.
    top_left = node("TopLeftAnchor", layer="UI", components=[comp("Anchor", side="TopLeft"), comp("Panel", depth=5)],
                    children=[
        button("FreeCoinButton", "button_green", "ShowRewardedVideoAd", (148, ROW_Y), 236, ROW_H, active=False,
               children=[sprite("Icon", "icon_video", (-92, 0), 40, 40, depth=5),
                         label("FreeCoinDescLabel", "", (20, 0), 24, w=176, h=56, depth=6, overflow="Wrap")]),
        button("MiniGameButton", "button_blue", "OnStartMiniGame", (148, ROW_Y), 236, ROW_H,
               children=[sprite("Icon", "icon_play", (-92, 0), 38, 38, depth=5),
                         label("Label", key="UI_Lobby_MiniGame", position=(20, 0), size=26, w=176, h=56,
                               depth=6)]),
        label("RewardVideoRemainTimeLabel", "", (318, ROW_Y), 26, GOLD, w=100, h=36, depth=6, active=False),
    ])
    top_right = node("TopRightAnchor", layer="UI", components=[comp("Anchor", side="TopRight"),
                                                               comp("Panel", depth=5)], children=[
        icon_button("SettingButton", "icon_settings", "OnClickSetting", (-52, ROW_Y), size=ROW_H),
        icon_button("LeaderboardButton", "icon_leaderboard", "OnShowLeaderboard", (-128, ROW_Y), active=False,
                    size=ROW_H),
        icon_button("AchievementButton", "icon_achievement", "OnShowAchievement", (-204, ROW_Y), active=False,
                    size=ROW_H),
        icon_button("CloudSaveButton", "icon_cloud", "OnGameCloudSave", (-280, ROW_Y), active=False, size=ROW_H),
    ])
    cross_top_right = node("CrossBannerTopRightAnchor", layer="UI", components=[comp("Anchor", side="TopRight")])
    # Above the tab views.
    bottom = node("BottomAnchor", layer="UI", components=[comp("Anchor", side="Bottom"), comp("Panel", depth=5)],
                  children=[
        sprite("TabBarBG", "panel_dark", (0, BAR_Y), 720, 140, DARK, depth=1),
        *[tab_button(i, *t) for i, t in enumerate(TABS)],
    ])
    center = node("Center", layer="UI", children=[
        stage_view(),
        time_race_view(),
        multi_view(),
        node("EquipmentView", (0, -26, 0), prefab="Prefabs/UI/EquipmentViewContainer"),
        setting_view(),
    ])
    cross_banner = panel("CrossPromotionBannerPanel", 50, [
        node("Banner", layer="UI", components=[comp("TextureWidget", width=600, height=300, depth=51),
                                               comp("Button", onClickListener=LOBBY,
                                                    onClickCall="OnClickCrossPromotionBanner")]),
        icon_button("CloseButton", "icon_close", "OnClickCrossPromotionBannerClose", (280, 170)),
    ], active=False)
    ui_children = [
        node("Background", layer="UI", components=[
            comp("Sprite", spriteName="white", width=4000, height=4000, depth=-10, color=[0.1, 0.12, 0.2, 1])]),
        center, top, top_left, top_right, cross_top_right, bottom, cross_banner,
        node("ChargeShop", prefab="Prefabs/UI/ChargeShopContainer"),
        node("PackageShop", prefab="Prefabs/UI/PackageShopContainer"),
        sprite("iPhoneXPanel", "white", (0, 660), 720, 120, (0, 0, 0, 1), depth=60, active=False),
        node("LoadingTopPanel", prefab="Prefabs/UI/LoadingTopPanel"),
    ]
    ui_root = node(UI, layer="UI", components=[comp("UiRoot", manualWidth=720, manualHeight=1280, fitWidth=True,
                                                     fitHeight=False)], children=ui_children)
    c = G + "/Center"
    lobby = node("MainLobby", components=[comp(
        "MainLobbyController", loadingTopPanel=G + "/LoadingTopPanel",
        mainLobbyButtons=[G + "/BottomAnchor/" + t[0] for t in TABS],
        miniGameButton=G + "/TopLeftAnchor/MiniGameButton", lobbyViewContainer=c + "/StageView",
        timeRaceViewContainer=c + "/TimeRaceView", multiViewContainer=c + "/MultiView",
        equipmentViewContainer=c + "/EquipmentView", settingContainer=c + "/SettingView",
        chargeShopContainer=G + "/ChargeShop", packageShopContainer=G + "/PackageShop",
        crossPromotionBannerPanel=G + "/CrossPromotionBannerPanel",
        crossPromotionBannerTexture=G + "/CrossPromotionBannerPanel/Banner",
        userLevelLabel=G + "/TopAnchor/PlayerPanel/LevelLabel", userExpLabel=G + "/TopAnchor/PlayerPanel/ExpLabel",
        goldLabel=G + "/TopAnchor/PlayerPanel/GoldLabel", cashLabel=G + "/TopAnchor/PlayerPanel/CashLabel",
        rewardVideoRemainTimeLabel=G + "/TopLeftAnchor/RewardVideoRemainTimeLabel",
        userExpProgressLabel=G + "/TopAnchor/PlayerPanel/ExpBar", freeCoinButton=G + "/TopLeftAnchor/FreeCoinButton",
        uiRoot=G, topAnchor=G + "/TopAnchor", topLeftAnchor=G + "/TopLeftAnchor", topRightAnchor=G + "/TopRightAnchor",
        bottomAnchor=G + "/BottomAnchor", crossBannertopRightAnchor=G + "/CrossBannerTopRightAnchor",
        iPhoneXPanel=G + "/iPhoneXPanel",
        socialButtons=[G + "/TopRightAnchor/" + n for n in ("LeaderboardButton", "AchievementButton",
                                                             "CloudSaveButton")])])
    camera = node("Main Camera", (0, 1.6, -2), components=[
        comp("Camera", fieldOfView=50, backgroundColor=[0.1, 0.12, 0.2, 1]), comp("AudioListener")])
    return {"name": "1_Lobby", "nodes": [lobby, camera, ui_root]}


def main():
    w = Writer()
    w.add("Scenes/1_Lobby", lobby_scene())
    w.add("Prefabs/UI/StageViewBackground", stage_view_background())
    w.add("Prefabs/UI/StagePointContainer", stage_point())
    w.add("Prefabs/UI/MapBGLine", map_line())
    w.add("Prefabs/UI/NowStageRay", now_stage_ray())
    w.add("Prefabs/UI/StarBangEffect", star_bang_effect())
    w.add("Prefabs/UI/SingleModeButton", single_mode_button())
    return w.finish()


if __name__ == "__main__":
    sys.exit(main())
