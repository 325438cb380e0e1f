// Keyboard and screen reader: on every page Tab reaches each control in
// reading order and never a covered one, the focused control shows it, and
// each control has a name and a role (read through Qt's accessibility
// interfaces, as a screen reader's bridge reads them).
#include "app/gui/drive_list_page.h"
#include "app/build_settings.h"
#include "app/gui/form1.h"
#include "app/gui/link_label.h"
#include "app/gui/result_page.h"
#include "app/gui/scan_page.h"
#include "app/gui/settings_page.h"
#include "app/gui/status_page.h"
#include "app/gui/welcome_page.h"
#include "app/gui/working_pages.h"
#include "controls/gui/skin_button.h"
#include "platform/files.h"
#include "platform/toolkit.h"
#include "results/gui/found_files_view.h"
#include "support/ready_window.h"
#include "support/scoped_services.h"
#include "support/test_env.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QComboBox>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using vv::app::Form1;
using vv::controls::SkinButton;

class Access : public ::testing::Test {
protected:
    void SetUp() override {
        vv::platform::setApplicationFolder(app.path());
        window.endProgram = [] {};
        window.Form_Load();
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    void TearDown() override { vv::platform::setApplicationFolder({}); }

    // The widgets Tab visits, from the focused one round to it again.
    static std::vector<QWidget*> tabCycle() {
        std::vector<QWidget*> cycle;
        QWidget* start = QApplication::focusWidget();
        if (!start) return cycle;
        for (QWidget* w = start; cycle.size() < 100;) {
            cycle.push_back(w);
            QTest::keyClick(w, Qt::Key_Tab);
            w = QApplication::focusWidget();
            if (!w || w == start) break;
        }
        return cycle;
    }

    // Every control of `region` a keyboard user should reach.
    static std::set<QWidget*> reachable(QWidget* region) {
        std::set<QWidget*> out;
        for (QWidget* w : region->findChildren<QWidget*>())
            if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() &&
                !qobject_cast<QTabWidget*>(w)) {
                // Tab enters a group of options at its chosen one; the arrows move inside.
                auto* option = qobject_cast<QRadioButton*>(w);
                if (!option || option->isChecked()) out.insert(w);
            }
        return out;
    }

    vv::test::TempDir app;
    Form1 window;
};

std::string describe(QWidget* w) {
    return std::string(w->metaObject()->className()) + " '" + w->objectName().toStdString() + "'";
}

QAccessible::Role expectedRole(QWidget* w) {
    if (qobject_cast<SkinButton*>(w) || qobject_cast<QPushButton*>(w)) return QAccessible::Button;
    if (qobject_cast<QCheckBox*>(w)) return QAccessible::CheckBox;
    if (qobject_cast<QRadioButton*>(w)) return QAccessible::RadioButton;
    if (qobject_cast<QComboBox*>(w)) return QAccessible::ComboBox;
    if (qobject_cast<QLineEdit*>(w)) return QAccessible::EditableText;
    if (qobject_cast<QAbstractSpinBox*>(w)) return QAccessible::SpinBox;
    if (qobject_cast<QTabBar*>(w)) return QAccessible::PageTabList;
    if (qobject_cast<vv::app::LinkLabel*>(w)) return QAccessible::Link;
    return QAccessible::NoRole;
}

// Names, roles and, for lists, the column headers a screen reader announces.
void checkAccessible(const std::vector<QWidget*>& controls, const std::string& page) {
    std::set<QString> names;
    for (QWidget* w : controls) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        ASSERT_NE(a, nullptr) << page << ": " << describe(w);
        const QString name = a->text(QAccessible::Name);
        EXPECT_FALSE(name.trimmed().isEmpty()) << page << ": " << describe(w) << " has no name";
        EXPECT_TRUE(names.insert(name).second) << page << ": two controls are both called '" << name.toStdString() << "'";
        if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
            // Qt 6.4 reports flat tree views as trees; both carry the table interface.
            const auto role = a->role();
            EXPECT_TRUE(role == QAccessible::Table || role == QAccessible::Tree || role == QAccessible::List)
                << page << ": " << describe(w) << " role " << role;
            if (role == QAccessible::List) continue;
            QAccessibleTableInterface* table = a->tableInterface();
            ASSERT_NE(table, nullptr) << page << ": " << describe(w);
            ASSERT_GT(table->columnCount(), 0) << page << ": " << describe(w);
            for (int c = 0; c < table->columnCount(); ++c) {
                const QString header = view->model()->headerData(c, Qt::Horizontal).toString();
                EXPECT_FALSE(header.isEmpty()) << page << ": column " << c << " of " << describe(w);
                EXPECT_EQ(table->columnDescription(c), header) << page << ": column " << c << " of " << describe(w);
            }
        } else {
            EXPECT_EQ(a->role(), expectedRole(w)) << page << ": " << describe(w);
        }
    }
}

