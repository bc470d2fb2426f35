#!/usr/bin/env python3
"""Builds the version 11 layout control table and the abstract, patient and
medical-summary tables of the master database from the derived record
layout in data/naaccr/.

    python3 tools/naaccr-layout/make_layout.py

Writes (and overwrites):
    data/master/rows/NAACCRLayout11.csv        the control table's rows
    data/master/rows/NAACCRLayout10.csv        the version 10 control table's rows
                                                (see VERSION_10 below)
    data/master/schema/tavrin-<Table>.sql       Abstracts, Abstracts_2, Abstracts_3,
                                                Patients, Patients_2,
                                                MedicalSum, MedicalSum_2

The outputs are committed, so the build needs no Python. Run this again
after changing the layout file, the Spanish names or the rules below, and
commit what it writes.

Rules, one place each:
- column names: the names other parts of the program query by (OVERRIDES),
  else the item's name in CamelCase;
- type code: "X" text items, "F" fields with an F4 lookup (FIELD_LOOKUPS),
  "M" fields with hint messages, "E" administrative fields kept out of the
  critical list, "T" fields with a complete code list (the code table is
  named by the list's xml id), "S" every other field;
- each field has exactly one home: one abstract table (text items live in
  the Remarks column of Abstracts), and patient or tumour fields one
  patient or medical-summary table (SECTION_HOMES).
"""

import csv
import os
import re
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
LAYOUT = os.path.join(ROOT, "data", "naaccr", "layout-v11-derived.csv")
CODES_INDEX = os.path.join(ROOT, "data", "naaccr", "codes-index.csv")
SPANISH = os.path.join(os.path.dirname(os.path.abspath(__file__)), "names-es.csv")
ROWS_OUT = os.path.join(ROOT, "data", "master", "rows", "NAACCRLayout11.csv")
ROWS_OUT_10 = os.path.join(ROOT, "data", "master", "rows", "NAACCRLayout10.csv")
SCHEMA_DIR = os.path.join(ROOT, "data", "master", "schema")

# Column names that the rest of the program (searches, reports, exports,
# the save and the conversion) uses by name.
OVERRIDES = {
    10: "RecordType", 20: "PID", 50: "NAACCRRecVer", 220: "Sex", 230: "AgeDx",
    240: "BirthDate", 380: "SeqNumCentr", 390: "DxDate", 400: "PSite", 410: "Lateral",
    420: "HistTypeICDO2", 430: "BehaviorICDO2", 522: "HistTypeICDO3", 523: "BehaviorICDO3",
    540: "RepHosp", 550: "AccNumHosp", 560: "SeqNumHosp", 570: "Abstractor",
    580: "Date1stCont", 1750: "DateLastContact", 1760: "VitalStatus", 2090: "DtCaseComp",
    2100: "DateLastChgd", 2110: "DateExported", 2230: "LastName", 2240: "FirstName",
    2250: "MiddleName", 2300: "MedRecNum", 2320: "SOCSEC", 2850: "CSMetsDx",
    2935: "CSVer1st", 2936: "CSVerLatest",
    # Collaborative Staging: the staging computation reads and writes these by name.
    2810: "CSExt", 2820: "CSSizeExtEval", 2840: "CSNodesEval",
    2880: "CSSSF1", 2890: "CSSSF2", 2900: "CSSSF3", 2910: "CSSSF4", 2920: "CSSSF5", 2930: "CSSSF6",
    2940: "DerivedT", 2950: "DerivedTDescrip", 2960: "DerivedN", 2970: "DerivedNDescrip",
    2980: "DerivedM", 2990: "DerivedMDescrip", 3000: "DerivedStageGroup", 3010: "DerivedSS1977",
    3020: "DerivedSS2000", 3030: "DerivedTNMFlag", 3040: "DerivedSS77Flag", 3050: "DerivedSS2000Flag",
}

# Administrative columns that the abstract selection reaches outside the
# layout; no layout column may take one of these names.
RESERVED_NAMES = {"ABSREFID", "PATIENTID", "MEDREFID", "NAMEX", "EDITORINIT", "DATEEDITED",
                  "DATECREATED", "DATEOFFLOADED", "COMPLETED", "REMARKS", "STATUS1", "STATUS2",
                  "STATUSDATE1", "STATUSDATE2", "DATEFACUPDATED", "DATEPTUPDATED",
                  "DATETUMUPDATED", "SOUNDEX", "CONSOLIDATELOGID"}

