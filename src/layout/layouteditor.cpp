#include "layout/layouteditor.h"

#include "base/programflags.h"
#include "base/prompter.h"
#include "base/settings.h"
#include "base/settingsstore.h"
#include "base/windowstate.h"
#include "layout/layoutpreview.h"
#include "platform/fileops.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "slideshow/legendcodec.h"
#include "slideshow/readsystemfiles.h"
#include "slideshow/slideshowdocument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <utility>

namespace {

using Text::kCrLf;
const QString kReverseColour = QStringLiteral("#960000");
const QString kNormalColour = QStringLiteral("#0D5C10");

// The include a protected page begins with. Pelmark puts the first form in
// front of the page; pages made elsewhere (and the update of the system files)
// use the second, and switching protection off must remove either.
const QString kLoginInclude = QStringLiteral("<?php include(\"../login.txt\"); ?>");
const QString kLoginIncludeLocal = QStringLiteral("<?php include(\"login.txt\"); ?>");

QByteArray readWholeFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString CssFolder(const QString& programFolder)
{
    return Paths_WithSlash(programFolder) + QStringLiteral("css/");
}

// The settings keep numbers as text.
void Number_Store(SettingsStore& settings, SettingKey key, int value)
{
    Settings_SetText(settings, key, QString::number(value));
}

// The preview picture named by a gradient setting, found in the program
// folder's css/ whatever its letter case. A name from a slideshow page never
// leaves that folder: only its last part counts.
void Preview_SetGradient(const LayoutServices& with, const QString& name)
{
    const QString bare = FileName_Bare(name);
    with.preview.look.gradientImage =
        bare.isEmpty() ? QString() : Folder_EntryPath(CssFolder(with.programFolder), bare);
}

void Preview_SetDirectionLabel(const LayoutServices& with, int direction)
{
    LayoutPreviewLook& look = with.preview.look;
    look.reversed = direction == 1;
    look.reverseText = direction == 1 ? QStringLiteral("Reverse") : QStringLiteral("Normal");
    look.reverseColour = direction == 1 ? kReverseColour : kNormalColour;
}

const LayoutRow* Row_At(LayoutList list, int row)
{
    const auto rows = LayoutList_Rows(list);
    if (row < 0 || row >= int(rows.size()))
        return nullptr;
    return &rows[size_t(row)];
}

// The look a row gives the preview. fromValue: the row was found from a stored
// value rather than chosen (the subtitle then stands a little higher).
void Preview_ApplyRow(LayoutPreviewLook& look, LayoutList list, const LayoutRow& row, bool fromValue)
{
    switch (list) {
    case LayoutList::NumColumns:
        look.columnsText = QString(row.preview, u'|');
        break;
    case LayoutList::MaximumImgHeight:
        look.subTitleTop = fromValue ? row.previewFromValue : row.preview;
        break;
    case LayoutList::MaximumImgWidth:
    case LayoutList::LegendWidth:
        look.legendWidth = row.preview;
        break;
    case LayoutList::LegendFontSize:
        look.legendFontPoints = row.preview;
        break;
    case LayoutList::LegendColor:
        look.legendColour = QString::fromLatin1(row.previewColour);
        break;
    case LayoutList::TitleColor:
        look.subTitleColour = QString::fromLatin1(row.previewColour);
        break;
    case LayoutList::NavigationColor:
        look.autoColour = QString::fromLatin1(row.previewColour);
        break;
    case LayoutList::DisplayTimePerSlide:
        look.timeText = QString::fromLatin1(row.text) + QStringLiteral("sec");
        break;
    case LayoutList::BackgroundGradient:
        break;
    }
}

// The lists whose row sets one text of the layout state, stored under the key
// of the same name.
struct TextChoice
{
    LayoutList list;
    SettingKey key;
    QString SlideshowLayout::*value;
};

const TextChoice kTextChoices[] = {
    {LayoutList::MaximumImgHeight, SettingKey::MaximumImageHeight, &SlideshowLayout::MaximumImageHeight},
    {LayoutList::LegendWidth, SettingKey::LegendWidthValue, &SlideshowLayout::LegendWidthValue},
    {LayoutList::LegendFontSize, SettingKey::LegendFontSizeValue, &SlideshowLayout::LegendFontSizeValue},
    {LayoutList::LegendColor, SettingKey::LegendColorHexValue, &SlideshowLayout::LegendColorHexValue},
    {LayoutList::TitleColor, SettingKey::TitleColorHexValue, &SlideshowLayout::TitleColorHexValue},
    {LayoutList::NavigationColor, SettingKey::NavigationColorHexValue,
     &SlideshowLayout::NavigationColorHexValue},
};

// How ComboBoxes_Update finds a list's row from a text of the layout state, in
// the order it visits them. An empty value first becomes emptyValue (when
// given); a value in no row shows fallbackRow (-1: the list stays as it is).
// Empty colours become the settings' defaults, which is what the page had
// before the value went missing.
struct ShowRule
{
    LayoutList list;
    QString SlideshowLayout::*value;
    const char* emptyValue;
    int fallbackRow;
};

const ShowRule kShowRules[] = {
    {LayoutList::TitleColor, &SlideshowLayout::TitleColorHexValue, "#0000D2", 1},
    {LayoutList::LegendColor, &SlideshowLayout::LegendColorHexValue, "#505050", 1},
    {LayoutList::LegendFontSize, &SlideshowLayout::LegendFontSizeValue, "12px", 3},
    {LayoutList::LegendWidth, &SlideshowLayout::LegendWidthValue, "720px", 1},
    {LayoutList::MaximumImgWidth, &SlideshowLayout::MaximumImageWidth, "720px", 1},
    {LayoutList::NavigationColor, &SlideshowLayout::NavigationColorHexValue, "#FFFF00", 0},
    {LayoutList::MaximumImgHeight, &SlideshowLayout::MaximumImageHeight, nullptr, -1},
};

int Row_Find(LayoutList list, const QString& value)
{
    const auto rows = LayoutList_Rows(list);
    for (size_t i = 0; i < rows.size(); ++i) {
        if (value.compare(QLatin1String(rows[i].value), Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

void List_Show(const LayoutServices& with, LayoutList list, int row)
{
    with.preview.selected[LayoutList_Index(list)] = row;
}

// What a protected page's include needs beside it before the page is really
// closed to strangers: without login.txt PHP only warns and shows the page.
const QString kNotInForce =
    QStringLiteral(" Not protected until the login files are installed (DoubleClick to change)");
const QString kNotInForceColour = QStringLiteral("#C00000");
const char* const kLoginFiles[] = {"login.txt", "login_config.php", "login.php"};

void Protection_ShowState(const LayoutServices& with, bool isProtected)
{
    LayoutEditorState& editor = with.editor;
    editor.txtReplace[7] = isProtected
                               ? QStringLiteral(" Slideshow is protected (DoubleClick to change)")
                               : QStringLiteral(" Slideshow is not protected (DoubleClick to change)");
    editor.protectionColour = isProtected ? kReverseColour : QStringLiteral("#000000");
    if (isProtected && !LoginFiles_Present(with.document)) {
        editor.txtReplace[7] = kNotInForce;
        editor.protectionColour = kNotInForceColour;
    }
    editor.protectEnabled = !isProtected;
    editor.unprotectEnabled = isProtected;
}

// Offers the sample login files when the page's include finds none: until
// they are there the page is public, whatever the protection flag says.
void LoginFiles_Offer(const LayoutServices& with)
{
    if (LoginFiles_Present(with.document))
        return;
    const QString folder = LoginFiles_Folder(with.document);
    const Prompter::Answer answer = with.prompter.message(
        Prompter::Icon::Warning, Prompter::Buttons::YesNo, 1, QStringLiteral(" LOGIN FILES MISSING !"),
        QStringLiteral("The page now includes the login file, but there is no login.txt in     ") + kCrLf +
            kCrLf + folder + kCrLf + kCrLf +
            QStringLiteral("so the page is NOT protected yet: anyone can still open it.     ") + kCrLf +
            kCrLf + QStringLiteral("Install Pelmark's sample login files there now?     "));
    if (answer != Prompter::Answer::Yes)
        return;
    QString error;
    if (!LoginFiles_Install(with.document, with.programFolder, &error)) {
        with.prompter.inform(Prompter::Icon::Critical, QStringLiteral(" LOGIN FILES NOT INSTALLED !"),
                             QStringLiteral("The sample login files could not be installed:     ") + kCrLf +
                                 kCrLf + error);
        return;
    }
    with.prompter.inform(
        Prompter::Icon::Information, QStringLiteral(" LOGIN FILES INSTALLED"),
        QStringLiteral("The sample login files are now in     ") + kCrLf + kCrLf + folder + kCrLf + kCrLf +
            QStringLiteral("No password is set yet, so the login lets nobody in. To set one, run     ") +
            kCrLf + kCrLf + QStringLiteral("    php login.php") + kCrLf + kCrLf +
            QStringLiteral("in that folder on your own computer. Then upload login.txt and     ") + kCrLf +
            QStringLiteral("login_config.php to the same place on the web server.     "));
}

// The page goes to disk at once. A page that could not be written is still
// changed in memory; the project is marked changed so the next save (or the
// question at closing) carries the change instead of losing it unseen.
void PHPFile_Write(const LayoutServices& with)
{
    if (!TextFile_Write(with.document.ss.phpFile, with.document.ss.PHPtext))
        with.document.changed = true;
}

void GradientKeys_Store(const LayoutServices& with)
{
    Number_Store(with.settings, SettingKey::SelectedGradientIndex,
                 with.document.layout.SelectedGradientIndex);
    Settings_SetText(with.settings, SettingKey::BackgroundGradientJpg,
                     with.document.layout.BackgroundGradientJpg);
    Settings_SetText(with.settings, SettingKey::BackgroundGradientImageJpg,
                     with.document.layout.BackgroundGradientImageJpg);
}

// A choice list's row applied: its value into the layout state, its look into
// the preview, its key into the settings.
void Choice_Apply(const LayoutServices& with, LayoutList list, int rowIndex)
{
    const LayoutRow* row = Row_At(list, rowIndex);
    if (!row)
        return;
    LayoutPreviewLook& look = with.preview.look;
    const QString value = QString::fromLatin1(row->value);

    switch (list) {
    case LayoutList::NumColumns:
        with.document.layout.NumberOfColumns = value.toInt();
        with.editor.txtReplace[3] = QStringLiteral(" jas_") + value + QStringLiteral("-col.css");
        Number_Store(with.settings, SettingKey::NumberOfColumns, with.document.layout.NumberOfColumns);
        break;
    case LayoutList::MaximumImgWidth:
        // The legend is as wide as the largest image: the legend list follows.
        with.document.layout.MaximumImageWidth = value;
        with.document.layout.LegendWidthValue = value;
        List_Show(with, LayoutList::LegendWidth, rowIndex);
        Choice_Apply(with, LayoutList::LegendWidth, rowIndex);
        Settings_SetText(with.settings, SettingKey::MaximumImageWidth,
                         with.document.layout.MaximumImageWidth);
        break;
    case LayoutList::DisplayTimePerSlide:
        with.document.layout.DisplayTimePerSlideIndex = rowIndex;
        with.document.layout.DisplayInterval = value;
        Number_Store(with.settings, SettingKey::DisplayTimePerSlideIndex,
                     with.document.layout.DisplayTimePerSlideIndex);
        break;
    case LayoutList::LegendFontSize:
        look.legendHeight = 280;
        [[fallthrough]];
    default:
        for (const TextChoice& c : kTextChoices) {
            if (c.list == list) {
                with.document.layout.*c.value = value;
                Settings_SetText(with.settings, c.key, value);
            }
        }
        break;
    }
    Preview_ApplyRow(look, list, *row, false);
}

} // namespace

// --- The lists ------------------------------------------------------------------

void ComboBoxes_Fill(const LayoutServices& with)
{
    LayoutPreview& model = with.preview;
    for (int i = 0; i < kChoiceListCount; ++i) {
        const LayoutList list = LayoutList_At(i);
        model.rows[i] = LayoutList_Texts(list);
        model.selected[i] = LayoutList_StartRow(list);
    }
    model.notify();
}

void Gradients_Load(const LayoutServices& with, bool checkFiles)
{
    LayoutPreview& model = with.preview;
    const int g = LayoutList_Index(LayoutList::BackgroundGradient);
    model.Gradients = Gradients_Build(CssFolder(with.programFolder));
    model.rows[g] = LayoutList_Texts(LayoutList::BackgroundGradient);

    // A stored index out of range (a hand-edited setting) shows the default.
    const int index = GradientEntry_At(with.document.layout.SelectedGradientIndex)
                          ? with.document.layout.SelectedGradientIndex
                          : 0;
    LayoutList_Choose(with, LayoutList::BackgroundGradient, index);

    if (!checkFiles)
        return;
    for (const GradientFiles& files : std::as_const(model.Gradients)) {
        for (const QString& path : GradientFiles_CheckOrder(files)) {
            const int slash = int(path.lastIndexOf(u'/'));
            if (!Folder_FindEntry(path.left(slash + 1), path.mid(slash + 1)).isEmpty())
                continue;
            with.prompter.message(Prompter::Icon::None, Prompter::Buttons::Ok, 1, QStringLiteral("Pelmark"),
                                  path);
            with.prompter.inform(
                Prompter::Icon::Critical, QStringLiteral(" ERROR LOADING BACKGROUNT FILES !"),
                QStringLiteral("One or more image files for slideshow background are missning!"));
            return;
        }
    }
}

void ComboBoxes_Update(const LayoutServices& with)
{
    LayoutPreviewLook& look = with.preview.look;

    if (const LayoutRow* row = Row_At(LayoutList::NumColumns, with.document.layout.NumberOfColumns - 1)) {
        List_Show(with, LayoutList::NumColumns, with.document.layout.NumberOfColumns - 1);
        Preview_ApplyRow(look, LayoutList::NumColumns, *row, true);
    }

    for (const ShowRule& rule : kShowRules) {
        QString& value = with.document.layout.*rule.value;
        if (value.isEmpty() && rule.emptyValue)
            value = QString::fromLatin1(rule.emptyValue);
        int rowIndex = Row_Find(rule.list, value);
        if (rowIndex < 0)
            rowIndex = rule.fallbackRow;
        if (const LayoutRow* row = Row_At(rule.list, rowIndex)) {
            List_Show(with, rule.list, rowIndex);
            Preview_ApplyRow(look, rule.list, *row, true);
        }
    }

    // The interval comes from the JavaScript in whole seconds; anything else
    // leaves the list as it is.
    bool ok = false;
    const int ms = with.document.layout.DisplayInterval.trimmed().toInt(&ok);
    if (ok && ms % 1000 == 0) {
        if (const LayoutRow* row = Row_At(LayoutList::DisplayTimePerSlide, ms / 1000 - 1)) {
            List_Show(with, LayoutList::DisplayTimePerSlide, ms / 1000 - 1);
            with.document.layout.DisplayTimePerSlideIndex = ms / 1000 - 1;
            Preview_ApplyRow(look, LayoutList::DisplayTimePerSlide, *row, true);
        }
    }

    LayoutEditorState& editor = with.editor;
    editor.txtReplace[7] = with.document.layout.SlideshowProtected
                               ? QStringLiteral(" Slideshow is PROTECTED (DoubleClick to change)")
                               : QStringLiteral(" Slideshow is NOT PROTECTED (DoubleClick to change)");
    editor.protectionColour =
        with.document.layout.SlideshowProtected ? QStringLiteral("#FF8B8B") : QStringLiteral("#154280");
    if (with.document.layout.SlideshowProtected && !LoginFiles_Present(with.document)) {
        editor.txtReplace[7] = kNotInForce;
        editor.protectionColour = kNotInForceColour;
    }
    editor.protectEnabled = !with.document.layout.SlideshowProtected;
    editor.unprotectEnabled = with.document.layout.SlideshowProtected;

    with.preview.notify();
}

int Gradient_Lookup(const LayoutServices& with)
{
    QString name = with.document.layout.BackgroundGradientImageJpg;
    // Reverse pictures carry "R_" ("gradientR_blue.jpg"); the default's own
    // reverse picture "gradientR.jpg" has none and reads as the normal default.
    if (name.contains(QLatin1String("R_"))) {
        with.document.layout.ReverseGradientSetting = 1;
        name.replace(QLatin1String("R_"), QLatin1String("_"));
    } else {
        with.document.layout.ReverseGradientSetting = 0;
    }
    Preview_SetDirectionLabel(with, with.document.layout.ReverseGradientSetting);

    const int found = GradientEntry_IndexOfPreview(name);
    const int index = found < 0 ? 0 : found;
    with.document.layout.SelectedGradientIndex = index;
    Number_Store(with.settings, SettingKey::SelectedGradientIndex,
                 with.document.layout.SelectedGradientIndex);
    Number_Store(with.settings, SettingKey::ReverseGradientSetting,
                 with.document.layout.ReverseGradientSetting);
    LayoutList_Choose(with, LayoutList::BackgroundGradient, index);
    return index;
}

void LayoutChoices_Refresh(const LayoutServices& with)
{
    ComboBoxes_Update(with);
    // The lookup selects the gradient found, which runs the gradient choice.
    Gradient_Lookup(with);
}

void LayoutPreview_ShowStored(const LayoutServices& with)
{
    LayoutPreview& model = with.preview;
    const bool loading = model.EditorLoading;
    model.EditorLoading = true;
    ComboBoxes_Fill(with);
    Gradients_Load(with, false);
    ComboBoxes_Update(with);
    // No slideshow has given an interval yet: show the stored one.
    if (const LayoutRow* row =
            Row_At(LayoutList::DisplayTimePerSlide, with.document.layout.DisplayTimePerSlideIndex)) {
        List_Show(with, LayoutList::DisplayTimePerSlide, with.document.layout.DisplayTimePerSlideIndex);
        Preview_ApplyRow(model.look, LayoutList::DisplayTimePerSlide, *row, false);
    }
    Preview_SetGradient(with, with.document.layout.BackgroundGradientImageJpg);
    model.EditorLoading = loading;
    model.notify();
}

// --- Choices --------------------------------------------------------------------

void LayoutList_Choose(const LayoutServices& with, LayoutList list, int row)
{
    LayoutPreview& model = with.preview;
    const int i = LayoutList_Index(list);
    if (row < 0 || row >= model.rows[i].size())
        return;
    model.selected[i] = row;
    if (list == LayoutList::BackgroundGradient) {
        BackgroundGradient_Choose(with);
        return;
    }
    if (!model.EditorLoading)
        Choice_Apply(with, list, row);
    model.notify();
}

void BackgroundGradient_Choose(const LayoutServices& with)
{
    LayoutPreview& model = with.preview;

    // A slideshow just opened still has its own gradient to show: only its
    // picture is shown until its choices are refreshed.
    if (with.flags.LayoutChoicesRefreshPending && !with.flags.NewSlideshowWindowOpen) {
        Preview_SetGradient(with, with.document.layout.BackgroundGradientImageJpg);
        model.notify();
        return;
    }
    model.infoText = LayoutEditor_GradientStatus(with.document.layout);

    const int index = model.selectedRow(LayoutList::BackgroundGradient);
    const GradientEntry* entry = GradientEntry_At(index);
    if (!entry) {
        model.notify();
        return;
    }
    if (model.Gradients.size() != kGradientRowCount)
        model.Gradients = Gradients_Build(CssFolder(with.programFolder));

    QString background;
    QString preview;
    GradientEntry_Files(model.Gradients.at(entry->row), entry->soft,
                        with.document.layout.ReverseGradientSetting, background, preview);
    with.document.layout.BackgroundGradientJpg = FileName_Bare(background);
    with.document.layout.BackgroundGradientImageJpg = FileName_Bare(preview);
    with.document.layout.SelectedGradientIndex = index;
    GradientKeys_Store(with);

    Preview_SetGradient(with, with.document.layout.BackgroundGradientImageJpg);
    model.infoText = LayoutEditor_GradientStatus(with.document.layout);
    model.notify();
}

void GradientDirection_Toggle(const LayoutServices& with)
{
    LayoutPreview& model = with.preview;
    if (!model.look.reversed) {
        with.document.layout.ReverseGradientSetting = 1;
        model.infoText =
            QStringLiteral(" Sets Background Color Gradient of the slideshow. Click 'Reverse' to change "
                           "to 'Normal'.");
    } else {
        with.document.layout.ReverseGradientSetting = 0;
        model.infoText =
            QStringLiteral(" Sets Background Color Gradient of the slideshow. Click 'Normal' to change "
                           "to 'Reverse'.");
    }
    Preview_SetDirectionLabel(with, with.document.layout.ReverseGradientSetting);
    // The choice names the new picture in the status line, unless a just-opened
    // slideshow keeps it from choosing: then the hint stays.
    BackgroundGradient_Choose(with);
}

QString Copyright_Toggle(const QString& text)
{
    const QString sign(QChar(0x00A9));
    QString result = text;
    // A sign the page template once wrapped in its own font tag goes with its tag.
    const QString wrapped = QStringLiteral("<font face=\"Arial\">") + sign + QStringLiteral("</font> ") +
                            QChar(0x00A7) + QStringLiteral("CopyrightInfo") + QChar(0x00A7);
    const qsizetype at = result.indexOf(wrapped, 0, Qt::CaseInsensitive);
    if (at >= 0)
        result.replace(at, wrapped.size(), QChar(0x00A7) + QStringLiteral("CopyrightInfo") + QChar(0x00A7));

    if (result.contains(sign)) {
        result.remove(sign);
        return u' ' + result.trimmed();
    }
    qsizetype lead = 0;
    while (lead < result.size() && result.at(lead) == u' ')
        ++lead;
    return QStringLiteral(" ") + sign + u' ' + result.mid(lead);
}

void CopyrightSign_Click(const LayoutServices& with)
{
    with.editor.txtReplace[2] = Copyright_Toggle(with.editor.txtReplace[2]);
    with.preview.notify();
}

// --- Protection -----------------------------------------------------------------

void Protection_DoubleClick(const LayoutServices& with)
{
    if (with.document.layout.SlideshowProtected) {
        PHPFile_Unprotect(with);
        return;
    }
    const QString text =
        QStringLiteral("Protect access to this slideshow with a password?") + kCrLf + kCrLf +
        QStringLiteral("Please note that this requires additional editing the") + kCrLf +
        QStringLiteral("html code of the slideshow after this option is selected.") + kCrLf + kCrLf +
        QStringLiteral("See the 'login.php', 'login.txt' and the 'protected.php' files in ") + kCrLf +
        QStringLiteral("the 'protect' folder of the slideshow for additional information.");
    const Prompter::Answer answer =
        with.prompter.message(Prompter::Icon::Information, Prompter::Buttons::OkCancel, 1,
                              QStringLiteral(" ACTIVATE PASSWORD PROTECTION !"), text);
    if (answer == Prompter::Answer::Ok)
        PHPFile_Protect(with);
}

void PHPFile_Protect(const LayoutServices& with)
{
    // In front of the first line, on the same line: the page keeps its 43 lines.
    with.document.ss.PHPtext = kLoginInclude + with.document.ss.PHPtext;
    with.document.layout.SlideshowProtected = true;
    PHPFile_Write(with);
    LoginFiles_Offer(with);
    Protection_ShowState(with, true);
    with.preview.notify();
}

void PHPFile_Unprotect(const LayoutServices& with)
{
    with.document.ss.PHPtext.remove(kLoginInclude, Qt::CaseInsensitive);
    with.document.ss.PHPtext.remove(kLoginIncludeLocal, Qt::CaseInsensitive);
    with.document.layout.SlideshowProtected = false;
    Protection_ShowState(with, false);
    with.preview.notify();
    PHPFile_Write(with);
}

// --- The editor's life ------------------------------------------------------------

void LayoutEditor_Load(const LayoutServices& with)
{
    LayoutPreview& model = with.preview;
    model.EditorLoading = true;
    ComboBoxes_Fill(with);
    Gradients_Load(with, true);
    Gradient_Lookup(with);

    if (const LayoutRow* row =
            Row_At(LayoutList::DisplayTimePerSlide, with.document.layout.DisplayTimePerSlideIndex)) {
        List_Show(with, LayoutList::DisplayTimePerSlide, with.document.layout.DisplayTimePerSlideIndex);
        Preview_ApplyRow(model.look, LayoutList::DisplayTimePerSlide, *row, false);
    }
    Number_Store(with.settings, SettingKey::SelectedGradientIndex,
                 with.document.layout.SelectedGradientIndex);
    Number_Store(with.settings, SettingKey::ReverseGradientSetting,
                 with.document.layout.ReverseGradientSetting);
    Preview_SetGradient(with, with.document.layout.BackgroundGradientImageJpg);

    // The text boxes show the page as it stands (typing the editor was left
    // with by Exit is dropped). The layout choices are not read again: they
    // are the working state, which keeps every choice made before.
    if (!with.flags.ReadingSystemFiles && !with.document.ss.PHPtext.isEmpty()) {
        const QString tagged =
            TaggedText_Build(Text_Clean(with.document.ss.PHPtext, true, true, false, false));
        const QString titleLine = TaggedLine_Get(tagged, 6, true);
        const qsizetype open = titleLine.indexOf(QLatin1String("<title>"));
        const qsizetype close = titleLine.indexOf(QLatin1String("</title>"), open + 7);
        if (open >= 0 && close >= 0)
            with.editor.txtReplace[0] = u' ' + titleLine.mid(open + 7, close - open - 7);
        with.editor.txtReplace[1] = u' ' + TaggedLine_Get(tagged, 22, true);
        with.editor.txtReplace[2] = u' ' + TaggedLine_Get(tagged, 25, true);
        with.editor.txtReplace[3] = QStringLiteral(" jas_") +
                                    QString::number(with.document.layout.NumberOfColumns) +
                                    QStringLiteral("-col.css");
        with.editor.txtReplace[4] = QStringLiteral(" _jas.js");
        with.editor.txtReplace[5] = QStringLiteral(" _layout");
        with.editor.txtReplace[6] = QStringLiteral(" UTF-8");
    }

    ComboBoxes_Update(with);

    with.document.layout.SelectedGradientIndex = model.selectedRow(LayoutList::BackgroundGradient);
    with.document.layout.BackgroundGradientJpg = FileName_Bare(with.document.layout.BackgroundGradientJpg);
    with.document.layout.BackgroundGradientImageJpg =
        FileName_Bare(with.document.layout.BackgroundGradientImageJpg);
    GradientKeys_Store(with);

    with.editor.SavedGradientImageJpg = with.document.layout.BackgroundGradientImageJpg;
    with.editor.SavedGradientJpg = with.document.layout.BackgroundGradientJpg;
    model.SavedGradientIndex = with.document.layout.SelectedGradientIndex;
    model.SavedReverseGradientSetting = with.document.layout.ReverseGradientSetting;
    BackgroundPicture_Keep(with);

    model.infoText = LayoutEditor_GradientStatus(with.document.layout);
    model.EditorLoading = false;
    model.notify();
}

void LayoutEditor_Activate(const LayoutServices& with)
{
    with.preview.infoText = LayoutEditor_GradientStatus(with.document.layout);
    with.preview.notify();
}

void LayoutEditor_SaveAndClose(const LayoutServices& with)
{
    with.storeLayout();
    // A failed update is told and the rest still runs: the settings are kept
    // and the next save or preview writes the files again.
    with.updateSystemFiles();
    // The page names background_gradient.jpg, whatever gradient was chosen:
    // the chosen picture has to be that file, or the page keeps the old one.
    BackgroundGradient_InstallOrReport(with, with.document.layout.BackgroundGradientJpg);
    with.document.changed = true;
}

void LayoutEditor_Exit(const LayoutServices& with)
{
    LayoutPreview& model = with.preview;
    // A preview put its picture in _layout; Exit keeps nothing of this visit.
    if (!BackgroundPicture_Restore(with))
        Result_Report(with.prompter, QStringLiteral(" GRADIENT ERROR !"),
                      QStringLiteral("The background picture of the slideshow could not be put back."),
                      Result<>::failure(BackgroundPicture_Path(with.document)));
    with.document.layout.BackgroundGradientImageJpg = with.editor.SavedGradientImageJpg;
    with.document.layout.BackgroundGradientJpg = with.editor.SavedGradientJpg;
    with.document.layout.SelectedGradientIndex = model.SavedGradientIndex;
    // The direction goes back too: left reversed, the next opening would
    // choose the reversed pictures again and undo the Exit.
    with.document.layout.ReverseGradientSetting = model.SavedReverseGradientSetting;
    GradientKeys_Store(with);
    Number_Store(with.settings, SettingKey::ReverseGradientSetting,
                 with.document.layout.ReverseGradientSetting);

    if (GradientEntry_At(with.document.layout.SelectedGradientIndex))
        List_Show(with, LayoutList::BackgroundGradient, with.document.layout.SelectedGradientIndex);
    Preview_SetDirectionLabel(with, with.document.layout.ReverseGradientSetting);
    Preview_SetGradient(with, with.document.layout.BackgroundGradientImageJpg);
    model.notify();
}

// --- The page's background picture and login files ------------------------

QString BackgroundPicture_Path(const SlideshowDocument& document)
{
    if (document.ss.LayoutFolder.isEmpty())
        return {};
    return Folder_EntryPath(document.ss.LayoutFolder, QStringLiteral("background_gradient.jpg"));
}

Result<> BackgroundGradient_Install(const LayoutServices& with, const QString& gradientJpg)
{
    // Only a bare file name is taken, so a name read from a page can never
    // fetch a file from elsewhere into the slideshow.
    const QString name = FileName_Bare(gradientJpg);
    const QString target = BackgroundPicture_Path(with.document);
    if (name.isEmpty() || target.isEmpty())
        return Result<>::success();
    // A page may name a picture of its own that Pelmark does not have: the
    // slideshow keeps the picture it has.
    const QString source = Folder_EntryPath(CssFolder(with.programFolder), name);
    if (!QFileInfo(source).isFile())
        return Result<>::success();
    QString why;
    if (!File_CopyReplace(source, target, &why))
        return Result<>::failure(target + QStringLiteral("\r\n\r\n") + why);
    return Result<>::success();
}

bool BackgroundGradient_InstallOrReport(const LayoutServices& with, const QString& gradientJpg)
{
    return Result_Report(with.prompter, QStringLiteral(" GRADIENT ERROR !"),
                         QStringLiteral("The background gradient could not be copied into the slideshow."),
                         BackgroundGradient_Install(with, gradientJpg));
}

void BackgroundPicture_Keep(const LayoutServices& with)
{
    LayoutPreview& model = with.preview;
    const QString path = BackgroundPicture_Path(with.document);
    model.SavedBackgroundPath = path;
    model.SavedBackgroundExisted = !path.isEmpty() && QFileInfo(path).isFile();
    model.SavedBackgroundPicture = model.SavedBackgroundExisted ? readWholeFile(path) : QByteArray();
}

bool BackgroundPicture_Restore(const LayoutServices& with)
{
    LayoutPreview& model = with.preview;
    const QString path = model.SavedBackgroundPath;
    if (path.isEmpty() || path != BackgroundPicture_Path(with.document))
        return true; // kept for another slideshow, or none: nothing of ours to put back
    const bool exists = QFileInfo(path).isFile();
    if (!model.SavedBackgroundExisted)
        return !exists || QFile::remove(path);
    if (exists && readWholeFile(path) == model.SavedBackgroundPicture)
        return true;
    return BinaryFile_Write(path, model.SavedBackgroundPicture);
}

QString LoginFiles_Folder(const SlideshowDocument& document)
{
    if (document.ss.SlideshowFolder.isEmpty())
        return {};
    const QString show = QDir::cleanPath(document.ss.SlideshowFolder);
    // The page's own form of the include decides where PHP looks.
    const bool local = document.ss.PHPtext.contains(kLoginIncludeLocal, Qt::CaseInsensitive) &&
                       !document.ss.PHPtext.contains(kLoginInclude, Qt::CaseInsensitive);
    return local ? show : QFileInfo(show).path();
}

bool LoginFiles_Present(const SlideshowDocument& document)
{
    const QString folder = LoginFiles_Folder(document);
    return !folder.isEmpty() && QFileInfo(Folder_EntryPath(folder, QStringLiteral("login.txt"))).isFile();
}

bool LoginFiles_Install(const SlideshowDocument& document, const QString& programFolder, QString* error)
{
    const QString folder = LoginFiles_Folder(document);
    const QString samples = Paths_WithSlash(programFolder) + QStringLiteral("protect");
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        if (error)
            *error = QStringLiteral("The folder ") + folder + QStringLiteral(" does not exist.");
        return false;
    }
    for (const char* name : kLoginFiles) {
        const QString source = Folder_EntryPath(samples, QLatin1String(name));
        if (!QFileInfo(source).isFile()) {
            if (error)
                *error = source + QStringLiteral(" is missing.");
            return false;
        }
    }
    // A login the user already set up (its password hash above all) is never
    // replaced by a sample.
    for (const char* name : kLoginFiles) {
        const QString target = Folder_EntryPath(folder, QLatin1String(name));
        if (QFileInfo::exists(target))
            continue;
        QString copyError;
        if (!File_CopyReplace(Folder_EntryPath(samples, QLatin1String(name)), target, &copyError)) {
            if (error)
                *error = target + QStringLiteral(": ") + copyError;
            return false;
        }
    }
    return LoginFiles_Present(document);
}

QString LayoutEditor_GradientStatus(const SlideshowLayout& layout)
{
    return QStringLiteral("  Background gradient file = ") + layout.BackgroundGradientImageJpg;
}

QString LayoutEditor_GradientPageAddress(const SettingsStore& settings, const QString& programFolder)
{
    return Settings_TextOr(settings, SettingKey::GradientPageAddress,
                           CssFolder(programFolder) + QStringLiteral("gradients.htm"));
}
