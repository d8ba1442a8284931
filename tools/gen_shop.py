#!/usr/bin/env python3
"""Writes the equipment view and the shops: "Prefabs/UI/EquipmentViewContainer" (with its "ItemIconContainer"
and "HelpItemContainer" parts and the model points' turntable clips), "Prefabs/UI/ChargeShopContainer" with
"ChargeItemContainer", "Prefabs/UI/PackageShopContainer" with "PackageItemContainer", and
"Prefabs/UI/PromotionPopup". The lobby scene (gen_lobby.py) places the view and the two shops.

    python3 tools/gen_shop.py           # writes the prefabs
    python3 tools/gen_shop.py --check   # exit 1 when a committed file is out of date
"""

import sys

from content_nodes import Writer, caption, comp, localized, node, slice_border

DARK = (0.08, 0.1, 0.16, 0.92)
GOLD = (1, 0.85, 0.3, 1)
DIA = (0.6, 0.9, 1, 1)
GREEN = (0.5, 1, 0.5, 1)
RED = (1, 0.45, 0.4, 1)
VIEW = "@"  # references inside a prefab are written from its root


def sprite(name, sprite_name, position=(0, 0), w=100, h=100, color=(1, 1, 1, 1), depth=2, children=None,
           active=None, comps=None):
    c = [comp("Sprite", spriteName=sprite_name, width=w, height=h, color=list(color), depth=depth,
              border=slice_border(sprite_name))]
    return node(name, (position[0], position[1], 0), layer="UI", components=c + (comps or []), children=children,
                active=active)


def label(name, text="", position=(0, 0), size=28, color=(1, 1, 1, 1), w=300, h=50, depth=6, key=None,
          active=None, overflow="Shrink"):
    extra = []
    if key is not None:
        text = caption(key)
        extra = [localized(key)]
    c = [comp("Label", text=text, fontSize=size, color=list(color), width=w, height=h, depth=depth, outline=True,
              outlineColor=[0, 0, 0, 0.8], overflow=overflow)]
    return node(name, (position[0], position[1], 0), layer="UI", components=c + extra, active=active)


def button(name, sprite_name, call, position=(0, 0), w=200, h=80, listener=VIEW, children=None, active=None,
           color=(1, 1, 1, 1), depth=3):
    c = [comp("Sprite", spriteName=sprite_name, width=w, height=h, color=list(color), depth=depth,
              border=slice_border(sprite_name)),
         comp("Button", onClickListener=listener if call else None, onClickCall=call)]
    return node(name, (position[0], position[1], 0), layer="UI", components=c, children=children, active=active)


def guard(name="Blocker", active=None, alpha=0.6):
    """A full-screen dimmer that takes every touch behind the popup."""
    return node(name, layer="UI", active=active, components=[
        comp("Sprite", spriteName="white", width=4000, height=4000, depth=0, color=[0, 0, 0, alpha]),
        comp("Button")])


def tab(name, key, x, y, call, w=160, h=64, listener=VIEW, depth=10):
    return button(name, "none", call, (x, y), w, h, listener=listener, depth=depth, children=[
        sprite("SelectedBG", "button_green", (0, 0), w, h, depth=depth + 1, active=False),
        sprite("UnSelectedBG", "button", (0, 0), w, h, depth=depth + 1),
        label("Label", key=key, size=24, w=w - 16, h=h - 12, depth=depth + 3),
    ])


def price_button(name, call, position, key, listener=VIEW, w=240, h=80, depth=12, active=None):
    """A buy button: the price with its currency, or the level it waits for."""
    return button(name, "button_blue", call, position, w, h, listener=listener, depth=depth, active=active,
                  children=[
                      label("Label", key=key, position=(0, 18), size=22, w=w - 20, h=30, depth=depth + 2),
                      sprite("ItemValueIcon", "coin", (-60, -14), 30, 30, depth=depth + 2),
                      label("ItemValueLabel", "", (20, -14), 26, GOLD, w=140, h=34, depth=depth + 2),
                      label("LimitedLabel", "", (0, 0), 30, RED, w=w - 20, h=60, depth=depth + 4, active=False),
                  ])


