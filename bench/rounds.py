"""The rounds of bench/run.sh: every figure as a ratio to a reference run beside it.

    python3 bench/rounds.py RUNS BUILD WORK DISPLAY

RUNS rounds; BUILD the bench preset's build folder; WORK a scratch folder holding `results/`
(10,000 results files), `results100k/` (100,000) and `class/` (the course's results folder);
DISPLAY an X server with openbox. Each figure is measured offscreen and on that display.
"""
import glob, os, statistics, subprocess, sys, time

runs, b, work, display = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4]
shim = os.path.abspath(f"{b}/bench/libbench_first_paint.so")
ref = f"{b}/bench/bench_reference_start"
platforms = {
    "offscreen": {"QT_QPA_PLATFORM": "offscreen"},
    "Xvfb+openbox": {"QT_QPA_PLATFORM": "xcb", "DISPLAY": display},
}
# Start-ups: the shipped programs through their own main(), ended by the preloaded library
# at the first painted window, as the references are.
starts = {
    "a": [ref, "a"], "b": [ref, "b"], "c": [ref, "c"],
    "course": [f"{b}/course/course"],
    "quiz": [f"{b}/quiz/quiz"],
    "quiz10": [f"{b}/bench/bench_quiz10"],
}


def run(cmd, env, capture=True):
    """Wall time of the whole process in seconds, its peak resident set in MiB, its output."""
    full = dict(os.environ, **env)
    start = time.perf_counter()
    p = subprocess.Popen(cmd, env=full, stdout=subprocess.PIPE if capture else subprocess.DEVNULL,
                         stderr=subprocess.DEVNULL)
    text = p.stdout.read().decode() if capture else ""
    _, status, usage = os.wait4(p.pid, 0)
    code = os.waitstatus_to_exitcode(status)
    if code != 0:
        sys.exit(f"{' '.join(cmd)} failed ({code})")
    return time.perf_counter() - start, usage.ru_maxrss / 1024, text


def fields(text):
    return {k: float(v) for k, v in (part.split("=") for part in text.split())}


def rotate(names, i):
    return names[i % len(names):] + names[:i % len(names)]


def measure(platform, env):
    m = {"time": {k: [] for k in starts}, "rss": {k: [] for k in starts}, "inner": {k: [] for k in starts},
         "whole": {"a": [], "quiz": [], "course": []}, "answer": {"course": [], "quiz": [], "quiz10": []}}
    start_env = dict(env, LD_PRELOAD=shim, KVELT_RESULTS_DIR=os.path.join(work, "class"))
    print(f"{platform}: start-ups, {runs} rounds of all six...", file=sys.stderr)
    for k in starts: run(starts[k], start_env)  # warm the file cache
    for i in range(runs):
        for k in rotate(list(starts), i):
            # Each run of the tenfold pool shows another of its ten copies: all 950 windows in turn.
            t, rss, text = run(starts[k], dict(start_env, KVELT_BENCH_SHOWN_COPY=str(i % 10)))
            m["time"][k].append(t); m["rss"][k].append(rss); m["inner"][k].append(fields(text)["startup_us"] / 1000)
    print(f"{platform}: whole quiz and whole course, {runs} rounds with (a)...", file=sys.stderr)
    whole = {"a": starts["a"], "quiz": [f"{b}/course/bench_whole", "quiz"],
             "course": [f"{b}/course/bench_whole", "course"]}
    for i in range(runs):
        for k in rotate(list(whole), i):
            m["whole"][k].append(run(whole[k], start_env if k == "a" else env)[1])
    print(f"{platform}: one answer, {runs} runs of each answer harness...", file=sys.stderr)
    harness = {"course": ["bench_answer", "course"], "quiz": ["bench_answer", "quiz"],
               "quiz10": ["bench_answer10", "quiz"]}
    for i in range(runs):
        for who in rotate(list(harness), i):
            text = run([f"{b}/course/{harness[who][0]}", harness[who][1]],
                       dict(env, KVELT_BENCH_SHOWN_COPY=str(i % 10)))[2]
            m["answer"][who].append(fields(text))
    return m


def reader_rounds():
    print(f"course-results over 10,000 files, {runs} pairs with cat...", file=sys.stderr)
    files = sorted(glob.glob(os.path.join(work, "results", "*.txt")))
    got = {"cat": [], "course-results": []}
    for i in range(runs + 3):
        pair = [("cat", ["cat", *files]), ("course-results", [f"{b}/course/course-results", os.path.join(work, "results")])]
        for who, cmd in (pair if i % 2 == 0 else pair[::-1]):
            t = run(cmd, {}, capture=False)[0]
            if i >= 3: got[who].append(t)
    # Memory a file costs, peaks taken by a small launcher (a child's peak keeps the size of
    # the process it was forked from, here Python's): over 100,000 files against over 10,000.
    print(f"course-results memory, {runs} pairs of 10,000 and 100,000 files...", file=sys.stderr)
    got["rss10k"], got["rss100k"], got["per_file_kib"] = [], [], []
    peak_file = os.path.join(work, "peak")
    def peak(folder):
        run([f"{b}/bench/bench_peak", peak_file, f"{b}/course/course-results", os.path.join(work, folder)], {},
            capture=False)
        with open(peak_file) as f: return int(f.read()) / 1024
    for i in range(runs):
        small, large = peak("results"), peak("results100k")
        got["rss10k"].append(small); got["rss100k"].append(large)
        got["per_file_kib"].append((large - small) * 1024 / 90000)
    return got


