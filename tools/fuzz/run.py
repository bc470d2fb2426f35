#!/usr/bin/env python3
"""Runs the fuzz targets of a fuzz build for a while each, by hand (never in CI).

usage: run.py BUILD_DIR SECONDS [TARGET...]

Each target starts from its kept corpus (tools/fuzz/corpus/<target>) and its
seeds (made afresh from the project's fixtures); the inputs it finds are
merged into the kept corpus, which keeps only inputs that add coverage. A
failing input is left in tools/fuzz/findings/<target>/ and the run ends with
status 1. Every run adds a line to tools/fuzz/runs.tsv: date, target, CPU
seconds, executions, outcome.
"""
import datetime
import os
import re
import resource
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
TARGETS = ["fuzz_edit_dates", "fuzz_metafile", "fuzz_staging_card", "fuzz_naaccr_import", "fuzz_reference_import",
           "fuzz_restore_archive", "fuzz_edit_logic"]
# Inputs longer than these teach nothing more and slow every run down.
MAX_LEN = {"fuzz_metafile": 40000, "fuzz_naaccr_import": 14000, "fuzz_reference_import": 2000,
           "fuzz_staging_card": 64, "fuzz_edit_dates": 400, "fuzz_restore_archive": 240000,
           "fuzz_edit_logic": 600}


# Targets whose leak reports must reach past a system library built without
# frame pointers (libzip), so that a suppression can name the function.
FULL_STACKS = {"fuzz_restore_archive"}


def children_cpu():
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime


def run(build, seconds, target, seeds):
    binary = os.path.join(build, "bin", target)
    corpus = os.path.join(HERE, "corpus", target)
    findings = os.path.join(HERE, "findings", target)
    for folder in (corpus, findings, os.path.join(seeds, target)):
        os.makedirs(folder, exist_ok=True)
    max_len = "-max_len=%d" % MAX_LEN.get(target, 4096)
    log = os.path.join(build, target + ".log")
    env = dict(os.environ, LSAN_OPTIONS="suppressions=" + os.path.join(HERE, "lsan.supp"),
               QT_QPA_PLATFORM="offscreen")
    if target in FULL_STACKS:
        env["ASAN_OPTIONS"] = "fast_unwind_on_malloc=0"
    start = children_cpu()
    with open(log, "w") as out:
        rc = subprocess.call(["nice", "-n", "10", binary, "-max_total_time=%d" % seconds, "-timeout=30",
                              "-rss_limit_mb=4096", max_len, "-artifact_prefix=" + findings + "/",
                              "-print_final_stats=1", corpus, os.path.join(seeds, target)],
                             stdout=out, stderr=subprocess.STDOUT, env=env)
    cpu = children_cpu() - start
    text = open(log, errors="replace").read()
    runs = re.findall(r"stat::number_of_executed_units:\s*(\d+)", text)
    executions = int(runs[-1]) if runs else 0
    outcome = "ok" if rc == 0 else "finding (exit %d, see %s)" % (rc, log)

    merged = tempfile.mkdtemp()
    subprocess.call([binary, "-merge=1", max_len, merged, corpus], stdout=subprocess.DEVNULL,
                    stderr=subprocess.DEVNULL, env=env)
    if os.listdir(merged):
        shutil.rmtree(corpus)
        shutil.move(merged, corpus)
    else:
        shutil.rmtree(merged)

    with open(os.path.join(HERE, "runs.tsv"), "a") as f:
        f.write("%s\t%s\t%.0f\t%d\t%s\n" % (datetime.date.today().isoformat(), target, cpu, executions, outcome))
    print("%s: %s, %d executions, %.0f s CPU" % (target, outcome, executions, cpu), flush=True)
    return rc == 0


def main():
    build, seconds = os.path.abspath(sys.argv[1]), int(sys.argv[2])
    targets = sys.argv[3:] or TARGETS
    # Seeds of this run only, so that runs of different targets can go side by side.
    seeds = tempfile.mkdtemp(prefix="fuzz-seeds-", dir=build)
    try:
        subprocess.check_call([sys.executable, os.path.join(HERE, "make_seeds.py"), build, seeds])
        ok = all([run(build, seconds, t, seeds) for t in targets])
    finally:
        shutil.rmtree(seeds, ignore_errors=True)
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
