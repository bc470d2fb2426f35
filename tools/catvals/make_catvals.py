#!/usr/bin/env python3
"""Builds the code tables of the code-value database (CATVALS) in the master
database's text form from the code lists in data/codes/.

    python3 tools/catvals/make_catvals.py            # write the tables
    python3 tools/catvals/make_catvals.py --copy DIR  # first copy the lists it
                                                      # reads from a reference folder

Writes (and overwrites):
    data/master/schema/catvals-*.sql     the tables' definitions
    data/master/rows/<Table>.csv         their rows
    data/master/rows/tblControl.csv      a "Catvals,<Table>,COPY,Y" row for each
                                         table (rows already there are kept)
    data/codes/fit-report.md             which list each coded item got

The outputs are committed, so the build needs no Python. Rules, one place each:
- one table (value, label) per PromptingValue of a "T" field of the layout
  control table; its list is the version 12-era list of the table's first
  item (closest to version 11), else the current list. Where the version
  12-era item text prints only examples or special codes (PARTIAL_V12), the
  current list is taken together with the special codes only the older
  text has;
- a printed range ("01-89") stands for every code in it, each with the
  range's label, so that a field that accepts only listed codes accepts
  them all;
- codes longer than the field are dropped: they cannot be stored in it;
- the site and histology lookups carry a behaviour code, a help id (empty:
  the data has none, so help opens the item's page) and the preferred mark;
- histology terms tagged for diagnosis years after 2009 are left out;
- one surgery table per site group, a title row (rowtype 1) then the code
  rows (rowtype 4), each kind numbered by orderno.
"""

import csv
import os
import re
import shutil
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
CODES = os.path.join(ROOT, "data", "codes")
LAYOUT_ROWS = os.path.join(ROOT, "data", "master", "rows", "NAACCRLayout11.csv")
SCHEMA_DIR = os.path.join(ROOT, "data", "master", "schema")
ROWS_DIR = os.path.join(ROOT, "data", "master", "rows")
TBLCONTROL = os.path.join(ROWS_DIR, "tblControl.csv")
COUNTY_ITEM_PAGE = os.path.join(ROOT, "data", "help", "naaccr12", "countyAtDx.html")

# Items whose version 12-era text prints examples or special codes only, not
# the whole list (states, counts of nodes and tumours, place of death).
PARTIAL_V12 = {80, 1820, 1844, 446, 676, 1296, 1940}

LAST_HISTOLOGY_YEAR = 2009

# Site group of the surgery list (its first site) -> table name and title.
SURGERY_GROUPS = {
    "C000": ("Surgery_ORALCAVITY", "Oral Cavity"), "C079": ("Surgery_PAROTID", "Parotid and Other Unspecified Glands"),
    "C090": ("Surgery_PHARYNX", "Pharynx"), "C141": ("Surgery_OTHERSITES", "All Other Sites"),
    "C150": ("Surgery_ESOPHAGUS", "Esophagus"), "C160": ("Surgery_STOMACH", "Stomach"),
    "C180": ("Surgery_COLON", "Colon"), "C199": ("Surgery_RECTOSIGMOID", "Rectosigmoid"),
    "C209": ("Surgery_RECTUM", "Rectum"), "C210": ("Surgery_ANUS", "Anus"),
    "C220": ("Surgery_LIVER", "Liver and Intrahepatic Bile Ducts"), "C250": ("Surgery_PANCREAS", "Pancreas"),
    "C320": ("Surgery_LARYNX", "Larynx"), "C340": ("Surgery_LUNG", "Lung"),
    "C400": ("Surgery_BONES", "Bones, Joints and Articular Cartilage; Peripheral Nerves; Connective Tissue"),
    "C420": ("Surgery_HEMATOP", "Hematopoietic, Reticuloendothelial, Immunoproliferative, Myeloproliferative"),
    "C422": ("Surgery_SPLEEN", "Spleen"), "C440": ("Surgery_SKIN", "Skin"),
    "C500": ("Surgery_BREAST", "Breast"), "C530": ("Surgery_CERVIX", "Cervix Uteri"),
    "C540": ("Surgery_CORPUSUTERI", "Corpus Uteri"), "C569": ("Surgery_OVARY", "Ovary"),
    "C619": ("Surgery_PROSTATE", "Prostate"), "C620": ("Surgery_TESTIS", "Testis"),
    "C649": ("Surgery_KIDNEY", "Kidney, Renal Pelvis and Ureter"), "C670": ("Surgery_BLADDER", "Bladder"),
    "C700": ("Surgery_BRAIN", "Brain and Other Parts of Central Nervous System"),
    "C739": ("Surgery_THYROID", "Thyroid Gland"), "C760": ("Surgery_UNKSITES", "Unknown and Ill-Defined Primary Sites"),
    "C770": ("Surgery_LYMPHNODES", "Lymph Nodes"),
}

