// Small helpers shared by the overlays of the 3-D view.
//
//   interfaceScaleFactor(dpi)  logical dots per inch / 96 when above 96, else 1: overlay sizes in pixels are
//                              multiplied by it (and truncated) so that they keep their look on dense screens
//   interfaceScaleFactor()     the same for the primary screen; 1 when there is no screen
//   initOverlayResources()     registers the overlays' icons, images and style sheet; the library is static,
//                              so the linker would drop the compiled resources unless something refers to
//                              them
#pragma once

#include <QtGlobal>

double interfaceScaleFactor(qreal logicalDpi);
double interfaceScaleFactor();
void initOverlayResources();
