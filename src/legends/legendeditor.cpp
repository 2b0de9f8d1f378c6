/*
 * Holds the legend editor's table: one Line per entry of document.List1, with a fixed id, a
 * numbered label, the file, its legend and check flags. The window calls selectLine to fill its
 * box from a line. saveLine stores the box's text into that line and into the image record, and
 * rebuilds the legend block. updateAndClose writes the JavaScript. Two flags, m_legendSaved and
 * m_javaScriptUpdated, decide whether selecting, updating or closing may go ahead. Each method
 * that edits lines or closes also sets document.changed.
 */
#include "legends/legendeditor.h"

#include "base/project.h"
#include "base/prompter.h"
#include "legends/legendtext.h"
#include "platform/textfile.h"
#include "slideshow/legendcodec.h"
#include "slideshow/slideshowdocument.h"

#include <algorithm>

namespace {

using Text::kCrLf;
const QString kTab = QStringLiteral("\t");

void NotSaved_Tell(Prompter& prompter)
{
    prompter.inform(Prompter::Icon::Critical, QStringLiteral(" WARNING!"),
                    QStringLiteral("The edited text is NOT saved!"));
}

} // namespace

QString LegendLength_Colour(int pixels, int limit, const QString& normal)
{
    // A width over the limit gets the alarm colour: 310 against 300 gives #960000, while a width
    // equal to the limit keeps the normal colour.
    return pixels > limit ? QStringLiteral("#960000") : normal;
}

LegendEditor::LegendEditor(const LegendServices& with) : m_with(with) {}

void LegendEditor::load()
{
    m_lines.clear();
    const ListModel& list = m_with.document.List1;
    m_lines.reserve(list.count());
    // Ids are the lines' positions at load time, so they stay with their lines after sorting;
    // rowOf maps an id back to its current row.
    for (int i = 0; i < list.count(); ++i) {
        Line line;
        line.id = i;
        // The label is a space and a number zero-padded to three digits: " 001" for the first
        // line, " 1000" for the thousandth.
        line.no = u' ' + QStringLiteral("%1").arg(i + 1, 3, 10, QLatin1Char('0'));
        line.file = list.item(i);
        line.legend = Legend_Get(m_with.imageFiles, m_with.document, line.file);
        m_lines.append(line);
    }
    // No line is selected and both flags are true, so a freshly loaded table closes without
    // questions. With no sort column, the first sortBy sorts ascending.
    m_editedId = -1;
    m_selectedId = -1;
    m_legendSaved = true;
    m_javaScriptUpdated = true;
    m_sortColumn = -1;
}

QString LegendEditor::caption() const
{
    return m_with.imageFiles.path().toUpper() + u' ';
}

QString LegendEditor::fontSizeText() const
{
    return m_with.document.layout.LegendFontSizeValue;
}

QString LegendEditor::widthText() const
{
    return m_with.document.layout.LegendWidthValue;
}

int LegendEditor::rowOf(int id) const
{
    // A linear search, because sorting changes which row holds an id; -1 when no line has it.
    for (int row = 0; row < m_lines.size(); ++row)
        if (m_lines.at(row).id == id)
            return row;
    return -1;
}

LegendEditor::Line* LegendEditor::find(int id)
{
    const int row = rowOf(id);
    return row < 0 ? nullptr : &m_lines[row];
}

void LegendEditor::rebuildLegendBlock()
{
    // With an empty list the existing legend block is kept.
    if (m_with.document.List1.count() > 0)
        m_with.document.ss.jsLegendBlock = m_with.buildLegendBlock();
}

bool LegendEditor::selectLine(int id, QString& boxText)
{
    // While a legend is unsaved, no other line may be selected; the user is told and the box keeps
    // its text.
    if (!m_legendSaved) {
        NotSaved_Tell(m_with.prompter);
        return false;
    }
    const Line* line = find(id);
    if (!line)
        return false;
    // The stored legend is turned into edit form with the false direction; saveLine turns the box
    // text back with true.
    boxText = Legend_ConvertBreaks(line->legend, false);
    m_selectedId = id;
    rebuildLegendBlock();
    m_editedId = id;
    return true;
}

void LegendEditor::editButtonPressed()
{
    m_with.document.changed = true;
}

QString LegendEditor::undoText() const
{
    // Undo returns the stored legend of the selected line, or empty text when none is selected.
    const int row = rowOf(m_selectedId);
    return row < 0 ? QString() : Legend_ConvertBreaks(m_lines.at(row).legend, false);
}

QString LegendEditor::reformatted(const QString& editText)
{
    return Text_Clean(editText, false, false, false, true);
}

bool LegendEditor::insertBreakAllowed(const QString& editText) const
{
    // Breaks may be inserted while Legend_CountLines gives five lines or fewer.
    return Legend_CountLines(m_with.prompter, editText) <= 5;
}

void LegendEditor::saveLine(const QString& editText)
{
    rebuildLegendBlock();
    Line* line = find(m_selectedId);
    if (!line)
        return;
    line->legend = Legend_ConvertBreaks(editText, true);
    line->stored = true;
    // The record is found by the file's position in imageFiles. A short record list is first grown
    // to that list's size. A file not in imageFiles changes only the line.
    const int r = ImageFileList_IndexOf(m_with.imageFiles, line->file);
    if (r >= 0) {
        if (m_with.document.ImageFileRecords.size() <= r)
            m_with.document.ImageFileRecords.resize(m_with.imageFiles.count());
        m_with.document.ImageFileRecords[r].Legend = line->legend;
    }
    m_legendSaved = true;
    m_javaScriptUpdated = false;
    // The block is built again after the store so that it holds the new legend.
    rebuildLegendBlock();
    m_with.document.changed = true;
}

