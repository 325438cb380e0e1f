// The Qt implementations of the toolkit services.
#pragma once

#include "platform/toolkit.h"

class QUrl;
class QWidget;

namespace vv::platform {

class QtEventPump final : public EventPump {
public:
    void pumpOnce() override;
    void waitAndPump() override;
};

class QtMessageBoxes final : public MessageBoxService {
public:
    MsgResult show(const MessageRequest& request) override;
};

// The bytes of the local path a file URL names, percent-encoded bytes that
// are not UTF-8 included; nullopt for anything but a local file URL.
std::optional<std::string> localPathBytes(const QUrl& url);

// Qt's own folder dialog (used where the desktop offers none) lists names
// through QString and cannot enter a folder whose name is not UTF-8; a
// desktop dialog can, and its URL brings the bytes.
class QtFolderPicker final : public FolderPicker {
public:
    std::optional<std::string> pickFolder(const std::string& title) override;
    std::optional<std::string> pickSaveFile(const std::string& title, const std::string& suggested,
                                            const std::string& filter) override;
};

// Installs the Qt services for the life of the program (call after the
// QApplication exists).
void installQtToolkit();

}  // namespace vv::platform
