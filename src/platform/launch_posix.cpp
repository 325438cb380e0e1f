// Opening documents and starting programs on Linux, through Qt: the desktop
// services and detached processes.
#include "platform/shell.h"

#include <QDesktopServices>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace vv::platform {

// Qt's opener first (the program's own URL handlers, a desktop portal, the
// desktop's opener); where the platform plugin has none (some open nothing
// at all), xdg-open is asked directly. A local path goes as a file: URL with
// every byte of the name kept, so a name that is not UTF-8 still opens.
bool openDocument(const std::string& pathOrUrl) {
    QString text;
    if (!pathOrUrl.empty() && pathOrUrl[0] == '/')
        text = QStringLiteral("file://") +
               QString::fromLatin1(QByteArray::fromStdString(pathOrUrl).toPercentEncoding("/"));
    else
        text = QString::fromUtf8(pathOrUrl.c_str());
    const QUrl url(text, QUrl::StrictMode);
    // A scheme first: nothing that xdg-open could take for an option.
    if (!url.isValid() || url.scheme().isEmpty()) return false;
    if (QDesktopServices::openUrl(url)) return true;
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    return !opener.isEmpty() && QProcess::startDetached(opener, {text});
}

bool startProgram(const std::string& program, const std::string& parameter) {
    QStringList args;
    if (!parameter.empty()) args << QString::fromUtf8(parameter.c_str());
    return QProcess::startDetached(QFile::decodeName(QByteArray::fromStdString(program)), args);
}

}  // namespace vv::platform
