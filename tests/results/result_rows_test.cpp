// The rows of the live list and the results list on real widgets.
#include "results/gui/result_rows.h"

#include <QCoreApplication>
#include <QThread>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

using vv::scan::FoundFile;
namespace r = vv::results;

// Google Test builds a new fixture object for each test, so both lists start with their columns
// set up and no rows, and row indexes in a test count from 0.
class ResultRows : public ::testing::Test {
protected:
    void SetUp() override {
        r::setUpLiveList(&live);
        r::setUpResultsList(&results);
    }
    QTreeWidget live;
    QTreeWidget results;
};

TEST_F(ResultRows, SizesUseTheLocaleGroupingWithoutDecimals) {
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    // The last two sizes do not fit in 32 bits, and the very last is the largest 64-bit value,
    // which a signed 64-bit number or a double could not carry exactly.
    const std::pair<std::uint64_t, const char*> cases[] = {
        {0, "0"}, {999, "999"}, {4096, "4,096"}, {1234567, "1,234,567"},
        {5368709120ull, "5,368,709,120"}, {18446744073709551615ull, "18,446,744,073,709,551,615"},
    };
    for (const auto& [size, text] : cases) EXPECT_EQ(r::formatSize(size, us).toStdString(), text);
    EXPECT_EQ(r::formatSize(1234567, QLocale(QLocale::German, QLocale::Germany)), "1.234.567");
}

TEST_F(ResultRows, BothListsGetTheirColumnsInTheirOwnOrder) {
    EXPECT_EQ(live.headerItem()->text(0), "File Name");
    EXPECT_EQ(live.headerItem()->text(1), "Size (b)");
    EXPECT_EQ(live.headerItem()->text(2), "Path");
    EXPECT_EQ(results.headerItem()->text(0), "Size[b]");
    EXPECT_EQ(results.headerItem()->text(1), "File Name");
    EXPECT_EQ(results.headerItem()->text(2), "Path");

    r::addFoundFileRows(&live, &results, FoundFile{"a.tmp", 4096, "/home/u/tmp"});
    ASSERT_EQ(live.topLevelItemCount(), 1);
    ASSERT_EQ(results.topLevelItemCount(), 1);
    const QTreeWidgetItem* l = live.topLevelItem(0);
    EXPECT_EQ(l->text(0), "a.tmp");
    // Compared with formatSize itself, not with a fixed text, because no locale is passed here and
    // the grouping may differ from the US one.
    EXPECT_EQ(l->text(1), r::formatSize(4096));
    EXPECT_EQ(l->text(2), "/home/u/tmp");
    EXPECT_FALSE(l->icon(0).isNull());
    // The raw data is asked because checkState() would answer Unchecked for an item that has no
    // check state at all.
    EXPECT_FALSE(l->data(0, Qt::CheckStateRole).isValid()) << "the live list has no check boxes";
    const QTreeWidgetItem* row = results.topLevelItem(0);
    EXPECT_EQ(row->text(0), r::formatSize(4096));
    EXPECT_EQ(row->text(1), "a.tmp");
    EXPECT_EQ(row->text(2), "/home/u/tmp");
    EXPECT_TRUE(row->flags() & Qt::ItemIsUserCheckable);
    EXPECT_EQ(row->checkState(0), Qt::Unchecked);
}

TEST_F(ResultRows, RowsKeepTheOriginalBytesOfNamesThatAreNotUtf8) {
    // Two names that display alike (each invalid byte shows as a replacement
    // character) must still read back as their own bytes.
    const FoundFile files[] = {{"\xff\xfe.tmp", 1, "/d/\xe9"}, {"\xfe\xff.tmp", 2, "/d/\xe9"}, {"ok.tmp", 3, "/"}};
    for (const FoundFile& f : files) r::addResultRow(&results, f);
    // Equal texts show that the display cannot tell these two rows apart, so the names read back
    // below must come from the stored record.
    EXPECT_EQ(results.topLevelItem(0)->text(1), results.topLevelItem(1)->text(1));
    for (int i = 0; i < 3; ++i) {
        const auto back = r::rowFile(results.topLevelItem(i));
        ASSERT_TRUE(back);
        EXPECT_EQ(back->name, files[i].name);
        EXPECT_EQ(back->folder, files[i].folder);
        EXPECT_EQ(back->size, files[i].size);
    }
    EXPECT_NE(r::rowId(results.topLevelItem(0)), r::rowId(results.topLevelItem(1)));
    // A row made by hand carries no record.
    auto* foreign = new QTreeWidgetItem(&results, QStringList{"1", "x", "/"});
    // The columns hold plausible text, yet neither call falls back to parsing them: rowFile comes
    // back empty and rowId gives 0.
    EXPECT_FALSE(r::rowFile(foreign));
    EXPECT_EQ(r::rowId(foreign), 0u);
}

TEST_F(ResultRows, TheNewestRowBecomesSelectedAndVisible) {
    // At 120 pixels high the list cannot show 200 rows, so the last one is in view only if the
    // list scrolled to it.
    results.resize(300, 120);
    results.show();
    for (int i = 0; i < 200; ++i) r::addResultRow(&results, FoundFile{"f" + std::to_string(i), 1, "/x"});
    // Following lags behind adding; the flush makes it happen now, without running the event loop.
    r::flushRowFollowing(&results);
    QTreeWidgetItem* last = results.topLevelItem(199);
    EXPECT_EQ(results.currentItem(), last);
    EXPECT_TRUE(last->isSelected());
    EXPECT_TRUE(results.viewport()->rect().intersects(results.visualItemRect(last)));
    EXPECT_EQ(last->checkState(0), Qt::Unchecked);
}

TEST_F(ResultRows, FollowingCatchesUpByItselfAndSurvivesAClearedList) {
    r::addLiveRow(&live, FoundFile{"a", 1, "/"});
    r::addLiveRow(&live, FoundFile{"b", 1, "/"});
    // Without a flush the event loop selects the newest row shortly after.
    for (int i = 0; i < 50 && live.currentItem() == nullptr; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // processEvents returns once nothing is pending, so without this pause all 50 rounds could
        // pass before the delayed selection is due.
        QThread::msleep(5);
    }
    EXPECT_EQ(live.currentItem(), live.topLevelItem(1));

    r::addLiveRow(&live, FoundFile{"c", 1, "/"});
    // No events run between adding "c" and this call, so its following is still pending when
    // clear() deletes the item.
    live.clear();
    r::flushRowFollowing(&live);  // the row it would follow is gone: nothing happens
    EXPECT_EQ(live.topLevelItemCount(), 0);
    EXPECT_EQ(live.currentItem(), nullptr);
}

}  // namespace
