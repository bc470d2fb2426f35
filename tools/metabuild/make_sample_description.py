#!/usr/bin/env python3
"""Writes data/vetra/TAVRIN11.desc, the description of the sample metafile
the program ships in Vetra/, from the control table of the version 11 layout
(data/master/rows/NAACCRLayout11.csv) and the code lists in
data/naaccr/codes/. Run it again when either changes.

The exchange layout has one field per layout row: local number = NAACCR item
number, type D1 (YYYYMMDD) for dates and S otherwise, S name = the English
description (at most 25 characters), L and T names = the field name. The
global-values layout holds the three MMDDYYYY date bounds of the
date-bounds record. The edit set "NAACCR 11 Edits" checks codes against the
code tables, dates, the agreement of related items and the required items;
each edit has its message, a description and help."""
import csv
import pathlib

root = pathlib.Path(__file__).resolve().parents[2]
codes = root / "data/naaccr/codes"
rows = list(csv.DictReader(open(root / "data/master/rows/NAACCRLayout11.csv", encoding="utf-8")))
LAST_V11_YEAR = 2009
LABEL_WIDTH = 30


def quoted(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n") + '"'


def code_list(name):
    with open(codes / name, encoding="utf-8") as f:
        return [(r["code"], r["label"]) for r in csv.DictReader(f)]


def histology_rows():
    with open(codes / "icdo3-histology.csv", encoding="utf-8") as f:
        return [r for r in csv.DictReader(f) if not r["from_year"] or int(r["from_year"]) <= LAST_V11_YEAR]


# Code tables: file name, code width, (code, label) rows. Each is indexed on CODE.
histology = histology_rows()
first_label = {}
for r in histology:
    first_label.setdefault(r["histology"], r["label"])
# Paired organs: sites whose laterality is coded 1 to 5 or 9 (0 for every other site).
PAIRED_SITES = (["C079", "C080", "C081", "C090", "C091", "C098", "C099", "C300", "C301", "C310", "C312",
                 "C340", "C341", "C342", "C343", "C348", "C349", "C384", "C400", "C401", "C402", "C403",
                 "C413", "C414", "C441", "C442", "C443", "C445", "C446", "C447", "C471", "C472", "C491",
                 "C492", "C569", "C570", "C620", "C621", "C629", "C630", "C631", "C649", "C659", "C669",
                 "C690", "C691", "C692", "C693", "C694", "C695", "C696", "C698", "C699", "C700", "C710",
                 "C711", "C712", "C713", "C714", "C722", "C723", "C724", "C725", "C740", "C741", "C749",
                 "C754"] + ["C50%d" % i for i in range(10)])
tables = [
    ("RECTYPE.DBF", 1, code_list("10-recordType.csv")),
    ("SEX.DBF", 1, code_list("220-sex.csv")),
    ("RACE.DBF", 2, code_list("160-race1.csv")),
    ("SPANISH.DBF", 1, code_list("190-spanishHispanicOrigin.csv")),
    ("MARITAL.DBF", 1, code_list("150-maritalStatusAtDx.csv")),
    ("LATERAL.DBF", 1, code_list("410-laterality.csv")),
    ("GRADE.DBF", 1, code_list("440-grade.csv")),
    ("DXCONF.DBF", 1, code_list("490-diagnosticConfirmation.csv")),
    ("REPSRC.DBF", 1, code_list("500-typeOfReportingSource.csv")),
    ("BEHAV.DBF", 1, code_list("523-behaviorCodeIcdO3.csv")),
    ("VITAL.DBF", 1, code_list("1760-vitalStatus.csv")),
    ("STATE.DBF", 2, code_list("80-addrAtDxState.csv")),
    ("SITE.DBF", 4, code_list("icdo3-topography.csv")),
    ("HIST.DBF", 4, sorted(first_label.items())),
    ("HISTBEH.DBF", 5, sorted({(r["histology"] + r["behavior"], r["label"]) for r in histology})),
    ("PAIRED.DBF", 4, [(site, "paired organ") for site in sorted(PAIRED_SITES)]),
]
# Fields whose choice list is a code table.
choices = {"Record Type": "RECTYPE.DBF.CODE", "Sex": "SEX.DBF.CODE", "Race 1": "RACE.DBF.CODE",
           "Spanish/Hispanic Origin": "SPANISH.DBF.CODE", "Marital Status at DX": "MARITAL.DBF.CODE",
           "Laterality": "LATERAL.DBF.CODE", "Grade": "GRADE.DBF.CODE",
           "Diagnostic Confirmation": "DXCONF.DBF.CODE", "Type of Reporting Source": "REPSRC.DBF.CODE",
           "Behavior Code ICD-O-3": "BEHAV.DBF.CODE", "Vital Status": "VITAL.DBF.CODE",
           "Addr at DX--State": "STATE.DBF.CODE", "Primary Site": "SITE.DBF.CODE",
           "Histologic Type ICD-O-3": "HIST.DBF.CODE"}

# Edits: name, message, description, help, logic. Field references use the S names.
edits = []


def edit(name, message, description, help_text, logic):
    edits.append((name, message, description, help_text, logic.strip("\n")))


def code_edit(name, field, table, what):
    edit(name, "%%S1 \"%%V1\" is not a valid %s" % what,
         "%s must be blank or one of the codes of %s." % (field, what),
         "Look the code up in the list of %s and correct it." % what,
         '''
    if (empty(#S"%s")) return pass;
    if (lookup(#S"%s", "%s.CODE")) return pass;
    return fail;''' % (field, field, table))


def list_edit(name, field, items, what):
    edit(name, "%%S1 \"%%V1\" is not a valid %s" % what,
         "%s must be blank or one of %s." % (field, items), "Correct the code.",
         '''
    if (empty(#S"%s")) return pass;
    if (inlist(#S"%s", "%s")) return pass;
    return fail;''' % (field, field, items))


def date_edit(name, field):
    edit(name, "%S1 \"%V1\" is not a valid date: %D1",
         "%s must be blank or a valid date YYYYMMDD; 99 stands for an unknown day or month "
         "and 9999 for an unknown year." % field,
         "Enter the date as year, month and day, with 99 for an unknown part.",
         '''
    int result;
    if (empty(#S"%s")) return pass;
    result = valid_date(#S"%s");
    if (result == 0 || result == dt_unknown) return pass;
    return fail;''' % (field, field))


def future_edit(name, field):
    edit(name, "%S1 \"%V1\" is after today",
         "A known %s must not lie after today." % field, "Check the year of the date.",
         '''
    if (empty(#S"%s")) return pass;
    if (valid_date(#S"%s") != 0) return pass;
    if (datecmp(#S"%s", dt_today) > 0) return fail;
    return pass;''' % (field, field, field))


def order_edit(name, earlier, later):
    edit(name, "%S1 \"%V1\" is after %S2 \"%V2\"",
         "When both are known, %s must not lie after %s." % (earlier, later),
         "Check both dates.",
         '''
    if (empty(#S"%s") || empty(#S"%s")) return pass;
    if (valid_date(#S"%s") != 0 || valid_date(#S"%s") != 0) return pass;
    if (datecmp(#S"%s", #S"%s") > 0) return fail;
    return pass;''' % (earlier, later, earlier, later, earlier, later))


def required_edit(name, field):
    edit(name, "%S1 is required", "%s must not be blank." % field, "Enter %s." % field,
         '''
    if (empty(#S"%s")) return fail;
    return pass;''' % field)


code_edit("Record Type (NAACCR)", "Record Type", "RECTYPE.DBF", "record type")
code_edit("Sex (NAACCR)", "Sex", "SEX.DBF", "sex code")
code_edit("Race 1 (NAACCR)", "Race 1", "RACE.DBF", "race code")
code_edit("Spanish/Hispanic Origin (NAACCR)", "Spanish/Hispanic Origin", "SPANISH.DBF", "Spanish/Hispanic origin code")
code_edit("Marital Status at DX (NAACCR)", "Marital Status at DX", "MARITAL.DBF", "marital status code")
code_edit("Primary Site (NAACCR)", "Primary Site", "SITE.DBF", "ICD-O-3 topography code")
code_edit("Histology ICDO3 (NAACCR)", "Histologic Type ICD-O-3", "HIST.DBF", "ICD-O-3 histology code")
code_edit("Behavior ICDO3 (NAACCR)", "Behavior Code ICD-O-3", "BEHAV.DBF", "ICD-O-3 behavior code")
code_edit("Laterality (NAACCR)", "Laterality", "LATERAL.DBF", "laterality code")
code_edit("Grade (NAACCR)", "Grade", "GRADE.DBF", "grade code")
code_edit("Diagnostic Confirmation (NAACCR)", "Diagnostic Confirmation", "DXCONF.DBF", "diagnostic confirmation code")
code_edit("Type of Reporting Source (NAACCR)", "Type of Reporting Source", "REPSRC.DBF", "reporting source code")
code_edit("Vital Status (NAACCR)", "Vital Status", "VITAL.DBF", "vital status code")
code_edit("Addr at DX--State (NAACCR)", "Addr at DX--State", "STATE.DBF", "state code")
list_edit("Class of Case (COC)", "Class of Case", "0-9", "class of case")
edit("Sequence Number--Hospital (NAACCR)", "%S1 \"%V1\" is not a valid sequence number",
     "Sequence Number--Hospital must be blank or two digits: 00-59 and 99 for in situ and malignant "
     "tumors, 60-88 and 98 for benign and borderline ones.", "Correct the sequence number.",
     '''
    if (empty(#S"Sequence Number--Hospital")) return pass;
    if (match(#S"Sequence Number--Hospital", "dd") && inlist(#S"Sequence Number--Hospital", "00-88,98,99")) return pass;
    return fail;''')
edit("Age at Diagnosis (NAACCR)", "%S1 \"%V1\" is not a valid age",
     "Age at Diagnosis must be blank, three digits from 000 to 120, or 999 for unknown.",
     "Enter the age in years with leading zeros.",
     '''
    if (empty(#S"Age at Diagnosis")) return pass;
    if (match(#S"Age at Diagnosis", "ddd") && inlist(#S"Age at Diagnosis", "0-120,999")) return pass;
    return fail;''')
edit("Addr at DX--Postal Code (NAACCR)", "%S1 \"%V1\" is not a valid postal code",
     "Addr at DX--Postal Code must be blank, five digits, or nine digits.", "Correct the postal code.",
     '''
    if (empty(#S"Addr at DX--Postal Code")) return pass;
    if (match(trim(#S"Addr at DX--Postal Code", 0), "ddddd,ddddddddd")) return pass;
    return fail;''')

date_edit("Date of Diagnosis (NAACCR)", "Date of Diagnosis")
date_edit("Date of Birth (NAACCR)", "Date of Birth")
date_edit("Date of 1st Contact (COC)", "Date of 1st Contact")
date_edit("Date of Last Contact (NAACCR)", "Date of Last Contact")
date_edit("Date of 1st Crs RX--COC (COC)", "Date of 1st Crs RX--CoC")
future_edit("Date of Diagnosis, Today (NAACCR)", "Date of Diagnosis")
future_edit("Date of Last Contact, Today (NAACCR)", "Date of Last Contact")
order_edit("Date of Birth, Date of Diagnosis (NAACCR)", "Date of Birth", "Date of Diagnosis")
order_edit("Date of Diagnosis, Date Last Contact (NAACCR)", "Date of Diagnosis", "Date of Last Contact")
order_edit("Date 1st Contact, Date Last Contact (COC)", "Date of 1st Contact", "Date of Last Contact")

edit("Age, Birth Date, Date of Diagnosis (NAACCR)",
     "%S1 \"%V1\" does not agree with %S2 \"%V2\" and %S3 \"%V3\"",
     "When Age at Diagnosis, Date of Birth and Date of Diagnosis are known, the age must be the "
     "number of whole years from the birth to the diagnosis. With an unknown month or day the age "
     "may be one year less.", "Check the age and both dates.",
     '''
    int age;
    int years;
    if (empty(#S"Age at Diagnosis") || empty(#S"Date of Birth") || empty(#S"Date of Diagnosis")) return pass;
    age = val(#S"Age at Diagnosis");
    if (age == 999) return pass;
    if (date_year(#S"Date of Birth") == 9999 || date_year(#S"Date of Diagnosis") == 9999) return pass;
    years = date_year(#S"Date of Diagnosis") - date_year(#S"Date of Birth");
    if (date_month(#S"Date of Birth") == 99 || date_month(#S"Date of Diagnosis") == 99 ||
        date_day(#S"Date of Birth") == 99 || date_day(#S"Date of Diagnosis") == 99) {
        if (age == years || age == years - 1) return pass;
        return fail;
    }
    if (date_month(#S"Date of Diagnosis") * 100 + date_day(#S"Date of Diagnosis") <
        date_month(#S"Date of Birth") * 100 + date_day(#S"Date of Birth")) years = years - 1;
    if (age == years) return pass;
    return fail;''')
edit("Age at Diagnosis over 100 (NAACCR)", "%S1 \"%V1\" is over 100: please confirm",
     "An Age at Diagnosis over 100 is possible but rare; the edit warns.", "Confirm the age.",
     '''
    int age;
    if (empty(#S"Age at Diagnosis")) return pass;
    age = val(#S"Age at Diagnosis");
    if (age > 100 && age != 999) return 2;
    return pass;''')
edit("Primary Site, Laterality (NAACCR)", "%S2 \"%V2\" does not fit %S1 \"%V1\"",
     "A paired organ must have a Laterality of 1 to 5 or 9; any other site must have 0.",
     "Code the side for paired organs, 0 otherwise.",
     '''
    if (empty(#S"Primary Site") || empty(#S"Laterality")) return pass;
    if (lookup(#S"Primary Site", "PAIRED.DBF.CODE")) {
        if (inlist(#S"Laterality", "1-5,9")) return pass;
        return fail;
    }
    if (inlist(#S"Laterality", "0")) return pass;
    return fail;''')
edit("Primary Site, Sex (NAACCR)", "%S1 \"%V1\" is impossible for %S2 \"%V2\"",
     "Female genital sites (C51-C58) are impossible for a male, male genital sites (C60-C63) for a female.",
     "Check the primary site and the sex.",
     '''
    if (empty(#S"Primary Site") || empty(#S"Sex")) return pass;
    if (inlist(#S"Sex", "1") && inlist(substr(#S"Primary Site", 2, 2), "51-58")) return fail;
    if (inlist(#S"Sex", "2") && inlist(substr(#S"Primary Site", 2, 2), "60-63")) return fail;
    return pass;''')
edit("Morphology--Type/Behavior ICDO3 (NAACCR)", "%S1 \"%V1\" with %S2 \"%V2\" is not an ICD-O-3 code",
     "A benign or borderline tumor must have a histology and behavior listed together in ICD-O-3; "
     "in situ and malignant behaviors may go with any histology.", "Check the histology and the behavior.",
     '''
    char key[6];
    if (empty(#S"Histologic Type ICD-O-3") || empty(#S"Behavior Code ICD-O-3")) return pass;
    if (inlist(#S"Behavior Code ICD-O-3", "2,3")) return pass;
    strcpy(key, #S"Histologic Type ICD-O-3");
    strcat(key, #S"Behavior Code ICD-O-3");
    if (lookup(key, "HISTBEH.DBF.CODE")) return pass;
    return fail;''')
edit("Diagnostic Confirmation, Behavior ICDO3 (NAACCR)", "%S1 \"%V1\" needs a microscopic %S2, not \"%V2\"",
     "An in situ tumor (behavior 2) must be confirmed microscopically (Diagnostic Confirmation 1 to 4).",
     "Check the behavior and the diagnostic confirmation.",
     '''
    if (empty(#S"Behavior Code ICD-O-3") || empty(#S"Diagnostic Confirmation")) return pass;
    if (!inlist(#S"Behavior Code ICD-O-3", "2")) return pass;
    if (inlist(#S"Diagnostic Confirmation", "1-4")) return pass;
    return fail;''')
edit("Behavior ICDO3, Seq Num--Hospital (NAACCR)", "%S2 \"%V2\" does not fit %S1 \"%V1\"",
     "In situ and malignant tumors take sequence numbers 00-59 or 99; benign and borderline ones 60-88 or 98.",
     "Check the behavior and the sequence number.",
     '''
    if (empty(#S"Behavior Code ICD-O-3") || empty(#S"Sequence Number--Hospital")) return pass;
    if (inlist(#S"Behavior Code ICD-O-3", "2,3")) {
        if (inlist(#S"Sequence Number--Hospital", "0-59,99")) return pass;
        return fail;
    }
    if (inlist(#S"Sequence Number--Hospital", "60-88,98")) return pass;
    return fail;''')
edit("Primary Site, Leukemia (NAACCR)", "%S1 \"%V1\" must be C421 for %S2 \"%V2\"",
     "Leukemias (9800-9929, 9931-9948) are coded to the bone marrow, C421.", "Code the primary site C421.",
     '''
    if (empty(#S"Histologic Type ICD-O-3") || empty(#S"Primary Site")) return pass;
    if (!inlist(#S"Histologic Type ICD-O-3", "9800-9929,9931-9948")) return pass;
    if (inlist(#S"Primary Site", "C421")) return pass;
    return fail;''')
edit("Grade, Histology ICDO3 (NAACCR)", "%S1 \"%V1\" is only for lymphomas and leukemias, not %S2 \"%V2\"",
     "Grades 5 to 8 (T-cell, B-cell, null cell, NK cell) apply to histologies 9590-9989 only.",
     "Check the grade and the histology.",
     '''
    if (empty(#S"Grade") || empty(#S"Histologic Type ICD-O-3")) return pass;
    if (!inlist(#S"Grade", "5-8")) return pass;
    if (inlist(#S"Histologic Type ICD-O-3", "9590-9989")) return pass;
    return fail;''')
edit("Vital Status, Date of Last Contact (NAACCR)", "%S2 is required when %S1 is \"%V1\"",
     "A coded Vital Status needs the Date of Last Contact.", "Enter the date of last contact.",
     '''
    if (empty(#S"Vital Status")) return pass;
    if (empty(#S"Date of Last Contact")) return fail;
    return pass;''')

required_edit("Date of Diagnosis (Required)", "Date of Diagnosis")
required_edit("Primary Site (Required)", "Primary Site")
required_edit("Histology ICDO3 (Required)", "Histologic Type ICD-O-3")
required_edit("Behavior ICDO3 (Required)", "Behavior Code ICD-O-3")
required_edit("Sex (Required)", "Sex")
required_edit("Accession Number--Hosp (Required)", "Accession Number--Hosp")
required_edit("Name--Last (Required)", "Name--Last")

out = [
    "# The sample metafile the program ships in Vetra/ (built into TAVRIN11.RMF).",
    "# Written by tools/metabuild/make_sample_description.py from the version 11",
    "# layout and data/naaccr/codes; edit that script, not this file.",
    "version 2.00",
    "",
    'layout 1 "NAACCR 11 Data Exchange"',
]
for r in rows:
    kind = "D1" if r["Justification"] == "D" else "S"
    name = r["Description"][:25].rstrip()
    out.append("  field %s %s %s %s %s %s %s \" \" %s" % (
        r["NAACCR_Item_No"], kind, r["ColumnStart"], r["FieldLength"],
        quoted(name), quoted(r["FieldName"]), quoted(r["FieldName"]), r["NAACCR_Item_No"]))
    if name in choices:
        out.append("  choices %s" % choices[name])
out += [
    "",
    'layout 2 "NAACCR 11 Global Values"',
    '  field 99990001 D8 1 8 "Date Bound 1"',
    '  field 99990002 D8 9 8 "Date Bound 2"',
    '  field 99990003 D8 17 8 "Date Bound 3"',
    "",
]
for file_name, width, entries in tables:
    out += ["table %s" % file_name, "  column CODE C %d" % width, "  column LABEL C %d" % LABEL_WIDTH]
    for code, label in entries:
        out.append("  row %s %s" % (quoted(code), quoted(label[:LABEL_WIDTH].rstrip())))
    out += ["  index CODE CODE", ""]
for number, (name, message, description, help_text, logic) in enumerate(edits, start=1001):
    out.append("message %d %s" % (number, quoted(message)))
out.append("")
for number, (name, message, description, help_text, logic) in enumerate(edits, start=1001):
    out += ["edit %s %d" % (quoted(name), number),
            "  description %s" % quoted(description),
            "  help %s" % quoted(help_text),
            "  logic"]
    out += ["  " + line for line in logic.split("\n")]
    out.append("  end")
out.append("")
out.append('editset "NAACCR 11 Edits" ' + " ".join(quoted(name) for name, *_ in edits))
(root / "data/vetra/TAVRIN11.desc").write_text("\n".join(out) + "\n", encoding="utf-8")
