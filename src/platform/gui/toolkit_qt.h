// The Qt implementations of the toolkit services.
#pragma once

#include "platform/toolkit.h"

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
