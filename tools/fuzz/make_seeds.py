#!/usr/bin/env python3
"""Writes the seed inputs of each fuzz target from the project's own fixtures:
metafiles built from descriptions, staging cards from the golden cases,
NAACCR records and reference files laid out by the shipped layout tables.

usage: make_seeds.py BUILD_DIR OUT_DIR
"""
import csv
import gzip
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))


def write(folder, name, data):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def metafiles(build, out):
    folder = os.path.join(out, "fuzz_metafile")
    os.makedirs(folder, exist_ok=True)
    for desc in (os.path.join(HERE, "seeds", "small.desc"),
                 os.path.join(ROOT, "tests", "data", "engine", "metafiles", "tiny.desc")):
        target = os.path.join(folder, os.path.basename(desc).replace(".desc", ".rmf"))
        subprocess.run([os.path.join(build, "toolbin", "metabuild"), desc, target], check=True)


def staging_cards(out):
    # Card inputs: histology 4, site 5, behaviour 1, grade 1, age 3, size 3,
    # extension 3, evaluation 1, nodes 2, evaluation 1, positive 2, examined 2,
    # metastases 2, evaluation 1, six site-specific factors of 3.
    widths = [4, 5, 1, 1, 3, 3, 3, 1, 2, 1, 2, 2, 2, 1] + [3] * 6
    golden = os.path.join(ROOT, "tests", "data", "staging", "AJCC_6.V020550.10000.txt.gz")
    with gzip.open(golden, "rt", encoding="latin-1") as f:
        for n, line in enumerate(f):
            if n >= 60:
                break
            c = line.rstrip("\n").split(",")
            cells = [c[1], c[0], c[4], c[5], c[6], c[8], c[9], c[10], c[11], c[12], c[13], c[14], c[15],
                     c[16]] + c[17:23]
            card = "".join(v[-w:].rjust(w) if len(v) > w else v.ljust(w) for v, w in zip(cells, widths))
            write(os.path.join(out, "fuzz_staging_card"), "golden%02d" % n, card.encode("latin-1"))


def layout():
    fields = {}
    with open(os.path.join(ROOT, "data", "master", "rows", "NAACCRLayout11.csv"), encoding="utf-8") as f:
        for row in csv.DictReader(f):
            fields[int(row["NAACCR_Item_No"])] = (int(row["ColumnStart"]), int(row["FieldLength"]))
    return fields


def naaccr_records(out):
    fields = layout()
    lengths = {"A": 6694, "I": 1946, "C": 2644}

    def record(kind, values):
        r = bytearray(b" " * lengths[kind])
        values = dict(values)
        values[10] = kind
        values[50] = "B"
        for item, value in values.items():
            start, length = fields[item]
            if start - 1 + length <= len(r):
                r[start - 1:start - 1 + length] = value.encode("latin-1")[:length].ljust(length)
        return bytes(r)

    case = {2230: "SMITH", 2240: "JOHN", 240: "19400512", 390: "20050301", 400: "C509", 522: "8500",
            560: "00", 220: "2"}
    folder = os.path.join(out, "fuzz_naaccr_import")
    write(folder, "incidence-crlf", record("I", case) + b"\r\n" + record("I", {2230: "DOE"}) + b"\r\n")
    write(folder, "confidential", record("C", case))
    write(folder, "abstract-crlf", record("A", case) + b"\r\n")
    voided = bytearray(record("A", {2230: "VOIDED"}))
    voided[4560:4564] = b"VOID"
    write(folder, "abstract-and-voided", record("A", case) + bytes(voided))


