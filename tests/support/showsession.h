// One test's world for the slideshow logic: isolated folders, the templates in
// the program folder, a scripted prompter and the program state, with the
// steps most tests take to make and load a slideshow. Tests that need more
// (a counter on a session signal, other layout values) derive from it.
#pragma once

#include "app/appstate.h"
#include "fakeprompter.h"
#include "slideshowfixture.h"
#include "testenv.h"

#include <QString>
#include <QStringList>

#include <memory>

struct ShowSession
{
    TestEnv env;
    FakePrompter prompter;
    std::unique_ptr<AppState> app;
    QString folder; // the slideshow made last, with a trailing "/"

    // The text viewer is "true", so nothing a test does opens a real viewer;
    // the image file list shows the slideshow's picture kinds.
    ShowSession();
    virtual ~ShowSession() = default;
    ShowSession(const ShowSession&) = delete;
    ShowSession& operator=(const ShowSession&) = delete;

    // Makes the fixture below the websites folder as site/slideshow/name and
    // remembers it as folder.
    QString create(const SlideshowFixture& fixture, const QString& name = QStringLiteral("show"));
    // The image file list moves to path, with no file records yet: what an
    // import finds before it reads the slideshow.
    void point(const QString& path);
    // Imports the slideshow in path as the import command does: point, then
    // the project and its Java file list are read. The messages of the
    // loading are dropped.
    bool open(const QString& path);
    // create, then open.
    bool load(const SlideshowFixture& fixture, const QString& name = QStringLiteral("show"));

    QString jsPath() const { return folder + QStringLiteral("_jas.js"); }
    // The whole text of a file of the slideshow (relative to folder); empty
    // when it cannot be read.
    QString file(const QString& relative) const;
    // The image names of _jas.js, in file order.
    QStringList jsNames() const;
    // The record of an image file list entry.
    const ImageFileRecord& record(const QString& name) const;
};
