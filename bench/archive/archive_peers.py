#!/usr/bin/env python3
"""The archive's search and index figures on an export of the demo mailbox (100,000 messages by
default), beside notmuch on the same message files, in the same run.

The export is made once into the cache folder: the demo mailbox, the engine's scan, and the whole
export through the program's model (bench/stages/bench_whole_export). Then, each `--runs` times:
  index    a fresh index by the mail tool, by the archive model (bench_archive), notmuch new
  update   the index brought up to date with nothing changed: mail tool, notmuch new
  search   the first 200 hits of a frequent and of a rare word: mail tool rows (with their
           snippets), notmuch search --limit=200
and once bench_archive's Google Benchmark figures through the archive model (first page, all
result paths, the update, highlighting).

Needs notmuch (apt-get install notmuch) and a build with the benchmarks.
"""

import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))


def run(argv, env=None, quiet=True):
    """Runs a command to its end; its time in seconds and its standard output."""
    start = time.monotonic()
    proc = subprocess.run(argv, env=env, stdout=subprocess.PIPE,
                          stderr=subprocess.DEVNULL if quiet else None)
    seconds = time.monotonic() - start
    if proc.returncode != 0:
        sys.exit(f"failed ({proc.returncode}): {' '.join(argv)}")
    return seconds, proc.stdout


def remove(path):
    if os.path.lexists(path):
        if os.path.isdir(path) and not os.path.islink(path):
            shutil.rmtree(path)
        else:
            os.unlink(path)


class Export:
    """The cached export of the demo mailbox and the support folders that index it."""

    def __init__(self, args):
        self.args = args
        self.cache = os.path.join(args.cache, f"n{args.messages}")
        self.mailbox = os.path.join(self.cache, "mailbox")
        self.home = os.path.join(self.cache, "home")
        self.dest = os.path.join(self.cache, "dest")
        self.env = dict(os.environ, DOVANE_HOME=self.home, QT_QPA_PLATFORM="offscreen")
        for name in ("DOVANE_FAULTS", "DOVANE_EXPORT"):
            self.env.pop(name, None)

    def root(self):
        names = [n for n in os.listdir(self.dest) if not n.startswith(".")] \
            if os.path.isdir(self.dest) else []
        return os.path.join(self.dest, names[0]) if len(names) == 1 else None

    def prepare(self):
        if self.root() and os.path.exists(os.path.join(self.root(), "MANIFEST.csv")):
            return
        pristine = os.path.join(self.args.cache, f"mailbox-{self.args.messages}")
        if not os.path.isdir(pristine):
            print(f"making the {self.args.messages}-message mailbox (once)", flush=True)
            subprocess.run([sys.executable, os.path.join(SOURCE, "tools/demo/make_demo_mailbox.py"),
                            pristine, "--messages", str(self.args.messages)], check=True,
                           stdout=subprocess.DEVNULL)
        print("exporting it through the program (once)", flush=True)
        for path in (self.mailbox, self.home, self.dest):
            remove(path)
        os.makedirs(self.cache, exist_ok=True)
        subprocess.run(["cp", "-a", pristine, self.mailbox], check=True)
        support = os.path.join(self.home, "Library/Application Support/Dovane")
        os.makedirs(support)
        os.makedirs(self.dest)
        env = dict(self.env, DOVANE_MAILBOX=self.mailbox)
        engine = [os.path.join(self.args.build, "libexec/dovane/osascript"),
                  os.path.join(self.args.build, "share/dovane/engine.applescript")]
        accounts = os.path.join(support, "accounts.txt")
        run(engine + ["accounts", accounts], env)
        with open(accounts, encoding="utf-8") as f:
            names = "|".join(line.rstrip("\n") for line in f if line.strip())
        run(engine + ["scan", os.path.join(support, "progress.txt"),
                      os.path.join(support, "scan.tsv"), names], env)
        run([os.path.join(self.args.build, "bench/stages/bench_whole_export"), self.dest], env)
        if not self.root():
            sys.exit("the export did not appear")
        remove(self.mailbox)


def mailtool(args):
    return os.path.join(args.build, "bin/dovane-mailtool")


