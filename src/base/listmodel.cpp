/*
 * Keeps a list control's entries and their selection flags as two parallel lists of equal length,
 * and shows them to Qt views as a QAbstractListModel: the text on the display and edit roles, the
 * flag on SelectedRole. Changes to entries and flags are announced through begin/end row calls, a
 * model reset or dataChanged, and the current index is moved to follow inserts and removals. A
 * case-folded hash of the entries answers case-insensitive lookups; the first lookup builds it,
 * appends extend it, and any other change to the entries drops it.
 */
#include "base/listmodel.h"

#include <algorithm>

QString FoldedNameIndex::fold(const QString& text)
{
    QString folded;
    folded.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        // A character outside the Basic Multilingual Plane is two UTF-16 units and folds correctly
        // only as one code point; a lone surrogate falls through and is folded by itself.
        if (c.isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
            const char32_t f = QChar::toCaseFolded(QChar::surrogateToUcs4(c, text.at(i + 1)));
            folded.append(QChar::fromUcs4(f));
            // Skips the low half just consumed.
            ++i;
        } else {
            folded.append(c.toCaseFolded());
        }
    }
    return folded;
}

void FoldedNameIndex::invalidate()
{
    m_first.clear();
    m_built = false;
}

void FoldedNameIndex::reset(qsizetype expectedCount)
{
    m_first.clear();
    m_first.reserve(expectedCount);
    // Marked built before any add, so the caller must add every name in list order straight
    // afterwards.
    m_built = true;
}

void FoldedNameIndex::add(const QString& name, int index)
{
    const QString key = fold(name);
    // Only the first position is kept: with "A.jpg" at 2 and "a.jpg" at 5, the index answers 2.
    if (!m_first.contains(key))
        m_first.insert(key, index);
}

ListModel::ListModel(bool sorted, QObject* parent) : QAbstractListModel(parent), m_sorted(sorted) {}

int ListModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: only the invisible root has rows.
    return parent.isValid() ? 0 : count();
}

QVariant ListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return m_items.at(index.row());
    if (role == SelectedRole)
        return m_selected.at(index.row());
    return {};
}

int ListModel::sortedPosition(const QString& text) const
{
    const auto it =
        std::upper_bound(m_items.cbegin(), m_items.cend(), text, [](const QString& a, const QString& b) {
            return a.compare(b, Qt::CaseInsensitive) < 0;
        });
    return int(it - m_items.cbegin());
}

int ListModel::indexOfCaseInsensitive(const QString& text) const
{
    // Built lazily here, in list order, so a run of lookups with no changes between them pays for
    // one build.
    if (!m_nameIndex.isBuilt()) {
        m_nameIndex.reset(m_items.size());
        for (int i = 0; i < count(); ++i)
            m_nameIndex.add(m_items.at(i), i);
    }
    const int i = m_nameIndex.find(FoldedNameIndex::fold(text));
    // A miss returns -1 at once; a hit is confirmed with compare() before it is returned.
    if (i < 0 || m_items.at(i).compare(text, Qt::CaseInsensitive) == 0)
        return i;
    // The folding disagreed with compare(): trust compare().
    for (int j = 0; j < count(); ++j)
        if (m_items.at(j).compare(text, Qt::CaseInsensitive) == 0)
            return j;
    return -1;
}

int ListModel::addItem(const QString& text)
{
    // A sorted list ignores positions and places by text: adding "b" to "A", "C" returns 1.
    const int at = m_sorted ? sortedPosition(text) : count();
    insertItem(at, text);
    return at;
}

void ListModel::insertItem(int index, const QString& text)
{
    // Out-of-range positions are clamped, so -5 inserts at the front and a too-large one appends.
    index = std::clamp(index, 0, count());
    // Appending keeps every earlier position, so the index can simply grow;
    // anything else shifts positions and the index is rebuilt when next needed.
    if (index == count() && m_nameIndex.isBuilt())
        m_nameIndex.add(text, index);
    else
        m_nameIndex.invalidate();
    beginInsertRows(QModelIndex(), index, index);
    m_items.insert(index, text);
    m_selected.insert(index, false);
    endInsertRows();
    // The current entry shifts down with its text when the insert lands at or before it; -1 stays
    // -1, as index is never negative here.
    if (m_listIndex >= index)
        setListIndex(m_listIndex + 1);
}

