#!/usr/bin/env python3
"""Writes the sources of the program's help (pages and Qt Help projects) for
English and Spanish.

usage: mkhelp.py LAYOUT.csv ITEM_PAGES_DIR TOPICS.tsv OUT_DIR [TABLE.csv:ITEM ...]

LAYOUT.csv      the program's version 11 layout (NAACCRLayout11.csv)
ITEM_PAGES_DIR  the NAACCR item pages (HTML fragments, version 12 texts)
TOPICS.tsv      the program's own topics: id, titles, bodies in both languages
OUT_DIR         gets en/, es/ and tavrin-<lang>.qhp
TABLE.csv:ITEM  a lookup table whose HelpID column gives help numbers; a number
                without a page of its own opens the page of item ITEM

Every page is reachable by the keyword id "ctx.<number>": the item number for
an item page, the topic number for a topic of our own. The contents page is
index.html. Only files whose text changed are rewritten, so a rebuild after
touching one input stays short.
"""
import csv
import html
import os
import re
import sys

LANGS = ("en", "es")

WORDS = {
    "en": {
        "item": "Item #", "name": "Name", "length": "Length", "columns": "Columns",
        "justification": "Justification", "section": "Section",
        "contents": "Tavrin Help", "windows": "Windows of the program",
        "items": "NAACCR items by section of the record layout",
        "no_text": "NAACCR gives no description of this item; the summary above is the "
                   "program's record layout.",
        "source": "Description, rationale and codes: NAACCR data standards (version 12 texts); "
                  "length and columns are those of the program's version 11 layout.",
        "just": {"L": "Left, blank-filled", "R": "Right, blank-filled",
                 "Y": "Right, zero-filled", "Z": "Left, zero-filled", "D": "Date (YYYYMMDD)"},
    },
    "es": {
        "item": "Elemento n.º", "name": "Nombre", "length": "Longitud", "columns": "Columnas",
        "justification": "Justificación", "section": "Sección",
        "contents": "Ayuda de Tavrin", "windows": "Ventanas del programa",
        "items": "Elementos NAACCR por sección del diseño de registro",
        "no_text": "NAACCR no da descripción de este elemento; el resumen de arriba es el "
                   "diseño de registro del programa.",
        "source": "Descripción, justificación y códigos: normas de datos de NAACCR (textos de "
                  "la versión 12, en inglés); la longitud y las columnas son las del diseño "
                  "de la versión 11 del programa.",
        "just": {"L": "Izquierda, con blancos", "R": "Derecha, con blancos",
                 "Y": "Derecha, con ceros", "Z": "Izquierda, con ceros",
                 "D": "Fecha (AAAAMMDD)"},
    },
}

STYLE = """body { font-family: sans-serif; font-size: 10pt; margin: 8px; }
h1 { font-size: 14pt; }
h2 { font-size: 12pt; margin-top: 14px; }
table.summary { border-collapse: collapse; margin-bottom: 10px; }
table.summary th, table.summary td { border: 1px solid #888; padding: 2px 8px; }
table.summary th { background: #e4e4e4; text-align: left; }
.note { color: #555; font-size: 9pt; margin-top: 16px; }
"""

ITEM_NUMBER = re.compile(r'naaccr-summary-centered">\s*(\d+)\s*</td>')
SUMMARY_TABLE = re.compile(r'<table class="naaccr-summary-table.*?</table>\s*', re.S)


def read_item_pages(folder):
    """Item number -> the page's text without its version 12 summary table."""
    pages = {}
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".html"):
            continue
        with open(os.path.join(folder, name), encoding="utf-8") as f:
            text = f.read()
        m = ITEM_NUMBER.search(text)
        if not m:
            sys.exit(f"{name}: no item number in its summary table")
        pages.setdefault(int(m.group(1)), SUMMARY_TABLE.sub("", text, count=1))
    return pages


def read_layout(path):
    with open(path, encoding="utf-8", newline="") as f:
        rows = list(csv.DictReader(f))
    items = []
    for r in rows:
        start, length = int(r["ColumnStart"]), int(r["FieldLength"])
        items.append({
            "no": int(r["NAACCR_Item_No"]),
            "name": {"en": r["Description"], "es": r["Descripción"] or r["Description"]},
            "length": length,
            "columns": f"{start}-{start + length - 1}" if length > 1 else str(start),
            "just": r["Justification"],
            "section": r["Section"],
        })
    return items


def read_topics(path):
    topics = []
    with open(path, encoding="utf-8", newline="") as f:
        for line_no, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            cols = line.split("\t")
            if len(cols) != 5:
                sys.exit(f"{path}:{line_no}: expected 5 tab-separated columns, found {len(cols)}")
            topics.append({"no": int(cols[0]),
                           "title": {"en": cols[1], "es": cols[2]},
                           "body": {"en": cols[3], "es": cols[4]}})
    return topics


def page(title, body):
    return ("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"/>"
            f"<title>{html.escape(title)}</title>"
            # The help browser loads a style sheet only when its type is given.
            "<link rel=\"stylesheet\" type=\"text/css\" href=\"help.css\"/></head>\n"
            f"<body>\n<h1>{html.escape(title)}</h1>\n{body}\n</body></html>\n")


def item_page(item, text, lang):
    w = WORDS[lang]
    just = w["just"].get(item["just"], item["just"])
    summary = ("<table class=\"summary\"><tr>"
               f"<th>{w['item']}</th><th>{w['length']}</th><th>{w['columns']}</th>"
               f"<th>{w['justification']}</th><th>{w['section']}</th></tr><tr>"
               f"<td>{item['no']}</td><td>{item['length']}</td><td>{item['columns']}</td>"
               f"<td>{html.escape(just)}</td><td>{html.escape(item['section'])}</td></tr></table>\n")
    if text is None:
        body = summary + f"<p>{w['no_text']}</p>"
    else:
        body = summary + text + f"\n<p class=\"note\">{w['source']}</p>"
    return page(f"{item['name'][lang]} ({item['no']})", body)


