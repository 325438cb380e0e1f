// Keyboard and screen reader: on every page Tab reaches each control in
// reading order and never a covered one, the focused control shows it, and
// each control has a name and a role (read through Qt's accessibility
// interfaces, as a screen reader's bridge reads them).
#include "app/gui/drive_list_page.h"
#include "app/gui/form1.h"
#include "app/gui/result_page.h"
#include "app/gui/scan_page.h"
#include "app/gui/settings_page.h"
#include "app/gui/status_page.h"
#include "app/gui/welcome_page.h"
#include "app/gui/working_pages.h"
#include "controls/gui/skin_button.h"
#include "platform/files.h"
#include "results/gui/found_files_view.h"
#include "support/test_env.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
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
        // The result lists draw their own rows and have no table interface
        // of their own yet: only their names are checked (an open item).
        if (qobject_cast<vv::results::FoundFilesView*>(w)) continue;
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

}  // namespace