void LegendEditor::copyToAll(const QString& editText)
{
    m_with.document.changed = true;
    const bool anyChecked =
        std::any_of(m_lines.cbegin(), m_lines.cend(), [](const Line& l) { return l.checked; });
    // Nothing is copied when the text is empty, when it is exactly "legend.", or when no line is
    // checked.
    if (editText.isEmpty() || editText == QLatin1String("legend.") || !anyChecked) {
        m_with.prompter.inform(
            Prompter::Icon::Information, QStringLiteral(" WARNING !"),
            QStringLiteral("Unable to copy the legend when the text field is blank - or if none "
                           "of the list items are checked."));
        return;
    }
    if (m_with.prompter.message(
            Prompter::Icon::Information, Prompter::Buttons::OkCancel, 1, QStringLiteral(" WARNING !"),
            QStringLiteral("Are you sure you want to copy this legend to all CHECKED images in "
                           "the list?") +
                kCrLf + kCrLf + QStringLiteral("Please note that this operation is irreversible!") + kCrLf) !=
        Prompter::Answer::Ok)
        return;
    // saveLine works on m_selectedId, so that id is pointed at each checked line in turn and
    // restored afterwards. The loop runs over a copy because saveLine and setChecked change the
    // lines themselves.
    const int before = m_selectedId;
    for (const Line& line : QList<Line>(m_lines)) {
        if (!line.checked)
            continue;
        m_selectedId = line.id;
        saveLine(editText);
        setChecked(line.id, false);
    }
    m_selectedId = before;
}

void LegendEditor::checkAll()
{
    m_with.document.changed = true;
    for (Line& line : m_lines)
        line.checked = true;
}

void LegendEditor::setChecked(int id, bool checked)
{
    if (Line* line = find(id))
        line->checked = checked;
}

void LegendEditor::sortBy(int column)
{
    if (column < 0 || column > 2)
        return;
    // Sorting the same column again reverses the direction, and a new column starts ascending:
    // sortBy(1) twice sorts files A to Z, then Z to A.
    m_descending = m_sortColumn == column ? !m_descending : false;
    m_sortColumn = column;
    // Column 0 sorts by label, 1 by file and 2 by legend, without regard to case. The zero-padded
    // labels sort in number order up to 999 lines, and the stable sort keeps lines with equal keys
    // in their order.
    const auto key = [column](const Line& l) { return column == 0 ? l.no : column == 1 ? l.file : l.legend; };
    std::stable_sort(m_lines.begin(), m_lines.end(), [&](const Line& a, const Line& b) {
        const int c = QString::compare(key(a), key(b), Qt::CaseInsensitive);
        return m_descending ? c > 0 : c < 0;
    });
}

bool LegendEditor::updateAndClose()
{
    rebuildLegendBlock();
    if (!m_legendSaved) {
        NotSaved_Tell(m_with.prompter);
        return false;
    }
    // An empty list is not written: that would wipe every legend from the file.
    const Result<> written =
        m_with.document.List1.count() > 0 ? m_with.writeJavaScript() : Result<>::success();
    // A failed write keeps the window open and reports the reason; m_javaScriptUpdated stays as it
    // was.
    if (!written) {
        // Closing now would leave the edited legends on screen only.
        m_with.prompter.inform(Prompter::Icon::Critical, QStringLiteral(" JAVASCRIPT NOT UPDATED !"),
                               QStringLiteral("The edited legends could not be written into _jas.js.     ") +
                                   kCrLf + kCrLf + written.reason);
        return false;
    }
    m_javaScriptUpdated = true;
    m_with.document.changed = true;
    return true;
}

bool LegendEditor::queryClose()
{
    // An unsaved legend is asked about first; Cancel keeps the window open.
    if (!m_legendSaved) {
        if (m_with.prompter.message(
                Prompter::Icon::Warning, Prompter::Buttons::OkCancel, 1, QStringLiteral(" UNSAVED LEGENDS !"),
                QStringLiteral("Changes to one or more legends have not been saved!") + kCrLf + kCrLf +
                    QStringLiteral("OK:") + kTab + QStringLiteral("Quit without saving changes...") + kCrLf +
                    QStringLiteral("CANCEL:") + kTab + QStringLiteral("Continue editing legends...")) !=
            Prompter::Answer::Ok)
            return false;
    }
    if (m_javaScriptUpdated)
        return true;
    // A second question follows only when the JavaScript is not updated, so closing succeeds once
    // every question needed is answered with OK.
    return m_with.prompter.message(
               Prompter::Icon::Warning, Prompter::Buttons::OkCancel, 1,
               QStringLiteral(" JAVASCRIPT NOT UPDATED !"),
               QStringLiteral("The JavaScript has not been updated with the edited legends!") + kCrLf +
                   kCrLf + QStringLiteral("OK:") + kTab +
                   QStringLiteral("Quit without updating JavaScript...") + kCrLf + QStringLiteral("CANCEL:") +
                   kTab + QStringLiteral("Continue editing legends...")) == Prompter::Answer::Ok;
}
