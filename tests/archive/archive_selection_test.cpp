// Selecting and reading messages of the archive list: the read queue, stale answers dropped,
// walking with the arrow keys' steps and the next page fetched before the end.
#include "foundation/Texts.h"
#include "platform/WorkspaceDouble.h"
#include "tests/archive/ArchiveFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace archive_testing;
using testing_support::waitUntil;

// Opens a list of known length, then changes files on disk behind the model to see when a message
// is really read. Selecting sets the path at once, while the result, either loaded or readError,
// comes later through the event loop.
class Selection : public ArchiveTest {
protected:
    void openList(int count) {
        root = writeExport("Sel", messages("Acc/Inbox", count, "Msg"));
        open(root);
    }
    // Gives an empty string for a row past the end instead of failing.
    QString pathAt(qsizetype row) const { return paths(model->rows()).value(row); }
    // A failed read ends the wait too, so callers check loaded or readError themselves. An error
    // left from an earlier read would end it at once.
    void waitForRead(const QString& path) {
        ASSERT_TRUE(waitUntil([&] {
            return (model->loaded() && model->loaded()->path == path) || model->readError();
        }));
    }
    QString root;
};

TEST_F(Selection, ReadingTheSelectedMessage) {
    openList(3);
    const QString path = pathAt(1);
    model->select(path);
    EXPECT_EQ(model->selectedPath(), path);
    waitForRead(path);
    ASSERT_TRUE(model->loaded().has_value());
    const ArchiveModel::Loaded& loaded = *model->loaded();
    EXPECT_EQ(loaded.root, root);
    EXPECT_EQ(loaded.folder, "Acc/Inbox");
    // The time is taken from the listed row, while the message itself is read from the file.
    EXPECT_EQ(loaded.ts, model->rows()[1].ts);
    EXPECT_EQ(loaded.message.subject, model->rows()[1].subject);
    EXPECT_FALSE(model->readError());

    model->select(std::nullopt);
    EXPECT_EQ(model->selectedPath(), std::nullopt);
    EXPECT_EQ(model->loaded(), std::nullopt);
    EXPECT_FALSE(model->readError());
}

TEST_F(Selection, TheOpenMessageIsNotReadAgainButAFailedOneIs) {
    openList(2);
    const QString path = pathAt(0);
    model->select(path);
    waitForRead(path);
    // With the file gone, any second read would fail and set readError, which makes a needless
    // read visible.
    ASSERT_TRUE(QFile::remove(root + path));
    model->select(path); // already open: nothing is read, so the missing file does not show
    testing_support::runEventsFor(200);
    EXPECT_TRUE(model->loaded().has_value());
    EXPECT_FALSE(model->readError());

    const QString other = pathAt(1);
    // Renamed rather than removed, so that the same message can be brought back and selected a
    // second time.
    ASSERT_TRUE(QFile::rename(root + other, root + other + ".away"));
    model->select(other);
    EXPECT_EQ(model->loaded()->path, path) << "the previous message stays while the next is read";
    ASSERT_TRUE(waitUntil([&] { return model->readError(); }));
    EXPECT_EQ(model->loaded(), std::nullopt);
    ASSERT_TRUE(QFile::rename(root + other + ".away", root + other));
    model->select(other);
    // Selecting the failed path again clears the error right away. The wait below depends on that,
    // as it would otherwise stop at the old error.
    EXPECT_FALSE(model->readError());
    waitForRead(other);
    EXPECT_EQ(model->loaded()->path, other);
}

TEST_F(Selection, AFailedReadSaysWhy) {
    openList(5);
    // A readable message outside the export: the link to it must be refused for being a link, not
    // for a missing target or bad content.
    const QString elsewhere = testing_support::baseDir() + "/elsewhere.eml";
    testing_support::writeFile(elsewhere, "Subject: outside\r\n\r\nbody\r\n");
    const struct {
        const char* what;
        std::function<bool(const QString& file)> spoil;
        QString problem;
    } cases[] = {
        {"file gone", [](const QString& f) { return QFile::remove(f); }, AT("ar.reader.why.file")},
        {"a link", [&](const QString& f) { return QFile::remove(f) && QFile::link(elsewhere, f); },
         AT("ar.reader.why.access")},
        {"a folder", [](const QString& f) { return QFile::remove(f) && QDir().mkdir(f); },
         AT("ar.reader.why.access")},
        {"no message", [](const QString& f) { return QFile::resize(f, 0); },
         AT("ar.reader.why.content")},
    };
    qsizetype row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case spoils its own file and none is repaired, so every case takes a new row. The
        // four cases use rows 0 to 3 and leave row 4 of the five for the missing folder.
        const QString path = pathAt(row++);
        ASSERT_TRUE(c.spoil(root + path));
        model->select(path);
        ASSERT_TRUE(waitUntil([&] { return model->readError(); }));
        EXPECT_EQ(model->readProblem(), c.problem);
        // Clears the error, so the next case waits for its own failure and not for this one.
        model->select(std::nullopt);
        EXPECT_EQ(model->readProblem(), "");
    }
    // The whole export folder gone.
    const QString path = pathAt(row);
    // The root ends in a slash. Dropping it makes ".away" part of the folder's own name, instead
    // of naming an entry inside the folder.
    ASSERT_TRUE(QDir().rename(root.chopped(1), root.chopped(1) + ".away"));
    model->select(path);
    ASSERT_TRUE(waitUntil([&] { return model->readError(); }));
    // The file is missing here as well, but the missing folder is the reason given, with its path.
    EXPECT_EQ(model->readProblem(), AT("ar.reader.why.folder", {{"p", root}}));
    EXPECT_TRUE(model->readProblem().contains(root));
}

