/*
 * Builds the tabbed settings page and ties its controls to the options held in catalogue_. Button
 * clicks go to the type list or the user lists, not to the widgets that show them; a change to the
 * user lists comes back through listsChanged, and showUserLists then refills both tabs. The tabs
 * must exist before the build methods run, since these copy widget pointers out of them or place
 * controls on them.
 */
#include "app/gui/settings_page.h"

#include "controls/gui/ui_helpers.h"
#include "catalogue/gui/list_symbols.h"
#include "catalogue/gui/other_options_tab.h"
#include "catalogue/gui/type_list_view.h"
#include "catalogue/gui/user_list_tab.h"
#include "controls/gui/skin_button.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>

namespace vv::app {

namespace ui = controls::ui;

namespace {

// Tabs count from 0 in the order of the addTab calls: File Type is 0, Custom Types 1, Exceptions
// 2, Other Options 3, LANGUAGE 4. A tab added before LANGUAGE must raise this number, or the
// language button lands on another page.
constexpr int kLanguageTab = 4;

// The "All" buttons share one caption; a mark in front tells them apart.
controls::SkinButton* allButton(QWidget* parent, const QImage& mark, int x, int y) {
    auto* b = ui::skinButton(parent, 3, QStringLiteral("All"), x, y, 97, 25);
    b->setMaskColor(catalogue::gui::kSymbolMask);
    b->setUseMaskColor(true);
    b->setPictureNormal(mark);
    return b;
}

}  // namespace

SettingsPage::SettingsPage(QWidget* parent) : QWidget(parent) {
    ui::whiteBackground(this);
    SSTab2 = new QTabWidget(this);
    SSTab2->setGeometry(8, 16, 489, 384);

    // Has no parent yet: addTab hands the page to the tab control, which then owns it.
    auto* fileTypes = new QWidget;
    ui::whiteBackground(fileTypes);
    SSTab2->addTab(fileTypes, QStringLiteral("File Type"));
    customTypesTab = new catalogue::gui::UserListTab(QStringLiteral("Custom File Type (User Files) for ex.  *.tmp"));
    SSTab2->addTab(customTypesTab, QStringLiteral("Custom Types"));
    exceptionsTab = new catalogue::gui::UserListTab(QStringLiteral("Exceptions (Files & Folders)"));
    SSTab2->addTab(exceptionsTab, QStringLiteral("Exceptions "));
    otherOptionsTab = new catalogue::gui::OtherOptionsTab;
    SSTab2->addTab(otherOptionsTab, QStringLiteral("Other Options"));
    auto* language = new QWidget;
    ui::whiteBackground(language);
    SSTab2->addTab(language, QStringLiteral("LANGUAGE "));

    buildFileTypeTab(fileTypes);
    buildUserListTabs();
    buildOtherOptionsTab();
    SkinButton22 = ui::skinButton(SSTab2->widget(kLanguageTab), 2, QStringLiteral("Change language"), 16, 24, 153, 29);
    SkinButton14 = ui::skinButton(this, 3, QStringLiteral("Back"), 400, 416, 97, 29);
}

void SettingsPage::buildFileTypeTab(QWidget* tab) {
    Label49 = ui::label(tab, QStringLiteral("Check which file types to scan for............."), 8, 8, 465, 17,
                        QColor(0, 70, 213), true);
    Label49->setAlignment(Qt::AlignCenter);
    // The type list belongs to a member of the page and is destroyed before QWidget's destructor
    // deletes this child, so the view must not touch it in its own destructor.
    lstvew = new catalogue::gui::TypeListView(catalogue_.typeList(), tab);
    lstvew->setAccessibleName(QStringLiteral("File types"));
    lstvew->setGeometry(16, 32, 449, 282);
    lstvew->setFont(ui::tahoma(8));
    SkinButton28 = allButton(tab, catalogue::gui::checkedSymbol(), 16, 322);
    SkinButton29 = allButton(tab, catalogue::gui::clearedSymbol(), 368, 322);
    SkinButton28->setAccessibleName(QStringLiteral("Tick all"));
    SkinButton29->setAccessibleName(QStringLiteral("Untick all"));
    connect(SkinButton28, &controls::SkinButton::Click, this, [this] { catalogue_.typeList().selectAll(); });
    connect(SkinButton29, &controls::SkinButton::Click, this, [this] { catalogue_.typeList().selectNone(); });
}

void SettingsPage::buildUserListTabs() {
    Label47 = customTypesTab->heading;
    Text1 = customTypesTab->entryBox;
    SkinButton26 = customTypesTab->addButton;
    SkinButton27 = customTypesTab->removeButton;
    lc = customTypesTab->list;
    Label48 = exceptionsTab->heading;
    Text2 = exceptionsTab->entryBox;
    SkinButton34 = exceptionsTab->addButton;
    SkinButton35 = exceptionsTab->removeButton;
    List2 = exceptionsTab->list;

    auto& lists = catalogue_.userLists();
    lists.listsChanged = [this] { showUserLists(); };
    // Capturing the local reference by reference works after this method returns: it binds to the
    // object behind catalogue_, not to the local name.
    connect(SkinButton26, &controls::SkinButton::Click, this, [this, &lists] {
        // A refused entry stays in the box for the user to correct; Text1 is cleared only when the
        // add reports success.
        if (lists.addCustomType(customTypesTab->typedText())) Text1->clear();
    });
    connect(SkinButton27, &controls::SkinButton::Click, this,
            [this, &lists] { lists.removeCustomType(customTypesTab->selectedIndex()); });
    connect(SkinButton34, &controls::SkinButton::Click, this, [this, &lists] {
        if (lists.addException(exceptionsTab->typedText())) Text2->clear();
    });
    connect(SkinButton35, &controls::SkinButton::Click, this,
            [this, &lists] { lists.removeException(exceptionsTab->selectedIndex()); });
}

// Copies pointers only and connects nothing; the page and the tab name the same widgets.
void SettingsPage::buildOtherOptionsTab() {
    auto* t = otherOptionsTab;
    Frame2 = t->Frame2;
    Check15 = t->Check15;
    XPOption1 = t->XPOption1;
    XPOption2 = t->XPOption2;
    Check3 = t->Check3;
    Check4 = t->Check4;
    Check5 = t->Check5;
    Check6 = t->Check6;
    Check7 = t->Check7;
    Check8 = t->Check8;
    Check13 = t->Check13;
}

// Runs only through listsChanged, so the tabs stay as they were built until the lists first report
// a change.
void SettingsPage::showUserLists() {
    customTypesTab->showEntries(catalogue_.userLists().lc());
    exceptionsTab->showEntries(catalogue_.userLists().List2());
}

}  // namespace vv::app
