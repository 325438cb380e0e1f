#include "results/shell_open.h"

#include "language/added_messages.h"
#include "platform/shell.h"
#include "platform/toolkit.h"

#include <QByteArray>
#include <QFile>

namespace vv::results {

namespace {

// A path as the user reads it; the bytes of a name that is not UTF-8 are
// decoded the way the lists show them.
std::string shown(const std::string& pathOrUrl) {
    return QFile::decodeName(QByteArray::fromStdString(pathOrUrl)).toStdString();
}

}  // namespace

bool openForUser(const std::string& pathOrUrl) {
    if (platform::openDocument(pathOrUrl)) return true;
    platform::messageBox(language::fillIn(language::textOf(language::kCannotOpenText), shown(pathOrUrl)),
                         platform::MsgIcon::Exclamation, platform::MsgButtons::Ok);
    return false;
}

bool startForUser(const std::string& program, const std::string& parameter) {
    if (platform::startProgram(program, parameter)) return true;
    platform::messageBox(language::fillIn(language::textOf(language::kCannotStartText), shown(program)),
                         platform::MsgIcon::Exclamation, platform::MsgButtons::Ok);
    return false;
}

}  // namespace vv::results
