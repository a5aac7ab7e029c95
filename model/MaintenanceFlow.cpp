/*
 * Resets the app's settings and uninstalls the program, each after asking the user. Both refuse to
 * start while other work is under way, and look again once the user has agreed, as work may have
 * begun behind the open question. The slow parts run off the main thread through
 * platform::offMain, and their results come back to a second callback that updates the model or
 * ends the program. weighing_, resetting_ and uninstalling_ keep a second request from starting
 * the same work again.
 */
#include "model/MaintenanceFlow.h"

#include "engine/Scheduler.h"
#include "export/AddedExports.h"
#include "foundation/Paths.h"
#include "foundation/State.h"
#include "model/ExportReliance.h"
#include "model/Model.h"
#include "model/Uninstall.h"
#include "platform/Alerts.h"
#include "platform/Install.h"
#include "platform/OffMain.h"
#include "platform/ProcessEnd.h"
#include "platform/Workspace.h"

#include <QFile>
#include <QPointer>

namespace {

// The ways out of one uninstall page, by its buttons.
enum class PageAnswer { forward, back, cancel };

PageAnswer answerOf(int page, int button) {
    // Follows the button order of showUninstallPage. Page 1 has no Back, so button 1 is Cancel
    // there; on pages 2 and 3 button 1 is Back and button 2 is Cancel. A change to the buttons
    // must be matched here.
    if (button == 0) return PageAnswer::forward;
    if (button == 1 && page >= 2) return PageAnswer::back;
    return PageAnswer::cancel;
}

void endProgram() {
    platform::processEnd().now(0);
}

} // namespace

bool MaintenanceFlow::workUnderWay() const {
    return model_.isBusy() || model_.exports()->exportAdminBusy() || model_.archiveIndexing();
}

bool MaintenanceFlow::refusedWhileBusy(const QString& titleKey) {
    // Returns true when the caller must stop, and has then already told the user why, under the
    // title of the command they chose.
    if (!workUnderWay()) return false;
    platform::Alert alert;
    alert.style = platform::Alert::Style::informational;
    alert.title = model_.t(titleKey);
    alert.text = model_.t(QStringLiteral("uninstall.busy"));
    alert.buttons = {QStringLiteral("OK")};
    alert.returnButton = 0;
    platform::alerts().show(alert, [](const platform::AlertAnswer&) {});
    return true;
}

QStringList MaintenanceFlow::knownRoots() const {
    QStringList roots;
    for (const ExportInfo& e : model_.exports()->allExports())
        roots.append(e.root);
    return roots;
}

void MaintenanceFlow::confirmReset() {
    // While the records are being read, another request is dropped without a message.
    if (weighing_ || refusedWhileBusy(QStringLiteral("menu.reset"))) return;
    // The question tells what the exports mean to the messages removed from the mail client,
    // which takes reading their records.
    weighing_ = true;
    const QPointer<MaintenanceFlow> self(this);
    platform::offMain(
        this, [roots = knownRoots()] { return ExportReliance::weigh(roots); },
        [this, self](const ExportReliance::Weight& weight) {
            weighing_ = false;
            platform::Alert alert;
            alert.title = model_.t(QStringLiteral("reset.title"));
            alert.text = model_.t(QStringLiteral("reset.body"));
            if (weight.removed > 0)
                alert.text += QStringLiteral("\n\n") +
                              model_.t(QStringLiteral("reset.depends"),
                                       {{QStringLiteral("n"), model_.num(weight.removed)}});
            if (weight.unknown > 0)
                alert.text += QStringLiteral("\n\n") +
                              model_.t(QStringLiteral("reset.unknown"),
                                       {{QStringLiteral("n"), model_.num(weight.unknown)}});
            alert.buttons = {model_.t(QStringLiteral("home.reset")),
                             model_.t(QStringLiteral("nav.cancel"))};
            alert.firstDestructive = true;
            platform::alerts().show(alert, [self](const platform::AlertAnswer& answer) {
                if (!self || answer.button != 0) return;
                // Work may have started while the question was open.
                if (self->refusedWhileBusy(QStringLiteral("menu.reset"))) return;
                self->reset();
                self->model_.setHomePage(HomePage::main);
            });
        });
}

