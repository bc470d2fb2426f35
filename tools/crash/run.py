#!/usr/bin/env python3
"""Crash harness, run by hand (never in CI): kills an operation of the program
with SIGKILL at many points and checks what the next start finds.

usage: run.py BUILD_DIR [--points N] [--keep] [OPERATION...]
operations: save-new save-changed import delete backup upgrade export restore

For each operation a program folder is prepared once (the shipped master
and 200 abstracts). The operation runs once whole under strace, which lists
the write system calls of its main thread (write, pwrite64, writev,
ftruncate, fsync, fdatasync, link, rename, unlink and their variants); N of
them, spread evenly over the run, and every rename and link, become kill
points. At each point a fresh copy of the folder runs the operation again
and strace kills it with SIGKILL as that call is entered, so every write
before it happened and none after.
Then `crashdrive state` starts the program on the folder and reports the
integrity check of each database, a digest of every table of the abstract
database, the id counter against the largest id, and the archives. A point
passes when the start opens the folder, every check is ok, and the digest
equals the state before the operation or the state after it. An export
passes besides only when its file is absent or whole (the uninterrupted
run's bytes) and present whenever the log lists it; a restore only when,
with the restored data in place, the database it set aside holds exactly
the data of before.
Files a killed run left in the data folder (hidden ones and folders too)
are listed; the operation is then run once more after such a kill, and the
harness says whether that run cleared them.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
WRITES = ["write", "pwrite64", "writev", "pwritev", "pwritev2", "ftruncate", "fsync", "fdatasync",
          "link", "linkat", "rename", "renameat", "renameat2", "unlink", "unlinkat"]
OPERATIONS = ["save-new", "save-changed", "import", "delete", "backup", "upgrade", "export", "restore"]
EXPORT_FILE = "EXPORT.TXT"


def drive(build, folder, *args, strace=None, check=False):
    command = [os.path.join(build, "toolbin", "crashdrive"), folder, *args]
    if strace:
        command = ["strace", "-f", "-qq", *strace, "--", *command]
    result = subprocess.run(command, capture_output=True, text=True, errors="replace")
    if check and result.returncode != 0:
        raise SystemExit("crashdrive %s failed (%d): %s" % (" ".join(args), result.returncode, result.stderr))
    return result


class State:
    """What the next start finds besides the compared facts: the digests of
    the data folder's other files (name: (size, digest)) and the tables of
    the databases a restore set aside (name: [lines])."""
    def __init__(self):
        self.files, self.kept = {}, {}


def state(build, folder, details=None):
    """The folder's state as the next start finds it: (facts compared, problems, file names)."""
    result = drive(build, folder, "state")
    facts, problems, files = [], [], ""
    details = details if details is not None else State()
    if result.returncode == 2:
        return None, ["start failed: " + result.stderr.strip()[-300:]], ""
    for line in result.stdout.splitlines():
        cells = line.split("\t")
        if cells[0] == "file":
            details.files[cells[1]] = (cells[2], cells[3])
        elif cells[0] == "kept" and cells[2] != "ok":
            problems.append("the set-aside %s: %s" % (cells[1], cells[2]))
        elif cells[0] == "table" and cells[1] != "TAVRIN.MDB" and not cells[1].lower().endswith(".zip"):
            details.kept.setdefault(cells[1], []).append("\t".join(cells[2:]))
        if cells[0] == "integrity" and cells[2] != "ok":
            problems.append("integrity of %s: %s" % (cells[1], cells[2]))
        elif cells[0] == "counter" and cells[4] != "consistent":
            problems.append("id counter %s behind the largest id %s" % (cells[1], cells[3]))
        elif cells[0] == "archive" and cells[2] == "damaged":
            problems.append("%s kept damaged: %s" % (cells[1], " ".join(cells[3:])))
        if cells[0] == "files":
            files = cells[1] if len(cells) > 1 else ""
        elif cells[0] == "counter" or (cells[0] == "table" and cells[1] == "TAVRIN.MDB"):
            # The abstract database is compared; an archive only has to be
            # whole (a deletion archive finished before the kill is a copy
            # of the database as it still is).
            facts.append(line)
    return facts, problems, files


