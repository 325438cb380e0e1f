// The "Settings" page: tab 3 of SSTab1, the options tab control SSTab2 and
// "Back". It owns the catalogue options (type list, user lists, filters),
// which the scan controller reads through catalogue().
#pragma once

#include "catalogue/catalogue_options.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QWidget>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QTabWidget;

namespace vv::controls {
class SkinButton;
}

namespace vv::catalogue::gui {
class OtherOptionsTab;
class TypeListView;
class UserListTab;
}  // namespace vv::catalogue::gui

namespace vv::app {

class SettingsPage : public QWidget {
    Q_OBJECT
public:
    explicit SettingsPage(QWidget* parent);

    catalogue::CatalogueOptions& catalogue() { return catalogue_; }
    const catalogue::CatalogueOptions& catalogue() const { return catalogue_; }

    QTabWidget* SSTab2 = nullptr;
    controls::SkinButton* SkinButton14 = nullptr;  // "Back"

    // Tab 0 "File Type".
    QLabel* Label49 = nullptr;  // "Check which file types to scan for............."
    catalogue::gui::TypeListView* lstvew = nullptr;
    controls::SkinButton* SkinButton28 = nullptr;  // "All": select every row
    controls::SkinButton* SkinButton29 = nullptr;  // "All": clear every row

    // Tab 1 "Custom Types".
    catalogue::gui::UserListTab* customTypesTab = nullptr;
    QLabel* Label47 = nullptr;
    QLineEdit* Text1 = nullptr;
    controls::SkinButton* SkinButton26 = nullptr;  // add
    controls::SkinButton* SkinButton27 = nullptr;  // remove
    QListWidget* lc = nullptr;

    // Tab 2 "Exceptions ".
    catalogue::gui::UserListTab* exceptionsTab = nullptr;
    QLabel* Label48 = nullptr;
    QLineEdit* Text2 = nullptr;
    controls::SkinButton* SkinButton34 = nullptr;  // add
    controls::SkinButton* SkinButton35 = nullptr;  // remove
    QListWidget* List2 = nullptr;

    // Tab 3 "Other Options": the deleting options (read by the removal) and
    // the hidden drive-type boxes (set and read by the scan controller).
    catalogue::gui::OtherOptionsTab* otherOptionsTab = nullptr;
    QGroupBox* Frame2 = nullptr;
    QCheckBox* Check15 = nullptr;
    QRadioButton* XPOption1 = nullptr;
    QRadioButton* XPOption2 = nullptr;
    QCheckBox* Check3 = nullptr;
    QCheckBox* Check4 = nullptr;
    QCheckBox* Check5 = nullptr;
    QCheckBox* Check6 = nullptr;
    QCheckBox* Check7 = nullptr;
    QCheckBox* Check8 = nullptr;
    QCheckBox* Check13 = nullptr;

    // Tab 4 "LANGUAGE ".
    controls::SkinButton* SkinButton22 = nullptr;  // "Change language"

private:
    void buildFileTypeTab(QWidget* tab);
    void buildUserListTabs();
    void buildOtherOptionsTab();
    void showUserLists();

    // The views refer to it for the page's whole life; they never call it
    // while the page is being torn down.
    catalogue::CatalogueOptions catalogue_;
};

}  // namespace vv::app