TEST_F(Selection, ALaterSelectionWinsOverAnAnswerStillOnItsWay) {
    openList(5);
    QStringList shown;
    QObject::connect(model.get(), &ArchiveModel::loadedChanged, model.get(), [&] {
        if (model->loaded()) shown.append(model->loaded()->path);
    });
    // All five selections are made before the event loop runs again, so no answer can be applied
    // in between and only the last one may show.
    for (qsizetype i = 0; i < 5; ++i)
        model->select(pathAt(i));
    waitForRead(pathAt(4));
    testing_support::runEventsFor(200);
    EXPECT_EQ(shown, QStringList{pathAt(4)});

    // A cleared selection drops the answer too.
    model->select(pathAt(0));
    model->select(std::nullopt);
    testing_support::runEventsFor(300);
    EXPECT_EQ(model->loaded(), std::nullopt);
}

TEST_F(Selection, ARowNotListedOpensWithoutATime) {
    openList(2);
    // Written after the index was built and not indexed again, so the file exists but has no row.
    // The message opens by its path alone, and its time stays 0 because that comes from the row.
    writeExport("Sel", {message("Acc/Inbox", 77, "unlisted")});
    model->select("Acc/Inbox/00077.eml");
    waitForRead("Acc/Inbox/00077.eml");
    ASSERT_TRUE(model->loaded().has_value());
    EXPECT_EQ(model->loaded()->ts, 0);
    EXPECT_EQ(model->loaded()->message.subject, "unlisted");
}

TEST_F(Selection, MovingStopsAtTheEnds) {
    openList(3);
    struct Step {
        int step;
        qsizetype row; // selected afterwards
    };
    // Down from nothing starts at the top; up from nothing at the bottom.
    const Step downs[] = {{1, 0}, {1, 1}, {1, 2}, {1, 2}, {-1, 1}, {-5, 0}, {-1, 0}, {5, 2}};
    for (const Step& s : downs) {
        model->move(s.step);
        EXPECT_EQ(model->selectedPath(), pathAt(s.row)) << "step " << s.step;
    }
    model->select(std::nullopt);
    model->move(-1);
    EXPECT_EQ(model->selectedPath(), pathAt(2));
    // A selection that is not listed counts as none.
    model->select("Acc/Inbox/elsewhere.eml");
    model->move(-1);
    EXPECT_EQ(model->selectedPath(), pathAt(2));

    // At the last row, moving down reads nothing again.
    waitForRead(pathAt(2));
    ASSERT_TRUE(QFile::remove(root + pathAt(2)));
    model->move(1);
    testing_support::runEventsFor(200);
    EXPECT_FALSE(model->readError());
}

TEST_F(Selection, MovingWithoutRowsDoesNothing) {
    openList(0);
    model->move(1);
    model->move(-1);
    EXPECT_EQ(model->selectedPath(), std::nullopt);
}

TEST_F(Selection, NearTheEndTheNextPageIsFetched) {
    openList(450);
    ASSERT_EQ(model->rows().size(), 200);
    model->select(pathAt(178));
    // Rows 180 to 199 are the last 20 of the 200 listed. Row 179 is just outside them, so the list
    // must not grow yet.
    model->move(1); // row 179: 21 rows left
    testing_support::runEventsFor(200);
    EXPECT_EQ(model->rows().size(), 200);
    model->move(1); // row 180: one of the last 20
    // Only one page is added, giving 400 of the 450. Rows are appended, so the selected message
    // keeps its place at row 180.
    ASSERT_TRUE(waitUntil([&] { return model->rows().size() == 400; }));
    EXPECT_EQ(model->selectedPath(), pathAt(180));
}

TEST_F(Selection, ShowingTheFileInTheFileManager) {
    // Records the files to be revealed instead of opening the file manager.
    platform::WorkspaceDouble workspace;
    model->showInFinder();
    openList(1);
    // Neither call so far may reveal anything: the first had no export, and this one has an export
    // but no selection.
    model->showInFinder();
    EXPECT_TRUE(workspace.revealed.isEmpty());
    model->select(pathAt(0));
    model->showInFinder();
    // One call with one file, given as the full path: the export's root followed by the row's
    // relative path.
    EXPECT_EQ(workspace.revealed, QList<QStringList>{{root + pathAt(0)}});
}

} // namespace