void ListModel::removeItem(int index)
{
    if (index < 0 || index >= count())
        return;
    // Read before removal, as the flag is gone afterwards.
    const bool wasSelected = m_selected.at(index);
    m_nameIndex.invalidate();
    beginRemoveRows(QModelIndex(), index, index);
    m_items.removeAt(index);
    m_selected.removeAt(index);
    endRemoveRows();
    // Removing the current entry leaves none current rather than moving to a neighbour.
    if (m_listIndex == index)
        setListIndex(-1);
    else if (m_listIndex > index)
        setListIndex(m_listIndex - 1);
    // Only a removal that lowers the selected count sends selectionChanged.
    if (wasSelected)
        emit selectionChanged();
}

void ListModel::setItem(int index, const QString& text)
{
    if (index < 0 || index >= count())
        return;
    m_items[index] = text;
    m_nameIndex.invalidate();
    emit dataChanged(this->index(index), this->index(index), {Qt::DisplayRole});
}

void ListModel::setItems(const QStringList& items)
{
    beginResetModel();
    m_nameIndex.invalidate();
    m_items = items;
    // stable_sort keeps names that are equal without regard to case in their given order.
    if (m_sorted)
        std::stable_sort(m_items.begin(), m_items.end(), [](const QString& a, const QString& b) {
            return a.compare(b, Qt::CaseInsensitive) < 0;
        });
    m_selected = QList<bool>(m_items.size(), false);
    m_listIndex = -1;
    m_topIndex = 0;
    endResetModel();
    // Sent even when the index was already -1, unlike setListIndex, which returns early on no
    // change.
    emit listIndexChanged(-1);
    emit selectionChanged();
}

void ListModel::clear()
{
    setItems({});
}

void ListModel::setSelected(int i, bool selected)
{
    if (i < 0 || i >= count() || m_selected.at(i) == selected)
        return;
    m_selected[i] = selected;
    emit dataChanged(index(i), index(i), {SelectedRole});
    emit selectionChanged();
}

void ListModel::selectAll(bool selected)
{
    bool changed = false;
    for (bool& s : m_selected) {
        // Once changed is true it stays true; the loop still sets every flag.
        changed = changed || s != selected;
        s = selected;
    }
    // An empty list has no row range to report, so nothing is emitted.
    if (changed && count() > 0) {
        emit dataChanged(index(0), index(count() - 1), {SelectedRole});
        emit selectionChanged();
    }
}

void ListModel::setSelection(const QList<bool>& selected)
{
    QList<bool> wanted = selected;
    // Pads with false or drops extra flags so the flags match the entries: three entries and
    // {true} give {true, false, false}.
    wanted.resize(m_items.size(), false);
    if (wanted == m_selected)
        return;
    m_selected = wanted;
    if (count() > 0)
        emit dataChanged(index(0), index(count() - 1), {SelectedRole});
    emit selectionChanged();
}

int ListModel::selectedCount() const
{
    return int(std::count(m_selected.cbegin(), m_selected.cend(), true));
}

QList<int> ListModel::selectedRows() const
{
    QList<int> rows;
    for (int i = 0; i < count(); ++i)
        if (m_selected.at(i))
            rows.append(i);
    return rows;
}

void ListModel::setListIndex(int i)
{
    // Anything out of range, such as 7 on a five-entry list, is stored as -1.
    if (i < -1 || i >= count())
        i = -1;
    if (i == m_listIndex)
        return;
    m_listIndex = i;
    emit listIndexChanged(i);
}

void ListModel::setBackColor(const QString& colour)
{
    // Colours that differ only in case, like "#ffffff" and "#FFFFFF", count as equal and send no
    // signal.
    if (colour.compare(m_backColor, Qt::CaseInsensitive) == 0)
        return;
    m_backColor = colour;
    emit backColorChanged(colour);
}
