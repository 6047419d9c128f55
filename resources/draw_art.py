#!/usr/bin/env python3
# Draws Vesmar's interface art: every SVG document in resources/svg.
#
# The drawings are plain geometry written out by hand; this script only keeps
# the shared parts (the round buttons' body, the panels' measurements) in one
# place and writes tidy SVG 1.1 text. The SVG files are committed, so the build
# never runs this script. Run it again after changing a drawing:
#
#     python3 resources/draw_art.py
#
# The panel titles are set in the plug-in's own typeface (Roboto Medium, see
# LICENSE-Roboto.txt) and turned into outlines here, so the art needs no font;
# that step uses fontTools (Debian: python3-fonttools).

import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "svg")
FONT = os.path.join(HERE, "fonts", "RobotoMedium.ttf")

# Colours of the art.
ACCENT = "#4BC89A"        # the product's green (icons, arrows, underlines)
GLYPH_ON = "#08C095"      # a lit button glyph
GLYPH_OFF = "#202020"     # an unlit button glyph, engraved into its face
FACE_OFF = "#333333"
FACE_ON = "#181818"
LIGHT_GREY = "#BDBDBD"


def num(v):
    """A coordinate written compactly: at most three decimals, no trailing zeros."""
    s = "%.3f" % v
    s = s.rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def document(root_id, width, height, defs, body):
    w, h = num(width), num(height)
    text = ['<?xml version="1.0" encoding="UTF-8"?>',
            '<!DOCTYPE svg PUBLIC "-//W3C//DTD SVG 1.1//EN" '
            '"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd">',
            '<svg version="1.1" xmlns="http://www.w3.org/2000/svg" '
            'width="%s" height="%s" viewBox="0 0 %s %s">' % (w, h, w, h),
            '<g id="%s">' % root_id]
    if defs:
        text.append("<defs>")
        text += ["  " + d for d in defs]
        text.append("</defs>")
    text += ["  " + b for b in body]
    text += ["</g>", "</svg>", ""]
    return "\n".join(text)


