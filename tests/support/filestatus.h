// SPDX-License-Identifier: GPL-3.0-or-later
// What the tests of written files share: whether they run as root, and what is at a path.
#pragma once

#include <QByteArray>
#include <QString>

#include <sys/stat.h>

namespace filetest {

bool asRoot();

// The status of what is at the path (of a link's target where `followLinks`); st_mode 0
// where nothing is there.
struct stat statusOf(const QString &path, bool followLinks = false);

QByteArray contentOf(const QString &path);

} // namespace filetest
