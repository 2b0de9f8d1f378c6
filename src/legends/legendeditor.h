#pragma once

#include "legends/legendservices.h"

#include <QList>
#include <QString>

// The legend editor's work (frmLegend): every image of the slideshow in Java
// file list order with its legend; one legend at a time is loaded into the
// text box, edited, stored with Save Line, and the stored legends are written
// into _jas.js with Update and Close. The window shows the lines and passes
// the box's text (edit form, CR LF line breaks) in and out.
class LegendEditor final
{
  public:
    struct Line
    {
        int id = 0;     // the line's place in the Java file list, from 0
        QString no;     // " 001"
        QString file;   // the file name as in the Java file list
        QString legend; // column 3: the legend in stored form
        bool checked = false;
        bool stored = false; // stored with Save Line (dark blue)
    };

    explicit LegendEditor(const LegendServices& with);

    // Builds the lines from the Java file list; both flags True.
    void load();
    // The window's caption: the image folder in capitals and one blank.
    QString caption() const;
    QString fontSizeText() const; // LegendFontSizeValue
    QString widthText() const;    // LegendWidthValue

    const QList<Line>& lines() const { return m_lines; }
    int rowOf(int id) const;
    // The line being edited (bold, dark red), -1 for none.
    int editedId() const { return m_editedId; }
    // The selected line, -1 for none.
    int selectedId() const { return m_selectedId; }

    bool legendSaved() const { return m_legendSaved; }
    bool javaScriptUpdated() const { return m_javaScriptUpdated; }

    // A click on a line: refused (with "The edited text is NOT saved!") while
    // the box holds an unsaved edit; otherwise the line becomes the edited
    // line and its legend in edit form is returned through boxText.
    bool selectLine(int id, QString& boxText);
    // The user clicked into the box or changed its text.
    void boxEdited() { m_legendSaved = false; }
    // Any formatting button: the slideshow counts as changed.
    void editButtonPressed();
    // Undo: the selected line's legend in edit form.
    QString undoText() const;
    // Reformat: the text cleaned, its line breaks removed.
    static QString reformatted(const QString& editText);
    // Insert Break is refused above five lines (after the count's message).
    bool insertBreakAllowed(const QString& editText) const;

    // Save Line: the box's text becomes the selected line's legend and the
    // legend of its image file record.
    void saveLine(const QString& editText);
    // Copy to All: refused for an empty box, "legend." or no checked line;
    // asks first; then stores the text on every checked line and unchecks it.
    void copyToAll(const QString& editText);
    void checkAll();
    void setChecked(int id, bool checked);
    // Sorts by column 0-2: ascending, or the other way when already sorted by it.
    void sortBy(int column);
    int sortColumn() const { return m_sortColumn; }
    bool sortDescending() const { return m_descending; }

    // Update and Close: with the box saved, writes _jas.js and returns true
    // (the window closes); otherwise "The edited text is NOT saved!" and false.
    // A failed write is told and keeps the window open.
    bool updateAndClose();
    // Before the window closes: the two closing questions. True lets it close.
    bool queryClose();

  private:
    void rebuildLegendBlock();
    Line* find(int id);

    LegendServices m_with;
    QList<Line> m_lines;
    int m_editedId = -1;
    int m_selectedId = -1;
    bool m_legendSaved = true;
    bool m_javaScriptUpdated = true;
    int m_sortColumn = -1;
    bool m_descending = false;
};

// The pixel length's colour: dark red above 1900, else the given normal colour.
QString LegendLength_Colour(int pixels, int limit, const QString& normal);
