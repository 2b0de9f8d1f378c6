/*
 * Adapts the layout editor, preview and debug menu operations to callers that hold the whole
 * AppState. Three private builders gather what each group needs. LayoutServices adds callbacks
 * that save the layout settings and update the system files. PreviewServices wraps a
 * LayoutServices with the status line, paths, web server and session, plus callbacks for the save
 * services, display copy pages and the legend. DebugMenuServices takes its owners directly. Every
 * wrapper builds its bundle anew and calls the operation of the same name; the simple ones pass a
 * single owner.
 */
#include "app/layoutcalls.h"

#include "app/appstate.h"
#include "base/settings.h"
#include "base/statecolours.h"
#include "colours/colours.h"
#include "layout/layouteditor.h"
#include "platform/launcher.h"
#include "preview/debugmenu.h"
#include "preview/preview.h"
#include "slideshow/displaycopies.h"
#include "slideshow/updatesystemfiles.h"

void Slideshow_SetState(AppState& app, SlideshowState state)
{
    // The project state and List1 are handed over together.
    Slideshow_SetState(app.ProjectState, app.List1, state);
}

HelperStart ColorEditor_Start(AppState& app)
{
    return ColorEditor_Start(app.launcher, app.ProgramFolder, app.prompter);
}

namespace {

LayoutServices LayoutServices_Of(AppState& app)
{
    LayoutServices with{app.document, app.frmPHP, app.layoutPreview, app.prompter,
                        app.settings, app.flags,  app.ProgramFolder};
    // Both callbacks capture app by reference and run only when the layout code calls them, so a
    // bundle must not outlive app.
    with.storeLayout = [&app] { LayoutSettings_Save(app); };
    with.updateSystemFiles = [&app] { SystemFiles_UpdateOrReport(app); };
    return with;
}

PreviewServices PreviewServices_Of(AppState& app)
{
    // The last three members are callbacks rather than values, so save services, pages and the
    // legend are built only when the preview asks, from app's state at that time.
    return PreviewServices{LayoutServices_Of(app),
                           app.InfoLine,
                           app.paths,
                           app.webServer,
                           app.session,
                           [&app] { return SaveServices_Of(app); },
                           [&app](const QString& page) { return DisplayCopies_Page(app, page); },
                           [&app] { return LegendBlock_Build(app); }};
}

DebugMenuServices DebugMenuServices_Of(AppState& app)
{
    // These services are built without callbacks.
    return DebugMenuServices{app.document, app.prompter, app.launcher,     app.settings,
                             app.InfoLine, app.session,  app.ProgramFolder};
}

} // namespace

void Gradients_Load(AppState& app, bool checkFiles)
{
    Gradients_Load(LayoutServices_Of(app), checkFiles);
}

void ComboBoxes_Update(AppState& app)
{
    ComboBoxes_Update(LayoutServices_Of(app));
}

int Gradient_Lookup(AppState& app)
{
    return Gradient_Lookup(LayoutServices_Of(app));
}

void LayoutChoices_Refresh(AppState& app)
{
    LayoutChoices_Refresh(LayoutServices_Of(app));
}

void LayoutPreview_ShowStored(AppState& app)
{
    LayoutPreview_ShowStored(LayoutServices_Of(app));
}

void LayoutList_Choose(AppState& app, LayoutList list, int row)
{
    LayoutList_Choose(LayoutServices_Of(app), list, row);
}

void GradientDirection_Toggle(AppState& app)
{
    GradientDirection_Toggle(LayoutServices_Of(app));
}

void CopyrightSign_Click(AppState& app)
{
    CopyrightSign_Click(LayoutServices_Of(app));
}

void Protection_DoubleClick(AppState& app)
{
    Protection_DoubleClick(LayoutServices_Of(app));
}

void PHPFile_Protect(AppState& app)
{
    PHPFile_Protect(LayoutServices_Of(app));
}

void PHPFile_Unprotect(AppState& app)
{
    PHPFile_Unprotect(LayoutServices_Of(app));
}

void LayoutEditor_Load(AppState& app)
{
    LayoutEditor_Load(LayoutServices_Of(app));
}

void LayoutEditor_Activate(AppState& app)
{
    LayoutEditor_Activate(LayoutServices_Of(app));
}

void LayoutEditor_SaveAndClose(AppState& app)
{
    LayoutEditor_SaveAndClose(LayoutServices_Of(app));
}

void LayoutEditor_Exit(AppState& app)
{
    LayoutEditor_Exit(LayoutServices_Of(app));
}

bool LoginFiles_Present(const AppState& app)
{
    return LoginFiles_Present(app.document);
}

QString LayoutEditor_GradientStatus(const AppState& app)
{
    // Only the document's layout part is needed.
    return LayoutEditor_GradientStatus(app.document.layout);
}

QString LayoutEditor_GradientPageAddress(const AppState& app)
{
    // The address comes from the settings and the program folder alone.
    return LayoutEditor_GradientPageAddress(app.settings, app.ProgramFolder);
}

bool SlideshowPreview_Click(AppState& app)
{
    return SlideshowPreview_Click(PreviewServices_Of(app));
}

bool Slideshow_Preview(AppState& app, bool useGivenGradient, const QString& gradientJpg)
{
    return Slideshow_Preview(PreviewServices_Of(app), useGivenGradient, gradientJpg);
}

bool LayoutEditor_PreviewSlideshow(AppState& app)
{
    return LayoutEditor_PreviewSlideshow(PreviewServices_Of(app));
}

void WebBrowser_Unload(AppState& app)
{
    // The unload takes its four owners directly, with no bundle.
    WebBrowser_Unload(app.InfoLine, app.flags, app.document, app.File1);
}

QString Manual_UserManualPath(const AppState& app)
{
    return Manual_UserManualPath(app.ProgramFolder);
}

bool DebugMenu_View(AppState& app, int index)
{
    return DebugMenu_View(DebugMenuServices_Of(app), index);
}

bool GradientPage_Open(AppState& app)
{
    return GradientPage_Open(DebugMenuServices_Of(app));
}

StyleSheetReset StyleSheets_Reset(AppState& app)
{
    return StyleSheets_Reset(DebugMenuServices_Of(app));
}
