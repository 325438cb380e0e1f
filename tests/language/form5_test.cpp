// The chooser window on the offscreen platform: its controls, a click on a
// file applying it, the save button from a modal display, the load.
#include "language/gui/form5.h"

#include "platform/settings.h"
#include "language_test_support.h"
#include "platform/files.h"
#include "platform/toolkit.h"
#include "support/scoped_services.h"
#include "support/test_env.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace vv::language;
using vv::language::test::bannerLine;
using vv::test::TempDir;

namespace {

// The chooser is the only window a language reaches here.
class ChooserOnly final : public LanguageTargets {
public:
    // Null for the other windows, so applying a language here can reach no captions but the
    // chooser's.
    CaptionSink* window(Window w) override { return w == Window::Form5 ? form5 : nullptr; }
    Form5* form5 = nullptr;
};

// Each test gets its own folder, message boxes, language module and chooser. Message boxes are
// recorded instead of shown, and the splash is replaced by a counter, so a test can follow a click
// through to its effects.
class Form5Window : public ::testing::Test {
protected:
    void SetUp() override {
        boxes.fallback = vv::platform::MsgResult::Ok;
        vv::test::makeDirs(app / "Lang");
        targets.form5 = &form5;
        module.setTargets(&targets);
        // Notes whether the chooser is visible at the very moment of the call, since by the end of
        // a test the order of hiding and splash could no longer be told.
        form5.splashRequested = [this] {
            ++splashes;
            chooserVisibleAtSplash = form5.isVisible();
        };
    }
    void lang(const std::string& name, const std::string& bytes) { vv::test::writeFile(app / ("Lang/" + name), bytes); }
    // visualItemRect answers in viewport coordinates, so the click goes to the viewport and not to
    // the list widget around it.
    void clickRow(int row) {
        QRect rect = form5.File1->visualItemRect(form5.File1->item(row));
        QTest::mouseClick(form5.File1->viewport(), Qt::LeftButton, {}, rect.center());
    }
    std::vector<std::string> messages() const {
        std::vector<std::string> texts;
        for (const auto& m : boxes.shown) texts.push_back(m.text);
        return texts;
    }

