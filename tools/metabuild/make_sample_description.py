#!/usr/bin/env python3
"""Writes data/vetra/TAVRIN11.desc, the description of the sample metafile
the program ships in Vetra/, from the control table of the version 11 layout
(data/master/rows/NAACCRLayout11.csv). Run it again when that table changes.

The exchange layout has one field per layout row: local number = NAACCR item
number, type D1 (YYYYMMDD) for dates and S otherwise, S name = the English
description (at most 25 characters), L and T names = the field name. The
global-values layout holds the three MMDDYYYY date bounds of the
date-bounds record. A few code-table edits use the lookup built-in."""
import csv
import pathlib

root = pathlib.Path(__file__).resolve().parents[2]
rows = list(csv.DictReader(open(root / "data/master/rows/NAACCRLayout11.csv", encoding="utf-8")))


def quoted(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


out = [
    "# The sample metafile the program ships in Vetra/ (built into TAVRIN11.RMF).",
    "# Written by tools/metabuild/make_sample_description.py from the version 11",
    "# layout; edit that script, not this file.",
    "version 2.00",
    "",
    'layout 1 "NAACCR 11 Data Exchange"',
]
for r in rows:
    kind = "D1" if r["Justification"] == "D" else "S"
    out.append("  field %s %s %s %s %s %s %s \" \" %s" % (
        r["NAACCR_Item_No"], kind, r["ColumnStart"], r["FieldLength"],
        quoted(r["Description"][:25].rstrip()), quoted(r["FieldName"]), quoted(r["FieldName"]),
        r["NAACCR_Item_No"]))
out += [
    "",
    'layout 2 "NAACCR 11 Global Values"',
    '  field 99990001 D8 1 8 "Date Bound 1"',
    '  field 99990002 D8 9 8 "Date Bound 2"',
    '  field 99990003 D8 17 8 "Date Bound 3"',
    "",
    "table RECTYPE.DBF",
    "  column CODE C 1",
    "  column LABEL C 20",
    '  row A "Full case abstract"',
    '  row M "Modified abstract"',
    '  row C "Confidential"',
    '  row I "Incidence only"',
    "  index CODE CODE",
    "table SEX.DBF",
    "  column CODE C 1",
    "  column LABEL C 20",
    '  row 1 "Male"',
    '  row 2 "Female"',
    '  row 3 "Other"',
    '  row 4 "Transsexual"',
    '  row 9 "Not stated"',
    "  index CODE CODE",
    "table BEHAV.DBF",
    "  column CODE C 1",
    "  column LABEL C 20",
    '  row 0 "Benign"',
    '  row 1 "Uncertain"',
    '  row 2 "In situ"',
    '  row 3 "Malignant"',
    "  index CODE CODE",
    "",
    'message 1001 "Record Type is not a valid code"',
    'message 1002 "Sex is not a valid code"',
    'message 1003 "Behavior Code ICD-O-3 is not a valid code"',
    "",
]
for name, number, field, table in [
    ("Record Type (NAACCR)", 1001, "Record Type", "RECTYPE.DBF.CODE"),
    ("Sex (NAACCR)", 1002, "Sex", "SEX.DBF.CODE"),
    ("Behavior ICDO3 (NAACCR)", 1003, "Behavior Code ICD-O-3", "BEHAV.DBF.CODE"),
]:
    out += [
        "edit %s %d" % (quoted(name), number),
        "  description %s" % quoted("%s must be one of the codes of %s." % (field, table.split(".")[0])),
        "  logic",
        '    if (lookup(#S"%s", "%s")) return pass;' % (field, table),
        "    return fail;",
        "  end",
    ]
out.append('editset "NAACCR 11 Edits" "Record Type (NAACCR)" "Sex (NAACCR)" "Behavior ICDO3 (NAACCR)"')
(root / "data/vetra/TAVRIN11.desc").write_text("\n".join(out) + "\n", encoding="utf-8")
