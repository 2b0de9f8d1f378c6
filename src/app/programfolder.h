#pragma once

#include <QString>
#include <QStringList>

// The program folder and the first start.
//
// The program folder (Paths_ProgramFolder) holds the templates the user may
// adapt: css/ with the page, script and style-sheet templates and the gradient
// pictures, demo/ with the demo photos, and the plain FTP settings sample. It is
// filled from the data installed with the program, file by file, and a file
// the user already has is never replaced, but for the templates below.

// Copies every file of Paths_InstalledDataFolder() that is missing from the
// program folder, under the same relative path, creating folders on the way.
// An existing file is never replaced (but for the templates below); a deleted one comes back. The plain FTP
// settings sample is not brought back beside an enciphered settings file, where
// it would be read in place of the user's own settings. False, with the
// reasons in *error, when a file or folder could not be made; every file that
// could be copied is copied all the same.
// The page and script templates (jasphp.txt, jasphp_template.txt, js_right.txt,
// jasjs.txt) an earlier version installed are brought up to date, as long as
// the user did not change them; the ones the user changed are kept and listed
// in *keptTemplates (paths below the program folder, "css/jasphp.txt").
[[nodiscard]] bool ProgramFolder_Prepare(QString* error = nullptr, QStringList* keptTemplates = nullptr);

// What the user is told of the templates kept: which, and that new pages are
// made from them.
QString ProgramFolder_KeptTemplatesText(const QStringList& keptTemplates);

// The demo slideshow folder: the websites folder + "/demo-website/slideshow/demo".
QString DemoSlideshow_Path();

// On the first start only, that is while the websites folder does not exist:
// creates it with one demo website (its _shared/favicon.ico) holding one demo
// slideshow made from the program folder's templates, in the shape a save
// writes, so that opening it needs no repair. The website is put together in
// a scratch folder and moved into place in one step, so a failure leaves no
// websites folder behind and the next start tries again. True when the folder
// existed already or was created; false, with the reason in *error, otherwise.
[[nodiscard]] bool DemoWebsite_CreateIfMissing(QString* error = nullptr);
