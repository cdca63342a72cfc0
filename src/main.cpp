// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialog.h"

#include <QApplication>

// Shows the one dialog and runs Qt's event loop until exit.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    Dialog dialog;
    dialog.show();
    return app.exec();
}
