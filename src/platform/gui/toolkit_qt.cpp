#include "platform/gui/toolkit_qt.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QUrl>

namespace vv::platform {

void QtEventPump::pumpOnce() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void QtEventPump::waitAndPump() {
    // Waits up to 20 ms for something to arrive instead of spinning a core.
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
}

MsgResult QtMessageBoxes::show(const MessageRequest& request) {
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(QString::fromUtf8(request.title.c_str()));
    // The texts carry file names and translations; a name such as
    // "<b>x</b>.old" must read as it is, not as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(QString::fromUtf8(request.text.c_str()));
    switch (request.icon) {
    case MsgIcon::Critical: box.setIcon(QMessageBox::Critical); break;
    case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
    case MsgIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MsgIcon::None: break;
    }
    switch (request.buttons) {
    case MsgButtons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case MsgButtons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case MsgButtons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case MsgButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    case MsgButtons::RetryCancel: box.setStandardButtons(QMessageBox::Retry | QMessageBox::Cancel); break;
    }
    switch (box.exec()) {
    case QMessageBox::Ok: return MsgResult::Ok;
    case QMessageBox::Yes: return MsgResult::Yes;
    case QMessageBox::No: return MsgResult::No;
    case QMessageBox::Retry: return MsgResult::Retry;
    default: return MsgResult::Cancel;
    }
}

std::optional<std::string> localPathBytes(const QUrl& url) {
    if (!url.isValid() || !url.isLocalFile()) return std::nullopt;
    // The encoded form keeps every byte of the path as it came (a name that
    // is not UTF-8 stays %XX); the decoded QString form would not.
    QByteArray bytes = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    if (bytes.isEmpty()) return std::nullopt;
    return bytes.toStdString();
}

std::optional<std::string> QtFolderPicker::pickFolder(const std::string& title) {
    // Asked for a URL rather than a path: a desktop's own folder dialog hands
    // the folder over as a file URL, which carries its bytes exactly.
    const QUrl url = QFileDialog::getExistingDirectoryUrl(QApplication::activeWindow(), QString::fromUtf8(title.c_str()),
                                                          QUrl(), QFileDialog::ShowDirsOnly,
                                                          QStringList{QStringLiteral("file")});
    if (url.isEmpty()) return std::nullopt;
    return localPathBytes(url);
}

std::optional<std::string> QtFolderPicker::pickSaveFile(const std::string& title, const std::string& suggested,
                                                        const std::string& filter) {
    QString file = QFileDialog::getSaveFileName(QApplication::activeWindow(), QString::fromUtf8(title.c_str()),
                                                QFile::decodeName(QByteArray::fromStdString(suggested)),
                                                QString::fromUtf8(filter.c_str()));
    if (file.isEmpty()) return std::nullopt;
    return QFile::encodeName(file).toStdString();
}

void installQtToolkit() {
    static QtEventPump pump;
    static QtMessageBoxes boxes;
    static QtFolderPicker picker;
    setEventPump(&pump);
    setMessageBoxService(&boxes);
    setFolderPicker(&picker);
}

}  // namespace vv::platform
