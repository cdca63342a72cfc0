// SPDX-License-Identifier: GPL-3.0-or-later
// What the tests of written files share: whether they run as root, and what is at a path.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <sys/stat.h>
#include <unistd.h>

namespace filetest {

inline bool asRoot()
{
    return ::geteuid() == 0;
}

// The status of what is at the path (of a link's target where `followLinks`); st_mode 0
// where nothing is there.
inline struct stat statusOf(const QString &path, bool followLinks = false)
{
    struct stat status { };
    const QByteArray name = QFile::encodeName(path);
    if ((followLinks ? ::stat(name.constData(), &status) : ::lstat(name.constData(), &status)) != 0)
        status.st_mode = 0; // nothing there
    return status;
}

inline QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

} // namespace filetest
