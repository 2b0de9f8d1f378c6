#include "slideshow/updatesystemfiles.h"

#include "base/prompter.h"
#include "base/settings.h"
#include "platform/fileops.h"
#include "platform/textfile.h"
#include "slideshow/cssmarkers.h"
#include "slideshow/legendcodec.h"
#include "slideshow/readsystemfiles.h"
#include "slideshow/slideshowservices.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include <optional>

namespace {

using Text::kCrLf;

QString Tag_Of(int n)
{
    return QStringLiteral("[%1]").arg(n, 3, 10, QLatin1Char('0'));
}

// Where the tag stands at the start of a line of tagged; -1 when it does not.
// A tag is only a tag at a line start: a page line may quote "[006]" itself.
qsizetype Tag_Find(const QString& tagged, const QString& tag)
{
    if (tagged.startsWith(tag))
        return 0;
    const qsizetype p = tagged.indexOf(QLatin1Char('\n') + tag);
    return p < 0 ? -1 : p + 1;
}

QString ColumnCss_Name(int columns)
{
    return QStringLiteral("jas_%1-col.css").arg(columns);
}

// A marked style-sheet line with its value in the common column: 11 TABs, the
// line's text up to the property and the character after it without TABs, the
// TAB run, the value, and the line's tail from its marker on. nullopt when the
// property or the tail is missing, which stops the update.
std::optional<QString> CssLine_Indent(const QString& line, const QString& property, int tabs,
                                      const QString& value, const QString& tail)
{
    const qsizetype p = line.indexOf(property);
    const qsizetype t = line.indexOf(tail);
    if (p < 0 || t < 0)
        return std::nullopt;
    QString head = line.left(p + property.size() + 1);
    head.remove(QLatin1Char('\t'));
    return QString(11, QLatin1Char('\t')) + head + QString(tabs, QLatin1Char('\t')) + value + line.mid(t);
}

// The marked style-sheet lines whose value stands in the common column, in the
// order a line is tested against them. A marker the subtitle and the copyright
// lines share is told apart by the section word on the line.
struct CssColumnRule
{
    CssMarker marker;
    const char* section; // a word the line must carry as well; nullptr: none
    const char* property;
    int tabs;
    const char* tail;
};

// clang-format off
const CssColumnRule kCssColumnRules[] = {
    {CssMarker::MaximumImageHeight, "COPYRIGHT", "top:",       4, ";/*Maximum"},
    {CssMarker::TitleColor,         "COPYRIGHT", "color:",     4, ";/*TitleColor"},
    {CssMarker::LegendWidth,        nullptr,     "width:",     4, ";/*LegendWidth"},
    {CssMarker::LegendFontSize,     nullptr,     "font-size:", 3, ";/*LegendFont"},
    {CssMarker::LegendColor,        nullptr,     "color:",     4, ";/*LegendColor"},
    {CssMarker::MaximumImageHeight, "SUBTITLE",  "top:",       4, ";/*Maximum"},
    {CssMarker::TitleColor,         "SUBTITLE",  "color:",     4, ";}/*TitleColor"},
};
// clang-format on

// One style-sheet line rewritten by the first rule that applies; nullopt on a
// marked line that cannot be rebuilt.
std::optional<QString> CssLine_Rewrite(SlideshowServices& with, const QString& line)
{
    const auto has = [&line](const char* word) { return line.contains(QLatin1String(word)); };
    const CssMarkerRow& navigation = CssMarker_Row(CssMarker::NavigationColor);
    if (has(navigation.word)) {
        const qsizetype c = line.indexOf(QStringLiteral("color:"));
        const qsizetype t = line.indexOf(QStringLiteral(";}/*Navigation"));
        if (c < 0 || t < 0)
            return std::nullopt;
        return line.left(c + 7) + with.document.layout.*(navigation.value) + line.mid(t);
    }
    for (const CssColumnRule& rule : kCssColumnRules) {
        const CssMarkerRow& marker = CssMarker_Row(rule.marker);
        if (has(marker.word) && (!rule.section || has(rule.section)))
            return CssLine_Indent(line, QLatin1String(rule.property), rule.tabs,
                                  with.document.layout.*(marker.value), QLatin1String(rule.tail));
    }
    const CssMarkerRow& autoStop = CssMarker_Row(CssMarker::AutoStopLeft);
    if (has(autoStop.word) && (has("AUTOSTOP") || has("COPYRIGHT"))) {
        // The Auto/Stop buttons sit right of the legend, whatever its width.
        const std::optional<QString> left =
            AutoStopLeft_Sum(with.document.layout.LegendLeftValue, with.document.layout.LegendWidthValue);
        if (!left)
            return std::nullopt;
        with.document.layout.*(autoStop.value) = *left;
        return CssLine_Indent(line, QStringLiteral("left:"), 4, *left, QStringLiteral(";/*AutoStopLeft"));
    }
    return line;
}

// Only lines that carry a tag are page lines; the blank lines between them are
// the surplus breaks of the replacements.
QString TaggedText_Untag(const QString& tagged)
{
    static const QRegularExpression tagRx(QStringLiteral("^\\[\\d{3,}\\]"));
    QString page;
    const QStringList lines = tagged.split(kCrLf);
    for (const QString& line : lines) {
        const QRegularExpressionMatch m = tagRx.match(line);
        if (m.hasMatch())
            page += line.mid(m.capturedLength()) + kCrLf;
    }
    return page;
}

} // namespace