RANGE = re.compile(r"^(\d+)-(\d+)$")


def read_csv(path):
    with open(path, newline="", encoding="utf-8") as f:
        return list(csv.DictReader(f))


def list_files():
    current, v12 = {}, {}
    for name in os.listdir(os.path.join(CODES, "current")):
        current[int(name.split("-")[0])] = os.path.join(CODES, "current", name)
    for name in os.listdir(os.path.join(CODES, "v12-era")):
        v12[int(name.split("-")[0])] = os.path.join(CODES, "v12-era", name)
    return current, v12


def expand(code, label):
    m = RANGE.match(code)
    if not m or len(m.group(1)) != len(m.group(2)):
        return [(code, label)]
    width = len(m.group(1))
    return [(str(n).zfill(width), label) for n in range(int(m.group(1)), int(m.group(2)) + 1)]


def choose_list(item, length, current, v12):
    """(rows, era, dropped codes): the codes of the item's table."""
    if item in v12 and item not in PARTIAL_V12:
        era, rows = "v12-era", read_csv(v12[item])
    elif item in current:
        era, rows = "current", read_csv(current[item])
        if item in v12:
            era = "current + v12-era special codes"
            known = {r["code"] for r in rows}
            rows += [r for r in read_csv(v12[item]) if r["code"] not in known]
    else:
        return [], "none", []
    out, dropped, seen = [], [], set()
    for r in rows:
        for code, label in expand(r["code"], r["label"]):
            if len(code) > length:
                dropped.append(code)
            elif code not in seen:
                seen.add(code)
                out.append((code, label))
    return out, era, dropped


def county_special_codes():
    """(code, label) of the codes table on the item page of County at DX (item
    90), the same codes as County Current (item 1840): 998 and 999."""
    with open(COUNTY_ITEM_PAGE, encoding="utf-8") as f:
        page = f.read()
    table = page[page.index('class="naaccr-codes-table"'):]
    cells = re.findall(r"<td[^>]*>(.*?)</td>\s*<td[^>]*>(.*?)</td>", table, re.S)
    codes = [(code.strip(), re.sub(r"\s+", " ", label).strip()) for code, label in cells]
    if [c for c, _ in codes] != ["998", "999"]:
        sys.exit("the county item page lists other special codes: %s" % codes)
    return codes


def write_rows(table, header, rows):
    with open(os.path.join(ROWS_DIR, table + ".csv"), "w", newline="", encoding="utf-8") as f:
        f.write(",".join(header) + "\n")
        for row in rows:
            cells = []
            for v in row:
                if v is None:
                    cells.append("")
                elif isinstance(v, int):
                    cells.append(str(v))
                else:
                    cells.append('"' + v.replace('"', '""') + '"')
            f.write(",".join(cells) + "\n")


def create(table, columns):
    return 'CREATE TABLE "%s" (\n  %s\n);\n' % (table, ",\n  ".join(columns))


def write_schema(name, comment, statements):
    with open(os.path.join(SCHEMA_DIR, "catvals-%s.sql" % name), "w", encoding="utf-8") as f:
        f.write("".join("-- " + line + "\n" for line in comment))
        f.write("".join(statements))


VALUE = "value VARCHAR(15) COLLATE NOCASE"
LABEL = "label VARCHAR(255) COLLATE NOCASE"
HELP = "HelpID VARCHAR(10)"
PREFERRED = "preferred BIT NOT NULL DEFAULT 0"


