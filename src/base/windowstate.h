#pragma once

#include <QString>

// What the layout editor window (frmPHP) shows and the reading and updating of
// the system files fill and read: its eight text boxes and protection state.
struct LayoutEditorState
{
    QString txtReplace[8];
    QString protectionColour = QStringLiteral("#000000"); // colour of txtReplace(7)
    bool protectEnabled = true;                           // menu "Protect PHP File"
    bool unprotectEnabled = false;                        // menu "Unprotect PHP File"
    QString SavedGradientImageJpg;
    QString SavedGradientJpg;
};

// What the legend box shows, which its back colour and tooltip follow.
enum class LegendBoxState
{
    Idle,      // no image's legend (or an image without one)
    InShow,    // the legend of an image in the slideshow
    NotInShow, // the legend of an image the slideshow does not use
};

// What the main window shows besides its lists, set by the navigation and
// the slideshow operations so that they run (and are tested) without the
// window. The window shows it again whenever session.mainWindowChanged is emitted.
struct MainWindowState
{
    QString Label1 = QStringLiteral("Java Source File List :"); // caption over the Java file list
    QString lblIcon;             // "favicon on tab" while the website has a favicon
    bool faviconVisible = false; // the image Favicon shows the picture of Iconpath
    // Tooltip of cmdValidateTitles(1).
    QString validateTitlesTooltip = QStringLiteral(" Edit file names (disabled if JavaScript is loaded) ");
    bool importEnabled = true;      // "Import Data From Javascript..." in the Slideshow menu
    bool popupImportEnabled = true; // the same entry of the Java list pop-up menu
    LegendBoxState legendBox = LegendBoxState::Idle;
    QString legendBackColor = QStringLiteral("#F0F0F0"); // the legend box txtJaSLegend, showing legendBox
    QString legendText;                                  // what the legend box holds
    // The sort state: true after a sort (or an export in a new order), when
    // cmdList1Function(2) undoes it; its caption and tooltip show it.
    bool listSorted = false;
    QString sortCaption = QStringLiteral("Sort List"); // cmdList1Function(2)
    QString sortTooltip = QStringLiteral(" Sort List ");
    // Sets the sort state and the caption and tooltip that show it.
    void setListSorted(bool sorted);
    // Legends: the image whose legend the legend box shows and edits; empty
    // while the box holds the default text string.
    QString legendFile;
    // True while the legend box holds the hint for an image without a legend
    // (Legend_NoLegendText), not yet edited.
    bool legendHintShown = false;
};
