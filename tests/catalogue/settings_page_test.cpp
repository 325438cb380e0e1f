// The "Settings" page on real widgets: the type list and its buttons, the
// user-list tabs, the other options, the start-up of the main window and the
// language texts of the page's controls.
#include "app_folder.h"

#include "app/gui/form1.h"
#include "app/gui/settings_page.h"
#include "catalogue/gui/type_list_view.h"
#include "controls/gui/skin_button.h"
#include "language/mod_language.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

using vv::app::SettingsPage;
using vv::test::exists;
using vv::test::readFile;
using vv::test::writeFile;

// Gives 1-based row numbers, as selectionFile() takes them, read from the widget itself and not
// from the type list behind it. A partially checked item would count as unchecked.
std::vector<int> uncheckedInView(const QTreeWidget* view) {
    std::vector<int> rows;
    for (int i = 0; i < view->topLevelItemCount(); ++i)
        if (view->topLevelItem(i)->checkState(0) != Qt::Checked) rows.push_back(i + 1);
    return rows;
}

// Shows a real page and drives it with mouse and key events. The page is a member, so it is built
// before SetUp() sets the application folder; tests that need list files at the start write them
// first and then call startUp(), which reads them.
class SettingsPageTest : public vv::test::AppFolderTest {
protected:
    void SetUp() override {
        AppFolderTest::SetUp();
        // The fixed size keeps the layout the same for the clicks and is the picture size expected
        // in RendersEveryTab. Events are processed at the end so that the geometry is settled
        // before a test asks for item positions.
        page.resize(587, 465);
        page.show();
        page.SSTab2->setCurrentIndex(0);
        QApplication::processEvents();
    }
    void click(vv::controls::SkinButton* b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(5, 5)); }
    QTreeWidgetItem* item(int row) { return page.lstvew->topLevelItem(row - 1); }
    void scrollTo(int row) {
        page.lstvew->scrollToItem(item(row));
        QApplication::processEvents();
    }
    // Clicks on the row's check box, or on its text when `onBox` is false.
    void clickRow(int row, bool onBox) {
        // Scrolling comes first because visualItemRect() gives viewport coordinates, which change
        // with the scroll position. Counted from the row's left edge, 8 pixels hit the check box
        // and 60 pixels the text; a style with another indentation or box size could need other
        // offsets.
        scrollTo(row);
        const QRect r = page.lstvew->visualItemRect(item(row));
        const QPoint at = onBox ? QPoint(r.left() + 8, r.center().y()) : QPoint(r.left() + 60, r.center().y());
        QTest::mouseClick(page.lstvew->viewport(), Qt::LeftButton, {}, at);
    }
    std::string deftype() const { return file("deftype.ini"); }

    SettingsPage page{nullptr};
};

TEST_F(SettingsPageTest, TickingARowRebuildsAndSavesClickingItsTextOnlyRebuilds) {
    page.catalogue().startUp();
    ASSERT_EQ(page.lstvew->topLevelItemCount(), 65);
    EXPECT_EQ(uncheckedInView(page.lstvew), (std::vector<int>{5, 17, 44, 63, 64, 65}));
    const std::string before = page.catalogue().tt();

    clickRow(12, false);
    EXPECT_EQ(page.catalogue().tt(), before);
    EXPECT_FALSE(exists(deftype()));

    clickRow(5, true);
    EXPECT_EQ(item(5)->checkState(0), Qt::Checked);
    // Row 5 is the *.tmp pattern, which joins the filter only now that the row is ticked. The file
    // gets a line for each of the 65 rows, with the five rows still unchecked as "False".
    EXPECT_NE(page.catalogue().tt().find("*.tmp"), std::string::npos);
    EXPECT_EQ(readFile(deftype()), selectionFile({17, 44, 63, 64, 65}));

    clickRow(44, true);
    EXPECT_EQ(readFile(deftype()), selectionFile({17, 63, 64, 65}));
    EXPECT_TRUE(page.catalogue().typeList().isChecked(44));
}

TEST_F(SettingsPageTest, SelectButtonsRefillTheViewAndSave) {
    page.catalogue().startUp();
    click(page.SkinButton29);
    // Holds 1 to 65, so selectionFile() gives 65 "False" lines: clearing every row is saved as a
    // full file. An empty file would bring back the default selection at the next start.
    std::vector<int> everyRow;
    for (int row = 1; row <= 65; ++row) everyRow.push_back(row);
    EXPECT_EQ(uncheckedInView(page.lstvew).size(), 65u);
    EXPECT_EQ(page.catalogue().tt(), "");
    EXPECT_EQ(readFile(deftype()), selectionFile(everyRow));
    click(page.SkinButton28);
    EXPECT_TRUE(uncheckedInView(page.lstvew).empty());
    EXPECT_EQ(page.lstvew->topLevelItemCount(), 65);
    EXPECT_EQ(readFile(deftype()), selectionFile({}));
}

