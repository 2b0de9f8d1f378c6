#include "base/project.h"

#include <QDir>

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
    if (m_path.isEmpty()) {
        m_listing = FolderListing();
        setItems({});
        return;
    }
    // One pass over the folder (no name filters and sorts of a directory
    // class, which cost more than the reading itself on thousands of files).
    // A listing that is not held serves this list alone, which needs names
    // and kinds: no stat per entry. A held one serves the command's other
    // steps too (sizes and times of the legends and the copies).
    if (!m_listingHeld || !m_listing.isValid() || m_listing.folder() != m_path || !m_listing.hasStats()) {
        m_listing = m_listingHeld ? FolderListing(m_path) : FolderListing::NamesAndKinds(m_path);
        m_visibleKnown = false;
        m_visible.clear();
    }
    if (!m_listingHeld) {
        setItems(m_listing.visibleFiles(m_pattern));
        return;
    }
    if (!m_visibleKnown || m_visibleFor != m_pattern) {
        m_visible = m_listing.visibleFiles(m_pattern);
        m_visibleFor = m_pattern;
        m_visibleKnown = true;
    }
    setItems(m_visible);
}

const FolderListing& ImageFileList::listingOf(const QString& folder, FolderListing& fresh) const
{
    const QString clean = QDir::cleanPath(folder);
    if (m_listingHeld && m_listing.isValid() && m_listing.hasStats() &&
        QDir::cleanPath(m_listing.folder()) == clean)
        return m_listing;
    fresh = FolderListing(clean);
    return fresh;
}
