#!/usr/bin/env python3
"""The peer of the free-space stages: moves message files between Maildir folders as a mail
client without ledger or checks would, a batch at a time, each batch's renames made durable by
syncing the folders they touched. Prints the seconds each step took.

  maildir_mover.py MAILBOX COUNT [BATCH]

Takes the first COUNT message files of the mailbox (folder by folder, in name order) and, in
batches of BATCH (25): "remove" renames them into their account's Deleted Items, "restore"
renames them back, "purge" removes them from Deleted Items after a second "remove", in batches
twice that size (as the purge's).
"""

import os
import sys
import time

TRASH = ".Deleted Items"


def sync(folder):
    fd = os.open(folder, os.O_RDONLY | os.O_DIRECTORY)
    try:
        os.fsync(fd)
    finally:
        os.close(fd)


def messages(mailbox, count):
    """(account folder, Maildir folder, file name) of the first `count` messages."""
    found = []
    for account in sorted(os.listdir(mailbox)):
        top = os.path.join(mailbox, account)
        if not os.path.isdir(os.path.join(top, "cur")):
            continue
        for folder in [""] + sorted(d for d in os.listdir(top) if d.startswith(".")):
            if folder == TRASH:
                continue
            cur = os.path.join(top, folder, "cur")
            if not os.path.isdir(cur):
                continue
            for name in sorted(os.listdir(cur)):
                found.append((top, folder, name))
                if len(found) == count:
                    return found
    return found


def batches(items, size):
    for start in range(0, len(items), size):
        yield items[start:start + size]


def move(items, size, into_trash):
    for batch in batches(items, size):
        touched = set()
        for top, folder, name in batch:
            here = os.path.join(top, folder, "cur")
            trash = os.path.join(top, TRASH, "cur")
            source, target = (here, trash) if into_trash else (trash, here)
            os.rename(os.path.join(source, name), os.path.join(target, name))
            touched.update((source, target))
        for folder in touched:
            sync(folder)


def purge(items, size):
    for batch in batches(items, size):
        touched = set()
        for top, _, name in batch:
            trash = os.path.join(top, TRASH, "cur")
            os.unlink(os.path.join(trash, name))
            touched.add(trash)
        for folder in touched:
            sync(folder)


def timed(step):
    start = time.monotonic()
    step()
    return time.monotonic() - start


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    mailbox, count = sys.argv[1], int(sys.argv[2])
    size = int(sys.argv[3]) if len(sys.argv) == 4 else 25
    items = messages(mailbox, count)
    for top, _, _ in items:
        os.makedirs(os.path.join(top, TRASH, "cur"), exist_ok=True)
    print("remove", timed(lambda: move(items, size, True)))
    print("restore", timed(lambda: move(items, size, False)))
    move(items, size, True)
    print("purge", timed(lambda: purge(items, 2 * size)))
    print("messages", len(items))


if __name__ == "__main__":
    main()
