#!/usr/bin/env python3
"""A plain-script peer of `pelmark-cli open` and `pelmark-cli save`.

It does the same work a slideshow open or save does, in the simplest way a
script would: reads _jas.js as Windows-1252, takes the legend block between
"images : [" and its closing "]" as JSON, decodes the entities; lists the
folder once and stats every image; makes the two backups; and, for save,
builds the legend block again (FileInfo date text included), encodes the
entities and writes every file of the slideshow whole, synced and renamed
into place.

    openSave_peer.py open|save|parse FOLDER TEMPLATES

parse is the floor of a save: the legend block read, parsed and built again
as text, without listing the folder and without writing anything.

TEMPLATES is the program folder's css folder (js_left.txt, js_right.txt,
index.htm, index.php).
"""

import json
import os
import re
import sys
import time

ENTITIES = [("\u00e6", "&aelig;"), ("\u00f8", "&oslash;"), ("\u00e5", "&aring;"), ("\u00c6", "&AElig;"),
            ("\u00d8", "&Oslash;"), ("\u00c5", "&Aring;"), ("\u00a9", "&copy;"), ("\u00ae", "&reg;"),
            ("\u00b5", "&micro;"), ("\u20ac", "&euro;"), ("|\u00a4|", "&9742;")]
DECODE = re.compile("|".join(re.escape(e) for _, e in ENTITIES) + "|&#64;|&#([0-9]+);")
DECODE_MAP = {e: c for c, e in ENTITIES}
DECODE_MAP["&#64;"] = "@"
IMAGES = (".jpg", ".gif", ".bmp")


def decode_entities(text):
    def one(m):
        if m.group(1):
            v = int(m.group(1))
            return chr(v) if v >= 0x80 else m.group(0)
        return DECODE_MAP[m.group(0)]
    return DECODE.sub(one, text)


def encode_entities(text):
    for c, e in ENTITIES:
        text = text.replace(c, e)
    return "".join(ch if ord(ch) < 0x80 or ch in "\u00a3\u2122" else "&#%d;" % ord(ch) for ch in text) \
        if any(ord(ch) >= 0x80 for ch in text) else text


def read_text(path):
    with open(path, "rb") as f:
        return f.read().decode("cp1252", errors="surrogateescape")


def write_whole(path, data):
    scratch = os.path.join(os.path.dirname(path), "." + os.path.basename(path) + ".peer")
    fd = os.open(scratch, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)
    try:
        os.write(fd, data)
        os.fsync(fd)
    finally:
        os.close(fd)
    os.rename(scratch, path)


def main():
    command, folder, templates = sys.argv[1], sys.argv[2], sys.argv[3]
    js_path = os.path.join(folder, "_jas.js")
    php_path = os.path.join(folder, "_jas.php")
    js = read_text(js_path)
    start = js.index("images : [") + len("images : [")
    end = js.index("\n]", start)
    entries = json.loads("[" + js[start:end].rstrip().rstrip(",") + "]")
    legends = {}
    for e in entries:
        legend = decode_entities(e[1])
        cut = legend.lower().find("<br><font style='font-size:")
        legends[e[0].lower()] = legend[:cut] if cut >= 0 else legend
    if command == "parse":
        parts = []
        for e in entries:
            legend = legends[e[0].lower()] + ("<br><font style='font-size:10px'><i>FileInfo: </i><b>%s</b><i>, %s"
                                              "</i></font>" % (e[0].upper(), "01/02/2024 10:00:00"))
            parts.append("[" + json.dumps(e[0]) + "," + json.dumps(legend, ensure_ascii=False) + ", \"\"]")
        text = encode_entities(",\r\n".join(parts))
        print("Images in the slideshow: %d (%d characters)" % (len(parts), len(text)))
        return
    php = read_text(php_path)
    with os.scandir(folder) as it:
        files = {d.name.lower(): (d.name, d.stat()) for d in it
                 if d.is_file() and d.name.lower().endswith(IMAGES)}
    write_whole(js_path + "_old", js.encode("cp1252", errors="surrogateescape"))
    write_whole(php_path + "_old", php.encode("cp1252", errors="surrogateescape"))
    if command == "open":
        print("Images in the slideshow: %d" % len(legends))
        return
    parts = []
    for e in entries:
        found = files.get(e[0].lower())
        if not found:
            continue
        name, st = found
        date = time.strftime("%d/%m/%Y %H:%M:%S", time.localtime(st.st_mtime))
        legend = legends[e[0].lower()] + ("<br><font style='font-size:10px'><i>FileInfo: </i><b>%s</b><i>, %s"
                                          "</i></font>" % (name.upper(), date))
        parts.append("[" + json.dumps(name) + "," + json.dumps(legend, ensure_ascii=False) + ", \"\"]")
    left = read_text(os.path.join(templates, "js_left.txt")).strip()
    right = read_text(os.path.join(templates, "js_right.txt")).strip()
    text = encode_entities(left + "\r\n" + ",\r\n".join(parts) + "\r\n" + right) + "\r\n"
    write_whole(js_path, text.encode("cp1252", errors="surrogateescape"))
    write_whole(php_path, (encode_entities(php.strip()) + "\r\n").encode("cp1252", errors="surrogateescape"))
    columns = re.search(r"_layout/jas_([0-9])", php)
    css = os.path.join(folder, "_layout", "jas_%s-col.css" % (columns.group(1) if columns else "3"))
    write_whole(css, (read_text(css).strip() + "\r\n").encode("cp1252", errors="surrogateescape"))
    for name in ("index.htm", "index.php"):
        with open(os.path.join(templates, name), "rb") as f:
            write_whole(os.path.join(folder, name), f.read())
    print("Images in the slideshow: %d" % len(parts))


if __name__ == "__main__":
    main()
