// Loading a scan of 20,000 folders: reading scan.tsv, ordering its folder rows, building the
// folder, sent and export lists, and building the label plan, as the program does after a scan;
// then the scan result's rows after a change of the plan.
//   DOVANE_SCAN_LOAD_FOLDERS  folders in the generated scan (default 20000)
#include "model/ChoiceCache.h"
#include "model/LabelPlan.h"
#include "model/Model.h"
#include "model/ScanFile.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

namespace {

int folderCount() {
    const int n = qEnvironmentVariableIntValue("DOVANE_SCAN_LOAD_FOLDERS");
    return n > 0 ? n : 20000;
}

// Four accounts; each has an Inbox with years, a sent folder, and trees of folders three deep
// with names that mix words, numbers and letter case.
QByteArray scanText(int folders) {
    QRandomGenerator rng(7);
    const QStringList words{"Clients", "proiecte", "Arhivă", "Facturi", "reports", "Échanges"};
    QString text;
    int id = 1;
    for (int a = 0; a < 4; ++a) {
        const QString acc = QStringLiteral("account%1@example.org").arg(a);
        text += QStringLiteral("A\t%1\timap\n").arg(acc);
        const int inbox = id++;
        text += QStringLiteral("T\t%1\t%2\t0\tInbox\t500\t1\nF\t%1\t%2\tInbox\t\t500\t1\n")
                    .arg(acc)
                    .arg(inbox);
        for (int y = 2012; y <= 2026; ++y)
            text += QStringLiteral("R\t%1\t%2\tInbox\t%3\t30\n").arg(acc).arg(inbox).arg(y);
        const int sent = id++;
        text += QStringLiteral("T\t%1\t%2\t0\tSent Items\t300\t2\n").arg(acc).arg(sent);
        for (int y = 2012; y <= 2026; ++y)
            text += QStringLiteral("S\t%1\t%2\tSent Items\t%3\t20\n").arg(acc).arg(sent).arg(y);
        QList<std::pair<int, QString>> parents{{0, QString()}};
        for (int i = 0; i < folders / 4 - 2; ++i) {
            const auto& [parent, path] = parents[rng.bounded(int(parents.size()))];
            const QString name =
                words[rng.bounded(int(words.size()))] + u' ' + QString::number(rng.bounded(200));
            const QString full = path.isEmpty() ? name : path + u'/' + name;
            const int own = rng.bounded(100);
            text += QStringLiteral("T\t%1\t%2\t%3\t%4\t%5\t9\nF\t%1\t%2\t%6\t\t%5\t9\n")
                        .arg(acc)
                        .arg(id)
                        .arg(parent)
                        .arg(name)
                        .arg(own)
                        .arg(full);
            if (full.count(u'/') < 2) parents.append({id, full});
            ++id;
        }
    }
    return text.toUtf8();
}

void LoadScanAndBuildPlan(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("scan.tsv"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(scanText(folderCount()));
    file.close();
    const QList<ConfigRow> cfg{
        {"D", "3", "account0@example.org", "x", "Clients", false, 0, "", true},
        {"F", "10", "account0@example.org", "x", "Old", false, 0, "", true}};
    qsizetype nodes = 0;
    for (auto _ : state) {
        const ScanFile::Rows rows = ScanFile::ordered(ScanFile::read(path));
        const ScanFile::Loaded loaded = ScanFile::load(rows, cfg, {}, QStringLiteral("Sent"));
        const LabelPlan plan = LabelPlan::build(rows, cfg);
        nodes = plan.nodes.size();
        benchmark::DoNotOptimize(loaded.folderItems.size());
    }
    state.counters["folders"] = double(nodes);
}
BENCHMARK(LoadScanAndBuildPlan)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// A model over the generated scan with every level of the tree open.
void loadOpenPlan(Model& model, const QTemporaryDir& home) {
    const QString path = home.filePath(QStringLiteral("scan.tsv"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(scanText(folderCount()));
    file.close();
    model.labeling()->buildPlan(ScanFile::ordered(ScanFile::read(path)), {});
    model.labeling()->setCollapsedNodes({});
    model.labeling()->setReadyAcc(QStringLiteral("account0@example.org"));
}

// The rows of one account (5,000 folders, every level open) read after a change of the plan:
// the change itself, then the tree walk the read finds stale.
void ReadyRowsAfterAChange(benchmark::State& state) {
    QTemporaryDir home;
    qputenv("DOVANE_HOME", home.path().toUtf8());
    Model model;
    loadOpenPlan(model, home);
    qsizetype shown = 0;
    int round = 0;
    for (auto _ : state) {
        model.labeling()->pickLabel(QStringLiteral("3"),
                                    QStringLiteral("Changed %1").arg(++round % 2));
        shown = model.labeling()->readyRows(QStringLiteral("account0@example.org")).size();
    }
    state.counters["rows"] = double(shown);
}
BENCHMARK(ReadyRowsAfterAChange)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// The same change as the screen sees it: the change, then the one publication that brings the
// listed rows' model and the published counts up to date.
void ListedRowsAfterAChange(benchmark::State& state) {
    QTemporaryDir home;
    qputenv("DOVANE_HOME", home.path().toUtf8());
    Model model;
    loadOpenPlan(model, home);
    QCoreApplication::processEvents();
    int round = 0;
    for (auto _ : state) {
        model.labeling()->pickLabel(QStringLiteral("3"),
                                    QStringLiteral("Changed %1").arg(++round % 2));
        QCoreApplication::processEvents();
    }
    state.counters["rows"] = double(model.labeling()->choice()->rowsModel()->count());
}
BENCHMARK(ListedRowsAfterAChange)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
