// The catalogue, the type list and its filter, the saved selection and ld.
#include "app_folder.h"

#include "catalogue/catalogue.h"
#include "catalogue/catalogue_options.h"
#include "catalogue/finding_reasons.h"
#include "catalogue/list_file.h"
#include "scan/text_case.h"
#include "scan/wildcard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using vv::catalogue::CatalogueOptions;
using vv::catalogue::TypeList;
using vv::test::exists;
using vv::test::readFile;
using vv::test::writeFile;

// The catalogue as the user sees it, written out independently of the table.
const char* const kPatterns[55] = {
    "*.~*", "~*.*", "*.??~", "*.---", "*.tmp", "*._mp", "*~tmp.*", "*.??$", "*.shd", "*.fic", "*.$sa",
    "*._detmp", "*.^", "*.db$", "*.$$$", "*.old", "*.bak", "*.bac", "*.bup", "*.cpy", "*.prv", "*.syd",
    "*.pf", "*.MS", "*.chk", "t3v?????.*", "*.gid", "thumbs.db", "dxva_sig.txt", "mscreate.dir", "chklist.*",
    "0???????.nch", "*.dmp", "_istmp*.*", "*.fnd", "*_ofidx.*", "0*.nch", "scandisk.log", "SchedLgU.txt",
    "*.err", "*.errorlog", "*.xlk", "*.mch", "*.temp", "*.@@@", "*.$db", "*.?$?", "*.??$", "*.??~", "*.?~?",
    "*.diz", "*.ftg", "*.fts", "*.sdi", "*.spc"};

std::string joinRows(const std::vector<int>& rows) {
    std::string out;
    // Only the catalogue's rows make the filter.
    for (int r : rows)
        if (r <= 55) out += (out.empty() ? "" : "|") + std::string(kPatterns[r - 1]);
    return out;
}

// Rows of the whole type list, the platform's types after the 55.
std::vector<int> allRowsBut(const std::vector<int>& left) {
    std::vector<int> rows;
    for (int r = 1; r <= 65; ++r)
        if (std::find(left.begin(), left.end(), r) == left.end()) rows.push_back(r);
    return rows;
}

std::vector<int> checkedRows(const TypeList& list) {
    std::vector<int> rows;
    for (int r = 1; r <= list.rowCount(); ++r)
        if (list.isChecked(r)) rows.push_back(r);
    return rows;
}

TEST(Catalogue, FiftyFiveRowsInOrderWithTwentyFiveTypeNames) {
    TypeList list;
    list.chkx();
    list.chkx();  // a refill, not an append
    ASSERT_EQ(list.rowCount(), 65) << "the catalogue's 55, then the platform's types";
    std::set<std::string> types;
    for (int r = 1; r <= 55; ++r) {
        EXPECT_EQ(list.row(r).pattern, kPatterns[r - 1]) << "row " << r;
        EXPECT_TRUE(list.isChecked(r)) << "row " << r;
        types.insert(list.row(r).typeName);
    }
    EXPECT_EQ(types.size(), 25u);
    EXPECT_EQ(list.row(1).typeName, "Temporary Files");
    EXPECT_EQ(list.row(28).typeName, "Cashe File");
    EXPECT_EQ(list.row(52).typeName, "Word List File of *.hlp");
}

class TypeSelection : public vv::test::AppFolderTest {
protected:
    std::string deftype() const { return file("deftype.ini"); }
    TypeList& list() { return options.typeList(); }
    CatalogueOptions options;
};

TEST_F(TypeSelection, FirstStartLeavesRows5_17_44UncheckedAndWritesNothing) {
    options.startUp();
    EXPECT_EQ(checkedRows(list()), allRowsBut({5, 17, 44, 63, 64, 65}));
    EXPECT_EQ(options.tt(), joinRows(allRowsBut({5, 17, 44, 63, 64, 65})));
    EXPECT_EQ(options.tt(), vv::catalogue::defaultSelectionFilter());
    EXPECT_FALSE(exists(deftype()));
    EXPECT_FALSE(exists(file("usertype.ini")));
    EXPECT_FALSE(exists(file("exp.ini")));
}

