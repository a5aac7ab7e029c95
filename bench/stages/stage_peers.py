#!/usr/bin/env python3
"""Labeling, exporting and scanning at 20,000 and 100,000 messages, each stage beside the tool
people use for the same work on the same bytes, in the same run, printing medians, ratios and
the growth from the smaller mailbox to the larger.

The mailboxes come from the demo generator (3 accounts, 30 folders) and are made once into the
cache folder; every stage works on a copy there. Stages and peers:
  apply    labeling every message (the engine's "apply")  / notmuch tag +label of every message
  export   the engine's export into staging               / cp -a of the mailbox
  check1   check 1 of the whole export                    / openssl dgst -sha256 of every message
  copy     the copy to the destination                    / cp -a, and rsync -a --fsync
  check2   check 2 with the removal of staging            / sha256sum -c on cold files
  rescan   the engine's scan of a known mailbox, unchanged / notmuch new, and find listing and
                                                            stat of every file
  memory   peak resident memory of a whole export (the program; the engine apart)
  free     removal, restore and purge through the engine,  / maildir_mover.py: the same number of
           per batch (the free-space benchmark, its own      files renamed into Deleted Items and
           mailbox of this size), and the restore of the     back, then removed, each batch synced
           purged messages by import (no peer)

Needs notmuch and rsync (apt-get install notmuch rsync) and a build with the benchmarks.
"""

import argparse
import csv
import json
import os
from concurrent.futures import ThreadPoolExecutor
import shutil
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))
LABEL = "BenchLabel"


def run(argv, env=None, cwd=None, quiet=True):
    """Runs a command to its end: (seconds, peak resident KiB of it and its children)."""
    out = subprocess.DEVNULL if quiet else None
    start = time.monotonic()
    proc = subprocess.Popen(argv, env=env, cwd=cwd, stdout=out, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(proc.pid, 0)
    seconds = time.monotonic() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"failed: {' '.join(argv)}")
    return seconds, usage.ru_maxrss


def output(argv, env=None):
    return subprocess.run(argv, env=env, check=True, capture_output=True, text=True).stdout


def drop_cached(root):
    """Drops the cached pages of every file below root (clean ones go; the next read is cold)."""
    for folder, _, files in os.walk(root):
        for name in files:
            fd = os.open(os.path.join(folder, name), os.O_RDONLY)
            os.posix_fadvise(fd, 0, 0, os.POSIX_FADV_DONTNEED)
            os.close(fd)


def warm(root):
    for folder, _, files in os.walk(root):
        for name in files:
            with open(os.path.join(folder, name), "rb") as f:
                while f.read(1 << 20):
                    pass


def remove(path):
    """Removes a tree, many files at a time: where the file system hands each freed file's
    blocks back to the medium, one removal after another takes minutes at 100,000 files."""
    if os.path.islink(path) or not os.path.isdir(path):
        if os.path.lexists(path):
            os.unlink(path)
        return
    files, folders = [], []
    for folder, subfolders, names in os.walk(path):
        folders.append(folder)
        files += [os.path.join(folder, name) for name in names]
        files += [os.path.join(folder, name) for name in subfolders
                  if os.path.islink(os.path.join(folder, name))]
    with ThreadPoolExecutor(16) as pool:
        list(pool.map(os.unlink, files, chunksize=256))
    for folder in reversed(folders):
        os.rmdir(folder)


def fresh(path):
    remove(path)
    os.makedirs(os.path.dirname(path), exist_ok=True)


