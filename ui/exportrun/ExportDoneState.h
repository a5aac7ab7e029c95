#pragma once
#include "ui/shell/ModelStateReader.h"

#include <QStringList>
#include <QtQml/qqmlregistration.h>

// What the export done screen says about the last finished export: the verdict, the lines on an
// early end, unaccounted and partly downloaded messages, the count and its problems, the copy
// note, the destination and the kept temporary copy, a history that could not be written, and
// which buttons it offers.
class ExportDoneState : public ModelStateReader {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int tone READ tone NOTIFY stateChanged) // a Tone value
    Q_PROPERTY(QString symbol READ symbol NOTIFY stateChanged)
    Q_PROPERTY(QString title READ title NOTIFY stateChanged)
    Q_PROPERTY(QString earlyLine READ earlyLine NOTIFY stateChanged) // "" when none
    Q_PROPERTY(bool earlyIsError READ earlyIsError NOTIFY stateChanged)
    Q_PROPERTY(QString unaccountedLine READ unaccountedLine NOTIFY stateChanged)
    Q_PROPERTY(QString partialLine READ partialLine NOTIFY stateChanged)
    Q_PROPERTY(QString countLine READ countLine NOTIFY stateChanged) // "" when failed
    Q_PROPERTY(QString problemsLine READ problemsLine NOTIFY stateChanged)
    Q_PROPERTY(QStringList bullets READ bullets NOTIFY stateChanged)
    // "" unless the export's history line could not be written
    Q_PROPERTY(QString historyLine READ historyLine NOTIFY stateChanged)
    Q_PROPERTY(bool copyNote READ copyNote NOTIFY stateChanged)
    Q_PROPERTY(QString destLine READ destLine NOTIFY stateChanged)
    Q_PROPERTY(QString keptLine READ keptLine NOTIFY stateChanged)
    Q_PROPERTY(bool archiveRow READ archiveRow NOTIFY stateChanged)
    Q_PROPERTY(bool showsFolder READ showsFolder NOTIFY stateChanged)
    // What went wrong since, such as a file manager that could not be opened; "" when nothing.
    Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged)
public:
    using ModelStateReader::ModelStateReader;

    int tone() const { return tone_; }
    QString symbol() const { return symbol_; }
    QString title() const { return title_; }
    QString earlyLine() const { return earlyLine_; }
    bool earlyIsError() const { return earlyIsError_; }
    QString unaccountedLine() const { return unaccountedLine_; }
    QString partialLine() const { return partialLine_; }
    QString countLine() const { return countLine_; }
    QString problemsLine() const { return problemsLine_; }
    QStringList bullets() const { return bullets_; }
    QString historyLine() const { return historyLine_; }
    bool copyNote() const { return copyNote_; }
    QString destLine() const { return destLine_; }
    QString keptLine() const { return keptLine_; }
    bool archiveRow() const { return archiveRow_; }
    bool showsFolder() const { return showsFolder_; }
    QString errorText() const;

    // Shows the export selected in the file manager; says so when none could be opened.
    Q_INVOKABLE void showFolder();
    // Opens the export in the archive window.
    Q_INVOKABLE void openArchive();
    Q_INVOKABLE void done();

protected:
    QList<QMetaObject::Connection> follow(Model& model) override;
    void reread() override;

private:
    int tone_ = 0;
    QString symbol_;
    QString title_;
    QString earlyLine_;
    bool earlyIsError_ = false;
    QString unaccountedLine_;
    QString partialLine_;
    QString countLine_;
    QString problemsLine_;
    QStringList bullets_;
    QString historyLine_;
    bool copyNote_ = false;
    QString destLine_;
    QString keptLine_;
    bool archiveRow_ = false;
    bool showsFolder_ = false;
};