    // The order of these members matters: the services take the folder's path and the boxes, and
    // the form takes the module, so each has to be built before its user. Destruction runs the
    // other way round.
    TempDir app;
    vv::platform::ScriptedMessageBoxes boxes;
    vv::test::ScopedServices services{app.path(), &boxes};
    LanguageModule module;
    ChooserOnly targets;
    Form5 form5{module};
    int splashes = 0;
    bool chooserVisibleAtSplash = false;
};

TEST_F(Form5Window, CarriesItsDesignTexts) {
    EXPECT_EQ(form5.windowTitle(), "Please Select Your language.");
    EXPECT_EQ(form5.Label1->text(), "Please Select Your language.");
    EXPECT_EQ(form5.Label2->text(), "BY");
    EXPECT_EQ(form5.Command1->text(), "&Save this  language as sefualt language.");
    EXPECT_EQ(form5.size(), QSize(374, 224));
    EXPECT_FALSE(form5.windowFlags() & Qt::WindowMaximizeButtonHint);
}

TEST_F(Form5Window, ClickingAFileAppliesItAtOnce) {
    // After the banner, a line is a number, a blank and a text: 997 is the button, 998 the prompt
    // and 999 the credit. In the texts "_" becomes a line break and "&&" a single "&", while the
    // "&" of "&Speichern" stays as the shortcut mark.
    lang("a.lng", bannerLine() + "\r\n997 &Speichern\r\n998 W\xc3\xa4hlen Sie_Ihre Sprache\r\n999 von Max && Co\r\n");
    // The first line decides: without the banner the whole file is refused, so its 998 line has no
    // effect.
    lang("b.lng", "000 not the banner\r\n998 never applied\r\n");
    form5.chooser().refreshList();
    form5.show();
    ASSERT_EQ(form5.File1->count(), 2);
    EXPECT_EQ(form5.File1->item(0)->text(), "a.lng");

    clickRow(0);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(form5.Label1->text(), QString::fromUtf8("W\xc3\xa4hlen Sie\nIhre Sprache"));
    EXPECT_EQ(form5.Label2->text(), "von Max & Co");
    EXPECT_EQ(form5.Command1->text(), "&Speichern");
    EXPECT_EQ(form5.chooser().selectedFile(), "a.lng");

    clickRow(1);  // a bad file: reported, captions kept, the chooser stays open
    EXPECT_EQ(messages(), std::vector<std::string>{kFailedLoadingMessage});
    EXPECT_EQ(form5.Command1->text(), "&Speichern");
    // The selection follows the click even when the load fails, so the selected file and the
    // captions on show can belong to different files.
    EXPECT_EQ(form5.chooser().selectedFile(), "b.lng");
    EXPECT_TRUE(form5.isVisible());
    EXPECT_EQ(splashes, 0);
}

// Opened modally as the main window opens it: the list takes the focus but
// nothing is selected or loaded until the user clicks; a click on the file
// already selected loads it again (a file fixed meanwhile is tried anew);
// the arrow keys pick a file as a click does.
TEST_F(Form5Window, OpeningLoadsNothingAndEveryClickLoads) {
    lang("a.lng", bannerLine() + "\r\n999 Eins\r\n");
    lang("b.lng", "000 a broken banner\r\n");
    form5.chooser().refreshList();
    QWidget* focusAtOpen = nullptr;
    QString creditAtOpen;
    std::vector<QString> credits;
    // showModal blocks, so the steps are queued beforehand and run inside its event loop. They
    // have to end by closing the form, or showModal would not return.
    QTimer::singleShot(0, [&] {
        // focusWidget is null until a window of the program is active, so the focus is read after
        // this wait.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form5));
        focusAtOpen = QApplication::focusWidget();
        creditAtOpen = form5.Label2->text();
        clickRow(1);  // broken: reported
        // Rewrites the file behind the selected row. The row does not change on the next click, so
        // a load tied to selection changes alone would miss it.
        lang("b.lng", bannerLine() + "\r\n999 Zwei\r\n");
        clickRow(1);  // the same row, now fixed
        credits.push_back(form5.Label2->text());
        // Moves from row 1 to row 0, so a.lng is loaded and the credit becomes "Eins".
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        credits.push_back(form5.Label2->text());
        form5.close();
    });
    form5.showModal();
    EXPECT_EQ(focusAtOpen, form5.File1);
    EXPECT_EQ(creditAtOpen, "BY") << "opening applied nothing";
    EXPECT_EQ(messages(), std::vector<std::string>{kFailedLoadingMessage});
    EXPECT_EQ(credits, (std::vector<QString>{"Zwei", "Eins"}));
    EXPECT_EQ(form5.chooser().selectedFile(), "a.lng");
    // The fallback comes back, which shows that no default was stored: picking a file applies it
    // but does not save it.
    EXPECT_EQ(vv::settings::read(vv::settings::DefaultLanguage, "untouched"), "untouched");
}

TEST_F(Form5Window, SaveEndsTheModalDisplayAndShowsTheSplash) {
    lang("a.lng", bannerLine() + "\r\n998 Eins\r\n");
    lang("b.lng", bannerLine() + "\r\n998 Zwei\r\n");
    // A different default is stored first, so reading b.lng afterwards proves that the button
    // replaced it.
    vv::settings::write(vv::settings::DefaultLanguage, "a.lng");
    form5.chooser().refreshList();
    QTimer::singleShot(0, [&] {
        clickRow(1);
        QTest::mouseClick(form5.Command1, Qt::LeftButton);
    });
    form5.showModal();
    EXPECT_FALSE(form5.isVisible());
    EXPECT_EQ(splashes, 1);
    EXPECT_FALSE(chooserVisibleAtSplash);  // hidden first, then the splash
    EXPECT_EQ(vv::settings::read(vv::settings::DefaultLanguage), "b.lng");
    EXPECT_EQ(form5.Label1->text(), "Zwei");
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(Form5Window, SaveWithNothingSelectedStoresAnEmptyDefault) {
    lang("a.lng", bannerLine() + "\r\n");
    vv::settings::write(vv::settings::DefaultLanguage, "a.lng");
    form5.chooser().refreshList();
    // Nothing is clicked in the list beforehand, so the save works with an empty file name.
    QTimer::singleShot(0, [&] { QTest::mouseClick(form5.Command1, Qt::LeftButton); });
    form5.showModal();
    // The failed load is reported, yet the save still goes through and the splash follows.
    EXPECT_EQ(messages(), std::vector<std::string>{kFailedLoadingMessage});
    EXPECT_EQ(splashes, 1);
    // The fallback "absent" tells a stored empty text from a missing entry: the old a.lng was
    // overwritten, not removed.
    EXPECT_EQ(vv::settings::read(vv::settings::DefaultLanguage, "absent"), "");
}

TEST_F(Form5Window, TheCloseBoxHidesAndKeepsTheSelection) {
    lang("a.lng", bannerLine() + "\r\n");
    lang("b.lng", bannerLine() + "\r\n");
    form5.chooser().refreshList();
    QTimer::singleShot(0, [&] {
        clickRow(1);
        form5.close();
    });
    form5.showModal();
    EXPECT_FALSE(form5.isVisible());
    EXPECT_EQ(splashes, 0);
    // Closing only hides the form, so the list keeps its row and the chooser its file.
    EXPECT_EQ(form5.File1->currentRow(), 1);
    EXPECT_EQ(form5.chooser().selectedFile(), "b.lng");
}

TEST_F(Form5Window, LoadAppliesTheDefaultAndHandsOverWithoutShowing) {
    lang("a.lng", bannerLine() + "\r\n999 Credits\r\n");
    vv::settings::write(vv::settings::DefaultLanguage, "a.lng");
    // Called without refreshList before it, so the one row counted below shows that the load fills
    // the list itself.
    form5.Form_Load();
    EXPECT_EQ(form5.Label2->text(), "Credits");
    EXPECT_EQ(splashes, 1);
    EXPECT_FALSE(form5.isVisible());
    EXPECT_EQ(form5.File1->count(), 1);
    // The default is applied by its stored name and not by picking a row, so the list stays
    // without a current one.
    EXPECT_EQ(form5.File1->currentRow(), -1);
}

}  // namespace