class Size:
    def __init__(self, args, messages):
        self.args = args
        self.n = messages
        self.pristine = os.path.join(args.cache, f"mailbox-{messages}")
        self.work = os.path.join(args.cache, f"work-{messages}")
        self.mailbox = os.path.join(self.work, "Mailbox")
        self.home = os.path.join(self.work, "home")
        self.support = os.path.join(self.home, "Library/Application Support/Dovane")
        self.engine = [os.path.join(args.build, "libexec/dovane/osascript"),
                       os.path.join(args.build, "share/dovane/engine.applescript")]
        self.env = dict(os.environ, DOVANE_HOME=self.home, DOVANE_MAILBOX=self.mailbox,
                        QT_QPA_PLATFORM="offscreen")
        for name in ("DOVANE_FAULTS", "DOVANE_EXPORT"):
            self.env.pop(name, None)
        self.times = {}

    def path(self, *parts):
        return os.path.join(self.work, *parts)

    def prepare(self):
        if not os.path.isdir(self.pristine):
            print(f"making the {self.n}-message mailbox (once)", flush=True)
            subprocess.run([sys.executable, os.path.join(SOURCE, "tools/demo/make_demo_mailbox.py"),
                            self.pristine, "--messages", str(self.n)], check=True,
                           stdout=subprocess.DEVNULL)
        remove(self.work)
        os.makedirs(self.support)
        subprocess.run(["cp", "-a", self.pristine, self.mailbox], check=True)
        accounts = os.path.join(self.support, "accounts.txt")
        output(self.engine + ["accounts", accounts], self.env)
        with open(accounts, encoding="utf-8") as f:
            self.accounts = "|".join(line.rstrip("\n") for line in f if line.strip())
        self.scan_file = os.path.join(self.support, "scan.tsv")
        self.progress = os.path.join(self.support, "progress.txt")
        run(self.engine + ["scan", self.progress, self.scan_file, self.accounts], self.env)
        self.folders = []
        with open(self.scan_file, encoding="utf-8") as f:
            for line in f:
                row = line.rstrip("\n").split("\t")
                if row[0] == "T":
                    self.folders.append((row[2], row[1], row[4], row[5]))
        self.facts = self.path("messages.tsv.unlabeled")
        shutil.copyfile(os.path.join(self.mailbox, "messages.tsv"), self.facts)
        self.export_list = self.path("export.tsv")
        with open(self.export_list, "w", encoding="utf-8") as f:
            for fid, acc, name, count in self.folders:
                f.write(f"E\t{fid}\trecv\t{acc}/{name}\t{count}\n")
        os.makedirs(self.path("notmuch"))
        config = os.path.join(self.home, ".notmuch-config")
        with open(config, "w", encoding="utf-8") as f:
            f.write(f"[database]\npath={self.path('notmuch')}\nmail_root={self.mailbox}\n"
                    "[new]\nignore=ids.tsv;ids.tsv.lock;messages.tsv;mail-client.tsv;"
                    "dovane-account.tsv\n[maildir]\nsynchronize_flags=false\n")
        self.notmuch_env = dict(self.env, NOTMUCH_CONFIG=config)
        print(f"indexing the {self.n}-message mailbox for notmuch (once)", flush=True)
        run(["notmuch", "new", "--quiet"], self.notmuch_env)

    def note(self, stage, who, seconds):
        self.times.setdefault(stage, {}).setdefault(who, []).append(seconds)

    # Each stage: ours and the peer in turn, `runs` times.
    def apply(self):
        for _ in range(self.args.runs):
            shutil.copyfile(self.facts, os.path.join(self.mailbox, "messages.tsv"))
            with open(os.path.join(self.support, "config.tsv"), "w", encoding="utf-8") as f:
                for fid, acc, name, count in self.folders:
                    f.write(f"D\t{fid}\t{acc}\t{name}\t{LABEL}\t1\t{count}\t\t1\n")
            self.note("apply", "ours", run(self.engine + ["apply", self.progress], self.env)[0])
            run(["notmuch", "tag", f"-{LABEL}", "--", f"tag:{LABEL}"], self.notmuch_env)
            self.note("apply", "notmuch tag",
                      run(["notmuch", "tag", f"+{LABEL}", "--", "*"], self.notmuch_env)[0])
        shutil.copyfile(self.facts, os.path.join(self.mailbox, "messages.tsv"))

    def export(self):
        staging = self.path("staging", "Dovane-Export_bench")
        peer = self.path("peer-cp")
        for _ in range(self.args.runs):
            warm(self.mailbox) # both read the mailbox from memory
            fresh(staging)
            self.note("export", "ours", run(self.engine + ["export", self.progress, staging + "/",
                                                            "0:0", self.export_list, "1000"],
                                             self.env)[0])
            fresh(peer)
            self.note("export", "cp -a", run(["cp", "-a", self.mailbox, peer])[0])
        remove(staging)
        remove(peer)

    def finish(self):
        program = os.path.join(self.args.build, "bench/stages/bench_whole_export")
        dest = self.path("dest")
        for _ in range(self.args.runs):
            fresh(dest)
            start = time.monotonic()
            proc = subprocess.Popen([program, dest], env=self.env, stdout=subprocess.PIPE,
                                    stderr=subprocess.DEVNULL, text=True)
            lines = proc.stdout.read().splitlines()
            _, status, usage = os.wait4(proc.pid, 0)
            whole = time.monotonic() - start
            said = dict(line.split(" ", 1) for line in lines if " " in line)
            if os.waitstatus_to_exitcode(status) != 0 or "files" not in said:
                sys.exit(f"the whole export failed: {lines}")
            for stage in ("check1", "copy", "check2"):
                self.note(stage, "ours", float(said[stage]))
            self.note("whole export", "ours", whole)
            self.note("memory", "program MB", int(said["peak-kb"]) / 1024)
            self.note("memory", "program and engine MB", usage.ru_maxrss / 1024)
            self.finish_peers(os.path.join(dest, os.listdir(dest)[0]))

    def finish_peers(self, export):
        warm(export)
        files = self.path("messages.list")
        sums = self.path("sums.txt")
        with open(os.path.join(export, "MANIFEST.csv"), newline="", encoding="utf-8") as f, \
                open(files, "wb") as names, open(sums, "w", encoding="utf-8") as out:
            for row in csv.DictReader(f):
                names.write(row["path"].encode() + b"\0")
                out.write(f"{row['sha256']}  {row['path']}\n")
        self.note("check1", "openssl dgst",
                  run(["sh", "-c", 'xargs -0 openssl dgst -sha256 < "$0" > /dev/null', files],
                      cwd=export)[0])
        copy = self.path("peer-copy")
        fresh(copy)
        self.note("copy", "cp -a", run(["cp", "-a", export, copy])[0])
        fresh(copy)
        self.note("copy", "rsync -a --fsync", run(["rsync", "-a", "--fsync", export + "/",
                                                    copy + "/"])[0])
        drop_cached(copy)
        self.note("check2", "sha256sum -c (cold)",
                  run(["sha256sum", "-c", "--quiet", sums], cwd=copy)[0])
        remove(copy)

    def rescan(self):
        for _ in range(self.args.runs):
            self.note("rescan", "ours", run(self.engine + ["scan", self.progress, self.scan_file,
                                                            self.accounts], self.env)[0])
            self.note("rescan", "notmuch new", run(["notmuch", "new", "--quiet"],
                                                   self.notmuch_env)[0])
            self.note("rescan", "find -printf (list, stat)",
                      run(["find", self.mailbox, "-printf", "%s %T@\n"])[0])

    def free(self):
        program = os.path.join(self.args.build, "bench/freespace/bench_freespace_removal")
        handled = min(self.n, self.args.free_messages)
        env = dict(self.env, DOVANE_REMOVAL_BENCH_N=str(self.n),
                   DOVANE_REMOVAL_BENCH_REMOVE=str(handled),
                   DOVANE_REMOVAL_BENCH_DIR=self.path("free"))
        mover = self.path("mover")
        for _ in range(self.args.free_runs):
            said = json.loads(output([program, "--benchmark_format=json"], env))
            counters = said["benchmarks"][0]
            if "error_message" in counters:
                sys.exit(f"the free-space benchmark failed: {counters['error_message']}")
            for stage in ("removal", "restore", "purge", "import"):
                self.note(f"{stage} per batch", "ours", counters[f"{stage}_ms_per_batch"] / 1000)
                self.note(f"{stage} of all (min)", "ours", counters[f"{stage}_min_all"])
            fresh(mover)
            subprocess.run(["cp", "-a", self.pristine, mover], check=True)
            lines = output([sys.executable, os.path.join(HERE, "maildir_mover.py"), mover,
                            str(handled)]).split("\n")
            peer = dict(line.split(" ", 1) for line in lines if " " in line)
            moved = int(peer["messages"])
            for stage, size in (("removal", 25), ("restore", 25), ("purge", 50)):
                seconds = float(peer["remove" if stage == "removal" else stage])
                self.note(f"{stage} per batch", "synced rename per batch",
                          seconds / (moved / size))
            remove(mover)


