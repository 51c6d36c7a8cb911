#!/usr/bin/env python3
"""Checks that every image, page and sound that the module, the host's
toolkit and the skins name exists in the build, in the folders the running
host serves them from.

    check_media.py SOURCE_DIR BINARY_DIR
"""
import os
import re
import struct
import sys
import wave

SCANNED = ("Src", "skin", os.path.join("host", "lib"))
SOURCE_SUFFIXES = (".cpp", ".h", ".xml")

# Names built at run time: the values each part takes. A new pattern in the
# sources fails the check until its values are listed here.
FORMAT_VALUES = {"icon_uidownload_songquality_%d.png": range(1, 6)}
PREFIX_VALUES = {
    "icon_tool_AddToolBtn_": range(1, 11),
    "icon_uidownload_start_": range(1, 3),
    "icon_uidownload_pause_": range(1, 3),
    "icon_uidownload_delete_": range(1, 3),
}

LITERAL = re.compile(r'"([A-Za-z0-9_]+\.png)"')
# A skin image with a destination: file='name.png' dest='l,t,r,b'.
FILE_REF = re.compile(r"""file\s*=\s*['"]\s*([A-Za-z0-9_]+\.png)\s*['"]""")
FORMAT = re.compile(r'"([A-Za-z0-9_]*%d[A-Za-z0-9_]*\.png)"')
PAGE = re.compile(r'"([A-Za-z0-9_]+\.html)')
PREFIX = re.compile(r'"([A-Za-z0-9_]+_)"')


def sources(root):
    for folder in SCANNED:
        for base, _, files in os.walk(os.path.join(root, folder)):
            for name in files:
                if name.endswith(SOURCE_SUFFIXES):
                    path = os.path.join(base, name)
                    with open(path, encoding="utf-8") as text:
                        yield path, text.read()


def named_files(root):
    """The image names and page names that the sources use, and problems."""
    images, pages, problems = set(), set(), []
    for path, text in sources(root):
        images.update(LITERAL.findall(text))
        images.update(FILE_REF.findall(text))
        pages.update(PAGE.findall(text))
        for pattern in FORMAT.findall(text):
            if pattern not in FORMAT_VALUES:
                problems.append(f"{path}: no values listed for the image pattern {pattern}")
                continue
            images.update(pattern % value for value in FORMAT_VALUES[pattern])
        for match in re.finditer(r'"\.png"', text):
            # The statement that ends in ".png" names its prefix.
            start = max(text.rfind(mark, 0, match.start()) for mark in ";{}")
            prefixes = PREFIX.findall(text[start + 1:match.start()])
            if not prefixes:
                problems.append(f"{path}: an image name built at run time has no known prefix")
            for prefix in prefixes:
                if prefix not in PREFIX_VALUES:
                    problems.append(f"{path}: no values listed for the image prefix {prefix}")
                    continue
                images.update(f"{prefix}{value}.png" for value in PREFIX_VALUES[prefix])
    return images, pages, problems


def png_problem(path):
    with open(path, "rb") as image:
        head = image.read(24)
    if len(head) < 24 or head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        return "is not a PNG file"
    width, height = struct.unpack(">II", head[16:24])
    return None if width > 0 and height > 0 else "has no pixels"


def sound_problems(path):
    if not os.path.isfile(path):
        return ["the finish sound is missing"]
    with wave.open(path, "rb") as sound:
        frames = sound.readframes(sound.getnframes())
        problems = []
        if (sound.getnchannels(), sound.getsampwidth(), sound.getframerate()) != (1, 2, 44100):
            problems.append("the finish sound is not 44.1 kHz 16-bit mono")
        seconds = sound.getnframes() / sound.getframerate()
        if not 0.1 < seconds < 1.0:
            problems.append(f"the finish sound lasts {seconds:.2f} s")
    if not any(frames):
        problems.append("the finish sound is silent")
    return problems


def main(argv):
    if len(argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    source_dir, binary_dir = argv[1], argv[2]
    images, pages, problems = named_files(source_dir)
    if not images or not pages:
        problems.append("no image or page names found in the sources")
    image_dir = os.path.join(binary_dir, "skin", "base")
    for name in sorted(images):
        path = os.path.join(image_dir, name)
        if not os.path.isfile(path):
            problems.append(f"image {name} is missing from {image_dir}")
        elif png_problem(path):
            problems.append(f"image {name} {png_problem(path)}")
    for name in sorted(pages):
        for folder in (os.path.join("web", "pages"), os.path.join("webdata", "netsong")):
            if not os.path.isfile(os.path.join(binary_dir, folder, name)):
                problems.append(f"page {name} is missing from {folder}")
    problems += sound_problems(os.path.join(binary_dir, "res", "jxfinish.wav"))
    for problem in problems:
        print(problem)
    print(f"{len(images)} images, {len(pages)} pages checked")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
