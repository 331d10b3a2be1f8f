// What the process fixes before the application object exists, and the build's architecture name.
//
//   applyScaleFactorSetting()        reads the integer "Preferences/SCALE_UI" of the "3DAvizeRuzeviva"
//                                    store of organisation "Tavro" (1 when missing, not a number or not
//                                    positive) and sets QT_SCALE_FACTOR to "1.<n>", replacing any value
//                                    the variable had: the number supplies the decimals after "1."
//                                    (25 gives 1.25, 100 gives 1.100, which reads as 1.1).
//   startupSurfaceFormat(argc, argv) the view's choice of context kind (3DView/surfaceformat.h)
//   prepareProcess(argc, argv)       all of the above that the entry does before the application object
//                                    exists: the scale factor, the kernel's and Qt's messages off, the
//                                    default surface format, and desktop OpenGL with shared contexts.
//   buildArchitecture()              "x86-64".
//   noOperation(...)                 a Qt message handler that discards every message.
#pragma once

#include <QString>
#include <QtGlobal>

#include "3DView/surfaceformat.h"

void applyScaleFactorSetting();
void prepareProcess(int argc, const char* const* argv);
QString buildArchitecture();
void noOperation(QtMsgType type, const QMessageLogContext& context, const QString& message);