def median(values):
    return statistics.median(values) if values else None


def report(sizes):
    print()
    stages = []
    for size in sizes:
        for stage in size.times:
            if stage not in stages:
                stages.append(stage)
    for stage in stages:
        print(f"== {stage}")
        whos = []
        for size in sizes:
            for who in size.times.get(stage, {}):
                if who not in whos:
                    whos.append(who)
        unit = "" if stage == "memory" else " min" if stage.endswith("(min)") else " s"
        for who in whos:
            cells = []
            for size in sizes:
                m = median(size.times.get(stage, {}).get(who, []))
                cell = f"{size.n}: {m:8.2f}{unit}" if m is not None else f"{size.n}: -"
                ours = median(size.times.get(stage, {}).get("ours", []))
                if who != "ours" and ours and m:
                    cell += f" (ours/peer {ours / m:5.2f})"
                cells.append(cell)
            growth = ""
            first = median(sizes[0].times.get(stage, {}).get(who, [])) if sizes else None
            last = median(sizes[-1].times.get(stage, {}).get(who, [])) if sizes else None
            if len(sizes) > 1 and first and last:
                growth = f"  growth {last / first:5.2f}x"
            print(f"  {who:28} " + "   ".join(cells) + growth)


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=os.path.join(SOURCE, "build"))
    parser.add_argument("--cache", default=os.environ.get("DOVANE_BENCH_CACHE",
                                                          "/tmp/dovane-stage-bench"))
    parser.add_argument("--sizes", type=int, nargs="+", default=[20000, 100000])
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--stages", default="apply,export,finish,rescan,free")
    parser.add_argument("--free-messages", type=int, default=2500,
                        help="messages each free-space stage handles (its time per batch gives "
                             "the whole mailbox's)")
    parser.add_argument("--free-runs", type=int, default=1)
    args = parser.parse_args()
    args.cache = os.path.abspath(args.cache)
    args.build = os.path.abspath(args.build)
    for tool in ("notmuch", "rsync", "sha256sum", "openssl"):
        if not shutil.which(tool):
            sys.exit(f"{tool} is missing (apt-get install notmuch rsync coreutils openssl)")
    sizes = []
    for n in args.sizes:
        size = Size(args, n)
        size.prepare()
        for stage in args.stages.split(","):
            print(f"{n}: {stage}", flush=True)
            getattr(size, stage)()
        sizes.append(size)
        remove(size.work)
        # Each size's figures as soon as they are known; the growth with the last.
        print(f"load average after {n}: {os.getloadavg()[0]:.1f}", flush=True)
        report(sizes)
        sys.stdout.flush()


if __name__ == "__main__":
    main()