// Reading order inside one region: down the rows, left to right in a row,
// from whichever control the cycle enters the region at (the welcome page
// starts on its default button).
void checkReadingOrder(const std::vector<QWidget*>& cycle, QWidget* region, const std::string& page) {
    std::vector<QWidget*> inside;
    for (QWidget* w : cycle)
        if (region->isAncestorOf(w)) inside.push_back(w);
    if (inside.empty()) return;
    auto before = [region](QWidget* a, QWidget* b) {
        const QPoint pa = a->mapTo(region, QPoint()), pb = b->mapTo(region, QPoint());
        return std::abs(pa.y() - pb.y()) < 8 ? pa.x() < pb.x() : pa.y() < pb.y();
    };
    std::rotate(inside.begin(), std::min_element(inside.begin(), inside.end(), before), inside.end());
    for (size_t i = 1; i < inside.size(); ++i)
        EXPECT_TRUE(before(inside[i - 1], inside[i]))
            << page << ": " << describe(inside[i]) << " comes after " << describe(inside[i - 1]);
}

// A skinnable button shows the focus: its picture changes when Tab leaves it.
void checkFocusShows(const std::vector<QWidget*>& cycle, const std::string& page) {
    for (QWidget* w : cycle) {
        auto* b = qobject_cast<SkinButton*>(w);
        if (!b) continue;
        b->setFocus(Qt::TabFocusReason);
        const QImage focused = b->renderedImage().copy();
        QTest::keyClick(b, Qt::Key_Tab);
        ASSERT_FALSE(b->hasFocus());
        EXPECT_NE(focused, b->renderedImage()) << page << ": " << describe(b) << " looks the same with the focus";
    }
}

void checkRegion(const std::vector<QWidget*>& cycle, const std::set<QWidget*>& expected,
                 const std::vector<QWidget*>& regions, const std::string& page) {
    ASSERT_FALSE(cycle.empty()) << page << ": nothing has the focus";
    for (QWidget* w : cycle) {
        bool inside = false;
        for (QWidget* r : regions) inside = inside || r->isAncestorOf(w);
        EXPECT_TRUE(inside) << page << ": Tab reaches " << describe(w) << ", which is not on the page";
    }
    const std::set<QWidget*> seen(cycle.begin(), cycle.end());
    for (QWidget* w : expected) EXPECT_TRUE(seen.count(w)) << page << ": Tab never reaches " << describe(w);
    for (QWidget* r : regions) checkReadingOrder(cycle, r, page);
    checkAccessible(cycle, page);
}

TEST_F(Access, WizardPagesKeepTabOnThemselves) {
    auto welcome = tabCycle();
    checkRegion(welcome, reachable(window.Frame3), {window.Frame3}, "welcome");
    checkFocusShows(welcome, "welcome");

    window.Frame3->SkinButton20->setFocus();
    QTest::keyClick(window.Frame3->SkinButton20, Qt::Key_Space);
    ASSERT_TRUE(window.Frame3->isHidden());
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_TRUE(window.Frame4->isAncestorOf(QApplication::focusWidget())) << "the focus left with the welcome page";
    checkRegion(tabCycle(), reachable(window.Frame4), {window.Frame4}, "drives");
}

