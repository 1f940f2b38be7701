"""Tesseract, an independent reader, reads the tour's Arabic in its picture.

  tour_ocr_check.py QXCAD QXPLOT QXCONV DEMO_SCRIPT PRODUCT_FOLDER WORK_FOLDER

The tour runs in a fresh folder, with a copy of the product's dictionary
there for the term it teaches; each of its Arabic texts is drawn alone
(a window about its line) as qxplot draws it; the outlines of the outline
font are filled as a printed page would show them (even-odd: the holes of
letters stay open) and tesseract reads the line with its Arabic model.

What it reads reliably are the words of the lines typed with DTEXT and of
the plan's title that QXDICT writes: they are checked.  It does not read
the Arabic-Indic digits reliably (a five comes back as a Latin zero), and
it mistakes a final yeh for an alef maksura, so those are left out.  A mirrored picture of a line
must not read as the line: the reading depends on the letters being joined
and in their order.
Exit status 77 (skipped) when tesseract or its Arabic model is missing.
"""
import os
import shutil
import subprocess
import sys
from collections import deque

import ezdxf
from PIL import Image, ImageOps

QXCAD, QXPLOT, QXCONV, SCRIPT, PRODUCT, WORK = (os.path.abspath(a) for a in sys.argv[1:7])
# The words each line must read as, by the line as typed.
EXPECTED = {"مكتب رقم 15": ["مكتب", "رقم"], "الطابق 4 من": ["الطابق", "من"], "شكرا": ["شكرا"],
            "مسقط الطابق الأرضي": ["مسقط", "الطابق", "الأرضي"]}

if not shutil.which("tesseract"):
    sys.exit(77)
langs = subprocess.run(["tesseract", "--list-langs"], capture_output=True, text=True).stdout.split()
if "ara" not in langs:
    sys.exit(77)

shutil.rmtree(WORK, ignore_errors=True)
os.makedirs(os.path.join(WORK, "out"))
for name in ("QXDICT.DBF", "QXDICT.CDX"):
    shutil.copy(os.path.join(PRODUCT, name), WORK)
subprocess.run([QXCAD, "--script", SCRIPT], cwd=WORK, check=True, capture_output=True)
drawing = os.path.join(WORK, "out", "demo.dxf")


def windows_text(drawing_text):
    r = subprocess.run([QXCONV, "to-windows", "--utf8"], input=drawing_text.encode("cp1256") + b"\n",
                       capture_output=True, check=True)
    return r.stdout.decode("utf-8").rstrip("\n")


def filled(image):
    """The picture's outlines filled: a white region enclosed by an odd
    number of outlines is inside a letter."""
    w, h = image.size
    ink = [1 if v < 200 else 0 for v in image.convert("L").getdata()]
    label = [-1] * (w * h)
    regions = 0
    for start in range(w * h):
        if ink[start] or label[start] >= 0:
            continue
        label[start] = regions
        todo = [start]
        while todo:
            p = todo.pop()
            x = p % w
            for q in (p - 1 if x > 0 else -1, p + 1 if x < w - 1 else -1, p - w, p + w):
                if 0 <= q < w * h and not ink[q] and label[q] < 0:
                    label[q] = regions
                    todo.append(q)
        regions += 1
    # Regions meet across an outline a few pixels thick.
    near = [set() for _ in range(regions)]
    for p in range(w * h):
        if not ink[p]:
            continue
        x, y = p % w, p // w
        seen = {label[yy * w + xx] for yy in range(max(0, y - 2), min(h, y + 3))
                for xx in range(max(0, x - 2), min(w, x + 3))} - {-1}
        for r in seen:
            near[r] |= seen
    depth = [-1] * regions
    depth[label[0]] = 0
    queue = deque([label[0]])
    while queue:
        r = queue.popleft()
        for s in near[r]:
            if depth[s] < 0:
                depth[s] = depth[r] + 1
                queue.append(s)
    out = bytes(0 if ink[p] or depth[label[p]] % 2 else 255 for p in range(w * h))
    return Image.frombytes("L", (w, h), out)


def read(image, name):
    path = os.path.join(WORK, name)
    image.save(path)
    r = subprocess.run(["tesseract", path, "-", "-l", "ara", "--psm", "7"], capture_output=True, text=True)
    return r.stdout.strip()


checked = 0
for i, t in enumerate(e for e in ezdxf.readfile(drawing).modelspace() if e.dxftype() == "TEXT"):
    typed = windows_text(t.dxf.text)
    if typed not in EXPECTED:
        continue
    x, y, h = t.dxf.insert[0], t.dxf.insert[1], t.dxf.height
    # The line alone: Arabic runs leftwards from the start point; the lines
    # above and below are 5/3 of the height away.
    picture = os.path.join(WORK, "line%d.png" % i)
    window = "%g,%g,%g,%g" % (x - 30 * h, y - 0.55 * h, x + 0.5 * h, y + 1.2 * h)
    subprocess.run([QXPLOT, drawing, picture, "--window", window, "--size", "2400,136"], check=True)
    line = Image.open(picture)
    box = ImageOps.invert(line.convert("L")).getbbox()
    assert box, "nothing drawn of " + typed
    pad = 24
    page = Image.new("L", (box[2] - box[0] + 2 * pad, box[3] - box[1] + 2 * pad), 255)
    page.paste(line.convert("L").crop(box), (pad, pad))
    solid = filled(page)
    text = read(solid, "line%d-filled.png" % i)
    words = text.split()
    for word in EXPECTED[typed]:
        assert word in words, "tesseract read %r where the tour typed %r" % (text, typed)
    mirrored = read(ImageOps.mirror(solid), "line%d-mirrored.png" % i)
    assert not any(word in mirrored.split() for word in EXPECTED[typed]), \
        "a mirrored %r reads %r" % (typed, mirrored)
    print("%r read as %r" % (typed, text))
    checked += 1
assert checked == len(EXPECTED), "the tour's lines %s were not all found" % list(EXPECTED)
