#pragma once
// The crash harness of the free-space runs (removal, recovery, purge, restore).
//
// A crash case runs the flow in a forked child (runForked) that ends with _exit at a kill point,
// as a killed program would, and then checks in the parent what the child left behind:
// - KillSwitch: the file operations in use; one chosen append of the ledger or the write-ahead
//   log ends the process before it, cut after m bytes or after its sync, or fails (no space, an
//   I/O error, a failing sync); it knows what was synced.
// - PersistentMailClient: the mail client, kept in a file rewritten after every message a call
//   changes, so a kill in the middle of a batch leaves it exactly as far as it got; a chosen call
//   can end the process after k of its messages, and existence questions can go unanswered.
// - AssertingGateway: checks at every removal request that each message has a synced pending
//   row and intent (I6), noting breaches in a file that survives the kill.
// - Invariants: I1 to I6 on the files and the mail client after recovery.
//
// A typical case: set up the exports and the mail client (save() it), then
//     crash::KillSwitch files(false);
//     files.arm({{"DELETED.csv", ",\"pending\",", 2}, crash::Action::dieCut, 40});
//     const crash::Ending e = crash::runForked([&] {
//         crash::PersistentMailClient client(stateFile);
//         crash::AssertingGateway gateway(client, root, files, violations);
//         Cleanup::execute(root, candidates, gateway, 3);
//     });
//     files.disarm();
//     crash::PersistentMailClient client(stateFile); // as the child left it
//     Cleanup::recover(root, client);
//     EXPECT_EQ(crash::afterRemoval({root}, before, client, violations), QStringList());
#include "tests/freespace/harness/AssertingGateway.h"
#include "tests/freespace/harness/ForkedRun.h"
#include "tests/freespace/harness/Invariants.h"
#include "tests/freespace/harness/KillSwitch.h"
#include "tests/freespace/harness/PersistentMailClient.h"
