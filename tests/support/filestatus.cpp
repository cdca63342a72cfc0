// SPDX-License-Identifier: GPL-3.0-or-later
#include "filestatus.h"

#include <QFile>

#include <unistd.h>

namespace filetest {

// Tells tests whether the process runs with root's effective user ID, and reads a path's status
// and bytes, giving a marker value instead of an error when that fails.
bool asRoot()
{
    return ::geteuid() == 0;
}

struct stat statusOf(const QString &path, bool followLinks)
{
    struct stat status { };
    const QByteArray name = QFile::encodeName(path);
    if ((followLinks ? ::stat(name.constData(), &status) : ::lstat(name.constData(), &status)) != 0)
        status.st_mode = 0; // nothing there
    return status;
}

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    // The marker tells a file that cannot be opened from an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

} // namespace filetest