bool ColumnCss_Write(SlideshowServices& with, int columns, const QString& text, QString* error)
{
    const auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (text.isEmpty() || with.document.ss.LayoutFolder.isEmpty())
        return fail(QStringLiteral("There is no style sheet text to write."));
    const QString path = Folder_EntryPath(with.document.ss.LayoutFolder, ColumnCss_Name(columns));
    if (!with.document.ss.SlideshowFolder.isEmpty() && !Path_IsInside(path, with.document.ss.SlideshowFolder))
        return fail(QStringLiteral("The style sheet lies outside the slideshow folder (a symbolic link)."));
    // A read-only style sheet (copied from a CD, say) is replaced all the same.
    if (QFileInfo::exists(path))
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
    if (!TextFile_Write(path, text, error))
        return false;
    return true;
}

QString TaggedLine_Replace(const QString& tagged, int n, const QString& line, bool encode)
{
    const qsizetype start = Tag_Find(tagged, Tag_Of(n));
    if (start < 0)
        return {};
    // The last line of a page has no next tag: it runs to the end of the text.
    const qsizetype next = Tag_Find(tagged, Tag_Of(n + 1));
    const QString rest = next > start ? tagged.mid(next) : QString();
    return tagged.left(start) + (encode ? Text_ConvertEntities(line, true) : line) + rest + kCrLf + kCrLf;
}

Result<> SystemFiles_Update(SlideshowServices& with)
{
    with.status.setText(QStringLiteral(" Updating system files..."));
    with.document.ss.PHPtext = Text_Clean(with.document.ss.PHPtext, true, true, false, false);
    QString tagged = Text_Clean(TaggedText_Build(with.document.ss.PHPtext), true, true, false, false);

    // Each replacement needs its line; a page that lacks one keeps its text
    // rather than losing every line of it.
    int missingLine = 0;
    const auto write = [&tagged, &missingLine](int n, const QString& text) {
        const QString replaced = TaggedLine_Replace(tagged, n, Tag_Of(n) + text + kCrLf, true);
        if (replaced.isEmpty()) {
            missingLine = n;
            return false;
        }
        tagged = replaced;
        return true;
    };
    const auto pageFailure = [&missingLine] {
        return Result<>::failure(
            QStringLiteral("The page _jas.php has no line %1, so it was left as it was.").arg(missingLine));
    };
    const QChar q = QLatin1Char('"');

    const QString first = TaggedLine_Get(tagged, 1, true);
    if (with.document.layout.SlideshowProtected && !first.contains(QStringLiteral("login.txt"))) {
        if (!write(1, QStringLiteral("<?php include(") + q + QStringLiteral("login.txt") + q +
                          QStringLiteral("); ?>") + first))
            return pageFailure();
    }
    if (!write(6, QStringLiteral("<title>") + with.layoutEditor.txtReplace[0].trimmed() +
                      QStringLiteral("</title>")))
        return pageFailure();
    if (!write(9, QStringLiteral("@import url(") + q + QStringLiteral("_layout/") +
                      ColumnCss_Name(with.document.layout.NumberOfColumns) + q + QStringLiteral(")")))
        return pageFailure();
    if (!write(14, TaggedLine_Get(tagged, 14, true)))
        return pageFailure();
    if (!write(17, QStringLiteral("<!--Img=") + with.document.layout.BackgroundGradientImageJpg +
                       QStringLiteral("-->")))
        return pageFailure();
    if (!write(18, QStringLiteral("<!--Bgr=") + with.document.layout.BackgroundGradientJpg +
                       QStringLiteral("-->")))
        return pageFailure();
    if (!write(22, with.layoutEditor.txtReplace[1].trimmed()))
        return pageFailure();
    if (!write(25, with.layoutEditor.txtReplace[2].trimmed()))
        return pageFailure();

    tagged = Text_Clean(tagged, true, true, false, false);
    with.document.ss.PHPtext = Text_Clean(TaggedText_Untag(tagged), true, true, false, false);

    QStringList cssLines;
    const QString cssPath =
        Folder_EntryPath(with.document.ss.LayoutFolder, ColumnCss_Name(with.document.layout.NumberOfColumns));
    QString error;
    if (with.document.ss.LayoutFolder.isEmpty() || !TextFile_ReadLines(cssPath, cssLines, false, &error))
        return Result<>::failure(QStringLiteral("The style sheet ") +
                                 ColumnCss_Name(with.document.layout.NumberOfColumns) +
                                 QStringLiteral(" could not be read. ") + error);
    QString css;
    for (const QString& line : cssLines)
        css += line + kCrLf;
    with.document.ss.CSStext = Text_Clean(css, true, true, false, false);

    QString rewritten;
    const QStringList lines = with.document.ss.CSStext.split(kCrLf);
    for (const QString& line : lines) {
        const auto out = CssLine_Rewrite(with, line);
        if (!out)
            return Result<>::failure(
                QStringLiteral("This line of the style sheet ") +
                ColumnCss_Name(with.document.layout.NumberOfColumns) +
                QStringLiteral(" cannot take its value, so the sheet was left as it was:") + kCrLf + kCrLf +
                line.trimmed());
        rewritten += *out + kCrLf;
    }
    with.document.ss.CSStext = Text_Clean(rewritten, true, true, false, false);
    if (!ColumnCss_Write(with, with.document.layout.NumberOfColumns, with.document.ss.CSStext, &error))
        return Result<>::failure(error);

    with.saveLayoutSettings();
    with.status.setText(QStringLiteral(" System files successfully updated..."));
    with.document.changed = true;
    return Result<>::success();
}

bool SystemFiles_UpdateOrReport(SlideshowServices& with)
{
    return Result_Report(with.prompter, QStringLiteral(" UPDATE ERROR !"),
                         QStringLiteral("The system files of the slideshow were not updated."),
                         SystemFiles_Update(with));
}
