#pragma once
#include "model/Flow.h"

#include <functional>

// Resetting the saved setup and uninstalling the program, each behind its confirmation. Both
// are refused while work is under way: they delete the records that work writes.
class MaintenanceFlow : public Flow {
    Q_OBJECT
public:
    using Flow::Flow;

    // Asks, then resets and returns the about tab to its main page.
    Q_INVOKABLE void confirmReset();
    // Forgets the label configuration, the history, the settings but "lang", and the schedule;
    // the mailbox, the exports, their records and the logs stay, and the exports that messages
    // removed from the mail client rely on stay found. The files go off the main thread; then the
    // scan lists are emptied, the settings and the status are read again and `done` runs. When
    // those exports cannot be noted, nothing is reset and the error says so. False, with nothing
    // changed, while work is under way or a reset runs.
    bool reset(std::function<void()> done = {});

    // Three confirmation pages, the last of which uninstalls.
    Q_INVOKABLE void confirmUninstall();
    // Removes what the program installed for the user and moves the program to the trash,
    // off the main thread; then ends the program with status 0. When the program could not be
    // moved, says so first and shows it in the file manager.
    void uninstall();

private:
    // Work that a reset or an uninstall would cut short or lose the records of: a run, a move or
    // deletion of an export, an archive index being built.
    bool workUnderWay() const;
    QStringList knownRoots() const;
    // The alert that asks to wait for the work under way; true when it was shown.
    bool refusedWhileBusy(const QString& titleKey);
    void showUninstallPage(int page);

    bool weighing_ = false; // the reset's question is being prepared
    bool resetting_ = false;
    bool uninstalling_ = false;
};
