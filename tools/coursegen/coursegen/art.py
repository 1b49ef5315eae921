"""Pictures made with ImageMagick: lesson pictures, switch and tab bitmaps, window backgrounds and the
phonetic chart. Everything is drawn from primitives; no outside artwork is used."""

from __future__ import annotations

import math
import subprocess
from pathlib import Path

FONT = "DejaVu-Sans"
FONT_BOLD = "DejaVu-Sans-Bold"
FONT_CJK = "WenQuanYi-Micro-Hei"

# PNG files carry no time stamps, so that a regeneration gives the same bytes.
PNG_OPTS = ["-strip", "-define", "png:exclude-chunks=date,time"]


def convert(args: list[str], out: Path, fmt: str = "") -> None:
    """Runs convert with args, writing out (fmt: an output format prefix such as "BMP3")."""
    out.parent.mkdir(parents=True, exist_ok=True)
    target = f"{fmt}:{out}" if fmt else str(out)
    subprocess.run(["convert", *args, target], check=True, capture_output=True)


# --- Lesson pictures --------------------------------------------------------------------------------

W, H = 240, 150
SKIN = "#f2c9a0"


def person(x: int, y: int, shirt: str, hair: str, skirt: bool = False, scale: float = 1.0,
           wave: bool = False) -> list[str]:
    """A simple figure standing with its feet at (x, y)."""
    s = scale
    head_r = 11 * s
    body_top = y - 62 * s
    cmds = [
        f"stroke #5a4632 stroke-width {max(1, round(3 * s))} line {x - 6 * s},{y - 22 * s} {x - 7 * s},{y} "
        f"line {x + 6 * s},{y - 22 * s} {x + 7 * s},{y}",
        f"stroke none fill {shirt} roundrectangle {x - 14 * s},{body_top} {x + 14 * s},{y - 20 * s} 6,6",
    ]
    if skirt:
        cmds.append(f"fill {shirt} polygon {x - 14 * s},{y - 34 * s} {x + 14 * s},{y - 34 * s} "
                    f"{x + 19 * s},{y - 16 * s} {x - 19 * s},{y - 16 * s}")
    arm_end = f"{x + 26 * s},{body_top - 10 * s}" if wave else f"{x + 20 * s},{y - 30 * s}"
    cmds += [
        f"stroke {SKIN} stroke-width {max(1, round(4 * s))} line {x - 13 * s},{body_top + 6 * s} "
        f"{x - 20 * s},{y - 30 * s} line {x + 13 * s},{body_top + 6 * s} {arm_end}",
        f"stroke none fill {SKIN} circle {x},{body_top - head_r} {x + head_r},{body_top - head_r}",
        f"fill {hair} ellipse {x},{body_top - head_r - 5 * s} {head_r + 1},{7 * s} 180,360",
        f"fill #3b3b3b circle {x - 4 * s},{body_top - head_r} {x - 3 * s},{body_top - head_r} "
        f"circle {x + 4 * s},{body_top - head_r} {x + 5 * s},{body_top - head_r}",
        f"stroke #b0654a stroke-width 1 fill none arc {x - 4 * s},{body_top - head_r} {x + 4 * s},"
        f"{body_top - head_r + 7 * s} 20,160",
        "stroke none",
    ]
    return cmds


def sky_and_ground(sky_top: str, sky_bottom: str, ground: str, horizon: int = 112) -> list[str]:
    return ["-size", f"{W}x{H}", f"gradient:{sky_top}-{sky_bottom}",
            "-draw", f"fill {ground} rectangle 0,{horizon} {W},{H}"]


def indoor(wall: str, floor: str, horizon: int = 110) -> list[str]:
    return ["-size", f"{W}x{H}", f"xc:{wall}", "-draw", f"fill {floor} rectangle 0,{horizon} {W},{H}",
            "-draw", f"fill #00000018 rectangle 0,{horizon} {W},{horizon + 3}"]


def _draw(cmds: list[str]) -> list[str]:
    out = []
    for c in cmds:
        out += ["-draw", c]
    return out


