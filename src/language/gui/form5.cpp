#include "language/gui/form5.h"

#include "controls/gui/skin_button.h"

#include <QKeyEvent>
#include <QFile>
#include <QGuiApplication>
#include <QHideEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>

namespace vv::language {

namespace {

QString captionOf(const CaptionTarget& target) {
    return QString::fromUtf8(target.designText.data(), qsizetype(target.designText.size()));
}

const CaptionTarget& form5Target(std::string_view control) {
    for (const CaptionTarget& target : kCaptionTargets)
        if (target.window == Window::Form5 && target.control == control) return target;
    return kCaptionTargets.back();
}

// The file list, telling which row the user reached with the keys.
class FileList : public QListWidget {
public:
    using QListWidget::QListWidget;
    std::function<void(int)> rowReachedByKey;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        const int before = currentRow();
        QListWidget::keyPressEvent(event);
        if (currentRow() != before && currentRow() >= 0 && rowReachedByKey) rowReachedByKey(currentRow());
    }
};

}  // namespace

Form5::Form5(LanguageModule& module, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      chooser_(*this, module) {
    setWindowTitle(QStringLiteral("Please Select Your language."));
    setFixedSize(374, 224);

    Label1 = new QLabel(controls::stripMnemonic(captionOf(form5Target("Label1"))), this);
    Label1->setGeometry(12, 10, 350, 18);
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    Label2 = new QLabel(controls::stripMnemonic(captionOf(form5Target("Label2"))), this);
    Label2->setGeometry(12, 30, 350, 18);
    // Translations are text, never markup.
    for (QLabel* label : {Label1, Label2}) label->setTextFormat(Qt::PlainText);

    auto* list = new FileList(this);
    list->rowReachedByKey = [this](int row) { onRowPicked(row); };
    File1 = list;
    File1->setGeometry(12, 52, 350, 122);
    File1->setSelectionMode(QAbstractItemView::SingleSelection);

    Command1 = new QPushButton(captionOf(form5Target("Command1")), this);
    Command1->setGeometry(12, 184, 350, 28);
    Command1->setAutoDefault(false);

    Label1->setObjectName(QStringLiteral("Label1"));
    Label2->setObjectName(QStringLiteral("Label2"));
    File1->setObjectName(QStringLiteral("File1"));
    Command1->setObjectName(QStringLiteral("Command1"));

    // A file is applied when the user picks it: every mouse click on a row
    // (the row already selected too, so a file fixed meanwhile can be
    // tried again) and every row reached with the keys. The list making a
    // row current on its own, as it does when it takes the focus, applies
    // nothing.
    connect(File1, &QListWidget::clicked, this, [this](const QModelIndex& index) { onRowPicked(index.row()); });
    connect(Command1, &QPushButton::clicked, this, [this] { chooser_.Command1_Click(); });

    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

Form5::~Form5() = default;

void Form5::Form_Load() { chooser_.Form_Load(); }

void Form5::showModal() {
    setModal(true);
    exec();
}

void Form5::showSplash() {
    if (splashRequested) splashRequested();
}

// Hiding ends exec() when the main window opened the chooser modally.
void Form5::hideChooser() { hide(); }

void Form5::offerChoiceAtStart() {
    startWaitsForChoice_ = true;
    show();
    raise();
    activateWindow();
}

void Form5::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    // However the chooser goes away (save, close box, Esc), the start goes on.
    if (startWaitsForChoice_ && !isVisible()) {
        startWaitsForChoice_ = false;
        showSplash();
    }
}

void Form5::listChanged() {
    syncingList_ = true;
    if (File1->count() != int(chooser_.files().size())) {
        File1->clear();
        for (const std::string& name : chooser_.files()) File1->addItem(QFile::decodeName(QByteArray::fromStdString(name)));
    } else {
        for (int i = 0; i < File1->count(); ++i)
            File1->item(i)->setText(QFile::decodeName(QByteArray::fromStdString(chooser_.files()[std::size_t(i)])));
    }
    File1->setCurrentRow(chooser_.selectedIndex());
    if (chooser_.selectedIndex() < 0) File1->clearSelection();
    syncingList_ = false;
}

void Form5::onRowPicked(int row) {
    if (syncingList_ || row < 0) return;
    chooser_.File1_Click(row);
}



void Form5::setText(const CaptionTarget& target, const std::string& text) {
    const QString value = QString::fromStdString(displayText(text));
    if (target.control == "Label1") Label1->setText(controls::stripMnemonic(value));
    else if (target.control == "Label2") Label2->setText(controls::stripMnemonic(value));
    else if (target.control == "Command1") Command1->setText(value);
}

}  // namespace vv::language
