#include "forms/customgraphicsview_standin.h"

// Out of line on purpose: should the real view arrive under another header, the two constructors clash at
// link time instead of one silently replacing the other.
#if !__has_include("3DView/customgraphicsview.h")
CustomGraphicsView::CustomGraphicsView(QWidget* parent) : QGraphicsView(parent) {}
#endif
