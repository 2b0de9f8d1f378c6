#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QStringList>

// A list control's state kept in the core: entries, which are selected, the
// current entry and the background colour. The main window shows these models
// through views; it never keeps a copy of its own, so every operation can run
// (and be tested) without a window.
class ListModel : public QAbstractListModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ListModel)

public:
    enum Roles { SelectedRole = Qt::UserRole + 1 };

    // A sorted list keeps its entries in order without regard to case, like
    // a sorted list box: addItem puts each new entry in its place.
    explicit ListModel(bool sorted = false, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    int count() const { return int(m_items.size()); }
    QString item(int i) const { return (i >= 0 && i < count()) ? m_items.at(i) : QString(); }
    const QStringList& items() const { return m_items; }
    bool isSorted() const { return m_sorted; }

    // Appends (or, when sorted, inserts in order) and returns the new index.
    int addItem(const QString& text);
    void insertItem(int index, const QString& text);
    void removeItem(int index);
    void setItem(int index, const QString& text);
    void setItems(const QStringList& items);
    void clear();

    bool isSelected(int i) const { return i >= 0 && i < count() && m_selected.at(i); }
    void setSelected(int i, bool selected);
    void selectAll(bool selected);
    int selectedCount() const;
    QList<int> selectedRows() const;

    // The current entry (the list's ListIndex), -1 for none.
    int listIndex() const { return m_listIndex; }
    void setListIndex(int i);
    // The top row shown, kept for windows that restore the scroll position.
    int topIndex() const { return m_topIndex; }
    void setTopIndex(int i) { m_topIndex = i; }

    QString backColor() const { return m_backColor; }
    void setBackColor(const QString& colour);

signals:
    void selectionChanged();
    void listIndexChanged(int index);
    void backColorChanged(const QString& colour);

private:
    int sortedPosition(const QString& text) const;

    bool m_sorted;
    QStringList m_items;
    QList<bool> m_selected;
    int m_listIndex = -1;
    int m_topIndex = 0;
    QString m_backColor = QStringLiteral("#FFFFFF");
};