def prompt_tables(current, v12, report):
    fields = read_csv(LAYOUT_ROWS)
    tables = {}
    for f in fields:
        if f["Prompting"] == "T" and f["PromptingValue"]:
            tables.setdefault(f["PromptingValue"], []).append((int(f["NAACCR_Item_No"]), int(f["FieldLength"])))
    statements = []
    for table in sorted(tables, key=str.lower):
        item, length = tables[table][0]
        rows, era, dropped = choose_list(item, length, current, v12)
        statements.append(create(table, [VALUE, LABEL]))
        write_rows(table, ["value", "label"], rows)
        report.append((table, [i for i, _ in tables[table]], length, era, len(rows), dropped))
    write_schema("PromptTables", [
        "The prompting code tables: one per code table that a coded field of the",
        "layout control table names in its PromptingValue (value = the code,",
        "label = its description). Made by tools/catvals/make_catvals.py.",
    ], statements)
    return sorted(tables, key=str.lower)


def site_tables(current, v12):
    made = []
    # Primary sites.
    rows = [(r["code"], r["label"], None, -1) for r in read_csv(os.path.join(CODES, "icdo3-topography.csv"))]
    write_schema("HLSites", ["Primary sites (ICD-O-3 topography) for the primary-site lookup and labels."],
                 [create("HLSites", [VALUE, LABEL, HELP, PREFERRED]), 'CREATE INDEX HLSites_value ON HLSites (value);\n'])
    write_rows("HLSites", ["value", "label", "HelpID", "preferred"], rows)
    made.append("HLSites")
    # ICD-O-2 histology: the preferred term, then its synonyms.
    rows = []
    for r in read_csv(os.path.join(CODES, "icdo2-histology.csv")):
        rows.append((r["histology"], r["behavior"], r["label"], None, -1))
        for synonym in filter(None, (s.strip() for s in r["synonyms"].split("|"))):
            rows.append((r["histology"], r["behavior"], synonym, None, 0))
    histology_columns = [VALUE, "strHistologyBehaviour VARCHAR(1) COLLATE NOCASE", LABEL, HELP, PREFERRED]
    write_schema("Histology2", ["ICD-O-2 histologies with their behaviour code: the preferred term (preferred",
                                "-1) and its synonyms."],
                 [create("Histology2", histology_columns), 'CREATE INDEX Histology2_value ON Histology2 (value);\n'])
    write_rows("Histology2", ["value", "strHistologyBehaviour", "label", "HelpID", "preferred"], rows)
    made.append("Histology2")
    # ICD-O-3 histology: preferred and alternate terms of the diagnosis years up to 2009.
    rows = []
    for r in read_csv(os.path.join(CODES, "icdo3-histology-all-terms.csv")):
        if r["from_year"] and int(r["from_year"]) > LAST_HISTOLOGY_YEAR:
            continue
        rows.append((r["histology"], r["behavior"], r["label"], None, -1 if r["term_type"] == "preferred" else 0))
    write_schema("Histology3", ["ICD-O-3 histologies with their behaviour code: preferred (-1) and alternate",
                                "terms; terms tagged for diagnosis years after 2009 are left out."],
                 [create("Histology3", histology_columns), 'CREATE INDEX Histology3_value ON Histology3 (value);\n'])
    write_rows("Histology3", ["value", "strHistologyBehaviour", "label", "HelpID", "preferred"], rows)
    made.append("Histology3")
    # Places of birth and death.
    for table, item in (("place_birthtab", 250), ("place_deathtab", 1940)):
        codes, _, _ = choose_list(item, 3, current, v12)
        write_schema(table, ["Codes of the place of %s (item %d)." % ("birth" if item == 250 else "death", item)],
                     [create(table, [VALUE, LABEL, PREFERRED])])
        write_rows(table, ["value", "label", "preferred"], [(c, l, -1) for c, l in codes])
        made.append(table)
    # Counties of every state and territory (FIPS), and the special codes
    # of the county items offered with every state ("*").
    rows = [(r["state"], r["countyfp"], r["countyname"]) for r in read_csv(os.path.join(CODES, "counties-fips.csv"))]
    rows += [("*", code, label) for code, label in county_special_codes()]
    write_schema("countytab", ["Counties by state: the FIPS county codes of every state and territory, and the",
                               "special codes of items 90 and 1840 (state \"*\", offered with every state)."],
                 [create("countytab", ["countystate VARCHAR(2) COLLATE NOCASE", "countynum VARCHAR(3) COLLATE NOCASE",
                                       "countyname VARCHAR(100) COLLATE NOCASE"])])
    write_rows("countytab", ["countystate", "countynum", "countyname"], rows)
    # The hospital list the registry fills in itself: shipped empty.
    write_schema("HOSPCODES", ["Hospital codes; filled by the hospital-code import, shipped empty."],
                 [create("HOSPCODES", ["value VARCHAR(10) COLLATE NOCASE", LABEL])])
    write_rows("HOSPCODES", ["value", "label"], [])
    made += ["countytab", "HOSPCODES"]
    return made


