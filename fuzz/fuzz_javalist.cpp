// Loading the image list from the legend block read off disk: whatever the
// block holds, the slideshow list may only name files of the folder, and
// every image file keeps one record.

#include "app/appstate.h"
#include "fuzzsupport.h"
#include "slideshow/open.h"

#include <QSet>
#include <QString>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static FuzzWorld& world = FuzzWorld::get();
    static FuzzPrompter prompter;
    static AppState app(prompter);
    static const QString folder = [] {
        const QString f = FuzzWorld::get().websitesFolder() + QStringLiteral("/site/slideshow/show");
        for (const char* name : {"a.jpg", "B.JPG", "c d.gif", "\xc3\xbc.bmp", "e.jpg.jpg", "_jas.js"})
            FuzzWorld::writeFile(f + u'/' + QString::fromUtf8(name), QByteArrayLiteral("x"));
        return f;
    }();
    (void)world;

    app.File1.setPattern(QStringLiteral("*.jpg;*.gif;*.bmp"));
    app.File1.setPath(folder);
    app.ImageFileRecords = {ImageFileRecord()};
    app.ss.jsLegendBlock = FuzzInput_Text(data, size);

    if (!JavaFileList_Load(app))
        std::abort(); // the folder holds image files
    QSet<QString> files;
    for (const QString& name : app.File1.items())
        files.insert(name.toCaseFolded());
    for (const QString& name : app.List1.items()) {
        if (!files.contains(name.toCaseFolded()))
            std::abort();
    }
    if (app.ImageFileRecords.size() != app.File1.count())
        std::abort();
    for (qsizetype i = 0; i < app.ImageFileRecords.size(); ++i) {
        if (app.ImageFileRecords[i].FileName != app.File1.item(int(i)))
            std::abort();
    }
    return 0;
}
