#!/usr/bin/env python3
"""Builds the display type the program ships with from the layout control
table, so that a fresh start shows every field of the layout in its section.

    python3 tools/display-type/make_default_display.py

Reads  data/master/rows/NAACCRLayout11.csv
Writes data/master/rows/DisplayTypes.csv   the built-in all-fields type 9999
                                           and the shipped type 1, DEFAULT
       data/master/rows/DISPLAYFIELDS.csv  one row per field of the layout
                                           except the text items, in layout
                                           order, under its section (upper case)
       data/master/rows/Sections.csv       the sections, numbered in order

The outputs are committed; run this again after the layout changes.
"""

import csv
import os

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
ROWS = os.path.join(ROOT, "data", "master", "rows")
DEFAULT_ID = 1
DEFAULT_NAME = "DEFAULT"
ALL_FIELDS_ID = 9999


def main():
    with open(os.path.join(ROWS, "NAACCRLayout11.csv"), newline="", encoding="utf-8") as f:
        fields = [r for r in csv.DictReader(f) if r["Prompting"].upper() != "X"]

    sections = []
    with open(os.path.join(ROWS, "DISPLAYFIELDS.csv"), "w", newline="", encoding="utf-8") as f:
        w = csv.writer(f, lineterminator="\n")
        w.writerow(["displayid", "Sectionname", "NAACCR_item_no", "fieldsequence", "Protected", "Invisible", "defaultval"])
        for seq, fld in enumerate(fields, start=1):
            section = fld["Section"].strip().upper()[:50]
            if section not in sections:
                sections.append(section)
            protected = "-1" if fld["Protected"] == "-1" else "0"
            w.writerow([DEFAULT_ID, section, fld["NAACCR_Item_No"], seq, protected, "0", ""])

    with open(os.path.join(ROWS, "Sections.csv"), "w", newline="", encoding="utf-8") as f:
        w = csv.writer(f, lineterminator="\n")
        w.writerow(["SECTIONNAME", "NUMBER"])
        for number, section in enumerate(sections, start=1):
            w.writerow([section, number])

    with open(os.path.join(ROWS, "DisplayTypes.csv"), "w", newline="", encoding="utf-8") as f:
        w = csv.writer(f, lineterminator="\n")
        w.writerow(["DisplayID", "DisplayName"])
        w.writerow([DEFAULT_ID, DEFAULT_NAME])
        w.writerow([ALL_FIELDS_ID, "ALL FIELDS"])

    print("%d fields in %d sections" % (len(fields), len(sections)))


if __name__ == "__main__":
    main()
