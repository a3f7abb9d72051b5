"""The interface kit: panels, buttons, dividers, plaques, tabs and the screen backdrop.

Every screen is built from these, so they share one look: dusk navy panels with a brass rim,
ember buttons, bone text. Panels and buttons are drawn to be sliced in nine (corners kept,
edges and middle stretched); the slice sizes the game uses are noted beside each.
"""
import random

from make_art import Svg, skyline, hills

INK, NIGHT, SLATE, DUSK = '#10141d', '#1b2130', '#2a3146', '#5a3b3a'
EMBER_HI, EMBER_LO, EMBER_EDGE = '#f08a4b', '#c2552a', '#6b2a14'
BRASS, BONE = '#c9a86a', '#f0e6d2'
DANGER_HI, DANGER_LO, DANGER_EDGE = '#d65a4a', '#9e2f24', '#4a130e'


def panel(fill, fill_opacity, stroke, stroke_opacity):
    # 96x96, corners of 24: slice 32 on every side.
    svg = Svg(96, 96)
    svg.rect(2, 2, 92, 92, fill, 22, ' fill-opacity="%s" stroke="%s" stroke-opacity="%s" stroke-width="3"'
             % (fill_opacity, stroke, stroke_opacity))
    return svg.text()


def button(hi, lo, edge, rim=None):
    # 200x104, a pill of radius 48 with a drop edge: slice 52 left and right, 0 top and bottom.
    svg = Svg(200, 104)
    svg.rect(2, 8, 196, 94, edge, 47)
    extra = ' stroke="%s" stroke-width="3"' % rim if rim else ''
    svg.rect(2, 2, 196, 94, svg.grad('face', hi, lo, 2, 96), 47, extra)
    svg.rect(30, 10, 140, 6, '#ffffff', 3, ' fill-opacity="0.18"')
    return svg.text()


def ghost_button():
    svg = Svg(200, 104)
    svg.rect(3, 5, 194, 92, INK, 46, ' fill-opacity="0.55" stroke="%s" stroke-width="3"' % BRASS)
    return svg.text()


def divider():
    # 320x12: slice 60 left and right.
    svg = Svg(320, 12)
    svg.rect(0, 5, 320, 2, svg.grad('line', BRASS, BRASS, 0, 0, 0, 320), ' fill-opacity="0.7"')
    svg.poly([(160, 0), (166, 6), (160, 12), (154, 6)], BRASS)
    svg.rect(0, 5, 60, 2, INK, ' fill-opacity="0.5"')
    svg.rect(260, 5, 60, 2, INK, ' fill-opacity="0.5"')
    return svg.text()


def plaque():
    # 160x56, a brass plate with a dark face: slice 20 on every side.
    svg = Svg(160, 56)
    svg.rect(1, 1, 158, 54, svg.grad('plate', '#e0c48a', '#8f6f3a', 0, 56), 12)
    svg.rect(5, 5, 150, 46, INK, 9, ' fill-opacity="0.92"')
    return svg.text()


def tab(selected):
    # 160x120, the tab buttons under the hub: slice 28 on every side.
    svg = Svg(160, 120)
    if selected:
        svg.rect(2, 2, 156, 116, svg.grad('tab', '#3a4260', NIGHT, 0, 120), 20, ' stroke="%s" stroke-width="3"' % BRASS)
        svg.rect(30, 108, 100, 6, EMBER_HI, 3)
    else:
        svg.rect(2, 2, 156, 116, INK, 20, ' fill-opacity="0.85" stroke="%s" stroke-opacity="0.35" stroke-width="2"' % BRASS)
    return svg.text()


def header_bar():
    # 96x96 band for the top of the hub and of wide screens: slice 24.
    svg = Svg(96, 96)
    svg.rect(0, 0, 96, 96, svg.grad('bar', SLATE, NIGHT, 0, 96))
    svg.rect(0, 92, 96, 4, BRASS, ' fill-opacity="0.7"')
    return svg.text()


def footer_bar():
    svg = Svg(96, 96)
    svg.rect(0, 0, 96, 96, svg.grad('bar', NIGHT, INK, 0, 96))
    svg.rect(0, 0, 96, 4, BRASS, ' fill-opacity="0.7"')
    return svg.text()


def glow():
    svg = Svg(128, 128)
    svg.defs.append('<radialGradient id="g" gradientUnits="userSpaceOnUse" cx="64" cy="64" r="64">'
                    '<stop offset="0" stop-color="%s" stop-opacity="0.75"/>'
                    '<stop offset="1" stop-color="%s" stop-opacity="0"/></radialGradient>' % (EMBER_HI, EMBER_HI))
    svg.rect(0, 0, 128, 128, 'url(#g)')
    return svg.text()


