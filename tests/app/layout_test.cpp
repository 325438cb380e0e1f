// Places and sizes the windows are built with, and every language target
// reaching a control.
#include "app/gui/drive_list_page.h"
#include "app/gui/form1.h"
#include "app/gui/status_page.h"
#include "app/gui/welcome_page.h"
#include "controls/gui/skin_button.h"
#include "app/gui/result_page.h"
#include "language/added_messages.h"
#include "language/added_texts.h"
#include "language/caption_targets.h"
#include "results/gui/found_files_view.h"
#include "language/language_chooser.h"
#include "language/gui/form5.h"
#include "language/mod_language.h"
#include "platform/files.h"
#include "support/main_windows.h"
#include "support/test_env.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <span>

#include <cctype>
#include <sstream>

namespace {

using vv::app::Form1;

// Geometry relative to the main window's client area.
QRect inWindow(const QWidget* w, const QWidget* window) {
    // mapTo() walks up the chain of parents, so w must be a descendant of window; the size needs
    // no translation.
    return QRect(w->mapTo(window, QPoint(0, 0)), w->size());
}

TEST(Layout, MainWindowControlsSitWhereTheyAreDesigned) {
    vv::test::TempDir app;
    // The application folder is state of the whole process. It is set before the window is built
    // and loaded, so that the window works from the empty temporary folder.
    vv::platform::setApplicationFolder(app.path());
    Form1 window;
    window.Form_Load();
    struct Case { const char* what; const QWidget* widget; QRect rect; };
    // Nested positions are written as sums, outermost parent first. SkinButton24 is 224 + 8 + 168
    // = 400 from the left and 24 + 40 + 128 = 192 from the top: page, then XPFrame1, then its
    // place in the frame. The six menu buttons step by 41, which is also their height, so they
    // touch without a gap.
    const Case cases[] = {
        {"SSTab1", window.SSTab1, {224, 24, 587, 465}},
        {"menu panel width", window.menuPanel, {0, 24, 224, 464}},
        {"SkinButton1", window.SkinButton1, {16, 24 + 40, 183, 41}},
        {"SkinButton13", window.SkinButton13, {16, 24 + 81, 183, 41}},
        {"SkinButton18", window.SkinButton18, {16, 24 + 122, 183, 41}},
        {"SkinButton100", window.SkinButton100, {16, 24 + 163, 183, 41}},
        {"SkinButton23", window.SkinButton23, {16, 24 + 204, 183, 41}},
        {"SkinButton10", window.SkinButton10, {16, 24 + 245, 183, 41}},
        {"Image23", window.Image23, {171, 24 + 8, 32, 32}},
        {"XPFrame1", window.statusPage->XPFrame1, {224 + 8, 24 + 40, 489, 161}},
        {"XPFrame2", window.statusPage->XPFrame2, {224 + 8, 24 + 232, 489, 177}},
        {"SkinButton24", window.statusPage->SkinButton24, {224 + 8 + 168, 24 + 40 + 128, 153, 23}},
        {"SkinButton25", window.statusPage->SkinButton25, {224 + 8 + 328, 24 + 40 + 128, 153, 23}},
        {"Frame3", window.Frame3, {0, 0, 728, 505}},
        {"Frame4", window.Frame4, {0, 0, 728, 505}},
        {"ListView3", window.Frame4->ListView3, {32, 48, 665, 369}},
        {"Label52", window.Frame4->Label52, {32, 16, 665, 25}},
        {"Command19", window.Frame4->Command19, {504, 472, 97, 29}},
        {"Command18", window.Frame4->Command18, {624, 472, 97, 29}},
    };
    // EXPECT rather than ASSERT, so that one run reports every control that is out of place, each
    // by its name.
    for (const Case& c : cases) EXPECT_EQ(inWindow(c.widget, &window), c.rect) << c.what;
    EXPECT_EQ(window.size(), QSize(728, 505)) << "the client area of a window 535 high outside";
    // Only the vertical place of these two is fixed here, 16 pixels apart; their width and x are
    // left open.
    EXPECT_EQ(window.Scan_Folders->mapTo(&window, QPoint()).y(), 24 + 320);
    EXPECT_EQ(window.Scan_Files->mapTo(&window, QPoint()).y(), 24 + 336);
    // Only the sizes are compared here; the y of Command20 is checked on its own below.
    for (auto* b : {window.Frame3->Command20, window.Frame3->Command21})
        EXPECT_EQ(QRect(0, 472, 97, 29).size(), b->size());
    EXPECT_EQ(window.Frame3->SkinButton20->size(), QSize(97, 29));
    EXPECT_EQ(window.Frame3->Command20->y(), 472);
    EXPECT_TRUE(window.Frame4->Command18->isDefault()) << "Enter presses \"&Next\"";

    const QFont heading = window.Frame3->Label42->font();
    EXPECT_TRUE(heading.bold());
    // 14.25 has an exact binary form, so the comparison does not suffer from rounding.
    EXPECT_DOUBLE_EQ(heading.pointSizeF(), 14.25);
    // WindowText is the palette role a QLabel draws its text with, so this is the colour the user
    // sees.
    EXPECT_EQ(window.Frame3->Label42->palette().color(QPalette::WindowText), QColor(30, 130, 168));
    EXPECT_EQ(window.statusPage->Label5->palette().color(QPalette::WindowText), QColor(0, 70, 213));
    EXPECT_EQ(window.statusPage->Label6->palette().color(QPalette::WindowText), QColor(115, 140, 49));
    EXPECT_EQ(window.statusPage->Label24->palette().color(QPalette::WindowText), QColor(126, 154, 54));
    // Cleared again, because a later test in the same process would otherwise inherit this test's
    // folder.
    vv::platform::setApplicationFolder({});
}

TEST(Layout, WelcomeTextIsBuiltFromItsFiveParagraphs) {
    const QString text = vv::app::WelcomePage::welcomeText();
    // Three line breaks in a row separate paragraphs. Five pieces therefore mean exactly four
    // separators, and a single line break inside a paragraph does not split it.
    const QStringList paragraphs = text.split(QStringLiteral("\r\n\r\n\r\n"));
    ASSERT_EQ(paragraphs.size(), 5);
    // The text closes with one line break only, which is too short to be a separator and so adds
    // no empty sixth paragraph.
    EXPECT_TRUE(text.endsWith(QStringLiteral(" \r\n")));
    // This paragraph is compared whole, so any rewording of it has to be made here as well.
    EXPECT_EQ(paragraphs[1], "Dustvane search and locates and allows you to remove this files.");
    EXPECT_TRUE(paragraphs[2].contains("the \"Dustvane\" scan the hard disk drives"));
    EXPECT_TRUE(paragraphs[2].endsWith("places it on a list. "));
    EXPECT_EQ(paragraphs[3], "After scanning you need to delete temporary files using the \"Delete\" button.");
}

// Every one of the targets finds its control, and a file that defines
// every entry reaches each of them.
TEST(Layout, EveryLanguageTargetReachesItsControl) {
    vv::test::TempDir app;
    // The folder has to be set before Form_Load() runs.
    vv::platform::setApplicationFolder(app.path());
    Form1 form1;
    form1.Form_Load();
    vv::language::LanguageModule module;
    vv::language::Form5 form5(module);
    vv::test::MainWindows targets(form1, form5);
    for (const auto& t : vv::language::kCaptionTargets) {
        QWidget* window = targets.widget(t.window);
        // The control name is passed with its length, so it need not end in a zero byte.
        QString name = QString::fromLatin1(t.control.data(), qsizetype(t.control.size()));
        // A member of a control array carries its index in the object name: control Label19 with
        // element 0 is looked up as "Label19(0)".
        if (t.element != vv::language::kNoElement) name += QStringLiteral("(%1)").arg(t.element);
        // findChild() searches all levels below the window and gives null when no object has the
        // name.
        EXPECT_NE(window->findChild<QObject*>(name), nullptr) << name.toStdString();
    }

    // The module must know its targets before the file is loaded, since the texts are expected in
    // the controls right after LoadLanguage().
    module.setTargets(&targets);
    std::string file = vv::test::readFile(std::string(VV_SOURCE_DIR) + "/data/Lang/English.lng");
    // Entry numbers are padded to three digits: 3 becomes "003 X3", 37 becomes "037 X37". The
    // lines go after the shipped ones, so if a number occurs twice the test expects the later line
    // to count.
    for (int n : {3, 9, 14, 22, 23, 26, 37, 47, 998})
        file += (n < 10 ? "00" : n < 100 ? "0" : "") + std::to_string(n) + " X" + std::to_string(n) + "\r\n";
    vv::test::writeFile(app / "X.lng", file);
    ASSERT_EQ(module.LoadLanguage(app / "X.lng"), 0);
    // The checks from here on take different kinds of target: button caption, label, frame title,
    // group box, check box, and a label in the second window.
    EXPECT_EQ(form1.SkinButton1->caption(), "X9");
    EXPECT_EQ(form1.statusPage->Label5->text(), "X26");
    EXPECT_EQ(form1.statusPage->XPFrame1->title(), "X37");
    EXPECT_EQ(form1.findChild<QLabel*>("Label19(0)")->text(), "X3");
    EXPECT_EQ(form1.findChild<QLabel*>("Label49")->text(), "X14");
    EXPECT_EQ(form1.findChild<QGroupBox*>("Frame2")->title(), "X22");
    EXPECT_EQ(form1.findChild<QAbstractButton*>("Check15")->text(), "X23");
    EXPECT_EQ(form5.Label1->text(), "X998");
    vv::platform::setApplicationFolder({});
}

// A translation made to the documented list of entries (0-49, 997-999)
// lacks every entry the program added: those controls show English, none is
// left blank.
TEST(Layout, ATranslationOfTheOriginalEntriesLeavesNoAddedControlBlank) {
    vv::test::TempDir app;
    vv::platform::setApplicationFolder(app.path());
    std::string file;
    std::istringstream german(vv::test::readFile(std::string(VV_SOURCE_DIR) + "/data/Lang/Deutsch.lng"));
    for (std::string line; std::getline(german, line);) {
        // The cast is needed because isdigit() is undefined for negative values, which a plain
        // char can hold for bytes of non-ASCII letters.
        const bool numbered = line.size() > 3 && std::isdigit((unsigned char)line[0]);
        // Three characters hold the number: "006 ..." gives 6. A line without a number gets -1.
        const int entry = numbered ? std::stoi(line.substr(0, 3)) : -1;
        // Keeps 0 to 49 and 997 upwards. A line starting with 067 is dropped, and so is one
        // without a number, since -1 fails both conditions. getline() took the line end away, so
        // it is put back.
        if ((entry >= 0 && entry < 50) || entry >= 997) file += line + "\n";
    }
    vv::test::writeFile(app / "Old.lng", file);
    Form1 form1;
    form1.Form_Load();
    vv::language::LanguageModule module;
    vv::language::Form5 form5(module);
    vv::test::MainWindows targets(form1, form5);
    module.setTargets(&targets);
    ASSERT_EQ(module.LoadLanguage(app / "Old.lng"), 0);
    // These two lines prove the setup: the cut-down file was really loaded, and an added entry
    // really has no text in it. Otherwise the English captions below would prove nothing.
    ASSERT_EQ(module.LangText(6), "Ausgewählte Dateien löschen") << "the old entries are German";
    ASSERT_TRUE(module.LangText(67).empty());

    EXPECT_EQ(form1.resultPage->exportButton->caption(), "Export list...");
    EXPECT_EQ(form1.resultPage->undoButton->caption(), "Undo Last Removal");
    // Sections count from 0, so this is the fourth column.
    EXPECT_EQ(form1.resultPage->ListView1->model()->headerData(3, Qt::Horizontal).toString(), "Listed because");
    EXPECT_EQ(form1.findChild<QGroupBox*>("Frame10")->title(), "Findings");
    EXPECT_EQ(form1.findChild<QLabel*>("Label60")->text(), "Only files not changed for");
    EXPECT_EQ(form1.findChild<QLabel*>("Label61")->text(), "days (0 = off)");
    EXPECT_TRUE(form1.resultPage->SkinButton6->toolTip().contains("Tick all"));
    EXPECT_TRUE(form1.resultPage->SkinButton7->toolTip().contains("Untick all"));
    const auto* protect = form1.findChild<QAbstractButton*>("Check16");
    ASSERT_NE(protect, nullptr);
    EXPECT_EQ(protect->text(), "Protect files of installed packages");

    // Every control that shows an added text is among the targets above or
    // is built with the English text that the fallback gives.
    for (const auto& t : vv::language::kCaptionTargets) {
        // Entries of the documented list are not looked up in the tables of added texts.
        if (!vv::language::isAddedEntry(t.entry)) continue;
        bool known = false;
        // Spans of open length give the two tables one common type, so a single loop can run over
        // both whatever their sizes.
        for (std::span<const vv::language::AddedText> texts :
             {std::span<const vv::language::AddedText>(vv::language::kAddedTexts),
              std::span<const vv::language::AddedText>(vv::language::kAddedMessages)})
            for (const auto& added : texts)
                if (added.entry == t.entry) {
                    known = true;
                    // The search does not stop at the first hit, so an entry present in both
                    // tables must agree with both.
                    EXPECT_EQ(t.designText, added.english) << "entry " << t.entry;
                }
        EXPECT_TRUE(known) << "entry " << t.entry << " is not an added text";
    }
    vv::platform::setApplicationFolder({});
}

// The width a control can show text in: its own, up to the first control
// beside it that covers its right part (a label running under a button is
// cut where the button starts).
int visibleWidth(const QWidget* w) {
    // One past the last pixel of the control, in the parent's coordinates, as are the sibling
    // positions below.
    int right = w->x() + w->width();
    for (QObject* o : w->parentWidget()->children()) {
        auto* sibling = qobject_cast<QWidget*>(o);
        // isHidden() is true for a sibling that is itself hidden, not for one whose window has yet
        // to be shown, so the measure also works on a window never shown.
        if (!sibling || sibling == w || sibling->isHidden()) continue;
        const QRect r = sibling->geometry();
        // The two overlap in height. QRect::bottom() is the last row inside, hence >=; a sibling
        // starting just below w does not count.
        const bool beside = r.top() < w->y() + w->height() && r.bottom() >= w->y();
        // A label at x 10, 200 wide, with a button at x 150 gets right = 150 and so 140 visible
        // pixels. A sibling starting at or left of the label's own x is ignored.
        if (beside && r.left() > w->x() && r.left() < right) right = r.left();
    }
    return right - w->x();
}

// What of the text of `object` does not fit, or empty.
std::string misfit(QObject* object) {
    auto text = [](const QString& t) { return t.toStdString(); };
    // The first kind that matches decides, and each branch returns.
    if (auto* b = qobject_cast<vv::controls::SkinButton*>(object)) {
        const auto r = b->captionRect();
        // The caption may touch the button's edges but not cross them on any side.
        if (r.left < 0 || r.top < 0 || r.right > b->width() || r.bottom > b->height())
            return text(b->caption()) + " needs " + std::to_string(r.width()) + "x" + std::to_string(r.height()) +
                   " in " + std::to_string(b->width()) + "x" + std::to_string(b->height());
        return {};
    }
    if (auto* l = qobject_cast<QLabel*>(object)) {
        const int width = visibleWidth(l);
        const QFontMetrics fm(l->font());
        // With word wrap the width is taken as given and only the height can fail; without it, the
        // text's own line breaks are honoured.
        const QSize need = l->wordWrap() ? QSize(width, l->heightForWidth(width)) : fm.size(0, l->text());
        // Two pixels of extra height are tolerated: a label 17 high accepts 19 but not 20.
        if (need.width() > width || need.height() > l->height() + 2)
            return text(l->text()) + " needs " + std::to_string(need.width()) + "x" + std::to_string(need.height()) +
                   " in " + std::to_string(width) + "x" + std::to_string(l->height());
        return {};
    }
    if (auto* b = qobject_cast<QAbstractButton*>(object)) {
        const int width = visibleWidth(b);
        // The size hint covers more than the bare text, such as a check box's indicator.
        if (b->sizeHint().width() > width)
            return text(b->text()) + " needs " + std::to_string(b->sizeHint().width()) + " in " + std::to_string(width);
        return {};
    }
    if (auto* g = qobject_cast<QGroupBox*>(object)) {
        // The 16 pixels are allowed on top of the title's text: one 100 wide needs a box of 116.
        const int need = QFontMetrics(g->font()).horizontalAdvance(g->title()) + 16;
        if (need > g->width()) return text(g->title()) + " needs " + std::to_string(need);
        return {};
    }
    if (auto* t = qobject_cast<QTabWidget*>(object)) {
        // The hint is the width the tab bar wants for all its tabs together.
        const int need = t->tabBar()->sizeHint().width();
        if (need > t->width()) return "its tabs need " + std::to_string(need) + " in " + std::to_string(t->width());
        return {};
    }
    // Any other kind of control also counts as fitting, so a new kind of target needs its own
    // branch above to be measured.
    return {};  // column headers: the user widens them
}

// Every caption of every language we ship fits its control, measured with
// the fonts the windows use.
TEST(Layout, EveryCaptionOfEveryShippedLanguageFits) {
    vv::test::TempDir app;
    vv::platform::setApplicationFolder(app.path());
    const std::string folder = std::string(VV_SOURCE_DIR) + "/data/Lang";
    const auto languages = vv::language::listLanguageFiles(folder);
    // Without a minimum, an empty or wrong folder would let the loop run zero times and the test
    // pass.
    ASSERT_GE(languages.size(), 3u);
    for (const std::string& name : languages) {
        SCOPED_TRACE(name);
        // Window, module and targets are built anew for each language, so no text of the previous
        // one can linger and be measured.
        Form1 form1;
        form1.Form_Load();
        vv::language::LanguageModule module;
        vv::language::Form5 form5(module);
        vv::test::MainWindows targets(form1, form5);
        module.setTargets(&targets);
        ASSERT_EQ(module.LoadLanguage(folder + "/" + name), 0);
        for (const auto& t : vv::language::kCaptionTargets) {
            QWidget* window = targets.widget(t.window);
            QString control = QString::fromLatin1(t.control.data(), qsizetype(t.control.size()));
            if (t.element != vv::language::kNoElement) control += QStringLiteral("(%1)").arg(t.element);
            QObject* object = window->findChild<QObject*>(control);
            // Must stop here: misfit() finds no matching kind for a null pointer and would report
            // that the control fits.
            ASSERT_NE(object, nullptr) << control.toStdString();
            // Here the object found is the whole list, not one header.
            if (t.property == vv::language::Property::ColumnHeader) continue;
            const std::string problem = misfit(object);
            EXPECT_TRUE(problem.empty()) << "entry " << t.entry << ", " << control.toStdString() << ": " << problem;
        }
    }
    vv::platform::setApplicationFolder({});
}

}  // namespace
