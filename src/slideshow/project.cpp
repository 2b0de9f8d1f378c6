/*
 * Rereads the folder whenever the path or the pattern is set; refresh hands the sorted matching
 * file names to the list model through setItems.
 */
#include "slideshow/project.h"

#include <QDir>

#include <algorithm>

ImageFileList::ImageFileList(QObject* parent) : ListModel(false, parent) {}

void ImageFileList::setPath(const QString& path)
{
    m_path = QDir::cleanPath(path);
    refresh();
    emit pathChanged(m_path);
}

void ImageFileList::setPattern(const QString& pattern)
{
    m_pattern = pattern;
    refresh();
}

void ImageFileList::refresh()
{
    QStringList names;
    if (!m_path.isEmpty()) {
        QDir dir(m_path);
        dir.setNameFilters(m_pattern.split(u';', Qt::SkipEmptyParts));
        dir.setFilter(QDir::Files);
        names = dir.entryList();
        // Names that are equal but for case are ordered case-sensitively, so "A.jpg" comes before
        // "a.jpg" whatever order the listing gave.
        std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
            const int c = a.compare(b, Qt::CaseInsensitive);
            return c != 0 ? c < 0 : a < b;
        });
    }
    setItems(names);
}