TEST_F(Access, EveryPageCanBeWorkedFromTheKeyboard) {
    window.Frame3->hide();
    window.Frame4->hide();
    QWidget* menu = window.SkinButton1->parentWidget();
    const char* names[] = {"status", "scan", "result", "settings", "chooser", "about"};
    for (int n = 0; n < 6; ++n) {
        window.ShowPage(n);
        QWidget* shown = nullptr;
        for (QWidget* p : {static_cast<QWidget*>(window.statusPage), static_cast<QWidget*>(window.scanPage),
                           static_cast<QWidget*>(window.resultPage), static_cast<QWidget*>(window.settingsPage),
                           static_cast<QWidget*>(window.chooserPage), static_cast<QWidget*>(window.aboutPage)})
            if (!p->isHidden()) shown = p;
        ASSERT_NE(shown, nullptr);
        const int tabs = n == 3 ? window.settingsPage->SSTab2->count() : 1;
        for (int t = 0; t < tabs; ++t) {
            if (n == 3) window.settingsPage->SSTab2->setCurrentIndex(t);
            const std::string label = std::string(names[n]) + (n == 3 ? " tab " + std::to_string(t) : "");
            window.SkinButton1->setFocus(Qt::TabFocusReason);
            std::set<QWidget*> expected = reachable(shown);
            for (QWidget* w : reachable(menu)) expected.insert(w);
            auto cycle = tabCycle();
            checkRegion(cycle, expected, {menu, shown}, label);
            if (n == 0) checkFocusShows(cycle, label);
        }
    }
}

// Catches what the program asks the desktop to open, through Qt's hook on
// the call that opens web pages and documents.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    std::vector<QString> opened;
public slots:
    void open(const QUrl& url) { opened.push_back(url.toString()); }
};

TEST_F(Access, TheAboutPagesLinksAreTabStopsThatOpenWithEnterOrSpace) {
    window.Frame3->hide();
    window.Frame4->hide();
    window.ShowPage(5);
    UrlCatcher desktop;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &desktop, "open");
    struct Unset {
        ~Unset() { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); }
    } unset;
    vv::app::LinkLabel* web = window.aboutPage->Label3;
    vv::app::LinkLabel* legal = window.aboutPage->Label11;
    const QString webPage = QString::fromLatin1(vv::app::build::kProductWebPage);
    const QString legalPage = QString::fromLatin1(vv::app::build::kLegalNoticePage);

    // Tab from the menu reaches the web link, and next the legal notice.
    window.SkinButton1->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < 40 && QApplication::focusWidget() != web; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), web);
    const QImage focused = web->grab().toImage();
    QTest::keyClick(web, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), legal);
    EXPECT_NE(web->grab().toImage(), focused) << "the web link looks the same with the focus";
    QTest::keyClick(legal, Qt::Key_Return);
    EXPECT_EQ(desktop.opened, std::vector<QString>{legalPage});

    QTest::keyClick(legal, Qt::Key_Backtab);
    ASSERT_EQ(QApplication::focusWidget(), web);
    desktop.opened.clear();
    const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {
        {Qt::Key_Return, Qt::NoModifier}, {Qt::Key_Enter, Qt::KeypadModifier}, {Qt::Key_Space, Qt::NoModifier}};
    for (const auto& [key, modifiers] : keys) QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    EXPECT_EQ(desktop.opened, std::vector<QString>(3, webPage));
    // Other keys do nothing: Tab still moves on, a letter opens nothing.
    QTest::keyClick(web, Qt::Key_A);
    EXPECT_EQ(desktop.opened.size(), 3u);

    // The mouse works as before: a left click opens, a right click does not.
    desktop.opened.clear();
    QTest::mouseClick(web, Qt::LeftButton);
    QTest::mouseClick(web, Qt::RightButton);
    EXPECT_EQ(desktop.opened, std::vector<QString>{webPage});

    // A screen reader sees a link it can press.
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(web);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::Link);
    EXPECT_EQ(a->text(QAccessible::Name), webPage);
    ASSERT_NE(a->actionInterface(), nullptr);
    a->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(desktop.opened, std::vector<QString>(2, webPage));

    // The program icon before them leads to the scan chooser, from the
    // keyboard too.
    web->setFocus(Qt::TabFocusReason);
    QTest::keyClick(web, Qt::Key_Backtab);
    ASSERT_EQ(QApplication::focusWidget(), window.aboutPage->Image1);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(window.aboutPage->Image1)->text(QAccessible::Name), "Scan choices");
    QTest::keyClick(window.aboutPage->Image1, Qt::Key_Space);
    EXPECT_FALSE(window.chooserPage->isHidden());
    EXPECT_TRUE(window.aboutPage->isHidden());
}