TEST_F(TypeSelection, FilterIsTheBarJoinOfTheCheckedRows) {
    list().chkx();
    list().rebuildFilter();
    EXPECT_EQ(options.tt(), joinRows(allRowsBut({})));
    const std::string& all = options.tt();
    EXPECT_EQ(std::count(all.begin(), all.end(), '|'), 54);
    for (const char* twice : {"*.??$", "*.??~"}) {
        auto first = all.find(twice);
        ASSERT_NE(first, std::string::npos);
        EXPECT_NE(all.find(twice, first + 1), std::string::npos) << twice;
    }

    for (int r = 1; r <= 55; ++r) list().setChecked(r, r == 1 || r == 3);
    EXPECT_EQ(options.tt(), all) << "checks set by code do not rebuild";
    list().rebuildFilter();
    EXPECT_EQ(options.tt(), "*.~*|*.??~");
    EXPECT_FALSE(exists(deftype())) << "checks set by code do not save";
}

TEST_F(TypeSelection, ClicksRebuildWithoutSaving) {
    options.startUp();
    list().setChecked(2, false);  // as if the view showed it before the click
    list().Click();
    EXPECT_EQ(options.tt(), joinRows(allRowsBut({2, 5, 17, 44, 63, 64, 65})));
    list().ItemClick(7);
    EXPECT_EQ(options.tt(), joinRows(allRowsBut({2, 5, 17, 44, 63, 64, 65})));
    EXPECT_FALSE(exists(deftype()));
}

TEST_F(TypeSelection, UserChangesSaveAllRowsAndComeBackAfterARestart) {
    struct Case {
        const char* what;
        std::function<void(TypeList&)> act;
        std::vector<int> unchecked;
    };
    const Case cases[] = {
        {"tick row 5", [](TypeList& l) { l.ItemCheck(5, true); }, {17, 44, 63, 64, 65}},
        {"clear row 1", [](TypeList& l) { l.ItemCheck(1, false); }, {1, 5, 17, 44, 63, 64, 65}},
        {"select none", [](TypeList& l) { l.selectNone(); }, allRowsBut({})},
        {"select all", [](TypeList& l) { l.selectAll(); }, {}},
    };
    for (const Case& c : cases) {
        std::remove(deftype().c_str());
        CatalogueOptions run;
        run.startUp();
        c.act(run.typeList());
        const std::vector<int> checked = allRowsBut(c.unchecked);
        EXPECT_EQ(checkedRows(run.typeList()), checked) << c.what;
        EXPECT_EQ(run.tt(), joinRows(checked)) << c.what;
        EXPECT_EQ(readFile(deftype()), selectionFile(c.unchecked)) << c.what;

        CatalogueOptions restart;
        restart.startUp();
        EXPECT_EQ(checkedRows(restart.typeList()), checked) << c.what << " after a restart";
        EXPECT_EQ(restart.tt(), joinRows(checked)) << c.what << " after a restart";
    }
}

TEST_F(TypeSelection, FullScanRefillIsNotSavedAndLdBringsTheSavedChoiceBack) {
    options.startUp();
    list().ItemCheck(1, false);
    const std::string saved = readFile(deftype());
    // "Start Scan ..................": every row checked for this scan only.
    list().chkx();
    options.refreshTypeChoice();
    EXPECT_EQ(options.tt(), joinRows(allRowsBut({})));
    EXPECT_EQ(readFile(deftype()), saved);
    // " Fast Voze Scan" reloads the saved choice.
    options.ld();
    EXPECT_EQ(options.tt(), joinRows(allRowsBut({1, 5, 17, 44, 63, 64, 65})));
}

TEST_F(TypeSelection, LdTakesOnlyExactTrueAndFalseAndIgnoresExtraLines) {
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<int> unchecked;  // after the default selection
    };
    std::string longer = selectionFile({1});
    longer += "False\r\nFalse\r\n";
    std::string shorter;
    for (int r = 1; r <= 10; ++r) shorter += "False\r\n";
    std::string odd = selectionFile({});
    odd.replace(odd.find("True"), 4, "true");  // row 1 stays checked
    const Case cases[] = {
        {"lower case and trailing blank", "true\r\nTrue \r\nFalse \r\nFALSE\r\nTrue\r\n", {17, 44, 63, 64, 65}},
        {"more than 55 lines", longer, {1}},
        {"fewer than 55 lines", shorter, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 17, 44, 63, 64, 65}},
        {"empty file", "", {5, 17, 44, 63, 64, 65}},
        {"lone LF and no last line end", "False\nFalse", {1, 2, 5, 17, 44, 63, 64, 65}},
        {"one odd line among good ones", odd, {}},
        {"binary junk", std::string("\0\xff\r\r\n", 5), {5, 17, 44, 63, 64, 65}},
    };
    for (const Case& c : cases) {
        writeFile(deftype(), c.bytes);
        CatalogueOptions run;
        run.startUp();
        const std::vector<int> checked = allRowsBut(c.unchecked);
        EXPECT_EQ(checkedRows(run.typeList()), checked) << c.what;
        EXPECT_EQ(run.tt(), joinRows(checked)) << c.what;
    }
}

