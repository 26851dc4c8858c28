#!/usr/bin/env python3
"""Writes the fuzz targets' seed inputs into tests/fuzz/corpus/<target>/.

Every seed is small: a few valid files of each kind the target reads and a few broken ones.
The pictures are built byte by byte here, so the seeds depend on nothing but this script.
Run it again after changing it: python3 tests/fuzz/make_seeds.py
"""
import base64
import json
import pathlib
import struct
import zlib

HERE = pathlib.Path(__file__).resolve().parent
CORPUS = HERE / "corpus"
SMALL_MAP = HERE.parent / "data" / "small.mv_map"


def png(width, height, rgb):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    rows = b"".join(b"\0" + bytes(rgb) * width for _ in range(height))
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows))
            + chunk(b"IEND", b""))


def bmp(width, height, rgb):
    row = bytes(reversed(rgb)) * width
    row += b"\0" * (-len(row) % 4)
    pixels = row * height
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835,
                         0, 0)
    return b"BM" + struct.pack("<IHHI", 14 + len(header) + len(pixels), 0, 0, 54) + header + pixels


def gif(screen_width, screen_height):
    """A GIF with a logical screen of the given size and one 1 x 1 frame in its corner."""
    return (b"GIF89a" + struct.pack("<HH", screen_width, screen_height) + b"\x80\x00\x00"
            + b"\xff\xff\xff\x00\x00\x00"
            + b"\x2c" + struct.pack("<HHHH", 0, 0, 1, 1) + b"\x00"
            + b"\x02\x02\x44\x01\x00" + b"\x3b")


def jpeg():
    """An 8 x 8 grey baseline JPEG: one block whose coefficients are all 0, coded with two
    one-symbol Huffman tables."""
    def segment(marker, data):
        return b"\xff" + bytes([marker]) + struct.pack(">H", len(data) + 2) + data

    one_code = bytes([1] + [0] * 15) + b"\x00"  # a single 1-bit code for the symbol 0
    return (b"\xff\xd8"
            + segment(0xDB, b"\x00" + b"\x01" * 64)
            + segment(0xC0, b"\x08" + struct.pack(">HH", 8, 8) + b"\x01\x01\x11\x00")
            + segment(0xC4, b"\x00" + one_code)
            + segment(0xC4, b"\x10" + one_code)
            + segment(0xDA, b"\x01\x01\x00\x00\x3f\x00")
            + b"\x3f"  # DC difference 0, end of block, padding
            + b"\xff\xd9")


def icon_with_png(picture):
    entry = struct.pack("<BBBBHHII", 0, 0, 0, 0, 1, 32, len(picture), 22)
    return struct.pack("<HHH", 0, 1, 1) + entry + picture


def base64_lines(data):
    text = base64.b64encode(data).decode("ascii")
    return "\r\n".join(text[i:i + 76] for i in range(0, len(text), 76))


def map_with_background(picture):
    members = json.loads(SMALL_MAP.read_text(encoding="utf-8"))
    members["background"] = base64_lines(picture)
    return (json.dumps(members, separators=(",", ":"), ensure_ascii=False) + "\n").encode()


def write(target, name, data):
    folder = CORPUS / target
    folder.mkdir(parents=True, exist_ok=True)
    (folder / name).write_bytes(data)


def main():
    pictures = {
        "small.png": png(3, 2, (200, 120, 10)),
        "small.bmp": bmp(3, 2, (10, 200, 30)),
        "small.gif": gif(2, 2),
        "small.jpg": jpeg(),
        "icon-with-png.ico": icon_with_png(png(2, 2, (0, 0, 255))),
        "broken.png": png(3, 2, (1, 2, 3))[:40],
        "broken.bmp": bmp(3, 2, (1, 2, 3))[:30],
    }
    for name, data in pictures.items():
        write("fuzz_picture", name, data)

    small_map = SMALL_MAP.read_bytes()
    write("fuzz_map_reader", "small.mv_map", small_map)
    write("fuzz_map_reader", "gif-background.mv_map", map_with_background(gif(2, 2)))
    write("fuzz_map_reader", "png-background.mv_map", map_with_background(png(2, 1, (9, 9, 9))))
    # The site's scale and the course sheet, after the ten settings, with a member no reader
    # knows, over a site kept as its PNG bytes.
    course = json.loads(map_with_background(png(3, 2, (40, 160, 60))))
    course["scale"] = {"pixelsPerMetre": 12.5, "unit": "ft"}
    course["sheet"] = {"title": "Club Sprint", "subtitle": "12 May", "north": 90, "page": "A4",
                       "orientation": "landscape", "ratio": 1000}
    course["laterMember"] = {"kept": [1, 2]}
    write("fuzz_map_reader", "scale-and-sheet.mv_map", json.dumps(course).encode())
    # The driving line under "course", beside a member of "course" no reader knows.
    course["course"] = {"line": [[0.5, 1], [2.25, 1.75], [3, 0]], "hazards": [{"r": 2}]}
    write("fuzz_map_reader", "driving-line.mv_map", json.dumps(course).encode())
    write("fuzz_map_reader", "byte-order-mark.mv_map", b"\xef\xbb\xbf" + small_map)
    write("fuzz_map_reader", "cut-short.mv_map", small_map[:300])
    write("fuzz_map_reader", "not-base64.mv_map",
          b'{"objects":"[]","background":"not base64!","slGridSize":50}\n')
    write("fuzz_map_reader", "not-an-object.mv_map", b"[1,2,3]\n")

    prefs = {
        "MainWidth": 1024, "MainHeight": 700, "MainTop": 40, "MainLeft": 60,
        "CaptionWidth": 300, "CaptionHeight": 120, "CaptionTop": 100, "CaptionLeft": 900,
        "GridWidth": 260, "GridHeight": 200, "GridTop": 300, "GridLeft": 900,
        "RotateWidth": 40, "RotateHeight": 200, "RotateTop": 500, "RotateLeft": 900,
        "SizeWidth": 280, "SizeHeight": 240, "SizeTop": 600, "SizeLeft": -20,
        "showCaptionOnOpen": True, "showGridOnOpen": False, "showRotateOnOpen": True,
        "showSizeOnOpen": False,
    }
    write("fuzz_preferences", "saved.json", json.dumps(prefs, separators=(",", ":")).encode())
    write("fuzz_preferences", "edited.json",
          b'\xef\xbb\xbf{ "MainWidth": 8e2, "MainHeight": 600.0, "GridWidth": 50.5,\n'
          b'  "SizeWidth": 9223372036854775807, "SizeLeft": -9223372036854775808,\n'
          b'  "showGridOnOpen": 1, "showSizeOnOpen": true, "MainTop": "12" }\n')
    write("fuzz_preferences", "cut-short.json", b'{"MainWidth":1024,"MainHei')
    write("fuzz_preferences", "empty.json", b"")


if __name__ == "__main__":
    main()