// The two result lists as a screen reader reads them, after a real scan of
// a folder: tables with the visible column headers, a cell per column that
// says what the row shows, and the tick of the results list as the check
// state of its first cell.
class ListAccess : public ::testing::Test {
protected:
    void SetUp() override {
        pump.setInterval(std::chrono::microseconds(0));
        vv::test::makeDirs(root / "c/sub");
        vv::test::writeFile(root / "c/a.old", "aaaa");
        vv::test::writeFile(root / "c/sub/b.chk", "bb");
        vv::test::writeFile(root / "c/keep.txt", "keep");
        vv::test::loadReadyToScan(window, {root / "c"});
        window.show();
        // Under a bare X server (no window manager) the window is given the
        // focus by asking for it once it is on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        window.SkinButton1->Click();
        window.scanPage->SkinButton2->Click();
        live().rows()->flush();
        window.scanPage->SkinButton4->Click();  // Next: the "Result" page
        results().rows()->flush();
        QApplication::processEvents();
        ASSERT_TRUE(window.resultPage->ListView1->isVisible());
    }

    vv::results::FoundFilesView& live() { return *window.scanPage->ListView2; }
    vv::results::FoundFilesView& results() { return *window.resultPage->ListView1; }

    // The row the view shows `name` in, found through what it paints.
    static int shownRow(vv::results::FoundFilesView& view, int nameColumn, const QString& name) {
        for (int r = 0; r < view.model()->rowCount(); ++r)
            if (view.model()->index(r, nameColumn).data().toString() == name) return r;
        return -1;
    }
    static QAccessibleTableInterface* table(vv::results::FoundFilesView& view) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&view);
        return a ? a->tableInterface() : nullptr;
    }
    void click(vv::results::FoundFilesView& view, int row, int column, int x = -1) {
        const QRect cell = view.visualRect(view.model()->index(row, column));
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {},
                          QPoint(x < 0 ? cell.center().x() : cell.left() + x, cell.center().y()));
    }

    struct Pump : vv::platform::EventPump {
        void pumpOnce() override {}
    } pump;
    vv::test::TempDir app, root;
    vv::platform::ScriptedMessageBoxes boxes;
    vv::test::ScopedServices services{app.path(), &boxes, &pump};
    Form1 window;
};

TEST_F(ListAccess, BothListsAreTablesWithTheVisibleHeadersAndThePaintedTexts) {
    struct Case {
        const char* label;
        vv::results::FoundFilesView* view;
        std::vector<QString> headers;
        int nameColumn, sizeColumn, pathColumn;
        bool ticks;
    };
    const Case cases[] = {
        {"live list", &live(), {"File Name", "Size (b)", "Path"}, 0, 1, 2, false},
        {"results list", &results(), {"Size[b]", "File Name", "Path", "Listed because"}, 1, 0, 2, true},
    };
    const QString folder = QString::fromStdString(root / "c");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        vv::results::FoundFilesView& view = *c.view;
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&view);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->role(), QAccessible::Table);
        EXPECT_EQ(list->text(QAccessible::Name), "Junk files found");
        QAccessibleTableInterface* t = list->tableInterface();
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->rowCount(), 2);
        ASSERT_EQ(t->columnCount(), int(c.headers.size()));
        const int columns = t->columnCount();
        EXPECT_EQ(list->childCount(), 3 * columns);  // the header row and two rows
        for (int col = 0; col < columns; ++col) {
            EXPECT_EQ(t->columnDescription(col), c.headers[size_t(col)]);
            EXPECT_EQ(t->columnDescription(col), view.header()->model()->headerData(col, Qt::Horizontal).toString());
            QAccessibleInterface* header = list->child(col);
            ASSERT_NE(header, nullptr);
            EXPECT_EQ(header->role(), QAccessible::ColumnHeader);
            EXPECT_EQ(header->text(QAccessible::Name), c.headers[size_t(col)]);
            EXPECT_EQ(list->indexOfChild(header), col);
        }

        const int row = shownRow(view, c.nameColumn, "a.old");
        ASSERT_GE(row, 0);
        QAccessibleInterface* name = t->cellAt(row, c.nameColumn);
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->role(), QAccessible::Cell);
        EXPECT_EQ(name->text(QAccessible::Name), "a.old");
        EXPECT_EQ(t->cellAt(row, c.sizeColumn)->text(QAccessible::Name), "4");
        EXPECT_EQ(t->cellAt(row, c.pathColumn)->text(QAccessible::Name), folder);
        for (int col = 0; col < columns; ++col)
            EXPECT_EQ(t->cellAt(row, col)->text(QAccessible::Name), view.model()->index(row, col).data().toString())
                << "column " << col;
        EXPECT_EQ(t->cellAt(row, c.nameColumn), name) << "a cell asked for twice is one object";
        EXPECT_EQ(t->cellAt(2, 0), nullptr);
        EXPECT_EQ(t->cellAt(row, columns), nullptr);

        // The cell knows its place, its header and its table; the table's
        // child numbering finds it again.
        QAccessibleTableCellInterface* place = name->tableCellInterface();
        ASSERT_NE(place, nullptr);
        EXPECT_EQ(place->rowIndex(), row);
        EXPECT_EQ(place->columnIndex(), c.nameColumn);
        ASSERT_EQ(place->columnHeaderCells().size(), 1);
        EXPECT_EQ(place->columnHeaderCells().front()->text(QAccessible::Name), c.headers[size_t(c.nameColumn)]);
        EXPECT_EQ(place->table(), list);
        EXPECT_EQ(name->parent(), list);
        const int child = list->indexOfChild(name);
        EXPECT_EQ(child, (row + 1) * columns + c.nameColumn);
        EXPECT_EQ(list->child(child), name);
        EXPECT_EQ(list->childAt(name->rect().center().x(), name->rect().center().y()), view.isVisible() ? name : nullptr);

        QAccessibleInterface* first = t->cellAt(row, 0);
        EXPECT_EQ(first->state().checkable, c.ticks);
        EXPECT_FALSE(first->state().checked);
        for (int col = 1; col < columns; ++col) EXPECT_FALSE(t->cellAt(row, col)->state().checkable);
    }
}