TEST_F(SettingsPageTest, ChecksSetByCodeShowWithoutBeingSaved) {
    page.catalogue().startUp();
    // Written after startUp(), so the unchecked rows 1 and 2 can only come from ld(). chkx() then
    // checks every row in the view while the file keeps its two "False" lines.
    writeFile(deftype(), selectionFile({1, 2}));
    page.catalogue().ld();
    EXPECT_EQ(uncheckedInView(page.lstvew), (std::vector<int>{1, 2}));
    page.catalogue().typeList().chkx();  // the full-scan choice
    EXPECT_TRUE(uncheckedInView(page.lstvew).empty());
    EXPECT_EQ(readFile(deftype()), selectionFile({1, 2}));
}

TEST_F(SettingsPageTest, CustomTypesTabAddsAndRemovesTheSelectedEntry) {
    page.catalogue().startUp();
    page.SSTab2->setCurrentIndex(1);
    for (const char* typed : {"*.aaa", " *.bbb "}) {
        page.Text1->setFocus();
        QTest::keyClicks(page.Text1, QString::fromLatin1(typed));
        click(page.SkinButton26);
        // The box has to be empty for the next round, since typed keys are added to what it holds.
        EXPECT_EQ(page.Text1->text(), "") << typed;
    }
    ASSERT_EQ(page.lc->count(), 2);
    EXPECT_EQ(page.lc->item(1)->text(), " *.bbb ");
    EXPECT_EQ(page.catalogue().ttt(), "*.aaa| *.bbb ");
    EXPECT_EQ(readFile(file("usertype.ini")), "*.aaa\r\n *.bbb \r\n");

    click(page.SkinButton26);  // empty box: nothing added
    EXPECT_EQ(page.lc->count(), 2);

    click(page.SkinButton27);  // nothing selected: nothing removed
    EXPECT_EQ(page.lc->count(), 2);

    // Removal works on the selected entry, so it is clicked first; the list box, the joined filter
    // and the file must then all change together.
    QTest::mouseClick(page.lc->viewport(), Qt::LeftButton, {}, page.lc->visualItemRect(page.lc->item(0)).center());
    click(page.SkinButton27);
    ASSERT_EQ(page.lc->count(), 1);
    EXPECT_EQ(page.lc->item(0)->text(), " *.bbb ");
    EXPECT_EQ(page.catalogue().ttt(), " *.bbb ");
    EXPECT_EQ(readFile(file("usertype.ini")), " *.bbb \r\n");
}

TEST_F(SettingsPageTest, ExceptionsTabShowsLoadedEntriesAndSavesChanges) {
    // Three entries: a path, an empty line and a UTF-8 name without a line end. Adding a fourth
    // rewrites the whole file, so the third gets its CR LF and the empty line stays.
    writeFile(file("exp.ini"), "/tmp/keep\r\n\r\ncaf\xc3\xa9");
    page.catalogue().startUp();
    ASSERT_EQ(page.List2->count(), 3);
    EXPECT_EQ(page.List2->item(2)->text(), QString::fromUtf8("caf\xc3\xa9"));
    page.SSTab2->setCurrentIndex(2);
    QTest::keyClicks(page.Text2, QStringLiteral("Program Files"));
    click(page.SkinButton34);
    EXPECT_EQ(readFile(file("exp.ini")), "/tmp/keep\r\n\r\ncaf\xc3\xa9\r\nProgram Files\r\n");
    // Item 1 is the empty entry; it can be selected and removed like the others, and just its bare
    // CR LF leaves the file.
    QTest::mouseClick(page.List2->viewport(), Qt::LeftButton, {}, page.List2->visualItemRect(page.List2->item(1)).center());
    click(page.SkinButton35);
    EXPECT_EQ(readFile(file("exp.ini")), "/tmp/keep\r\ncaf\xc3\xa9\r\nProgram Files\r\n");
}

TEST_F(SettingsPageTest, OtherOptionsStartWithRecycleOnConfirmationOffAndDriveTypesHidden) {
    EXPECT_FALSE(page.Check15->isChecked());
    EXPECT_TRUE(page.XPOption1->isChecked());
    EXPECT_FALSE(page.XPOption2->isChecked());
    // isVisible() is true only when the parents are shown too, so the tab must be current before
    // Frame2 is asked.
    page.SSTab2->setCurrentIndex(3);
    QApplication::processEvents();
    EXPECT_TRUE(page.Frame2->isVisible());
    QTest::mouseClick(page.XPOption2, Qt::LeftButton, {}, QPoint(8, page.XPOption2->height() / 2));
    EXPECT_TRUE(page.XPOption2->isChecked());
    EXPECT_FALSE(page.XPOption1->isChecked()) << "the two options are one group";

    EXPECT_FALSE(page.Check3->isVisible());
    EXPECT_TRUE(page.Check4->isChecked());
    for (QCheckBox* off : {page.Check3, page.Check5, page.Check6, page.Check7, page.Check8, page.Check13})
        EXPECT_FALSE(off->isChecked()) << off->text().toStdString();
}