results = {p: measure(p, env) for p, env in platforms.items()}
reader = reader_rounds()

rows = []
def row(figure, values, target, unit="x", limit=None):
    med = statistics.median(values)
    fmt = (lambda v: f"{v:.2f}x") if unit == "x" else (lambda v: f"{v:+.1f} MiB")
    rows.append((figure, fmt(med), f"{fmt(min(values))} - {fmt(max(values))}", str(len(values)), target,
                 "yes" if med <= limit else "no"))

for p, m in results.items():
    ratio = lambda x, y: [u / v for u, v in zip(m["time"][x], m["time"][y])]
    diff = lambda d, x, y: [u - v for u, v in zip(d[x], d[y])]
    for prog in ("course", "quiz"):
        row(f"{p}: {prog} start-up / (a)", ratio(prog, "a"), "<= 1.10x", limit=1.10)
    for prog in ("course", "quiz"):
        row(f"{p}: {prog} peak memory at start - (a)", diff(m["rss"], prog, "a"), "<= +5 MiB", "MiB", 5)
    row(f"{p}: peak memory after a whole quiz - (a)", diff(m["whole"], "quiz", "a"), "<= +8 MiB", "MiB", 8)
    row(f"{p}: peak memory after a whole course - (a)", diff(m["whole"], "course", "a"), "<= +12 MiB", "MiB", 12)
    for prog in ("course", "quiz"):
        a = m["answer"][prog]
        row(f"{p}: {prog} one answer, window never shown / swap", [x["new_us"] / x["ref_new_us"] for x in a],
            "<= 1.10x", limit=1.10)
        row(f"{p}: {prog} one answer, window shown before / swap", [x["again_us"] / x["ref_again_us"] for x in a],
            "<= 1.10x", limit=1.10)
    row(f"{p}: quiz, pool ten times: start-up / normal pool", ratio("quiz10", "quiz"), "<= 1.10x", limit=1.10)
    row(f"{p}: quiz, pool ten times: peak memory - normal pool", diff(m["rss"], "quiz10", "quiz"), "<= +3 MiB",
        "MiB", 3)
row("course-results, 10,000 files / cat", [x / y for x, y in zip(reader["course-results"], reader["cat"])],
    "<= 1x", limit=1.0)
rows.append(("course-results, peak memory a file (100,000 against 10,000 files)",
             f"{statistics.median(reader['per_file_kib']):.2f} KiB",
             f"{min(reader['per_file_kib']):.2f} KiB - {max(reader['per_file_kib']):.2f} KiB",
             str(len(reader["per_file_kib"])), "<= 0.5 KiB",
             "yes" if statistics.median(reader["per_file_kib"]) <= 0.5 else "no"))

head = ("figure", "median", "min - max", "runs", "target", "met")
w = [max(len(r[i]) for r in rows + [head]) for i in range(len(head))]
line = lambda r: "| " + " | ".join(c.ljust(w[i]) for i, c in enumerate(r)) + " |"
print(line(head))
print("|" + "|".join("-" * (x + 2) for x in w) + "|")
for r in rows: print(line(r))

med = statistics.median
span = lambda v: f"{med(v):.2f}x ({min(v):.2f}x - {max(v):.2f}x)"
print("\nAgainst the other references (not targets):")
for p, m in results.items():
    for prog in ("course", "quiz"):
        for r, what in (("b", "(b) ten controls"), ("c", "(c) 98 hidden windows, one shown")):
            print(f"  {p}: {prog} start-up / {what}: {span([x / y for x, y in zip(m['time'][prog], m['time'][r])])}")
    for kind, what in (("new_us", "never shown"), ("again_us", "shown before")):
        v = [x[kind] / y[kind] for x, y in zip(m["answer"]["quiz10"], m["answer"]["quiz"])]
        print(f"  {p}: quiz, pool ten times: one answer, window {what} / normal pool: {span(v)}")

print("\nMedians in absolute terms:")
for p, m in results.items():
    for k in starts:
        print(f"  {p}: {k}: whole process {med(m['time'][k])*1000:.1f} ms, from load to first paint "
              f"{med(m['inner'][k]):.1f} ms, peak {med(m['rss'][k]):.1f} MiB")
    print(f"  {p}: peak after a whole quiz {med(m['whole']['quiz']):.1f} MiB, after a whole course "
          f"{med(m['whole']['course']):.1f} MiB, (a) {med(m['whole']['a']):.1f} MiB")
    for prog in ("course", "quiz", "quiz10"):
        a = m["answer"][prog]
        print(f"  {p}: {prog} answer: never shown {med(x['new_us'] for x in a):.0f} us (swap {med(x['ref_new_us'] for x in a):.0f} us), "
              f"shown before {med(x['again_us'] for x in a):.0f} us (swap {med(x['ref_again_us'] for x in a):.0f} us)")
print(f"  cat of 10,000 files {med(reader['cat'])*1000:.1f} ms, course-results {med(reader['course-results'])*1000:.1f} ms, "
      f"course-results peak {med(reader['rss10k']):.1f} MiB over the 10,000 files, "
      f"{med(reader['rss100k']):.1f} MiB over 100,000 ({med(reader['rss100k']) * 1024 / 100000:.2f} KiB a file in all)")