TEST_F(ListAccess, TicksAndTheSelectionShowInTheCellsState) {
    vv::results::FoundFilesView& view = results();
    QAccessibleTableInterface* t = table(view);
    ASSERT_NE(t, nullptr);
    const int a = shownRow(view, 1, "a.old"), b = shownRow(view, 1, "b.chk");
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    QAccessibleInterface* tick = t->cellAt(a, 0);

    click(view, a, 0, 8);  // on the check box
    EXPECT_TRUE(view.rows()->isChecked(view.rowAt(view.model()->index(a, 0))));
    EXPECT_TRUE(tick->state().checked);
    EXPECT_FALSE(t->cellAt(b, 0)->state().checked);

    // A screen reader user can tick and untick through the cell's action.
    QAccessibleActionInterface* actions = tick->actionInterface();
    ASSERT_NE(actions, nullptr);
    ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    actions->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_FALSE(tick->state().checked);
    EXPECT_FALSE(view.rows()->isChecked(view.rowAt(view.model()->index(a, 0))));

    click(view, b, 2);
    EXPECT_TRUE(t->isRowSelected(b));
    EXPECT_FALSE(t->isRowSelected(a));
    EXPECT_EQ(t->selectedRows(), QList<int>{b});
    EXPECT_TRUE(t->cellAt(b, 2)->state().selected);
    EXPECT_FALSE(t->cellAt(a, 2)->state().selected);
    EXPECT_TRUE(t->cellAt(b, 2)->tableCellInterface()->isSelected());
    EXPECT_EQ(t->selectedCellCount(), 4);
    ASSERT_TRUE(view.hasFocus());
    EXPECT_TRUE(t->cellAt(b, view.currentIndex().column())->state().focused);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&view)->focusChild(),
              t->cellAt(b, view.currentIndex().column()));

    // Selecting through the table selects the row as a click does.
    ASSERT_TRUE(t->selectRow(a));
    EXPECT_EQ(t->selectedRows(), QList<int>{a});
    EXPECT_FALSE(t->selectColumn(1)) << "rows are selected whole";
}

