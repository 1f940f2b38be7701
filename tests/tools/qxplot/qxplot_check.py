"""qxplot on a drawing that ezdxf, an independent writer, makes: the SVG read
as XML (one path per run of the pen, the extents where the view puts them,
the layer and entity colours), the PNG's size and strokes, the PDF's page,
sizes and windows, empty pictures, and the errors of the command line.

  qxplot_check.py QXPLOT WORK_FOLDER
"""
import os
import re
import shutil
import subprocess
import sys
import xml.etree.ElementTree as ET

import ezdxf
from PIL import Image

QXPLOT, WORK = sys.argv[1], sys.argv[2]
SVG = "{http://www.w3.org/2000/svg}"
shutil.rmtree(WORK, ignore_errors=True)
os.makedirs(WORK)


def at(name):
    return os.path.join(WORK, name)


def qxplot(*args):
    r = subprocess.run([QXPLOT, *args], capture_output=True, text=True)
    return r.returncode, r.stderr


def expect(condition, what):
    if not condition:
        sys.exit("FAILED: " + what)


# --- The drawing -------------------------------------------------------------
doc = ezdxf.new("R2000")
for name, colour in [("RED", 1), ("BLUE", 5), ("YELLOW", 2), ("MAGENTA", 6), ("CYAN", 4)]:
    doc.layers.add(name, color=colour)
a = doc.blocks.new("A")
a.add_line((0, 0), (2, 0), dxfattribs={"layer": "0", "color": 0})  # BYBLOCK
a.add_circle((0, 0), 1, dxfattribs={"layer": "CYAN"})
b = doc.blocks.new("B")
b.add_blockref("A", (1, 0), dxfattribs={"xscale": 2, "yscale": 2, "rotation": 90, "color": 0})
b.add_line((0, 0), (0, 3), dxfattribs={"layer": "0"})  # BYLAYER: the reference's layer
msp = doc.modelspace()
# A frame that gives the drawing its extents, (-10, -20) to (80, 60).
msp.add_lwpolyline([(-10, -20), (80, -20), (80, 60), (-10, 60)], close=True)
msp.add_line((0, 0), (40, 0), dxfattribs={"layer": "RED"})
msp.add_circle((10, 10), 5, dxfattribs={"layer": "BLUE"})
msp.add_arc((30, 10), 5, 0, 180, dxfattribs={"layer": "RED", "color": 3})
msp.add_lwpolyline([(0, 20, 0, 0, 0.5), (10, 20), (20, 25)], format="xyseb", dxfattribs={"layer": "MAGENTA"})
msp.add_polyline2d([(25, 20), (35, 20), (35, 28)], close=True, dxfattribs={"layer": "CYAN"})
msp.add_point((5, 5), dxfattribs={"layer": "YELLOW"})
msp.add_blockref("B", (40, 30), dxfattribs={"layer": "MAGENTA", "color": 1, "rotation": 45, "xscale": 1.5})
msp.add_text("QX", dxfattribs={"layer": "YELLOW", "height": 3, "insert": (0, -10)})
doc.saveas(at("d.dxf"))

# --- SVG ---------------------------------------------------------------------
rc, err = qxplot(at("d.dxf"), at("d.svg"))
expect(rc == 0 and err == "", "qxplot d.svg: %d %s" % (rc, err))
root = ET.parse(at("d.svg")).getroot()
expect(root.tag == SVG + "svg", root.tag)
# 90 by 80: the longer side 1600 pixels, the other in proportion, both with
# margins of 32 pixels.
W, H = 1600, round(1536 * 80 / 90) + 64
expect((root.get("width"), root.get("height")) == ("%dpx" % W, "%dpx" % H), str(root.attrib))
expect(root.get("viewBox") == "0 0 %d %d" % (W, H), root.get("viewBox"))
paths = list(root.iter(SVG + "path"))


def colour(path):
    m = re.search(r"stroke:rgb\(([\d.]+)%,([\d.]+)%,([\d.]+)%\)", path.get("style"))
    return tuple(round(float(v) * 2.55) for v in m.groups())


def points(path):
    return [float(v) for v in re.findall(r"-?[\d.]+(?:e-?\d+)?", path.get("d"))]


black, red, blue, green = (0, 0, 0), (255, 0, 0), (0, 0, 255), (0, 255, 0)
magenta, cyan, yellow = (255, 0, 255), (0, 255, 255), (255, 255, 0)
# The frame (white, drawn black), the line, circle, arc, polylines and
# point; the reference: A's line (BYBLOCK through two references: red), A's
# circle (its own layer), B's line (layer 0: the reference's layer); the
# text, one path per stroke of its font.
expected = [black, red, blue, green, magenta, cyan, yellow, red, cyan, magenta]
got = [colour(p) for p in paths]
expect(got[:10] == expected, "colours %s" % got[:10])
expect(len(paths) > 11 and set(got[10:]) == {yellow}, "the text's strokes: %s" % got[10:])