TEST_F(TypeSelection, UnreadableOrUnwritableSelectionFileChangesNothingAndReportsNothing) {
    // A folder where the file should be: it can be neither read nor written.
    vv::test::makeDirs(deftype());
    options.startUp();
    EXPECT_EQ(checkedRows(list()), allRowsBut({5, 17, 44, 63, 64, 65}));
    list().ItemCheck(5, true);
    list().selectNone();
    EXPECT_TRUE(checkedRows(list()).empty());
    EXPECT_EQ(options.tt(), "");
    EXPECT_EQ(list().List1().size(), 65u);  // the buffer still holds the choice
}

TEST_F(TypeSelection, DeletingTheSelectionFileBringsBackTheDefault) {
    options.startUp();
    list().selectAll();
    ASSERT_TRUE(exists(deftype()));
    std::remove(deftype().c_str());
    CatalogueOptions restart;
    restart.startUp();
    EXPECT_EQ(checkedRows(restart.typeList()), allRowsBut({5, 17, 44, 63, 64, 65}));
}

TEST_F(TypeSelection, ApplicationFolderThatCannotBeWrittenSendsTheFilesToTheUserDataFolder) {
    // An installed program: the choice is kept in $XDG_DATA_HOME/voze-vornix.
    vv::platform::setApplicationFolder(app / "not-there");
    const std::string userFolder = std::string(std::getenv("XDG_DATA_HOME")) + "/voze-vornix";
    std::remove((userFolder + "/deftype.ini").c_str());
    options.startUp();
    list().ItemCheck(5, true);
    EXPECT_EQ(readFile(userFolder + "/deftype.ini"), selectionFile({17, 44, 63, 64, 65}));
    EXPECT_FALSE(exists(app / "not-there"));

    CatalogueOptions restart;
    restart.startUp();
    EXPECT_EQ(checkedRows(restart.typeList()), allRowsBut({17, 44, 63, 64, 65}));
    std::remove((userFolder + "/deftype.ini").c_str());
}

}  // namespace

namespace {

std::vector<int> ruleTypes(const std::vector<vv::scan::TypeRule>& rules) {
    std::vector<int> out;
    for (const auto& r : rules) out.push_back(r.type);
    return out;
}

}  // namespace

// A selection stored before the platform's types existed (55 lines) means
// for rows 1-55 what it meant; the new rows take their defaults, and saving
// again writes every row.
TEST_F(TypeSelection, AStoredSelectionFromBeforeKeepsItsMeaningAndTheNewRowsTheirDefaults) {
    writeFile(deftype(), selectionFile({1, 16, 40}, 55));
    options.startUp();
    EXPECT_EQ(checkedRows(list()), allRowsBut({1, 16, 40, 63, 64, 65}));
    EXPECT_EQ(options.tt(), joinRows(allRowsBut({1, 16, 40})));
    EXPECT_EQ(ruleTypes(options.typeRules()), (std::vector<int>{56, 57, 58, 59, 60, 61, 62}));
    EXPECT_EQ(readFile(deftype()), selectionFile({1, 16, 40}, 55)) << "loading writes nothing";

    list().ItemCheck(64, true);
    EXPECT_EQ(options.tt(), joinRows(allRowsBut({1, 16, 40}))) << "a platform type never joins tt";
    EXPECT_EQ(ruleTypes(options.typeRules()), (std::vector<int>{56, 57, 58, 59, 60, 61, 62, 64}));
    EXPECT_EQ(readFile(deftype()), selectionFile({1, 16, 40, 63, 65}));
    CatalogueOptions restart;
    restart.startUp();
    EXPECT_EQ(checkedRows(restart.typeList()), allRowsBut({1, 16, 40, 63, 65}));

    // The platform rows show their translated name and their names pattern.
    EXPECT_EQ(list().row(56).typeName, "Downloaded package files");
    EXPECT_EQ(list().row(60).pattern, "core|core.#*|vgcore.#*");
    EXPECT_TRUE(list().row(60).platform);
    EXPECT_FALSE(list().row(55).platform);
}