TEST_F(ListAccess, ACellStaysWithItsFileWhenTheListIsSortedAndEndsWithIt) {
    vv::results::FoundFilesView& view = results();
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&view);
    QAccessibleTableInterface* t = table(view);
    ASSERT_NE(t, nullptr);
    const int before = shownRow(view, 1, "a.old");
    QAccessibleInterface* cell = t->cellAt(before, 1);
    ASSERT_NE(cell, nullptr);

    // Sort by name twice (descending) with real header clicks.
    for (int i = 0; i < 2; ++i) {
        QHeaderView* header = view.header();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(1) + 10, header->height() / 2));
    }
    ASSERT_TRUE(view.sorted());
    const int after = shownRow(view, 1, "a.old");
    ASSERT_NE(after, before) << "the sort must move the row for this check to mean anything";
    EXPECT_EQ(cell->text(QAccessible::Name), "a.old");
    EXPECT_EQ(cell->tableCellInterface()->rowIndex(), after);
    EXPECT_EQ(t->cellAt(after, 1), cell);
    EXPECT_EQ(list->indexOfChild(cell), (after + 1) * t->columnCount() + 1);

    // Once the row is gone, its cell no longer stands for anything (while
    // a screen reader listens, it is let go at once).
    const QAccessible::Id id = QAccessible::uniqueId(cell);
    vv::results::FoundFilesModel& rows = *view.rows();
    ASSERT_TRUE(rows.removeById(rows.id(view.rowAt(view.model()->index(after, 0)))));
    EXPECT_EQ(t->rowCount(), 1);
    if (QAccessibleInterface* gone = QAccessible::accessibleInterface(id)) {
        EXPECT_FALSE(gone->isValid());
        EXPECT_EQ(list->indexOfChild(gone), -1);
    }
    EXPECT_EQ(t->cellAt(0, 1)->text(QAccessible::Name), "b.chk");
}

// Assistive tools hear of changes only while one listens; on the offscreen
// platform nothing does. Accessibility.AtSpiTree (scripts/check-atspi.sh)
// runs this test for real under a private accessibility bus.
bool accessibilityListening() {
    // The offscreen platform has no bridge at all: no need to wait for one.
    if (QGuiApplication::platformName() == "offscreen") return false;
    QElapsedTimer waited;
    waited.start();
    while (!QAccessible::isActive() && waited.elapsed() < 10000) QTest::qWait(20);
    return QAccessible::isActive();
}

struct Heard {
    QAccessible::Event type;
    int child;
    bool checkedChanged;
};
std::vector<Heard>* g_heard = nullptr;

void hear(QAccessibleEvent* event) {
    if (!g_heard || !qobject_cast<vv::results::FoundFilesView*>(event->object()) || event->child() < 0) return;
    bool checked = false;
    if (event->type() == QAccessible::StateChanged)
        checked = static_cast<QAccessibleStateChangeEvent*>(event)->changedStates().checked;
    g_heard->push_back({event->type(), event->child(), checked});
}

TEST_F(ListAccess, TheCurrentCellTheSelectionAndTicksAreAnnounced) {
    if (!accessibilityListening())
        GTEST_SKIP() << "no accessibility bridge is active on this platform; Accessibility.AtSpiTree runs this test";
    std::vector<Heard> heard;
    g_heard = &heard;
    const QAccessible::UpdateHandler bridge = QAccessible::installUpdateHandler(hear);
    struct Restore {
        QAccessible::UpdateHandler bridge;
        ~Restore() {
            QAccessible::installUpdateHandler(bridge);
            g_heard = nullptr;
        }
    } restore{bridge};

    vv::results::FoundFilesView& view = results();
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&view);
    QAccessibleTableInterface* t = table(view);
    ASSERT_NE(t, nullptr);
    // The list follows the newest row: Tab enters it on the last row's first cell.
    view.setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(view.hasFocus());
    ASSERT_EQ(view.currentIndex(), view.model()->index(1, 0));
    heard.clear();

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    const int first = list->indexOfChild(t->cellAt(0, 0));
    ASSERT_EQ(first, t->columnCount());
    auto heardOf = [&](QAccessible::Event type) {
        std::vector<int> children;
        for (const Heard& h : heard)
            if (h.type == type) children.push_back(h.child);
        return children;
    };
    EXPECT_EQ(heardOf(QAccessible::Focus), std::vector<int>{first});
    EXPECT_EQ(heardOf(QAccessible::Selection), std::vector<int>{first});
    EXPECT_TRUE(list->child(first)->state().focused);

    heard.clear();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);  // ticks the row
    ASSERT_TRUE(view.rows()->isChecked(view.rowAt(view.model()->index(0, 0))));
    ASSERT_EQ(heardOf(QAccessible::StateChanged), std::vector<int>{first});
    EXPECT_TRUE(heard.back().checkedChanged);
    EXPECT_TRUE(list->child(first)->state().checked);

    // The cell of a row that leaves the list stands for nothing any more;
    // the others stay as they were. Emptying the list lets every cell go.
    QAccessibleInterface* leaving = t->cellAt(0, 1);
    QAccessibleInterface* staying = t->cellAt(1, 1);
    const QAccessible::Id leavingId = QAccessible::uniqueId(leaving), stayingId = QAccessible::uniqueId(staying);
    vv::results::FoundFilesModel& rows = *view.rows();
    ASSERT_TRUE(rows.removeById(rows.id(view.rowAt(view.model()->index(0, 0)))));
    if (QAccessibleInterface* gone = QAccessible::accessibleInterface(leavingId)) {
        EXPECT_FALSE(gone->isValid());
    }
    EXPECT_EQ(QAccessible::accessibleInterface(stayingId), staying);
    EXPECT_EQ(list->indexOfChild(staying), t->columnCount() + 1);
    EXPECT_EQ(t->cellAt(0, 1), staying);
    rows.clear();
    EXPECT_EQ(QAccessible::accessibleInterface(leavingId), nullptr);
    EXPECT_EQ(QAccessible::accessibleInterface(stayingId), nullptr);
}