def drop_index(export):
    _, out = run([mailtool(export.args), "index-path", export.root()], export.env)
    path = out.decode().strip()
    for suffix in ("", "-wal", "-shm", "-journal"):
        if os.path.exists(path + suffix):
            os.unlink(path + suffix)


class Notmuch:
    def __init__(self, export):
        self.db = os.path.join(export.cache, "notmuch")
        self.config = os.path.join(export.cache, "notmuch-config")
        with open(self.config, "w", encoding="utf-8") as f:
            f.write(f"[database]\npath={self.db}\nmail_root={export.root()}\n"
                    "[new]\nignore=MANIFEST.csv;MANIFEST-META.csv;DELETED.csv\n"
                    "[maildir]\nsynchronize_flags=false\n")
        self.env = dict(export.env, NOTMUCH_CONFIG=self.config)

    def fresh(self):
        remove(self.db)
        os.makedirs(self.db)
        return run(["notmuch", "new", "--quiet"], self.env)[0]

    def update(self):
        return run(["notmuch", "new", "--quiet"], self.env)[0]

    def search(self, word):
        return run(["notmuch", "search", "--limit=200", "--output=summary", word], self.env)[0]

    def count(self, word):
        return int(run(["notmuch", "count", word], self.env)[1].decode().strip())


def report(times):
    print()
    for stage, whos in times.items():
        print(f"== {stage}")
        ours = statistics.median(whos["ours"]) if "ours" in whos else None
        for who, values in whos.items():
            m = statistics.median(values)
            ratio = f"   (ours/peer {ours / m:5.2f})" if who != "ours" and ours and m else ""
            print(f"  {who:36} {m:8.3f} s{ratio}")


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=os.path.join(SOURCE, "build"))
    parser.add_argument("--cache", default=os.environ.get("DOVANE_BENCH_CACHE",
                                                          "/tmp/dovane-archive-bench"))
    parser.add_argument("--messages", type=int, default=100000)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--frequent", default="dolor")
    parser.add_argument("--rare", default="73519")
    args = parser.parse_args()
    args.cache = os.path.abspath(args.cache)
    args.build = os.path.abspath(args.build)
    if not shutil.which("notmuch"):
        sys.exit("notmuch is missing (apt-get install notmuch)")
    export = Export(args)
    export.prepare()
    root = export.root()
    peer = Notmuch(export)
    times = {}

    def note(stage, who, seconds):
        times.setdefault(stage, {}).setdefault(who, []).append(seconds)

    bench = os.path.join(args.build, "bench/archive/bench_archive")
    bench_env = dict(export.env, DOVANE_ARCHIVE_BENCH_ROOT=root,
                     DOVANE_ARCHIVE_BENCH_FREQUENT=args.frequent,
                     DOVANE_ARCHIVE_BENCH_RARE=args.rare)
    for _ in range(args.runs):
        drop_index(export)
        note("index, fresh", "ours (mail tool)", run([mailtool(args), "index", root], export.env)[0])
        drop_index(export)
        _, out = run([bench, "--benchmark_filter=BM_ModelBuild", "--benchmark_format=json"],
                     bench_env)
        model = json.loads(out)["benchmarks"][0]
        note("index, fresh", "archive model", model["real_time"] / 1000.0)
        note("index, fresh", "notmuch new", peer.fresh())
        note("update, nothing changed", "ours",
             run([mailtool(args), "index", root], export.env)[0])
        note("update, nothing changed", "notmuch new", peer.update())
        for kind, word in (("frequent", args.frequent), ("rare", args.rare)):
            stage = f"first 200 hits, {kind} word"
            note(stage, "ours", run([mailtool(args), "rows", root, word, "--limit", "200"],
                                    export.env)[0])
            note(stage, "notmuch search --limit=200", peer.search(word))
    report(times)
    print(f"\nhits: {args.frequent} {peer.count(args.frequent)}, {args.rare} "
          f"{peer.count(args.rare)} (notmuch count)")
    print("\n== the archive model (bench_archive)", flush=True)
    subprocess.run([bench, "--benchmark_filter=-BM_ModelBuild"], env=bench_env, check=True)


if __name__ == "__main__":
    main()
