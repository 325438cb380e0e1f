/*
 * Tests two checks on file contents: whether the leading bytes are an ELF core header, and which
 * moment a trash info text gives as its deletion date. The date test changes the process's time
 * zone and puts it back at the end.
 */
#include "scan/junk_checks.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace {

// 18 bytes of an ELF header: magic, class, byte order, padding, e_type.
std::string elfHead(char elfClass, char order, unsigned type) {
    // The literal is split because E is a hex digit and would join the \x7f escape.
    std::string h = std::string("\x7f" "ELF", 4) + elfClass + order + std::string(10, '\0');
    if (order == 1) h += {char(type & 0xff), char(type >> 8)};
    else h += {char(type >> 8), char(type & 0xff)};
    return h;
}

TEST(JunkChecks, OnlyAnElfCoreHeaderIsACoreDump) {
    struct Case {
        std::string head;
        bool core;
        const char* what;
    };
    // Type 4 << 8 written high byte first gives the bytes 04 00, which read low byte first would
    // pass as a core. Cutting to 17 bytes loses half of the type.
    const Case cases[] = {
        {elfHead(2, 1, 4), true, "64-bit little-endian core"},
        {elfHead(1, 1, 4), true, "32-bit core"},
        {elfHead(2, 2, 4), true, "big-endian core"},
        {elfHead(2, 1, 2), false, "a program named core.1"},
        {elfHead(2, 1, 3), false, "a shared library"},
        {elfHead(2, 2, 4 << 8), false, "core's type read in the wrong byte order"},
        {elfHead(3, 1, 4), false, "no such class"},
        {elfHead(2, 1, 4).substr(0, 17), false, "cut short"},
        {"core dumped? no, a note\n", false, "a text file named core"},
        {"", false, "empty"},
    };
    for (const Case& c : cases) EXPECT_EQ(vv::scan::isElfCore(c.head), c.core) << c.what;
}

TEST(JunkChecks, TrashInfoDeletionDateIsLocalTime) {
    const char* old = std::getenv("TZ");
    // Copied because setenv may invalidate the pointer from getenv; afterwards old only tells
    // whether TZ was set.
    const std::string saved = old ? old : "";
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    EXPECT_EQ(vv::scan::trashInfoDeletionTime("[Trash Info]\r\nPath=/home/a/x\r\nDeletionDate=2023-11-14T22:13:20\r\n"),
              1700000000);
    ::setenv("TZ", "CET-1", 1);
    ::tzset();
    // CET-1 is one hour ahead of UTC, so 23:13:20 there is the same moment as 22:13:20 above.
    EXPECT_EQ(vv::scan::trashInfoDeletionTime("[Trash Info]\nDeletionDate=2023-11-14T23:13:20\n"), 1700000000);
    for (const char* bad : {"[Trash Info]\nPath=/x\n", "[Other]\nDeletionDate=2023-11-14T22:13:20\n",
                            "[Trash Info]\nDeletionDate=2023-13-14T22:13:20\n", "[Trash Info]\nDeletionDate=yesterday\n",
                            "DeletionDate=2023-11-14T22:13:20\n", ""})
        EXPECT_FALSE(vv::scan::trashInfoDeletionTime(bad)) << bad;
    if (old) ::setenv("TZ", saved.c_str(), 1);
    else ::unsetenv("TZ");
    ::tzset();
}

}  // namespace
