// The document named on the command line opens in the window once the application has started.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "3DView/customopenglscene.h"
#include "MeshKernel/Mesh.h"
#include "app/mainwindow.h"
#include "app_support.h"
#include "documents/projectfile.h"

TEST(StartDocument, AProjectOnTheCommandLineIsOpened) {
    clearSettings();
    QTemporaryDir dir;
    const QString path = dir.filePath("case.3dw");
    {
        auto arch = std::make_unique<meshkernel::Mesh>();
        arch->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        arch->faces = {{0, 1, 2}};
        ProjectWriteData w;
        w.objects.push_back({"upperArch", arch.get(), Qt::white, 1.0f, true, false, false});
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(project::encodeProject(w));
    }
    // As scripts/run.sh passes it: relative to the folder the program starts in.
    const QString startFolder = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    {
        AppUnderTest app({"case.3dw"});
        EXPECT_TRUE(waitFor([&] { return app->getMainWindow()->getDocumentPath() == path; }));
        EXPECT_NE(app->getMainWindow()->getScene()->getObject3D("upperArch"), nullptr);
        EXPECT_TRUE(app->getMainWindow()->windowTitle().contains("case.3dw"));
    }
    QDir::setCurrent(startFolder);
}