def use_button(name, call, position, depth=12, active=None):
    return button(name, "button_green", call, position, 240, 80, depth=depth, active=active, children=[
        # The code writes "use" or "equipped" here, so no fixed caption.
        label("Label", "", size=28, w=220, h=60, depth=depth + 2)])


def ability_mark(name, key, x, y):
    return sprite(name, "panel", (x, y), 200, 70, DARK, depth=12, active=False, children=[
        label("Caption", key=key, position=(0, 16), size=18, w=190, h=26, depth=14),
        label("ValueLabel", "", (-30, -14), 24, GREEN, w=110, h=30, depth=14),
        label("UPDiffLabel", "", (60, -14), 20, GREEN, w=70, h=28, depth=14, active=False),
        label("DownDiffLabel", "", (60, -14), 20, RED, w=70, h=28, depth=14, active=False),
    ])


def turntable(name, seconds):
    """A model point's clip: the model swings in and turns slowly, so every side is seen."""
    track = {"ease": "easeInOutSine",
             "rotation": [{"time": 0, "value": [10, -160, 0]}, {"time": seconds / 2, "value": [10, 20, 0]},
                          {"time": seconds, "value": [10, 200, 0]}]}
    return {"name": name, "length": seconds, "wrap": "loop", "tracks": [track]}


def model_point(name, clip, position, scale):
    return node(name, (position[0], position[1], -200), scale=scale, layer="UI",
                components=[comp("Animation", clips=[turntable(clip, 8.0)])])


# ------------------------------------------------------------------------------------------------ parts

def item_icon():
    return node("ItemIconContainer", layer="UI", components=[
        comp("Sprite", spriteName="item_slot", width=150, height=150, depth=20, border=slice_border("item_slot")),
        comp("Button"),
        comp("ItemIconContainer", selectedLine="@SelectedLine", equipmentBG="@EquipmentBG",
             itemIconSprite="@Icon", kindOfBuySprite="@Price/Kind", priceLabel="@Price", ownedLabel="@Owned",
             limitedLevelLabel="@Limited"),
    ], children=[
        sprite("EquipmentBG", "item_slot_equipped", (0, 0), 150, 150, depth=21, active=False),
        sprite("Icon", "rifle_0", (0, 12), 110, 110, depth=22),
        label("Price", "", (12, -52), 22, GOLD, w=110, h=30, depth=24, active=False),
        label("Owned", key="UI_Equip_Owned", position=(0, -52), size=20, color=GREEN, w=130, h=30, depth=24,
              active=False),
        label("Limited", "", (0, -52), 22, RED, w=130, h=30, depth=24, active=False),
        sprite("SelectedLine", "selected_frame", (0, 0), 158, 158, GOLD, depth=25, active=False),
    ])


def fix_price_kind(icon):
    # The currency icon sits inside the price label so both hide together.
    for child in icon["children"]:
        if child["name"] == "Price":
            child["children"] = [sprite("Kind", "coin", (-70, 0), 26, 26, depth=24)]
    return icon


