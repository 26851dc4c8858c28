#!/usr/bin/env python3
"""Makes the Tiled map of a map file's site and objects, for tmxrasterizer to draw.

    tiled_map.py MAP.mv_map FOLDER

Writes FOLDER/site.bmp (the map file's own background bytes), FOLDER/cone.png (the cone picture
as the one tile; copied there beforehand) and FOLDER/site.tmx: the site as an image layer under
one tile object per map object, at the object's place and turn.
"""
import base64
import json
import struct
import sys

path, folder = sys.argv[1], sys.argv[2]
with open(path, "rb") as f:
    doc = json.load(f)
bmp = base64.b64decode(doc["background"].replace("\r\n", ""))
with open(f"{folder}/site.bmp", "wb") as f:
    f.write(bmp)
width, height = struct.unpack("<ii", bmp[18:26])
height = abs(height)
objects = json.loads(doc["objects"])
with open(f"{folder}/cone.png", "rb") as f:
    png = f.read()
tw, th = struct.unpack(">II", png[16:24])
tile = 40  # the cone's size; the sites are whole numbers of tiles
out = [
    '<?xml version="1.0" encoding="UTF-8"?>',
    f'<map version="1.8" orientation="orthogonal" renderorder="right-down" width="{width // tile}" '
    f'height="{height // tile}" tilewidth="{tile}" tileheight="{tile}" infinite="0" '
    f'nextlayerid="3" nextobjectid="{len(objects) + 1}">',
    f' <tileset firstgid="1" name="cone" tilewidth="{tw}" tileheight="{th}" tilecount="1" columns="1">',
    f'  <image source="cone.png" width="{tw}" height="{th}"/>',
    ' </tileset>',
    ' <imagelayer id="1" name="site">',
    f'  <image source="site.bmp" width="{width}" height="{height}"/>',
    ' </imagelayer>',
    ' <objectgroup id="2" name="cones">',
]
for i, entry in enumerate(objects):
    # A tile object is placed by its bottom left corner and turned about it.
    degrees = entry["rotation"] * 180.0 / 3.141592653589793
    out.append(f'  <object id="{i + 1}" gid="1" x="{entry["left"]}" y="{entry["top"] + th}" '
               f'width="{tw}" height="{th}" rotation="{degrees:.3f}"/>')
out += [' </objectgroup>', '</map>', '']
with open(f"{folder}/site.tmx", "w") as f:
    f.write("\n".join(out))
