#!/usr/bin/env python3
"""Writes one face of a TrueType collection (.ttc) as a standalone .ttf, so
that the browser loads as a web font the same face that the host measures
with FreeType. The tables are copied as they are: kerning stays in the file
and is turned off where the browser draws.

    extract_font_face.py COLLECTION INDEX OUTPUT
"""
import sys

from fontTools.ttLib import TTCollection


def main(argv):
    if len(argv) != 4:
        sys.stderr.write(__doc__)
        return 2
    collection, index, output = argv[1], int(argv[2]), argv[3]
    try:
        faces = TTCollection(collection, lazy=True, recalcTimestamp=False).fonts
        if not 0 <= index < len(faces):
            raise ValueError(f"{collection} has no face {index}")
        faces[index].save(output, reorderTables=False)
    except Exception as error:
        sys.stderr.write(f"extract_font_face: {error}\n")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
