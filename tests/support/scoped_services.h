// Installs the services a test drives the program through (application
// folder, message boxes, event pump) and puts the defaults back when it goes
// out of scope. Declare it after the services it installs and before the
// windows that use them, so that it outlives those windows.
#pragma once

#include "platform/files.h"
#include "platform/toolkit.h"

#include <string>

namespace vv::test {

class ScopedServices {
public:
    // An empty folder, or a null service, leaves that one as it is.
    explicit ScopedServices(const std::string& applicationFolder, platform::MessageBoxService* boxes = nullptr,
                            platform::EventPump* pump = nullptr)
        : folder_(!applicationFolder.empty()), boxes_(boxes != nullptr), pump_(pump != nullptr) {
        if (folder_) platform::setApplicationFolder(applicationFolder);
        if (boxes_) platform::setMessageBoxService(boxes);
        if (pump_) platform::setEventPump(pump);
    }
    ~ScopedServices() {
        if (pump_) platform::setEventPump(nullptr);
        if (boxes_) platform::setMessageBoxService(nullptr);
        if (folder_) platform::setApplicationFolder({});
    }
    ScopedServices(const ScopedServices&) = delete;
    ScopedServices& operator=(const ScopedServices&) = delete;

private:
    bool folder_, boxes_, pump_;
};

}  // namespace vv::test
