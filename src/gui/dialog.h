// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

QT_BEGIN_NAMESPACE
namespace Ui {
class Dialog;
}
QT_END_NAMESPACE

// The calculator window: reads the design inputs, asks the timing model for RT and CT
// and shows them, on every change of an input.
class Dialog : public QDialog {
    Q_OBJECT

public:
    explicit Dialog(QWidget *parent = nullptr);
    ~Dialog() override;

private slots:
    void calculate();
    void change_chip(int index);

private:
    void fitToContents();

    Ui::Dialog *ui;
};