def operation_args(op, work, base, scratch):
    if op == "import":
        return ["import", os.path.join(work, "import.txt")]
    if op == "upgrade":
        return ["start"]
    if op == "export":
        # Into the data folder, where the state lists every file.
        return ["export", os.path.join(scratch, os.path.relpath(data_folder(base), base), EXPORT_FILE)]
    return [op]


def prepare(build, work, op):
    base = os.path.join(work, "base-" + op)
    drive(build, base, "prepare", "200", check=True)
    data = data_folder(base)
    if op == "import":
        drive(build, base, "naaccr-file", os.path.join(work, "import.txt"), "1000", check=True)
    if op == "restore":
        # A backup of the 200, then one more abstract: the restore goes back.
        drive(build, base, "backup", check=True)
        drive(build, base, "save-new", check=True)
    if op == "upgrade":
        # The abstract database as an older version of the program left it.
        old = next(os.path.join(data, f) for f in os.listdir(data) if f.upper() == "TAVRIN.MDB")
        for leftover in (old, old + "-wal", old + "-shm"):
            if os.path.exists(leftover):
                os.remove(leftover)
        with open(os.path.join(ROOT, "tests", "data", "upgrade", "tavrin-0.9.sql")) as sql:
            subprocess.run(["sqlite3", old], stdin=sql, check=True)
    return base


def data_folder(program):
    for dirpath, _, files in os.walk(program):
        if "TAVRIN.MDB" in (f.upper() for f in files):
            return dirpath
    raise SystemExit("no data folder under " + program)


def write_calls(trace_file):
    """The write calls of the main thread, in order, as (name, ordinal among its name, text)."""
    calls, seen, main = [], {}, None
    pattern = re.compile(r"^(\d+)\s+(\w+)\((.*)")
    for line in open(trace_file, errors="replace"):
        m = pattern.match(line)
        if not m:
            continue
        pid, name, rest = m.groups()
        main = main or pid
        if pid != main or name not in WRITES:
            continue
        seen[name] = seen.get(name, 0) + 1
        if name == "write" and re.match(r"[12],", rest):
            continue  # the driver's own output
        calls.append((name, seen[name], line.strip()[:120]))
    return calls


def operation_problems(op, facts, before, after, details, before_details, after_details, notes):
    """The checks of an operation beyond the abstract database; fills notes
    with what passed but is worth saying."""
    problems = []
    if op == "export":
        whole = after_details.files.get(EXPORT_FILE)
        found = details.files.get(EXPORT_FILE)
        if found is not None and found != whole:
            problems.append("a half export file (%s bytes of %s) under its own name" % (found[0], whole[0]))
        if facts == after and found is None:
            problems.append("the export log lists a file that is not there")
        if facts == before and found is not None and found == whole:
            note = "the whole file in place, the marks and the log row not yet committed"
            notes[note] = notes.get(note, 0) + 1
    if op == "restore" and facts == after:
        kept = [lines for name, lines in details.kept.items() if name not in before_details.kept]
        if len(kept) != 1 or kept[0] != [line.split("\t", 2)[2] for line in before if line.startswith("table")]:
            problems.append("the restored data is in place but the data of before is not kept whole beside it")
    return problems


def copy(base, target):
    shutil.rmtree(target, ignore_errors=True)
    shutil.copytree(base, target, symlinks=True)