def reference_files(out):
    folder = os.path.join(out, "fuzz_reference_import")

    def rows(table, values, length):
        columns = {}
        with open(os.path.join(ROOT, "data", "master", "rows", table + ".csv"), encoding="utf-8") as f:
            for row in csv.DictReader(f):
                columns[row["FieldName"]] = (int(row["ColumnStart"]), int(row["FieldLength"]))
        r = bytearray(b" " * length)
        for name, value in values.items():
            if name in columns:
                start, width = columns[name]
                r[start - 1:start - 1 + width] = value.encode("latin-1")[:width].ljust(width)
        return bytes(r)

    rq = [rows("RQSV1", {"REGCASEID": "00000001", "NAMEX": "SMITH"}, 110),
          rows("RQSV1", {"REGCASEID": "00000002", "NAMEX": "DOE"}, 110)]
    dq = [rows("DQSV1", {"DOCID": "00000007", "LASTNAME": "JONES"}, 286)]
    write(folder, "registry-query-crlf", b"\x00" + b"".join(r + b"\r\n" for r in rq))
    write(folder, "registry-query", b"\x00" + b"".join(rq))
    write(folder, "doctor-query-crlf", b"\x01" + b"".join(r + b"\r\n" for r in dq))


def restore_archives(build, out):
    """Backups the program writes, and small archives with the names and
    headers an archive from outside may carry."""
    import io
    import struct
    import zipfile
    folder = os.path.join(out, "fuzz_restore_archive")
    os.makedirs(folder, exist_ok=True)
    subprocess.run([os.path.join(build, "toolbin", "restore_seeds"), folder], check=True,
                   env=dict(os.environ, QT_QPA_PLATFORM="offscreen",
                            LSAN_OPTIONS="suppressions=" + os.path.join(HERE, "lsan.supp")),
                   stdout=subprocess.DEVNULL)

    def archive(name, entries, method=zipfile.ZIP_DEFLATED):
        buffer = io.BytesIO()
        with zipfile.ZipFile(buffer, "w", method) as z:
            for entry, data, attributes in entries:
                info = zipfile.ZipInfo(entry)
                info.compress_type = method
                info.external_attr = attributes << 16
                z.writestr(info, data)
        write(folder, name, buffer.getvalue())
        return buffer.getvalue()

    page = b"SQLite format 3\x00" + bytes(84)
    archive("traversal", [("../x", b"x", 0o100644), ("srv/TAVRIN.MDB", page, 0o100644)])
    archive("backslash-traversal", [("a\\..\\..\\x", b"x", 0o100644), ("TAVRIN.MDB", page, 0o100644)])
    archive("absolute", [("/tmp/TAVRIN.MDB", page, 0o100644)])
    archive("drive", [("C:/data/TAVRIN.MDB", page, 0o100644)])
    archive("symlink", [("link", b"/etc/passwd", 0o120777), ("link/TAVRIN.MDB", page, 0o100644)])
    archive("duplicates", [("TAVRIN.MDB", page, 0o100644), ("tavrin.mdb", b"other", 0o100644),
                           ("dir/", b"", 0o40755), ("dir", b"file", 0o100644)], zipfile.ZIP_STORED)
    # A declared size far beyond the data, in the local header and the directory.
    data = bytearray(archive("huge-size", [("TAVRIN.MDB", page, 0o100644)], zipfile.ZIP_STORED))
    struct.pack_into("<I", data, 22, 0xFFFFFFF0)
    central = data.rfind(b"PK\x01\x02")
    struct.pack_into("<I", data, central + 24, 0xFFFFFFF0)
    write(folder, "huge-size", bytes(data))
    # Inputs that once found a fault, kept as seeds of every run.
    kept = os.path.join(HERE, "seeds", "fuzz_restore_archive")
    for name in sorted(os.listdir(kept)) if os.path.isdir(kept) else []:
        with open(os.path.join(kept, name), "rb") as f:
            write(folder, name, f.read())


def main():
    build, out = sys.argv[1], sys.argv[2]
    metafiles(build, out)
    staging_cards(out)
    naaccr_records(out)
    reference_files(out)
    restore_archives(build, out)
    os.makedirs(os.path.join(out, "fuzz_edit_dates"), exist_ok=True)
    write(os.path.join(out, "fuzz_edit_dates"), "dates",
          b"20050301\x00" + b"C509" + bytes(range(0, 64)))


if __name__ == "__main__":
    main()
