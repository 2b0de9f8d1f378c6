/*
 * Writes slideshow folders from the installed templates: pageText turns the canonical page
 * template into the page, applying the title, column sheet and each damage flag line by line, and
 * create writes the JPEGs, _jas.js built from the js_left and js_right templates around the legend
 * block, _jas.php and the _layout sheets. Every text file passes through Text_Write, which encodes
 * it with TextFile_Encode and ends it with CR LF, while pageText and the legend block carry no
 * final line break of their own.
 */
#include "slideshowfixture.h"

#include "platform/textfile.h"
#include "slideshow/legendcodec.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString Css_Folder()
{
    return TestEnv::installedData() + QStringLiteral("/css/");
}

// An 8x6 image filled with one colour that depends on shade, so images written with different
// shades differ.
void Jpeg_Write(const QString& path, int shade)
{
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(qRgb(shade, 255 - shade, 128));
    image.save(path, "JPG");
}

// Plain writes: fixtures need no crash safety, and syncing every file to disk
// would make each test wait on the disk.
void Bytes_Write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

void Text_Write(const QString& path, const QString& text)
{
    // The CR LF added here is the only final line break; callers pass text without one.
    Bytes_Write(path, TextFile_Encode(text + kCrLf));
}

QString Lines_Canonical(const QString& text)
{
    // Text_Clean runs twice, first with the fourth flag set and then without it.
    return Text_Clean(Text_Clean(text, true, true, true, false), true, true, false, false);
}

} // namespace

QString SlideshowFixture::templateText(const QString& name)
{
    QString text;
    TextFile_Read(Css_Folder() + name, text);
    return text;
}

QString SlideshowFixture::canonicalPage(const QString& templateName)
{
    QStringList lines;
    // Every line, including the last, gets CR LF, so the canonical text ends with a line break.
    TextFile_ReadLines(Css_Folder() + templateName, lines, true);
    QString text;
    for (const QString& line : lines)
        text += line + kCrLf;
    return Lines_Canonical(text);
}

void SlideshowFixture::installTemplates(const QString& programFolder)
{
    const QString target = programFolder + QStringLiteral("/css/");
    QDir().mkpath(target);
    const QStringList names = QDir(Css_Folder()).entryList(QDir::Files);
    for (const QString& name : names)
        if (!QFileInfo::exists(target + name))
            Bytes_Write(target + name, readBytes(Css_Folder() + name));
}

QString SlideshowFixture::legendEntry(int i) const
{
    const QString name = images.at(i);
    // Without a stored legend, image "b.jpg" gets "Legend of b.jpg."
    const QString legend = i < legends.size() ? legends.at(i) : QStringLiteral("Legend of %1.").arg(name);
    QString entry = QStringLiteral("[\"") + name + QStringLiteral("\",\"") + legend;
    if (withFileInfo)
        entry += QStringLiteral("<br><font style='font-size:10px'><i>FileInfo: </i><b>") + name.toUpper() +
                 QStringLiteral("</b><i>, 01.02.2024 10:11:12</i></font>");
    // The entry ends with an empty third string and no comma; create adds the separators.
    return entry + QStringLiteral("\", \"\"]");
}

QString SlideshowFixture::pageText() const
{
    QStringList lines = canonicalPage(QStringLiteral("jasphp_template.txt")).split(kCrLf);
    for (QString& line : lines) {
        if (line.startsWith(QLatin1String("<title>")))
            line = QStringLiteral("<title>") + title + QStringLiteral("</title>");
        // Only the 1-column sheet name is rewritten; with columns = 3 it becomes
        // _layout/jas_3-col.css.
        line.replace(QLatin1String("_layout/jas_1-col.css"),
                     QStringLiteral("_layout/jas_%1-col.css").arg(columns));
        if (grdComment)
            line.replace(QLatin1String("<!--Bgr="), QLatin1String("<!--Grd="));
        if (isoCharset)
            line.replace(QLatin1String("charset=UTF-8"), QLatin1String("charset=ISO-8859-1"),
                         Qt::CaseInsensitive);
    }
    if (protectedPage)
        lines[0] = QStringLiteral("<?php include(\"login.txt\"); ?>") + lines[0];
    if (noViewport)
        lines.removeIf([](const QString& l) { return l.contains(QLatin1String("name=\"viewport\"")); });
    if (noFavicon)
        lines.removeIf([](const QString& l) { return l.contains(QLatin1String("favicon.ico")); });
    if (extraPageLine)
        lines.insert(lines.size() - 2, QStringLiteral("<!-- one line too many -->"));
    return lines.join(kCrLf);
}

QString SlideshowFixture::create(const QString& folder) const
{
    // cleanPath drops any trailing slash, so base ends in exactly one "/".
    const QString base = QDir::cleanPath(folder) + u'/';
    const QString layout = base + QStringLiteral("_layout/");
    QDir().mkpath(layout);

    for (int i = 0; i < images.size(); ++i)
        Jpeg_Write(base + images.at(i), (i * 37) % 256);

    QString block;
    if (blankLegendBlock) {
        // Blanks, a TAB and two line breaks, with no entry at all.
        block = QStringLiteral("  \t ") + kCrLf + kCrLf + QStringLiteral("\t");
    } else {
        QStringList entries;
        for (int i = 0; i < images.size(); ++i)
            entries.append(legendEntry(i));
        // Entries are separated by "," and CR LF, with none after the last.
        block = entries.join(QStringLiteral(",") + kCrLf);
    }
    const QString left = Text_Clean(templateText(QStringLiteral("js_left.txt")), true, true, false, false);
    const QString right = Text_Clean(templateText(QStringLiteral("js_right.txt")), true, true, false, false);
    QString js = left + kCrLf + block + kCrLf + right;
    if (invalidJavaScript)
        js.replace(QLatin1String("images : ["), QLatin1String("pictures = ["), Qt::CaseInsensitive);
    Text_Write(base + QStringLiteral("_jas.js"), Text_ConvertEntities(js, true));

    Text_Write(base + QStringLiteral("_jas.php"), pageText());

    for (int n = 1; n <= 7; ++n) {
        const QString name = QStringLiteral("jas_%1-col.css").arg(n);
        QString css = Text_Clean(templateText(name), true, true, false, false);
        // A comment line of exactly cssExtraBytes bytes, line break included.
        if (n == cssSheet && cssExtraBytes >= 6)
            css += kCrLf + QStringLiteral("/*") + QString(cssExtraBytes - 6, u'x') + QStringLiteral("*/");
        Text_Write(layout + name, css);
    }
    // ie.css and fonts.css are written as shipped, without Text_Clean.
    Text_Write(layout + QStringLiteral("ie.css"), templateText(QStringLiteral("ie.txt")));
    Text_Write(layout + QStringLiteral("fonts.css"), templateText(QStringLiteral("fonts.txt")));
    Bytes_Write(layout + QStringLiteral("background_gradient.jpg"),
                readBytes(Css_Folder() + QStringLiteral("background_gradient.jpg")));
    return base;
}
