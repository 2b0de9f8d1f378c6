#pragma once

#include "slideshow/listmodel.h"

#include <QList>
#include <QString>

// The loaded slideshow: one record, all text, empty until a slideshow is opened.
// Folder fields end with "/".
struct SlideshowProject
{
    QString LayoutFolder;    // SlideshowFolder + "_layout/"
    QString SlideshowFolder; // the main window's current folder + "/"
    QString jsFile;          // SlideshowFolder + "_jas.js"
    QString jsText;          // the whole JavaScript text
    QString jsLeftBlock;     // JavaScript before the image list
    QString RightBlock;      // JavaScript after the image list
    QString jsLegendBlock;   // the legend block
    QString phpFile;         // SlideshowFolder + "_jas.php"
    QString PHPtext;         // the whole page text
    QString CSStext;         // the column style sheet in use
};

// One record per entry of the image file list, same index.
struct ImageFileRecord
{
    QString FileName;
    bool InJavaScript = false;
    QString Legend; // stored form, without the FileInfo suffix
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
    // Reads the folder again.
    void refresh();

signals:
    void pathChanged(const QString& path);

private:
    QString m_path;
    QString m_pattern = QStringLiteral("*.*");
};
