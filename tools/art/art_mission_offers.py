"""The mission offer screens and the pack reveal: the places of a team still to be chosen, the
travel-time mark, the light where a reward card turns over and the ground under the pile.

Same palette as the kit: dusk navy and ink, brass rims, ember light, bone marks. Nothing here
relies on text, filters or gradients in object units.
"""
import math

from make_art import Svg, f

INK, NIGHT, SLATE = '#10141d', '#1b2130', '#2a3146'
EMBER, EMBER_HI = '#e8743b', '#f08a4b'
BRASS, BONE, MUTED = '#c9a86a', '#f0e6d2', '#7b8192'


def team_slot(leader):
    """An empty place of the team, the size of a card: a dashed rim round a dark well, a
    figure's outline waiting in it; the leader's place has an ember rim and a chevron."""
    svg = Svg(240, 300)
    rim = EMBER if leader else BRASS
    svg.rect(6, 6, 228, 288, INK, 20, ' fill-opacity="0.55"')
    svg.rect(10, 10, 220, 280, 'none', 18,
             ' stroke="%s" stroke-width="5" stroke-opacity="0.75" stroke-dasharray="22 12"' % rim)
    # A survivor's outline: head and shoulders.
    svg.circle(120, 122, 30, 'none', ' stroke="%s" stroke-width="5" stroke-opacity="0.45"' % MUTED)
    svg.path('M60 232 Q60 168 120 168 Q180 168 180 232', stroke=MUTED, width=5, extra=' stroke-opacity="0.45"')
    if leader:
        for dy in (0, 18):
            svg.path('M96 %s L120 %s L144 %s' % (f(66 + dy), f(48 + dy), f(66 + dy)), stroke=EMBER, width=8)
    return svg.text()


def travel_icon():
    """A clock face over a road running to the horizon."""
    svg = Svg(64, 64)
    svg.circle(32, 32, 28, INK, ' fill-opacity="0.8" stroke="%s" stroke-width="3"' % BRASS)
    svg.poly([(26, 58), (30, 36), (34, 36), (38, 58)], SLATE)
    svg.line(32, 40, 32, 44, BONE, 2)
    svg.line(32, 49, 32, 55, BONE, 2)
    for a in range(0, 360, 30):
        c, s = math.cos(math.radians(a)), math.sin(math.radians(a))
        svg.line(32 + c * 22, 32 + s * 22, 32 + c * 25, 32 + s * 25, BONE, 2)
    svg.line(32, 32, 32, 15, EMBER_HI, 3.5)
    svg.line(32, 32, 44, 27, BONE, 3)
    svg.circle(32, 32, 3, EMBER)
    return svg.text()


def spotlight():
    """Where a reward card turns over: a warm pool of light fading out in many faint rings,
    with a few long rays."""
    svg = Svg(560, 440)
    cx, cy = 280, 220
    for i in range(6):
        a = math.radians(-90 + i * 60 + 30)
        w = math.radians(5)
        svg.poly([(cx, cy), (cx + math.cos(a - w) * 320, cy + math.sin(a - w) * 250),
                  (cx + math.cos(a + w) * 320, cy + math.sin(a + w) * 250)], EMBER_HI, ' fill-opacity="0.05"')
    for i in range(14):
        k = 1 - i / 14.0
        svg.ellipse(cx, cy, 40 + 236 * k, 32 + 184 * k, '#ffd1a6', ' fill-opacity="0.035"')
    return svg.text()


def pile_base():
    """The ground under the face-down pile: a shadow and the brass corners of a crate lid."""
    svg = Svg(250, 230)
    svg.ellipse(125, 196, 118, 28, '#000000', ' fill-opacity="0.45"')
    svg.ellipse(125, 196, 84, 18, '#000000', ' fill-opacity="0.35"')
    for x, y, dx, dy in ((20, 20, 1, 1), (230, 20, -1, 1), (20, 200, 1, -1), (230, 200, -1, -1)):
        svg.path('M%s %s L%s %s L%s %s' % (f(x + dx * 34), f(y), f(x), f(y), f(x), f(y + dy * 34)),
                 stroke=BRASS, width=5, extra=' stroke-opacity="0.6"')
    return svg.text()


def images():
    return {
        'offers_team_slot': team_slot(False),
        'offers_team_slot_leader': team_slot(True),
        'offers_icon_travel': travel_icon(),
        'unwrap_spotlight': spotlight(),
        'unwrap_pile_base': pile_base(),
    }