// What a screen reader on the desktop gets: the tree read from outside the
// process over AT-SPI (tests/app/atspi_dump.py), as it answers from its event
// loop. Empty (with a failure) when the reader fails.
QJsonArray readTreeOverAtSpi() {
    QProcess reader;
    reader.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(VV_SOURCE_DIR "/tests/app/atspi_dump.py"),
                  QString::number(QCoreApplication::applicationPid())});
    const bool ended = QTest::qWaitFor([&] { return reader.state() == QProcess::NotRunning; }, 30000);
    if (!ended) {
        reader.kill();
        reader.waitForFinished();
    }
    const QByteArray errors = reader.readAllStandardError();
    EXPECT_TRUE(ended && reader.exitStatus() == QProcess::NormalExit && reader.exitCode() == 0)
        << "the AT-SPI reader failed: " << errors.toStdString();
    QJsonParseError parsed;
    const QJsonDocument tree = QJsonDocument::fromJson(reader.readAllStandardOutput(), &parsed);
    EXPECT_EQ(parsed.error, QJsonParseError::NoError) << parsed.errorString().toStdString();
    return tree.array();
}

// The AT-SPI role of the Qt roles our controls have.
QString atSpiRole(QAccessible::Role role) {
    switch (role) {
    case QAccessible::Button: return "push-button";
    case QAccessible::CheckBox: return "check-box";
    case QAccessible::RadioButton: return "radio-button";
    case QAccessible::ComboBox: return "combo-box";
    case QAccessible::SpinBox: return "spin-button";
    case QAccessible::Table: return "table";
    case QAccessible::Tree: return "tree";
    case QAccessible::PageTabList: return "page-tab-list";
    case QAccessible::Link: return "link";
    default: return {};
    }
}

// The tree read over AT-SPI, and a lookup in it.
struct AtSpiTree {
    QJsonArray nodes;
    QJsonObject find(const QString& role, const QString& name) const {
        for (const QJsonValue& n : nodes)
            if (n["role"].toString() == role && n["name"].toString() == name) return n.toObject();
        return {};
    }
    std::string dump() const { return QJsonDocument(nodes).toJson(QJsonDocument::Indented).toStdString(); }
};

// Reads the tree over AT-SPI and checks that each control of `regions` that
// Tab reaches is there with the name and the role the program gives it.
AtSpiTree readPageOverAtSpi(std::initializer_list<QWidget*> regions) {
    AtSpiTree tree{readTreeOverAtSpi()};
    std::vector<QWidget*> controls;
    for (QWidget* region : regions)
        for (QWidget* w : region->findChildren<QWidget*>())
            if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy())
                controls.push_back(w);
    EXPECT_GE(controls.size(), 6u);
    for (QWidget* w : controls) {
        QAccessibleInterface* own = QAccessible::queryAccessibleInterface(w);
        const QString role = atSpiRole(own->role());
        EXPECT_FALSE(role.isEmpty()) << describe(w) << " role " << own->role();
        EXPECT_FALSE(tree.find(role, own->text(QAccessible::Name)).isEmpty())
            << describe(w) << ": no " << role.toStdString() << " '" << own->text(QAccessible::Name).toStdString()
            << "' in the AT-SPI tree:\n" << tree.dump();
    }
    return tree;
}