def help_item():
    return node("HelpItemContainer", layer="UI", components=[
        comp("Sprite", spriteName="panel", width=300, height=180, depth=20, color=list(DARK),
             border=slice_border("panel")),
        comp("Button"),
        comp("HelpItemContainer", limitedBG="@LimitedBG", selectedLine="@SelectedLine", priceLabel="@PriceLabel",
             itemCountLabel="@CountLabel", limitedLevelLabel="@LimitedBG/Label", priceIcon="@PriceIcon",
             diableWindItem="@DiableWind", zoomItem="@Zoom"),
    ], children=[
        sprite("DiableWind", "DiableWind", (-80, 20), 100, 100, depth=22, active=False),
        sprite("Zoom", "Zoom", (-80, 20), 100, 100, depth=22, active=False),
        label("CountLabel", "", (70, 40), 34, w=130, h=44, depth=23),
        sprite("PriceIcon", "coin", (-40, -55), 34, 34, depth=23),
        label("PriceLabel", "", (50, -55), 28, GOLD, w=150, h=40, depth=23),
        sprite("LimitedBG", "white", (0, 0), 300, 180, (0, 0, 0, 0.6), depth=26, active=False, children=[
            label("Label", "", (0, 0), 34, RED, w=260, h=50, depth=27)]),
        sprite("SelectedLine", "selected_frame", (0, 0), 308, 188, GOLD, depth=28, active=False),
    ])


