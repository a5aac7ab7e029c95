/*
 * Checks what a reconcile report derives from its counts: the summary text and whether the
 * registry was repaired.
 */
#include "export/Reconcile.h"

#include <gtest/gtest.h>

TEST(ReconcileReport, SummaryNamesEveryCountAndMarksADryRun) {
    // The numbers all differ, so two swapped counts would show in the text. The final `false` is
    // `dryRun`.
    Reconcile::Report r{1500, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, false};
    const QString counts = QStringLiteral("chei=1500 valide=2 reluate=3 carantină=4 adoptate=5 "
                                          "străine=6 duplicate=7 conflicte=8 part=9 "
                                          "linii_tăiate=10/11");
    EXPECT_EQ(r.summary(), counts);
    r.dryRun = true;
    EXPECT_EQ(r.summary(), counts + QStringLiteral(" (doar raport)"));
}

TEST(ReconcileReport, OnlyRegistryRepairsCountAsRepaired) {
    struct Case {
        // A pointer to member lets one loop set a single count to 1 and leave the others at zero,
        // so the answer depends on that count alone.
        int Reconcile::Report::*field;
        bool repaired;
    };
    const Case cases[] = {
        {&Reconcile::Report::reverted, true},     {&Reconcile::Report::quarantined, true},
        {&Reconcile::Report::adopted, true},      {&Reconcile::Report::duplicates, true},
        {&Reconcile::Report::partRemoved, false}, {&Reconcile::Report::tornLines, false},
        {&Reconcile::Report::tornNames, false},   {&Reconcile::Report::foreign, false},
    };
    EXPECT_FALSE(Reconcile::Report{}.repaired());
    for (const Case& c : cases) {
        Reconcile::Report r;
        r.*c.field = 1;
        EXPECT_EQ(r.repaired(), c.repaired);
    }
}
