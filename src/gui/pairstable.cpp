// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/pairstable.h"

#include <QFontMetricsF>
#include <QHeaderView>
#include <QKeyEvent>

#include <algorithm>

namespace tamberlo::gui {

// Holds the pairs as rows of ready-made texts and keeps a table view fitted to them at little
// cost. setRows compares the new rows with the stored ones and signals either nothing, a
// dataChanged over the span that differs, or a model reset. The view listens to both signals: a
// reset refits the whole table, while a changed span has the texts measured again and only the
// columns with another widest width resized. m_widest carries the measured widths from one fit to
// the next.
PairsModel::PairsModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void PairsModel::setRows(const QStringList &columns, const std::vector<QStringList> &rows)
{
    if (columns == m_columns && rows == m_rows)
        return;
    if (columns == m_columns && rows.size() == m_rows.size()) {
        // New figures in the same table: only the rows that differ change, and the view keeps
        // its selection and its layout, rather than start again as after a reset.
        std::size_t first = 0;
        // No bound is needed: both lists have the same size and were found unequal above, so some
        // row differs and neither list is empty. With old rows A B C D and new rows A X C Y, first
        // stops at 1 and last at 3; row 2 lies between them and is signalled too.
        while (rows[first] == m_rows[first])
            ++first;
        std::size_t last = rows.size() - 1;
        while (rows[last] == m_rows[last])
            --last;
        m_rows = rows;
        emit dataChanged(index(int(first), 0), index(int(last), int(m_columns.size()) - 1),
            { Qt::DisplayRole, Qt::AccessibleTextRole });
        return;
    }
    beginResetModel();
    m_columns = columns;
    m_rows = rows;
    endResetModel();
}

int PairsModel::rowCount(const QModelIndex &parent) const
{
    // In a table a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int PairsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant PairsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_rows.size()))
        return QVariant();
    const QStringList &row = m_rows[std::size_t(index.row())];
    // A row may hold fewer texts than there are columns; the cells past its end stay blank.
    if (index.column() >= row.size())
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return row.at(index.column());
    case Qt::AccessibleDescriptionRole:
        // A screen reader moving along a row hears which figure each cell is.
        return tr("%1 of pair %2").arg(m_columns.value(index.column())).arg(index.row() + 1);
    case Qt::TextAlignmentRole:
        return int(Qt::AlignRight | Qt::AlignVCenter);
    default:
        return QVariant();
    }
}

QVariant PairsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return QVariant();
    if (orientation == Qt::Horizontal)
        return m_columns.value(section);
    return QString::number(section + 1);
}

PairsView::PairsView(QWidget *parent)
    : QTableView(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setWordWrap(false);
    // Sized to the contents here rather than by the headers, which would measure every cell
    // again on every change of the figures.
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
}

void PairsView::setModel(QAbstractItemModel *model)
{
    if (QAbstractItemModel *old = this->model())
        disconnect(old, nullptr, this, nullptr);
    QTableView::setModel(model);
    if (model) {
        // Slots run in the order they were connected. The base class connected its own in setModel
        // above, so the view and its headers already know the new columns when fitAll resizes
        // them.
        connect(model, &QAbstractItemModel::modelReset, this, &PairsView::fitAll);
        connect(model, &QAbstractItemModel::dataChanged, this, &PairsView::fitChangedColumns);
    }
    fitAll();
}

void PairsView::changeEvent(QEvent *event)
{
    QTableView::changeEvent(event);
    // A new font or style changes the measurements without any signal from the model.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        fitAll();
}

void PairsView::fitAll()
{
    resizeColumnsToContents();
    resizeRowsToContents();
    m_widest = widestTexts();
}

void PairsView::fitChangedColumns()
{
    // A column's width follows from its widest text alone: where that is as wide as before,
    // so is the column.
    const std::vector<double> widest = widestTexts();
    // A column not measured before counts as changed. Comparing doubles exactly is enough, since
    // the same text in the same font measures the same.
    for (std::size_t column = 0; column < widest.size(); ++column)
        if (column >= m_widest.size() || widest[column] != m_widest[column])
            resizeColumnToContents(int(column));
    m_widest = widest;
}

std::vector<double> PairsView::widestTexts() const
{
    std::vector<double> widest;
    const QAbstractItemModel *cells = model();
    if (!cells)
        return widest;
    const QFontMetricsF metrics(font());
    // The headers are left out: other column titles arrive with a reset, which refits everything.
    // Without rows each width stays 0.
    widest.assign(std::size_t(cells->columnCount()), 0.0);
    for (int row = 0; row < cells->rowCount(); ++row)
        for (int column = 0; column < cells->columnCount(); ++column)
            widest[std::size_t(column)] = std::max(widest[std::size_t(column)],
                metrics.horizontalAdvance(cells->index(row, column).data().toString()));
    return widest;
}

void PairsView::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Copy)) {
        emit copyRequested();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

} // namespace tamberlo::gui
