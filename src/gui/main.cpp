// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/dialog.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // Lets Wayland shells match the window to its desktop entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(TAMBERLO_APP_ID));
    Dialog dialog;
    dialog.show();
    return app.exec();
}
