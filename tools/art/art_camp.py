"""The camp screens' own art: the round icons of the troop overview (at home, away, fallen)
and of the replicator screens (the timer), the marker that shows which replicator a schematic
will run on, and the plaque of a fallen troop.

Same family as the hub's round icons: a dark disc with a warm rim and bone marks, drawn on a
64 unit grid; nothing relies on text or filters.
"""
import math

from art_hub import round_icon
from make_art import Svg, f

INK, NIGHT, SLATE = '#10141d', '#1b2130', '#2a3146'
BACK, WARM = '#121017', '#ffb347'
EMBER, BRASS, BONE, MUTED = '#e8743b', '#c9a86a', '#f1d9a8', '#7b8192'
STONE, STONE_HI = '#3a3f4d', '#596074'


def home(svg):
    """A tent with a fire before it: the troops at home."""
    svg.path('M12 46 L32 16 L52 46 Z', fill=BONE)
    svg.path('M32 16 L32 46', stroke=BACK, width=2.5)
    svg.path('M27 46 L32 34 L37 46 Z', fill=BACK)
    svg.rect(10, 46, 44, 3.5, BONE, 1.5)
    svg.path('M46 44 q-4 -6 0 -11 q4 5 0 11 z', fill=EMBER)


def away(svg):
    """A road running to the horizon with a marker on it: the troops out on missions."""
    svg.path('M24 52 L30 22 L34 22 L40 52 Z', fill=BONE)
    svg.line(32, 28, 32, 32, BACK, 2)
    svg.line(32, 38, 32, 44, BACK, 2.5)
    svg.line(12, 22, 52, 22, MUTED, 2)
    svg.path('M44 30 L38 20 A6.5 6.5 0 1 1 50 20 Z', fill=EMBER)
    svg.circle(44, 17.5, 2.2, BACK)


def fallen(svg):
    """A headstone with a cross cut in it: the fallen."""
    svg.path('M20 50 L20 28 A12 12 0 0 1 44 28 L44 50 Z', fill=BONE)
    svg.rect(30, 24, 4, 20, BACK, 1)
    svg.rect(25, 30, 14, 4, BACK, 1)
    svg.rect(12, 49, 40, 3.5, MUTED, 1.5)


def timer(svg):
    """An hourglass: time left on a replicator."""
    svg.rect(19, 13, 26, 4, BONE, 2)
    svg.rect(19, 47, 26, 4, BONE, 2)
    svg.path('M22 17 L42 17 L34 32 L42 47 L22 47 L30 32 Z', fill='none', stroke=BONE, width=2.5)
    svg.path('M25 19 L39 19 L32 29 Z', fill=WARM)
    svg.path('M26 45 L38 45 L32 38 Z', fill=WARM)


def marker():
    """The slot marker of the start screen, before a replicator is chosen: a brass socket
    with an arrow pointing up at the replicators."""
    svg = Svg(120, 160)
    svg.rect(10, 92, 100, 58, NIGHT, 12, ' stroke="%s" stroke-width="3"' % BRASS)
    svg.rect(24, 106, 72, 30, INK, 6)
    for i, x in enumerate((34, 52, 70)):
        svg.rect(x, 116, 14, 10, BRASS if i == 1 else SLATE, 2)
    svg.path('M60 10 L90 50 L72 50 L72 80 L48 80 L48 50 L30 50 Z', fill=WARM,
             extra=' stroke="%s" stroke-width="2"' % INK)
    return svg.text()


def select_rim():
    """The warm rim round the replicator chosen on the start screen; drawn sliced, so its
    corners keep their size on any card."""
    svg = Svg(120, 120)
    for inset, width, op in ((6, 10, 0.16), (7, 6, 0.32), (8, 3, 0.95)):
        svg.rect(inset, inset, 120 - 2 * inset, 120 - 2 * inset, 'none', 24,
                 ' stroke="%s" stroke-opacity="%s" stroke-width="%s"' % ('#f08a4b', op, f(width)))
    return svg.text()


def rip_plaque():
    """A fallen troop's plaque: a worn stone slab with a brass name strip (stretched to the row,
    the corners keep their size)."""
    svg = Svg(320, 72)
    svg.rect(2, 4, 316, 66, '#07090d', 14, ' fill-opacity="0.6"')
    svg.rect(2, 2, 316, 64, svg.grad('slab', STONE_HI, STONE, 2, 66), 14,
             ' stroke="%s" stroke-width="2"' % '#707789')
    svg.rect(10, 10, 300, 48, 'none', 10, ' stroke="%s" stroke-opacity="0.55" stroke-width="1.5"' % BRASS)
    # Chips out of the stone, so no two rows read as new.
    for x, y, r in ((26, 14, 3), (292, 52, 2.5), (300, 18, 2), (40, 54, 2)):
        svg.circle(x, y, r, '#2b2f3a')
    return svg.text()


def images():
    out = {
        'icon_home': round_icon(home),
        'icon_away': round_icon(away),
        'icon_fallen': round_icon(fallen),
        'icon_timer': round_icon(timer),
        'ui_replicator_marker': marker(),
        'ui_rip_plaque': rip_plaque(),
        'ui_select_rim': select_rim(),
    }
    return out