def run_operation(build, work, op, points):
    base = prepare(build, work, op)
    scratch = os.path.join(work, "run-" + op)
    args = operation_args(op, work, base, scratch)

    copy(base, scratch)
    before_details = State()
    before, problems, before_files = state(build, scratch, before_details)
    if problems:
        raise SystemExit("%s: the prepared folder is not sound: %s" % (op, problems))

    copy(base, scratch)
    trace = os.path.join(work, op + ".trace")
    whole = drive(build, scratch, *args, strace=["-o", trace, "-e", "trace=" + ",".join(WRITES)])
    if whole.returncode != 0:
        raise SystemExit("%s: the uninterrupted run failed: %s" % (op, whole.stderr[-500:]))
    after_details = State()
    after, problems, after_files = state(build, scratch, after_details)
    if problems:
        raise SystemExit("%s: the uninterrupted run leaves problems: %s" % (op, problems))

    calls = write_calls(trace)
    chosen = {round(i * (len(calls) - 1) / max(points - 1, 1)) for i in range(points)} if calls else set()
    # Every rename and link is a kill point besides: a file swap is where a
    # kill between two of them finds neither file under its name.
    chosen = sorted(chosen | {i for i, call in enumerate(calls) if call[0].startswith(("rename", "link"))})
    outcome = {"before": 0, "after": 0, "failed": 0}
    notes = {}
    failures, leftovers, left_at = [], set(), None

    def kill_at(name, ordinal):
        copy(base, scratch)
        return drive(build, scratch, *args,
                     strace=["-o", "/dev/null", "-e", "trace=" + name, "-e",
                             "inject=%s:signal=KILL:when=%d" % (name, ordinal)])

    for index in chosen:
        name, ordinal, text = calls[index]
        killed = kill_at(name, ordinal)
        details = State()
        facts, problems, files = state(build, scratch, details)
        if killed.returncode == 0:
            problems = problems + ["the kill did not happen"]
        problems = problems + operation_problems(op, facts, before, after, details, before_details, after_details, notes)
        if not problems and facts == before:
            outcome["before"] += 1
        elif not problems and facts == after:
            outcome["after"] += 1
        else:
            outcome["failed"] += 1
            if not problems:
                problems = ["neither the state before nor after: " +
                            "; ".join(sorted(set(facts or []) ^ set(after))[:4])]
            failures.append("  write call %d of %d (%s): %s" % (index + 1, len(calls), text, "; ".join(problems)))
        known = set(before_files.split()) | set(after_files.split())
        left = set(files.split()) - known
        if left and not left <= leftovers:
            left_at = (name, ordinal, left)
        leftovers |= left
    print("%-13s %5d write calls, %3d kill points: %3d before, %3d after, %3d failed%s" % (
        op, len(calls), len(chosen), outcome["before"], outcome["after"], outcome["failed"],
        ("; files left: " + " ".join(sorted(leftovers))) if leftovers else ""), flush=True)
    if left_at:
        # The next run of the operation after such a kill clears what it left.
        name, ordinal, left = left_at
        kill_at(name, ordinal)
        again = drive(build, scratch, *args)
        _, _, files = state(build, scratch)
        still = left & set(files.split())
        print("  the next %s after a kill that left %s: %s" % (
            op, " ".join(sorted(left)),
            "failed (%d)" % again.returncode if again.returncode != 0 else
            ("leaves " + " ".join(sorted(still))) if still else "none of them left"), flush=True)
    for note, count in sorted(notes.items()):
        print("  %d of them: %s" % (count, note), flush=True)
    for f in failures:
        print(f, flush=True)
    return outcome["failed"] == 0


def main():
    args = sys.argv[1:]
    if not args:
        raise SystemExit(__doc__)
    build = os.path.abspath(args.pop(0))
    points, keep = 25, False
    if "--points" in args:
        i = args.index("--points")
        points = int(args[i + 1])
        del args[i:i + 2]
    if "--keep" in args:
        args.remove("--keep")
        keep = True
    ops = args or OPERATIONS
    if shutil.which("strace") is None:
        raise SystemExit("strace is missing (tools/dev.sh crash installs it)")
    work = tempfile.mkdtemp(prefix="tavrin-crash-")
    try:
        ok = all([run_operation(build, work, op, points) for op in ops])
    finally:
        if keep:
            print("kept", work)
        else:
            shutil.rmtree(work, ignore_errors=True)
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