// "Listed because" names the platform type that found a file, else the
// pattern the filter matched, and says when it may be the only copy; the
// row it gives groups findings by type.
TEST(FindingReasons, NameThePlatformTypeOrThePatternAndTheRow) {
    const vv::catalogue::FindingReasons reasons(vv::catalogue::defaultSelectionFilter(), "*.xyz");
    vv::scan::FoundFile byFilter{"a.chk", 1, "/x", {}};
    EXPECT_EQ(reasons.reasonFor(byFilter), "*.chk \u2014 Error Data From Scandisk");
    EXPECT_EQ(reasons.typeRowFor(byFilter), 25);
    vv::scan::FoundFile custom{"a.xyz", 1, "/x", {}};
    EXPECT_EQ(reasons.reasonFor(custom), "*.xyz \u2014 Custom Types");
    EXPECT_EQ(reasons.typeRowFor(custom), 0);
    vv::scan::FoundFile thumbnail{"0a.png", 1, "/home/u/.cache/thumbnails/normal", {}, 57};
    EXPECT_EQ(reasons.reasonFor(thumbnail), "* \u2014 Thumbnail cache");
    EXPECT_EQ(reasons.typeRowFor(thumbnail), 57);
    vv::scan::FoundFile lonely{"notes.txt~", 1, "/home/u", {}, 61, true};
    EXPECT_EQ(reasons.reasonFor(lonely), "*~|.*.swp|.*.swo|[#]*[#] \u2014 Editor backups and swap files; only copy: no "
                                         "original beside it");
}

// The window asks for the row of every finding, so the reasons pass rules
// over by a name's end characters and letters before matching in full: the
// answer must stay that of the first pattern that matches, in any letter
// case, for names that are not ASCII (one upper-cases to an ASCII letter)
// and for bytes that are no UTF-8.
TEST(FindingReasons, FirstMatchingPatternDecidesForEveryKindOfName) {
    std::string builtIn;
    for (const char* p : kPatterns) builtIn += (builtIn.empty() ? "" : "|") + std::string(p);
    const std::string custom = "*.xyz|[ab]*.q|*\xc3\xa9|*";
    const vv::catalogue::FindingReasons reasons(builtIn, custom);
    auto sameText = [](std::string_view a, std::string_view b) {
        return vv::scan::toUpperText(a) == vv::scan::toUpperText(b);
    };
    // Independently: each pattern on its own, in filter order.
    auto expected = [&](const std::string& name) -> std::pair<int, std::string> {
        for (int i = 0; i < 55; ++i) {
            if (!vv::scan::WildcardPattern(kPatterns[i]).matches(name)) continue;
            // A pattern the catalogue holds twice is named by its first row.
            int row = i + 1;
            for (int j = 0; j < i && row == i + 1; ++j)
                if (sameText(kPatterns[j], kPatterns[i])) row = j + 1;
            return {row, kPatterns[i]};
        }
        for (const char* p : {"*.xyz", "[ab]*.q", "*\xc3\xa9", "*"})
            if (vv::scan::WildcardPattern(p).matches(name)) return {0, p};
        return {0, ""};
    };
    const struct {
        std::string name;
        int row;  // written out for a few, -1: only the reference
    } cases[] = {
        {"a.chk", 25},      {"A.CHK", 25},       {"thumbs.db", 28},   {"THUMBS.DB", 28},
        {"x.ſpc", 55},      {"a.dız", 51},       {"file.tmp", 5},     {"~$doc.docx", 2},
        {"report.bk~", 3},  {"a.q", 0},          {"bq.q", 0},         {"notes.txt", 0},
        {"0abcdefg.nch", 32}, {"0a.nch", 37},    {"t3v12345.x", 26},  {"x.\xff\xfe", -1},
        {"\xc3\xa9t\xc3\xa9.old", 16}, {"x.o\xff" "d", -1}, {"x.OLD", 16}, {"a.b$", -1},
        {std::string(300, 'a') + ".bak", 17}, {std::string(300, 'a') + "\xc3\xa9.bak", 17},
        {"schedlgu.TXT", 39}, {"x", -1},          {".", -1},           {"a.$sa", 11},
        {"caf\xc3\xa9", 0},  {"CAF\xc3\x89", 0},  {"caf\xc3\xa9.tmp", 5},
    };
    for (const auto& c : cases) {
        const auto [row, pattern] = expected(c.name);
        if (c.row >= 0) {
            EXPECT_EQ(row, c.row) << c.name << ": the reference itself";
        }
        const vv::scan::FoundFile file{c.name, 1, "/x", {}};
        EXPECT_EQ(reasons.typeRowFor(file), row) << c.name;
        const std::string reason = reasons.reasonFor(std::string_view(c.name));
        EXPECT_EQ(reason.substr(0, reason.find(" \u2014 ")), pattern) << c.name;
    }
}
