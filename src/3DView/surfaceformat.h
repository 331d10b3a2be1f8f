// The kind of OpenGL context the view asks for, chosen from the program's arguments before the
// application object exists.
//
//   startupSurfaceFormat(argc, argv) Qt's default surface format with 10 samples and OpenGL 3.3 core
//                                    when one of the arguments after the program is exactly "-opengl3"
//                                    (case-sensitive), else 2.1 compatibility.
#pragma once

#include <QSurfaceFormat>

QSurfaceFormat startupSurfaceFormat(int argc, const char* const* argv);