def equipment_view():
    main_tabs = node("MainTabs", (0, 420, 0), layer="UI", children=[
        tab(n, k, -255 + 170 * i, 0, "OnSelectedMainTab") for i, (n, k) in enumerate(
            (("Rifle", "UI_Equip_Rifle"), ("Bullet", "UI_Equip_Bullet"), ("Gear", "UI_Equip_Gear"),
             ("HelpItem", "UI_Equip_HelpItem")))])
    sub_tabs = node("SubTabs", (0, 345, 0), layer="UI", children=[
        tab(n, k, -220 + 220 * i, 0, "OnSelectedSubTab", w=200, h=56) for i, (n, k) in enumerate(
            (("Standard", "UI_Equip_Standard"), ("Premium", "UI_Equip_Premium"), ("Owned", "UI_Equip_Owned")))])
    marks = [ability_mark(n, k, -215 + 215 * (i % 3), 70 - 80 * (i // 3)) for i, (n, k) in enumerate(
        (("PowerMark", "UI_Equip_Power"), ("ReloadMark", "UI_Equip_Reload"), ("SubWindMark", "UI_Equip_SubWind"),
         ("ZoomMark", "UI_Equip_Zoom"), ("WinBonusMark", "UI_Equip_WinBonus"),
         ("LoseBonusMark", "UI_Equip_LoseBonus")))]
    rifle_panel = node("RiflePanel", (0, -105, 0), layer="UI", children=[
        label("DurabilityCaption", key="UI_Equip_Durability", position=(-230, 40), size=22, w=180, h=30, depth=12),
        label("DurabilityLabel", "100%", (-230, 5), 32, GREEN, w=160, h=40, depth=12),
        button("RepairButton", "button_blue", "OnRifleRepair", (0, 20), 200, 80, depth=12, children=[
            label("Label", key="UI_Equip_Repair", position=(0, 18), size=22, w=180, h=30, depth=14),
            node("Value", (10, -14, 0), layer="UI", components=[
                comp("Label", text="0", fontSize=26, color=list(GOLD), width=120, height=34, depth=14, outline=True,
                     outlineColor=[0, 0, 0, 0.8], overflow="Shrink")], children=[
                sprite("UpBG", "coin", (-75, 0), 28, 28, depth=14)]),
            label("FreeValue", "", (0, -14), 26, GREEN, w=180, h=34, depth=14, active=False),
        ]),
        button("AutoRepairButton", "button", "OnAutoRepair", (230, 20), 200, 80, depth=12, children=[
            sprite("CheckBox", "checkbox_off", (-70, 0), 44, 44, depth=14, children=[
                sprite("CheckBoxUpBG", "checkbox_on", (0, 0), 44, 44, depth=15, active=False)]),
            # One line shrunk to fit: a long one-word caption ("AUTO-REPARATUR") is never cut inside the word.
            label("Label", key="UI_Equip_AutoRepair", position=(24, 0), size=20, w=144, h=60, depth=14),
        ]),
    ])
    main_group = node("MainItemGroup", layer="UI", children=[
        sub_tabs,
        label("ItemNameLabel", "", (0, 275), 36, GOLD, w=600, h=50, depth=8),
        label("BulletCountLabel", "", (250, 275), 28, w=160, h=40, depth=8, active=False),
        # The model's space: the renderer cuts the turning model to this box, between the name and the marks.
        node("ModelSpace", (0, 172, 0), layer="UI", components=[comp("Widget", width=660, height=150, depth=9)],
             children=[
                 model_point("RifleViewModelPoint", "Rifle_ModelPointsAnimation", (0, 0), 260),
                 model_point("BulletViewModelPoint", "Bullet_ModelPointsAnimation", (0, 0), 1400),
                 # The gear models hang below their origin (a glove under its wrist).
                 model_point("GearViewModelPoint", "Gear_ModelPointsAnimation", (0, 55), 700),
             ]),
        sprite("AbilityBG", "panel", (0, 30), 660, 170, DARK, depth=11, active=False),
        button("AbilityInfoButton", "button", "OnOpenAbilityInfoPopup", (300, 140), 56, 56, depth=12, children=[
            sprite("Icon", "icon_info", (0, 0), 36, 36, depth=14)]),
        *marks,
        rifle_panel,
        use_button("UseButton", "SetEquipItem", (0, -200)),
        price_button("BuyButton", "OnBuyItem", (0, -200), "UI_Equip_Buy"),
        use_button("RifleUseButton", "SetEquipItem", (0, -200)),
        price_button("RifleBuyButton", "OnBuyItem", (0, -200), "UI_Equip_Buy"),
        node("List", (0, -318, 0), layer="UI", components=[
            comp("ScrollView", movement="Horizontal", viewSize=[660, 170])], children=[
            node("Grid", (-250, 0, 0), layer="UI", components=[
                comp("Grid", arrangement="Horizontal", cellWidth=165, cellHeight=165)])]),
    ])
    help_group = node("HelpItemGroup", layer="UI", active=False, children=[
        node("Grid", (-160, 220, 0), layer="UI", components=[
            comp("Grid", arrangement="Horizontal", cellWidth=320, cellHeight=200)]),
        label("DescLabel", "", (0, 20), 28, w=620, h=160, depth=8, overflow="Wrap"),
        label("HeldCaption", key="UI_Equip_HeldCount", position=(-120, -110), size=26, w=200, h=40, depth=8),
        label("HeldCountLabel", "0", (80, -110), 34, GOLD, w=160, h=44, depth=8),
        price_button("BuyButton", "OnBuyItem", (0, -240), "UI_Equip_Buy"),
    ])
    info_rows = [label("Row%d" % i, key=k, position=(0, 150 - 60 * i), size=24, w=560, h=50, depth=43)
                 for i, k in enumerate(("UI_Equip_PowerDesc", "UI_Equip_ReloadDesc", "UI_Equip_SubWindDesc",
                                        "UI_Equip_ZoomDesc", "UI_Equip_WinBonusDesc", "UI_Equip_LoseBonusDesc"))]
    info = node("AbilityHelpInfoPopup", layer="UI", active=False, components=[
        comp("Panel", depth=40),
        comp("TweenScale", **{"from": [0.7, 0.7, 1], "to": [1, 1, 1]}, duration=0.25, easeType="easeOutBack",
             enabled=False)], children=[
        guard("Blocker", alpha=0.5),
        sprite("BG", "panel_dark", (0, 0), 620, 480, DARK, depth=41),
        label("Title", key="UI_Equip_AbilityInfo", position=(0, 205), size=32, color=GOLD, w=400, h=44, depth=43),
        *info_rows,
        button("CloseButton", "button", "OnCloseAbilityInfoPopup", (270, 205), 64, 64, depth=42, children=[
            sprite("Icon", "icon_close", (0, 0), 36, 36, depth=44)]),
    ])
    coins = node("UserCoins", (0, 510, 0), layer="UI", children=[
        button("_Gold", "button", "OnChargeButton", (-150, 0), 260, 60, depth=8, children=[
            sprite("Icon", "coin", (-100, 0), 36, 36, depth=9),
            label("GoldLabel", "0", (20, 0), 28, GOLD, w=180, h=40, depth=10)]),
        button("_Dia", "button", "OnChargeButton", (150, 0), 260, 60, depth=8, children=[
            sprite("Icon", "cash", (-100, 0), 36, 36, depth=9),
            label("CashLabel", "0", (20, 0), 28, DIA, w=180, h=40, depth=10)]),
    ])
    close = node("CloseButton", layer="UI", active=False, children=[
        coins,
        button("Button", "button", "OnClose", (300, 510), 70, 70, depth=8, children=[
            sprite("Icon", "icon_close", (0, 0), 40, 40, depth=10)]),
    ])
    refs = dict(
        mainTabButtons="@MainTabs", subTabButtons="@MainItemGroup/SubTabs", mainItemGroup="@MainItemGroup",
        helpItemGroup="@HelpItemGroup", itemGrid="@MainItemGroup/List/Grid", itemScrollView="@MainItemGroup/List",
        helpItemGrid="@HelpItemGroup/Grid", itemNameLabel="@MainItemGroup/ItemNameLabel",
        bulletCountLabel="@MainItemGroup/BulletCountLabel", abilityBG="@MainItemGroup/AbilityBG",
        abilityPowerMark="@MainItemGroup/PowerMark", abilityReloadSpeedMark="@MainItemGroup/ReloadMark",
        abilitySubWindMark="@MainItemGroup/SubWindMark", abilityZoomInMark="@MainItemGroup/ZoomMark",
        abilityWinBonusMark="@MainItemGroup/WinBonusMark", abilityLoseBonusMark="@MainItemGroup/LoseBonusMark",
        rifleViewModelPoint="@MainItemGroup/ModelSpace/RifleViewModelPoint",
        bulletViewModelPoint="@MainItemGroup/ModelSpace/BulletViewModelPoint",
        gearViewModelPoint="@MainItemGroup/ModelSpace/GearViewModelPoint", useButton="@MainItemGroup/UseButton",
        buyButton="@MainItemGroup/BuyButton", rifleUseButton="@MainItemGroup/RifleUseButton",
        rifleBuyButton="@MainItemGroup/RifleBuyButton", riflePanel="@MainItemGroup/RiflePanel",
        rifleRepairButton="@MainItemGroup/RiflePanel/RepairButton",
        autoRepairButton="@MainItemGroup/RiflePanel/AutoRepairButton",
        autoRepairCheckBoxUp="@MainItemGroup/RiflePanel/AutoRepairButton/CheckBox/CheckBoxUpBG",
        rifleDurabilityLabel="@MainItemGroup/RiflePanel/DurabilityLabel",
        helpItemDescLabel="@HelpItemGroup/DescLabel", helpItemCountLabel="@HelpItemGroup/HeldCountLabel",
        helpItemBuyButton="@HelpItemGroup/BuyButton", abilityHelpInfoPopup="@AbilityHelpInfoPopup",
        centerPopupAttachUI="@PopupPoint", closeButton="@CloseButton", guardBG="@Blocker",
        userCashLabel="@CloseButton/UserCoins/_Dia/CashLabel", userGoldLabel="@CloseButton/UserCoins/_Gold/GoldLabel")
    return node("EquipmentViewContainer", layer="UI", components=[
        comp("Panel", depth=1), comp("EquipmentViewContainer", **refs),
        comp("TweenAlpha", **{"from": 0, "to": 1}, duration=0.25, enabled=False)], children=[
        guard(active=False),
        sprite("BG", "panel_dark", (0, 0), 700, 1000, DARK, depth=1),
        main_tabs, main_group, help_group, close, info,
        node("PopupPoint", layer="UI", components=[comp("Panel", depth=60)]),
    ])


# ------------------------------------------------------------------------------------------------ shops

def charge_item():
    return node("ChargeItemContainer", layer="UI", components=[
        comp("Sprite", spriteName="panel", width=620, height=110, depth=80, color=list(DARK),
             border=slice_border("panel")),
        comp("ChargeItemContainer", bonusValue="@Bonus", valueIcon="@ValueIcon", priceIcon="@BuyButton/PriceIcon",
             valueLabel="@ValueLabel", bonusLabel="@Bonus/Label", priceCashLabel="@BuyButton/PriceCashLabel",
             priceInAppLabel="@BuyButton/PriceInAppLabel"),
    ], children=[
        sprite("ValueIcon", "cash", (-250, 0), 80, 80, depth=82),
        label("ValueLabel", "0", (-90, 10), 40, w=220, h=56, depth=83),
        sprite("Bonus", "badge", (-90, -38), 200, 40, (1, 0.55, 0.2, 1), depth=82, children=[
            label("Caption", key="UI_Shop_Bonus", position=(-50, 0), size=18, w=90, h=30, depth=84),
            label("Label", "0", (40, 0), 22, w=100, h=30, depth=84)]),
        button("BuyButton", "button_green", "OnClickBuyItem", (190, 0), 220, 84, listener="@", depth=82,
               children=[
                   sprite("PriceIcon", "cash", (-70, 0), 36, 36, depth=84),
                   label("PriceCashLabel", "0", (20, 0), 30, DIA, w=130, h=44, depth=84),
                   label("PriceInAppLabel", "", (0, 0), 30, w=200, h=44, depth=84),
               ]),
    ])


def charge_shop():
    pages = node("MainButtons", (0, 360, 0), layer="UI", children=[
        tab("_Dia", "UI_Shop_DiaTab", -150, 0, "OnSelectedMainTab", w=280, depth=72),
        tab("_Gold", "UI_Shop_GoldTab", 150, 0, "OnSelectedMainTab", w=280, depth=72)])
    content = node("Main", layer="UI", children=[
        sprite("BG", "panel_dark", (0, -5), 680, 950, DARK, depth=71),
        label("Title", key="UI_Shop_Title", position=(0, 425), size=40, color=GOLD, w=400, h=56, depth=73),
        pages,
        sprite("CoinIcon", "coin", (-280, 300), 36, 36, depth=73),
        label("GoldLabel", "0", (-160, 300), 28, GOLD, w=200, h=40, depth=73),
        sprite("CashIcon", "cash", (60, 300), 36, 36, depth=73),
        label("CashLabel", "0", (180, 300), 28, DIA, w=200, h=40, depth=73),
        node("List", (0, -95, 0), layer="UI", components=[
            comp("ScrollView", movement="Vertical", viewSize=[640, 700])], children=[
            node("Grid", (0, 270, 0), layer="UI", components=[
                comp("Grid", arrangement="Vertical", cellWidth=640, cellHeight=118)])]),
        button("CloseButton", "button", "OnClose", (300, 425), 70, 70, listener="@", depth=74, children=[
            sprite("Icon", "icon_close", (0, 0), 40, 40, depth=76)]),
    ])
    return node("ChargeShopContainer", layer="UI", active=False, components=[
        comp("Panel", depth=70),
        comp("ChargeShopContainer", itemGrid="@Main/List/Grid", scrollView="@Main/List", goldLabel="@Main/GoldLabel",
             cashLabel="@Main/CashLabel", mainButtons="@Main/MainButtons", mainObject="@Main"),
    ], children=[guard(), content])


def package_item():
    return node("PackageItemContainer", layer="UI", components=[
        comp("Sprite", spriteName="panel", width=620, height=210, depth=90, color=list(DARK),
             border=slice_border("panel")),
        comp("PackageItemContainer", mainTexture="@Picture", packageTitleLabel="@Title", packageDescLabel="@Desc",
             priceInAppLabel="@BuyButton/Price"),
    ], children=[
        node("Picture", (-190, 0, 0), layer="UI", components=[
            comp("TextureWidget", texturePath="Graphics/Texture/package0", width=190, height=190, depth=91)]),
        label("Title", "", (100, 75), 30, GOLD, w=380, h=40, depth=93),
        label("Desc", "", (100, 15), 20, w=380, h=76, depth=93, overflow="Wrap"),
        label("OneTime", key="UI_PackageShop_OneTime", position=(-20, -70), size=18, color=(1, 0.7, 0.4, 1), w=170,
              h=28, depth=93),
        button("BuyButton", "button_green", "OnClickBuyItem", (180, -65), 200, 64, listener="@", depth=92,
               children=[label("Price", "", (0, 0), 30, w=220, h=50, depth=94)]),
    ])


def package_shop():
    content = node("Main", layer="UI", children=[
        sprite("BG", "panel_dark", (0, -10), 680, 960, DARK, depth=86),
        label("Title", key="UI_PackageShop_Title", position=(0, 425), size=40, color=GOLD, w=460, h=56, depth=88),
        node("List", (0, -50, 0), layer="UI", components=[
            comp("ScrollView", movement="Vertical", viewSize=[640, 880])], children=[
            node("Grid", (0, 380, 0), layer="UI", components=[
                comp("Grid", arrangement="Vertical", cellWidth=640, cellHeight=220)])]),
        button("CloseButton", "button", "OnClose", (300, 425), 70, 70, listener="@", depth=89, children=[
            sprite("Icon", "icon_close", (0, 0), 40, 40, depth=90)]),
    ])
    return node("PackageShopContainer", layer="UI", active=False, components=[
        comp("Panel", depth=85),
        comp("PackageShopContainer", itemGrid="@Main/List/Grid", scrollView="@Main/List", mainObject="@Main"),
    ], children=[guard(), content])


def promotion_popup():
    return node("PromotionPopup", layer="UI", components=[
        comp("Panel", depth=95),
        comp("PromotionPopup", _downloadlinkBtn="@DownloadButton", _bgBtn="@Background", _closeBtn="@CloseButton"),
    ], children=[
        # Dims the lobby it holds: the player sees that nothing under it answers.
        node("Background", layer="UI", components=[
            comp("Sprite", spriteName="white", width=4000, height=4000, depth=0, color=[0, 0, 0, 0.6]),
            comp("Button", onClickListener="@", onClickCall="OnClose")]),
        node("Banner", layer="UI", components=[
            comp("TextureWidget", texturePath="Graphics/Texture/package3", width=600, height=600, depth=96)]),
        button("DownloadButton", "button_green", "OnDownloadLink", (0, -360), 320, 90, listener="@", depth=97,
               children=[label("Label", key="UI_DialogBox_MoreGame", size=30, w=300, h=70, depth=98)]),
        button("CloseButton", "button", "OnClose", (270, 330), 70, 70, listener="@", depth=97, children=[
            sprite("Icon", "icon_close", (0, 0), 40, 40, depth=98)]),
    ])


def main():
    w = Writer()
    w.add("Prefabs/UI/EquipmentViewContainer", equipment_view())
    w.add("Prefabs/UI/ItemIconContainer", fix_price_kind(item_icon()))
    w.add("Prefabs/UI/HelpItemContainer", help_item())
    w.add("Prefabs/UI/ChargeShopContainer", charge_shop())
    w.add("Prefabs/UI/ChargeItemContainer", charge_item())
    w.add("Prefabs/UI/PackageShopContainer", package_shop())
    w.add("Prefabs/UI/PackageItemContainer", package_item())
    w.add("Prefabs/UI/PromotionPopup", promotion_popup())
    return w.finish()


if __name__ == "__main__":
    sys.exit(main())