// Renders the five tabs to $VV_SHOTS/settings-<n>.png when that variable is
// set, so they can be looked at.
TEST_F(SettingsPageTest, RendersEveryTab) {
    writeFile(file("usertype.ini"), "*.xyz\r\n~$*.doc\r\n");
    writeFile(file("exp.ini"), "/home/user/Projects\r\n");
    page.catalogue().startUp();
    const char* dir = std::getenv("VV_SHOTS");
    for (int tab = 0; tab < 5; ++tab) {
        page.SSTab2->setCurrentIndex(tab);
        QApplication::processEvents();
        QImage img = page.grab().toImage();
        // QImage sizes count device pixels, so this equals the widget's size only at a device
        // pixel ratio of 1.
        EXPECT_EQ(img.size(), QSize(587, 465));
        if (dir) img.save(QString::fromLocal8Bit(dir) + QStringLiteral("/settings-%1.png").arg(tab));
    }
}

class StartUpTest : public vv::test::AppFolderTest {};

TEST_F(StartUpTest, MainWindowLoadShowsTheDefaultThenTheSavedSelection) {
    {
        // The inner block destroys the first window before the second is built, so the ticked row
        // 17 and *.xyz can reach the second only through the saved files.
        vv::app::Form1 window;
        window.endProgram = [] {};
        window.Form_Load();
        SettingsPage* page = window.settingsPage;
        EXPECT_EQ(uncheckedInView(page->lstvew), (std::vector<int>{5, 17, 44, 63, 64, 65}));
        EXPECT_FALSE(exists(file("deftype.ini")));
        page->catalogue().typeList().ItemCheck(17, true);
        page->catalogue().userLists().addCustomType("*.xyz");
    }
    vv::app::Form1 restarted;
    restarted.endProgram = [] {};
    restarted.Form_Load();
    EXPECT_EQ(uncheckedInView(restarted.settingsPage->lstvew), (std::vector<int>{5, 44, 63, 64, 65}));
    EXPECT_EQ(restarted.settingsPage->lc->count(), 1);
    EXPECT_EQ(restarted.settingsPage->catalogue().ttt(), "*.xyz");
}

TEST_F(StartUpTest, LanguageTextsReachThePageControls) {
    vv::app::Form1 window;
    window.endProgram = [] {};
    // Gives the language module the window as receiver for Form1 and nullptr for any other window.
    // The form pointer has no value until it is assigned below, which must happen before
    // LoadLanguage().
    struct Sink : vv::language::LanguageTargets {
        vv::app::Form1* form;
        vv::language::CaptionSink* window(vv::language::Window w) override {
            return w == vv::language::Window::Form1 ? form : nullptr;
        }
    } targets;
    targets.form = &window;
    vv::language::LanguageModule module;
    module.setTargets(&targets);
    // The eight appended lines come after the English texts, and the captions expected below are
    // theirs. Text 005 reaches two buttons, and the "&&" in 020 arrives in the label as a single
    // "&".
    writeFile(file("Test.lng"), readFile(std::string(VV_SOURCE_DIR) + "/data/Lang/English.lng") +
                                    "005 Alle\r\n014 Dateitypen\r\n018 Eigene\r\n020 Ausnahmen (Dateien && Ordner)\r\n"
                                    "022 Loeschen\r\n023 Nachfragen\r\n024 Papierkorb\r\n025 Endgueltig\r\n");
    ASSERT_EQ(module.LoadLanguage(file("Test.lng")), 0);
    SettingsPage* page = window.settingsPage;
    EXPECT_EQ(page->SkinButton28->caption(), "Alle");
    EXPECT_EQ(page->SkinButton29->caption(), "Alle");
    EXPECT_EQ(page->Label49->text(), "Dateitypen");
    EXPECT_EQ(page->Label47->text(), "Eigene");
    EXPECT_EQ(page->Label48->text(), "Ausnahmen (Dateien & Ordner)");
    EXPECT_EQ(page->Frame2->title(), "Loeschen");
    EXPECT_EQ(page->Check15->text(), "Nachfragen");
    EXPECT_EQ(page->XPOption1->text(), "Papierkorb");
    EXPECT_EQ(page->XPOption2->text(), "Endgueltig");
}

}  // namespace
