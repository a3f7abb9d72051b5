"""The tutorial's own art: the ring around the control the player must use, the pointer that
bobs beside it, and the emblem of the camp's radio on every tutorial message.

Same palette as the kit: ember light for what to touch, brass rims, ink faces, bone marks.
The ring is drawn to be sliced in nine (slice 32 on every side) so it fits any control.
"""
import math

from make_art import Svg, f

INK, NIGHT = '#10141d', '#1b2130'
EMBER, EMBER_HI = '#e8743b', '#f08a4b'
BRASS, BONE = '#c9a86a', '#f0e6d2'


def highlight():
    # 96x96, slice 32: a soft ember glow, a bright rim and a thin bone line inside it.
    svg = Svg(96, 96)
    for inset, width, opacity in ((4, 8, 0.18), (7, 5, 0.32), (10, 3, 0.9)):
        svg.rect(inset, inset, 96 - 2 * inset, 96 - 2 * inset, 'none', 26 - inset,
                 ' stroke="%s" stroke-width="%s" stroke-opacity="%s"' % (EMBER_HI, f(width), opacity))
    svg.rect(13, 13, 70, 70, 'none', 14, ' stroke="%s" stroke-width="1.5" stroke-opacity="0.7"' % BONE)
    # Corner ticks, as on a targeting frame.
    for x, y, dx, dy in ((2, 2, 1, 1), (94, 2, -1, 1), (2, 94, 1, -1), (94, 94, -1, -1)):
        svg.path('M%s %s L%s %s L%s %s' % (f(x), f(y + dy * 16), f(x), f(y), f(x + dx * 16), f(y)),
                 stroke=BRASS, width=3)
    return svg.text()


def pointer():
    # 64x64, an arrow pointing down with an ink edge so it reads over any screen.
    svg = Svg(64, 64)
    arrow = [(22, 4), (42, 4), (42, 30), (56, 30), (32, 60), (8, 30), (22, 30)]
    svg.poly([(x, y + 2) for x, y in arrow], INK, ' fill-opacity="0.6"')
    svg.poly(arrow, svg.grad('arrow', EMBER_HI, EMBER, 4, 60), ' stroke="%s" stroke-width="2.5" stroke-linejoin="round"' % BONE)
    return svg.text()


def emblem():
    # 80x80, the camp's radio: a mast sending arcs, on a brass-rimmed ink disc.
    svg = Svg(80, 80)
    svg.circle(40, 40, 37, BRASS)
    svg.circle(40, 40, 33, NIGHT)
    svg.circle(40, 40, 30, INK)
    # The mast and its feet.
    svg.line(40, 30, 40, 62, BONE, 3.5)
    svg.line(40, 44, 30, 62, BONE, 2.5)
    svg.line(40, 44, 50, 62, BONE, 2.5)
    svg.line(33, 54, 47, 54, BONE, 2)
    svg.circle(40, 27, 4.5, EMBER)
    # Signal arcs on both sides.
    for r, opacity in ((9, 1.0), (15, 0.7), (21, 0.45)):
        for side in (-1, 1):
            a0, a1 = math.radians(-40), math.radians(40)
            x0 = 40 + side * r * math.cos(a0)
            y0 = 27 + r * math.sin(a0)
            x1 = 40 + side * r * math.cos(a1)
            y1 = 27 + r * math.sin(a1)
            sweep = 1 if side > 0 else 0
            svg.path('M%s %s A%s %s 0 0 %d %s %s' % (f(x0), f(y0), f(r), f(r), sweep, f(x1), f(y1)),
                     stroke=EMBER_HI, width=2.5, extra=' stroke-opacity="%s"' % opacity)
    return svg.text()


def images():
    return {
        'ftue_highlight': highlight(),
        'ftue_pointer': pointer(),
        'ftue_emblem': emblem(),
    }
