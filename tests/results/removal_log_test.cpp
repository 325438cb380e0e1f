// The removal log's lines, byte for byte, and its silent failures.
#include "results/removal_log.h"
#include "platform/regional.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QRegularExpression>

namespace {

using vv::results::logEntryLine;
using vv::results::logHeaderLine;
using vv::results::RemovalLog;
using vv::test::readFile;
using vv::test::TempDir;

TEST(RemovalLogLines, EntryRunsItsFiveFieldsTogetherWithCrLf) {
    struct Case { std::string name, folder, date, time, expected; };
    const Case cases[] = {
        {"a.tmp", "/tmp", "1/2/07", "10:30:15 PM", "[X]a.tmp/tmp1/2/0710:30:15 PM\r\n"},
        {"my old file.bak", "/home/u/a b", "d", "t", "[X]my old file.bak/home/u/a bdt\r\n"},
        {"\xff\xfe.tmp", "/x/\xe9t\xe9", "d", "t", "[X]\xff\xfe.tmp/x/\xe9t\xe9" "dt\r\n"},
        {"~$doc.tmp", "/a/b/c/d/e/f/g/h/i/j/k/l/m/n/o/p", "", "", "[X]~$doc.tmp/a/b/c/d/e/f/g/h/i/j/k/l/m/n/o/p\r\n"},
        // Line breaks in a name or folder are written escaped, so they can
        // neither end the entry nor forge one; a backslash is doubled so the
        // escaped form reads back unambiguously.
        {"a\r\n[X]forged.tmp", "/x\\r\rz\n", "d", "t", "[X]a\\r\\n[X]forged.tmp/x\\\\r\\rz\\ndt\r\n"},
        {"\\", "/", "d", "t", "[X]\\\\/dt\r\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(logEntryLine(c.name, c.folder, c.date, c.time), c.expected) << c.name;
}

TEST(RemovalLogLines, HeaderSaysWhenTheRemovalStarted) {
    EXPECT_EQ(logHeaderLine("1/2/07", "10:30:15 PM"), "Removal started 1/2/07 10:30:15 PM\r\n");
}

TEST(RemovalLogLines, DateAndTimeFollowTheLocale) {
    // English (United States): month/day/two-digit year, 12-hour clock.
    vv::platform::setRegionalLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    const std::string date = vv::results::logDateText(), time = vv::results::logTimeText();
    vv::platform::setRegionalLocale(QLocale::system());
    EXPECT_TRUE(QString::fromStdString(date).contains(QRegularExpression(QStringLiteral("^\\d{1,2}/\\d{1,2}/\\d{2}$"))))
        << date;
    EXPECT_TRUE(QString::fromStdString(time).contains(QRegularExpression(QStringLiteral("^\\d{1,2}:\\d{2}:\\d{2}\\s(AM|PM)"))))
        << time;
}

TEST(RemovalLogFile, AppendsAcrossOpeningsAndKeepsEarlierLines) {
    TempDir dir;
    const std::string path = dir / "Dustvane.Log";
    vv::test::writeFile(path, "old line\r\n");
    {
        RemovalLog log(path);
        ASSERT_TRUE(log.open());
        log.writeHeader();
        log.writeEntry("a b.tmp", "/deep/er");
        // Flushed per line: the entry is in the file while the log is still open.
        EXPECT_NE(readFile(path).find("[X]a b.tmp/deep/er"), std::string::npos);
    }
    RemovalLog second(path);
    ASSERT_TRUE(second.open());
    second.writeHeader();
    second.close();

    const std::string text = readFile(path);
    ASSERT_EQ(text.rfind("old line\r\nRemoval started ", 0), 0u) << text;
    // Three appended lines, each ended by CR LF and holding no bare LF.
    size_t lines = 0;
    for (size_t pos = 0; (pos = text.find('\n', pos)) != std::string::npos; ++pos) {
        EXPECT_EQ(text[pos - 1], '\r');
        ++lines;
    }
    EXPECT_EQ(lines, 4u);
    const size_t entry = text.find("[X]a b.tmp/deep/er");
    ASSERT_NE(entry, std::string::npos);
    const size_t secondHeader = text.find("Removal started ", entry);
    EXPECT_NE(secondHeader, std::string::npos) << "the second opening appends after the entry";
}

TEST(RemovalLogFile, CreatesAMissingFile) {
    TempDir dir;
    RemovalLog log(dir / "Dustvane.Log");
    ASSERT_TRUE(log.open());
    log.writeHeader();
    log.close();
    EXPECT_EQ(readFile(dir / "Dustvane.Log").rfind("Removal started ", 0), 0u);
}

TEST(RemovalLogFile, AnUnopenableLogDropsLinesSilently) {
    TempDir dir;
    vv::test::makeDirs(dir / "Dustvane.Log");  // a folder where the file should be
    RemovalLog log(dir / "Dustvane.Log");
    EXPECT_FALSE(log.open());
    log.writeHeader();
    log.writeEntry("a", "/b");
    log.close();
    EXPECT_TRUE(vv::test::exists(dir / "Dustvane.Log"));
}

}  // namespace
