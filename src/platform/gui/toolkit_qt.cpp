#include "platform/gui/toolkit_qt.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>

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

std::optional<std::string> QtFolderPicker::pickFolder(const std::string& title) {
    QString dir = QFileDialog::getExistingDirectory(QApplication::activeWindow(),
                                                    QString::fromUtf8(title.c_str()));
    if (dir.isEmpty()) return std::nullopt;
    // The dialog speaks QString; encodeName gives back the file system's bytes.
    return QFile::encodeName(dir).toStdString();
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
