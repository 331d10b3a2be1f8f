// The main window form: the record Ui_MainWindow, compiled from forms/mainwindow.ui, and the pictures it
// shows. The form only builds widgets; the main window, the workflow and the tools fill and connect them.
//
//   initMainWindowFormResources()  registers the form's pictures (header picture, button icons, the wait
//                                  animation, the import button and workflow tile pictures of the main
//                                  window style sheet, the workflow page's key pictures, the material
//                                  pictures and the expander icon of the TAD and editing pages);
//                                  call it before Ui_MainWindow::setupUi. The library is static, so the
//                                  linker would drop the compiled resources unless something refers to them
//   Ui_MainWindow::setupUi(w)      builds every widget on the QMainWindow w, runs retranslateUi and shows
//                                  the first page of every stack
//
// Every widget and layout is a member named by its object name (ui->tbNext, ui->commandVL). The tool
// pages are switched by index of stackedWidgetCommandUI (0 the busy page, 1 the project start page, 22
// the first one shown); swWorkArea shows the 3-D view at 0 and the workflow choice page at 1;
// mainStackedWidget shows the working page at 0 and the help page at 1.
#pragma once

#include "mainwindow_parented_form.h"

void initMainWindowFormResources();
