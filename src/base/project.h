#pragma once

#include "base/legendentry.h"
#include "base/listmodel.h"
#include "platform/folderlisting.h"

#include <QList>
#include <QString>

// The loaded slideshow: one record, all text, empty until a slideshow is opened.
// Folder fields end with "/".
struct SlideshowProject
{
    QString LayoutFolder;    // SlideshowFolder + "_layout/"
    QString SlideshowFolder; // the main window's current folder + "/"
    QString jsFile;          // SlideshowFolder + "_jas.js"
    QString jsText;          // the whole JavaScript text, while opening checks it
    QString jsLeftBlock;     // JavaScript before the image list
    QString RightBlock;      // JavaScript after the image list
    QString jsLegendBlock;   // the legend block
    QString phpFile;         // SlideshowFolder + "_jas.php"
    QString PHPtext;         // the whole page text
    QString CSStext;         // the column style sheet in use

    // The entries of jsLegendBlock as opening read them, kept for the loading
    // of the lists that follows, so that the block is scanned once. They stand
    // for the block only while heldEntriesOf shares its text (any change to
    // jsLegendBlock gives it a text of its own); loading drops them.
    QList<LegendBlockEntry> heldEntries;
    QString heldEntriesOf;

    // The entries whose image is not in the folder (moved away, renamed
    // elsewhere): the page cannot show them, but their legends are the
    // user's work and are kept beside _jas.js until the image comes back.
    QList<LegendBlockEntry> missingEntries;
};

// One record per entry of the image file list, same index.
struct ImageFileRecord
{
    QString FileName;
    bool InJavaScript = false;
    QString Legend; // stored form, without the FileInfo suffix
};

// The look-up index of ImageFileRecords, kept in AppState. The records are a
// plain list that anyone may change, so the index keeps a shallow copy of the
// list it was built from: any change to the records detaches them from that
// copy, their data pointer no longer matches, and the index is rebuilt.
struct ImageFileRecordsIndex
{
    QList<ImageFileRecord> builtFrom;
    FoldedNameIndex names;
};

// The image file list (the main window's File1): the files of one folder that
// match the pattern, case-insensitively, sorted by name without regard to case.
class ImageFileList final : public ListModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ImageFileList)

  public:
    explicit ImageFileList(QObject* parent = nullptr);

    QString path() const { return m_path; }
    void setPath(const QString& path);
    QString pattern() const { return m_pattern; }
    // A pattern such as "*.jpg;*.gif;*.bmp".
    void setPattern(const QString& pattern);
    // Reads the folder again (unless the listing is held).
    void refresh();

    // The folder as last read: every entry, with sizes and modification times.
    const FolderListing& listing() const { return m_listing; }
    // A command that opens and saves in one go (nothing else touches the
    // folder meanwhile) holds the listing: refresh() then keeps the reading it
    // has, and the save takes the FileInfo dates from it, so the folder is
    // read once per command. Released, refresh() reads the folder again.
    void setListingHeld(bool held) { m_listingHeld = held; }
    bool listingHeld() const { return m_listingHeld; }
    // The reading of folder for a step that needs its files: the held
    // listing when it is of that folder, else the folder read now into fresh.
    const FolderListing& listingOf(const QString& folder, FolderListing& fresh) const;

  signals:
    void pathChanged(const QString& path);

  private:
    QString m_path;
    QString m_pattern = QStringLiteral("*.*");
    FolderListing m_listing;
    bool m_listingHeld = false;
    // The files of the held listing that m_visibleFor matches, in list order
    // (when m_visibleKnown): a held listing does not change, so it is
    // filtered and sorted once.
    QStringList m_visible;
    QString m_visibleFor;
    bool m_visibleKnown = false;
};
