// The about dialog: the documents it shows by language and button, and saving the terms of use.
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBrowser>

#include "dialog_support.h"
#include "dialogs/aboutdialog.h"

namespace {

// Opens the about dialog on a language number, presses its buttons, and compares what it shows or
// saves with the documents in the resources. The tests read resource paths and files on disk
// through this one helper, since QFile opens a ":/" path like any other. A file that can't be
// opened gives an empty array, just as an empty file does, so a test must check for some content
// before it relies on two results being equal or different.
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(AboutDialog, ShowsTheDocumentsOfTheLanguage) {
    struct Case {
        int language;
        const char* terms;
    };
    // Only 1 gives the Italian terms. 2 and -1 fall back to the English ones, so a language number
    // out of range still shows a document.
    const Case cases[] = {
        {0, "EULA_EN.html"}, {1, "EULA_IT.html"}, {2, "EULA_EN.html"}, {-1, "EULA_EN.html"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        AboutDialog dialog(nullptr, c.language);
        // isVisible() is true only when the parents are shown too, so the checks on the save
        // button need the dialog on screen.
        dialog.show();
        EXPECT_EQ(dialog.windowTitle(), "3DTavro Viewer 3.0.50 - 2026-05-14");
        auto* texts = child<QTextBrowser>(dialog, "tbTexts");
        auto* save = child<QPushButton>(dialog, "pbSave");
        EXPECT_EQ(texts->source().toString(),
                  QStringLiteral("qrc:/documents/Resources/documents/") + c.terms);
        EXPECT_TRUE(texts->toPlainText().contains("Generated placeholder"));
        EXPECT_TRUE(save->isVisible());
        EXPECT_FALSE(child<QPushButton>(dialog, "tbPrivacy")->isVisible());

        // The save button belongs to the terms alone: it goes away with the notices and must come
        // back with the terms.
        child<QPushButton>(dialog, "tbThirtyParts")->click();
        EXPECT_EQ(texts->source().toString(), "qrc:/documents/Resources/documents/Licenses.html");
        EXPECT_FALSE(save->isVisible());
        child<QPushButton>(dialog, "tbUsageTerms")->click();
        EXPECT_TRUE(save->isVisible());
        EXPECT_FALSE(child<QLabel>(dialog, "lbLogo")->pixmap().isNull());
    }
}

TEST(AboutDialog, ThirdPartyNoticesNameEveryLinkedLibrary) {
    AboutDialog dialog(nullptr, 0);
    child<QPushButton>(dialog, "tbThirtyParts")->click();
    const QString shown = child<QTextBrowser>(dialog, "tbTexts")->toPlainText();
    // The raw HTML is read beside the rendered text, because toPlainText() drops the tags that the
    // checks below look for and count.
    const QString page = QString::fromUtf8(contents(":/documents/Resources/documents/Licenses.html"));
    EXPECT_FALSE(page.contains("placeholder", Qt::CaseInsensitive));
    // What the program and its reconstruction tool link or compile in.
    const char* libraries[] = {"Qt",
                               "CGAL",
                               "GMP",
                               "MPFR",
                               "Embree",
                               "oneTBB",
                               "Open3D",
                               "Draco",
                               "tinygltf",
                               "stb",
                               "JSON for Modern C++",
                               "Eigen",
                               "easylogging++",
                               "OpenSSL",
                               "tinyobjloader",
                               "hidapi",
                               "GNU libgomp"};
    for (const char* library : libraries) {
        SCOPED_TRACE(library);
        // Only the start of the heading is matched, with no closing tag, so more text may follow
        // the library's name.
        EXPECT_TRUE(page.contains(QStringLiteral("<h3>%1").arg(QLatin1String(library))));
        EXPECT_TRUE(shown.contains(QLatin1String(library)));
    }
    // Each notice is a package's copyright file, under the library's heading.
    EXPECT_GE(page.count("<pre>"), qsizetype(std::size(libraries)));
    // Both counts are lower bounds over the whole page: 17 names ask for at least 17.
    EXPECT_GE(page.count("Copyright", Qt::CaseInsensitive), qsizetype(std::size(libraries)));
}

TEST(AboutDialog, SavingTheTermsReplacesTheChosenFileOrReportsWhy) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QByteArray english = contents(":/documents/Resources/documents/EULA_EN.pdf");
    const QByteArray italian = contents(":/documents/Resources/documents/EULA_IT.pdf");
    // These guards give the comparisons below their meaning: two failed reads would be equal and
    // empty, and with two equal documents a save in the wrong language would pass.
    ASSERT_TRUE(english.startsWith("%PDF"));
    ASSERT_NE(english, italian);

    const QString existing = folder.filePath("existing.pdf");
    {
        // The file lives only in this block, so it is flushed and closed before the dialog
        // replaces it.
        QFile file(existing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old");
    }
    struct Case {
        const char* what;
        int language;
        QString target;
        bool saved;
        QByteArray expected;
    };
    // Each row has a target of its own, so no save depends on the one before. The replaced file is
    // the Italian one, which ties the saved document to the dialog's language.
    const Case cases[] = {
        {"new file", 0, folder.filePath("new.pdf"), true, english},
        {"existing file replaced", 1, existing, true, italian},
        {"missing folder", 0, folder.filePath("missing/eula.pdf"), false, {}},
        {"a folder", 0, folder.path(), false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AboutDialog dialog(nullptr, c.language);
        // Set up before the save, because a failure is reported in a message box while
        // saveTermsOfUse() runs: one text on failure, none on success.
        BoxAnswerer answerer(QMessageBox::Ok);
        EXPECT_EQ(dialog.saveTermsOfUse(c.target), c.saved);
        EXPECT_EQ(answerer.texts.size(), c.saved ? 0 : 1);
        if (c.saved) {
            EXPECT_EQ(contents(c.target), c.expected);
        }
    }
    // A failed save must not create the missing folder on its way.
    EXPECT_FALSE(QFile::exists(folder.filePath("missing")));
}

}  // namespace