def contents_page(items, topics, lang):
    w = WORDS[lang]
    parts = [f"<h2>{w['windows']}</h2><ul>"]
    for t in topics:
        parts.append(f"<li><a href=\"topic-{t['no']}.html\">{html.escape(t['title'][lang])}</a></li>")
    parts.append(f"</ul><h2>{w['items']}</h2>")
    for section, members in sections(items):
        parts.append(f"<h3>{html.escape(section)}</h3><ul>")
        for it in members:
            parts.append(f"<li><a href=\"item-{it['no']}.html\">{it['no']} "
                         f"{html.escape(it['name'][lang])}</a></li>")
        parts.append("</ul>")
    return page(w["contents"], "\n".join(parts))


def sections(items):
    order = []
    by_section = {}
    for it in items:
        if it["section"] not in by_section:
            order.append(it["section"])
            by_section[it["section"]] = []
        by_section[it["section"]].append(it)
    return [(s, by_section[s]) for s in order]


def read_lookup_ids(specs):
    """Help number -> item number, for the HelpID column of each lookup table."""
    ids = {}
    for spec in specs:
        path, _, item = spec.rpartition(":")
        with open(path, encoding="utf-8", newline="") as f:
            for row in csv.DictReader(f):
                value = (row.get("HelpID") or "").strip()
                if value.isdigit():
                    ids.setdefault(int(value), int(item))
    return ids


def qhp(items, topics, lang, files, lookup_ids):
    w = WORDS[lang]
    a = lambda s: html.escape(s, quote=True)
    out = ['<?xml version="1.0" encoding="UTF-8"?>', '<QtHelpProject version="1.0">',
           f"<namespace>org.tavrin.help.{lang}</namespace>",
           "<virtualFolder>doc</virtualFolder>",
           "<filterSection>",
           f'<toc><section title="{a(w["contents"])}" ref="{lang}/index.html">',
           f'<section title="{a(w["windows"])}" ref="{lang}/index.html">']
    for t in topics:
        out.append(f'<section title="{a(t["title"][lang])}" ref="{lang}/topic-{t["no"]}.html"/>')
    out.append("</section>")
    for section, members in sections(items):
        first = members[0]["no"]
        out.append(f'<section title="{a(section)}" ref="{lang}/item-{first}.html">')
        for it in members:
            out.append(f'<section title="{a(str(it["no"]) + " " + it["name"][lang])}" '
                       f'ref="{lang}/item-{it["no"]}.html"/>')
        out.append("</section>")
    out.append("</section></toc><keywords>")
    out.append(f'<keyword name="{a(w["contents"])}" id="ctx.contents" ref="{lang}/index.html"/>')
    for t in topics:
        out.append(f'<keyword name="{a(t["title"][lang])}" id="ctx.{t["no"]}" '
                   f'ref="{lang}/topic-{t["no"]}.html"/>')
    for it in items:
        out.append(f'<keyword name="{a(it["name"][lang])}" id="ctx.{it["no"]}" '
                   f'ref="{lang}/item-{it["no"]}.html"/>')
    own = {t["no"] for t in topics} | {it["no"] for it in items}
    for no, item in sorted(lookup_ids.items()):
        if no not in own:
            out.append(f'<keyword name="{no}" id="ctx.{no}" ref="{lang}/item-{item}.html"/>')
    out.append("</keywords><files>")
    out += [f"<file>{lang}/{f}</file>" for f in sorted(files)]
    out.append("</files></filterSection></QtHelpProject>")
    return "\n".join(out) + "\n"


def write_if_changed(path, text):
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    except FileNotFoundError:
        pass
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def main(argv):
    if len(argv) < 5:
        sys.exit(__doc__)
    layout, pages_dir, topics_path, out = argv[1:5]
    lookup_ids = read_lookup_ids(argv[5:])
    items = read_layout(layout)
    pages = read_item_pages(pages_dir)
    topics = read_topics(topics_path)
    # The item pages' own style sheet, when given, follows ours.
    naaccr_style = os.path.join(pages_dir, "_style.txt")
    style = STYLE
    if os.path.exists(naaccr_style):
        with open(naaccr_style, encoding="utf-8") as f:
            style += f.read()
    clash = {t["no"] for t in topics} & {it["no"] for it in items}
    if clash:
        sys.exit(f"{topics_path}: topic numbers already used by NAACCR items: {sorted(clash)}")
    missing = {item for item in lookup_ids.values()} - {it["no"] for it in items}
    if missing:
        sys.exit(f"lookup tables point at items not in the layout: {sorted(missing)}")
    for lang in LANGS:
        folder = os.path.join(out, lang)
        os.makedirs(folder, exist_ok=True)
        files = {"help.css": style, "index.html": contents_page(items, topics, lang)}
        for it in items:
            files[f"item-{it['no']}.html"] = item_page(it, pages.get(it["no"]), lang)
        for t in topics:
            files[f"topic-{t['no']}.html"] = page(t["title"][lang], t["body"][lang])
        for name, text in files.items():
            write_if_changed(os.path.join(folder, name), text)
        # Written every time: the build takes its date as that of the pages.
        with open(os.path.join(out, f"tavrin-{lang}.qhp"), "w", encoding="utf-8") as f:
            f.write(qhp(items, topics, lang, files, lookup_ids))


if __name__ == "__main__":
    main(sys.argv)