# The extents where the view puts them: scale and centre from the frame.
scale = min(1536 / 90, (H - 64) / 80)


def view(x, y):
    return (W / 2 + scale * (x - 35), H / 2 - scale * (y - 20))


frame = points(paths[0])[:8]
corners = [c for xy in [(-10, -20), (80, -20), (80, 60), (-10, 60)] for c in view(*xy)]
expect(all(abs(p - q) < 1e-3 for p, q in zip(frame, corners)), "frame %s, not %s" % (frame, corners))
line = points(paths[1])
expect(all(abs(p - q) < 1e-3 for p, q in zip(line, view(0, 0) + view(40, 0))), "line %s" % line)
text = [v for p in paths[10:] for v in points(p)]
tx, ty = text[0::2], text[1::2]
lo, hi = view(0, -11), view(6, -7)  # Q descends below the baseline
expect(min(tx) >= lo[0] - 1 and max(tx) <= hi[0] and min(ty) >= hi[1] - 1 and max(ty) <= lo[1] + 1,
       "the text lies at its insertion point")

# --- PNG and PDF ---------------------------------------------------------------
rc, err = qxplot(at("d.dxf"), at("d.png"))
expect(rc == 0, err)
png = Image.open(at("d.png")).convert("RGB")
expect(png.size == (W, H), "png size %s" % (png.size,))
x, y = view(20, 0)
near = [png.getpixel((round(x) + dx, round(y) + dy)) for dx in (-1, 0, 1) for dy in (-1, 0, 1)]
expect(any(p[0] == 255 and p[1] < 160 and p[1] == p[2] for p in near), "red line pixels %s" % near)
expect(png.getpixel(tuple(round(v) for v in view(10, 10))) == (255, 255, 255), "inside the circle")
rc, err = qxplot(at("d.dxf"), at("d.pdf"))
pdf = open(at("d.pdf"), "rb").read()
expect(rc == 0 and pdf.startswith(b"%PDF-") and b"/MediaBox [ 0 0 %d %d ]" % (W, H) in pdf, "pdf page")

# --- Sizes, windows, empty pictures ---------------------------------------------
rc, err = qxplot(at("d.dxf"), at("small.svg"), "--size", "400,300")
small = ET.parse(at("small.svg")).getroot()
expect(rc == 0 and (small.get("width"), small.get("height")) == ("400px", "300px"), "--size")
rc, err = qxplot(at("d.dxf"), at("part.svg"), "--window", "-1,-1,20,2")
part = [points(p) for p in ET.parse(at("part.svg")).getroot().iter(SVG + "path")]
expect(rc == 0 and len(part) >= 1, "a window on the line")
rc, err = qxplot(at("d.dxf"), at("away.svg"), "--window", "1000,1000,1100,1050")
away = list(ET.parse(at("away.svg")).getroot().iter(SVG + "path"))
expect(rc == 0 and away == [] and "is empty: nothing of the drawing lies in the window" in err, err)
ezdxf.new("R2000").saveas(at("empty.dxf"))
rc, err = qxplot(at("empty.dxf"), at("empty.png"))
expect(rc == 0 and "empty.png is empty: the drawing has nothing to draw" in err, err)
expect(Image.open(at("empty.png")).size == (800, 600), "the empty picture's size")

# --- Errors ----------------------------------------------------------------------
os.makedirs(at("taken.svg"))
rc, err = qxplot(at("d.dxf"), at("taken.svg"))
expect(rc == 1 and at("taken.svg") in err and os.path.isdir(at("taken.svg")), "a folder in the way: " + err)
rc, err = qxplot(at("d.dxf"), at("missing/x.png"))
expect(rc == 1 and "cannot write " + at("missing/x.png") in err, err)
open(at("bad.dxf"), "w").write("not a drawing\n")
rc, err = qxplot(at("bad.dxf"), at("bad.png"))
expect(rc == 1 and at("bad.dxf") in err and not os.path.exists(at("bad.png")), err)
for args in [[], [at("d.dxf")], [at("d.dxf"), at("x.png"), "--size", "0,5"],
             [at("d.dxf"), at("x.png"), "--size", "5"], [at("d.dxf"), at("x.png"), "--window", "1,1,1,5"],
             [at("d.dxf"), at("x.gif")], [at("d.dxf"), at("x.png"), "--frobnicate"]]:
    rc, err = qxplot(*args)
    expect(rc == 2 and err, "bad command line %s: %d" % (args, rc))
leftover = sorted(f for f in os.listdir(WORK) if f.startswith("."))
expect(leftover == [], "temporary files left: %s" % leftover)
print("qxplot: %d paths checked" % len(paths))
