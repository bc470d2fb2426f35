#!/usr/bin/env python3
"""The crash harness tells a folder whose start fails from one it can judge:
the driver ends such a start cleanly with status 2, which the harness reports
as "start failed" (a driver that crashed on its way out would be taken for
something else).

usage: start_failure_test.py BUILD_DIR
"""
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import run  # noqa: E402


def damage_abstract_database(build, program):
    run.drive(build, program, "prepare", "1", check=True)
    data = run.data_folder(program)
    for name in os.listdir(data):
        if name.upper().startswith("TAVRIN.MDB"):
            os.remove(os.path.join(data, name))
    with open(os.path.join(data, "TAVRIN.MDB"), "wb") as f:
        f.write(b"no database at all " * 512)


def no_master(build, program):
    os.makedirs(program)


CASES = [("a damaged abstract database", damage_abstract_database), ("no master database", no_master)]


def main():
    build = os.path.abspath(sys.argv[1])
    passed = failed = 0
    work = tempfile.mkdtemp(prefix="tavrin-start-failure-")
    try:
        for name, arrange in CASES:
            program = os.path.join(work, name.replace(" ", "-"))
            arrange(build, program)
            result = run.drive(build, program, "state")
            facts, problems, _ = run.state(build, program)
            if result.returncode == 2 and facts is None and problems and problems[0].startswith("start failed"):
                passed += 1
            else:
                failed += 1
                print("%s: status %d, reported %s\n%s" % (name, result.returncode, problems, result.stderr[-400:]))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("%d passed, %d failed" % (passed, failed))
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