bool MaintenanceFlow::reset(std::function<void()> done) {
    // On false nothing was started and done is not called. On true the work is under way, and done
    // runs after it whether the reset succeeded or not.
    if (resetting_ || workUnderWay()) return false;
    resetting_ = true;
    // knownRoots() is evaluated in the capture, before the work is handed over, so the worker does
    // not reach into the model.
    platform::offMain(
        this,
        [roots = knownRoots()] {
            // The exports that removed messages rely on stay found without the history that
            // named them; when that cannot be noted, nothing is forgotten.
            if (!AddedExports::keep(ExportReliance::weigh(roots).relied)) return false;
            Scheduler::remove();
            for (const QString& file :
                 {Paths::config(), Paths::history(), Paths::support() + QStringLiteral("verified")})
                QFile::remove(file);
            // The State entry "lang" is kept; the others are dropped.
            State::keepOnly(QStringLiteral("lang"));
            return true;
        },
        [this, done = std::move(done)](bool reset) {
            // The lists in memory are emptied only after the files were dealt with. If the exports
            // could not be noted, the files were not touched, so the model keeps its values and
            // just shows the error.
            if (reset) {
                model_.scan()->setSentItems({});
                model_.scan()->setFolderItems({});
                model_.exportRun()->setExportItems({});
                model_.setMessage(std::nullopt);
                model_.setErrorText(std::nullopt);
                model_.readSettings();
                model_.health()->refreshStatus();
            } else {
                model_.setErrorText(model_.t(QStringLiteral("reset.keepFailed")));
            }
            // Cleared before done runs, so that done may itself ask for another reset.
            resetting_ = false;
            if (done) done();
        });
    return true;
}

void MaintenanceFlow::confirmUninstall() {
    if (refusedWhileBusy(QStringLiteral("menu.uninstall"))) return;
    showUninstallPage(1);
}

void MaintenanceFlow::showUninstallPage(int page) {
    platform::Alert alert;
    // arg() applies to the page suffix alone, so a percent sign in the translated title is left as
    // it is. Page 2 ends in "(2/3)".
    alert.title = model_.t(QStringLiteral("uninstall.title")) + QStringLiteral(" (%1/3)").arg(page);
    alert.text = model_.t(QStringLiteral("uninstall.p") + QString::number(page));
    alert.buttons = {
        model_.t(page < 3 ? QStringLiteral("nav.next") : QStringLiteral("menu.uninstall"))};
    if (page >= 2) alert.buttons << model_.t(QStringLiteral("nav.back"));
    alert.buttons << model_.t(QStringLiteral("nav.cancel"));
    alert.firstDestructive = page == 3;
    const QPointer<MaintenanceFlow> self(this);
    platform::alerts().show(alert, [self, page](const platform::AlertAnswer& answer) {
        if (!self) return;
        switch (answerOf(page, answer.button)) {
        case PageAnswer::forward:
            // Each page opens the next from its own answer. On page 3 the check for running work
            // is repeated, since the pages may have stood open for long.
            if (page < 3)
                self->showUninstallPage(page + 1);
            else if (!self->refusedWhileBusy(QStringLiteral("menu.uninstall")))
                self->uninstall();
            break;
        case PageAnswer::back:
            self->showUninstallPage(page - 1);
            break;
        case PageAnswer::cancel:
            break;
        }
    });
}

void MaintenanceFlow::uninstall() {
    if (uninstalling_) return;
    // Not set back in this method, because both outcomes lead to the end of the program.
    uninstalling_ = true;
    platform::offMain(
        this,
        [] {
            // The setup is removed before the program is moved to the trash, so a failed move
            // comes after that removal. The program then does not carry on: it explains, shows its
            // executable to the user and ends.
            Uninstall::removeSetup();
            return Uninstall::trashProgram();
        },
        [this](bool trashed) {
            if (trashed) {
                endProgram();
                return;
            }
            platform::Alert alert;
            alert.title = model_.t(QStringLiteral("uninstall.failTitle"));
            alert.text = model_.t(QStringLiteral("uninstall.failBody"));
            alert.buttons = {QStringLiteral("OK")};
            alert.returnButton = 0;
            platform::alerts().show(alert, [](const platform::AlertAnswer&) {
                // The end waits for reveal's callback, and comes whether or not the file could be
                // shown.
                platform::workspace().reveal({platform::programExecutable()},
                                             [](bool) { endProgram(); });
            });
        });
}
