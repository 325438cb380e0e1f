// The rows of the live list and the results list, on real views.
#include "results/gui/found_files_view.h"

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QHeaderView>
#include <QSignalSpy>
#include <QScrollBar>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

namespace {

using vv::scan::FoundFile;
using Layout = vv::results::FoundFilesModel::Layout;
namespace r = vv::results;

// The fixture builds one view of each layout and reaches into the model each one hands out through
// rows(). Nothing here joins the two models, so rows added with addRow go to one list and the
// other stays empty. Members are built in the order written and destroyed in reverse: the
// references and the testers have to stay below the views, because both use models obtained from
// them.
class FoundFiles : public ::testing::Test {
protected:
    r::FoundFilesView live{Layout::Live, nullptr};
    r::FoundFilesView results{Layout::Results, nullptr};
    r::FoundFilesModel& liveRows = *live.rows();
    r::FoundFilesModel& resultRows = *results.rows();
    // Qt's own checker of the model contract, failing the test on a breach.
    QAbstractItemModelTester liveTester{&liveRows, QAbstractItemModelTester::FailureReportingMode::Fatal};
    QAbstractItemModelTester resultTester{&resultRows, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(FoundFiles, SizesUseTheLocaleGroupingWithoutDecimals) {
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    // The sizes sit at the edges: 999 is the last without a separator, 5368709120 no longer fits
    // in 32 bits, and the last is the largest 64-bit value, which would turn negative if it passed
    // through a signed type.
    const std::pair<std::uint64_t, const char*> cases[] = {
        {0, "0"}, {999, "999"}, {4096, "4,096"}, {1234567, "1,234,567"},
        {5368709120ull, "5,368,709,120"}, {18446744073709551615ull, "18,446,744,073,709,551,615"},
    };
    for (const auto& [size, text] : cases) EXPECT_EQ(r::formatSize(size, us).toStdString(), text);
    // The same number under another locale shows that the separator comes from the argument and is
    // not fixed to a comma.
    EXPECT_EQ(r::formatSize(1234567, QLocale(QLocale::German, QLocale::Germany)), "1.234.567");
}

TEST_F(FoundFiles, BothListsGetTheirColumnsInTheirOwnOrder) {
    // Header texts are looked up by column number, so each check below ties a text to its position
    // as well as to its wording.
    auto header = [](const r::FoundFilesModel& m, int c) { return m.headerData(c, Qt::Horizontal).toString(); };
    EXPECT_EQ(header(liveRows, 0), "File Name");
    EXPECT_EQ(header(liveRows, 1), "Size (b)");
    EXPECT_EQ(header(liveRows, 2), "Path");
    EXPECT_EQ(header(resultRows, 0), "Size[b]");
    EXPECT_EQ(header(resultRows, 1), "File Name");
    EXPECT_EQ(header(resultRows, 2), "Path");
    EXPECT_TRUE(liveRows.setHeaderData(1, Qt::Horizontal, "Größe"));
    // The text is read back through the view's header, which proves that the view shows this very
    // model and that a renamed column reaches it.
    EXPECT_EQ(live.header()->model()->headerData(1, Qt::Horizontal).toString(), "Größe");

    r::addFoundFileRows(&live, &results, FoundFile{"a.tmp", 4096, "/home/u/tmp"});
    // Rows wait in the model until they are announced. Without both flushes rowCount() would still
    // be 0 and index(0, c) would give an invalid index.
    liveRows.flush();
    resultRows.flush();
    ASSERT_EQ(liveRows.rowCount(), 1);
    ASSERT_EQ(resultRows.rowCount(), 1);
    auto cell = [](const r::FoundFilesModel& m, int c, int role = Qt::DisplayRole) { return m.index(0, c).data(role); };
    EXPECT_EQ(cell(liveRows, 0).toString(), "a.tmp");
    // The expected text comes from formatSize with its default locale, so the check does not
    // depend on the separator of the machine it runs on.
    EXPECT_EQ(cell(liveRows, 1).toString(), r::formatSize(4096));
    EXPECT_EQ(cell(liveRows, 2).toString(), "/home/u/tmp");
    EXPECT_FALSE(cell(liveRows, 0, Qt::DecorationRole).value<QIcon>().isNull()) << "the small file icon";
    // An invalid variant for the check state is how a Qt model says that a cell has no box at all;
    // Qt::Unchecked would draw an empty one.
    EXPECT_FALSE(cell(liveRows, 0, Qt::CheckStateRole).isValid()) << "the live list has no check boxes";
    EXPECT_FALSE(liveRows.flags(liveRows.index(0, 0)) & Qt::ItemIsUserCheckable);
    EXPECT_EQ(cell(resultRows, 0).toString(), r::formatSize(4096));
    EXPECT_EQ(cell(resultRows, 1).toString(), "a.tmp");
    EXPECT_EQ(cell(resultRows, 2).toString(), "/home/u/tmp");
    EXPECT_FALSE(cell(resultRows, 0, Qt::DecorationRole).isValid()) << "no icon in the results list";
    EXPECT_TRUE(resultRows.flags(resultRows.index(0, 0)) & Qt::ItemIsUserCheckable);
    EXPECT_EQ(cell(resultRows, 0, Qt::CheckStateRole).toInt(), Qt::Unchecked);
}

TEST_F(FoundFiles, RowsKeepTheOriginalBytesOfNamesThatAreNotUtf8) {
    // Two names that display alike (each invalid byte shows as a replacement
    // character) must still read back as their own bytes.
    const FoundFile files[] = {{"\xff\xfe.tmp", 1, "/d/\xe9"}, {"\xfe\xff.tmp", 2, "/d/\xe9"}, {"ok.tmp", 3, "/"}};
    // There is no flush in this test: text(), file() and id() answer for rows that are still
    // pending.
    for (const FoundFile& f : files) results.addRow(f);
    // Column 1 is the name in the results layout. The bytes ff and fe occur nowhere in valid
    // UTF-8, so both names turn into the same replacement characters followed by .tmp.
    EXPECT_EQ(resultRows.text(0, 1), resultRows.text(1, 1));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(resultRows.file(i).name, files[i].name);
        EXPECT_EQ(resultRows.file(i).folder, files[i].folder);
        EXPECT_EQ(resultRows.file(i).size, files[i].size);
    }
    // With equal display texts, the id is what tells the two rows apart.
    EXPECT_NE(resultRows.id(0), resultRows.id(1));
}

// Rows reach the view in batches, but every question our own code asks sees
// them at once: the found-files counter must never lag behind the scan.
TEST_F(FoundFiles, RowsAreCountedAtOnceAndAnnouncedInOneBatch) {
    QSignalSpy inserted(&liveRows, &QAbstractItemModel::rowsInserted);
    for (int i = 0; i < 100; ++i) live.addRow(FoundFile{"f" + std::to_string(i), 1, "/x"});
    EXPECT_EQ(liveRows.count(), 100);
    EXPECT_EQ(liveRows.rowCount(), 0) << "the view has not been told yet";
    liveRows.flush();
    ASSERT_EQ(inserted.size(), 1);
    // The signal carries parent, first row and last row, so arguments 1 and 2 give the range: 100
    // rows in one batch are 0 to 99.
    EXPECT_EQ(inserted[0][1].toInt(), 0);
    EXPECT_EQ(inserted[0][2].toInt(), 99);
    EXPECT_EQ(liveRows.rowCount(), 100);
    liveRows.flush();
    EXPECT_EQ(inserted.size(), 1) << "nothing new, nothing announced";
}

TEST_F(FoundFiles, TheNewestRowBecomesSelectedAndVisible) {
    // At 120 pixels high the view cannot hold 200 rows, so the newest one can only be visible if
    // the view has scrolled to it.
    results.resize(300, 120);
    results.show();
    for (int i = 0; i < 200; ++i) results.addRow(FoundFile{"f" + std::to_string(i), 1, "/x"});
    resultRows.flush();
    const QModelIndex last = resultRows.index(199, 0);
    EXPECT_EQ(results.currentIndex(), last);
    EXPECT_TRUE(results.selectionModel()->isRowSelected(199, {}));
    EXPECT_TRUE(results.viewport()->rect().intersects(results.visualRect(last)));
    // Following the newest row moves the selection but must not tick it.
    EXPECT_FALSE(resultRows.isChecked(199));
}

TEST_F(FoundFiles, FollowingCatchesUpByItselfAndSurvivesAClearedList) {
    live.addRow(FoundFile{"a", 1, "/"});
    live.addRow(FoundFile{"b", 1, "/"});
    // Without a flush the event loop announces and selects the newest row shortly after.
    for (int i = 0; i < 50 && !live.currentIndex().isValid(); ++i) {
        // Up to 50 rounds of events with a short sleep give a delayed announcement time to arrive;
        // the loop ends as soon as a row is current.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
    EXPECT_EQ(live.currentIndex(), liveRows.index(1, 0));

    live.addRow(FoundFile{"c", 1, "/"});
    liveRows.clear();
    liveRows.flush();  // the pending row is gone: nothing to announce
    // These rounds let any announcement still scheduled from before the clear run out, so a late
    // one that brought back a row or a selection would show in the checks below.
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(liveRows.count(), 0);
    EXPECT_EQ(liveRows.rowCount(), 0);
    EXPECT_FALSE(live.currentIndex().isValid());
}

TEST_F(FoundFiles, ChecksAndRemovalsFindRowsByIdWhateverIsPending) {
    for (int i = 0; i < 5; ++i) results.addRow(FoundFile{"r" + std::to_string(i), 1, "/"});
    // The ids cover all five rows although none has been announced yet.
    const auto ids = resultRows.ids();
    ASSERT_EQ(ids.size(), 5u);
    resultRows.setChecked(3, true);  // announces the rows first
    EXPECT_EQ(resultRows.rowCount(), 5);
    EXPECT_EQ(resultRows.index(3, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);

    // A click on the box goes through setData.
    EXPECT_TRUE(resultRows.setData(resultRows.index(1, 0), Qt::Checked, Qt::CheckStateRole));
    EXPECT_TRUE(resultRows.isChecked(1));
    // The box belongs to column 0, so a check state sent to column 1 of the same row is refused.
    EXPECT_FALSE(resultRows.setData(resultRows.index(1, 1), Qt::Unchecked, Qt::CheckStateRole));

    results.addRow(FoundFile{"late", 1, "/"});  // pending while rows go
    EXPECT_TRUE(resultRows.removeById(ids[0]));
    EXPECT_TRUE(resultRows.removeById(ids[3]));
    EXPECT_FALSE(resultRows.removeById(ids[3])) << "gone already";
    EXPECT_FALSE(resultRows.removeById(0));
    // Rows r0 and r3 are gone, both above r4, so r4 moves from row 4 to row 2.
    EXPECT_EQ(resultRows.rowOf(ids[4]), 2);
    EXPECT_EQ(resultRows.rowOf(ids[3]), -1);
    std::vector<std::string> names;
    for (int i = 0; i < resultRows.count(); ++i) names.push_back(resultRows.file(i).name);
    EXPECT_EQ(names, (std::vector<std::string>{"r1", "r2", "r4", "late"}));
    // No flush was called after adding "late", yet the view's count already includes it: r1, r2,
    // r4 and late make 4.
    EXPECT_EQ(resultRows.rowCount(), 4);

    resultRows.setAllChecked(true);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(resultRows.isChecked(i));
    resultRows.setAllChecked(false);
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(resultRows.isChecked(i));
}

// The two lists of the window read one store: each keeps its own rows,
// ticks, selection and scrolling.
class SharedFindings : public ::testing::Test {
protected:
    void SetUp() override {
        // The models are joined while both are still empty; the rows added below then land in the
        // one store.
        resultRows.shareFindings(liveRows);
        for (QWidget* w : {static_cast<QWidget*>(&live), static_cast<QWidget*>(&results)}) {
            w->resize(300, 140);
            w->show();
        }
        for (int i = 0; i < 60; ++i)
            r::addFoundFileRows(&live, &results, FoundFile{"s" + std::to_string(i) + ".tmp", std::uint64_t(i), "/d/" + std::to_string(i / 10)});
        liveRows.flush();
        resultRows.flush();
    }
    // This walks count() rather than rowCount(), so pending rows are listed too.
    std::vector<std::string> names(const r::FoundFilesModel& m) const {
        std::vector<std::string> out;
        for (int i = 0; i < m.count(); ++i) out.push_back(m.file(i).name);
        return out;
    }
    r::FoundFilesView live{Layout::Live, nullptr};
    r::FoundFilesView results{Layout::Results, nullptr};
    r::FoundFilesModel& liveRows = *live.rows();
    r::FoundFilesModel& resultRows = *results.rows();
    QAbstractItemModelTester liveTester{&liveRows, QAbstractItemModelTester::FailureReportingMode::Fatal};
    QAbstractItemModelTester resultTester{&resultRows, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(SharedFindings, EachFindingIsHeldOnceAndShownByBoth) {
    EXPECT_TRUE(resultRows.sharesFindingsWith(liveRows));
    EXPECT_EQ(&liveRows.store(), &resultRows.store());
    EXPECT_EQ(liveRows.store().size(), 60u);
    // The folder is "/d/" plus i / 10, so 60 findings name just /d/0 to /d/5, and each folder is
    // counted once.
    EXPECT_EQ(liveRows.store().folderCount(), 6u);
    EXPECT_EQ(liveRows.id(42), resultRows.id(42));
    EXPECT_EQ(liveRows.text(42, 0), "s42.tmp");
    EXPECT_EQ(resultRows.text(42, 1), "s42.tmp");
    EXPECT_EQ(resultRows.text(42, 2), "/d/4");
    // The role gives the plain number, not the grouped text, and it answers on the path column as
    // well.
    EXPECT_EQ(resultRows.index(42, 2).data(r::FoundFilesModel::FileSizeRole).toULongLong(), 42u);
    EXPECT_EQ(resultRows.index(42, 0).data(r::FoundFilesModel::RowIdRole).toULongLong(), resultRows.id(42));
}

TEST_F(SharedFindings, TicksSelectionAndScrollingStayWithTheirList) {
    // The user ticks a row of the results list with the mouse, then selects
    // another row of it and scrolls it to the top.
    results.activateWindow();
    // Key presses need a window that has the focus, so the test stops here if the window does not
    // become active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&results));
    results.setFocus();
    // The last row is on screen because the list has followed the newest one. Its column 0 holds
    // the box, and the click lands 8 pixels in from the cell's left edge.
    const QRect box = results.visualRect(resultRows.index(resultRows.count() - 1, 0));
    QTest::mouseClick(results.viewport(), Qt::LeftButton, {}, QPoint(box.left() + 8, box.center().y()));
    EXPECT_TRUE(resultRows.isChecked(59));
    QTest::keyClick(&results, Qt::Key_Home);
    EXPECT_EQ(results.currentIndex().row(), 0);
    EXPECT_EQ(results.verticalScrollBar()->value(), 0);
    QTest::keyClick(&results, Qt::Key_Space);
    EXPECT_TRUE(resultRows.isChecked(0)) << "space ticks the current row";

    EXPECT_EQ(live.currentIndex().row(), 59) << "the live list still follows the newest row";
    EXPECT_GT(live.verticalScrollBar()->value(), 0);
    EXPECT_FALSE(liveRows.index(0, 0).data(Qt::CheckStateRole).isValid());

    // Ticking and unticking everything first makes sure that neither bulk change carries over to
    // row 60, which is added afterwards.
    resultRows.setAllChecked(true);
    resultRows.setAllChecked(false);
    r::addFoundFileRows(&live, &results, FoundFile{"new.tmp", 1, "/d"});
    resultRows.flush();
    EXPECT_FALSE(resultRows.isChecked(60)) << "rows added later come unticked";
}

TEST_F(SharedFindings, RemovingOrClearingResultRowsLeavesTheLiveListWhole) {
    for (int row : {0, 1, 30, 59}) resultRows.setChecked(row, true);
    // Each id is turned into a row again just before use, because every removal shifts the rows
    // below it: once rows 0 and 1 are gone, old row 30 is row 28.
    for (const auto id : resultRows.ids()) {
        if (resultRows.isChecked(resultRows.rowOf(id))) {
            EXPECT_TRUE(resultRows.removeById(id));
        }
    }
    EXPECT_EQ(resultRows.count(), 56);
    EXPECT_EQ(resultRows.rowOf(liveRows.id(30)), -1);
    // Of the removed rows, 0, 1 and 30 lay above row 31, so it is now row 28; removed row 59 lay
    // below and does not count.
    EXPECT_EQ(resultRows.rowOf(liveRows.id(31)), 28);
    EXPECT_EQ(liveRows.count(), 60);
    EXPECT_EQ(liveRows.text(30, 0), "s30.tmp");

    // Finish empties the results list only; the store keeps what the live list shows.
    resultRows.clear();
    EXPECT_EQ(resultRows.count(), 0);
    EXPECT_EQ(liveRows.count(), 60);
    EXPECT_EQ(liveRows.file(59).name, "s59.tmp");
    r::addFoundFileRows(&live, &results, FoundFile{"after.tmp", 7, "/e"});
    // The cleared results list starts again with this one row, while the live list grows from 60
    // to 61.
    EXPECT_EQ(names(resultRows), std::vector<std::string>{"after.tmp"});
    EXPECT_EQ(liveRows.count(), 61);

    // A new scan empties both: the store starts over and old ids name nothing.
    const auto oldId = liveRows.id(60);
    liveRows.clear();
    resultRows.clear();
    // The store is empty once both lists have been cleared; clearing the results alone left it
    // filled for the live list.
    EXPECT_TRUE(liveRows.store().empty());
    r::addFoundFileRows(&live, &results, FoundFile{"next.tmp", 1, "/f"});
    // The old id belonged to after.tmp. With next.tmp as the one row now, both the lookup and the
    // removal have to miss.
    EXPECT_EQ(resultRows.rowOf(oldId), -1);
    EXPECT_FALSE(resultRows.removeById(oldId));
    EXPECT_EQ(names(liveRows), std::vector<std::string>{"next.tmp"});
}

}  // namespace