def write(name, text):
    with open(os.path.join(OUT, name + ".svg"), "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def linear(gid, x1, y1, x2, y2, stops):
    s = "".join('<stop offset="%s" stop-color="%s"%s/>'
                % (num(o), c, "" if a == 1 else ' stop-opacity="%s"' % num(a))
                for o, c, a in stops)
    return ('<linearGradient id="%s" gradientUnits="userSpaceOnUse" x1="%s" y1="%s" x2="%s" y2="%s">%s</linearGradient>'
            % (gid, num(x1), num(y1), num(x2), num(y2), s))


def radial(gid, cx, cy, r, stops):
    s = "".join('<stop offset="%s" stop-color="%s"%s/>'
                % (num(o), c, "" if a == 1 else ' stop-opacity="%s"' % num(a))
                for o, c, a in stops)
    return ('<radialGradient id="%s" gradientUnits="userSpaceOnUse" cx="%s" cy="%s" r="%s">%s</radialGradient>'
            % (gid, num(cx), num(cy), num(r), s))


def circle(cx, cy, r, fill, extra=""):
    return '<circle cx="%s" cy="%s" r="%s" fill="%s"%s/>' % (num(cx), num(cy), num(r), fill, extra)


def rect(x, y, w, h, fill, extra=""):
    return '<rect x="%s" y="%s" width="%s" height="%s" fill="%s"%s/>' % (num(x), num(y), num(w), num(h), fill, extra)


def polygon(points):
    return "M" + " L".join("%s %s" % (num(x), num(y)) for x, y in points) + " Z"


def circle_path(cx, cy, r, clockwise=True):
    """A full circle as path data, in either direction (for holes under non-zero winding)."""
    sweep = 1 if clockwise else 0
    return ("M%s %s A%s %s 0 1 %d %s %s A%s %s 0 1 %d %s %s Z"
            % (num(cx - r), num(cy), num(r), num(r), sweep, num(cx + r), num(cy),
               num(r), num(r), sweep, num(cx - r), num(cy)))


def polar(cx, cy, r, degrees):
    a = math.radians(degrees)
    return cx + r * math.cos(a), cy + r * math.sin(a)


# ---------------------------------------------------------------------------
# The round randomise and switch buttons, 596 x 596: a black disc, a dark
# bevelled ring and a face carrying the glyph. Off: a dark glyph engraved into
# a grey face. On: the glyph lit green on a darker face under a faint glow.

BUTTON = 596.0
C = BUTTON / 2


def round_button(root_id, on, glyph_paths, stroke_width):
    defs = [linear("ring", 0, C - 284, 0, C + 284,
                   [(0, "#5C5C5C", 1), (0.45, "#2C2C2C", 1), (1, "#0C0C0C", 1)]),
            linear("seam", 0, C - 258, 0, C + 258,
                   [(0, "#050505", 1), (1, "#262626", 1)])]
    body = [circle(C, C, 298, "#000000"),
            circle(C, C, 284, "url(#ring)"),
            circle(C, C, 258, "url(#seam)")]

    if on:
        defs += [radial("glow", C, C, 252,
                        [(0, GLYPH_ON, 0.26), (0.55, GLYPH_ON, 0.1), (1, GLYPH_ON, 0)]),
                 linear("shade", 0, C - 252, 0, C - 40,
                        [(0, "#000000", 0.45), (1, "#000000", 0)])]
        body += [circle(C, C, 252, FACE_ON),
                 circle(C, C, 252, "url(#glow)"),
                 circle(C, C, 252, "url(#shade)")]
        halo = ('<g fill="none" stroke="%s" stroke-opacity="0.22" stroke-width="%s" '
                'stroke-linecap="round" stroke-linejoin="round">' % (GLYPH_ON, num(stroke_width * 2.4)))
        crisp = ('<g fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round" stroke-linejoin="round">'
                 % (GLYPH_ON, num(stroke_width)))
        body += [halo] + ["  " + p.replace("currentColor", GLYPH_ON) for p in glyph_paths] + ["</g>"]
        body += [crisp] + ["  " + p.replace("currentColor", GLYPH_ON) for p in glyph_paths] + ["</g>"]
    else:
        defs += [linear("sheen", 0, C - 252, 0, C + 60,
                        [(0, "#FFFFFF", 0.09), (1, "#FFFFFF", 0)])]
        body += [circle(C, C, 252, FACE_OFF),
                 circle(C, C, 252, "url(#sheen)")]
        # A lighter copy a little lower makes the glyph look cut into the face.
        edge = ('<g fill="none" stroke="#424242" stroke-width="%s" stroke-linecap="round" '
                'stroke-linejoin="round" transform="translate(0 5)">' % num(stroke_width))
        cut = ('<g fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round" stroke-linejoin="round">'
               % (GLYPH_OFF, num(stroke_width)))
        body += [edge] + ["  " + p.replace("currentColor", "#424242") for p in glyph_paths] + ["</g>"]
        body += [cut] + ["  " + p.replace("currentColor", GLYPH_OFF) for p in glyph_paths] + ["</g>"]

    return document(root_id, BUTTON, BUTTON, defs, body)


def path(d, extra=""):
    return '<path d="%s"%s/>' % (d, extra)


def globe_glyph():
    r = 122
    lat = 64
    half = math.sqrt(r * r - lat * lat)
    return [circle(C, C, r, "none"),
            '<ellipse cx="%s" cy="%s" rx="52" ry="%s" fill="none"/>' % (num(C), num(C), num(r)),
            path("M%s %s H%s" % (num(C - r), num(C), num(C + r))),
            path("M%s %s H%s" % (num(C - half), num(C - lat), num(C + half))),
            path("M%s %s H%s" % (num(C - half), num(C + lat), num(C + half)))]


def corner_glyph():
    """A bracket in the top-left corner and three arcs spreading from it."""
    k = 184.0
    arm = 92.0
    paths = [path("M%s %s V%s H%s" % (num(k), num(k + arm), num(k), num(k + arm)))]
    for r in (118.0, 168.0, 218.0):
        x1, y1 = polar(k, k, r, 20)
        x2, y2 = polar(k, k, r, 70)
        paths.append(path("M%s %s A%s %s 0 0 1 %s %s" % (num(x1), num(y1), num(r), num(r), num(x2), num(y2))))
    return paths


def mirrored(paths, sx, sy):
    """The same glyph mirrored into another corner."""
    t = "matrix(%d 0 0 %d %s %s)" % (sx, sy, num(BUTTON if sx < 0 else 0), num(BUTTON if sy < 0 else 0))
    return ['<g transform="%s">' % t] + ["  " + p for p in paths] + ["</g>"]


def power_glyph():
    r = 118
    gap = 34
    x1, y1 = polar(C, C, r, -90 + gap)
    x2, y2 = polar(C, C, r, -90 - gap)
    return [path("M%s %s A%s %s 0 1 1 %s %s" % (num(x1), num(y1), num(r), num(r), num(x2), num(y2))),
            path("M%s %s V%s" % (num(C), num(C - 158), num(C - 34)))]


def loop_glyph():
    """A figure-of-eight loop with the moving point riding on it."""
    a = 150.0
    points = []
    steps = 96
    for i in range(steps):
        t = 2 * math.pi * i / steps
        d = 1 + math.sin(t) ** 2
        points.append((C + a * math.cos(t) / d, C + 1.45 * a * math.sin(t) * math.cos(t) / d))
    # Catmull-Rom through the samples, written as cubic Bezier segments.
    d = "M%s %s" % (num(points[0][0]), num(points[0][1]))
    n = len(points)
    for i in range(n):
        p0, p1, p2, p3 = points[i - 1], points[i], points[(i + 1) % n], points[(i + 2) % n]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        d += " C%s %s %s %s %s %s" % (num(c1[0]), num(c1[1]), num(c2[0]), num(c2[1]), num(p2[0]), num(p2[1]))
    t = math.pi * 0.3
    den = 1 + math.sin(t) ** 2
    dot = (C + a * math.cos(t) / den, C + 1.45 * a * math.sin(t) * math.cos(t) / den)
    # The dot takes the colour of whichever copy of the glyph it is drawn in.
    return [path(d + " Z"),
            '<circle cx="%s" cy="%s" r="14" fill="currentColor"/>' % (num(dot[0]), num(dot[1]))]


def draw_buttons():
    glyphs = {
        "GenerateWorldButton": (globe_glyph(), 26),
        "TopLeftButton": (corner_glyph(), 26),
        "TopRightButton": (mirrored(corner_glyph(), -1, 1), 26),
        "BottomLeftButton": (mirrored(corner_glyph(), 1, -1), 26),
        "BottomRightButton": (mirrored(corner_glyph(), -1, -1), 26),
        "TrajectoryButton": (power_glyph(), 40),
        "TrajectoryRandomButton": (loop_glyph(), 28),
    }
    for name, (paths, width) in glyphs.items():
        for on in (False, True):
            root = name + ("On" if on else "Off")
            write(root, round_button(root, on, paths, width))


# ---------------------------------------------------------------------------
# Header row: the preset arrows, the preset box, the save and menu icons.

def arrow(root_id, size, pointing_left, pressed):
    cx = cy = size / 2
    w, h = 30.0, 36.0
    if pointing_left:
        pts = [(cx - w / 2, cy), (cx + w / 2, cy - h / 2), (cx + w / 2, cy + h / 2)]
    else:
        pts = [(cx + w / 2, cy), (cx - w / 2, cy - h / 2), (cx - w / 2, cy + h / 2)]
    top, bottom = ("#7EE6C0", ACCENT) if pressed else ("#5DD6A9", "#35A87E")
    defs = [linear("face", 0, cy - h / 2, 0, cy + h / 2, [(0, top, 1), (1, bottom, 1)])]
    body = []
    if pressed:
        defs.append(radial("glow", cx, cy, size / 2, [(0, ACCENT, 0.45), (0.6, ACCENT, 0.15), (1, ACCENT, 0)]))
        body.append(circle(cx, cy, size / 2, "url(#glow)"))
    body.append(path(polygon(pts), ' fill="url(#face)" stroke="url(#face)" stroke-width="5" stroke-linejoin="round"'))
    return document(root_id, size, size, defs, body)


def draw_header_row():
    write("Previous_Button_Off", arrow("Previous_Button_Off", 51.36, True, False))
    write("Previous_Button_On", arrow("Previous_Button_On", 60, True, True))
    write("Next_Button_Off", arrow("Next_Button_Off", 51.36, False, False))
    write("Next_Button_On", arrow("Next_Button_On", 60, False, True))

    # The box behind the preset name: dark, framed, with a green face that
    # carries the dark name text.
    defs = [linear("face", 0, 4, 0, 56, [(0, "#63DAAE", 1), (0.5, ACCENT, 1), (1, "#37A87F", 1)]),
            linear("gloss", 0, 4, 0, 30, [(0, "#FFFFFF", 0.28), (1, "#FFFFFF", 0)])]
    body = [rect(0, 0, 300, 60, "#272727"),
            rect(1, 1, 298, 58, "none", ' stroke="#444444" stroke-width="2"'),
            rect(5, 5, 290, 50, "url(#face)", ' rx="2" ry="2"'),
            rect(5, 5, 290, 25, "url(#gloss)", ' rx="2" ry="2"'),
            rect(5, 54, 290, 1, "#000000", ' fill-opacity="0.25"')]
    write("PresetNameDisplay", document("Calque_1", 300, 60, defs, body))

    # Floppy disk: a body with a clipped corner, the shutter and the label cut out.
    body_outline = polygon([(24, 16), (146, 16), (184, 54), (184, 176), (176, 184), (24, 184), (16, 176), (16, 24)])
    shutter = polygon([(56, 16), (56, 70), (136, 70), (136, 16)])
    label = polygon([(44, 108), (44, 184), (156, 184), (156, 108)])
    d = body_outline + " " + shutter + " " + label
    slot = rect(108, 28, 16, 32, ACCENT, ' rx="3" ry="3"')
    lines = [rect(60, 128, 80, 10, ACCENT, ' rx="5" ry="5"'), rect(60, 152, 80, 10, ACCENT, ' rx="5" ry="5"')]
    write("DiskIco", document("Calque_1", 200, 200, [],
                              [path(d, ' fill="%s" fill-rule="evenodd"' % ACCENT), slot] + lines))

    # Gear: eight teeth around a round hole.
    teeth = 8
    outer, root = 94.0, 72.0
    pts = []
    for i in range(teeth):
        a = 360.0 * i / teeth
        for da, r in ((-20, root), (-12, outer), (12, outer), (20, root)):
            pts.append(polar(100, 100, r, a + da))
    d = polygon(pts) + " " + circle_path(100, 100, 32, clockwise=False)
    write("ConfigIco", document("Calque_1", 200, 200, [],
                                [path(d, ' fill="%s" fill-rule="evenodd"' % ACCENT)]))


# ---------------------------------------------------------------------------
# The pad's handle and the knob.

def draw_handle_and_knob():
    defs = [radial("ball", 84, 78, 118, [(0, "#B4F7DC", 1), (0.42, ACCENT, 1), (1, "#23805E", 1)]),
            radial("glint", 78, 62, 44, [(0, "#FFFFFF", 0.55), (1, "#FFFFFF", 0)])]
    body = [circle(100, 100, 100, "#174F3C"),
            circle(100, 100, 90, "url(#ball)"),
            '<ellipse cx="78" cy="62" rx="44" ry="30" fill="url(#glint)"/>']
    write("PadHandle", document("Calque_1", 200, 200, defs, body))

    # Knob body: a black disc with a dark face. The value arc is drawn over
    # the face out to 0.9 of the radius, and the cap covers the middle, so the
    # face shows as the unlit track between the arc's reach and the cap.
    defs = [linear("face", 0, 24, 0, 576, [(0, "#242424", 1), (1, "#141414", 1)])]
    body = [circle(300, 300, 300, "#000000"),
            circle(300, 300, 276, "url(#face)")]
    ticks = []
    for i in range(11):
        a = 216 + 288.0 * i / 10 - 90   # dial angle from 12 o'clock, as a screen angle
        x1, y1 = polar(300, 300, 279, a)
        x2, y2 = polar(300, 300, 295, a)
        ticks.append(path("M%s %s L%s %s" % (num(x1), num(y1), num(x2), num(y2))))
    body += ['<g fill="none" stroke="#3C3C3C" stroke-width="6" stroke-linecap="round">'] + ["  " + t for t in ticks] + ["</g>"]
    write("knob_back", document("knob_back", 600, 600, defs, body))

    # Knob cap: a dark disc inside a ring lit from above.
    defs = [linear("ring", 0, 0, 0, 420, [(0, "#6A6A6A", 1), (0.5, "#2A2A2A", 1), (1, "#0E0E0E", 1)]),
            linear("cap", 0, 22, 0, 398, [(0, "#343434", 1), (1, "#1E1E1E", 1)]),
            radial("sheen", 210, 120, 190, [(0, "#FFFFFF", 0.08), (1, "#FFFFFF", 0)])]
    body = [circle(210, 210, 210, "url(#ring)"),
            circle(210, 210, 190, "#101010"),
            circle(210, 210, 186, "url(#cap)"),
            circle(210, 210, 186, "url(#sheen)")]
    write("knob_front", document("knob_front", 420, 420, defs, body))


# ---------------------------------------------------------------------------
# The panels. Each is stretched over its rectangle of the editor; the
# measurements below are the editor's pixels, scaled to the viewBox.

def outlined_text(text, cap_height, centre_x, baseline, tracking):
    """The text in Roboto Medium as outline path data, centred on centre_x."""
    from fontTools.ttLib import TTFont
    from fontTools.pens.svgPathPen import SVGPathPen
    from fontTools.pens.transformPen import TransformPen

    font = TTFont(FONT)
    glyphs = font.getGlyphSet()
    cmap = font.getBestCmap()
    scale = cap_height / font["OS/2"].sCapHeight
    advances = [glyphs[cmap[ord(ch)]].width * scale for ch in text]
    width = sum(advances) + tracking * (len(text) - 1)
    x = centre_x - width / 2
    parts = []
    for ch, adv in zip(text, advances):
        pen = SVGPathPen(glyphs, ntos=num)
        glyphs[cmap[ord(ch)]].draw(TransformPen(pen, (scale, 0, 0, -scale, x, baseline)))
        parts.append(pen.getCommands())
        x += adv + tracking
    return " ".join(parts)


def draw_panels():
    # Header: 476 x 60 pixels.
    sy = 63.952 / 60
    body = [rect(0, 0, 476, 63.952, "#232323"),
            rect(0, 0, 476, 1, "#2E2E2E"),
            rect(0, 63.952 - 4, 476, 4, "#161616")]
    write("HeaderPanel", document("HeaderPanel", 476, 63.952, [], body))

    # Pad area: 476 x 300 pixels; the pad itself is 284 square at (96, 8).
    sy = 298 / 300
    defs = [linear("sheen", 0, 0, 0, 298, [(0, "#FFFFFF", 0.03), (1, "#000000", 0.06)])]
    body = [rect(0, 0, 476, 298, "#323232"),
            rect(0, 0, 476, 298, "url(#sheen)"),
            rect(0, 0, 476, 1, "#3E3E3E")]
    # Shallow trays under the two button columns.
    for x, y, w, h in ((16, 70, 76, 226), (388, 4, 76, 292)):
        body.append(rect(x, y * sy, w, h * sy, "#2A2A2A", ' rx="6" ry="6"'))
        body.append(rect(x + 6, (y + h) * sy - 1, w - 12, 1, "#3C3C3C"))
    body += [rect(92, 4 * sy, 292, 292 * sy, "#0A0A0A", ' rx="2" ry="2"'),
             rect(93, 5 * sy, 290, 290 * sy, "none", ' stroke="#1C1C1C" stroke-width="1"'),
             rect(92, 296 * sy, 292, 1, "#3E3E3E")]
    write("PadPanel", document("PadPanel", 476, 298, defs, body))

    # Knob area: 476 x 236 pixels in two halves of 238. Each half is framed,
    # and its title band fills the 32-pixel strip that the layout leaves
    # between the 11-pixel inset and the knobs.
    vh = 234.048
    sy = vh / 236
    defs = [linear("face", 0, 0, 0, vh, [(0, "#333333", 1), (1, "#2B2B2B", 1)]),
            linear("band", 0, 11 * sy, 0, 43 * sy, [(0, "#3F3F3F", 1), (1, "#363636", 1)])]
    body = [rect(0, 0, 476, vh, "#1E1E1E")]
    for left, title in ((0, "TRAJECTORY"), (238, "LEVELS")):
        body += [rect(left + 4, 4 * sy, 230, 228 * sy, "url(#face)", ' rx="4" ry="4"'),
                 rect(left + 4.5, 4.5 * sy, 229, 227 * sy, "none", ' rx="4" ry="4" stroke="#404040" stroke-width="1"'),
                 rect(left + 11, 11 * sy, 216, 32 * sy, "url(#band)", ' rx="2" ry="2"'),
                 rect(left + 11, 41 * sy, 216, 2 * sy, ACCENT)]
        lettering = outlined_text(title, 11 * sy, left + 119, (27 + 5.5) * sy, 2.4)
        body.append(path(lettering, ' fill="%s"' % LIGHT_GREY))
    write("KnobsPanel", document("KnobsPanel", 476, vh, defs, body))


# ---------------------------------------------------------------------------
# The maker's mark and the product logotype, in pure white: the editor tints
# exactly that colour to the interface's light grey.

def draw_logos():
    # The mark: a ring holding an H whose right stem leans into a V, one shape.
    ring = circle_path(1500, 1500, 1450, clockwise=True) + " " + circle_path(1500, 1500, 1240, clockwise=False)
    shift = -20
    stem = polygon([(700 + shift, 900), (940 + shift, 900), (940 + shift, 2100), (700 + shift, 2100)])
    bar = polygon([(940 + shift, 1380), (1420 + shift, 1380), (1420 + shift, 1620), (940 + shift, 1620)])
    vee = polygon([(1200 + shift, 900), (1460 + shift, 900), (1750 + shift, 1728.6), (2040 + shift, 900),
                   (2300 + shift, 900), (1880 + shift, 2100), (1620 + shift, 2100)])
    d = " ".join((ring, stem, bar, vee))
    write("HV_Icon", document("Layer_3", 3000, 3000, [], [path(d, ' fill="#FFFFFF"')]))

    # The logotype: VESMAR in geometric capitals, 64 units high.
    top, bottom = 18.0, 82.0
    letters = []

    def v(x):
        return [path(polygon([(x, top), (x + 15, top), (x + 35, 66), (x + 55, top), (x + 70, top),
                              (x + 42, bottom), (x + 28, bottom)]))], 70

    def e(x):
        return [path(polygon([(x, top), (x + 60, top), (x + 60, 31), (x + 14, 31), (x + 14, 43.5), (x + 52, 43.5),
                              (x + 52, 56.5), (x + 14, 56.5), (x + 14, 69), (x + 60, 69), (x + 60, bottom),
                              (x, bottom)]))], 60

    def s(x):
        d = ("M%s 24.5 H%s A12.75 12.75 0 0 0 %s 50 H%s A12.75 12.75 0 0 1 %s 75.5 H%s"
             % (num(x + 66), num(x + 20), num(x + 20), num(x + 48), num(x + 48), num(x + 1)))
        return [path(d, ' fill="none" stroke="#FFFFFF" stroke-width="13"')], 68

    def m(x):
        return [path(polygon([(x, bottom), (x, top), (x + 14, top), (x + 36, 52), (x + 58, top), (x + 72, top),
                              (x + 72, bottom), (x + 58, bottom), (x + 58, 44), (x + 39.5, 72), (x + 32.5, 72),
                              (x + 14, 44), (x + 14, bottom)]))], 72

    def a(x):
        return [path(polygon([(x, bottom), (x + 28, top), (x + 42, top), (x + 70, bottom), (x + 55, bottom),
                              (x + 35, 36), (x + 15, bottom)])),
                path(polygon([(x + 35, 56), (x + 43, 74), (x + 27, 74)]))], 70

    def r(x):
        bowl = ("M%s %s H%s A21.5 21.5 0 0 1 %s 61 H%s V48 H%s A8.5 8.5 0 0 0 %s 31 H%s Z"
                % (num(x + 14), num(top), num(x + 42), num(x + 42), num(x + 14), num(x + 42), num(x + 42),
                   num(x + 14)))
        return [path(polygon([(x, top), (x + 14, top), (x + 14, bottom), (x, bottom)])),
                path(bowl),
                path(polygon([(x + 38, 58), (x + 53, 58), (x + 68, bottom), (x + 53, bottom)]))], 68

    gap = 22
    widths = [70, 60, 68, 72, 70, 68]
    x = (600 - (sum(widths) + gap * 5)) / 2
    for draw in (v, e, s, m, a, r):
        shapes, w = draw(x)
        letters += shapes
        x += w + gap
    body = ['<g fill="#FFFFFF">'] + ["  " + l for l in letters] + ["</g>"]
    write("VesmarLogo", document("Calque_1", 600, 100, [], body))


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    draw_buttons()
    draw_header_row()
    draw_handle_and_knob()
    draw_panels()
    draw_logos()