# Fields with an F4 lookup and their prompting specification.
FIELD_LOOKUPS = {
    400: "PRIMARYSITE(preload)", 420: "HISTOLOGY2(preload)", 522: "HISTOLOGY3(preload)",
    90: "COUNTY", 1840: "COUNTY", 250: "PLACE_BIRTHTAB", 1940: "SPECIALGENERIC(place_deathtab)",
    670: "SITESPECIFIC", 1290: "SITESPECIFIC",
    540: "HOSPCODES", 2410: "HOSPCODES", 2420: "HOSPCODES", 2440: "HOSPCODES",
    2460: "DOCTORQUERY", 2470: "DOCTORQUERY", 2480: "DOCTORQUERY", 2490: "DOCTORQUERY",
    2500: "DOCTORQUERY",
}
# Collaborative Staging inputs: the schema table each one looks up.
for number, table in zip([2800, 2810, 2820, 2830, 2840, 2850, 2860, 2880, 2890, 2900, 2910, 2920, 2930],
                         range(1, 14)):
    FIELD_LOOKUPS[number] = "COLLABLOOKUP(%d)" % table

# Street fields whose hints come from the Messages table.
MESSAGE_FIELDS = {2330: "ADDRESS", 2350: "ADDRESS", 2392: "ADDRESS"}

# Administrative items: never critical.
EXCLUDED = {2081, 2090, 2100, 2110, 2111, 2112, 2113, 2170}

# Set by the program or computed, not typed.
PROTECTED = {10, 50, 2081, 2090, 2100, 2110, 2935, 2936,
             2940, 2950, 2960, 2970, 2980, 2990, 3000, 3010, 3020, 3030, 3040, 3050}

# Code lists that do not fit version 11 data: a "T" field accepts only its
# listed codes, so these stay free fields.
UNFIT_CODE_LISTS = {50, 610, 880, 890, 900, 910, 940, 950, 960, 970}

# Section -> (abstract table, patient table, medical-summary table); 0: none.
SECTION_HOMES = {
    "Record ID": (1, 0, 0),
    "Demographic": (1, 1, 0),
    "Cancer Identification": (1, 0, 1),
    "Hospital-Specific": (1, 0, 1),
    "Follow-up/Recurrence/Death": (1, 2, 0),
    "Patient-Confidential": (1, 1, 0),
    "Stage/Prognostic Factors": (2, 0, 1),
    "Treatment-1st Course": (2, 0, 2),
    "Treatment-Subsequent & Other": (2, 0, 2),
    "Edit Overrides/Conversion History/System Admin": (3, 0, 0),
    "Special Use": (3, 0, 0),
    "Hospital-Confidential": (3, 0, 0),
    "Other-Confidential": (3, 0, 0),
    "Text-Diagnosis": (1, 0, 0),
    "Text-Treatment": (1, 0, 0),
    "Text-Miscellaneous": (1, 0, 0),
}
# Items of the Record ID section that belong to a patient or a tumour, and
# the record version, which the export window updates in Abstracts_2.
ITEM_HOMES = {20: (1, 1, 0), 21: (1, 1, 0), 60: (1, 0, 1), 50: (2, 0, 0)}

# Items whose code lists are one list: they share one code table.
SHARED_CODE_TABLES = {161: "race1", 162: "race1", 163: "race1", 164: "race1"}

MASK = {0: 0, 1: 1, 2: 2, 3: 4}

# The version 10 layout that the conversion of older data folders reads:
# the version 11 layout less the items introduced in version 11 (the NPI
# items of 11.1, 368 of 11.2, 193 and 1755 of 11.3), every other item at
# the same column; the columns of the dropped items are blank in a version
# 10 record. An assumption, as the version 11 columns are (data/naaccr/README.md).
INTRODUCED_IN_11 = {45, 545, 2415, 2425, 2445, 2465, 2475, 2485, 2495, 2505, 3105, 368, 193, 1755}


def camel_name(name):
    words = [w for w in re.split(r"[^A-Za-z0-9]+", name) if w]
    out = []
    for w in words:
        out.append(w[0].upper() + (w[1:].lower() if w.isupper() and len(w) > 3 else w[1:]))
    column = "".join(out)
    if column[0].isdigit():
        column = "N" + column
    return column


def code_tables():
    """item -> code table name: the xml id of the item's current code list
    (lists of special values only are left out)."""
    tables = {}
    with open(CODES_INDEX, newline="", encoding="utf-8") as f:
        for row in csv.DictReader(f):
            if row["era"] != "current" or not row["item"].isdigit():
                continue
            if "sentinel-labels" in row["source_path"] or int(row["rows"]) < 1:
                continue
            tables.setdefault(int(row["item"]), row["xml_id"])
    tables.update(SHARED_CODE_TABLES)
    return tables


