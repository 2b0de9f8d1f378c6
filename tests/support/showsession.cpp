/*
 * Drives the slideshow import on a fresh AppState: create writes a fixture below the test's
 * websites folder and remembers it, open points the image file list at a path and reads the
 * project and its Java file list, and the remaining helpers read back what the slideshow folder
 * holds.
 */
#include "showsession.h"

#include "platform/textfile.h"
#include "slideshow/javalist.h"
#include "slideshow/legendcodec.h"
#include "slideshow/open.h"

ShowSession::ShowSession()
{
    SlideshowFixture::installTemplates(env.programFolder());
    app = std::make_unique<AppState>(prompter);
    app->settings.write(QStringLiteral("TextViewer"), QStringLiteral("true"));
    app->File1.setPattern(QStringLiteral("*.jpg;*.gif;*.bmp"));
}

QString ShowSession::create(const SlideshowFixture& fixture, const QString& name)
{
    folder = fixture.create(env.websitesFolder() + QStringLiteral("/site/slideshow/") + name);
    return folder;
}

void ShowSession::point(const QString& path)
{
    app->File1.setPath(path);
    // The list is reset to a single default record, not emptied.
    app->ImageFileRecords = {ImageFileRecord()};
}

bool ShowSession::open(const QString& path)
{
    point(path);
    // && stops early, so the Java file list is read only when the project opened; the prompter is
    // cleared either way.
    const bool ok = SlideShowProject_Open(*app, app->File1.path()) && JavaFileList_Load(*app);
    prompter.clear();
    return ok;
}

bool ShowSession::load(const SlideshowFixture& fixture, const QString& name)
{
    return open(create(fixture, name));
}

QString ShowSession::file(const QString& relative) const
{
    QString text;
    TextFile_Read(folder + relative, text);
    return text;
}

QStringList ShowSession::jsNames() const
{
    QString text;
    if (!TextFile_Read(jsPath(), text))
        return {QStringLiteral("<unreadable>")};
    QStringList names;
    for (const QString& line : text.split(QStringLiteral("\r\n")))
        if (line.startsWith(QLatin1String("[\"")))
            names.append(line.mid(2, line.indexOf(u'"', 2) - 2));
    return names;
}

const ImageFileRecord& ShowSession::record(const QString& name) const
{
    return app->ImageFileRecords.at(ImageFileList_IndexOf(*app, name));
}
