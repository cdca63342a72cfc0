// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <QTableView>

#include <vector>

namespace tamberlo::gui {

// The ranked standard pairs as a table of texts, for a view and for assistive technology:
// every cell is the text the sheet shows, and each row is headed by its rank.
class PairsModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit PairsModel(QObject *parent = nullptr);

    // Replaces every row; the same rows again change nothing, and rows of the same shape
    // change only the cells of the rows that differ.
    void setRows(const QStringList &columns, const std::vector<QStringList> &rows);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(
        int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QStringList m_columns;
    std::vector<QStringList> m_rows;
};

// The pairs' table: one row selected at a time; Ctrl+C copies the selected pair as the sheet
// words it, not a single cell. Its columns are as wide as their widest cells and its rows as
// high as their text; new figures resize only the columns whose widest text changed width.
class PairsView : public QTableView {
    Q_OBJECT

public:
    explicit PairsView(QWidget *parent = nullptr);

    void setModel(QAbstractItemModel *model) override;

signals:
    void copyRequested();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void fitAll();
    void fitChangedColumns();
    std::vector<double> widestTexts() const;

    std::vector<double> m_widest; // of each column, as last fitted
};

} // namespace tamberlo::gui