def read_spanish():
    with open(SPANISH, newline="", encoding="utf-8") as f:
        return {int(r["item"]): r["nombre"] for r in csv.DictReader(f)}


def build_fields():
    spanish = read_spanish()
    tables = code_tables()
    fields, seen = [], set()
    with open(LAYOUT, newline="", encoding="utf-8") as f:
        for r in csv.DictReader(f):
            item = int(r["item"])
            if item == 0:
                continue  # reserved blocks and program-specific columns are no fields
            section = r["section"]
            column = OVERRIDES.get(item, camel_name(r["name"]))
            if column.upper() in seen or column.upper() in RESERVED_NAMES or column.upper().startswith("PROJECT"):
                sys.exit("column name %s of item %d is taken" % (column, item))
            seen.add(column.upper())
            if section.startswith("Text-"):
                kind, prompt = "X", ""
            elif item in FIELD_LOOKUPS:
                kind, prompt = "F", FIELD_LOOKUPS[item]
            elif item in MESSAGE_FIELDS:
                kind, prompt = "M", MESSAGE_FIELDS[item]
            elif item in tables and item not in UNFIT_CODE_LISTS:
                kind, prompt = "T", tables[item]
            elif item in EXCLUDED:
                kind, prompt = "E", ""
            else:
                kind, prompt = "S", ""
            abs_t, pat_t, med_t = ITEM_HOMES.get(item, SECTION_HOMES[section])
            if item not in spanish:
                sys.exit("no Spanish name for item %d" % item)
            fields.append({
                "FieldName": column, "NAACCR_Item_No": item, "Description": r["name"],
                "Descripción": spanish[item], "Prompting": kind, "PromptingValue": prompt,
                "Justification": r["justification"], "FieldLength": int(r["length"]),
                "ColumnStart": int(r["start"]),
                "patGrid": -1 if pat_t else 0, "medGrid": -1 if med_t else 0, "wxmabsgrid": -1,
                "Protected": -1 if item in PROTECTED else 0,
                "wxmAbsTable": MASK[abs_t], "pattable": MASK[pat_t], "MedTable": MASK[med_t],
                "CTL_Array_tv": -1, "CTL_Array_wxm": -1, "Section": section,
                "_abs": abs_t, "_pat": pat_t, "_med": med_t,
            })
    missing = set(read_spanish()) - {f["NAACCR_Item_No"] for f in fields}
    if missing:
        sys.exit("Spanish names of unknown items: %s" % sorted(missing))
    return fields


ROW_COLUMNS = ["FieldName", "NAACCR_Item_No", "Description", "Descripción", "Prompting",
               "PromptingValue", "Justification", "FieldLength", "ColumnStart", "patGrid",
               "medGrid", "wxmabsgrid", "Protected", "wxmAbsTable", "pattable", "MedTable",
               "CTL_Array_tv", "CTL_Array_wxm", "Section"]


def write_rows(fields, path=ROWS_OUT):
    with open(path, "w", newline="", encoding="utf-8") as f:
        w = csv.writer(f, lineterminator="\n")
        w.writerow(ROW_COLUMNS)
        for fld in fields:
            w.writerow(["" if fld[c] == "" and c == "PromptingValue" else fld[c] for c in ROW_COLUMNS])


def version_10(fields):
    missing = INTRODUCED_IN_11 - {f["NAACCR_Item_No"] for f in fields}
    if missing:
        sys.exit("items introduced in version 11 missing from the layout: %s" % sorted(missing))
    return [f for f in fields if f["NAACCR_Item_No"] not in INTRODUCED_IN_11]


PROJECTS = ["  Project%d SMALLINT NOT NULL DEFAULT 0" % n for n in range(1, 21)]

