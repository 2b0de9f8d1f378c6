#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// Finds the first of a list of names that equals a given name without regard
// to case, in constant time. Opening a slideshow looks up every one of its
// (possibly ten thousand) names, which a walk through the list per name would
// make quadratic. Names are keyed by their case-folded form, the same folding
// QString::compare uses with Qt::CaseInsensitive, so a hit here is a match there.
class FoldedNameIndex final
{
  public:
    // text folded character by character (surrogate pairs as one character).
    static QString fold(const QString& text);

    bool isBuilt() const { return m_built; }
    void invalidate();
    // Starts a new index; add the names in list order afterwards.
    void reset(qsizetype expectedCount = 0);
    // Records index as the name's position unless an earlier one holds it.
    void add(const QString& name, int index);
    // The first index recorded for a name whose folded form is folded, or -1.
    int find(const QString& folded) const { return m_first.value(folded, -1); }

  private:
    QHash<QString, int> m_first;
    bool m_built = false;
};

// A list control's state kept in the core: entries, which are selected, the
// current entry and the background colour. The main window shows these models
// through views; it never keeps a copy of its own, so every operation can run
// (and be tested) without a window.
class ListModel : public QAbstractListModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ListModel)

  public:
    enum Roles
    {
        SelectedRole = Qt::UserRole + 1
    };

    // A sorted list keeps its entries in order without regard to case, like
    // a sorted list box: addItem puts each new entry in its place.
    explicit ListModel(bool sorted = false, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    int count() const { return int(m_items.size()); }
    QString item(int i) const { return (i >= 0 && i < count()) ? m_items.at(i) : QString(); }
    const QStringList& items() const { return m_items; }
    // The index of the first entry that equals text without regard to case,
    // or -1. Constant time: an index of the entries is built on first use and
    // dropped by every change to them.
    int indexOfCaseInsensitive(const QString& text) const;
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
    // Every entry's selection at once (flags in entry order; missing ones
    // unselected), with one change signal: a view that follows the selection
    // redraws once, not once per entry of a list of thousands.
    void setSelection(const QList<bool>& selected);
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
    mutable FoldedNameIndex m_nameIndex;
    QString m_backColor = QStringLiteral("#FFFFFF");
};
