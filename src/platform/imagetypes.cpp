/*
 * Decides which file names count as images from one fixed extension list, and builds the
 * semicolon-separated wildcard pattern and the dialog filter from that same list, so a change to
 * ImageFile_Extensions reaches all three.
 */
#include "platform/imagetypes.h"

QStringList ImageFile_Extensions()
{
    return {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("gif"), QStringLiteral("bmp"),
            QStringLiteral("png")};
}

bool ImageFile_Is(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    // A slash after the last dot means the dot belongs to a folder, as in "a.b/photo", so there is
    // no extension; "photo.JPG" passes because the comparison ignores case.
    if (dot < 0 || name.indexOf(u'/', dot) >= 0)
        return false;
    const QString extension = name.mid(dot + 1);
    for (const QString& e : ImageFile_Extensions()) {
        if (extension.compare(e, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString ImageFile_Pattern()
{
    QStringList patterns;
    for (const QString& e : ImageFile_Extensions())
        patterns.append(QStringLiteral("*.") + e);
    return patterns.join(u';');
}

QString ImageFile_DialogFilter()
{
    QStringList patterns;
    for (const QString& e : ImageFile_Extensions())
        patterns.append(QStringLiteral("*.") + e);
    for (const QString& e : ImageFile_Extensions())
        patterns.append(QStringLiteral("*.") + e.toUpper());
    return QStringLiteral("Image files (") + patterns.join(u' ') + u')';
}