def scene(name: str) -> list[str]:
    if name == "school-gate":
        base = sky_and_ground("#bfe3ff", "#eef8ff", "#9ccf7a")
        cmds = [
            "fill #e9d8b4 rectangle 120,40 232,112",
            "fill #c0533e polygon 114,42 176,14 238,42",
            *[f"fill #7fb3d9 rectangle {x},{y} {x + 14},{y + 14}" for x in (132, 156, 196, 218 - 4)
              for y in (54, 80)],
            "fill #8a5a3c rectangle 176,84 192,112",
            "fill #ffffff circle 176,30 183,30", "stroke #555555 line 176,30 176,25 line 176,30 180,31",
            "fill #9a9a9a rectangle 104,60 112,114 rectangle 236,60 240,114",
            *person(38, 134, "#4f7fc4", "#4a3426"),
            *person(80, 134, "#d9534f", "#2c1e12", skirt=True, wave=True),
        ]
        return base + _draw(cmds)
    if name == "bag":
        base = indoor("#fbf3e4", "#d9b98b")
        cmds = [
            "fill #8f6a47 rectangle 30,96 210,104 rectangle 40,104 48,138 rectangle 192,104 200,138",
            "stroke #2f5f8f stroke-width 5 fill none arc 88,22 152,78 180,360",
            "stroke none fill #3d7ab8 roundrectangle 78,44 162,98 12,12",
            "fill #2f5f8f roundrectangle 78,44 162,70 12,12",
            "fill #f3c34a roundrectangle 112,62 128,74 3,3",
            "fill #ffffff roundrectangle 140,78 156,92 2,2",
        ]
        return base + _draw(cmds)
    if name == "bakery":
        base = sky_and_ground("#d6ecff", "#f4fbff", "#c9c3b8", horizon=122)
        stripes = [f"fill {'#e05a47' if i % 2 == 0 else '#ffffff'} polygon {20 + i * 25},30 {45 + i * 25},30 "
                   f"{45 + i * 25},46 {20 + i * 25},46" for i in range(8)]
        cmds = [
            "fill #f5e1c0 rectangle 14,20 226,122",
            *stripes,
            "fill #fffaf0 roundrectangle 84,6 156,24 4,4",
            "fill #7fb3d9 rectangle 28,56 118,104", "fill #a07040 rectangle 28,96 118,104",
            "fill #d79b55 ellipse 50,90 14,7 0,360 ellipse 80,90 14,7 0,360 ellipse 104,88 9,9 0,360",
            "fill #8a5a3c rectangle 148,56 196,122", "fill #f3c34a circle 188,92 190,92",
        ]
        return base + _draw(cmds) + ["-font", FONT_BOLD, "-pointsize", "11", "-fill", "#8a3b2e",
                                     "-annotate", "+96+20", "BAKERY"]
    if name == "cakes":
        base = indoor("#fdf0f3", "#c48a5a", horizon=104)
        cmds = ["fill #e8d7c8 rectangle 0,96 240,106"]
        for i, x in enumerate((40, 92, 144, 196)):
            cream = ("#fff4f7", "#ffe08a", "#d9f2d9", "#f6d2f0")[i]
            cmds += [
                f"fill #b8764a polygon {x - 17},70 {x + 17},70 {x + 12},96 {x - 12},96",
                f"fill {cream} ellipse {x},66 19,12 0,360",
                f"fill #d8383b circle {x},52 {x + 5},52",
            ]
        return base + _draw(cmds)
    if name == "bread-bag":
        base = indoor("#f4f7ea", "#b98f62")
        cmds = [
            "fill #d9a45f ellipse 118,40 16,34 0,360 ellipse 140,44 14,30 0,360",
            "fill #c59a6a polygon 90,56 170,56 176,124 84,124",
            "fill #b38656 polygon 90,56 170,56 166,66 94,66",
            "fill #f3d36b circle 196,112 206,112 circle 212,118 221,118",
            *person(44, 136, "#7bb36b", "#2c1e12", skirt=True, scale=0.85, wave=True),
        ]
        return base + _draw(cmds)
    if name == "houses":
        base = sky_and_ground("#bfe3ff", "#f0f9ff", "#9ccf7a", horizon=104)
        cmds = [
            "fill #f3e2c7 rectangle 16,50 100,104", "fill #b5523b polygon 8,52 58,18 108,52",
            "fill #7fb3d9 rectangle 28,62 46,78", "fill #8a5a3c rectangle 66,72 84,104",
            "fill #dbe8c8 rectangle 140,54 224,104", "fill #3f6f9e polygon 132,56 182,22 232,56",
            "fill #7fb3d9 rectangle 194,66 212,82", "fill #8a5a3c rectangle 152,74 170,104",
            *[f"fill #ffffff rectangle {x},92 {x + 4},110" for x in range(104, 136, 8)],
            "fill #ffffff rectangle 104,96 134,99",
            *person(96, 142, "#e59a3a", "#3a2a1a", wave=True),
            *person(150, 142, "#d9534f", "#2c1e12", skirt=True),
        ]
        return base + _draw(cmds)
    if name == "friends":
        base = sky_and_ground("#ffe9c7", "#fff8ec", "#a9d68a")
        cmds = [
            "fill #7cb66a circle 206,70 232,70", "fill #8a5a3c rectangle 202,86 210,112",
            *person(62, 136, "#d9534f", "#2c1e12", skirt=True),
            *person(112, 136, "#e59a3a", "#3a2a1a", wave=True),
            *person(160, 136, "#9b6bc4", "#5a3b1e", skirt=True, scale=0.9),
        ]
        return base + _draw(cmds)
    if name == "bedroom":
        base = indoor("#eaf2fb", "#c7a27a")
        cmds = [
            "fill #bfe3ff rectangle 24,20 76,62", "stroke #ffffff stroke-width 3 line 50,20 50,62 "
            "line 24,41 76,41",
            "fill #9a6b45 rectangle 120,70 214,78 rectangle 126,78 134,118 rectangle 200,78 208,118",
            "fill #f3c34a polygon 186,48 202,48 206,60 182,60", "fill #555555 rectangle 193,60 195,70",
            "fill #e8e8e8 rectangle 140,58 170,70",
            *person(70, 138, "#4f7fc4", "#4a3426"),
        ]
        return base + _draw(cmds) + ["-font", FONT_BOLD, "-pointsize", "26", "-fill", "#4f7fc4",
                                     "-annotate", "+86+56", "?"]
    if name == "sofa":
        base = indoor("#f6efe6", "#b98f62", horizon=112)
        cmds = [
            "fill #6f8fbf roundrectangle 40,50 200,88 10,10",
            "fill #5c7aa8 roundrectangle 30,70 210,110 8,8",
            "fill #4a6690 rectangle 44,110 52,120 rectangle 188,110 196,120",
            "fill #222222 roundrectangle 104,114 128,122 2,2", "fill #7fd0ff rectangle 107,116 125,120",
            "stroke #f39c34 stroke-width 2 fill none arc 96,104 136,132 200,250 arc 96,104 136,132 290,340",
            "stroke none fill #3b3b3b ellipse 168,132 14,9 0,360", "fill #3b3b3b circle 180,120 187,120",
            "fill #3b3b3b polygon 176,114 178,106 182,114 polygon 182,114 186,106 188,116",
            "stroke #3b3b3b stroke-width 3 fill none arc 140,118 160,142 90,200",
        ]
        return base + _draw(cmds)
    raise ValueError(f"no drawing for the scene {name!r}")