def backdrop():
    """The dusk behind every full screen: sky, a low ember glow, the ridge and two masts."""
    svg = Svg(720, 1280)
    svg.defs.append('<linearGradient id="sky" gradientUnits="userSpaceOnUse" x1="0" y1="0" x2="0" y2="1280">'
                    '<stop offset="0" stop-color="#141a26"/><stop offset="0.55" stop-color="#2a2f45"/>'
                    '<stop offset="1" stop-color="#5a3b3a"/></linearGradient>'
                    '<radialGradient id="glow" gradientUnits="userSpaceOnUse" cx="360" cy="1120" r="520">'
                    '<stop offset="0" stop-color="#e8743b" stop-opacity="0.55"/>'
                    '<stop offset="1" stop-color="#e8743b" stop-opacity="0"/></radialGradient>')
    svg.rect(0, 0, 720, 1280, 'url(#sky)')
    svg.rect(0, 0, 720, 1280, 'url(#glow)')
    svg.path('M0 1060 L90 1010 L170 1040 L260 980 L350 1030 L430 990 L520 1040 L610 1000 L720 1050 '
             'L720 1280 L0 1280 Z', fill='#0f131c')
    for x, y, w, h in ((540, 900, 14, 120), (530, 890, 34, 14), (140, 930, 10, 90), (128, 925, 34, 10)):
        svg.rect(x, y, w, h, '#0f131c')
    for cx, cy, r in ((80, 120, 2), (210, 60, 1.5), (640, 90, 2), (520, 200, 1.5), (330, 40, 1.5), (690, 260, 1.2)):
        svg.circle(cx, cy, r, BONE, ' fill-opacity="0.7"')
    return svg.text()


def camp_backdrop():
    """The hub's camp at dusk, at the full logical size."""
    rng = random.Random('ui_camp_backdrop')
    svg = Svg(720, 1280)
    svg.rect(0, 0, 720, 1280, svg.grad('sky', '#161a28', '#7a3a2a', 0, 900))
    svg.circle(520, 520, 70, '#ffb070', ' fill-opacity="0.55"')
    skyline(svg, rng, 900, '#241f2a', 170, (18, 46))
    hills(svg, rng, 980, '#18151d', 60, 7)
    svg.rect(0, 1010, 720, 270, '#0e0d12')
    # The tents and the fire sit above the tab bar, which covers the foot of the picture.
    for x in (140, 360, 580):
        svg.poly([(x - 70, 1010), (x, 910), (x + 70, 1010)], '#0a090d')
        svg.poly([(x - 12, 1010), (x, 972), (x + 12, 1010)], '#ffb347', ' fill-opacity="0.7"')
    svg.circle(250, 1025, 10, '#ffb347')
    svg.circle(250, 1017, 34, '#ffb347', ' fill-opacity="0.18"')
    return svg.text()


def slider_track():
    # 200x24, slice 12 left and right.
    svg = Svg(200, 24)
    svg.rect(1, 4, 198, 16, INK, 8, ' stroke="%s" stroke-opacity="0.5" stroke-width="2"' % BRASS)
    return svg.text()


def slider_fill():
    svg = Svg(200, 24)
    svg.rect(1, 4, 198, 16, svg.grad('fill', EMBER_HI, EMBER_LO, 4, 20), 8)
    return svg.text()


def slider_handle():
    svg = Svg(64, 64)
    svg.circle(32, 34, 26, EMBER_EDGE)
    svg.circle(32, 31, 26, svg.grad('knob', BONE, BRASS, 5, 57))
    svg.circle(32, 31, 10, INK, ' fill-opacity="0.35"')
    return svg.text()


def music_icon(on):
    svg = Svg(64, 64)
    svg.poly([(10, 24), (22, 24), (36, 12), (36, 52), (22, 40), (10, 40)], BONE)
    if on:
        for r in (12, 20):
            svg.path('M%d %d A%d %d 0 0 1 %d %d' % (40, 32 - r, r, r, 40, 32 + r), stroke=BRASS, width=4)
    else:
        svg.line(42, 22, 58, 42, '#e0604c', 5)
        svg.line(58, 22, 42, 42, '#e0604c', 5)
    return svg.text()


def fallback(debug):
    # 64x64, drawn where a card or a screen names art the game does not have: a magenta check
    # in development builds (hard to miss), a quiet ring on a card's colour in a release.
    svg = Svg(64, 64)
    if debug:
        svg.rect(0, 0, 64, 64, '#ff00ff')
        svg.rect(0, 0, 32, 32, '#202020')
        svg.rect(32, 32, 32, 32, '#202020')
    else:
        svg.rect(0, 0, 64, 64, '#2b3440', 6)
        svg.circle(32, 32, 14, 'none', ' stroke="#8a97a8" stroke-width="4"')
    return svg.text()


def images():
    return {
        'fallback_debug': fallback(True),
        'fallback_release': fallback(False),
        'ui_panel': panel(NIGHT, 0.97, BRASS, 1.0),
        'ui_panel_inset': panel(INK, 0.92, BRASS, 0.45),
        'ui_panel_card': panel(SLATE, 0.95, BRASS, 0.7),
        'ui_header_bar': header_bar(),
        'ui_footer_bar': footer_bar(),
        'ui_button_primary': button(EMBER_HI, EMBER_LO, EMBER_EDGE),
        'ui_button_secondary': button('#3a4260', SLATE, INK, rim=BRASS),
        'ui_button_danger': button(DANGER_HI, DANGER_LO, DANGER_EDGE),
        'ui_button_ghost': ghost_button(),
        'ui_divider': divider(),
        'ui_plaque': plaque(),
        'ui_tab_on': tab(True),
        'ui_tab_off': tab(False),
        'ui_glow': glow(),
        'ui_slider_track': slider_track(),
        'ui_slider_fill': slider_fill(),
        'ui_slider_handle': slider_handle(),
        'ui_music_on': music_icon(True),
        'ui_music_off': music_icon(False),
        'ui_backdrop': backdrop(),
        'ui_camp_backdrop': camp_backdrop(),
    }