TABLES = [
    # (table, home key, table number, key column, comment, administrative columns)
    ("Abstracts", "_abs", 1, "AbsRefID",
     "One row per abstract: the administrative columns, the abstract's fields of table 1\n"
     "-- and, in Remarks, its text items joined (each followed by the character 2).",
     ["  PatientID INTEGER", "  MedRefID INTEGER", "  NameX VARCHAR(80) COLLATE NOCASE",
      "  EditorInit VARCHAR(3) COLLATE NOCASE", "  DateEdited VARCHAR(19) COLLATE NOCASE",
      "  DateCreated VARCHAR(19) COLLATE NOCASE", "  DateOffLoaded VARCHAR(19) COLLATE NOCASE",
      "  Completed SMALLINT NOT NULL DEFAULT 0", "  Remarks TEXT COLLATE NOCASE",
      "  Status1 VARCHAR(10) COLLATE NOCASE", "  Status2 VARCHAR(10) COLLATE NOCASE",
      "  StatusDate1 VARCHAR(19) COLLATE NOCASE", "  StatusDate2 VARCHAR(19) COLLATE NOCASE"]
     + PROJECTS
     + ["  AbstractLockedBy VARCHAR(3) COLLATE NOCASE", "  AbstractLockedT VARCHAR(40) COLLATE NOCASE"]),
    ("Abstracts_2", "_abs", 2, "AbsRefID", "The abstract's fields of table 2, one row per abstract.", []),
    ("Abstracts_3", "_abs", 3, "AbsRefID", "The abstract's fields of table 3, one row per abstract.",
     ["  DateFacUpdated VARCHAR(19) COLLATE NOCASE"]),
    ("Patients", "_pat", 1, "PatientID", "One row per patient (case): the patient fields of table 1.",
     ["  DateCreated VARCHAR(19) COLLATE NOCASE", "  DateEdited VARCHAR(19) COLLATE NOCASE",
      "  NameX VARCHAR(80) COLLATE NOCASE", "  Remarks TEXT COLLATE NOCASE",
      "  Soundex VARCHAR(10) COLLATE NOCASE", "  ConsolidateLogID INTEGER",
      "  CaseLockedBy VARCHAR(3) COLLATE NOCASE", "  CaseLockedTime VARCHAR(40) COLLATE NOCASE"]),
    ("Patients_2", "_pat", 2, "PatientID", "The patient fields of table 2.",
     ["  DatePtUpdated VARCHAR(19) COLLATE NOCASE"]),
    ("MedicalSum", "_med", 1, "MedRefID", "One row per tumour (medical summary): the tumour fields of table 1.",
     ["  PatientID INTEGER", "  EditorInit VARCHAR(3) COLLATE NOCASE",
      "  DateEdited VARCHAR(19) COLLATE NOCASE", "  Remarks TEXT COLLATE NOCASE",
      "  DateCreated VARCHAR(19) COLLATE NOCASE", "  ConsolidateLogID INTEGER"]),
    ("MedicalSum_2", "_med", 2, "MedRefID", "The tumour fields of table 2.",
     ["  DateTumUpdated VARCHAR(19) COLLATE NOCASE"]),
]


def write_schema(fields):
    for table, home, number, key, comment, admin in TABLES:
        columns = ["  %s INTEGER NOT NULL PRIMARY KEY" % key] + admin
        for fld in fields:
            if fld[home] == number and fld["Prompting"] != "X":
                columns.append("  %s VARCHAR(%d) COLLATE NOCASE" % (fld["FieldName"], fld["FieldLength"]))
        extra = ""
        if table in ("Patients", "MedicalSum"):
            extra = "\nCREATE INDEX %s_PatientID ON %s (PatientID);\n" % (table, table) if table == "MedicalSum" else ""
        if table == "Abstracts":
            extra = ("\nCREATE INDEX Abstracts_NameX ON Abstracts (NameX);\n"
                     "CREATE INDEX Abstracts_DateOffLoaded ON Abstracts (DateOffLoaded);\n"
                     "CREATE INDEX Abstracts_PidAccSeq ON Abstracts (PID, AccNumHosp, SeqNumHosp);\n")
        text = ("-- Generated by tools/naaccr-layout/make_layout.py from data/naaccr/layout-v11-derived.csv;\n"
                "-- edit the script, not this file.\n-- %s\nCREATE TABLE %s (\n%s\n);\n%s"
                % (comment, table, ",\n".join(columns), extra))
        with open(os.path.join(SCHEMA_DIR, "tavrin-%s.sql" % table), "w", encoding="utf-8") as f:
            f.write(text)


def check(fields):
    for fld in fields:
        start, length = fld["ColumnStart"], fld["FieldLength"]
        assert 1 <= start and start + length - 1 <= 6694, fld["FieldName"]
    for key in ("_abs",):
        for t in (1, 2, 3):
            count = sum(1 for f in fields if f[key] == t and f["Prompting"] != "X")
            assert count < 200, (key, t, count)  # room for the administrative columns below 255


def main():
    fields = build_fields()
    check(fields)
    write_rows(fields)
    write_rows(version_10(fields), ROWS_OUT_10)
    write_schema(fields)
    print("%d fields; %d text items" % (len(fields), sum(1 for f in fields if f["Prompting"] == "X")))


if __name__ == "__main__":
    main()