def lesson_picture(name: str, out: Path) -> None:
    convert([*scene(name), "-bordercolor", "#8c9aab", "-border", "1", "+dither", "-colors", "48"], out)


# --- Switch and tab bitmaps -------------------------------------------------------------------------

def check_box(size: int, ticked: bool, out: Path) -> None:
    s = size - 1
    cmds = [f"fill #ffffff stroke #6f8fb3 stroke-width 1 roundrectangle 1,1 {s - 1},{s - 1} 3,3"]
    if ticked:
        w = max(2, size // 7)
        cmds.append(f"fill none stroke #2e7d32 stroke-width {w} polyline {size * 0.25:.1f},{size * 0.52:.1f} "
                    f"{size * 0.43:.1f},{size * 0.70:.1f} {size * 0.76:.1f},{size * 0.30:.1f}")
    convert(["-size", f"{size}x{size}", "xc:#e0e0e0", *_draw(cmds), "-type", "TrueColor"], out, "BMP3")


def tab(selected: bool, out: Path) -> None:
    w, h = 73, 27
    fill = "#ffffff" if selected else "#dfe6ee"
    edge = "#30507a" if selected else "#9aaabb"
    cmds = [f"fill {fill} stroke {edge} stroke-width 1 roundrectangle 0,0 {w - 1},{h + 8} 6,6"]
    if selected:
        cmds.append(f"fill #4f7fc4 stroke none rectangle 3,1 {w - 4},3")
    convert(["-size", f"{w}x{h}", "xc:#808080", *_draw(cmds), "-type", "TrueColor"], out, "BMP3")


# --- Button pictures ---------------------------------------------------------------------------------

def button_icon(kind: str, size: int, out: Path) -> None:
    """A small flat picture for a borderless window's buttons: close, minimise, help, a user figure, the
    settings menu (a cog) or the A-B repeat (a loop)."""
    s = size - 1
    m = max(3, size // 4)
    cmds = [f"fill #dfe8f2 stroke #7f98b3 stroke-width 1 roundrectangle 0,0 {s},{s} 3,3"]
    if kind == "close":
        cmds.append(f"fill none stroke #8a2a2a stroke-width 2 line {m},{m} {s - m},{s - m}")
        cmds.append(f"fill none stroke #8a2a2a stroke-width 2 line {s - m},{m} {m},{s - m}")
    elif kind == "minimize":
        cmds.append(f"fill #30507a stroke none rectangle {m},{s - m - 1} {s - m},{s - m + 1}")
    elif kind == "help":
        cmds.append(f"fill #30507a stroke none font {FONT_BOLD} font-size {size - 4} "
                    f"gravity center text 0,0 '?'")
    elif kind == "user":
        c = size / 2
        cmds.append(f"fill #4f7fc4 stroke none circle {c:.1f},{size * 0.36:.1f} {c:.1f},{size * 0.16:.1f}")
        cmds.append(f"fill #4f7fc4 stroke none ellipse {c:.1f},{size * 0.92:.1f} {size * 0.34:.1f},"
                    f"{size * 0.3:.1f} 180,360")
    elif kind == "settings":
        # A cog: eight teeth round a ring.
        c = s / 2
        teeth = []
        for k in range(8):
            a = math.radians(k * 45)
            ux, uy = math.cos(a), math.sin(a)
            vx, vy = -uy, ux
            r0, r1, half = size * 0.24, size * 0.40, size * 0.085
            pts = [(c + ux * r0 + vx * half, c + uy * r0 + vy * half),
                   (c + ux * r1 + vx * half, c + uy * r1 + vy * half),
                   (c + ux * r1 - vx * half, c + uy * r1 - vy * half),
                   (c + ux * r0 - vx * half, c + uy * r0 - vy * half)]
            teeth.append("polygon " + " ".join(f"{x:.2f},{y:.2f}" for x, y in pts))
        cmds.append("fill #30507a stroke none " + " ".join(teeth))
        cmds.append(f"fill #30507a stroke none circle {c:.2f},{c:.2f} {c + size * 0.29:.2f},{c:.2f}")
        cmds.append(f"fill #dfe8f2 stroke none circle {c:.2f},{c:.2f} {c + size * 0.12:.2f},{c:.2f}")
    elif kind == "repeat":
        # Two arrows chasing each other round a loop: play a stretch again and again.
        c = s / 2
        r = size * 0.28
        w = max(2, round(size / 12))
        head = size * 0.13
        cmds.append(f"fill none stroke #30507a stroke-width {w} arc {c - r:.1f},{c - r:.1f} {c + r:.1f},"
                    f"{c + r:.1f} 200,340")
        cmds.append(f"fill none stroke #30507a stroke-width {w} arc {c - r:.1f},{c - r:.1f} {c + r:.1f},"
                    f"{c + r:.1f} 20,160")
        for a, sign in ((340, 1), (160, 1)):
            t = math.radians(a)
            x, y = c + r * math.cos(t), c + r * math.sin(t)
            # the tangent in the arc's direction (increasing angle)
            tx, ty = -math.sin(t), math.cos(t)
            nx, ny = math.cos(t), math.sin(t)
            tip = (x + tx * head, y + ty * head)
            b1 = (x + nx * head * 0.9, y + ny * head * 0.9)
            b2 = (x - nx * head * 0.9, y - ny * head * 0.9)
            cmds.append("fill #30507a stroke none polygon " +
                        " ".join(f"{px:.2f},{py:.2f}" for px, py in (tip, b1, b2)))
    else:
        raise ValueError(kind)
    convert(["-size", f"{size}x{size}", "xc:none", *_draw(cmds), *PNG_OPTS], out)


# The number icon stands 6 pixels into the page's number column, which is 41 pixels wide (at any dpi): of
# its 38 columns the last 3 lie past the column's edge, under the sentence's first letter. A sentence
# that has no blank before its first word starts right at that edge: the badge ends a blank's width
# (about 5 pixels of the page's English font) and more before it.
NUMBER_ICON_OVERHANG = 3
NUMBER_ICON_GAP = 7


def page_icon(kind: str, w: int, h: int, out: Path) -> None:
    """The page's pictures: "number", the badge that plays its sentence (a play triangle); "note", the
    sheet that opens a sentence's note; "thumb" and "track", the scroll bar's thumb and its track; "up" and
    "down", its step buttons."""
    if kind == "number":
        # The icon reaches past the right edge of the page's number column, where the sentence begins: the
        # badge keeps to the columns left of that edge, with a gap, and the rest stays transparent.
        bw = w - NUMBER_ICON_OVERHANG - NUMBER_ICON_GAP
        c = bw // 2
        cmds = [f"fill #dfe8f2 stroke #7f98b3 stroke-width 1 roundrectangle 0,0 {bw - 1},{h - 1} 6,6",
                f"fill #30507a stroke none polygon {c - 4},{h // 2 - 5} {c - 4},{h // 2 + 5} "
                f"{c + 5},{h // 2}"]
        # Cut at the badge's edge (its outline's anti-aliasing reaches a column further) and widened again
        # with clear columns.
        convert(["-size", f"{w}x{h}", "xc:none", *_draw(cmds), "-crop", f"{bw}x{h}+0+0", "+repage",
                 "-background", "none", "-extent", f"{w}x{h}", *PNG_OPTS], out)
        return
    elif kind == "note":
        x0, x1 = w // 2 - 7, w // 2 + 7
        cmds = [f"fill #fff6c8 stroke #b09a4a stroke-width 1 rectangle {x0},1 {x1},{h - 2}"]
        for y in range(5, h - 4, 4):
            cmds.append(f"fill none stroke #b09a4a stroke-width 1 line {x0 + 3},{y} {x1 - 3},{y}")
    elif kind == "thumb":
        cmds = [f"fill #b9cde2 stroke #7f98b3 stroke-width 1 roundrectangle 1,0 {w - 2},{h - 1} 4,4"]
        for y in (h // 2 - 3, h // 2, h // 2 + 3):
            cmds.append(f"fill none stroke #7f98b3 stroke-width 1 line 5,{y} {w - 6},{y}")
    elif kind == "track":
        # Only the left edge is drawn: the track is shown stretched to two widths, one a pixel wider than
        # the other and cut at the viewport's edge, and a right edge would jump where they meet.
        cmds = [f"fill #eef3f8 stroke none rectangle 0,0 {w - 1},{h - 1}",
                f"fill none stroke #c3d0de stroke-width 1 line 0,0 0,{h - 1}"]
    elif kind in ("up", "down"):
        # The scroll bar's step buttons: a face like the thumb's with an arrow that points its way.
        cmds = [f"fill #dfe8f2 stroke #7f98b3 stroke-width 1 roundrectangle 0,0 {w - 1},{h - 1} 3,3"]
        cx, cy = (w - 1) / 2, (h - 1) / 2
        tip, base = (cy - 3, cy + 2) if kind == "up" else (cy + 3, cy - 2)
        cmds.append(f"fill #30507a stroke none polygon {cx - 4:.1f},{base:.1f} {cx + 4:.1f},{base:.1f} "
                    f"{cx:.1f},{tip:.1f}")
    else:
        raise ValueError(kind)
    convert(["-size", f"{w}x{h}", "xc:none", *_draw(cmds), *PNG_OPTS], out)


# --- Window backgrounds -----------------------------------------------------------------------------

# The house look of the borderless windows: a soft title band with a rule under it, a pale body and a thin
# outline; panels group what belongs together.
TITLE_BAND = 34
TITLE_TOP, TITLE_BOTTOM, TITLE_RULE = "#d3e1ef", "#c4d5e7", "#b9cde2"
OUTLINE = "#8ea6bf"
# Panel styles (fill, edge, corner radius): "card" a light sheet; "well" a tinted ground on which light-grey
# marks read (the cover over a hidden Chinese line); "dark" the ground of white texts; "sheet" the white
# ground of a sentence whose word labels, blanks and left margin strip are white themselves, so that none of
# them shows as a patch of its own.
PANEL_STYLES = {
    "card": ("#f8fafc", "#c3d0de", 8),
    "well": ("#a9bcd2", "#8ea6bf", 8),
    "dark": ("#3a5578", "#2c4360", 10),
    "sheet": ("#ffffff", "#9fb2c6", 8),
}


def _panels(panels) -> list[str]:
    cmds = []
    for x0, y0, x1, y1, style in panels:
        fill, edge, r = PANEL_STYLES[style]
        if edge is None:
            cmds.append(f"fill {fill} stroke none rectangle {x0},{y0} {x1},{y1}")
        else:
            cmds.append(f"fill {fill} stroke {edge} stroke-width 1 roundrectangle {x0},{y0} {x1},{y1} {r},{r}")
    return cmds


def _white_grounds(panels) -> list[str]:
    """The white panels' insides drawn again after the colours are reduced, without anti-aliasing, so that
    they are exactly the white of the window's own white controls that lie on them."""
    cmds = []
    for x0, y0, x1, y1, style in panels:
        fill, edge, r = PANEL_STYLES[style]
        if fill != "#ffffff":
            continue
        if edge is None:  # exactly the pixels x0..x1, y0..y1
            cmds.append(f"fill {fill} stroke none rectangle {x0},{y0} {x1},{y1}")
        else:
            cmds.append(f"fill {fill} stroke none roundrectangle {x0 + 1},{y0 + 1} {x1 - 1},{y1 - 1} {r - 1},{r - 1}")
    return cmds


def window_background(w: int, h: int, out: Path, title_band: int = TITLE_BAND, panels=()) -> None:
    """A light skin: the title band, a pale body, and panels (x0, y0, x1, y1, style) in pixels."""
    cmds = [f"fill {TITLE_RULE} rectangle 0,{title_band} {w},{title_band + 1}",
            f"fill none stroke {OUTLINE} stroke-width 1 rectangle 0,0 {w - 1},{h - 1}", *_panels(panels)]
    convert(["-size", f"{w}x{h}", "gradient:#eef3f8-#dbe4ee",
             "(", "-size", f"{w}x{title_band}", f"gradient:{TITLE_TOP}-{TITLE_BOTTOM}", ")",
             "-geometry", "+0+0", "-composite", *_draw(cmds), "+dither", "-colors", "64",
             "+antialias", *_draw(_white_grounds(panels)), *PNG_OPTS], out)


def panel_background(w: int, h: int, out: Path) -> None:
    convert(["-size", f"{w}x{h}", "gradient:#f4f7fb-#e3eaf2",
             "-draw", f"fill none stroke #9fb2c6 stroke-width 1 rectangle 0,0 {w - 1},{h - 1}",
             "+dither", "-colors", "32", *PNG_OPTS], out)


def cover_panel(w: int, h: int, out: Path) -> None:
    """The sheet laid over a hidden Chinese line: the well's tint, so that light-grey marks on it read."""
    fill, edge, _ = PANEL_STYLES["well"]
    convert(["-size", f"{w}x{h}", f"xc:{fill}",
             "-draw", f"fill none stroke {edge} stroke-width 1 rectangle 0,0 {w - 1},{h - 1}", *PNG_OPTS], out)


# --- The page windows' frame -------------------------------------------------------------------------

# The full-text and translation windows cover the screen when maximised: the skin then shows only at its
# size in the top-left corner, and pieces of the frame are repeated along the edges and set in the corners
# (each piece keeps its picture's size). Every piece is therefore cut from one frame drawn for a large
# window: the title band runs the whole width, each side keeps the same look all the way down, and a
# piece shows the same pixels wherever it lands, whichever piece lies over another.
FRAME_BODY = "#e3eaf2"


def page_frame(w: int, h: int) -> list[str]:
    """convert arguments that draw the frame of a page window w x h pixels."""
    return ["-size", f"{w}x{h}", f"xc:{FRAME_BODY}",
            "(", "-size", f"{w}x{TITLE_BAND}", f"gradient:{TITLE_TOP}-{TITLE_BOTTOM}", ")",
            "-geometry", "+0+0", "-composite",
            "-draw", f"fill {TITLE_RULE} rectangle 0,{TITLE_BAND} {w - 1},{TITLE_BAND}",
            "-draw", f"fill none stroke {OUTLINE} stroke-width 1 rectangle 0,0 {w - 1},{h - 1}"]


# The frame pieces of a page window by control: the edge or corner they sit on and their size in pixels.
# The two lower corners reach higher than the edges' last pieces can leave a gap (the last piece down a
# side is pulled to a fixed distance from the bottom, up to 23 pixels below the one before it).
FRAME_PIECES = {
    "Image6": ("top", 41, 130),
    "Image7": ("left", 42, 111),
    "Image9": ("bottom", 140, 70),
    "Image10": ("right", 48, 175),
    "Image11": ("bottom-left", 88, 168),
    "Image12": ("bottom-right", 85, 232),
    "Image13": ("top-right", 67, 153),
}


def page_window_skin(name: str, w: int, h: int, folder: Path) -> None:
    """<name>.png, the skin w x h, and <name>.<control>.png, the frame pieces, into folder."""
    convert([*page_frame(w, h), *PNG_OPTS], folder / f"{name}.png")
    big_w, big_h = 1600, 1200
    for control, (edge, pw, ph) in FRAME_PIECES.items():
        # The right side's pieces are cut one column short of the outline: the top edge's pieces lie over
        # the right side's first ones and show no outline there, so the right side has none at all.
        x = {"left": 0, "bottom-left": 0, "right": big_w - 1 - pw, "bottom-right": big_w - 1 - pw,
             "top-right": big_w - 1 - pw}.get(edge, big_w // 2)
        y = {"top": 0, "top-right": 0, "left": big_h // 2, "right": big_h // 2}.get(edge, big_h - ph)
        convert([*page_frame(big_w, big_h), "-crop", f"{pw}x{ph}+{x}+{y}", "+repage", *PNG_OPTS],
                folder / f"{name}.{control}.png")


# --- Phonetic chart ---------------------------------------------------------------------------------

# The chart's cells: (row label, top in twips, [(left in twips, symbol), ...]); cells 41-48 are wider.
CHART_ROWS = [
    ("清辅音", 1005, [(2805, "p"), (3405, "t"), (3990, "k"), (4590, "f"), (5205, "θ"), (5805, "s"),
                   (6405, "ʃ"), (7035, "h")]),
    ("", 1560, [(2790, "tʃ"), (3405, "ts"), (3975, "tr")]),
    ("浊辅音", 2190, [(2805, "b"), (3390, "d"), (3990, "ɡ"), (4590, "v"), (5205, "ð"), (5805, "z"),
                   (6405, "ʒ"), (7035, "r")]),
    ("", 2775, [(2790, "dʒ"), (3375, "dz"), (3975, "dr")]),
    ("其他辅音", 3330, [(2790, "j"), (3375, "w"), (3975, "m"), (4590, "n"), (5190, "ŋ"), (5790, "l")]),
    ("长元音", 4185, [(2790, "iː"), (3390, "ɜː"), (4005, "ɑː"), (4620, "ɔː"), (5205, "uː")]),
    ("短元音", 4845, [(2790, "ɪ"), (3392, "e"), (3994, "æ"), (4610, "ə"), (5198, "ʌ"), (5800, "ɒ"),
                   (6405, "ʊ")]),
    ("双元音", 5460, [(2790, "eɪ"), (3390, "aɪ"), (3990, "ɔɪ"), (4590, "əʊ"), (5205, "aʊ"), (5805, "ɪə"),
                   (6405, "eə"), (7005, "ʊə")]),
]


def phonetic_chart(out: Path) -> None:
    w, h = 8085 // 15, 6690 // 15
    args = ["-size", f"{w}x{h}", "gradient:#fbfcfe-#eef2f7", "-gravity", "NorthWest"]
    draws = []
    texts = []
    for label, top, cells in CHART_ROWS:
        y = top // 15
        if label:
            texts += ["-font", FONT_CJK, "-pointsize", "14", "-fill", "#30507a", "-annotate",
                      f"+60+{y + 8}", label]
        for left, symbol in cells:
            x = left // 15
            cw = 39 if top == 5460 else 38
            draws.append(f"fill #ffffff stroke #9fb2c6 stroke-width 1 roundrectangle {x + 1},{y + 1} "
                         f"{x + cw - 2},{y + 33} 5,5")
            texts += ["-font", FONT, "-pointsize", "17", "-fill", "#1f2f44", "-annotate", f"+{x + cw // 2 - 6 * len(symbol)}+{y + 7}", symbol]
    texts += ["-font", FONT_CJK, "-pointsize", "18", "-fill", "#1f2f44", "-annotate", "+60+10",
              "英语国际音标", "-pointsize", "12", "-fill", "#5a6b80", "-annotate", "+60+38",
              "点击音标，听它的发音"]
    convert([*args, *_draw(draws), *texts, "+dither", "-colors", "64", *PNG_OPTS], out)