def surgery_tables():
    groups = {}
    for r in read_csv(os.path.join(CODES, "surgery-primary-site.csv")):
        groups.setdefault(r["site_group"], {})[r["code"]] = r["label"]
    if set(groups) != set(SURGERY_GROUPS):
        sys.exit("surgery site groups differ from the known 30: %s" % sorted(set(groups) ^ set(SURGERY_GROUPS)))
    statements, made = [], []
    columns = ["value VARCHAR(15) COLLATE NOCASE", LABEL, "rowtype SMALLINT", "orderno SMALLINT"]
    for group in sorted(groups, key=lambda g: SURGERY_GROUPS[g][0]):
        table, title = SURGERY_GROUPS[group]
        statements.append(create(table, columns))
        rows = [(None, "Surgery of Primary Site: " + title, 1, 1)]
        rows += [(code, groups[group][code], 4, n) for n, code in enumerate(sorted(groups[group]), 1)]
        write_rows(table, ["value", "label", "rowtype", "orderno"], rows)
        made.append(table)
    write_schema("SurgeryTables", [
        "Site-specific codes of surgery of the primary site, one table per site group:",
        "rowtype 1 the title, 2 a note, 3 a footnote, 4 a code row; orderno orders each kind.",
    ], statements)
    return made


def add_control_rows(tables):
    with open(TBLCONTROL, newline="", encoding="utf-8") as f:
        text = f.read()
    listed = {(r["database_name"].upper(), r["table_name"].upper()) for r in csv.DictReader(text.splitlines())}
    extra = ["Catvals,%s,COPY,Y" % t for t in tables if ("CATVALS", t.upper()) not in listed]
    if extra:
        if not text.endswith("\n"):
            text += "\n"
        text += "\n".join(extra) + "\n"
        with open(TBLCONTROL, "w", newline="", encoding="utf-8") as f:
            f.write(text)


def write_report(report):
    with open(os.path.join(CODES, "fit-report.md"), "w", encoding="utf-8") as f:
        f.write("# Which list each prompting code table got\n\n")
        f.write("Written by tools/catvals/make_catvals.py. Era `v12-era`: the code table of the version 12 item\n")
        f.write("text (2010-2012); `current`: the latest list, to be checked against version 11.3 before\n")
        f.write("release. Dropped: codes longer than the field.\n\n")
        f.write("| table | items | length | list | codes | dropped |\n|---|---|---|---|---|---|\n")
        for table, items, length, era, n, dropped in report:
            shown = ", ".join(dropped[:6]) + (" ... (%d)" % len(dropped) if len(dropped) > 6 else "")
            f.write("| %s | %s | %d | %s | %d | %s |\n" % (table, " ".join(map(str, items)), length, era, n, shown))


def copy_sources(reference):
    """Copies the lists this script reads from the shared reference folder."""
    fields = read_csv(LAYOUT_ROWS)
    items = {int(f["NAACCR_Item_No"]) for f in fields if f["Prompting"] == "T"} | {250, 1940}
    for era, sub in (("current", ""), ("v12-era", "v12-era")):
        os.makedirs(os.path.join(CODES, era), exist_ok=True)
        for name in os.listdir(os.path.join(reference, sub) if sub else reference):
            if name[0].isdigit() and int(name.split("-")[0]) in items:
                shutil.copy(os.path.join(reference, sub, name), os.path.join(CODES, era, name))
    for name in ("icdo3-topography.csv", "icdo3-histology-all-terms.csv", "icdo2-histology.csv",
                 "surgery-primary-site.csv", "counties-fips.csv", "index.csv"):
        shutil.copy(os.path.join(reference, name), os.path.join(CODES, name))


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--copy":
        copy_sources(sys.argv[2])
    current, v12 = list_files()
    report = []
    tables = prompt_tables(current, v12, report)
    tables += site_tables(current, v12)
    tables += surgery_tables()
    add_control_rows(tables)
    write_report(report)
    print("%d code tables" % len(tables))


if __name__ == "__main__":
    main()