TEST_F(ListAccess, AScreenReaderReadsTheResultPageOverAtSpi) {
    if (!accessibilityListening())
        GTEST_SKIP() << "no accessibility bridge is active on this platform; Accessibility.AtSpiTree runs this test";
    vv::results::FoundFilesView& view = results();
    const int a = shownRow(view, 1, "a.old");
    ASSERT_GE(a, 0);
    click(view, a, 0, 8);  // tick a.old
    ASSERT_TRUE(view.rows()->isChecked(view.rowAt(view.model()->index(a, 0))));

    const AtSpiTree tree = readPageOverAtSpi({window.SkinButton1->parentWidget(), window.resultPage});
    ASSERT_FALSE(tree.nodes.isEmpty());
    auto find = [&](const QString& role, const QString& name) { return tree.find(role, name); };
    auto dumpOnFailure = [&] { return tree.dump(); };
    EXPECT_FALSE(find("push-button", "Delete Selected Files").isEmpty()) << dumpOnFailure();

    // The results list: its headers, its rows, what a cell says, the tick.
    const QJsonObject list = find("table", "Junk files found");
    ASSERT_FALSE(list.isEmpty()) << dumpOnFailure();
    const QJsonObject table = list["table"].toObject();
    EXPECT_EQ(table["rows"].toInt(), 2);
    ASSERT_EQ(table["columns"].toInt(), 4);
    const char* headers[] = {"Size[b]", "File Name", "Path", "Listed because"};
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(table["descriptions"][c].toString(), headers[c]);
        EXPECT_EQ(table["headers"][c]["name"].toString(), headers[c]);
    }
    const QJsonArray cells = table["cells"][a].toArray();
    ASSERT_EQ(cells.size(), 4);
    EXPECT_EQ(cells[1]["role"].toString(), "table-cell");
    EXPECT_EQ(cells[1]["name"].toString(), "a.old");
    EXPECT_EQ(cells[0]["name"].toString(), "4");
    // The tick: "checked" when ticked, and a toggle action on the cell (the
    // bridge of Qt 6.4 passes no "checkable" state on).
    EXPECT_TRUE(cells[0]["states"].toArray().contains("checked")) << dumpOnFailure();
    EXPECT_TRUE(cells[0]["actions"].toArray().contains(QAccessibleActionInterface::toggleAction())) << dumpOnFailure();
    EXPECT_FALSE(cells[1]["actions"].toArray().contains(QAccessibleActionInterface::toggleAction()));
    EXPECT_FALSE(table["cells"][1 - a][0]["states"].toArray().contains("checked"));
    EXPECT_TRUE(table["cells"][1 - a][0]["actions"].toArray().contains(QAccessibleActionInterface::toggleAction()));
}

TEST_F(ListAccess, AScreenReaderReadsTheAboutPagesLinksOverAtSpi) {
    if (!accessibilityListening())
        GTEST_SKIP() << "no accessibility bridge is active on this platform; Accessibility.AtSpiTree runs this test";
    window.ShowPage(5);
    const AtSpiTree tree = readPageOverAtSpi({window.SkinButton1->parentWidget(), window.aboutPage});
    ASSERT_FALSE(tree.nodes.isEmpty());
    for (const QString& name : {QStringLiteral("Scan choices"), QString::fromLatin1(vv::app::build::kProductWebPage),
                                QString::fromLatin1(vv::app::build::kLegalNotice)}) {
        const QJsonObject link = tree.find("link", name);
        ASSERT_FALSE(link.isEmpty()) << name.toStdString() << "\n" << tree.dump();
        EXPECT_TRUE(link["states"].toArray().contains("focusable")) << name.toStdString();
    }
    EXPECT_FALSE(tree.find("push-button", "Ok").isEmpty()) << tree.dump();
}

}  // namespace

#include "access_test.moc"
